#pragma once

#include "db_export.h"
#include "dialect.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace db
{

// A statement of the system's SQL turned into one engine's text. paramNames holds each distinct
// parameter once, in order of first appearance, names as written; the native text refers to
// them by position (1-based), so one value serves every occurrence.
struct NativeStatement {
    QString sql;
    QStringList paramNames;
};

// Parameter names of a text: ":name" outside string literals, quoted identifiers and comments;
// "::" is a literal colon. Names are compared without regard to case; the first spelling wins.
KALMO_DB_EXPORT QStringList parseParamNames(const QString& sql);

// Parameters, "::" and the dialect step: host names (registerHostNames) spelled
// schema.package.routine, the few Oracle functions that differ (SYSDATE, USER, NVL, FROM DUAL) and
// anonymous blocks of routine calls, as the dialect spells them. A text of exactly one statement
// (throws DatabaseError otherwise).
KALMO_DB_EXPORT NativeStatement toNative(const QString& sql, const Dialect& dialect);

// The same for any text: an anonymous block gives one SELECT per run of routine calls and one
// statement per INSERT, UPDATE or DELETE inside it, in order; anything else gives one statement.
KALMO_DB_EXPORT std::vector<NativeStatement> toNativeStatements(const QString& sql,
                                                                const Dialect& dialect);

} // namespace db

#pragma once

#include "db_export.h"
#include "engine.h"

#include <QString>
#include <QStringList>

namespace db
{

// How one engine spells what the system's SQL writes the Oracle way. Each driver has one; the
// translation of a statement (sqltext) asks it and never looks at which engine it serves.
class KALMO_DB_EXPORT Dialect
{
public:
    virtual ~Dialect() = default;

    // The placeholder of the parameter at a 1-based position.
    virtual QString placeholder(int position) const = 0;
    // A comment as the engine must see it (most take it as written).
    virtual QString comment(const QString& text) const { return text; }
    // Oracle's SYSDATE: the current date and time to the second.
    virtual QString currentTimestamp() const = 0;
    // Oracle's USER: the database user (or what stands for it).
    virtual QString currentUser() const = 0;
    // A table (or a routine outside a package) of a host schema: schema.table.
    virtual QString schemaObject(const QString& schema, const QString& name) const = 0;
    // A routine of a package of a host schema: schema.package.routine.
    virtual QString packageRoutine(const QString& schema, const QString& package,
                                   const QString& routine) const = 0;
    // The collation under which UPPER and LOWER change every letter (quoted), or empty when they
    // already do in every database of the engine.
    virtual QString unicodeCaseCollation() const { return {}; }

    // The dialect of each engine, for translating without a connection.
    static const Dialect& of(Engine engine);
};

// The host database's own names, registered by the host database as it registers its SQLite
// routines: the layer maps a qualified name only when its first part is one of these schemas,
// and calls these routines without parentheses as Oracle allows. The layer knows no host name
// of its own.
struct HostNames {
    QStringList schemas;               // lower case
    QStringList parameterlessRoutines; // "schema.routine", lower case
};
KALMO_DB_EXPORT void registerHostNames(const HostNames& names);
KALMO_DB_EXPORT HostNames hostNames();

} // namespace db

#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace db
{

// Tokens of the system's SQL, as far as the parameter and dialect steps need them. Comments,
// string literals and quoted identifiers are kept whole so nothing inside them is touched.
struct SqlToken {
    enum Kind { Space, Comment, String, QuotedIdent, Ident, Number, Param, LiteralColon, Punct };
    Kind kind;
    QString text; // for Param: the name without the colon
};

std::vector<SqlToken> tokenizeSql(const QString& sql);

} // namespace db

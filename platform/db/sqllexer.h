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

inline bool isPunct(const SqlToken& t, char c)
{
    return t.kind == SqlToken::Punct && t.text.size() == 1 && t.text[0] == QLatin1Char(c);
}

// An unquoted word, compared without regard to case.
inline bool isWord(const SqlToken& t, const char* word)
{
    return t.kind == SqlToken::Ident &&
           t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

} // namespace db

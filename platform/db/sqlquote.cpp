/*
 * Escapes names and search text before they become part of a statement or pattern.
 */
#include "sqlquote.h"

namespace db
{

QString quoteIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString likeLiteral(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The escape character is itself escaped: 5%\a becomes 5\%\\a.
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QChar(likeEscape))
            out += QChar(likeEscape);
        out += c;
    }
    return out;
}

} // namespace db

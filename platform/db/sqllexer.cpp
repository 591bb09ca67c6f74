/*
 * Splits SQL text into tokens in one left-to-right pass; each step looks at the current character
 * and at most one after it to choose the kind, then finds where the token ends. Joining the texts
 * of the tokens gives the input again, except that a parameter loses its colon and a double colon
 * becomes a single one. Malformed input raises no error here.
 */
#include "sqllexer.h"

namespace db
{

namespace
{

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}
bool isIdentPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') ||
           c == QLatin1Char('#');
}

// Index just past a quoted run that starts at i with quote q; a doubled quote stays inside.
qsizetype skipQuoted(const QString& s, qsizetype i, QChar q)
{
    ++i;
    while (i < s.size()) {
        if (s[i] == q) {
            // In 'a''b' the pair at 2 and 3 is stepped over, and the index returned is 6.
            if (i + 1 < s.size() && s[i + 1] == q) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i; // unterminated: the rest belongs to it, the engine reports the fault
}

} // namespace

std::vector<SqlToken> tokenizeSql(const QString& s)
{
    std::vector<SqlToken> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto push = [&](SqlToken::Kind kind, qsizetype from, qsizetype to) {
        out.push_back({kind, s.mid(from, to - from)});
    };
    while (i < n) {
        const QChar c = s[i];
        // Past the end this is a null character, which matches none of the two-character openings
        // below.
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        qsizetype j = i + 1;
        if (c.isSpace()) {
            while (j < n && s[j].isSpace())
                ++j;
            push(SqlToken::Space, i, j);
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            // The newline stays out of the comment and starts the next Space token.
            j = s.indexOf(QLatin1Char('\n'), i);
            j = j < 0 ? n : j;
            push(SqlToken::Comment, i, j);
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            // Not nested: the first "*/" closes it, as in Oracle and SQLite.
            j = s.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            push(SqlToken::Comment, i, j);
        } else if (c == QLatin1Char('\'')) {
            j = skipQuoted(s, i, c);
            push(SqlToken::String, i, j);
        } else if (c == QLatin1Char('"')) {
            j = skipQuoted(s, i, c);
            push(SqlToken::QuotedIdent, i, j);
        } else if (c == QLatin1Char(':') && next == QLatin1Char(':')) {
            // Both colons are consumed at once, so in "a::b" the second cannot start a parameter
            // named b.
            out.push_back({SqlToken::LiteralColon, QStringLiteral(":")});
            j = i + 2;
        } else if (c == QLatin1Char(':') && i + 1 < n && isIdentPart(next)) {
            while (j < n && isIdentPart(s[j]))
                ++j;
            out.push_back({SqlToken::Param, s.mid(i + 1, j - i - 1)});
        } else if (isIdentStart(c)) {
            while (j < n && isIdentPart(s[j]))
                ++j;
            push(SqlToken::Ident, i, j);
        } else if (c.isDigit()) {
            while (j < n && (s[j].isDigit() || s[j] == QLatin1Char('.')))
                ++j;
            push(SqlToken::Number, i, j);
        } else {
            // One character per token, so "<=" gives two; isPunct relies on this.
            push(SqlToken::Punct, i, j);
        }
        // Every branch leaves j beyond i, so the loop ends.
        i = j;
    }
    return out;
}

} // namespace db

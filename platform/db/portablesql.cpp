/*
 * Rewrites lexed SQL in place, naming unnamed sub-selects and putting collations around the calls
 * of two case functions. Both passes scan for a keyword, step over spaces and comments to the
 * parenthesis after it, find its partner by counting depth and insert tokens there. Insertions
 * land after the keyword being looked at, so the scan index stays good and the loop goes on into
 * the parentheses, where nested cases get the same treatment.
 */
#include "portablesql.h"

namespace db
{

namespace
{

bool significant(const SqlToken& t)
{
    return t.kind != SqlToken::Space && t.kind != SqlToken::Comment;
}

size_t nextSignificant(const std::vector<SqlToken>& t, size_t k)
{
    while (k < t.size() && !significant(t[k]))
        ++k;
    return k;
}

// The index of the parenthesis closing the one at open; t.size() when it is not closed.
size_t closingParen(const std::vector<SqlToken>& t, size_t open)
{
    // Depth is 1 after the token at open, so in (a (b) c) the parenthesis after b takes it from 2
    // to 1 and the last one takes it to 0.
    int depth = 0;
    for (size_t k = open; k < t.size(); ++k) {
        if (isPunct(t[k], '('))
            ++depth;
        else if (isPunct(t[k], ')') && --depth == 0)
            return k;
    }
    return t.size();
}

// Words that may follow a derived table and are not its name.
bool endsTableReference(const SqlToken& t)
{
    static const char* const words[] = {
        "where", "order",  "group",   "having", "union", "intersect", "except",  "minus",
        "limit", "offset", "fetch",   "for",    "join",  "inner",     "left",    "right",
        "full",  "cross",  "natural", "on",     "using", "window",    "connect", "start"};
    for (const char* w : words)
        if (isWord(t, w))
            return true;
    return false;
}

} // namespace

void nameDerivedTables(std::vector<SqlToken>& t)
{
    int named = 0;
    for (size_t k = 0; k < t.size(); ++k) {
        if (!isWord(t[k], "from") && !isWord(t[k], "join"))
            continue;
        const size_t open = nextSignificant(t, k + 1);
        if (open >= t.size() || !isPunct(t[open], '('))
            continue;
        const size_t inner = nextSignificant(t, open + 1);
        if (inner >= t.size() || !(isWord(t[inner], "select") || isWord(t[inner], "with")))
            continue;
        const size_t close = closingParen(t, open);
        if (close >= t.size())
            return; // unbalanced: the engine reports it
        const size_t after = nextSignificant(t, close + 1);
        // A word outside the list above counts as a name, so AS x is left alone, while WHERE or
        // the end of the text means the name is missing.
        const bool hasName = after < t.size() &&
                             (t[after].kind == SqlToken::QuotedIdent ||
                              (t[after].kind == SqlToken::Ident && !endsTableReference(t[after])));
        if (hasName)
            continue;
        // The outer sub-select is met first: FROM (SELECT * FROM (SELECT 1)) ends as FROM (SELECT
        // * FROM (SELECT 1) derivada_2) derivada_1.
        const SqlToken name{SqlToken::Ident, QStringLiteral("derivada_%1").arg(++named)};
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(close) + 1,
                 {SqlToken{SqlToken::Space, QStringLiteral(" ")}, name});
    }
}

void collateCaseFunctions(std::vector<SqlToken>& t, const QString& collation)
{
    if (collation.isEmpty())
        return;
    for (size_t k = 0; k < t.size(); ++k) {
        if (!isWord(t[k], "upper") && !isWord(t[k], "lower"))
            continue;
        if (k > 0 && isPunct(t[k - 1], '.'))
            continue; // a column or routine of that name, not the function
        const size_t open = nextSignificant(t, k + 1);
        if (open >= t.size() || !isPunct(t[open], '('))
            continue;
        const size_t close = closingParen(t, open);
        if (close >= t.size())
            return;
        const SqlToken space{SqlToken::Space, QStringLiteral(" ")};
        const SqlToken collate{SqlToken::Ident, QStringLiteral("COLLATE")};
        // Insertions go from back to front, because each one shifts the tokens behind it and would
        // leave close or open pointing at the wrong token.
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(close) + 1,
                 {space, collate, space,
                  SqlToken{SqlToken::QuotedIdent, QStringLiteral("\"default\"")}});
        // Without the added parentheses COLLATE would bind to the last operand alone: in UPPER(a
        // || b) it would cover b, not the joined text.
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(close),
                 {SqlToken{SqlToken::Punct, QStringLiteral(")")}, space, collate, space,
                  SqlToken{SqlToken::QuotedIdent, collation}});
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(open) + 1,
                 SqlToken{SqlToken::Punct, QStringLiteral("(")});
        // Nested calls inside the argument are reached as the loop goes on.
    }
}

} // namespace db

/*
 * Turns the system's SQL into the text of one engine. toNativeStatements tokenizes the text, runs
 * two passes over the tokens and looks for an anonymous block; Translator then writes each range
 * of tokens out, asking the dialect for whatever is spelled differently. Host names sit in one
 * process-wide set behind a mutex, and each Translator takes its own copy when it is built, so
 * names have to be registered before the first translation that needs them.
 */
#include "sqltext.h"

#include "error.h"
#include "portablesql.h"
#include "sqllexer.h"

#include <QHash>
#include <QMutex>
#include <memory>

namespace db
{

namespace
{

// Writes the text of one native statement. Parameter names and positions build up over successive
// translate calls, so pieces that end up in the same statement must share one object, and separate
// statements need one each. The token list and the dialect are held by reference and must outlive
// it.
class Translator
{
public:
    Translator(const std::vector<SqlToken>& tokens, const Dialect& dialect)
        : m_t(tokens), m_dialect(dialect), m_host(hostNames())
    {
    }

    QStringList names;

    // Translates tokens [from, to). In a block every qualified name is a routine call.
    QString translate(size_t from, size_t to, bool inBlock)
    {
        QString out;
        for (size_t k = from; k < to; ++k) {
            const SqlToken& t = m_t[k];
            switch (t.kind) {
            case SqlToken::Param:
                out += placeholder(t.text);
                break;
            case SqlToken::LiteralColon:
                out += QLatin1Char(':');
                break;
            case SqlToken::Comment:
                out += m_dialect.comment(t.text);
                break;
            case SqlToken::Ident:
                // ident may consume several tokens and returns the last of them; the loop's own
                // step then moves past it.
                k = ident(k, to, inBlock, out);
                break;
            default:
                out += t.text;
                break;
            }
        }
        return out;
    }

private:
    size_t nextSignificant(size_t k, size_t to) const
    {
        while (k < to && (m_t[k].kind == SqlToken::Space || m_t[k].kind == SqlToken::Comment))
            ++k;
        return k;
    }

    QString placeholder(const QString& name)
    {
        // A repeated name gets its first position back: ":Id, :x, :ID" gives positions 1, 2, 1,
        // and names holds "Id" and "x".
        const QString key = name.toLower();
        qsizetype index = m_positions.value(key, -1);
        if (index < 0) {
            names << name;
            index = names.size() - 1;
            m_positions.insert(key, index);
        }
        return m_dialect.placeholder(static_cast<int>(index) + 1);
    }

    // Handles the identifier at k (and a qualified chain starting there); returns the index of
    // the last token consumed.
    size_t ident(size_t k, size_t to, bool inBlock, QString& out)
    {
        QStringList parts{m_t[k].text};
        size_t last = k;
        // Joins at most three parts, and only where the dots have no space around them.
        while (parts.size() < 3 && last + 2 < to && isPunct(m_t[last + 1], '.') &&
               m_t[last + 2].kind == SqlToken::Ident) {
            parts << m_t[last + 2].text;
            last += 2;
        }
        // Spaces and comments may stand before the parenthesis, so "nvl (a, b)" still counts as a
        // call.
        const size_t after = nextSignificant(last + 1, to);
        const bool called = after < to && isPunct(m_t[after], '(');

        // The look-up uses lower case, so schemas must be registered in lower case to be found.
        // Other chains, such as alias.column, are written out below as they stand.
        if (parts.size() > 1 && m_host.schemas.contains(parts[0].toLower())) {
            for (QString& p : parts)
                p = p.toLower();
            out += qualified(parts, called, inBlock);
            return last;
        }
        if (parts.size() == 1) {
            // Only the bare word is replaced: t.sysdate has two parts and never gets here.
            if (isWord(m_t[k], "sysdate") && !called) {
                out += m_dialect.currentTimestamp();
                return k;
            }
            if (isWord(m_t[k], "user") && !called) {
                out += m_dialect.currentUser();
                return k;
            }
            if (isWord(m_t[k], "nvl") && called) {
                // Only the word changes; translate copies the parenthesis and handles the
                // arguments as the next tokens.
                out += QStringLiteral("COALESCE");
                return k;
            }
            if (isWord(m_t[k], "from")) {
                const size_t d = nextSignificant(k + 1, to);
                // "SELECT 1 FROM dual" becomes "SELECT 1": the space before FROM is cut from the
                // output, and returning d skips everything up to and including DUAL. A dot after
                // the word means a qualified name, which is kept.
                if (d < to && isWord(m_t[d], "dual") && !(d + 1 < to && isPunct(m_t[d + 1], '.'))) {
                    while (!out.isEmpty() && out.back().isSpace())
                        out.chop(1);
                    return d; // both engines select without FROM
                }
            }
        }
        out += parts.join(QLatin1Char('.'));
        return last;
    }

    QString qualified(const QStringList& p, bool called, bool inBlock) const
    {
        if (p.size() == 3) {
            // Without parentheses three parts are ambiguous outside a block; the pkg_ prefix then
            // decides for a routine, and anything else is read as a column.
            const bool routine = called || inBlock || p[1].startsWith(QLatin1String("pkg_"));
            if (!routine) // schema.table.column
                return m_dialect.schemaObject(p[0], p[1]) + QLatin1Char('.') + p[2];
            const QString name = m_dialect.packageRoutine(p[0], p[1], p[2]);
            // When the source has parentheses they follow as tokens of their own, so "()" is added
            // only where they are missing.
            return called ? name : name + QStringLiteral("()");
        }
        // Host routines that SQL calls without parentheses, as Oracle allows for functions
        // without arguments. Outside them, a two-part name without "(" is a table.
        const QString name = m_dialect.schemaObject(p[0], p[1]);
        // The parts are already in lower case, so registered entries must be "schema.routine" in
        // lower case too.
        const bool routine =
            inBlock || m_host.parameterlessRoutines.contains(p[0] + QLatin1Char('.') + p[1]);
        return routine && !called ? name + QStringLiteral("()") : name;
    }

    const std::vector<SqlToken>& m_t;
    const Dialect& m_dialect;
    const HostNames m_host;
    QHash<QString, qsizetype> m_positions; // lower-case name -> position in names
};

// An anonymous block of routine calls, "BEGIN a(...); b; END;", becomes one SELECT of the calls.
bool findBlock(const std::vector<SqlToken>& t, size_t& bodyFrom, size_t& bodyTo)
{
    auto significant = [&](size_t k) {
        return t[k].kind != SqlToken::Space && t[k].kind != SqlToken::Comment;
    };
    size_t first = 0;
    while (first < t.size() && !significant(first))
        ++first;
    if (first >= t.size() || !isWord(t[first], "begin"))
        return false;
    size_t last = t.size();
    while (last > first && !significant(last - 1))
        --last;
    // The semicolon after END is optional, and spaces or comments may stand on either side of it.
    if (last > first && isPunct(t[last - 1], ';'))
        --last;
    while (last > first && !significant(last - 1))
        --last;
    // A lone "BEGIN" or "BEGIN;" has no END and is passed on as an ordinary statement.
    if (last <= first + 1 || !isWord(t[last - 1], "end"))
        return false;
    // The range is half-open and leaves out both words; comments before BEGIN or after END do not
    // reach the native text.
    bodyFrom = first + 1;
    bodyTo = last - 1;
    return true;
}

} // namespace

QStringList parseParamNames(const QString& sql)
{
    QStringList names;
    for (const SqlToken& t : tokenizeSql(sql)) {
        if (t.kind != SqlToken::Param)
            continue;
        bool seen = false;
        for (const QString& n : names)
            seen = seen || n.compare(t.text, Qt::CaseInsensitive) == 0;
        if (!seen)
            names << t.text;
    }
    return names;
}

std::vector<NativeStatement> toNativeStatements(const QString& sql, const Dialect& dialect)
{
    std::vector<SqlToken> tokens = tokenizeSql(sql);
    // Both passes run before findBlock and Translator take positions in the token list, since a
    // later change to the list would shift them.
    nameDerivedTables(tokens);
    collateCaseFunctions(tokens, dialect.unicodeCaseCollation());
    std::vector<NativeStatement> result;
    size_t from = 0, to = 0;
    if (!findBlock(tokens, from, to)) {
        Translator tr(tokens, dialect);
        result.push_back({tr.translate(0, tokens.size(), false), tr.names});
        return result;
    }
    // A block: consecutive routine calls become one SELECT; a data-changing statement inside the
    // block runs on its own, in its place.
    std::vector<std::pair<size_t, size_t>> pieces;
    size_t start = from;
    int depth = 0;
    // k goes one step past the last token so that a final piece without a semicolon is closed too.
    // Semicolons inside parentheses do not split.
    for (size_t k = from; k <= to; ++k) {
        if (k < to && isPunct(tokens[k], '('))
            ++depth;
        if (k < to && isPunct(tokens[k], ')'))
            --depth;
        if (k == to || (depth == 0 && isPunct(tokens[k], ';'))) {
            pieces.emplace_back(start, k);
            start = k + 1;
        }
    }
    std::unique_ptr<Translator> calls;
    QStringList callTexts;
    // Ends a run of calls. The names are read before the Translator is dropped, and the next run
    // starts again at position 1.
    auto flushCalls = [&] {
        if (!callTexts.isEmpty())
            result.push_back(
                {QStringLiteral("SELECT ") + callTexts.join(QStringLiteral(", ")), calls->names});
        callTexts.clear();
        calls.reset();
    };
    for (const auto& [b, e] : pieces) {
        size_t first = b;
        while (first < e &&
               (tokens[first].kind == SqlToken::Space || tokens[first].kind == SqlToken::Comment))
            ++first;
        // Empty pieces, such as the one after the last semicolon, are skipped.
        if (first >= e)
            continue;
        const bool changesData = isWord(tokens[first], "insert") ||
                                 isWord(tokens[first], "update") ||
                                 isWord(tokens[first], "delete") || isWord(tokens[first], "merge");
        if (changesData) {
            // The calls collected so far go out first, which keeps the order of the source.
            flushCalls();
            Translator tr(tokens, dialect);
            // Translated as outside a block, so that a table name does not get "()".
            result.push_back({tr.translate(first, e, false).trimmed(), tr.names});
        } else {
            // "a(:x); b(:y, :x);" becomes one SELECT of two calls that use positions 1 and 2, 1;
            // this needs one Translator for the whole run.
            if (!calls)
                calls = std::make_unique<Translator>(tokens, dialect);
            callTexts << calls->translate(first, e, true).trimmed();
        }
    }
    flushCalls();
    // Reached for a block with only spaces or comments in it. The result is therefore never empty
    // when returned.
    if (result.empty())
        throw DatabaseError(QStringLiteral("Empty block: nothing to run"));
    return result;
}

namespace
{
QMutex g_hostNamesMutex;
HostNames& registeredHostNames()
{
    static HostNames names;
    return names;
}
} // namespace

void registerHostNames(const HostNames& names)
{
    QMutexLocker lock(&g_hostNamesMutex);
    // Replaces the whole set; names from an earlier call are not merged in.
    registeredHostNames() = names;
}

HostNames hostNames()
{
    QMutexLocker lock(&g_hostNamesMutex);
    // The copy is made while the lock is held, so callers can read it without locking.
    return registeredHostNames();
}

NativeStatement toNative(const QString& sql, const Dialect& dialect)
{
    std::vector<NativeStatement> statements = toNativeStatements(sql, dialect);
    if (statements.size() != 1)
        throw DatabaseError(QStringLiteral("The block holds %1 statements; run it as a script")
                                .arg(statements.size()));
    return statements.front();
}

} // namespace db

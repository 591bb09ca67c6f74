#include "text_sqlite.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <sqlite3.h>
#include <utility>

namespace hostdb
{

namespace
{

constexpr int kPureText = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;

using Bytes = const unsigned char*;

// The length in bytes of the UTF-8 character that starts with lead (1 for a stray byte).
size_t charLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

Bytes nextChar(Bytes s, Bytes end)
{
    const size_t n = charLength(*s);
    return static_cast<size_t>(end - s) < n ? end : s + n;
}

// Whether text matches pattern; escape is the UTF-8 escape character or empty. Iterative, with
// the last '%' as the only backtracking point (enough, since '%' matches any run).
bool likeMatch(Bytes p, Bytes pe, Bytes s, Bytes se, const QByteArray& escape)
{
    Bytes starP = nullptr, starS = nullptr;
    while (s < se) {
        if (p < pe) {
            const bool escaped =
                !escape.isEmpty() &&
                static_cast<size_t>(pe - p) >= static_cast<size_t>(escape.size()) &&
                std::memcmp(p, escape.constData(), escape.size()) == 0;
            if (!escaped && *p == '%') {
                while (p < pe && *p == '%')
                    ++p;
                starP = p, starS = s;
                continue;
            }
            if (!escaped && *p == '_') {
                ++p;
                s = nextChar(s, se);
                continue;
            }
            Bytes literal = escaped ? p + escape.size() : p;
            if (literal < pe) {
                const size_t n = std::min(charLength(*literal), static_cast<size_t>(pe - literal));
                if (static_cast<size_t>(se - s) >= n && std::memcmp(s, literal, n) == 0) {
                    p = literal + n;
                    s += n;
                    continue;
                }
            }
        }
        if (!starP)
            return false;
        p = starP;
        starS = nextChar(starS, se);
        s = starS;
    }
    while (p < pe && *p == '%')
        ++p;
    return p == pe;
}

// like(pattern, text [, escape]), the function behind "text LIKE pattern [ESCAPE escape]".
void like(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    QByteArray escape;
    if (argc == 3) {
        const auto* e = sqlite3_value_text(argv[2]);
        escape = QByteArray(reinterpret_cast<const char*>(e), sqlite3_value_bytes(argv[2]));
        if (escape.isEmpty() ||
            charLength(static_cast<unsigned char>(escape[0])) != static_cast<size_t>(escape.size()))
            return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
    }
    Bytes p = sqlite3_value_text(argv[0]);
    const int pn = sqlite3_value_bytes(argv[0]);
    Bytes s = sqlite3_value_text(argv[1]);
    const int sn = sqlite3_value_bytes(argv[1]);
    sqlite3_result_int(ctx, likeMatch(p, p + pn, s, s + sn, escape) ? 1 : 0);
}

template <bool toUpper> void changeCase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QString value = QString::fromUtf8(text, sqlite3_value_bytes(argv[0]));
    const QByteArray changed = (toUpper ? value.toUpper() : value.toLower()).toUtf8();
    sqlite3_result_text(ctx, changed.constData(), static_cast<int>(changed.size()),
                        SQLITE_TRANSIENT);
}

// Letters of Latin-1 and Latin Extended-A without a decomposition, spelled as PostgreSQL's
// unaccent rules spell them.
constexpr std::pair<char16_t, const char*> kSpelledLetters[] = {
    {u'Æ', "AE"}, {u'Ð', "D"},  {u'Ø', "O"},  {u'Þ', "TH"}, {u'ß', "ss"}, {u'æ', "ae"},
    {u'ð', "d"},  {u'ø', "o"},  {u'þ', "th"}, {u'Đ', "D"},  {u'đ', "d"},  {u'Ħ', "H"},
    {u'ħ', "h"},  {u'ı', "i"},  {u'Ĳ', "IJ"}, {u'ĳ', "ij"}, {u'ĸ', "q"},  {u'Ŀ', "L"},
    {u'ŀ', "l"},  {u'Ł', "L"},  {u'ł', "l"},  {u'ŉ', "'n"}, {u'Ŋ', "N"},  {u'ŋ', "n"},
    {u'Œ', "OE"}, {u'œ', "oe"}, {u'Ŧ', "T"},  {u'ŧ', "t"},  {u'ſ', "s"}};

// The text without accents, as kalmo__sem_acento gives it.
QString withoutAccents(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString bare;
    bare.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        const auto* spelled =
            std::find_if(std::begin(kSpelledLetters), std::end(kSpelledLetters),
                         [c](const auto& letter) { return letter.first == c.unicode(); });
        if (spelled != std::end(kSpelledLetters))
            bare += QLatin1String(spelled->second);
        else
            bare += c;
    }
    // What decomposed apart from its marks (Hangul syllables, say) is put back together.
    return bare.normalized(QString::NormalizationForm_C);
}

// The letters of two UTF-8 bytes (U+0080 to U+07FF: the Latin accented letters and the
// combining marks) without their accents, worked out once: a search calls kalmo__sem_acento on
// every row, and this keeps the common case to a table look-up a character.
const std::array<QByteArray, 0x800>& twoByteLetters()
{
    static const std::array<QByteArray, 0x800> table = [] {
        std::array<QByteArray, 0x800> letters;
        for (char16_t c = 0x80; c < 0x800; ++c)
            letters[c] = withoutAccents(QString(QChar(c))).toUtf8();
        return letters;
    }();
    return table;
}

void semAcento(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT)
        return sqlite3_result_value(ctx, argv[0]); // null, numbers: nothing to take off
    const auto* text = sqlite3_value_text(argv[0]);
    const int bytes = sqlite3_value_bytes(argv[0]);
    // Most text is plain ASCII: nothing to take off, nothing to copy.
    if (std::all_of(text, text + bytes, [](unsigned char c) { return c < 0x80; }))
        return sqlite3_result_value(ctx, argv[0]);
    const auto& letters = twoByteLetters();
    QByteArray bare;
    bare.reserve(bytes);
    for (int i = 0; i < bytes; ++i) {
        const unsigned char lead = text[i];
        if (lead < 0x80) {
            bare += static_cast<char>(lead);
        } else if (lead >= 0xC2 && lead < 0xE0 && i + 1 < bytes && (text[i + 1] & 0xC0) == 0x80) {
            bare += letters[static_cast<size_t>(((lead & 0x1F) << 6) | (text[i + 1] & 0x3F))];
            ++i;
        } else {
            // Letters of three or four bytes (Hangul syllables, say) take the whole way.
            bare = withoutAccents(QString::fromUtf8(reinterpret_cast<const char*>(text), bytes))
                       .toUtf8();
            break;
        }
    }
    sqlite3_result_text(ctx, bare.constData(), static_cast<int>(bare.size()), SQLITE_TRANSIENT);
}

} // namespace

void registerSqliteTextFunctions(sqlite3* db)
{
    sqlite3_create_function_v2(db, "kalmo__sem_acento", 1, kPureText, nullptr, semAcento, nullptr,
                               nullptr, nullptr);
    sqlite3_create_function_v2(db, "upper", 1, kPureText, nullptr, changeCase<true>, nullptr,
                               nullptr, nullptr);
    sqlite3_create_function_v2(db, "lower", 1, kPureText, nullptr, changeCase<false>, nullptr,
                               nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 2, kPureText, nullptr, like, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, kPureText, nullptr, like, nullptr, nullptr, nullptr);
}

} // namespace hostdb

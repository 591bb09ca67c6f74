/*
 * Turns the fonts, colours and weights of page items into small style numbers, and gives back a
 * font and text measurements for a number. Text, line and box each fill a Style and pass it to
 * intern, which returns the same number for an equal style. Fonts and metrics are made only when
 * first asked for, metrics from the font of the same number. Numbers stay valid as the table
 * grows, since no style is removed or moved to another index.
 */
#include "styles.h"

#include "units.h"

#include <QFontMetricsF>
#include <mutex>

namespace report
{

namespace
{

// The layouts name the fonts of the system they were drawn on; here they resolve to installed
// fonts with the same metrics (Liberation Sans is Arial's width for width), or near enough for
// Verdana and Tahoma, which have no metric twin.
void installSubstitutions()
{
    static std::once_flag once;
    std::call_once(once, [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
        QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
        QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                                  QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    });
}

QString resolvedFamily(const QString& family)
{
    const QString sub = QFont::substitute(family);
    return sub.isEmpty() ? family : sub;
}

} // namespace

TextMetrics::TextMetrics(const QFont& font) : m_font(font)
{
    // Measured with no paint device, so the results are in the font's own pixels, which makeFont
    // sets to layout units.
    const QFontMetricsF fm(font);
    m_ascent = fm.ascent();
    m_lineSpacing = fm.lineSpacing();
    m_latin1.fill(-1);
}

// Adding up single advances works because makeFont turns kerning off. The first character from 256
// up drops the sum so far, and the whole text is measured in one call instead.
double TextMetrics::advance(const QString& text) const
{
    double width = 0;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u >= 256)
            return QFontMetricsF(m_font).horizontalAdvance(text);
        float& a = m_latin1[u];
        // -1 marks an advance not measured yet; a real width of 0 is kept and not measured again.
        if (a < 0)
            a = static_cast<float>(QFontMetricsF(m_font).horizontalAdvance(c));
        width += a;
    }
    return width;
}

StyleTable::StyleTable()
{
    installSubstitutions();
}

QFont StyleTable::makeFont(const FontSpec& wanted)
{
    // Needed here too: makeFont is static and can run before a table exists.
    installSubstitutions();
    QFont font(resolvedFamily(wanted.family));
    // 12 points are 4.233 mm, so 423 pixels. The floor of 1 covers the size 0 of line and box
    // styles, as Qt rejects a pixel size of 0.
    font.setPixelSize(qMax(1, qRound(pointsToUnits(wanted.size))));
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    font.setUnderline(wanted.underline);
    font.setStrikeOut(wanted.strikeOut);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

size_t qHash(const Style& s, size_t seed) noexcept
{
    return qHashMulti(seed, s.font.family, s.font.size, s.font.bold, s.font.italic,
                      s.font.underline, s.font.strikeOut, s.color, s.fill, s.outline, s.hasFill,
                      s.hasOutline, s.weight, s.dashed);
}

quint16 StyleTable::intern(const Style& s)
{
    const Style& key = s;
    const auto it = m_index.constFind(key);
    if (it != m_index.constEnd())
        return *it;
    // Once 65535 styles exist, a new one gets number 0, the first style interned; those already in
    // the table are still found above.
    if (m_styles.size() >= 0xffff)
        return 0;
    const auto index = static_cast<quint16>(m_styles.size());
    // The three vectors grow together, so a number is a valid index in each; the empty slots are
    // filled by font() and metrics().
    m_styles.push_back(s);
    m_fonts.emplace_back();
    m_metrics.emplace_back();
    m_index.insert(key, index);
    return index;
}

quint16 StyleTable::text(const FontSpec& font, const QColor& color)
{
    Style s;
    s.font = font;
    s.color = color.rgba();
    return intern(s);
}

quint16 StyleTable::line(const QColor& color, double weight, bool dashed)
{
    Style s;
    s.font = FontSpec{QString(), 0};
    s.color = color.rgba();
    s.weight = weight;
    s.dashed = dashed;
    return intern(s);
}

quint16 StyleTable::box(const QColor& fill, const QColor& outline, double weight)
{
    Style s;
    s.font = FontSpec{QString(), 0};
    // An invisible fill or outline is stored as colour 0, so boxes differing only in an unseen
    // colour share a number.
    s.hasFill = fill.isValid() && fill.alpha() > 0;
    s.fill = s.hasFill ? fill.rgba() : 0;
    s.hasOutline = outline.isValid() && outline.alpha() > 0 && weight > 0;
    s.outline = s.hasOutline ? outline.rgba() : 0;
    s.weight = weight;
    return intern(s);
}

const QFont& StyleTable::font(quint16 index) const
{
    // The font is held by pointer, so a reference returned earlier survives the vector growing.
    auto& slot = m_fonts[index];
    if (!slot)
        slot = std::make_unique<QFont>(makeFont(m_styles[index].font));
    return *slot;
}

const TextMetrics& StyleTable::metrics(quint16 index) const
{
    auto& slot = m_metrics[index];
    if (!slot)
        slot = std::make_unique<TextMetrics>(font(index));
    return *slot;
}

} // namespace report

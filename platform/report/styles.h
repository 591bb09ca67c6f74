#pragma once

#include "element.h"

#include <QFont>
#include <QHash>
#include <QRgb>
#include <array>
#include <memory>
#include <vector>

namespace report
{

// How a display item looks: a font and colour for text, a colour and weight for lines, fill
// and outline for rectangles. Pages refer to styles by number, so a page holds no font objects.
struct Style {
    FontSpec font;
    QRgb color = 0xff000000;
    QRgb fill = 0;
    QRgb outline = 0;
    bool hasFill = false;
    bool hasOutline = false;
    double weight = 0;   // points
    bool dashed = false; // a line's: drawn in dashes
    bool operator==(const Style&) const = default;
};

// Looked up for every text a band prints, so hashed from its fields directly.
size_t qHash(const Style& style, size_t seed = 0) noexcept;

// Measures text in the units pages are laid out in (0.01 mm). Fonts are sized in pixels of that
// unit, without hinting and without kerning, so a width measured here is the width drawn on any
// device: the screen at any zoom, a printer, a PDF.
class TextMetrics
{
public:
    explicit TextMetrics(const QFont& font);
    double ascent() const { return m_ascent; }
    double lineSpacing() const { return m_lineSpacing; }
    double advance(const QString& text) const;

private:
    QFont m_font;
    double m_ascent, m_lineSpacing;
    // Advances of the first 256 characters, filled as they are met: figures and Portuguese
    // letters are measured once per style instead of once per text.
    mutable std::array<float, 256> m_latin1;
};

// The styles of one run, shared by its pages and the painter that draws them.
class StyleTable
{
public:
    StyleTable();
    quint16 text(const FontSpec& font, const QColor& color);
    quint16 line(const QColor& color, double weight, bool dashed = false);
    quint16 box(const QColor& fill, const QColor& outline, double weight);
    // A style as it is (a copy of another table's, index for index); its index.
    quint16 add(const Style& style) { return intern(style); }

    const Style& at(quint16 index) const { return m_styles[index]; }
    const QFont& font(quint16 index) const;
    const TextMetrics& metrics(quint16 index) const;
    int count() const { return static_cast<int>(m_styles.size()); }

    // The font a family of the layouts resolves to ("Arial" is drawn as Liberation Sans).
    static QFont makeFont(const FontSpec& wanted);

private:
    quint16 intern(const Style& style);
    std::vector<Style> m_styles;
    QHash<Style, quint16> m_index;
    mutable std::vector<std::unique_ptr<QFont>> m_fonts;
    mutable std::vector<std::unique_ptr<TextMetrics>> m_metrics;
};

} // namespace report

#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantMap>
#include <QtGlobal>
#include <memory>
#include <vector>

namespace report
{

enum class ItemKind : quint8 {
    Text,     // a run of text on one line
    PageText, // text holding the page number (\x01) or the page count (\x02), filled when drawn
    Line,     // from (x, y) to (w, h)
    Rect,     // fill and outline from the style
    CheckBox  // a box, crossed when ItemChecked is set
};

// ItemKeepWhole marks an item that a page break never cuts (a chart's frame): the band is split
// above it, and the item goes to the next page with all below it.
enum ItemFlag : quint8 {
    ItemChecked = 1,
    ItemAlignCenter = 2,
    ItemAlignRight = 4,
    ItemKeepWhole = 8
};

inline constexpr QChar kPageNumberToken = QChar(0x01);
inline constexpr QChar kPageCountToken = QChar(0x02);

// One display item of a page, 16 bytes. Positions are hundredths of a millimetre from the
// paper's top-left corner. A text item's box is its line: (x, y) the top-left of the drawn run,
// w its advance, h the line height; a page-text item's box is the element's box and its
// alignment is in the flags. Texts live in the page's text block as UTF-8, NUL-terminated.
struct Item {
    quint16 x = 0, y = 0, w = 0, h = 0;
    quint16 style = 0;
    ItemKind kind = ItemKind::Text;
    quint8 flags = 0;
    quint32 text = 0;
};
static_assert(sizeof(Item) == 16, "pages stay compact only while an item is 16 bytes");

// What a text printed from a pipeline's column stands for, when its report asked for tags
// (Report::setItemTags): the element (its name, else its column), the pipeline and the values of
// the key columns of the row it printed. A viewer answers a click on the text with it.
struct ItemTag {
    QString element;
    QString pipeline;
    QVariantMap keys;
};

// An item while a band is laid out: plain ints (a stretching band may be taller than a page) and
// a QString, converted into a page Item when the band is placed.
struct BoxItem {
    int x = 0, y = 0, w = 0, h = 0;
    quint16 style = 0;
    ItemKind kind = ItemKind::Text;
    quint8 flags = 0;
    QString text;
    // A tagged text's cell: the element's box across (cellX, cellW), the item's line down.
    std::shared_ptr<const ItemTag> tag;
    int cellX = 0, cellW = 0;

    int top() const { return kind == ItemKind::Line ? qMin(y, h) : y; }
    int bottom() const { return kind == ItemKind::Line ? qMax(y, h) : y + h; }
};

// A laid-out band (or region, or sub-report): items relative to its top-left, and its height.
struct BandBox {
    std::vector<BoxItem> items;
    int height = 0;
    // Where a new page starts inside the box (a region that begins on a page of its own), from
    // the top, in increasing order.
    std::vector<int> pageBreaks;
    void append(const BandBox& other, int dx, int dy);
};

// A tagged cell of a page, in page units.
struct TaggedCell {
    quint16 x = 0, y = 0, w = 0, h = 0;
    std::shared_ptr<const ItemTag> tag;
};

// A finished page: a display list, never a picture. It knows nothing of fonts; item styles are
// numbers into the StyleTable of the run that made it.
class Page
{
public:
    const std::vector<Item>& items() const { return m_items; }
    QString text(const Item& item) const
    {
        return QString::fromUtf8(m_text.constData() + item.text);
    }
    bool isEmpty() const { return m_items.empty(); }
    // The tagged cells, in the order they were added; the tag of the cell at a point (page
    // units), null when no tagged cell holds it.
    const std::vector<TaggedCell>& taggedCells() const { return m_tags; }
    const ItemTag* tagAt(int x, int y) const;

    // Adds a laid-out item moved by (dx, dy). Vertical rules that continue one another (the
    // column rules of consecutive detail lines) become one line.
    void add(const BoxItem& item, int dx, int dy);
    // Frees spare capacity once the page is complete.
    void squeeze();
    // Memory the page holds, for the viewer's accounting.
    qsizetype bytes() const;

private:
    quint32 addText(const QString& text);
    std::vector<Item> m_items;
    QByteArray m_text;
    std::vector<TaggedCell> m_tags;
    QHash<quint32, int> m_verticals; // last vertical line at each x and style, while building
};

} // namespace report

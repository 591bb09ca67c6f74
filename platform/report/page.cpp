#include "page.h"

#include <algorithm>

namespace report
{

namespace
{

quint16 clampUnit(int v)
{
    return static_cast<quint16>(std::clamp(v, 0, 0xffff));
}

} // namespace

void BandBox::append(const BandBox& other, int dx, int dy)
{
    items.reserve(items.size() + other.items.size());
    for (BoxItem item : other.items) {
        item.x += dx;
        item.y += dy;
        item.cellX += dx;
        if (item.kind == ItemKind::Line) {
            item.w += dx;
            item.h += dy;
        }
        items.push_back(std::move(item));
    }
    for (int y : other.pageBreaks)
        pageBreaks.push_back(y + dy);
}

quint32 Page::addText(const QString& text)
{
    const auto offset = static_cast<quint32>(m_text.size());
    QByteArray utf8 = text.toUtf8();
    utf8.replace('\0', ' ');
    m_text += utf8;
    m_text += '\0';
    return offset;
}

void Page::add(const BoxItem& b, int dx, int dy)
{
    Item item;
    item.style = b.style;
    item.kind = b.kind;
    item.flags = b.flags;
    item.x = clampUnit(b.x + dx);
    item.y = clampUnit(b.y + dy);
    if (b.kind == ItemKind::Line) {
        item.w = clampUnit(b.w + dx);
        item.h = clampUnit(b.h + dy);
        if (item.x == item.w) {
            // A vertical rule that starts where an earlier one of the same style ends extends it.
            if (item.h < item.y)
                std::swap(item.y, item.h);
            const quint32 key = (quint32(item.x) << 16) | item.style;
            const auto it = m_verticals.constFind(key);
            if (it != m_verticals.constEnd()) {
                Item& prior = m_items[static_cast<size_t>(*it)];
                if (prior.h == item.y) {
                    prior.h = item.h;
                    return;
                }
            }
            m_verticals.insert(key, static_cast<int>(m_items.size()));
        }
    } else {
        item.w = clampUnit(b.w);
        item.h = clampUnit(b.h);
    }
    if (b.kind == ItemKind::Text || b.kind == ItemKind::PageText)
        item.text = addText(b.text);
    m_items.push_back(item);
    if (b.tag)
        m_tags.push_back({clampUnit(b.cellX + dx), item.y, clampUnit(b.cellW), item.h, b.tag});
}

const ItemTag* Page::tagAt(int x, int y) const
{
    for (const TaggedCell& cell : m_tags)
        if (x >= cell.x && x < cell.x + cell.w && y >= cell.y && y < cell.y + cell.h)
            return cell.tag.get();
    return nullptr;
}

void Page::squeeze()
{
    m_items.shrink_to_fit();
    m_text.squeeze();
    m_tags.shrink_to_fit();
    m_verticals = {};
}

qsizetype Page::bytes() const
{
    return static_cast<qsizetype>(sizeof(Page) + m_items.capacity() * sizeof(Item) +
                                  m_tags.capacity() * sizeof(TaggedCell)) +
           m_text.capacity();
}

} // namespace report

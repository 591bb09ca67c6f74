#include "pagepainter.h"

#include "pagestore.h"
#include "units.h"

#include <QPainter>

namespace report
{

void PagePainter::useUnits(QPainter& painter, double dotsPerInch, double zoom)
{
    const double scale = dotsPerInch / 25.4 / kUnitsPerMm * zoom;
    painter.scale(scale, scale);
}

void PagePainter::paint(QPainter& painter, const Page& page, int pageNumber, int pageCount) const
{
    const StyleTable& styles = *m_styles;
    int textStyle = -1; // what the painter holds now, to set fonts and pens only when they change
    int lineStyle = -1;
    painter.setBrush(Qt::NoBrush);
    for (const Item& item : page.items()) {
        const Style& style = styles.at(item.style);
        switch (item.kind) {
        case ItemKind::Text:
        case ItemKind::PageText: {
            if (textStyle != item.style) {
                painter.setFont(styles.font(item.style));
                painter.setPen(QColor::fromRgba(style.color));
                textStyle = item.style;
                lineStyle = -1;
            }
            const TextMetrics& metrics = styles.metrics(item.style);
            QString text = page.text(item);
            double x = item.x;
            if (item.kind == ItemKind::PageText) {
                text.replace(kPageNumberToken, QString::number(pageNumber));
                text.replace(kPageCountToken,
                             pageCount > 0 ? QString::number(pageCount) : QStringLiteral("?"));
                const double advance = metrics.advance(text);
                if (item.flags & ItemAlignRight)
                    x += item.w - advance;
                else if (item.flags & ItemAlignCenter)
                    x += (item.w - advance) / 2;
            }
            painter.drawText(QPointF(x, item.y + metrics.ascent()), text);
            break;
        }
        case ItemKind::Line:
        case ItemKind::CheckBox: {
            if (lineStyle != item.style) {
                QPen pen(QColor::fromRgba(style.color), pointsToUnits(style.weight),
                         style.dashed ? Qt::DashLine : Qt::SolidLine,
                         style.dashed ? Qt::FlatCap : Qt::SquareCap, Qt::MiterJoin);
                if (style.weight <= 0)
                    pen.setStyle(Qt::NoPen);
                painter.setPen(pen);
                lineStyle = item.style;
                textStyle = -1;
            }
            if (item.kind == ItemKind::Line) {
                painter.drawLine(QPointF(item.x, item.y), QPointF(item.w, item.h));
                break;
            }
            // The box is square, centred in the element; set, it carries an X inside.
            const double side = qMin(item.w, item.h);
            const QRectF box(item.x + (item.w - side) / 2, item.y + (item.h - side) / 2, side,
                             side);
            painter.drawRect(box);
            if (item.flags & ItemChecked) {
                const double inset = side * 0.2;
                const QRectF x = box.adjusted(inset, inset, -inset, -inset);
                painter.drawLine(x.topLeft(), x.bottomRight());
                painter.drawLine(x.bottomLeft(), x.topRight());
            }
            break;
        }
        case ItemKind::Rect: {
            const QRectF rect(item.x, item.y, item.w, item.h);
            if (style.hasFill)
                painter.fillRect(rect, QColor::fromRgba(style.fill));
            if (style.hasOutline) {
                painter.setPen(QPen(QColor::fromRgba(style.outline), pointsToUnits(style.weight),
                                    Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                painter.drawRect(rect);
                lineStyle = textStyle = -1;
            }
            break;
        }
        }
    }
}

QImage PagePainter::picture(const PageStore& store, int index, int widthPixels)
{
    const PageSetup& setup = store.pageSetup();
    QImage image(widthPixels, qMax(1, qRound(widthPixels * setup.height / qMax(1.0, setup.width))),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double scale = widthPixels / (setup.width * kUnitsPerMm);
    painter.scale(scale, scale);
    PagePainter(store.styles())
        .paint(painter, store.page(index), index + 1, store.complete() ? store.count() : 0);
    return image;
}

} // namespace report

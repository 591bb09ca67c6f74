#pragma once

#include "page.h"
#include "styles.h"

#include <QImage>
#include <memory>

class QPainter;
class QPaintDevice;

namespace report
{

class PageStore;

// The one painting path: draws a page's display list on any QPainter (the viewer's widget, a
// printer, a PDF writer). The painter's coordinates must be hundredths of a millimetre from the
// paper's top-left corner; useUnits() sets that up for a device.
class PagePainter
{
public:
    explicit PagePainter(std::shared_ptr<const StyleTable> styles) : m_styles(std::move(styles)) {}

    // pageCount 0: not known yet (the viewer while it is still generating); shown as "?".
    void paint(QPainter& painter, const Page& page, int pageNumber, int pageCount) const;

    // Scales painter so that one unit is 0.01 mm on a device of dotsPerInch, with zoom on top.
    static void useUnits(QPainter& painter, double dotsPerInch, double zoom = 1.0);

    // A picture of page index of store, widthPixels wide, on white: its page count "?" while the
    // store is still being filled.
    static QImage picture(const PageStore& store, int index, int widthPixels);

private:
    std::shared_ptr<const StyleTable> m_styles;
};

} // namespace report

/*
 * Builds the grid style sheets once, on first use, and looks up sheets and their parts by name.
 * Both sheets start from the same eleven styles, and the banded one gets a twelfth. Lookups return
 * pointers into the vectors they search, so a result from the shared constant repository lasts as
 * long as that repository does.
 */
#include "stylerepository.h"

namespace
{

std::vector<GridStyle> gridStyles()
{
    const QColor white(0xFF, 0xFF, 0xFF), black(0, 0, 0), grey(0x80, 0x80, 0x80);
    const QColor face(0xD4, 0xD0, 0xC8), navy(0x0A, 0x24, 0x6A);
    const QString verdana = QStringLiteral("Verdana");
    return {
        {QStringLiteral("Content"), QStringLiteral("cxStyle1"), white, black, verdana, 8},
        {QStringLiteral("ContentEven"), QStringLiteral("cxStyle2"), QColor(0xF1, 0xF0, 0xED), black,
         verdana, 8},
        {QStringLiteral("ContentOdd"), QStringLiteral("cxStyle3"), white, black, verdana, 8},
        {QStringLiteral("Footer"), QStringLiteral("cxStyle4"), face, black, verdana, 8},
        {QStringLiteral("Group"), QStringLiteral("cxStyle5"), grey, face, verdana, 8},
        {QStringLiteral("GroupByBox"), QStringLiteral("cxStyle6"), QColor(0x3A, 0x6E, 0xA5), white,
         verdana, 8},
        {QStringLiteral("Header"), QStringLiteral("cxStyle7"), QColor(0xDE, 0xDE, 0xBC), QColor(),
         verdana, 8},
        {QStringLiteral("Inactive"), QStringLiteral("cxStyle8"), navy, white, verdana, 8},
        {QStringLiteral("Indicator"), QStringLiteral("cxStyle9"), face, black, verdana, 8},
        {QStringLiteral("Preview"), QStringLiteral("cxStyle10"), white, navy, verdana, 8},
        {QStringLiteral("Selection"), QStringLiteral("cxStyle11"), navy, white, verdana, 8},
    };
}

} // namespace

const GridStyle* GridStyleSheet::style(const QString& part) const
{
    // The match is exact and case-sensitive: "header" does not find "Header". The pointer refers
    // to an element of the vector, so adding styles later may invalidate it.
    for (const GridStyle& s : styles)
        if (s.part == part)
            return &s;
    return nullptr;
}

const GridStyleSheet* StyleRepository::sheet(const QString& name) const
{
    for (const GridStyleSheet& s : sheets)
        if (s.name == name)
            return &s;
    return nullptr;
}

const StyleRepository& mainStyleRepository()
{
    // The lambda runs on the first call only; C++ makes concurrent first callers wait until it has
    // finished.
    static const StyleRepository repository = [] {
        const QString caption = QStringLiteral("Windows Standard");
        GridStyleSheet plain{QStringLiteral("Default"), caption, gridStyles()};
        GridStyleSheet banded{QStringLiteral("Default2"), caption, gridStyles()};
        // Only the banded copy is extended, so style("BandHeader") on the Default sheet gives
        // nullptr.
        banded.styles.push_back({QStringLiteral("BandHeader"), QStringLiteral("cxStyle12"),
                                 QColor(0xD4, 0xD0, 0xC8), QColor(0, 0, 0),
                                 QStringLiteral("Tahoma"), 10});
        return StyleRepository{{plain, banded}};
    }();
    return repository;
}

#pragma once

#include <QColor>
#include <QString>
#include <vector>

// The grid styles of the library: two style sheets captioned "Windows Standard", Default for
// grid table views and Default2 for banded ones. No form applies them yet; a grid that wants the
// house look takes its colours and fonts from here.
struct GridStyle {
    QString part; // the part of the grid it dresses: Content, Header, Selection...
    QString name; // cxStyle1 ... cxStyle12
    QColor background;
    QColor text; // invalid: the palette's window text
    QString fontFamily;
    int pointSize;
};

struct GridStyleSheet {
    QString name;
    QString caption;
    std::vector<GridStyle> styles;

    const GridStyle* style(const QString& part) const; // nullptr when the sheet has no such part
};

struct StyleRepository {
    std::vector<GridStyleSheet> sheets;

    const GridStyleSheet* sheet(const QString& name) const;
};

const StyleRepository& mainStyleRepository();

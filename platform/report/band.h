#pragma once

#include "element.h"

#include <QString>
#include <vector>

namespace report
{

enum class BandKind { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

// A horizontal strip of the page, printed as a whole. A stretching band grows when a memo or a
// region inside it grows; a static band keeps its height and its content is cut there.
struct Band {
    BandKind kind = BandKind::Detail;
    QString name;
    double height = 0; // millimetres
    bool stretch = false;
    bool visible = true;
    QString beforePrint; // name of the handler raised each time the band is prepared
    // Never the last band on a page: when the next band that takes room does not fit below it,
    // both go to the next page (a group's heading stays with what it heads).
    bool keepWithNext = false;
    // A group footer never starts a page without the last keepDetailLines detail lines of its
    // group (fewer when the group has fewer): when it must go to the next page, they go with it,
    // together with the inner groups' footers between them.
    int keepDetailLines = 0;
    std::vector<Element> elements;
};

// A group breaks when the value of its column changes from one row to the next. Its header prints
// at the start of every group (and again at the top of each further page the group runs onto when
// reprintHeader is set); its footer after the group's last row.
struct Group {
    QString name;
    QString breakOn; // column of the layout's pipeline
    bool reprintHeader = false;
    Band header;
    Band footer;
};

QString bandKindName(BandKind kind);

} // namespace report

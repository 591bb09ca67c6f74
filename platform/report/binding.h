#pragma once

#include <QString>
#include <QStringList>

namespace report
{

struct Layout;

// What the code that runs a layout reaches in it by name: the pipelines it binds, the handlers it
// registers, and the elements and bands its handlers change. Written once as a table beside that
// code, it is checked against the layout when the layout is read (checkBinding), so a renamed
// element fails the reading, not a report on page 300; a report made from such a layout also
// refuses any name the table does not hold, so the code cannot reach past its table.
struct Binding {
    QStringList pipelines; // every pipeline the layout reads, and only those
    QStringList handlers;  // every handler the layout raises, and only those
    QStringList elements;  // elements and bands (or groups) the handlers reach; the layout has each

    bool operator==(const Binding&) const = default;
};

// Throws LayoutError with the layout's file and the name at fault when the layout reads a pipeline
// or raises a handler the binding lacks, when the binding holds a pipeline or handler the layout
// never uses, or when the layout lacks an element the binding names.
void checkBinding(const Layout& layout, const Binding& binding);

} // namespace report

/*
 * Compares the names a layout uses with the names its binding lists and throws on the first
 * mismatch. One recursive walk gathers the pipeline and handler uses, each with its user, and the
 * set of element, band and group names, with sub-layouts feeding the same collections. Pipelines
 * and handlers are then compared in both directions, while elements are compared only from binding
 * to layout.
 */
#include "binding.h"

#include "layout.h"
#include "reporterror.h"

#include <QSet>
#include <functional>

namespace report
{

namespace
{

// A name the layout uses, and who uses it: the element, band or layout a message names.
struct Use {
    QString name;
    QString user;
};

// Every pipeline, handler and name in the layout, sub-report layouts included.
struct Uses {
    std::vector<Use> pipelines;
    std::vector<Use> handlers;
    QSet<QString> names;

    // Repeated names stay in the list in walk order, so a message names the first user met.
    void add(std::vector<Use>& list, const QString& name, const QString& user)
    {
        if (!name.isEmpty())
            list.push_back({name, user});
    }

    void walk(const Layout& l)
    {
        const QString self = l.name.isEmpty() ? QStringLiteral("layout") : l.name;
        add(pipelines, l.pipeline, self);
        add(handlers, l.beforePrint, self);
        for (const PipelineEvents& p : l.pipelines) {
            add(pipelines, p.name, QStringLiteral("pipelines: ") + p.name);
            add(handlers, p.onFirst, QStringLiteral("pipelines: ") + p.name);
        }
        for (const Group& g : l.groups)
            names.insert(g.name);
        for (const Band* band : l.bands()) {
            names.insert(band->name);
            add(handlers, band->beforePrint,
                band->name.isEmpty() ? bandKindName(band->kind) : band->name);
            walk(band->elements);
        }
    }

    void walk(const std::vector<Element>& elements)
    {
        for (const Element& e : elements) {
            names.insert(e.name);
            const QString user = e.name.isEmpty() ? elementKindName(e.kind) : e.name;
            // A data element without a pipeline of its own reads its layout's.
            add(pipelines, e.pipeline, user);
            walk(e.children);
            if (e.subLayout)
                walk(*e.subLayout);
        }
    }
};

} // namespace

void checkBinding(const Layout& layout, const Binding& binding)
{
    Uses uses;
    uses.walk(layout);
    // Unnamed elements, bands and groups leave an empty string in the set, which would let an
    // empty name in the binding pass as found.
    uses.names.remove(QString());
    // Throws, so no check after a failed one runs. The source given is the outer layout's, even
    // when the use sits in a sub-layout.
    const auto fail = [&](const QString& element, const QString& message) {
        throw LayoutError(layout.source, element, message);
    };
    QSet<QString> read;
    for (const Use& u : uses.pipelines) {
        if (!binding.pipelines.contains(u.name))
            fail(u.user, QStringLiteral("reads the pipeline \"%1\", which the code does not bind")
                             .arg(u.name));
        read.insert(u.name);
    }
    QSet<QString> raised;
    for (const Use& u : uses.handlers) {
        if (!binding.handlers.contains(u.name))
            fail(u.user,
                 QStringLiteral("raises the handler \"%1\", which the code does not register")
                     .arg(u.name));
        raised.insert(u.name);
    }
    // Every name in read is known to be bound by now, so only a surplus can remain: with A and B
    // bound and only A read, B fails.
    for (const QString& p : binding.pipelines)
        if (!read.contains(p))
            fail(p, QStringLiteral("the code binds this pipeline, which the layout does not read"));
    for (const QString& h : binding.handlers)
        if (!raised.contains(h))
            fail(h, QStringLiteral("the code registers this handler, which the layout never "
                                   "raises"));
    // A name found only inside a sub-layout counts too.
    for (const QString& e : binding.elements)
        if (!uses.names.contains(e))
            fail(e, QStringLiteral("the code reaches an element or band of this name, which the "
                                   "layout does not have"));
}

} // namespace report

/*
 * Turns a module description (interfaces, operations and types) into XML Schema and WSDL text.
 * Both entry points, schemaDocuments and wsdlDocument, first gather a Closure of the reachable
 * namespaces and types, then give each namespace a prefix that later references are built from.
 * SchemaWriter fills the body of one schema per namespace, and wsdlDocument also asks it for the
 * type names its messages use. The closure has to be finished before the prefixes are made,
 * because a prefix lookup for a namespace it lacks throws.
 */
#include "schema.h"

#include "envelope.h"
#include "envelope_p.h"

#include <QXmlStreamWriter>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace soap
{

using detail::soapEncodingNs;

namespace
{

// Namespace names are identifiers that XML tools compare character by character, so these strings
// must stay exactly as the standards spell them.
const QString xsNs = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString wsdlNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/");
const QString soapBindingNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/");
const QString httpBindingNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/http/");
const QString mimeNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/mime/");

using registry::xmlNameOf;

QString nsOf(const TypeInfo& type)
{
    return registry::namespaceOf(type);
}

const InterfaceEntry& interfaceEntry(const InterfaceInfo& iface)
{
    return registry::registered(iface);
}

// A kind such as String or Int counts as primitive only while it has no base. With a base it is
// handled like an enum: it must be registered, is listed in the closure and is written under its
// own name.
bool isPrimitive(const TypeInfo& t)
{
    return t.kind != Kind::Class && t.kind != Kind::Array && t.kind != Kind::Enum && !t.base;
}

// Everything a module's types and operations reach, grouped by namespace in order of appearance.
struct Closure {
    // The order here is significant: prefixesOf and schemaDocuments number prefixes and files by
    // position.
    std::vector<QString> namespaces;
    std::map<QString, std::vector<const TypeInfo*>> types;
    // Identity is the TypeInfo's address, so two descriptions with the same name both enter the
    // lists; SchemaWriter::contents drops the second by name.
    std::set<const TypeInfo*> seen;

    // Keeps the first position of a namespace and ignores repeats. An empty namespace is not
    // recorded, so it gets neither a prefix nor a schema.
    void addNamespace(const QString& ns)
    {
        if (!ns.isEmpty() &&
            std::find(namespaces.begin(), namespaces.end(), ns) == namespaces.end())
            namespaces.push_back(ns);
    }

    // Walks depth first through bases, members and array items. A type is listed before whatever
    // it refers to, so its namespace also comes before theirs.
    void add(const TypeInfo& t)
    {
        // Marking the type as seen before descending is what ends the recursion for a class that
        // contains itself, directly or through an array.
        if (isPrimitive(t) || !seen.insert(&t).second)
            return;
        const QString ns = nsOf(t);
        // An unregistered type aborts the whole document with an exception instead of leaving a
        // reference to a type without a definition.
        if (!registry::entryOf(t.declaring()))
            throw SoapError(
                QStringLiteral("type %1 is not registered").arg(QString::fromUtf8(t.name)));
        addNamespace(ns);
        types[ns].push_back(&t);
        if (t.kind == Kind::Class) {
            if (t.base)
                add(*t.base);
            // Members are read from the declaring type, since contents() writes a complexType only
            // for a class without a base.
            const TypeInfo& d = t.declaring();
            for (std::size_t i = 0; i < d.memberCount; ++i)
                add(*d.members[i].type);
        } else if (t.kind == Kind::Array)
            add(*t.item);
    }
};

// Sets the numbering order: for each interface its own namespace, then its parameters and results,
// and last the types the module lists itself. The interface's namespace is added even if no type
// lives there, because the operation wrappers need a schema to go into.
Closure closure(const Module& module)
{
    Closure c;
    for (const InterfaceInfo* iface : module.interfaces) {
        c.addNamespace(interfaceEntry(*iface).ns);
        for (std::size_t o = 0; o < iface->operationCount; ++o) {
            const Operation& op = iface->operations[o];
            for (std::size_t p = 0; p < op.paramCount; ++p)
                c.add(*op.params[p].type);
            // The result pointer is null for an operation that returns nothing.
            if (op.result)
                c.add(*op.result);
        }
    }
    for (const TypeInfo* t : module.types)
        c.add(*t);
    return c;
}

// Writes schema components to a stream owned by the caller. It keeps references only, so the
// stream writer, closure and prefix map must outlive it. Constructing one writes nothing, which
// lets wsdlDocument keep an instance just for qname().
class SchemaWriter
{
public:
    SchemaWriter(QXmlStreamWriter& writer, const Closure& c,
                 const std::map<QString, QString>& prefixes)
        : w(writer), m_closure(c), m_prefixes(prefixes)
    {
    }

    // Gives the prefixed name used in type attributes: a class Order in the second recorded
    // namespace becomes p1:Order, a plain Int becomes xs:int. The at() lookup throws
    // std::out_of_range if the namespace has no prefix.
    QString qname(const TypeInfo& t) const
    {
        // Tested ahead of isPrimitive so that a stream type with a base maps to base64Binary too.
        if (t.kind == Kind::Stream)
            return QStringLiteral("xs:base64Binary");
        if (isPrimitive(t))
            return xsdName(t);
        return m_prefixes.at(nsOf(t)) + QLatin1Char(':') + xmlNameOf(t);
    }

    // The body of one xs:schema for ns (attributes and imports are the caller's).
    void contents(const QString& ns, const Module& module)
    {
        // Names already written to this schema; the first type in closure order wins and later
        // ones of the same name are dropped. Elements have a set of their own because XML Schema
        // keeps element and type names apart, so a class and its global element can share one
        // name.
        std::set<QString> complexNames, simpleNames, elementNames;
        // Operation wrappers first: they take their names before the types' global elements.
        for (const InterfaceInfo* iface : module.interfaces) {
            const InterfaceEntry& e = interfaceEntry(*iface);
            // Wrappers belong to their interface's namespace, so this interface is left for the
            // pass that writes that schema.
            if (e.ns != ns)
                continue;
            for (std::size_t o = 0; o < iface->operationCount; ++o)
                operation(*iface, e, iface->operations[o], elementNames);
        }
        const auto it = m_closure.types.find(ns);
        // A namespace that holds only interfaces has no type list, and the wrappers above are then
        // its whole body.
        if (it == m_closure.types.end())
            return;
        for (const TypeInfo* t : it->second) {
            const QString name = xmlNameOf(*t);
            if (t->kind == Kind::Class) {
                // A class with a base gets no complexType here; its global element below points at
                // the declaring type instead.
                if (!t->base && complexNames.insert(name).second)
                    complexType(*t, name);
            } else if (t->kind == Kind::Array) {
                if (complexNames.insert(name).second)
                    arrayType(*t, name);
            } else if (simpleNames.insert(name).second)
                simpleType(*t, name);
            // If an operation wrapper already took this name, the type keeps its definition but
            // gets no global element.
            if (elementNames.insert(name).second) {
                w.writeStartElement(xsNs, QStringLiteral("element"));
                w.writeAttribute(QStringLiteral("name"), name);
                w.writeAttribute(QStringLiteral("type"), qname(t->declaring()));
                // Enums and types with a base are left out, so among the listed types it is
                // classes and arrays without a base that may be nil at the top level.
                if (t->kind != Kind::Enum && !t->base)
                    w.writeAttribute(QStringLiteral("nillable"), QStringLiteral("true"));
                w.writeEndElement();
            }
        }
    }

private:
    // Members go into an xs:sequence, so their order in the type description becomes the order
    // required in the XML.
    void complexType(const TypeInfo& t, const QString& name)
    {
        w.writeStartElement(xsNs, QStringLiteral("complexType"));
        w.writeAttribute(QStringLiteral("name"), name);
        w.writeStartElement(xsNs, QStringLiteral("sequence"));
        for (std::size_t i = 0; i < t.memberCount; ++i)
            member(t, t.members[i]);
        w.writeEndElement();
        w.writeEndElement();
    }

    // Picks one of four shapes for a member: a schema wildcard, a repeated element, an element
    // with its type written in place, or an element that names its type. Attributes have to be
    // written before any child, since the stream writer accepts them only while the start tag is
    // open; that is why flags() runs before anyContent() and items().
    void member(const TypeInfo& cls, const Member& m)
    {
        const TypeInfo& type = *m.type;
        if (type.kind == Kind::Xml && m.has(IsRef)) {
            // A reference to the schema element: any element of the XML Schema namespace.
            w.writeStartElement(xsNs, QStringLiteral("any"));
            w.writeAttribute(QStringLiteral("namespace"), xsNs);
            w.writeAttribute(QStringLiteral("processContents"), QStringLiteral("skip"));
            // flags() is not used on this path because xs:any accepts neither nillable nor form.
            if (m.has(IsOptional))
                w.writeAttribute(QStringLiteral("minOccurs"), QStringLiteral("0"));
            w.writeEndElement();
            return;
        }
        w.writeStartElement(xsNs, QStringLiteral("element"));
        w.writeAttribute(QStringLiteral("name"), QString::fromUtf8(m.name));
        // The named array type calls its items by the item type's XML name. Only a different name
        // needs a type in place: with items of type Line, the item name Line uses the shared type,
        // while Row gets an inline one.
        const QString itemName = registry::itemName(cls, QString::fromUtf8(m.name));
        const bool ownItems =
            type.kind == Kind::Array && !m.has(IsUnbounded) && itemName != xmlNameOf(*type.item);
        // An unbounded array has no enclosing element: the member's own element repeats once per
        // item, so it carries the item's type rather than the array's. flags() adds minOccurs 0,
        // which allows an empty array to be absent.
        if (m.has(IsUnbounded) && type.kind == Kind::Array) {
            w.writeAttribute(QStringLiteral("type"), qname(*type.item));
            w.writeAttribute(QStringLiteral("maxOccurs"), QStringLiteral("unbounded"));
        } else if (type.kind != Kind::Xml && !ownItems)
            w.writeAttribute(QStringLiteral("type"), qname(type));
        flags(m.flags);
        if (type.kind == Kind::Xml)
            anyContent();
        else if (ownItems)
            items(type, itemName);
        w.writeEndElement();
    }

    // Optional and unbounded are tested together so that minOccurs is written once even when both
    // bits are set; a repeated attribute would make the XML ill-formed. Other bits are ignored.
    void flags(int f)
    {
        if (f & (IsOptional | IsUnbounded))
            w.writeAttribute(QStringLiteral("minOccurs"), QStringLiteral("0"));
        if (f & IsNillable)
            w.writeAttribute(QStringLiteral("nillable"), QStringLiteral("true"));
        if (f & IsUnqualified)
            w.writeAttribute(QStringLiteral("form"), QStringLiteral("unqualified"));
    }

    // An array whose items carry a name of their own (not the item type's): its type in place.
    // Items are unqualified when the array's element is.
    void items(const TypeInfo& t, const QString& itemName, bool unqualified = false)
    {
        // The type has no name attribute because it is nested inside the element the caller has
        // just opened and will close.
        w.writeStartElement(xsNs, QStringLiteral("complexType"));
        w.writeStartElement(xsNs, QStringLiteral("sequence"));
        w.writeStartElement(xsNs, QStringLiteral("element"));
        w.writeAttribute(QStringLiteral("name"), itemName);
        w.writeAttribute(QStringLiteral("type"), qname(*t.item));
        w.writeAttribute(QStringLiteral("minOccurs"), QStringLiteral("0"));
        w.writeAttribute(QStringLiteral("maxOccurs"), QStringLiteral("unbounded"));
        // Only class and string items may be nil; an item of another kind, such as a number, has
        // to carry a value.
        if (t.item->kind == Kind::Class || t.item->kind == Kind::String)
            w.writeAttribute(QStringLiteral("nillable"), QStringLiteral("true"));
        if (unqualified)
            w.writeAttribute(QStringLiteral("form"), QStringLiteral("unqualified"));
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
    }

    // Accepts text mixed with any number of elements, and skip tells a validator not to check
    // them. Call it after the attributes of the enclosing element, since it opens a child.
    void anyContent()
    {
        w.writeStartElement(xsNs, QStringLiteral("complexType"));
        w.writeAttribute(QStringLiteral("mixed"), QStringLiteral("true"));
        w.writeStartElement(xsNs, QStringLiteral("sequence"));
        w.writeStartElement(xsNs, QStringLiteral("any"));
        w.writeAttribute(QStringLiteral("processContents"), QStringLiteral("skip"));
        w.writeAttribute(QStringLiteral("minOccurs"), QStringLiteral("0"));
        w.writeAttribute(QStringLiteral("maxOccurs"), QStringLiteral("unbounded"));
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
    }

    // The named, shared form of an array, with each item called by the item type's XML name.
    // Unlike items() it never sets form, so its items follow the schema's qualified default.
    void arrayType(const TypeInfo& t, const QString& name)
    {
        w.writeStartElement(xsNs, QStringLiteral("complexType"));
        w.writeAttribute(QStringLiteral("name"), name);
        w.writeStartElement(xsNs, QStringLiteral("sequence"));
        w.writeStartElement(xsNs, QStringLiteral("element"));
        w.writeAttribute(QStringLiteral("name"), xmlNameOf(*t.item));
        w.writeAttribute(QStringLiteral("type"), qname(*t.item));
        w.writeAttribute(QStringLiteral("minOccurs"), QStringLiteral("0"));
        w.writeAttribute(QStringLiteral("maxOccurs"), QStringLiteral("unbounded"));
        if (t.item->kind == Kind::Class || t.item->kind == Kind::String)
            w.writeAttribute(QStringLiteral("nillable"), QStringLiteral("true"));
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
    }

    // Restricts xs:string to the listed values in their given order. With a valueCount of zero the
    // restriction is empty and any string is valid.
    void simpleType(const TypeInfo& t, const QString& name)
    {
        w.writeStartElement(xsNs, QStringLiteral("simpleType"));
        w.writeAttribute(QStringLiteral("name"), name);
        w.writeStartElement(xsNs, QStringLiteral("restriction"));
        w.writeAttribute(QStringLiteral("base"), QStringLiteral("xs:string"));
        for (std::size_t i = 0; i < t.valueCount; ++i) {
            w.writeStartElement(xsNs, QStringLiteral("enumeration"));
            w.writeAttribute(QStringLiteral("value"), QString::fromUtf8(t.values[i]));
            w.writeEndElement();
        }
        w.writeEndElement();
        w.writeEndElement();
    }

    // Writes two global elements per operation: Add yields Add for the request and AddResponse for
    // the answer. Each name is claimed separately, so when two interfaces share a namespace and an
    // operation name, the first one's wrapper serves for both.
    void operation(const InterfaceInfo& iface, const InterfaceEntry& e, const Operation& op,
                   std::set<QString>& names)
    {
        const QString name = QString::fromUtf8(op.name);
        if (names.insert(name).second) {
            wrapperStart(name);
            for (std::size_t p = 0; p < op.paramCount; ++p) {
                const Parameter& param = op.params[p];
                // Out parameters travel only in the response; in and var parameters both belong to
                // the request.
                if (param.direction == Direction::Out)
                    continue;
                const QString pname = QString::fromUtf8(param.name);
                parameter(iface, e, op, pname, *param.type);
            }
            wrapperEnd();
        }
        // The response: the result, then the var and out parameters.
        const QString response = name + QLatin1String("Response");
        if (names.insert(response).second) {
            wrapperStart(response);
            if (op.result)
                parameter(iface, e, op, resultName(iface, op), *op.result);
            for (std::size_t p = 0; p < op.paramCount; ++p)
                if (op.params[p].direction != Direction::In)
                    parameter(iface, e, op, QString::fromUtf8(op.params[p].name),
                              *op.params[p].type);
            wrapperEnd();
        }
    }

    // Leaves three elements open (element, complexType, sequence), which wrapperEnd() closes, so
    // each call needs its matching wrapperEnd() once the parameters are written.
    void wrapperStart(const QString& name)
    {
        w.writeStartElement(xsNs, QStringLiteral("element"));
        w.writeAttribute(QStringLiteral("name"), name);
        w.writeStartElement(xsNs, QStringLiteral("complexType"));
        w.writeStartElement(xsNs, QStringLiteral("sequence"));
    }

    void wrapperEnd()
    {
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
    }

    // Writes one request or response entry. It serves the result as well, which is looked up in
    // the registry under the name resultName() gives. Without a registry entry there is no custom
    // item name, and the form depends on the interface's style alone.
    void parameter(const InterfaceInfo& iface, const InterfaceEntry& e, const Operation& op,
                   const QString& name, const TypeInfo& type)
    {
        const ParamEntry* info =
            registry::paramInfo(QString::fromUtf8(iface.name), QString::fromUtf8(op.name), name);
        // The schema declares its local elements qualified by default, so RPC entries and those
        // flagged IsUnqualified must say otherwise themselves.
        const bool unqualified = !e.document || (info && (info->flags & IsUnqualified));
        const QString itemName =
            info ? attributeValue(info->attributes, QStringLiteral("ArrayItemName")) : QString();
        const bool ownItems =
            type.kind == Kind::Array && !itemName.isEmpty() && itemName != xmlNameOf(*type.item);
        w.writeStartElement(xsNs, QStringLiteral("element"));
        w.writeAttribute(QStringLiteral("name"), name);
        if (type.kind != Kind::Xml && !ownItems)
            w.writeAttribute(QStringLiteral("type"), qname(type));
        // Every entry may be absent or nil, whatever its type.
        w.writeAttribute(QStringLiteral("minOccurs"), QStringLiteral("0"));
        w.writeAttribute(QStringLiteral("nillable"), QStringLiteral("true"));
        if (unqualified)
            w.writeAttribute(QStringLiteral("form"), QStringLiteral("unqualified"));
        if (type.kind == Kind::Xml)
            anyContent();
        else if (ownItems)
            items(type, itemName, unqualified);
        w.writeEndElement();
    }

    QXmlStreamWriter& w;
    const Closure& m_closure;
    const std::map<QString, QString>& m_prefixes;
};

// Numbers prefixes by position in the closure, starting at p0. The same closure therefore gives
// the same prefixes in each document built from it.
std::map<QString, QString> prefixesOf(const Closure& c)
{
    std::map<QString, QString> prefixes;
    for (std::size_t i = 0; i < c.namespaces.size(); ++i)
        prefixes[c.namespaces[i]] = QStringLiteral("p%1").arg(i);
    return prefixes;
}

// Names inside attribute values, such as xs:string or p0:Order, are plain text to the stream
// writer, which does not declare their prefixes. They resolve only because the prefixes are
// declared here.
void declarePrefixes(QXmlStreamWriter& w, const std::map<QString, QString>& prefixes)
{
    w.writeNamespace(xsNs, QStringLiteral("xs"));
    for (const auto& [ns, prefix] : prefixes)
        w.writeNamespace(ns, prefix);
}

// Writes one complete schema. It imports every other namespace of the module, whether or not this
// schema refers to it: with three namespaces, each schema has two imports. The imports come before
// the definitions, as XML Schema requires.
void schemaElement(QXmlStreamWriter& w, const QString& ns, const Closure& c,
                   const std::map<QString, QString>& prefixes, const Module& module,
                   const std::function<QString(const QString&)>& location)
{
    declarePrefixes(w, prefixes); // before the element, so that they belong to it
    w.writeStartElement(xsNs, QStringLiteral("schema"));
    w.writeAttribute(QStringLiteral("targetNamespace"), ns);
    w.writeAttribute(QStringLiteral("elementFormDefault"), QStringLiteral("qualified"));
    for (const QString& other : c.namespaces) {
        if (other == ns)
            continue;
        w.writeStartElement(xsNs, QStringLiteral("import"));
        w.writeAttribute(QStringLiteral("namespace"), other);
        // wsdlDocument passes an empty function, so schemas embedded in a WSDL carry no
        // schemaLocation; their siblings sit in the same document.
        if (location)
            w.writeAttribute(QStringLiteral("schemaLocation"), location(other));
        w.writeEndElement();
    }
    SchemaWriter(w, c, prefixes).contents(ns, module);
    w.writeEndElement();
}

} // namespace

QString xsdName(const TypeInfo& t)
{
    // There is no default label, so a compiler can warn when a new Kind is not handled. Kinds
    // without a simple built-in counterpart leave the switch and become xs:anyType. Any base is
    // ignored here.
    switch (t.kind) {
    case Kind::String:
        return QStringLiteral("xs:string");
    case Kind::Int:
        return QStringLiteral("xs:int");
    case Kind::Long:
        return QStringLiteral("xs:long");
    case Kind::Short:
        return QStringLiteral("xs:short");
    case Kind::Byte:
        return QStringLiteral("xs:unsignedByte");
    case Kind::Boolean:
        return QStringLiteral("xs:boolean");
    case Kind::Double:
        return QStringLiteral("xs:double");
    case Kind::Decimal:
        return QStringLiteral("xs:decimal");
    case Kind::DateTime:
        return QStringLiteral("xs:dateTime");
    case Kind::Stream:
        return QStringLiteral("xs:base64Binary");
    case Kind::AnyType:
    case Kind::Xml:
    case Kind::Enum:
    case Kind::Class:
    case Kind::Array:
        break;
    }
    return QStringLiteral("xs:anyType");
}

// Returns the entry document first, then one document per namespace in closure order. A module
// Shop with two namespaces gives Shop.xsd, Shop-1.xsd and Shop-2.xsd.
std::vector<SchemaDocument> schemaDocuments(const Module& module)
{
    const Closure c = closure(module);
    const auto prefixes = prefixesOf(c);
    std::map<QString, QString> files;
    // All file names are fixed before anything is written, because each document refers to the
    // others by name. Files count from 1 while prefixes count from 0, so p0 belongs to the file
    // ending in -1.
    for (std::size_t i = 0; i < c.namespaces.size(); ++i)
        files[c.namespaces[i]] = QStringLiteral("%1-%2.xsd").arg(module.name).arg(i + 1);
    const auto location = [&files](const QString& ns) { return files.at(ns); };

    std::vector<SchemaDocument> docs;
    { // The entry document: no target namespace, imports every namespace of the module.
        QByteArray xml;
        QXmlStreamWriter w(&xml);
        w.setAutoFormatting(true);
        w.writeStartDocument();
        w.writeNamespace(xsNs, QStringLiteral("xs"));
        w.writeStartElement(xsNs, QStringLiteral("schema"));
        for (const QString& ns : c.namespaces) {
            w.writeStartElement(xsNs, QStringLiteral("import"));
            w.writeAttribute(QStringLiteral("namespace"), ns);
            w.writeAttribute(QStringLiteral("schemaLocation"), files.at(ns));
            w.writeEndElement();
        }
        w.writeEndElement();
        w.writeEndDocument();
        // The empty namespace in the second field marks the entry document among the results. The
        // text is taken only after writeEndDocument() has closed everything.
        docs.push_back({module.name + QLatin1String(".xsd"), QString(), xml});
    }
    for (const QString& ns : c.namespaces) {
        QByteArray xml;
        QXmlStreamWriter w(&xml);
        w.setAutoFormatting(true);
        w.writeStartDocument();
        schemaElement(w, ns, c, prefixes, module, location);
        w.writeEndDocument();
        docs.push_back({files.at(ns), ns, xml});
    }
    return docs;
}

namespace
{

void soapBinding(QXmlStreamWriter& w, const InterfaceInfo& iface, const InterfaceEntry& e)
{
    // An attribute written after writeEmptyElement() still belongs to that element, until the next
    // element is started. The attribute calls must therefore directly follow their element.
    w.writeEmptyElement(soapBindingNs, QStringLiteral("binding"));
    w.writeAttribute(QStringLiteral("style"),
                     e.document ? QStringLiteral("document") : QStringLiteral("rpc"));
    w.writeAttribute(QStringLiteral("transport"),
                     QStringLiteral("http://schemas.xmlsoap.org/soap/http"));
    for (std::size_t o = 0; o < iface.operationCount; ++o) {
        const QString name = QString::fromUtf8(iface.operations[o].name);
        w.writeStartElement(wsdlNs, QStringLiteral("operation"));
        w.writeAttribute(QStringLiteral("name"), name);
        w.writeEmptyElement(soapBindingNs, QStringLiteral("operation"));
        w.writeAttribute(QStringLiteral("soapAction"), e.soapAction(name));
        // Input and output get the same body description: literal for document style, encoded for
        // RPC. The RPC form also names the namespace and the encoding here, as its messages list
        // typed parts instead of a schema element.
        for (const char* dir : {"input", "output"}) {
            w.writeStartElement(wsdlNs, QLatin1String(dir));
            w.writeEmptyElement(soapBindingNs, QStringLiteral("body"));
            if (e.document)
                w.writeAttribute(QStringLiteral("use"), QStringLiteral("literal"));
            else {
                w.writeAttribute(QStringLiteral("use"), QStringLiteral("encoded"));
                w.writeAttribute(QStringLiteral("namespace"), e.ns);
                w.writeAttribute(QStringLiteral("encodingStyle"), soapEncodingNs);
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
}

// A plain HTTP binding: the operation's name as the path, the parameters as a query string (GET)
// or a form (POST), the answer a bare XML document.
void httpBinding(QXmlStreamWriter& w, const InterfaceInfo& iface)
{
    // Called only for interfaces whose transport is not Soap; anything other than HttpGet is
    // described as POST.
    const bool get = iface.transport == Transport::HttpGet;
    w.writeEmptyElement(httpBindingNs, QStringLiteral("binding"));
    w.writeAttribute(QStringLiteral("verb"), get ? QStringLiteral("GET") : QStringLiteral("POST"));
    for (std::size_t o = 0; o < iface.operationCount; ++o) {
        const Operation& op = iface.operations[o];
        const QString name = QString::fromUtf8(op.name);
        w.writeStartElement(wsdlNs, QStringLiteral("operation"));
        w.writeAttribute(QStringLiteral("name"), name);
        w.writeEmptyElement(httpBindingNs, QStringLiteral("operation"));
        w.writeAttribute(QStringLiteral("location"), QLatin1Char('/') + name);
        w.writeStartElement(wsdlNs, QStringLiteral("input"));
        if (get)
            w.writeEmptyElement(httpBindingNs, QStringLiteral("urlEncoded"));
        else {
            w.writeEmptyElement(mimeNs, QStringLiteral("content"));
            w.writeAttribute(QStringLiteral("type"),
                             QStringLiteral("application/x-www-form-urlencoded"));
        }
        w.writeEndElement();
        w.writeStartElement(wsdlNs, QStringLiteral("output"));
        // Without a result the output stays empty. The part name Body must match the one
        // wsdlDocument gives the response message, which likewise has no part when there is no
        // result.
        if (op.result) {
            w.writeEmptyElement(mimeNs, QStringLiteral("mimeXml"));
            w.writeAttribute(QStringLiteral("part"), QStringLiteral("Body"));
        }
        w.writeEndElement();
        w.writeEndElement();
    }
}

} // namespace

// Builds the whole WSDL in memory: the schemas, then for each interface its messages, port type
// and binding. These refer to one another by names put together separately in each place. An
// interface Calc with an operation Add gives the messages Calc_AddRequest and Calc_AddResponse,
// the port type Calc and the binding CalcBinding, so a change to one pattern must be made wherever
// it is used.
QByteArray wsdlDocument(const Module& module)
{
    const Closure c = closure(module);
    const auto prefixes = prefixesOf(c);
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    // Declared before the definitions element is started, so that they attach to it and cover the
    // whole document.
    w.writeNamespace(wsdlNs, QStringLiteral("wsdl"));
    w.writeNamespace(soapBindingNs, QStringLiteral("soap"));
    w.writeNamespace(httpBindingNs, QStringLiteral("http"));
    w.writeNamespace(mimeNs, QStringLiteral("mime"));
    declarePrefixes(w, prefixes);
    w.writeStartElement(wsdlNs, QStringLiteral("definitions"));
    w.writeAttribute(QStringLiteral("name"), module.name);
    // The first interface decides the target namespace; it is empty for a module without
    // interfaces.
    const QString tns =
        module.interfaces.empty() ? QString() : interfaceEntry(*module.interfaces.front()).ns;
    w.writeAttribute(QStringLiteral("targetNamespace"), tns);

    w.writeStartElement(wsdlNs, QStringLiteral("types"));
    for (const QString& ns : c.namespaces)
        schemaElement(w, ns, c, prefixes, module, {});
    w.writeEndElement();

    // Prefixes a name from an interface's namespace. closure() records those namespaces, which is
    // what lets at() find them.
    const auto qn = [&prefixes](const QString& ns, const QString& local) {
        return prefixes.at(ns) + QLatin1Char(':') + local;
    };
    SchemaWriter types(w, c, prefixes);
    for (const InterfaceInfo* iface : module.interfaces) {
        const InterfaceEntry& e = interfaceEntry(*iface);
        const QString iname = QString::fromUtf8(iface->name);
        const bool http = iface->transport != Transport::Soap;
        for (std::size_t o = 0; o < iface->operationCount; ++o) {
            const Operation& op = iface->operations[o];
            const QString name = QString::fromUtf8(op.name);
            // The request message is written first, then the response, through the same branches
            // below.
            for (const bool response : {false, true}) {
                w.writeStartElement(wsdlNs, QStringLiteral("message"));
                w.writeAttribute(QStringLiteral("name"), iname + QLatin1Char('_') + name +
                                                             (response ? QLatin1String("Response")
                                                                       : QLatin1String("Request")));
                const auto part = [&](const QString& partName, const QString& attribute,
                                      const QString& value) {
                    w.writeEmptyElement(wsdlNs, QStringLiteral("part"));
                    w.writeAttribute(QStringLiteral("name"), partName);
                    w.writeAttribute(attribute, value);
                };
                // Document-style SOAP has a single part that points at the wrapper element
                // SchemaWriter::operation() wrote: Add for the request, AddResponse for the
                // response. The HTTP transports skip this branch even when the entry is document
                // style.
                if (e.document && !http) {
                    part(QStringLiteral("parameters"), QStringLiteral("element"),
                         qn(e.ns, response ? name + QLatin1String("Response") : name));
                } else if (http && response) {
                    // The answer of a plain HTTP binding is the result's element itself.
                    if (op.result)
                        part(QStringLiteral("Body"), QStringLiteral("element"),
                             types.qname(*op.result).startsWith(QLatin1String("xs:"))
                                 ? qn(e.ns, name + QLatin1String("Result"))
                                 : types.qname(op.result->declaring()));
                } else {
                    // RPC and HTTP requests: a part per parameter that travels (in and var
                    // parameters in the request; the result, var and out parameters in the
                    // response).
                    if (response && op.result)
                        part(resultName(*iface, op), QStringLiteral("type"),
                             types.qname(*op.result));
                    for (std::size_t p = 0; p < op.paramCount; ++p) {
                        const Direction d = op.params[p].direction;
                        // A response skips in parameters and a request skips out parameters, so
                        // var parameters appear in both. With a as in, b as var and c as out, the
                        // request lists a and b, the response b and c.
                        if (response ? d == Direction::In : d == Direction::Out)
                            continue;
                        part(QString::fromUtf8(op.params[p].name), QStringLiteral("type"),
                             types.qname(*op.params[p].type));
                    }
                }
                w.writeEndElement();
            }
        }
        w.writeStartElement(wsdlNs, QStringLiteral("portType"));
        w.writeAttribute(QStringLiteral("name"), iname);
        for (std::size_t o = 0; o < iface->operationCount; ++o) {
            const QString name = QString::fromUtf8(iface->operations[o].name);
            w.writeStartElement(wsdlNs, QStringLiteral("operation"));
            w.writeAttribute(QStringLiteral("name"), name);
            w.writeEmptyElement(wsdlNs, QStringLiteral("input"));
            // Has to repeat the message name built above, from the interface name, an underscore,
            // the operation name and the suffix.
            w.writeAttribute(QStringLiteral("message"),
                             qn(e.ns, iname + QLatin1Char('_') + name + QLatin1String("Request")));
            w.writeEmptyElement(wsdlNs, QStringLiteral("output"));
            w.writeAttribute(QStringLiteral("message"),
                             qn(e.ns, iname + QLatin1Char('_') + name + QLatin1String("Response")));
            w.writeEndElement();
        }
        w.writeEndElement();
        w.writeStartElement(wsdlNs, QStringLiteral("binding"));
        w.writeAttribute(QStringLiteral("name"), iname + QLatin1String("Binding"));
        // Ties the binding to the port type of the same interface, whose name is the bare
        // interface name.
        w.writeAttribute(QStringLiteral("type"), qn(e.ns, iname));
        if (http)
            httpBinding(w, *iface);
        else
            soapBinding(w, *iface, e);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

} // namespace soap

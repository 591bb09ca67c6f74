/*
 * Turns a Message into the bytes of a SOAP envelope, driven by the registered type and member
 * tables instead of code per operation. writeMessage checks each value's name and direction, has a
 * Writer build the whole envelope as one QString, and only then encodes that text, so the escaping
 * of XML and the limits of the byte encoding stay separate steps. Inside the Writer, members and
 * member call each other to walk nested contracts. The detail helpers and resultName are shared
 * with the reader, so both sides look up names and flags the same way. exampleRequest fills a
 * message with sample values from the same tables, and the equal functions compare messages by
 * content.
 */
#include "envelope.h"

#include "envelope_p.h"
#include "schema.h"

#include <QStringEncoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <map>

namespace soap
{

namespace
{

using detail::ParamInfo;
using detail::paramInfo;
using detail::soapEncodingNs;
using detail::soapNs;
using detail::xsdNs;
using detail::xsiNs;

using registry::namespaceOf;
using registry::xmlNameOf;

const InterfaceEntry& entryOf(const InterfaceInfo& iface)
{
    return registry::registered(iface);
}

// Builds the envelope text for one message. The calls must come in the order start, wrapper, one
// param per value, endWrapper, finish, since each end call simply closes the innermost open
// element. An exception leaves the output string half written, so the caller must drop it.
class Writer
{
public:
    Writer(const InterfaceEntry& iface, QString* out) : m_iface(iface), w(out)
    {
        // RPC style changes three things below: the encodingStyle attribute, xsi:type on
        // parameters, and parameter and item names without a namespace.
        m_rpc = !iface.document;
    }

    void start()
    {
        // Every namespace is declared once on the envelope (declarations made before the start
        // element belong to it).
        w.writeNamespace(soapNs, QStringLiteral("soap"));
        w.writeNamespace(xsiNs, QStringLiteral("xsi"));
        // The stream writer sees an xsi:type value as plain text and cannot declare a prefix for
        // it, so the prefixes such values use have to be declared by hand.
        w.writeNamespace(xsdNs, QStringLiteral("xs"));
        // The interface's namespace goes first and so takes ns0 when it is not empty; the types'
        // namespaces then follow in registry order.
        declare(m_iface.ns);
        for (const TypeEntry* e : registry::types())
            declare(e->ns);
        w.writeStartElement(soapNs, QStringLiteral("Envelope"));
        // RPC messages are SOAP-encoded (use="encoded" in the description).
        if (m_rpc)
            w.writeAttribute(soapNs, QStringLiteral("encodingStyle"), soapEncodingNs);
        w.writeStartElement(soapNs, QStringLiteral("Body"));
    }

    void finish()
    {
        w.writeEndElement();
        w.writeEndElement();
    }

    void wrapper(const QString& name) { w.writeStartElement(m_iface.ns, name); }
    void endWrapper() { w.writeEndElement(); }

    // Writes one parameter or the result. An Absent value produces no element at all, while Nil
    // produces an element marked xsi:nil, so the receiver can tell the two apart. The where text
    // names the value in error messages.
    void param(const QString& name, const TypeInfo& type, const Value& v, const ParamInfo& info,
               const QString& where)
    {
        if (v.state == Value::State::Absent)
            return;
        m_where = where;
        const bool unqualified = m_rpc || (info.flags & IsUnqualified);
        startElement(unqualified ? QString() : m_iface.ns, name);
        if (v.state == Value::State::Nil) {
            w.writeAttribute(xsiNs, QStringLiteral("nil"), QStringLiteral("true"));
        } else if (type.kind == Kind::Class) {
            // The type is asked of the object itself, not taken from the parameter's declared
            // type.
            if (m_rpc)
                typeAttribute(v.object->type());
            members(*v.object);
        } else if (type.kind == Kind::Array) {
            // The items of an unqualified parameter are unqualified too.
            const QString itemNs = unqualified ? QString() : namespaceOf(type);
            // Scalars sit in items and contracts in objects, with the other list empty, so the
            // larger size is the item count in both cases. When both are empty the parameter is
            // still written, as an element without children.
            for (qsizetype i = 0;
                 i < std::max<qsizetype>(v.items.size(), static_cast<qsizetype>(v.objects.size()));
                 ++i) {
                startElement(itemNs, info.itemName);
                if (type.item->kind == Kind::Class)
                    members(*v.objects[static_cast<std::size_t>(i)]);
                else
                    scalarContent(*type.item, v.items[i], 0);
                // Writing a contract moves m_where on to its members; this points it back at the
                // parameter for the next item.
                m_where = where;
                w.writeEndElement();
            }
        } else {
            if (m_rpc)
                typeAttribute(type);
            scalarContent(type, v.text, 0);
        }
        w.writeEndElement();
    }

    // Writes the contract's members in table order, which is the order the reader insists on. Each
    // nested contract comes back through here, with the namespace taken from its own class.
    void members(const Remotable& object)
    {
        const TypeInfo& cls = object.type().declaring();
        const QString ns = namespaceOf(cls);
        for (std::size_t i = 0; i < cls.memberCount; ++i)
            member(object, cls.members[i], ns, cls);
    }

private:
    // Gives a namespace its prefix, once: the number is the count of prefixes so far, so the first
    // is ns0 and the second ns1. Types sharing a namespace share the prefix, and an empty
    // namespace gets none. This must run before the Envelope element is started, or the
    // declaration would land on some other element.
    void declare(const QString& ns)
    {
        if (ns.isEmpty() || m_prefixes.count(ns))
            return;
        const QString prefix = QStringLiteral("ns%1").arg(m_prefixes.size());
        m_prefixes[ns] = prefix;
        w.writeNamespace(ns, prefix);
    }

    // An empty namespace means an unqualified element. Since the envelope declares no default
    // namespace, a name without a prefix really is in no namespace.
    void startElement(const QString& ns, const QString& name)
    {
        if (ns.isEmpty())
            w.writeStartElement(name);
        else
            w.writeStartElement(ns, name);
    }

    // Classes, enums and types with a base are named by their own registered name under the prefix
    // that declare gave their namespace; the remaining types use the name xsdName returns. A
    // namespace that has no prefix leaves the name bare.
    void typeAttribute(const TypeInfo& type)
    {
        QString qname;
        if (type.kind == Kind::Class || type.kind == Kind::Enum || type.base) {
            const auto p = m_prefixes.find(namespaceOf(type));
            qname = (p != m_prefixes.end() ? p->second + QLatin1Char(':') : QString()) +
                    xmlNameOf(type);
        } else
            qname = xsdName(type);
        w.writeAttribute(xsiNs, QStringLiteral("type"), qname);
    }

    // Text as XML 1.0 carries it: a character it cannot carry is refused, naming the value it is
    // in; a carriage return is a character reference, since a parser turns a raw one into a line
    // feed.
    void characters(const QString& text)
    {
        // The whole text is checked before any of it is written. A high surrogate must be followed
        // by a low one, and the pair is then stepped over together: U+1F600 is D83D DE00, and
        // without the extra step DE00 would be taken for a lone low surrogate.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            bool bad =
                (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF;
            if (QChar::isHighSurrogate(c)) {
                bad = i + 1 >= text.size() || !text[i + 1].isLowSurrogate();
                i += bad ? 0 : 1;
            } else if (QChar::isLowSurrogate(c))
                bad = true;
            if (bad)
                throw SoapError(QStringLiteral("%1 holds U+%2, a character XML 1.0 cannot carry")
                                    .arg(m_where)
                                    .arg(int(c), 4, 16, QLatin1Char('0')));
        }
        qsizetype from = 0;
        // Splits the text at each carriage return. For "a\r\nb" it writes "a", then the reference
        // &#13;, and after the loop the rest, "\nb". The reference needs its own call because
        // writeCharacters would escape its ampersand.
        for (qsizetype cr = text.indexOf(QLatin1Char('\r')); cr >= 0;
             cr = text.indexOf(QLatin1Char('\r'), from)) {
            w.writeCharacters(text.mid(from, cr - from));
            w.writeEntityReference(QStringLiteral("#13"));
            from = cr + 1;
        }
        w.writeCharacters(from == 0 ? text : text.mid(from));
    }

    // The content of a scalar element; Xml content is markup, copied token by token.
    void scalarContent(const TypeInfo& type, const QString& text, int flags)
    {
        if (type.kind != Kind::Xml) {
            characters(text);
            return;
        }
        QXmlStreamReader r(text);
        while (!r.atEnd()) {
            r.readNext();
            // The inner document's start and end are dropped, because an XML declaration may not
            // appear in the middle of the envelope.
            if (r.isStartDocument() || r.isEndDocument())
                continue;
            // Plain text takes the same route as scalars, so carriage returns and forbidden
            // characters are handled alike. A CDATA section is copied as a token, since no
            // reference is recognised inside one.
            if (r.isCharacters() && !r.isCDATA())
                characters(r.text().toString());
            else
                w.writeCurrentToken(r);
        }
        // A parse error also ends the loop above, so one check here covers the whole content.
        if (r.hasError())
            throw SoapError(
                QStringLiteral("XML member content is not well-formed: %1").arg(r.errorString()));
        (void)flags;
    }

    // Writes one member according to its kind and flags. A member that is not stored writes
    // nothing, whatever its flags; the nil, empty and left-out cases below concern only stored
    // ones.
    void member(const Remotable& object, const Member& m, const QString& classNs,
                const TypeInfo& cls)
    {
        const Accessor& a = *m.access;
        if (!a.stored(object))
            return;
        const QString name = QString::fromUtf8(m.name);
        m_where = QStringLiteral("member %1 of %2").arg(name, QString::fromUtf8(cls.name));
        const QString ns = m.has(IsUnqualified) ? QString() : classNs;
        const TypeInfo& type = *m.type;
        if (type.kind == Kind::Class) {
            const Remotable* value = a.object(object);
            if (!value) {
                if (m.has(IsNillable))
                    nilElement(ns, name);
                return;
            }
            startElement(ns, name);
            members(*value);
            w.writeEndElement();
            return;
        }
        if (type.kind == Kind::Array) {
            // Three shapes follow. An unbounded member repeats its own element per item, so with
            // no items it leaves no trace. A nillable one with no items becomes a single xsi:nil
            // element. Any other gets a wrapper, which stays empty when there are no items.
            const qsizetype n = a.count(object);
            // One element per item: the member's own (unbounded) or the item name inside it.
            const auto items = [&](const QString& itemNs, const QString& itemName) {
                for (qsizetype i = 0; i < n; ++i) {
                    startElement(itemNs, itemName);
                    if (type.item->kind == Kind::Class)
                        members(*a.itemObject(object, i));
                    else
                        characters(a.itemText(object, *type.item, i));
                    w.writeEndElement();
                }
            };
            if (m.has(IsUnbounded)) {
                items(ns, name);
            } else if (n == 0 && m.has(IsNillable)) {
                nilElement(ns, name);
            } else {
                startElement(ns, name);
                items(namespaceOf(type), registry::itemName(cls, name));
                w.writeEndElement();
            }
            return;
        }
        const std::optional<QString> text = a.text(object, type);
        // A null string counts as nothing, but an empty one does not and is written as an ordinary
        // empty element. With nothing to write, a nillable member becomes xsi:nil, a string that
        // is not nillable becomes an empty element, and any other kind is left out.
        const bool nothing = !text || (type.kind == Kind::String && text->isNull());
        if (nothing) {
            if (m.has(IsNillable))
                nilElement(ns, name);
            else if (type.kind == Kind::String)
                startElement(ns, name), w.writeEndElement();
            return;
        }
        if (type.kind == Kind::Xml && m.has(IsRef)) { // the referenced element itself
            scalarContent(type, *text, m.flags);
            return;
        }
        startElement(ns, name);
        scalarContent(type, *text, m.flags);
        w.writeEndElement();
    }

    void nilElement(const QString& ns, const QString& name)
    {
        startElement(ns, name);
        w.writeAttribute(xsiNs, QStringLiteral("nil"), QStringLiteral("true"));
        w.writeEndElement();
    }

    // Held by reference, so the entry must outlive the writer.
    const InterfaceEntry& m_iface;
    QXmlStreamWriter w;
    bool m_rpc = false;
    // Namespace to prefix, kept here as well as in the stream writer because typeAttribute has to
    // spell prefixes out itself.
    std::map<QString, QString> m_prefixes;
    QString m_where; // the value being written, for messages
};

// A fixed text for each scalar kind, in the lexical form that kind requires, as the text is handed
// to setText and must be readable again. Classes and arrays have no text of their own and give a
// null string.
QString sampleText(const TypeInfo& type)
{
    switch (type.kind) {
    case Kind::String:
        return QStringLiteral("texto");
    case Kind::Int:
        return QStringLiteral("1");
    case Kind::Long:
        return QStringLiteral("2");
    case Kind::Short:
        return QStringLiteral("3");
    case Kind::Byte:
        return QStringLiteral("4");
    case Kind::Boolean:
        return QStringLiteral("true");
    case Kind::Double:
        return QStringLiteral("1.5");
    case Kind::Decimal:
        return QStringLiteral("12.34");
    case Kind::DateTime:
        return QStringLiteral("2024-05-06T07:08:09.000-03:00");
    case Kind::AnyType:
        return QStringLiteral("valor");
    case Kind::Xml:
        return QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>");
    case Kind::Stream:
        return QStringLiteral("a2FsbW8=");
    case Kind::Enum:
        // Takes the last registered value, so an enum type needs at least one.
        return QString::fromUtf8(type.values[type.valueCount - 1]);
    case Kind::Class:
    case Kind::Array:
        break;
    }
    return {};
}

// Counted in contracts being filled, the outermost included. With A holding B holding C, the path
// has three entries while C is filled, so C's own contract members are already too deep unless
// they are required and not nillable.
constexpr int exampleDepth = 3;

// Creates a contract and fills its members, calling itself for nested ones. The path lists the
// classes being filled from the outermost inwards and is restored before returning, so only an
// enclosing contract blocks a class; two sibling members of the same class are both filled.
std::unique_ptr<Remotable> exampleObject(const TypeInfo& type, std::vector<const TypeInfo*>& path)
{
    std::unique_ptr<Remotable> o(type.create());
    const TypeInfo& cls = type.declaring();
    path.push_back(&cls);
    for (std::size_t i = 0; i < cls.memberCount; ++i) {
        const Member& m = cls.members[i];
        const TypeInfo& t = *m.type;
        // Past a few levels contracts are left out or nil, except where the member is required
        // and may not be nil; a contract already being filled is never filled again inside.
        const auto tooDeep = [&](const TypeInfo& c) {
            const bool mustBe = !m.has(IsOptional) && !m.has(IsNillable);
            return (path.size() >= exampleDepth && !mustBe) ||
                   std::find(path.begin(), path.end(), &c.declaring()) != path.end();
        };
        // A contract member that is too deep becomes nil where it may and is otherwise not set at
        // all. That includes a required member whose class is already on the path, where filling
        // it would never end.
        if (t.kind == Kind::Class) {
            if (!tooDeep(t))
                m.access->setObject(*o, exampleObject(t, path));
            else if (m.has(IsNillable))
                m.access->setNil(*o);
        } else if (t.kind == Kind::Array) {
            if (t.item->kind == Kind::Class) {
                std::vector<std::unique_ptr<Remotable>> items;
                if (!tooDeep(*t.item))
                    items.push_back(exampleObject(*t.item, path));
                // When the item is too deep, the empty list is still set for a nillable or
                // required member; an optional one that is not nillable stays untouched.
                if (!items.empty() || m.has(IsNillable) || !m.has(IsOptional))
                    m.access->setObjectItems(*o, std::move(items));
            } else
                m.access->setTextItems(*o, *t.item, QStringList{sampleText(*t.item)});
        } else
            m.access->setText(*o, t, sampleText(t));
    }
    path.pop_back();
    return o;
}

} // namespace

namespace detail
{

// Starts from defaults, the parameter's own name and no flags, and lets a registered entry
// override them. The type may be null, in which case an item name can come only from the
// registration.
ParamInfo paramInfo(const InterfaceInfo& iface, const Operation& op, const QString& param,
                    const TypeInfo* type)
{
    ParamInfo info{param, 0, {}};
    if (const ParamEntry* p =
            registry::paramInfo(QString::fromUtf8(iface.name), QString::fromUtf8(op.name), param)) {
        if (!p->externalName.isEmpty())
            info.element = p->externalName;
        info.flags = p->flags;
        info.itemName = attributeValue(p->attributes, QStringLiteral("ArrayItemName"));
    }
    // A registered ArrayItemName wins; the XML name of the item type is the fallback.
    if (info.itemName.isEmpty() && type && type->kind == Kind::Array)
        info.itemName = xmlNameOf(*type->item);
    return info;
}

// The match is exact and case-sensitive. The result is not among the parameters, so callers have
// to test for its name separately.
const Parameter* parameter(const Operation& op, const QString& name)
{
    for (std::size_t i = 0; i < op.paramCount; ++i)
        if (name == QLatin1String(op.params[i].name))
            return &op.params[i];
    return nullptr;
}

void requireSoap(const InterfaceInfo& iface)
{
    if (iface.transport != Transport::Soap)
        throw SoapError(QStringLiteral("%1 is a plain HTTP binding: its messages are not SOAP "
                                       "envelopes")
                            .arg(QString::fromUtf8(iface.name)));
}

} // namespace detail

// The state is Set even for an empty text, so the parameter is written as an empty element and not
// left out.
Value Value::scalar(QString text)
{
    Value v;
    v.state = State::Set;
    v.text = std::move(text);
    return v;
}

Value Value::of(std::unique_ptr<Remotable> object)
{
    Value v;
    // The state has to be worked out before the move on the next line, which leaves the pointer
    // null. A null object becomes Nil, so Set always comes with an object here.
    v.state = object ? State::Set : State::Nil;
    v.object = std::move(object);
    return v;
}

// Differs from a default Value, which is Absent and writes no element.
Value Value::nil()
{
    Value v;
    v.state = State::Nil;
    return v;
}

// A message stores its result under this name, and writeMessage recognises the result by comparing
// against it. For a document operation Echo without a ReturnName it is EchoResult.
QString resultName(const InterfaceInfo& iface, const Operation& operation)
{
    const QString op = QString::fromUtf8(operation.name);
    if (const MethodEntry* m = registry::methodInfo(QString::fromUtf8(iface.name), op)) {
        const QString name = attributeValue(m->attributes, QStringLiteral("ReturnName"));
        if (!name.isEmpty())
            return name;
    }
    return entryOf(iface).document ? op + QLatin1String("Result") : QStringLiteral("return");
}

QByteArray writeMessage(const Message& message)
{
    detail::requireSoap(*message.iface);
    const InterfaceEntry& iface = entryOf(*message.iface);
    const Operation& op = *message.operation;
    QString text;
    Writer w(iface, &text);
    w.start();
    const QString opName = QString::fromUtf8(op.name);
    w.wrapper(message.response ? opName + QLatin1String("Response") : opName);
    // Stays empty for a request or an operation without a result, so that no value is then
    // mistaken for the result.
    const QString result =
        message.response && op.result ? resultName(*message.iface, op) : QString();
    // Values are written in the order the message holds them and are not sorted. The reader
    // refuses parameters out of order, so whoever fills the message must keep the result first and
    // then the declared order.
    for (const auto& [name, value] : message.values) {
        const TypeInfo* type = nullptr;
        if (!result.isEmpty() && name == result) {
            type = op.result;
        } else if (const Parameter* p = detail::parameter(op, name)) {
            // A request carries the in and var parameters, a response the var and out ones.
            const bool carried =
                message.response ? p->direction != Direction::In : p->direction != Direction::Out;
            if (!carried)
                throw SoapError(QStringLiteral("%1: parameter %2 does not travel in the %3")
                                    .arg(opName, name,
                                         message.response ? QStringLiteral("response")
                                                          : QStringLiteral("request")));
            type = p->type;
        }
        // Reached with no type when the name is neither the result nor a parameter, which includes
        // a result placed in a request.
        if (!type)
            throw SoapError(QStringLiteral("%1 has no parameter %2").arg(opName, name));
        w.param(name, *type, value, paramInfo(*message.iface, op, name, type),
                QStringLiteral("parameter %1 of %2").arg(name, opName));
    }
    w.endWrapper();
    w.finish();

    const QString encoding = iface.encoding.isEmpty() ? QStringLiteral("UTF-8") : iface.encoding;
    // The declaration is added here because the Writer fills a QString, which has no byte encoding
    // to declare.
    QByteArray out = "<?xml version=\"1.0\" encoding=\"" + encoding.toLatin1() + "\"?>";
    if (encoding.compare(QLatin1String("ISO-8859-1"), Qt::CaseInsensitive) == 0) {
        // Characters outside Latin-1 travel as character references (one for a surrogate pair).
        for (qsizetype i = 0; i < text.size(); ++i) {
            // The first 256 Unicode code points are the Latin-1 bytes, so those units are copied
            // directly. The euro sign, U+20AC, becomes &#8364; instead. Doing this on the finished
            // text keeps the ampersands of these references from being escaped.
            const char32_t c = text[i].unicode();
            if (c < 0x100) {
                out.append(static_cast<char>(c));
            } else if (QChar::isHighSurrogate(c) && i + 1 < text.size()) {
                // Both halves make one reference: D83D DE00 becomes &#128512;. Two separate
                // references would name surrogates, which XML does not allow. The low half is then
                // skipped.
                out.append("&#" + QByteArray::number(QChar::surrogateToUcs4(text[i], text[i + 1])) +
                           ';');
                ++i;
            } else
                out.append("&#" + QByteArray::number(c) + ';');
        }
    } else
        out.append(text.toUtf8());
    return out;
}

Message exampleRequest(const InterfaceInfo& iface, const Operation& operation)
{
    Message m;
    // The message keeps plain pointers, so the interface and the operation must outlive it.
    m.iface = &iface;
    m.operation = &operation;
    for (std::size_t i = 0; i < operation.paramCount; ++i) {
        const Parameter& p = operation.params[i];
        // Out parameters do not travel in a request, and writeMessage would throw on them.
        if (p.direction == Direction::Out)
            continue;
        const TypeInfo& t = *p.type;
        Value v;
        v.state = Value::State::Set;
        // Each parameter starts with an empty path, so the depth limit applies to it afresh.
        std::vector<const TypeInfo*> path;
        if (t.kind == Kind::Class)
            v.object = exampleObject(t, path);
        else if (t.kind == Kind::Array) {
            if (t.item->kind == Kind::Class)
                v.objects.push_back(exampleObject(*t.item, path));
            else
                v.items << sampleText(*t.item);
        } else
            v.text = sampleText(t);
        m.values.emplace_back(QString::fromUtf8(p.name), std::move(v));
    }
    return m;
}

// Compares contents, not pointers. Whether an object is present is compared first, so the
// dereferences below only happen when both sides have one. QString treats null and empty as equal,
// so that difference does not count here.
bool equal(const Value& a, const Value& b)
{
    if (a.state != b.state || a.text != b.text || a.items != b.items || !a.object != !b.object ||
        a.objects.size() != b.objects.size())
        return false;
    if (a.object && !equal(*a.object, *b.object))
        return false;
    for (std::size_t i = 0; i < a.objects.size(); ++i)
        if (!a.objects[i] != !b.objects[i] ||
            (a.objects[i] && !equal(*a.objects[i], *b.objects[i])))
            return false;
    return true;
}

// The interface and operation are compared by address, so both messages must refer to the same
// registered tables. Values are compared pairwise in order; the same values in another order are
// not equal.
bool equal(const Message& a, const Message& b)
{
    if (a.iface != b.iface || a.operation != b.operation || a.response != b.response ||
        a.values.size() != b.values.size())
        return false;
    for (std::size_t i = 0; i < a.values.size(); ++i)
        if (a.values[i].first != b.values[i].first ||
            !equal(a.values[i].second, b.values[i].second))
            return false;
    return true;
}

} // namespace soap

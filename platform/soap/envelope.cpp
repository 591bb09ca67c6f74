#include "envelope.h"

#include "schema.h"

#include <QStringEncoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <map>

namespace soap
{

namespace
{

const QString soapNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString xsiNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString xsdNs = QStringLiteral("http://www.w3.org/2001/XMLSchema");

using registry::namespaceOf;
using registry::xmlNameOf;

const InterfaceEntry& entryOf(const InterfaceInfo& iface)
{
    return registry::registered(iface);
}

struct ParamInfo {
    QString element;
    int flags = 0;
    QString itemName;
};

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
    if (info.itemName.isEmpty() && type && type->kind == Kind::Array)
        info.itemName = xmlNameOf(*type->item);
    return info;
}

class Writer
{
public:
    Writer(const InterfaceEntry& iface, QString* out) : m_iface(iface), w(out)
    {
        m_rpc = !iface.document;
    }

    void start()
    {
        // Every namespace is declared once on the envelope (declarations made before the start
        // element belong to it).
        w.writeNamespace(soapNs, QStringLiteral("soap"));
        w.writeNamespace(xsiNs, QStringLiteral("xsi"));
        w.writeNamespace(xsdNs, QStringLiteral("xs"));
        declare(m_iface.ns);
        for (const TypeEntry* e : registry::types())
            declare(e->ns);
        w.writeStartElement(soapNs, QStringLiteral("Envelope"));
        w.writeStartElement(soapNs, QStringLiteral("Body"));
    }

    void finish()
    {
        w.writeEndElement();
        w.writeEndElement();
    }

    void wrapper(const QString& name) { w.writeStartElement(m_iface.ns, name); }
    void endWrapper() { w.writeEndElement(); }

    void param(const QString& name, const TypeInfo& type, const Value& v, const ParamInfo& info)
    {
        if (v.state == Value::State::Absent)
            return;
        const bool unqualified = m_rpc || (info.flags & IsUnqualified);
        startElement(unqualified ? QString() : m_iface.ns, name);
        if (v.state == Value::State::Nil) {
            w.writeAttribute(xsiNs, QStringLiteral("nil"), QStringLiteral("true"));
        } else if (type.kind == Kind::Class) {
            if (m_rpc)
                typeAttribute(v.object->type());
            members(*v.object);
        } else if (type.kind == Kind::Array) {
            // The items of an unqualified parameter are unqualified too.
            const QString itemNs = unqualified ? QString() : namespaceOf(type);
            for (qsizetype i = 0;
                 i < std::max<qsizetype>(v.items.size(), static_cast<qsizetype>(v.objects.size()));
                 ++i) {
                startElement(itemNs, info.itemName);
                if (type.item->kind == Kind::Class)
                    members(*v.objects[static_cast<std::size_t>(i)]);
                else
                    scalarContent(*type.item, v.items[i], 0);
                w.writeEndElement();
            }
        } else {
            if (m_rpc)
                typeAttribute(type);
            scalarContent(type, v.text, 0);
        }
        w.writeEndElement();
    }

    void members(const Remotable& object)
    {
        const TypeInfo& cls = object.type().declaring();
        const QString ns = namespaceOf(cls);
        for (std::size_t i = 0; i < cls.memberCount; ++i)
            member(object, cls.members[i], ns, cls);
    }

private:
    void declare(const QString& ns)
    {
        if (ns.isEmpty() || m_prefixes.count(ns))
            return;
        const QString prefix = QStringLiteral("ns%1").arg(m_prefixes.size());
        m_prefixes[ns] = prefix;
        w.writeNamespace(ns, prefix);
    }

    void startElement(const QString& ns, const QString& name)
    {
        if (ns.isEmpty())
            w.writeStartElement(name);
        else
            w.writeStartElement(ns, name);
    }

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

    // The content of a scalar element; Xml content is markup, copied token by token.
    void scalarContent(const TypeInfo& type, const QString& text, int flags)
    {
        if (type.kind != Kind::Xml) {
            w.writeCharacters(text);
            return;
        }
        QXmlStreamReader r(text);
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartDocument() || r.isEndDocument())
                continue;
            w.writeCurrentToken(r);
        }
        if (r.hasError())
            throw SoapError(
                QStringLiteral("XML member content is not well-formed: %1").arg(r.errorString()));
        (void)flags;
    }

    void member(const Remotable& object, const Member& m, const QString& classNs,
                const TypeInfo& cls)
    {
        const Accessor& a = *m.access;
        if (!a.stored(object))
            return;
        const QString name = QString::fromUtf8(m.name);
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
            const qsizetype n = a.count(object);
            // One element per item: the member's own (unbounded) or the item name inside it.
            const auto items = [&](const QString& itemNs, const QString& itemName) {
                for (qsizetype i = 0; i < n; ++i) {
                    startElement(itemNs, itemName);
                    if (type.item->kind == Kind::Class)
                        members(*a.itemObject(object, i));
                    else
                        w.writeCharacters(a.itemText(object, *type.item, i));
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

    const InterfaceEntry& m_iface;
    QXmlStreamWriter w;
    bool m_rpc = false;
    std::map<QString, QString> m_prefixes;
};

// Copies the reader's start element keeping its prefix: a prefix declared on an ancestor outside
// the copied markup is declared again on the element.
void copyStartElement(const QXmlStreamReader& r, QXmlStreamWriter& w)
{
    bool declared = r.namespaceUri().isEmpty();
    for (const QXmlStreamNamespaceDeclaration& d : r.namespaceDeclarations()) {
        w.writeNamespace(d.namespaceUri().toString(), d.prefix().toString());
        declared = declared || d.prefix() == r.prefix();
    }
    if (!declared)
        w.writeNamespace(r.namespaceUri().toString(), r.prefix().toString());
    if (r.namespaceUri().isEmpty())
        w.writeStartElement(r.name().toString());
    else
        w.writeStartElement(r.namespaceUri().toString(), r.name().toString());
    w.writeAttributes(r.attributes());
}

class Reader
{
public:
    explicit Reader(const QByteArray& bytes) : r(bytes) {}

    QXmlStreamReader r;

    [[noreturn]] void fail(const QString& what)
    {
        throw SoapError(QStringLiteral("%1 (line %2)").arg(what).arg(r.lineNumber()));
    }

    void expect(const QString& ns, const QString& name)
    {
        if (!r.readNextStartElement())
            fail(r.hasError() ? r.errorString() : QStringLiteral("expected %1").arg(name));
        if (r.name() != name || (!ns.isNull() && r.namespaceUri() != ns))
            fail(QStringLiteral("expected %1, found %2").arg(name, r.name().toString()));
    }

    bool isNil() const
    {
        const QStringView v = r.attributes().value(xsiNs, QStringLiteral("nil"));
        return v == u"true" || v == u"1";
    }

    // Text of the current element, or its markup when it holds XML.
    QString content(const TypeInfo& type, bool outer)
    {
        if (type.kind != Kind::Xml) {
            QString text = r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (r.hasError())
                fail(r.errorString());
            return text.isNull() ? QString(QLatin1String("")) : text;
        }
        QString markup;
        QXmlStreamWriter w(&markup);
        int depth = 0;
        if (outer) {
            copyStartElement(r, w);
            depth = 1;
        }
        while (!r.atEnd()) {
            r.readNext();
            if (r.isEndElement() && depth == 0)
                break;
            if (r.isStartElement())
                copyStartElement(r, w);
            else
                w.writeCurrentToken(r);
            if (r.isStartElement())
                ++depth;
            else if (r.isEndElement() && --depth == 0 && outer)
                break;
        }
        if (r.hasError())
            fail(r.errorString());
        return markup;
    }

    std::unique_ptr<Remotable> object(const TypeInfo& type)
    {
        std::unique_ptr<Remotable> o(type.create());
        members(*o);
        return o;
    }

    void members(Remotable& object)
    {
        const TypeInfo& cls = object.type().declaring();
        // Items of unbounded members arrive as siblings; they are set when the object ends.
        std::map<const Member*, std::pair<QStringList, std::vector<std::unique_ptr<Remotable>>>>
            unbounded;
        while (r.readNextStartElement()) {
            const Member* m = nullptr;
            for (std::size_t i = 0; i < cls.memberCount && !m; ++i)
                if (r.name() == QLatin1String(cls.members[i].name))
                    m = &cls.members[i];
            if (!m)
                fail(QStringLiteral("%1 has no member %2")
                         .arg(QString::fromUtf8(cls.name), r.name().toString()));
            const Accessor& a = *m->access;
            const TypeInfo& type = *m->type;
            if (type.kind == Kind::Array && m->has(IsUnbounded)) {
                auto& acc = unbounded[m];
                if (type.item->kind == Kind::Class)
                    acc.second.push_back(object_or_nil(*type.item));
                else
                    acc.first << content(*type.item, false);
                continue;
            }
            if (isNil()) {
                r.skipCurrentElement();
                a.setNil(object);
            } else if (type.kind == Kind::Class) {
                a.setObject(object, this->object(type));
            } else if (type.kind == Kind::Array) {
                QStringList texts;
                std::vector<std::unique_ptr<Remotable>> objects;
                while (r.readNextStartElement()) {
                    if (type.item->kind == Kind::Class)
                        objects.push_back(object_or_nil(*type.item));
                    else
                        texts << content(*type.item, false);
                }
                if (type.item->kind == Kind::Class)
                    a.setObjectItems(object, std::move(objects));
                else
                    a.setTextItems(object, *type.item, texts);
            } else {
                a.setText(object, type, content(type, m->has(IsRef)));
            }
        }
        if (r.hasError())
            fail(r.errorString());
        for (auto& [m, acc] : unbounded) {
            if (m->type->item->kind == Kind::Class)
                m->access->setObjectItems(object, std::move(acc.second));
            else
                m->access->setTextItems(object, *m->type->item, acc.first);
        }
    }

    std::unique_ptr<Remotable> object_or_nil(const TypeInfo& type)
    {
        if (isNil()) {
            r.skipCurrentElement();
            return nullptr;
        }
        return object(type);
    }

    Value value(const TypeInfo& type)
    {
        Value v;
        if (isNil()) {
            r.skipCurrentElement();
            return Value::nil();
        }
        v.state = Value::State::Set;
        if (type.kind == Kind::Class) {
            v.object = object(type);
        } else if (type.kind == Kind::Array) {
            while (r.readNextStartElement()) {
                if (type.item->kind == Kind::Class)
                    v.objects.push_back(object_or_nil(*type.item));
                else
                    v.items << content(*type.item, false);
            }
        } else {
            v.text = content(type, false);
        }
        return v;
    }
};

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
        return QString::fromUtf8(type.values[type.valueCount - 1]);
    case Kind::Class:
    case Kind::Array:
        break;
    }
    return {};
}

constexpr int exampleDepth = 3;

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
    v.state = object ? State::Set : State::Nil;
    v.object = std::move(object);
    return v;
}

Value Value::nil()
{
    Value v;
    v.state = State::Nil;
    return v;
}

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
    const InterfaceEntry& iface = entryOf(*message.iface);
    const Operation& op = *message.operation;
    QString text;
    Writer w(iface, &text);
    w.start();
    const QString opName = QString::fromUtf8(op.name);
    w.wrapper(message.response ? opName + QLatin1String("Response") : opName);
    if (message.response) {
        if (!message.values.empty() && op.result) {
            const QString name = resultName(*message.iface, op);
            w.param(name, *op.result, message.values.front().second,
                    paramInfo(*message.iface, op, name, op.result));
        }
    } else {
        for (const auto& [name, value] : message.values) {
            const Parameter* p = nullptr;
            for (std::size_t i = 0; i < op.paramCount && !p; ++i)
                if (name == QLatin1String(op.params[i].name))
                    p = &op.params[i];
            if (!p)
                throw SoapError(QStringLiteral("%1 has no parameter %2").arg(opName, name));
            w.param(name, *p->type, value, paramInfo(*message.iface, op, name, p->type));
        }
    }
    w.endWrapper();
    w.finish();

    const QString encoding = iface.encoding.isEmpty() ? QStringLiteral("UTF-8") : iface.encoding;
    QByteArray out = "<?xml version=\"1.0\" encoding=\"" + encoding.toLatin1() + "\"?>";
    if (encoding.compare(QLatin1String("ISO-8859-1"), Qt::CaseInsensitive) == 0) {
        // Characters outside Latin-1 travel as character references.
        for (const QChar c : std::as_const(text)) {
            if (c.unicode() < 0x100)
                out.append(static_cast<char>(c.unicode()));
            else
                out.append("&#" + QByteArray::number(c.unicode()) + ';');
        }
    } else
        out.append(text.toUtf8());
    return out;
}

Message readMessage(const QByteArray& envelope, const InterfaceInfo& iface, bool response)
{
    const InterfaceEntry& entry = entryOf(iface);
    Reader r(envelope);
    r.expect(soapNs, QStringLiteral("Envelope"));
    r.expect(soapNs, QStringLiteral("Body"));
    if (!r.r.readNextStartElement())
        r.fail(QStringLiteral("empty body"));
    if (r.r.namespaceUri() != entry.ns)
        r.fail(
            QStringLiteral("operation element in namespace %1").arg(r.r.namespaceUri().toString()));
    QString opName = r.r.name().toString();
    if (response) {
        if (!opName.endsWith(QLatin1String("Response")))
            r.fail(QStringLiteral("%1 is not a response").arg(opName));
        opName.chop(8);
    }
    const Operation* op = iface.operation(opName);
    if (!op)
        r.fail(QStringLiteral("%1 has no operation %2").arg(QString::fromUtf8(iface.name), opName));
    Message m;
    m.iface = &iface;
    m.operation = op;
    m.response = response;
    const QString result = response ? resultName(iface, *op) : QString();
    while (r.r.readNextStartElement()) {
        const QString name = r.r.name().toString();
        const TypeInfo* type = nullptr;
        if (response && name == result)
            type = op->result;
        for (std::size_t i = 0; i < op->paramCount && !type && !response; ++i) {
            const ParamInfo info =
                paramInfo(iface, *op, QString::fromUtf8(op->params[i].name), nullptr);
            if (name == info.element)
                type = op->params[i].type;
        }
        if (!type)
            r.fail(QStringLiteral("%1 has no parameter %2").arg(opName, name));
        m.values.emplace_back(name, r.value(*type));
    }
    if (r.r.hasError())
        r.fail(r.r.errorString());
    return m;
}

Message exampleRequest(const InterfaceInfo& iface, const Operation& operation)
{
    Message m;
    m.iface = &iface;
    m.operation = &operation;
    for (std::size_t i = 0; i < operation.paramCount; ++i) {
        const Parameter& p = operation.params[i];
        if (p.direction == Direction::Out)
            continue;
        const TypeInfo& t = *p.type;
        Value v;
        v.state = Value::State::Set;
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

// The strict reader of SOAP 1.1 envelopes. Everything that comes from outside is checked against
// the registrations before it becomes a value: the envelope's structure (an optional Header whose
// entries are skipped unless they must be understood, one Body with one operation element or a
// Fault), namespaces, names, order and count of parameters and members, required members, nil
// where nil is allowed, and the text of every scalar against its type. No DTD, no processing
// instruction, no encoding other than UTF-8 and ISO-8859-1.
//
// Memory: the parser is fed the envelope in chunks, so it never holds a decoded copy of the
// whole; a text longer than the large-text threshold is not copied out of the parser but taken
// from the envelope's bytes once the parser is gone, so that it is never held twice; and what the
// values will take is counted as they are made, refused past twice the envelope's size plus 32 MB
// (a few bytes of markup can stand for a large object).

#include "envelope.h"

#include "envelope_p.h"

#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <atomic>
#include <functional>
#include <map>

namespace soap
{

namespace
{

using detail::ParamInfo;
using detail::paramInfo;
using detail::soapNs;
using detail::xsiNs;

const QString soap12Ns = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");
const QString nextActor = QStringLiteral("http://schemas.xmlsoap.org/soap/actor/next");

std::atomic<qint64> g_maxEnvelope{defaultMaxEnvelopeSize};
std::atomic<qsizetype> g_largeText{64 * 1024};

constexpr qsizetype feedChunk = 64 * 1024;
constexpr qint64 memoryFloor = qint64(32) * 1024 * 1024;

// Estimated cost of what a message holds: an object's fields, a string's characters and header,
// a list slot.
constexpr qint64 objectCost = 64;
constexpr qint64 memberCost = 32;
constexpr qint64 textCost = 56;

QString elide(QStringView text)
{
    return text.size() <= 40 ? text.toString() : text.left(40).toString() + QStringLiteral("…");
}

QString qualified(QStringView ns, QStringView name)
{
    return ns.isEmpty() ? name.toString() : QStringLiteral("{%1}%2").arg(ns, name);
}

// Whether text is a valid lexical form of a scalar type; throws SoapError naming the text.
void checkScalar(const TypeInfo& type, const QString& text)
{
    switch (type.kind) {
    case Kind::Int:
    case Kind::Long:
    case Kind::Short:
    case Kind::Byte:
        parseInteger(type, text);
        break;
    case Kind::Boolean:
        parseBoolean(text);
        break;
    case Kind::Double:
        parseDouble(text);
        break;
    case Kind::Decimal:
        TXSDecimal().setText(text);
        break;
    case Kind::DateTime:
        TXSDateTime().setText(text);
        break;
    case Kind::Enum:
        enumIndex(type, text);
        break;
    case Kind::Stream:
        parseBase64(text);
        break;
    case Kind::String:
    case Kind::AnyType:
    case Kind::Xml:
    case Kind::Class:
    case Kind::Array:
        break;
    }
}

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

// The text of an element's content taken from the envelope's bytes: character and predefined
// entity references resolved, comments left out, CDATA sections as they stand, line ends
// normalised as a parser does. The parser has already found the content well-formed.
class ContentDecoder
{
public:
    ContentDecoder(const QByteArray& bytes, bool latin1)
        : m_bytes(bytes), m_latin1(latin1), m_start(bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0),
          m_byte(m_start)
    {
    }

    // The byte position of a character offset of the parser (offsets asked in increasing order).
    qsizetype bytePos(qint64 offset)
    {
        if (offset < m_char) // values set out of document order: count again from the start
            m_char = 0, m_byte = m_start;
        while (m_char < offset && m_byte < m_bytes.size()) {
            const auto b = static_cast<unsigned char>(m_bytes[m_byte]);
            int length = 1;
            if (!m_latin1)
                length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            m_byte += length;
            m_char += length == 4 ? 2 : 1;
        }
        return m_byte;
    }

    QString decode(qsizetype from, qsizetype to) const
    {
        QString out;
        out.reserve(to - from);
        qsizetype i = from;
        while (i < to) {
            qsizetype j = i;
            while (j < to && m_bytes[j] != '&' && m_bytes[j] != '<' && m_bytes[j] != '\r')
                ++j;
            append(out, i, j);
            if (j >= to)
                break;
            const char c = m_bytes[j];
            if (c == '\r') {
                out += QLatin1Char('\n');
                i = j + 1 < to && m_bytes[j + 1] == '\n' ? j + 2 : j + 1;
            } else if (c == '&') {
                const qsizetype end = m_bytes.indexOf(';', j);
                out += reference(QByteArrayView(m_bytes).sliced(j + 1, end - j - 1));
                i = end + 1;
            } else if (m_bytes.sliced(j).startsWith("<!--")) {
                i = m_bytes.indexOf("-->", j + 4) + 3;
            } else { // <![CDATA[ ... ]]>: its line ends are normalised too
                const qsizetype end = m_bytes.indexOf("]]>", j + 9);
                QString cdata;
                append(cdata, j + 9, end);
                cdata.replace(QLatin1String("\r\n"), QLatin1String("\n"));
                cdata.replace(QLatin1Char('\r'), QLatin1Char('\n'));
                out += cdata;
                i = end + 3;
            }
        }
        return out;
    }

private:
    void append(QString& out, qsizetype from, qsizetype to) const
    {
        const QByteArrayView bytes = QByteArrayView(m_bytes).sliced(from, to - from);
        if (m_latin1)
            out += QString::fromLatin1(bytes);
        else
            out += QString::fromUtf8(bytes);
    }

    static QString reference(QByteArrayView name)
    {
        if (name == "lt")
            return QStringLiteral("<");
        if (name == "gt")
            return QStringLiteral(">");
        if (name == "amp")
            return QStringLiteral("&");
        if (name == "quot")
            return QStringLiteral("\"");
        if (name == "apos")
            return QStringLiteral("'");
        const bool hex = name.startsWith("#x");
        const char32_t code =
            static_cast<char32_t>(name.sliced(hex ? 2 : 1).toUInt(nullptr, hex ? 16 : 10));
        return QString::fromUcs4(&code, 1);
    }

    const QByteArray& m_bytes;
    bool m_latin1;
    qsizetype m_start; // past a byte order mark
    qint64 m_char = 0;
    qsizetype m_byte;
};

// A text read from the envelope: held, or still in the envelope's bytes between two character
// offsets of the parser.
struct Text {
    QString text;
    bool deferred = false;
    qint64 from = 0, to = 0;
};

class Reader
{
public:
    Reader(const QByteArray& bytes, qint64 budget) : m_bytes(bytes), m_budget(budget)
    {
        m_parser.emplace();
        feed();
    }

    void read(Message& m, const InterfaceInfo& iface, bool response);

    // Values whose texts were left in the envelope: set once the parser is gone, in order.
    void finish()
    {
        m_parser.reset(); // its buffers go before the large texts are made
        ContentDecoder decoder(m_bytes, m_latin1);
        for (Pending& p : m_pending) {
            std::vector<QString> texts;
            texts.reserve(p.texts.size());
            for (Text& t : p.texts) {
                if (t.deferred) {
                    const qsizetype from = decoder.bytePos(t.from);
                    qsizetype to = decoder.bytePos(t.to);
                    to = std::max(from, qsizetype(m_bytes.lastIndexOf('<', to - 1)));
                    texts.push_back(decoder.decode(from, to));
                } else
                    texts.push_back(std::move(t.text));
            }
            try {
                p.apply(texts);
            } catch (const SoapError& e) {
                throw SoapError(
                    QStringLiteral("%1: %2 (line %3)").arg(p.where, e.message()).arg(p.line));
            }
        }
    }

private:
    using Token = QXmlStreamReader::TokenType;

    struct Pending {
        std::vector<Text> texts;
        std::function<void(std::vector<QString>&)> apply;
        QString where;
        qint64 line;
    };

    QXmlStreamReader& r() { return *m_parser; }

    [[noreturn]] void fail(const QString& what)
    {
        throw SoapError(QStringLiteral("%1 (line %2)").arg(what).arg(r().lineNumber()));
    }

    void feed()
    {
        const qsizetype n = std::min(feedChunk, m_bytes.size() - m_fed);
        r().addData(m_bytes.sliced(m_fed, n));
        m_fed += n;
    }

    void spend(qint64 cost)
    {
        m_spent += cost;
        if (m_spent > m_budget)
            fail(QStringLiteral("the envelope's values would take more than %1 bytes of memory "
                                "(twice its size and 32 MB): too many elements for its size")
                     .arg(m_budget));
    }

    // The next token that is not a comment; refuses DTDs, processing instructions and entity
    // references, and anything that is not well-formed.
    Token next()
    {
        for (;;) {
            const Token t = r().readNext();
            if (t == Token::Invalid) {
                if (r().error() == QXmlStreamReader::PrematureEndOfDocumentError) {
                    if (m_fed < m_bytes.size()) {
                        feed();
                        continue;
                    }
                    if (m_rootClosed)
                        return Token::EndDocument;
                    fail(QStringLiteral("the envelope ends before its elements are closed"));
                }
                fail(QStringLiteral("not well-formed XML: %1").arg(r().errorString()));
            }
            switch (t) {
            case Token::DTD:
                fail(QStringLiteral("a document type declaration (DTD) is not allowed in a SOAP "
                                    "message"));
            case Token::ProcessingInstruction:
                fail(QStringLiteral("a processing instruction is not allowed in a SOAP message"));
            case Token::EntityReference:
                fail(QStringLiteral("entity reference &%1; is not allowed")
                         .arg(r().name().toString()));
            case Token::Comment:
                continue;
            case Token::StartDocument:
                encoding();
                continue;
            default:
                return t;
            }
        }
    }

    void encoding()
    {
        const QString declared = r().documentEncoding().toString().toUpper();
        if (declared == QLatin1String("ISO-8859-1"))
            m_latin1 = true;
        else if (!declared.isEmpty() && declared != QLatin1String("UTF-8"))
            fail(QStringLiteral("encoding %1 is not read: envelopes are UTF-8 or ISO-8859-1")
                     .arg(r().documentEncoding().toString()));
    }

    bool isWhite() const { return m_parser->isWhitespace(); }

    // The next start element inside the current one, or false at its end. Text between elements
    // is refused unless it is white space.
    bool nextElement(const QString& where)
    {
        for (;;) {
            const Token t = next();
            if (t == Token::StartElement)
                return true;
            if (t == Token::EndElement)
                return false;
            if (t == Token::Characters && isWhite())
                continue;
            if (t == Token::Characters)
                fail(QStringLiteral("text \"%1\" in %2, where only elements belong")
                         .arg(elide(r().text().trimmed()), where));
            fail(QStringLiteral("unexpected %1 in %2").arg(r().tokenString(), where));
        }
    }

    // Skips the current element and all it holds.
    void skip()
    {
        for (int depth = 1; depth > 0;) {
            const Token t = next();
            depth += t == Token::StartElement ? 1 : t == Token::EndElement ? -1 : 0;
        }
    }

    // xsi:nil of the current element: refused where nil is not allowed, and on content.
    bool nil(bool allowed, const QString& where)
    {
        const QStringView v = r().attributes().value(xsiNs, QStringLiteral("nil"));
        if (v.isNull() || v == u"false" || v == u"0")
            return false;
        if (v != u"true" && v != u"1")
            fail(QStringLiteral("%1: xsi:nil=\"%2\" is not a boolean").arg(where, elide(v)));
        if (!allowed)
            fail(QStringLiteral("%1 may not be nil").arg(where));
        for (;;) {
            const Token t = next();
            if (t == Token::EndElement)
                return true;
            if (t != Token::Characters || !isWhite())
                fail(QStringLiteral("%1 is nil and has content").arg(where));
        }
    }

    // The current element's name, checked against the expected namespace and name.
    bool is(const QString& ns, const QString& name) const
    {
        return m_parser->name() == name && m_parser->namespaceUri() == ns;
    }

    QString found() const { return qualified(m_parser->namespaceUri(), m_parser->name()); }

    // The text of the current element (elements inside it refused), left in the envelope when long
    // and mayDefer.
    Text text(const QString& where, bool mayDefer = true)
    {
        Text t;
        t.from = r().characterOffset();
        QString held;
        for (;;) {
            const Token tok = next();
            if (tok == Token::EndElement)
                break;
            if (tok != Token::Characters)
                fail(QStringLiteral("%1: %2 %3 inside a value")
                         .arg(where, r().tokenString(), found()));
            if (t.deferred)
                continue;
            if (mayDefer && r().text().size() > g_largeText.load())
                t.deferred = true, held.clear();
            else
                held += r().text();
        }
        t.to = r().characterOffset();
        spend(textCost + 2 * (t.deferred ? t.to - t.from : held.size()));
        if (!t.deferred)
            t.text = held.isNull() ? QString(QLatin1String("")) : std::move(held);
        return t;
    }

    // The markup inside the current element (and the element itself when outer).
    QString markup(bool outer, const QString& where)
    {
        QString out;
        QXmlStreamWriter w(&out);
        if (outer)
            copyStartElement(r(), w);
        for (int depth = 1;;) {
            const Token t = next();
            if (t == Token::StartElement) {
                copyStartElement(r(), w);
                ++depth;
            } else if (t == Token::EndElement) {
                if (--depth == 0)
                    break;
                w.writeEndElement();
            } else
                w.writeCurrentToken(r());
        }
        if (outer)
            w.writeEndElement();
        spend(textCost + 2 * out.size());
        (void)where;
        return out;
    }

    // Sets values from texts now, or once the parser is gone when one of them is still in the
    // envelope.
    void whenRead(std::vector<Text> texts, const QString& where,
                  std::function<void(std::vector<QString>&)> apply)
    {
        const bool deferred =
            std::any_of(texts.begin(), texts.end(), [](const Text& t) { return t.deferred; });
        if (deferred) {
            m_pending.push_back({std::move(texts), std::move(apply), where, r().lineNumber()});
            return;
        }
        std::vector<QString> held;
        held.reserve(texts.size());
        for (Text& t : texts)
            held.push_back(std::move(t.text));
        try {
            apply(held);
        } catch (const SoapError& e) {
            fail(QStringLiteral("%1: %2").arg(where, e.message()));
        }
    }

    std::unique_ptr<Remotable> object(const TypeInfo& type, const QString& where);
    void members(Remotable& object, const QString& where);
    std::unique_ptr<Remotable> item(const TypeInfo& type, bool nillable, const QString& where);
    void value(const TypeInfo& type, const ParamInfo& info, bool unqualified, const QString& where,
               std::size_t index, std::vector<std::pair<QString, Value>>& values);
    [[noreturn]] void fault();

    const QByteArray& m_bytes;
    std::optional<QXmlStreamReader> m_parser;
    qsizetype m_fed = 0;
    bool m_latin1 = false;
    bool m_rootClosed = false;
    qint64 m_budget;
    qint64 m_spent = 0;
    std::vector<Pending> m_pending;
};

std::unique_ptr<Remotable> Reader::object(const TypeInfo& type, const QString& where)
{
    std::unique_ptr<Remotable> o(type.create());
    spend(objectCost + memberCost * qint64(type.declaring().memberCount));
    members(*o, where);
    return o;
}

std::unique_ptr<Remotable> Reader::item(const TypeInfo& type, bool nillable, const QString& where)
{
    if (nil(nillable, where))
        return nullptr;
    return object(type, where);
}

// The members of a data contract, in declaration order, each once (the items of an unbounded
// member as consecutive siblings), in the class's namespace unless unqualified; the required ones
// present.
void Reader::members(Remotable& object, const QString& where)
{
    const TypeInfo& cls = object.type().declaring();
    const QString className = QString::fromUtf8(cls.name);
    const QString ns = registry::namespaceOf(cls);
    std::vector<bool> seen(cls.memberCount, false);
    std::size_t last = 0;
    bool any = false;
    // Items of unbounded members arrive as siblings; they are set when the object ends.
    std::map<const Member*, std::pair<std::vector<Text>, std::vector<std::unique_ptr<Remotable>>>>
        unbounded;
    while (nextElement(where)) {
        const Member* m = nullptr;
        std::size_t index = 0;
        for (std::size_t i = 0; i < cls.memberCount && !m; ++i)
            if (r().name() == QLatin1String(cls.members[i].name))
                m = &cls.members[i], index = i;
        const QString name = r().name().toString();
        const QString what = QStringLiteral("member %1 of %2").arg(name, className);
        if (!m)
            fail(QStringLiteral("%1 has no member %2").arg(className, found()));
        // A reference to the schema element is that element, in the XML Schema namespace.
        const QString memberNs = m->has(IsRef)           ? detail::xsdNs
                                 : m->has(IsUnqualified) ? QString()
                                                         : ns;
        if (r().namespaceUri() != memberNs)
            fail(QStringLiteral("%1 is in namespace \"%2\", not \"%3\"")
                     .arg(what, r().namespaceUri().toString(), memberNs));
        const TypeInfo& type = *m->type;
        const bool repeat = any && index == last;
        if (seen[index] && !(repeat && m->has(IsUnbounded) && type.kind == Kind::Array))
            fail(QStringLiteral("%1 is sent twice").arg(what));
        if (any && index < last)
            fail(QStringLiteral("%1 comes after member %2; members come in declaration order")
                     .arg(what, QString::fromUtf8(cls.members[last].name)));
        seen[index] = true;
        last = index;
        any = true;
        const Accessor& a = *m->access;
        if (type.kind == Kind::Array && m->has(IsUnbounded)) {
            auto& acc = unbounded[m];
            spend(memberCost);
            if (type.item->kind == Kind::Class)
                acc.second.push_back(item(*type.item, m->has(IsNillable), what));
            else
                acc.first.push_back(text(what));
            continue;
        }
        if (nil(m->has(IsNillable), what)) {
            a.setNil(object);
        } else if (type.kind == Kind::Class) {
            a.setObject(object, this->object(type, what));
        } else if (type.kind == Kind::Array) {
            const QString itemNs = registry::namespaceOf(type);
            const QString itemName = registry::itemName(cls, name);
            std::vector<Text> texts;
            std::vector<std::unique_ptr<Remotable>> objects;
            while (nextElement(what)) {
                if (!is(itemNs, itemName))
                    fail(QStringLiteral("%1: item %2, expected %3")
                             .arg(what, found(), qualified(itemNs, itemName)));
                spend(memberCost);
                const bool nillable =
                    type.item->kind == Kind::Class || type.item->kind == Kind::String;
                if (type.item->kind == Kind::Class)
                    objects.push_back(item(*type.item, nillable, what));
                else if (nil(nillable, what))
                    texts.push_back(Text{});
                else
                    texts.push_back(text(what));
            }
            if (type.item->kind == Kind::Class)
                a.setObjectItems(object, std::move(objects));
            else {
                Remotable* o = &object;
                const TypeInfo* itemType = type.item;
                whenRead(std::move(texts), what, [o, &a, itemType](std::vector<QString>& t) {
                    for (const QString& s : t)
                        checkScalar(*itemType, s);
                    a.setTextItems(*o, *itemType, QStringList(t.begin(), t.end()));
                });
            }
        } else if (type.kind == Kind::Xml) {
            a.setText(object, type, markup(m->has(IsRef), what));
        } else {
            Remotable* o = &object;
            const TypeInfo* t = &type;
            whenRead({text(what)}, what,
                     [o, &a, t](std::vector<QString>& texts) { a.setText(*o, *t, texts[0]); });
        }
    }
    for (auto& [m, acc] : unbounded) {
        const QString what =
            QStringLiteral("member %1 of %2").arg(QString::fromUtf8(m->name), className);
        if (m->type->item->kind == Kind::Class) {
            m->access->setObjectItems(object, std::move(acc.second));
        } else {
            Remotable* o = &object;
            const Member* mem = m;
            whenRead(std::move(acc.first), what, [o, mem](std::vector<QString>& t) {
                for (const QString& s : t)
                    checkScalar(*mem->type->item, s);
                mem->access->setTextItems(*o, *mem->type->item, QStringList(t.begin(), t.end()));
            });
        }
    }
    for (std::size_t i = 0; i < cls.memberCount; ++i) {
        const Member& m = cls.members[i];
        if (!seen[i] && !m.has(IsOptional) && !m.has(IsUnbounded))
            fail(QStringLiteral("%1 lacks its required member %2")
                     .arg(className, QString::fromUtf8(m.name)));
    }
}

// A parameter's value (or the result's) into values[index], its texts set once they are read.
void Reader::value(const TypeInfo& type, const ParamInfo& info, bool unqualified,
                   const QString& where, std::size_t index,
                   std::vector<std::pair<QString, Value>>& values)
{
    Value& v = values[index].second;
    // Every parameter may be left out or sent as nil: the operations' descriptions say so.
    if (nil(true, where)) {
        v.state = Value::State::Nil;
        return;
    }
    v.state = Value::State::Set;
    if (type.kind == Kind::Class) {
        v.object = object(type, where);
    } else if (type.kind == Kind::Array) {
        const QString itemNs = unqualified ? QString() : registry::namespaceOf(type);
        std::vector<Text> texts;
        while (nextElement(where)) {
            if (!is(itemNs, info.itemName))
                fail(QStringLiteral("%1: item %2, expected %3")
                         .arg(where, found(), qualified(itemNs, info.itemName)));
            spend(memberCost);
            if (type.item->kind == Kind::Class)
                v.objects.push_back(item(*type.item, true, where));
            else if (nil(type.item->kind == Kind::String, where))
                texts.push_back(Text{});
            else
                texts.push_back(text(where));
        }
        if (type.item->kind != Kind::Class) {
            const TypeInfo* itemType = type.item;
            whenRead(std::move(texts), where, [&values, index, itemType](std::vector<QString>& t) {
                for (const QString& s : t)
                    checkScalar(*itemType, s);
                values[index].second.items = QStringList(t.begin(), t.end());
            });
        }
    } else if (type.kind == Kind::Xml) {
        v.text = markup(false, where);
    } else {
        const TypeInfo* t = &type;
        whenRead({text(where)}, where, [&values, index, t](std::vector<QString>& texts) {
            checkScalar(*t, texts[0]);
            values[index].second.text = std::move(texts[0]);
        });
    }
}

// A SOAP 1.1 Fault: faultcode, faultstring, then optionally faultactor and detail, unqualified.
void Reader::fault()
{
    QString code, string, actor, detail;
    int step = 0;
    const char* const parts[] = {"faultcode", "faultstring", "faultactor", "detail"};
    while (nextElement(QStringLiteral("the Fault"))) {
        int i = 0;
        while (i < 4 && !is(QString(), QLatin1String(parts[i])))
            ++i;
        if (i == 4 || i < step)
            fail(QStringLiteral("a Fault has no element %1 there").arg(found()));
        step = i + 1;
        const QString what = QLatin1String(parts[i]);
        if (i == 3)
            detail = markup(false, what);
        else {
            Text t = text(what, false); // thrown at once: no later pass
            (i == 0 ? code : i == 1 ? string : actor) = t.text.trimmed();
        }
    }
    if (step < 2)
        fail(QStringLiteral("a Fault without faultcode and faultstring"));
    throw SoapFault(code, string, actor, detail);
}

void Reader::read(Message& m, const InterfaceInfo& iface, bool response)
{
    const InterfaceEntry& entry = registry::registered(iface);
    if (next() != Token::StartElement)
        fail(QStringLiteral("no Envelope"));
    if (r().name() == u"Envelope" && r().namespaceUri() == soap12Ns)
        fail(QStringLiteral("a SOAP 1.2 envelope (namespace %1); these services speak SOAP 1.1 "
                            "(namespace %2)")
                 .arg(soap12Ns, soapNs));
    if (!is(soapNs, QStringLiteral("Envelope")))
        fail(QStringLiteral("the document is %1, not a SOAP 1.1 Envelope (%2)")
                 .arg(found(), qualified(soapNs, u"Envelope")));
    if (!nextElement(QStringLiteral("the Envelope")))
        fail(QStringLiteral("the Envelope has no Body"));
    if (is(soapNs, QStringLiteral("Header"))) {
        // Entries for this node that must be understood are refused: the bindings know none.
        while (nextElement(QStringLiteral("the Header"))) {
            const QStringView must =
                r().attributes().value(soapNs, QStringLiteral("mustUnderstand"));
            const QStringView actor = r().attributes().value(soapNs, QStringLiteral("actor"));
            if (r().namespaceUri().isEmpty())
                fail(QStringLiteral("header entry %1 has no namespace").arg(found()));
            if (!must.isNull() && must != u"0" && must != u"1")
                fail(QStringLiteral("header entry %1: mustUnderstand=\"%2\" is neither 0 nor 1")
                         .arg(found(), elide(must)));
            if (must == u"1" && (actor.isNull() || actor == nextActor))
                fail(QStringLiteral("header entry %1 must be understood, and these bindings "
                                    "understand no header")
                         .arg(found()));
            skip();
        }
        if (!nextElement(QStringLiteral("the Envelope")))
            fail(QStringLiteral("the Envelope has no Body"));
    }
    if (!is(soapNs, QStringLiteral("Body")))
        fail(QStringLiteral("expected the Body, found %1").arg(found()));
    if (!nextElement(QStringLiteral("the Body")))
        fail(QStringLiteral("the Body is empty"));
    if (is(soapNs, QStringLiteral("Fault")))
        fault();

    if (r().namespaceUri() != entry.ns)
        fail(QStringLiteral("operation element %1: not in the namespace of %2 (%3)")
                 .arg(found(), QString::fromUtf8(iface.name), entry.ns));
    QString opName = r().name().toString();
    if (response) {
        if (!opName.endsWith(QLatin1String("Response")))
            fail(QStringLiteral("%1 is not a response").arg(opName));
        opName.chop(8);
    }
    const Operation* op = iface.operation(opName);
    if (!op)
        fail(QStringLiteral("%1 has no operation %2").arg(QString::fromUtf8(iface.name), opName));
    m.iface = &iface;
    m.operation = op;
    m.response = response;

    // What the message may carry, in order: a request its in and var parameters, a response its
    // result and then its var and out parameters.
    struct Slot {
        QString name;
        const TypeInfo* type;
        ParamInfo info;
    };
    std::vector<Slot> expected;
    if (response && op->result) {
        const QString result = resultName(iface, *op);
        expected.push_back({result, op->result, paramInfo(iface, *op, result, op->result)});
    }
    for (std::size_t i = 0; i < op->paramCount; ++i) {
        const Parameter& p = op->params[i];
        if (response ? p.direction == Direction::In : p.direction == Direction::Out)
            continue;
        const QString name = QString::fromUtf8(p.name);
        expected.push_back({name, p.type, paramInfo(iface, *op, name, p.type)});
    }
    m.values.reserve(expected.size());
    std::size_t nextSlot = 0;
    const QString wrapper = QStringLiteral("operation %1").arg(r().name());
    while (nextElement(wrapper)) {
        std::size_t i = 0;
        while (i < expected.size() && r().name() != expected[i].info.element)
            ++i;
        if (i == expected.size())
            fail(QStringLiteral("%1 has no parameter %2").arg(opName, found()));
        const Slot& slot = expected[i];
        const QString what = QStringLiteral("parameter %1 of %2").arg(slot.name, opName);
        if (i < nextSlot)
            fail(QStringLiteral("%1 is sent twice or out of order").arg(what));
        nextSlot = i + 1;
        const bool unqualified = !entry.document || (slot.info.flags & IsUnqualified);
        const QString ns = unqualified ? QString() : entry.ns;
        if (r().namespaceUri() != ns)
            fail(QStringLiteral("%1 is in namespace \"%2\", not \"%3\"")
                     .arg(what, r().namespaceUri().toString(), ns));
        m.values.emplace_back(slot.name, Value{});
        value(*slot.type, slot.info, unqualified, what, m.values.size() - 1, m.values);
    }
    // One operation in the Body, nothing after the Body.
    if (nextElement(QStringLiteral("the Body")))
        fail(QStringLiteral("a second element %1 in the Body after the operation").arg(found()));
    if (nextElement(QStringLiteral("the Envelope")))
        fail(QStringLiteral("element %1 after the Body").arg(found()));
    m_rootClosed = true;
    for (Token t = next(); t != Token::EndDocument; t = next())
        if (t != Token::Characters || !isWhite())
            fail(QStringLiteral("content after the Envelope"));
}

} // namespace

SoapFault::SoapFault(const QString& faultCode, const QString& faultText, const QString& faultActor,
                     const QString& faultDetail)
    : SoapError(QStringLiteral("SOAP fault %1: %2").arg(faultCode, faultText.left(1000))),
      code(faultCode), text(faultText), actor(faultActor), detail(faultDetail)
{
}

void setMaxEnvelopeSize(qint64 bytes)
{
    g_maxEnvelope = bytes;
}

qint64 maxEnvelopeSize()
{
    return g_maxEnvelope;
}

void setLargeTextThreshold(qsizetype characters)
{
    g_largeText = characters;
}

Message readMessage(const QByteArray& envelope, const InterfaceInfo& iface, bool response)
{
    detail::requireSoap(iface);
    const qint64 limit = g_maxEnvelope;
    if (limit <= 0)
        throw SoapError(QStringLiteral("no envelope is read: the envelope size limit setting "
                                       "(max_envelope_mb) is not a valid number of megabytes"));
    if (envelope.size() > limit)
        throw SoapError(QStringLiteral("envelope of %1 bytes refused: larger than the limit of %2 "
                                       "bytes")
                            .arg(envelope.size())
                            .arg(limit));
    const QByteArrayView start =
        QByteArrayView(envelope).first(std::min<qsizetype>(2, envelope.size()));
    if (start == "\xFF\xFE" || start == "\xFE\xFF" ||
        (start.size() == 2 && (start[0] == 0 || start[1] == 0)))
        throw SoapError(QStringLiteral("a UTF-16 envelope is not read: envelopes are UTF-8 or "
                                       "ISO-8859-1"));
    Message m;
    Reader reader(envelope, 2 * qint64(envelope.size()) + memoryFloor);
    reader.read(m, iface, response);
    reader.finish();
    return m;
}

} // namespace soap

#pragma once

// The remotable types of the SOAP run time: what a data-contract class, an enumeration or an array
// of the bindings looks like to the serialiser. The bindings' generator writes one constant
// TypeInfo per type and one Member per member; nothing here is built at run time, so describing
// hundreds of classes costs the library's load nothing.

#include "soap_export.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace soap
{

// Member flags, as the serialiser reads them.
enum MemberFlag : int {
    IsOptional = 1,    // may be left out (minOccurs 0)
    IsUnbounded = 2,   // array items repeat directly inside the parent, without a wrapper
    IsNillable = 4,    // may be sent as xsi:nil
    IsUnqualified = 8, // written without namespace
    IsRef = 128,       // a reference to a global element of another schema
};

enum class Kind : std::uint8_t {
    String,
    Int,
    Long,
    Short,
    Byte,
    Boolean,
    Double,
    Decimal,
    DateTime,
    AnyType,
    Xml,
    Stream,
    Enum,
    Class,
    Array,
};

class Remotable;
struct Member;
struct TypeInfo;

// Error of a value that does not fit its type (a reader's bad text, a writer's invalid enum).
class KALMO_SOAP_EXPORT SoapError : public std::runtime_error
{
public:
    explicit SoapError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// One type the serialiser knows: a primitive, an enumeration, an array, a string alias or a
// data-contract class (an element class has the complex class as its base).
struct TypeInfo {
    Kind kind;
    const char* name;               // the type's own name (class name, enumeration or array name)
    const char* xmlName;            // the XML name
    const TypeInfo* base = nullptr; // element class: its complex class; alias: string
    const TypeInfo* item = nullptr; // array: the item type
    const char* const* values = nullptr; // enumeration: its values, in order
    std::size_t valueCount = 0;
    Remotable* (*create)() = nullptr; // class: a new empty object
    const Member* members = nullptr;  // class: its members, in declaration order
    std::size_t memberCount = 0;

    bool isClass() const { return kind == Kind::Class; }
    // The complex class that declares the members (the class itself unless an element class).
    const TypeInfo& declaring() const { return base && kind == Kind::Class ? *base : *this; }
};

// Type-erased access to one member's field of an object, for the serialiser. Scalars travel as
// their XML text (nullopt: nil); objects and arrays of objects are owned by the object they
// belong to, and set* takes ownership of what it is given.
class KALMO_SOAP_EXPORT Accessor
{
public:
    constexpr Accessor() = default;
    virtual ~Accessor() = default;
    virtual bool stored(const Remotable& object) const = 0;
    virtual std::optional<QString> text(const Remotable& object, const TypeInfo& type) const;
    virtual void setText(Remotable& object, const TypeInfo& type, const QString& text) const;
    virtual void setNil(Remotable& object) const;
    virtual const Remotable* object(const Remotable& object) const;
    virtual void setObject(Remotable& object, std::unique_ptr<Remotable> value) const;
    virtual qsizetype count(const Remotable& object) const;
    virtual QString itemText(const Remotable& object, const TypeInfo& item, qsizetype i) const;
    virtual const Remotable* itemObject(const Remotable& object, qsizetype i) const;
    virtual void setTextItems(Remotable& object, const TypeInfo& item,
                              const QStringList& items) const;
    virtual void setObjectItems(Remotable& object,
                                std::vector<std::unique_ptr<Remotable>> items) const;
};

struct Member {
    const char* name;
    const TypeInfo* type;
    int flags;
    const char* notation; // the type as the definitions write it ("" for string, "[int]" ...)
    const Accessor* access;

    bool has(MemberFlag flag) const { return (flags & flag) != 0; }
};

// Base of every data-contract object. Not copyable: it owns its object members.
class KALMO_SOAP_EXPORT Remotable
{
public:
    Remotable();
    Remotable(const Remotable&) = delete;
    Remotable& operator=(const Remotable&) = delete;
    virtual ~Remotable();
    virtual const TypeInfo& type() const = 0;

    // Objects alive in the process (made and not yet freed), for ownership checks.
    static qint64 liveObjects();
};

// decimal, held as its text (owned by the object that holds it).
class KALMO_SOAP_EXPORT TXSDecimal final : public Remotable
{
public:
    TXSDecimal() = default;
    explicit TXSDecimal(const QString& text);
    const TypeInfo& type() const override;
    QString text() const { return m_text; }
    void setText(const QString& text); // checks the lexical form of xs:decimal

private:
    QString m_text = QStringLiteral("0");
};

// dateTime: date, time and the offset from UTC it was given with (owned like a decimal).
class KALMO_SOAP_EXPORT TXSDateTime final : public Remotable
{
public:
    TXSDateTime() = default;
    explicit TXSDateTime(const QDateTime& value) : m_value(value) {}
    const TypeInfo& type() const override;
    QDateTime value() const { return m_value; }
    void setValue(const QDateTime& value) { m_value = value; }
    QString text() const;
    void setText(const QString& text);

private:
    QDateTime m_value;
};

// A member of any XML content (the inline schema of a tabular result): the markup as text.
struct XmlDocument {
    QString xml;
    bool operator==(const XmlDocument&) const = default;
};

// A streamed message body: the raw bytes of a file.
struct StreamBody {
    QByteArray bytes;
    bool operator==(const StreamBody&) const = default;
};

KALMO_SOAP_EXPORT extern const TypeInfo stringType;
KALMO_SOAP_EXPORT extern const TypeInfo intType;
KALMO_SOAP_EXPORT extern const TypeInfo longType;
KALMO_SOAP_EXPORT extern const TypeInfo shortType;
KALMO_SOAP_EXPORT extern const TypeInfo unsignedByteType;
KALMO_SOAP_EXPORT extern const TypeInfo booleanType;
KALMO_SOAP_EXPORT extern const TypeInfo doubleType;
KALMO_SOAP_EXPORT extern const TypeInfo decimalType;
KALMO_SOAP_EXPORT extern const TypeInfo dateTimeType;
KALMO_SOAP_EXPORT extern const TypeInfo anyTypeType;
KALMO_SOAP_EXPORT extern const TypeInfo xmlType;
KALMO_SOAP_EXPORT extern const TypeInfo streamType;

// The XML text of a scalar and back; throws SoapError on text that is not of the type.
KALMO_SOAP_EXPORT QString scalarText(const TypeInfo& type, qint64 integer);
KALMO_SOAP_EXPORT qint64 parseInteger(const TypeInfo& type, const QString& text);
KALMO_SOAP_EXPORT bool parseBoolean(const QString& text);
KALMO_SOAP_EXPORT double parseDouble(const QString& text);
KALMO_SOAP_EXPORT QByteArray parseBase64(const QString& text); // white space between groups allowed
KALMO_SOAP_EXPORT QString doubleText(double value);
KALMO_SOAP_EXPORT int enumIndex(const TypeInfo& type, const QString& text);
KALMO_SOAP_EXPORT QString enumText(const TypeInfo& type, int index);

// Member-by-member equality of two objects (specified flags, values, nested objects, arrays).
KALMO_SOAP_EXPORT bool equal(const Remotable& a, const Remotable& b);

namespace detail
{

template <class T> struct IsVector : std::false_type {
};
template <class T> struct IsVector<std::vector<T>> : std::true_type {
    using Item = T;
};

template <class M> struct MemberPointer;
template <class C, class T> struct MemberPointer<T C::*> {
    using Class = C;
    using Type = T;
};

template <class T>
constexpr bool isObjectPointer =
    std::is_pointer_v<T>&& std::is_base_of_v<Remotable, std::remove_pointer_t<T>>;
template <class T> constexpr bool isObjectVector = false;
template <class X> constexpr bool isObjectVector<std::vector<X>> = isObjectPointer<X>;
template <class T> constexpr bool isPlainVector = false;
template <class X> constexpr bool isPlainVector<std::vector<X>> = !isObjectPointer<X>;

// The text of one plain value (anything but objects other than decimal and date-time).
template <class T> std::optional<QString> valueText(const T& v, const TypeInfo& type)
{
    if constexpr (std::is_same_v<T, QString>)
        return v;
    else if constexpr (std::is_same_v<T, bool>)
        return v ? QStringLiteral("true") : QStringLiteral("false");
    else if constexpr (std::is_same_v<T, double>)
        return doubleText(v);
    else if constexpr (std::is_enum_v<T>)
        return enumText(type, static_cast<int>(v));
    else if constexpr (std::is_integral_v<T>)
        return scalarText(type, static_cast<qint64>(v));
    else if constexpr (std::is_same_v<T, QVariant>)
        return v.isNull() ? std::nullopt : std::optional<QString>(v.toString());
    else if constexpr (std::is_same_v<T, XmlDocument>)
        return v.xml;
    else if constexpr (std::is_same_v<T, StreamBody>)
        return QString::fromLatin1(v.bytes.toBase64());
    else if constexpr (std::is_same_v<T, TXSDecimal*> || std::is_same_v<T, TXSDateTime*>)
        return v ? std::optional<QString>(v->text()) : std::nullopt;
    else
        static_assert(sizeof(T) == 0, "no XML text for this member type");
}

template <class T> void setValueText(T& v, const TypeInfo& type, const QString& text)
{
    if constexpr (std::is_same_v<T, QString>)
        v = text;
    else if constexpr (std::is_same_v<T, bool>)
        v = parseBoolean(text);
    else if constexpr (std::is_same_v<T, double>)
        v = parseDouble(text);
    else if constexpr (std::is_enum_v<T>)
        v = static_cast<T>(enumIndex(type, text));
    else if constexpr (std::is_integral_v<T>)
        v = static_cast<T>(parseInteger(type, text));
    else if constexpr (std::is_same_v<T, QVariant>)
        v = QVariant(text);
    else if constexpr (std::is_same_v<T, XmlDocument>)
        v.xml = text;
    else if constexpr (std::is_same_v<T, StreamBody>)
        v.bytes = parseBase64(text);
    else if constexpr (std::is_same_v<T, TXSDecimal*> || std::is_same_v<T, TXSDateTime*>) {
        auto fresh = std::make_unique<std::remove_pointer_t<T>>();
        fresh->setText(text);
        delete v;
        v = fresh.release();
    } else
        static_assert(sizeof(T) == 0, "no XML text for this member type");
}

template <class T> void clearValue(T& v)
{
    if constexpr (std::is_pointer_v<T>) {
        delete v;
        v = nullptr;
    } else
        v = T{};
}

} // namespace detail

// The accessor of a field of type T. What it does with a value depends on T only, so one class
// serves every member of that type; the member itself is two small functions that find the
// field and its specified flag in an object (thousands of members are generated, and a class of
// their own each would be compiled thousands of times).
template <class T> class FieldAccess final : public Accessor
{
public:
    using Field = T& (*)(Remotable&);
    using Flag = bool* (*)(Remotable&); // nullptr: a member without flag, always stored

    constexpr FieldAccess(Field field, Flag flag) : m_field(field), m_flag(flag) {}

    bool stored(const Remotable& o) const override { return !m_flag || *m_flag(mut(o)); }

    std::optional<QString> text(const Remotable& o, const TypeInfo& type) const override
    {
        if constexpr (!detail::IsVector<T>::value && !detail::isObjectPointer<T>)
            return detail::valueText(at(o), type);
        else if constexpr (std::is_same_v<T, TXSDecimal*> || std::is_same_v<T, TXSDateTime*>)
            return detail::valueText(at(o), type);
        else
            return Accessor::text(o, type);
    }

    void setText(Remotable& o, const TypeInfo& type, const QString& t) const override
    {
        if constexpr (std::is_same_v<T, TXSDecimal*> || std::is_same_v<T, TXSDateTime*> ||
                      (!detail::IsVector<T>::value && !detail::isObjectPointer<T>)) {
            detail::setValueText(at(o), type, t);
            mark(o);
        } else
            Accessor::setText(o, type, t);
    }

    void setNil(Remotable& o) const override
    {
        if constexpr (detail::IsVector<T>::value)
            clearItems(at(o));
        else
            detail::clearValue(at(o));
        mark(o);
    }

    const Remotable* object(const Remotable& o) const override
    {
        if constexpr (detail::isObjectPointer<T>)
            return at(o);
        else
            return Accessor::object(o);
    }

    void setObject(Remotable& o, std::unique_ptr<Remotable> value) const override
    {
        if constexpr (detail::isObjectPointer<T>) {
            auto* typed = dynamic_cast<std::remove_pointer_t<T>*>(value.get());
            if (value && !typed)
                throw SoapError(QStringLiteral("object of the wrong class for a member"));
            value.release();
            if (at(o) != typed)
                delete at(o);
            at(o) = typed;
            mark(o);
        } else
            Accessor::setObject(o, std::move(value));
    }

    qsizetype count(const Remotable& o) const override
    {
        if constexpr (detail::IsVector<T>::value)
            return static_cast<qsizetype>(at(o).size());
        else
            return Accessor::count(o);
    }

    QString itemText(const Remotable& o, const TypeInfo& item, qsizetype i) const override
    {
        if constexpr (detail::isPlainVector<T>)
            return detail::valueText(at(o)[static_cast<std::size_t>(i)], item).value_or(QString());
        else
            return Accessor::itemText(o, item, i);
    }

    const Remotable* itemObject(const Remotable& o, qsizetype i) const override
    {
        if constexpr (detail::isObjectVector<T>)
            return at(o)[static_cast<std::size_t>(i)];
        else
            return Accessor::itemObject(o, i);
    }

    void setTextItems(Remotable& o, const TypeInfo& item, const QStringList& items) const override
    {
        if constexpr (detail::isPlainVector<T>) {
            T values(static_cast<std::size_t>(items.size()));
            for (qsizetype i = 0; i < items.size(); ++i)
                detail::setValueText(values[static_cast<std::size_t>(i)], item, items[i]);
            at(o) = std::move(values);
            mark(o);
        } else
            Accessor::setTextItems(o, item, items);
    }

    void setObjectItems(Remotable& o, std::vector<std::unique_ptr<Remotable>> items) const override
    {
        if constexpr (detail::isObjectVector<T>) {
            using Item = std::remove_pointer_t<typename detail::IsVector<T>::Item>;
            for (const auto& p : items)
                if (p && !dynamic_cast<Item*>(p.get()))
                    throw SoapError(QStringLiteral("array item of the wrong class"));
            clearItems(at(o));
            for (auto& p : items)
                at(o).push_back(static_cast<Item*>(p.release()));
            mark(o);
        } else
            Accessor::setObjectItems(o, std::move(items));
    }

private:
    // The finders take the object as it is; reading through them changes nothing.
    static Remotable& mut(const Remotable& o) { return const_cast<Remotable&>(o); }
    T& at(Remotable& o) const { return m_field(o); }
    const T& at(const Remotable& o) const { return m_field(mut(o)); }
    void mark(Remotable& o) const
    {
        if (m_flag)
            *m_flag(o) = true;
    }

    template <class V> static void clearItems(V& items)
    {
        if constexpr (detail::isObjectVector<V>)
            for (auto* p : items)
                delete p;
        items.clear();
    }

    Field m_field;
    Flag m_flag;
};

namespace detail
{
template <auto F> typename MemberPointer<decltype(F)>::Type& fieldOf(Remotable& o)
{
    return static_cast<typename MemberPointer<decltype(F)>::Class&>(o).*F;
}
template <auto S> bool* flagOf(Remotable& o)
{
    return &(static_cast<typename MemberPointer<decltype(S)>::Class&>(o).*S);
}
using FlagFinder = bool* (*)(Remotable&);
template <auto S> constexpr FlagFinder flagFinder()
{
    if constexpr (std::is_same_v<decltype(S), std::nullptr_t>)
        return nullptr;
    else
        return &flagOf<S>;
}
} // namespace detail

// The accessor of field F (a pointer to data member) with specified flag S (or nullptr for a
// member without flags, always stored).
template <auto F, auto S>
constinit inline const FieldAccess<typename detail::MemberPointer<decltype(F)>::Type> field{
    &detail::fieldOf<F>, detail::flagFinder<S>()};

// Frees the objects of an array of objects and empties it (the destructors' first step).
template <class T> void freeItems(std::vector<T*>& items)
{
    for (T* p : items)
        delete p;
    items.clear();
}

// An array setter's step: takes the items given and frees the old ones it no longer holds.
template <class T> void replaceItems(std::vector<T*>& items, std::vector<T*>&& given)
{
    for (T* p : items)
        if (std::find(given.begin(), given.end(), p) == given.end())
            delete p;
    items = std::move(given);
}

// An object setter's step: takes the object given and frees the old one.
template <class T> void replaceObject(T*& member, T* given)
{
    if (member != given)
        delete member;
    member = given;
}

} // namespace soap

/*
 * Keeps a process-wide record of how SOAP interfaces, methods, parameters and types are
 * registered, and answers lookups on it. The Register functions store their arguments in one
 * shared Registry and append to its log, from which calls() rebuilds the sequence in order. The
 * lookups scan the stored entries in registration order and return the first match, so they see
 * only what has been registered before they run. Naming queries such as namespaceOf and itemName
 * prefer registered data and then fall back on what the type descriptions themselves hold.
 */
#include "registry.h"

#include <deque>

namespace soap
{

namespace
{

// Tells which list a log index points into: Interface, Action and Options share interfaces, and
// XSClass and XSInfo share types.
enum class CallKind : std::uint8_t {
    Interface,
    Action,
    Options,
    Method,
    Param,
    XSClass,
    XSInfo,
    PropName
};

// The lists only grow, so an index in the log stays valid. They are deques because push_back on a
// deque leaves references to existing elements intact, and the lookups hand out pointers to
// entries; a vector would invalidate them when it reallocates.
struct Registry {
    std::deque<InterfaceEntry> interfaces;
    std::deque<MethodEntry> methods;
    std::deque<ParamEntry> params;
    std::deque<TypeEntry> types; // classes and types in one list, in order
    // Runs parallel to types: isClass[i] belongs to types[i], so both must be appended together.
    std::vector<bool> isClass;
    std::deque<PropNameEntry> propNames;
    // One pair per Register call, in call order: the kind, then the index of the entry in the list
    // for that kind.
    std::vector<std::pair<CallKind, std::size_t>> log;
};

// The function-local static is built on first use, so registrations made from static initialisers
// in other translation units find a constructed registry.
Registry& reg()
{
    static Registry r;
    return r;
}

// The position of the interface's entry, made on its first registration.
std::size_t interfaceIndex(const InterfaceInfo& iface)
{
    auto& list = reg().interfaces;
    // Matches by address, not by name: two descriptions with equal names get separate entries. The
    // address is kept, so the description must outlive its use through the registry.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].info == &iface)
            return i;
    list.push_back(InterfaceEntry{&iface, {}, {}, {}, false});
    return list.size() - 1;
}

QString text(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

const Operation* InterfaceInfo::operation(const QString& opName) const
{
    for (std::size_t i = 0; i < operationCount; ++i)
        if (opName == QLatin1String(operations[i].name))
            return &operations[i];
    return nullptr;
}

// Works on a copy, so the stored template stays reusable. With the action "urn:x#%operationName%"
// and the operation "Add" the result is "urn:x#Add"; a template without the placeholder comes back
// unchanged.
QString InterfaceEntry::soapAction(const QString& operation) const
{
    return QString(action).replace(QLatin1String("%operationName%"), operation);
}

// Registering the same interface again overwrites the namespace and encoding in its one entry, but
// still adds another log record.
void RegisterInterface(const InterfaceInfo& iface, const QString& ns, const QString& encoding)
{
    const std::size_t i = interfaceIndex(iface);
    reg().interfaces[i].ns = ns;
    reg().interfaces[i].encoding = encoding;
    reg().log.emplace_back(CallKind::Interface, i);
}

// May run before RegisterInterface, since interfaceIndex creates the entry when it is absent; the
// namespace and encoding then stay empty until they are set.
void RegisterDefaultSOAPAction(const InterfaceInfo& iface, const QString& action)
{
    const std::size_t i = interfaceIndex(iface);
    reg().interfaces[i].action = action;
    reg().log.emplace_back(CallKind::Action, i);
}

void RegisterInvokeOptions(const InterfaceInfo& iface, InvokeOption option)
{
    const std::size_t i = interfaceIndex(iface);
    // The last call decides: an option other than Document sets the flag back to false.
    reg().interfaces[i].document = option == InvokeOption::Document;
    reg().log.emplace_back(CallKind::Options, i);
}

// Appends without checking for duplicates, and methodInfo returns the earliest match, so a
// repeated registration is logged but doesn't replace the first. No interface entry is created
// here.
void RegisterMethodInfo(const InterfaceInfo& iface, const QString& operation,
                        const QString& externalName, const QString& attributes, int flags)
{
    reg().methods.push_back(MethodEntry{&iface, operation, externalName, attributes, flags});
    reg().log.emplace_back(CallKind::Method, reg().methods.size() - 1);
}

void RegisterParamInfo(const InterfaceInfo& iface, const QString& operation,
                       const QString& parameter, const QString& externalName,
                       const QString& attributes, int flags)
{
    reg().params.push_back(
        ParamEntry{&iface, operation, parameter, externalName, attributes, flags});
    reg().log.emplace_back(CallKind::Param, reg().params.size() - 1);
}

void RegisterXSClass(const TypeInfo& cls, const QString& ns, const QString& name,
                     const QString& externalName)
{
    // The entry, its isClass flag and the log record go in together; the log takes size() - 1, so
    // it must come after the push.
    reg().types.push_back(TypeEntry{&cls, ns, name, externalName});
    reg().isClass.push_back(true);
    reg().log.emplace_back(CallKind::XSClass, reg().types.size() - 1);
}

void RegisterXSInfo(const TypeInfo& type, const QString& ns, const QString& name,
                    const QString& externalName)
{
    reg().types.push_back(TypeEntry{&type, ns, name, externalName});
    reg().isClass.push_back(false);
    reg().log.emplace_back(CallKind::XSInfo, reg().types.size() - 1);
}

void RegisterExternalPropName(const TypeInfo& cls, const QString& member, const QString& attribute)
{
    reg().propNames.push_back(PropNameEntry{&cls, member, attribute});
    reg().log.emplace_back(CallKind::PropName, reg().propNames.size() - 1);
}

// Extracts a quoted value from attribute text. For [ArrayItemName="item"] and the key
// ArrayItemName, the match is at 1 and the opening pattern is 15 long, so the value starts at 16,
// the closing quote is at 20 and mid(16, 4) gives item. A missing key or an unclosed quote gives a
// null string.
QString attributeValue(const QString& attributes, const QString& key)
{
    const QString open = key + QLatin1String("=\"");
    const qsizetype at = attributes.indexOf(open);
    if (at < 0)
        return {};
    const qsizetype from = at + open.size();
    const qsizetype to = attributes.indexOf(QLatin1Char('"'), from);
    return to < 0 ? QString() : attributes.mid(from, to - from);
}

namespace registry
{

qsizetype callCount()
{
    return static_cast<qsizetype>(reg().log.size());
}

// Rebuilds one Call per log record, so the result has callCount() elements. Interface records hold
// only an index, so their arguments show the entry's present values, not those at the time of the
// call.
std::vector<Call> calls()
{
    const Registry& r = reg();
    std::vector<Call> out;
    out.reserve(r.log.size());
    const auto flags = [](int f) { return QString::number(f); };
    for (const auto& [kind, i] : r.log) {
        switch (kind) {
        case CallKind::Interface: {
            const InterfaceEntry& e = r.interfaces[i];
            out.push_back(
                {QStringLiteral("RegisterInterface"), {text(e.info->name), e.ns, e.encoding}});
            break;
        }
        case CallKind::Action: {
            const InterfaceEntry& e = r.interfaces[i];
            out.push_back(
                {QStringLiteral("RegisterDefaultSOAPAction"), {text(e.info->name), e.action}});
            break;
        }
        case CallKind::Options:
            out.push_back({QStringLiteral("RegisterInvokeOptions"),
                           {text(r.interfaces[i].info->name), QStringLiteral("ioDocument")}});
            break;
        case CallKind::Method: {
            const MethodEntry& e = r.methods[i];
            out.push_back(
                {QStringLiteral("RegisterMethodInfo"),
                 {text(e.iface->name), e.operation, e.externalName, e.attributes, flags(e.flags)}});
            break;
        }
        case CallKind::Param: {
            const ParamEntry& e = r.params[i];
            out.push_back({QStringLiteral("RegisterParamInfo"),
                           {text(e.iface->name), e.operation, e.parameter, e.externalName,
                            e.attributes, flags(e.flags)}});
            break;
        }
        case CallKind::XSClass:
        case CallKind::XSInfo: {
            const TypeEntry& e = r.types[i];
            out.push_back({kind == CallKind::XSClass ? QStringLiteral("RegisterXSClass")
                                                     : QStringLiteral("RegisterXSInfo"),
                           {text(e.type->name), e.ns, e.name, e.externalName}});
            break;
        }
        case CallKind::PropName: {
            const PropNameEntry& e = r.propNames[i];
            out.push_back({QStringLiteral("RegisterExternalPropName"),
                           {text(e.cls->name), e.member, e.attribute}});
            break;
        }
        }
    }
    return out;
}

// Compares by name, unlike interfaceIndex; among entries with equal names the first registered
// wins. Returns null when there is none.
const InterfaceEntry* findInterface(const QString& name)
{
    for (const auto& e : reg().interfaces)
        if (name == QLatin1String(e.info->name))
            return &e;
    return nullptr;
}

std::vector<const InterfaceEntry*> interfaces()
{
    std::vector<const InterfaceEntry*> out;
    for (const auto& e : reg().interfaces)
        out.push_back(&e);
    return out;
}

const MethodEntry* methodInfo(const QString& iface, const QString& operation)
{
    for (const auto& e : reg().methods)
        if (e.operation == operation && iface == QLatin1String(e.iface->name))
            return &e;
    return nullptr;
}

const ParamEntry* paramInfo(const QString& iface, const QString& operation,
                            const QString& parameter)
{
    for (const auto& e : reg().params)
        if (e.parameter == parameter && e.operation == operation &&
            iface == QLatin1String(e.iface->name))
            return &e;
    return nullptr;
}

namespace
{
// Shared scan behind the class and type lookups. With classesOnly set, entries from RegisterXSInfo
// are skipped; otherwise both kinds compete and the earliest match wins.
template <class Pred> const TypeEntry* firstType(bool classesOnly, Pred pred)
{
    const Registry& r = reg();
    for (std::size_t i = 0; i < r.types.size(); ++i)
        if ((!classesOnly || r.isClass[i]) && pred(r.types[i]))
            return &r.types[i];
    return nullptr;
}
} // namespace

const TypeEntry* findClass(const QString& name)
{
    return firstType(true, [&](const TypeEntry& e) { return e.name == name; });
}

// Matches the name used in XML, as given by the entry's xmlName(), together with the exact
// namespace; the one-argument overload compares the registered name instead.
const TypeEntry* findClass(const QString& ns, const QString& xmlName)
{
    return firstType(true,
                     [&](const TypeEntry& e) { return e.ns == ns && e.xmlName() == xmlName; });
}

const TypeEntry* findType(const QString& name)
{
    return firstType(false, [&](const TypeEntry& e) { return e.name == name; });
}

const TypeEntry* findType(const QString& ns, const QString& xmlName)
{
    return firstType(false,
                     [&](const TypeEntry& e) { return e.ns == ns && e.xmlName() == xmlName; });
}

// Identity is the address of the description, so a distinct TypeInfo with the same name isn't
// found.
const TypeEntry* entryOf(const TypeInfo& type)
{
    return firstType(false, [&](const TypeEntry& e) { return e.type == &type; });
}

std::vector<const TypeEntry*> types()
{
    std::vector<const TypeEntry*> out;
    for (const auto& e : reg().types)
        out.push_back(&e);
    return out;
}

namespace
{
// Searches the member table of the type returned by declaring(), not that of cls itself.
const Member* memberOf(const TypeInfo& cls, const QString& member)
{
    const TypeInfo& d = cls.declaring();
    for (std::size_t i = 0; i < d.memberCount; ++i)
        if (member == QLatin1String(d.members[i].name))
            return &d.members[i];
    return nullptr;
}
} // namespace

// For callers that can't go on without an entry: throws SoapError where findInterface would return
// null.
const InterfaceEntry& registered(const InterfaceInfo& iface)
{
    const InterfaceEntry* e = findInterface(QString::fromUtf8(iface.name));
    if (!e)
        throw SoapError(
            QStringLiteral("interface %1 is not registered").arg(QString::fromUtf8(iface.name)));
    return *e;
}

// The declaring type's entry takes precedence over the type's own. An unregistered array takes the
// namespace of its item type, recursively for nested arrays; if nothing matches, the result is a
// null string.
QString namespaceOf(const TypeInfo& type)
{
    if (const TypeEntry* e = entryOf(type.declaring()))
        return e->ns;
    if (const TypeEntry* e = entryOf(type))
        return e->ns;
    if (type.kind == Kind::Array && type.item)
        return namespaceOf(*type.item);
    return {};
}

QString xmlNameOf(const TypeInfo& type)
{
    const TypeEntry* e = entryOf(type);
    return e ? e->xmlName() : QString::fromUtf8(type.xmlName);
}

// Returns -1 for an unknown member, which keeps it apart from a member whose flags are 0.
int memberFlags(const TypeInfo& cls, const QString& member)
{
    const Member* m = memberOf(cls, member);
    return m ? m->flags : -1;
}

// Picks the element name for array items: first an ArrayItemName attribute registered for the
// member, then the item type's registered XML name, then the one in its description. Members that
// are unknown or not arrays give a null string unless such an attribute exists.
QString itemName(const TypeInfo& cls, const QString& member)
{
    for (const auto& e : reg().propNames)
        if (e.member == member && (e.cls == &cls || e.cls == &cls.declaring())) {
            // An entry without a usable ArrayItemName doesn't end the search, since the same
            // member may have further entries carrying other attributes.
            const QString name = attributeValue(e.attribute, QStringLiteral("ArrayItemName"));
            if (!name.isEmpty())
                return name;
        }
    const Member* m = memberOf(cls, member);
    if (!m || m->type->kind != Kind::Array)
        return {};
    const TypeEntry* item = entryOf(*m->type->item);
    return item ? item->xmlName() : QString::fromUtf8(m->type->item->xmlName);
}

} // namespace registry

} // namespace soap

#pragma once

// The SOAP run time's registries: invokable interfaces with their namespaces, actions, message
// style and per-operation information, and the remotable types with their XML names. Each
// register call keeps what it is given, in call order; nothing is ever unregistered. Queries
// answer with the first matching registration. Everything runs on the thread that loads the
// library, as the registrations do.

#include "remotable.h"
#include "soap_export.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace soap
{

// Base of the bindings' interfaces.
class IInvokable
{
public:
    virtual ~IInvokable() = default;
};

enum class Direction : std::uint8_t { In, Var, Out };

struct Parameter {
    const char* name;
    const TypeInfo* type;
    Direction direction = Direction::In;
};

struct Operation {
    const char* name;
    const Parameter* params;
    std::size_t paramCount;
    const TypeInfo* result; // nullptr: no result
};

// How an interface's messages travel: SOAP envelopes, or a service's plain HTTP GET or POST
// binding (parameters as form fields, the result as a bare XML document).
enum class Transport : std::uint8_t { Soap, HttpGet, HttpPost };

// An invokable interface as the bindings declare it: name, GUID, the unit that declares it, its
// operations in interface order and its transport.
struct InterfaceInfo {
    const char* name;
    const char* guid;
    const char* unit;
    const Operation* operations;
    std::size_t operationCount;
    Transport transport = Transport::Soap;

    KALMO_SOAP_EXPORT const Operation* operation(const QString& opName) const;
};

enum class InvokeOption : std::uint8_t { Document };

// The registrations, as the bindings make them at load.
KALMO_SOAP_EXPORT void RegisterInterface(const InterfaceInfo& iface, const QString& ns,
                                         const QString& encoding);
KALMO_SOAP_EXPORT void RegisterDefaultSOAPAction(const InterfaceInfo& iface, const QString& action);
KALMO_SOAP_EXPORT void RegisterInvokeOptions(const InterfaceInfo& iface, InvokeOption option);
KALMO_SOAP_EXPORT void RegisterMethodInfo(const InterfaceInfo& iface, const QString& operation,
                                          const QString& externalName, const QString& attributes,
                                          int flags);
KALMO_SOAP_EXPORT void RegisterParamInfo(const InterfaceInfo& iface, const QString& operation,
                                         const QString& parameter, const QString& externalName,
                                         const QString& attributes, int flags);
KALMO_SOAP_EXPORT void RegisterXSClass(const TypeInfo& cls, const QString& ns, const QString& name,
                                       const QString& externalName);
KALMO_SOAP_EXPORT void RegisterXSInfo(const TypeInfo& type, const QString& ns, const QString& name,
                                      const QString& externalName);
KALMO_SOAP_EXPORT void RegisterExternalPropName(const TypeInfo& cls, const QString& member,
                                                const QString& attribute);

struct InterfaceEntry {
    const InterfaceInfo* info;
    QString ns;
    QString encoding;
    QString action; // the SOAPAction template ("%operationName%" stands for the operation)
    bool document = false;

    KALMO_SOAP_EXPORT QString soapAction(const QString& operation) const;
};

struct MethodEntry {
    const InterfaceInfo* iface;
    QString operation;
    QString externalName;
    QString attributes;
    int flags;
};

struct ParamEntry {
    const InterfaceInfo* iface;
    QString operation;
    QString parameter;
    QString externalName;
    QString attributes;
    int flags;
};

// A class (RegisterXSClass) or a type (RegisterXSInfo): what was registered and under which XML
// name (the external name where one was given, else the name).
struct TypeEntry {
    const TypeInfo* type;
    QString ns;
    QString name;
    QString externalName;

    QString xmlName() const { return externalName.isEmpty() ? name : externalName; }
};

struct PropNameEntry {
    const TypeInfo* cls;
    QString member;
    QString attribute;
};

// One register call, for listing: its name and its arguments as text (flags as decimal numbers).
struct Call {
    QString name;
    QStringList arguments;
};

namespace registry
{

KALMO_SOAP_EXPORT std::vector<Call> calls();
KALMO_SOAP_EXPORT qsizetype callCount();

KALMO_SOAP_EXPORT const InterfaceEntry* findInterface(const QString& name);
KALMO_SOAP_EXPORT std::vector<const InterfaceEntry*> interfaces();
KALMO_SOAP_EXPORT const MethodEntry* methodInfo(const QString& iface, const QString& operation);
KALMO_SOAP_EXPORT const ParamEntry* paramInfo(const QString& iface, const QString& operation,
                                              const QString& parameter);

KALMO_SOAP_EXPORT const TypeEntry* findClass(const QString& name);
KALMO_SOAP_EXPORT const TypeEntry* findClass(const QString& ns, const QString& xmlName);
KALMO_SOAP_EXPORT const TypeEntry* findType(const QString& name); // classes and types
KALMO_SOAP_EXPORT const TypeEntry* findType(const QString& ns, const QString& xmlName);
KALMO_SOAP_EXPORT const TypeEntry* entryOf(const TypeInfo& type); // its first registration
KALMO_SOAP_EXPORT std::vector<const TypeEntry*> types();          // classes and types, in order

// The registration of an interface (throws SoapError when it has none); the namespace of a
// class's members, an array's items or an enumeration (its registration's); a type's XML name.
KALMO_SOAP_EXPORT const InterfaceEntry& registered(const InterfaceInfo& iface);
KALMO_SOAP_EXPORT QString namespaceOf(const TypeInfo& type);
KALMO_SOAP_EXPORT QString xmlNameOf(const TypeInfo& type);

// A member's flag word (-1: no such member) and the element name of its array items (the
// registered [ArrayItemName=...] attribute, else the item type's XML name).
KALMO_SOAP_EXPORT int memberFlags(const TypeInfo& cls, const QString& member);
KALMO_SOAP_EXPORT QString itemName(const TypeInfo& cls, const QString& member);

} // namespace registry

// The value of Key in an attribute text such as [Namespace="urn:x"] or [ArrayItemName="Item"].
KALMO_SOAP_EXPORT QString attributeValue(const QString& attributes, const QString& key);

} // namespace soap

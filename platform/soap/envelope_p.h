#pragma once

// What the envelope writer and reader share: the SOAP 1.1 namespaces and the registered
// information of a parameter.

#include "registry.h"

#include <QString>

namespace soap::detail
{

inline const QString soapNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
inline const QString soapEncodingNs = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
inline const QString xsiNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
inline const QString xsdNs = QStringLiteral("http://www.w3.org/2001/XMLSchema");

// A parameter's (or the result's) element name, flag word and array item name.
struct ParamInfo {
    QString element;
    int flags = 0;
    QString itemName;
};

ParamInfo paramInfo(const InterfaceInfo& iface, const Operation& op, const QString& param,
                    const TypeInfo* type);

// The parameter of op named name, or nullptr.
const Parameter* parameter(const Operation& op, const QString& name);

// Refuses an interface whose messages are not SOAP envelopes.
void requireSoap(const InterfaceInfo& iface);

} // namespace soap::detail

#pragma once

// The web-service bindings: data contracts, interfaces and their registration with the SOAP run
// time. The classes are generated from the definitions in defs/ by wsgen.py at build time.

#include "registry.h"
#include "schema.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace ws
{

// A binding unit: what it declares and the function that registers it.
struct Unit {
    const char* name;
    const soap::TypeInfo* const* types; // in registration order
    std::size_t typeCount;
    const soap::InterfaceInfo* const* interfaces;
    std::size_t interfaceCount;
    void (*registrar)();
};

// Every unit, in load order: the shared transport contracts, the four transport services, the
// tracking provider, the seven small services.
const std::vector<Unit>& units();
const Unit* findUnit(const QString& name);

// A unit as a module for the schema and WSDL writers.
soap::Module moduleOf(const Unit& unit);

// Registers every unit in load order and applies the envelope size limit setting
// (KALMO_SOAP_MAX_ENVELOPE_MB or max_envelope_mb in [soap]; 64 by default). The library calls it
// once at load.
void registerAll();

// The namespace a definition key stands for: a literal URN, a service namespace (a setting) or a
// data-contract path under the data-contract base (a setting).
QString namespaceOf(QStringView key);

// A SOAPAction template made of a namespace and what follows it ("/%operationName%"), with one
// slash between them where the namespace ends in one.
QString joinAction(const QString& ns, const QString& tail);

} // namespace ws

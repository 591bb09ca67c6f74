#pragma once

// XML schema and WSDL 1.1 descriptions of a binding module, derived from its registrations: every
// class, array and enumeration that the module's operations and types reach, grouped by their
// registered namespaces; the operations' wrapper elements in the interface's namespace.

#include "registry.h"
#include "soap_export.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace soap
{

struct Module {
    QString name;
    std::vector<const TypeInfo*> types;
    std::vector<const InterfaceInfo*> interfaces;
};

struct SchemaDocument {
    QString fileName; // NAME.xsd: the entry document that imports the others; NAME-N.xsd
    QString ns;       // target namespace (empty for the entry document)
    QByteArray xml;
};

KALMO_SOAP_EXPORT std::vector<SchemaDocument> schemaDocuments(const Module& module);
KALMO_SOAP_EXPORT QByteArray wsdlDocument(const Module& module);

// XSD names of the primitive types ("xs:int" ...), for writers of xsi:type.
KALMO_SOAP_EXPORT QString xsdName(const TypeInfo& primitive);

} // namespace soap

#pragma once

// SOAP 1.1 messages of the registered interfaces, written and read from the registrations alone:
// the interface's namespace, message style and encoding; per-operation and per-parameter
// information; the classes' and types' namespaces and XML names; the members' flags and the item
// names of their arrays.
//
// Document/literal: the body holds an element named after the operation (the response: the
// operation's name followed by Response) in the interface's namespace, with one child element per
// parameter, qualified in that namespace unless the parameter is unqualified. RPC: the same
// wrapper, parameters unqualified and typed with xsi:type. A data contract's members are elements
// in its class's namespace (no namespace when unqualified), written only when specified; a member
// set to nothing is xsi:nil when nillable and left out otherwise; arrays are a wrapper element
// holding one element per item (named by the member's item name, in the array's namespace), or,
// for unbounded members, the items directly.

#include "registry.h"
#include "remotable.h"
#include "soap_export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace soap
{

// One parameter (or the result) of a message: left out, nil, or a value. Scalars are their XML
// text; objects and arrays of objects are owned by the message.
struct KALMO_SOAP_EXPORT Value {
    enum class State : std::uint8_t { Absent, Nil, Set };
    State state = State::Absent;
    QString text;
    std::unique_ptr<Remotable> object;
    QStringList items;
    std::vector<std::unique_ptr<Remotable>> objects;

    static Value scalar(QString text);
    static Value of(std::unique_ptr<Remotable> object);
    static Value nil();
};

// A request holds the in and var parameters, in order; a response the result (under its element
// name, see resultName) followed by the var and out parameters, in order.
struct Message {
    const InterfaceInfo* iface = nullptr;
    const Operation* operation = nullptr;
    bool response = false;
    std::vector<std::pair<QString, Value>> values;
};

// A SOAP Fault read in place of a message: the service's faultcode, faultstring, faultactor and
// the markup inside its detail element (empty where the fault has none).
class KALMO_SOAP_EXPORT SoapFault : public SoapError
{
public:
    SoapFault(const QString& code, const QString& text, const QString& actor,
              const QString& detail);
    QString code;
    QString text;
    QString actor;
    QString detail;
};

// The envelope of a message, encoded as the interface names (UTF-8 when it names none). Throws
// SoapError on a value XML 1.0 cannot carry (control characters other than tab, line feed and
// carriage return, U+FFFE, U+FFFF, lone surrogates), naming the parameter or member; a carriage
// return is written as &#13; so that it reads back as itself.
KALMO_SOAP_EXPORT QByteArray writeMessage(const Message& message);

// Reads an envelope of one of iface's operations (a request, or with response the answer).
// Strict: throws SoapError on anything the registrations do not describe (see
// docs/webservices.md for the list), SoapFault on a SOAP Fault. An envelope larger than
// maxEnvelopeSize() is refused before any parsing.
KALMO_SOAP_EXPORT Message readMessage(const QByteArray& envelope, const InterfaceInfo& iface,
                                      bool response = false);

// The size limit of readMessage, in bytes (64 MB unless set; 0 or less refuses every envelope,
// the state of a limit setting that could not be read).
constexpr qint64 defaultMaxEnvelopeSize = qint64(64) * 1024 * 1024;
KALMO_SOAP_EXPORT void setMaxEnvelopeSize(qint64 bytes);
KALMO_SOAP_EXPORT qint64 maxEnvelopeSize();

// Texts longer than this many characters are taken from the envelope's bytes once the parser is
// done with them, so that a large value is never held twice. Tests and the fuzz run set 0 to take
// every text that way and compare.
KALMO_SOAP_EXPORT void setLargeTextThreshold(qsizetype characters);

// The element name of an operation's result: the registered ReturnName, else "return" for RPC
// and the operation's name followed by Result for document messages.
KALMO_SOAP_EXPORT QString resultName(const InterfaceInfo& iface, const Operation& operation);

// A request with every parameter and every member specified (nested contracts to a few levels;
// deeper contracts and a contract already being filled are left nil or out).
KALMO_SOAP_EXPORT Message exampleRequest(const InterfaceInfo& iface, const Operation& operation);

KALMO_SOAP_EXPORT bool equal(const Value& a, const Value& b);
KALMO_SOAP_EXPORT bool equal(const Message& a, const Message& b);

} // namespace soap

/*
 * Resolves the short keys that stand for XML namespaces into full URIs, and finds, packages and
 * registers the binding units. The configurable parts are read into one shared settings object on
 * first use, so every later lookup works from the same values. Registration takes the envelope
 * limit from that object and sets it before running each unit's registrar in the order of the unit
 * list.
 */
#include "webservices.h"

#include "envelope.h"

#include <QSettings>

namespace ws
{

namespace
{

// A namespace that is an address: the environment first, then the library's settings file
// (Kalmo/kalmo_fluxo.ini in the user's configuration folder, section [soap]), else the default.
struct Settings {
    QString dataContractBase;
    QString serializationArrays;
    QString message;
    QString customer;
    QString service;      // the transport-management services
    QString tracking;     // the vehicle-tracking provider
    QString invoiceData;  // the invoice-data service
    QString routing;      // the route-planning service
    QString traceability; // the meat-cut traceability reader
    QString paymentCard;  // the freight payment-card service
    QString maxEnvelope;  // the largest envelope the reader takes, in megabytes

    Settings()
    {
        const QSettings file(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kalmo"),
                             QStringLiteral("kalmo_fluxo"));
        // A variable that is set but empty still wins over the file and the default, giving an
        // empty string.
        const auto get = [&file](const char* env, const char* key, const char* fallback) {
            if (qEnvironmentVariableIsSet(env))
                return qEnvironmentVariable(env);
            return file
                .value(QLatin1String("soap/") + QLatin1String(key), QString::fromUtf8(fallback))
                .toString();
        };
        const char* dotNet = "http://tempuri.org/";
        // Paths are appended to this base with no separator, so an override must keep the trailing
        // slash.
        dataContractBase = get("KALMO_SOAP_DATA_CONTRACT_BASE", "data_contract_base",
                               "http://schemas.datacontract.org/2004/07/");
        serializationArrays = get("KALMO_SOAP_ARRAYS_NAMESPACE", "arrays_namespace",
                                  "http://schemas.microsoft.com/2003/10/Serialization/Arrays");
        message = get("KALMO_SOAP_MESSAGE_NAMESPACE", "message_namespace",
                      "http://schemas.microsoft.com/Message");
        customer = get("KALMO_SOAP_CUSTOMER", "customer", "Cliente");
        service = get("KALMO_SOAP_SERVICE_NAMESPACE", "service_namespace", dotNet);
        tracking = get("KALMO_SOAP_TRACKING_NAMESPACE", "tracking_namespace", dotNet);
        invoiceData = get("KALMO_SOAP_INVOICE_DATA_NAMESPACE", "invoice_data_namespace", dotNet);
        routing = get("KALMO_SOAP_ROUTING_NAMESPACE", "routing_namespace", dotNet);
        traceability = get("KALMO_SOAP_TRACEABILITY_NAMESPACE", "traceability_namespace", dotNet);
        paymentCard = get("KALMO_SOAP_PAYMENT_CARD_NAMESPACE", "payment_card_namespace", dotNet);
        // Kept as text; registerAll parses it and so can tell a malformed number from a valid one.
        maxEnvelope = get("KALMO_SOAP_MAX_ENVELOPE_MB", "max_envelope_mb", "64");
    }
};

// Built on the first call and kept until the process ends, so changes to the environment or the
// file after that have no effect.
const Settings& settings()
{
    static const Settings s;
    return s;
}

} // namespace

QString namespaceOf(QStringView key)
{
    if (key.contains(u':'))
        return key.toString();
    const Settings& s = settings();
    if (key == u"servico")
        return s.service;
    if (key == u"rastreamento")
        return s.tracking;
    if (key == u"dadosnfe")
        return s.invoiceData;
    if (key == u"roteirizacao")
        return s.routing;
    if (key == u"rastreabilidade")
        return s.traceability;
    if (key == u"cartaofrete")
        return s.paymentCard;
    if (key == u"SerializationArrays")
        return s.serializationArrays;
    if (key == u"Message")
        return s.message;
    if (key == u"RestCustomer")
        return s.dataContractBase + QLatin1String("Dominio.ObjetosDeValor.WebService.Rest.") +
               s.customer;
    // These keys are already whole paths below the base, so they must be caught before the final
    // return adds its prefix.
    if (key == u"Dominio.Enumeradores" || key == u"VOZ.WebService")
        return s.dataContractBase + key.toString();
    if (key == u"ObjetosDeValor")
        return s.dataContractBase + QLatin1String("Dominio.ObjetosDeValor");
    return s.dataContractBase + QLatin1String("Dominio.ObjetosDeValor.") + key.toString();
}

QString joinAction(const QString& ns, const QString& tail)
{
    if (ns.endsWith(QLatin1Char('/')) && tail.startsWith(QLatin1Char('/')))
        return ns + tail.mid(1);
    return ns + tail;
}

// The match is exact and case-sensitive. The pointer refers to an element of the shared unit list,
// so the caller must not delete it, and must check for null.
const Unit* findUnit(const QString& name)
{
    for (const Unit& u : units())
        if (name == QLatin1String(u.name))
            return &u;
    return nullptr;
}

soap::Module moduleOf(const Unit& unit)
{
    soap::Module m{QString::fromUtf8(unit.name), {}, {}};
    m.types.assign(unit.types, unit.types + unit.typeCount);
    m.interfaces.assign(unit.interfaces, unit.interfaces + unit.interfaceCount);
    return m;
}

void registerAll()
{
    // A limit that is not a positive whole number of megabytes makes the reader refuse every
    // envelope, naming the setting, rather than read without one.
    bool ok = false;
    const qint64 mb = settings().maxEnvelope.trimmed().toLongLong(&ok);
    // "64" becomes 67108864 bytes. Values such as "64MB", "0" or "4097" all become 0; an excessive
    // number is not clamped to 4096.
    soap::setMaxEnvelopeSize(ok && mb > 0 && mb <= 4096 ? mb * 1024 * 1024 : 0);
    for (const Unit& u : units())
        u.registrar();
}

} // namespace ws

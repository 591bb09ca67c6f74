// Messages written from the registrations and read back: round trips over a table of operations,
// the wire form of nil, unspecified and unqualified members, array items and encodings, and
// ownership (this test also runs under AddressSanitizer: every owned object freed exactly once).

#include "envelope.h"
#include "webservices.h"
#include "ws_atm.h"
#include "ws_pamcard.h"
#include "ws_ravex.h"
#include "ws_transporte.h"

#include <QTest>

using namespace soap;

namespace
{

// Gives the InterfaceInfo the registry entry points to, not a copy. The name has to belong to a
// registered interface, so this works only once initTestCase() has run registerAll().
const InterfaceInfo& iface(const char* name)
{
    return *registry::findInterface(QString::fromLatin1(name))->info;
}

// Finds the operation within iface(), so the same condition holds: the interface must be
// registered and must have an operation of this name.
const Operation& op(const char* ifaceName, const char* operation)
{
    return *iface(ifaceName).operation(QString::fromLatin1(operation));
}

// Starts a message with no values; the tests append them as pairs of parameter name and Value.
// Both pointers lead into the registered data, so comparing a message with one read back starts
// from the same interface and operation.
Message request(const char* ifaceName, const char* operation)
{
    Message m;
    m.iface = &iface(ifaceName);
    m.operation = &op(ifaceName, operation);
    return m;
}

} // namespace

// Each test builds a Message, writes it with writeMessage(), checks the bytes and mostly reads
// them back with readMessage() to compare with equal(). Around each test function and data row,
// init() and cleanup() compare the count of live Remotable objects, so an object leaked by the
// setters, the reader or the writer fails the row that leaked it.
class TestSoapEnvelope : public QObject
{
    Q_OBJECT

    qint64 m_live = 0;

private slots:
    // Runs once before the other slots. The lookups in iface() and op() depend on it.
    void initTestCase() { ws::registerAll(); }
    // The count is taken as a baseline instead of being expected to be zero, so objects that were
    // already alive do not fail the test.
    void init() { m_live = Remotable::liveObjects(); }
    // Runs after the test function has returned and its local messages are destroyed. Anything
    // still counted above the baseline was never released.
    void cleanup() { QCOMPARE(Remotable::liveObjects(), m_live); }

    // Example requests (every member specified: nested contracts, arrays of contracts and of
    // strings, enumerations, decimals, date-times) written and read back equal.
    void examples_data()
    {
        // The column names and types must match the QFETCH lines in examples().
        QTest::addColumn<QString>("iface");
        QTest::addColumn<QString>("operation");
        const char* rows[][2] = {
            {"ICargas", "AdicionarCarga"},     // a large contract, nested to three levels
            {"ICargas", "RecebimentoBooking"}, // required members
            {"ICargas", "AtualizarPLPeObejtoPostalCorreios"}, // an array of contracts
            {"ICargas", "AgruparCargas"},                     // an array of int
            {"ICargas", "AverbarCarga"},                      // enumeration and decimal parameters
            {"INFe", "EnviarImagemCanhoto"},                  // a nillable date-time parameter
            {"INFe", "EnviarArquivoXMLNFe"},                  // a byte stream
            {"ICTe", "EnviarCCe"},
            {"IMDFe", "SolicitarEmissaoMDFe"},
            {"SiviraFullWebServiceSoap", "ImportarViagemPlanejada"},
            {"SiviraFullWebServiceSoap", "ImportarCliente"},
            {"ISDMCep", "AS_GetRecords"},       // RPC, anyType, in-out parameters
            {"ATMWebSvrPortType", "averbaATM"}, // RPC, ISO-8859-1
            {"WSTransacional", "execute"},      // unbounded, unqualified members
            {"LeitorCarnesWS", "xml"},
        };
        // The row is named after both strings, for example ICargas.AdicionarCarga, so a single
        // operation can be picked on the command line.
        for (const auto& r : rows)
            QTest::newRow(QByteArray(r[0]) + "." + r[1])
                << QString::fromLatin1(r[0]) << QString::fromLatin1(r[1]);
    }

    void examples()
    {
        // This local variable hides the helper function iface(), which is why the interface is
        // looked up in the registry directly below.
        QFETCH(QString, iface);
        QFETCH(QString, operation);
        const InterfaceInfo& i = *registry::findInterface(iface)->info;
        const Message sent = exampleRequest(i, *i.operation(operation));
        const QByteArray wire = writeMessage(sent);
        const Message got = readMessage(wire, i);
        // On failure the envelope itself is the message, cut to 3000 bytes because the large
        // contracts make long ones.
        QVERIFY2(equal(sent, got), wire.left(3000).constData());
        // Writing the read message again must give the same bytes. This also catches differences
        // in order, prefixes or nil marks that equal() might not report.
        QCOMPARE(writeMessage(got), wire);
    }

    // Unspecified members are left out; members set to nothing are nil when nillable and left
    // out otherwise; array items carry their item names and namespaces.
    void nilAndUnspecified()
    {
        Message m = request("ICargas", "AdicionarCargaCompleta");
        // The plain pointer serves only to fill the object. Ownership passes to the message when
        // the pointer is wrapped in a unique_ptr further down.
        auto* carga = new ws::transporte::CargaIntegracaoCompleta2;
        carga->setNumeroCarga("N1");
        // Calling a setter marks the member as specified even when the value is null. That
        // separates a nil element from one that is left out, and the reader must restore the
        // difference.
        carga->setFilial(nullptr);                  // nillable contract set to nothing
        carga->setFecharCargaAutomaticamente(true); // boolean?
        carga->setPedidos({});                      // nillable array set to nothing
        m.values.emplace_back("cargaIntegracaoCompleta",
                              Value::of(std::unique_ptr<Remotable>(carga)));
        const QString wire = QString::fromUtf8(writeMessage(m));
        // The checks start at the colon so that they do not depend on the namespace prefix the
        // writer picks.
        QVERIFY(wire.contains(":NumeroCarga>N1<"));
        QVERIFY(wire.contains(":Filial xsi:nil=\"true\"/>"));
        QVERIFY(wire.contains(":Pedidos xsi:nil=\"true\"/>"));
        QVERIFY(!wire.contains("DataCriacaoCarga")); // never set
        QVERIFY(!wire.contains("NumeroPreCarga"));
        const Message back = readMessage(wire.toUtf8(), iface("ICargas"));
        QVERIFY(equal(m, back));
        const auto& c = static_cast<const ws::transporte::CargaIntegracaoCompleta2&>(
            *back.values[0].second.object);
        // Filial comes back specified but null, while DataCriacaoCarga comes back unspecified. A
        // reader that treated nil as absent would lose the first case.
        QVERIFY(c.Filial_Specified() && !c.Filial());
        QVERIFY(!c.DataCriacaoCarga_Specified());
        QVERIFY(c.FecharCargaAutomaticamente());

        // A required member (Booking's) is always written: its contract set to nothing is nil.
        Message b = request("ICargas", "RecebimentoBooking");
        auto* booking = new ws::transporte::Booking2;
        booking->setStatus(nullptr);
        b.values.emplace_back("booking", Value::of(std::unique_ptr<Remotable>(booking)));
        const QString bwire = QString::fromUtf8(writeMessage(b));
        QVERIFY(bwire.contains(":Status xsi:nil=\"true\"/>"));
        // ModeOfTransport is never set here, yet it is written with its default value 0, because a
        // required member cannot be left out.
        QVERIFY(bwire.contains(":ModeOfTransport>0<"));
    }

    void arrayItems()
    {
        Message m = request("ICargas", "AdicionarCarga");
        auto* carga = new ws::transporte::CargaIntegracao2;
        carga->setChavesCTes({"A", "B"});
        m.values.emplace_back("cargaIntegracao", Value::of(std::unique_ptr<Remotable>(carga)));
        const QString wire = QString::fromUtf8(writeMessage(m));
        // The back reference \1 demands the same prefix on both items and their closing tags. The
        // prefix is captured, and the next check ties it to its namespace: if it is ns3, the
        // envelope must hold xmlns:ns3 with the arrays' address.
        QRegularExpression item("<(ns\\d+):string>A</\\1:string><\\1:string>B</\\1:string>");
        QVERIFY2(wire.contains(item), qPrintable(wire));
        const QString prefix = item.match(wire).captured(1);
        QVERIFY(wire.contains("xmlns:" + prefix +
                              "=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\""));

        // Unbounded unqualified items sit directly in the request, named after the member.
        Message e = request("WSTransacional", "execute");
        auto* req = new ws::pamcard::requestTO;
        auto* f1 = new ws::pamcard::fieldTO;
        f1->setkey("viagem.id");
        f1->setvalue("7");
        // The second item has no member set and must still appear, as an empty fields element;
        // dropping it would change the length of the array. The request object takes over both
        // pointers.
        req->setfields({f1, new ws::pamcard::fieldTO});
        // Set after fields but expected before it in the envelope: the order of the elements does
        // not follow the order of the setter calls.
        req->setcontext("FindTrip");
        e.values.emplace_back("arg0", Value::of(std::unique_ptr<Remotable>(req)));
        const QString pam = QString::fromUtf8(writeMessage(e));
        QVERIFY2(pam.contains("<arg0><context>FindTrip</context><fields><key>viagem.id</"
                              "key><value>7</value></fields><fields/></arg0>"),
                 qPrintable(pam));
        QVERIFY(equal(e, readMessage(pam.toUtf8(), iface("WSTransacional"))));
    }

    // Responses: the registered return name, the dataset's schema element copied as markup.
    void responses()
    {
        Message r = request("WSTransacional", "execute");
        // Without this flag the message is written as a request, where the return value has no
        // place.
        r.response = true;
        Value items;
        // This Value is assembled by hand, not by Value::of() or Value::scalar(), so its state has
        // to be marked as set explicitly.
        items.state = Value::State::Set;
        auto* f = new ws::pamcard::fieldTO;
        f->setkey("k");
        items.objects.emplace_back(f);
        r.values.emplace_back("return", std::move(items));
        const QByteArray wire = writeMessage(r);
        QVERIFY2(wire.contains("<return><fields><key>k</key></fields></return>"),
                 wire.mid(wire.indexOf("<soap:Body")).constData());
        // The last argument makes the reader expect a response; it has to agree with the flag set
        // on the written message.
        QVERIFY(equal(r, readMessage(wire, iface("WSTransacional"), true)));

        Message d = request("SiviraFullWebServiceSoap", "sgrAdicionarProgramacao");
        d.response = true;
        auto* result = new ws::ravex::sgrAdicionarProgramacaoResult;
        result->setReturnID(3);
        auto* dataset = new ws::ravex::ReturnDataset;
        // The schema is held as markup, so it must arrive unescaped and with the same bytes, its
        // own namespace declaration included.
        dataset->setschema(
            XmlDocument{"<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" id=\"t\"/>"});
        result->setReturnDataset(dataset);
        d.values.emplace_back("sgrAdicionarProgramacaoResult",
                              Value::of(std::unique_ptr<Remotable>(result)));
        const QByteArray dwire = writeMessage(d);
        QVERIFY2(
            dwire.contains("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" id=\"t\"/>"),
            dwire.constData());
        const Message back = readMessage(dwire, iface("SiviraFullWebServiceSoap"), true);
        const auto& got = static_cast<const ws::ravex::sgrAdicionarProgramacaoResult&>(
            *back.values[0].second.object);
        // The pointer dataset is still valid here because d owns result, which in turn owns the
        // dataset.
        QCOMPARE(got.ReturnDataset()->schema().xml, dataset->schema().xml);
        QVERIFY(equal(d, back));
    }

    // The interface's encoding: ISO-8859-1 carries characters outside Latin-1 as references.
    void encodings()
    {
        Message m = request("ATMWebSvrPortType", "averbaNFe");
        for (const char* p : {"usuario", "senha", "codatm"})
            m.values.emplace_back(QString::fromLatin1(p), Value::scalar("x"));
        // Each part takes another path: ç and ã exist in Latin-1 and become the single bytes E7
        // and E3, € is U+20AC and becomes the decimal reference 8364, and the angle brackets are
        // escaped because this parameter is text, not markup.
        m.values.emplace_back("xmlNFe", Value::scalar(QString::fromUtf8("ação € <nota/>")));
        const QByteArray wire = writeMessage(m);
        QVERIFY(wire.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
        QVERIFY2(wire.contains("a\xe7\xe3o &#8364; &lt;nota/&gt;"),
                 wire.mid(wire.indexOf("<soap:Body")).toHex().constData());
        QVERIFY(wire.contains("xsi:type=\"xs:string\""));
        QVERIFY(equal(m, readMessage(wire, iface("ATMWebSvrPortType"))));
        // A second interface shows that the declared encoding follows the interface and is not
        // fixed in the writer.
        const QByteArray utf8 =
            writeMessage(exampleRequest(iface("WSTransacional"), op("WSTransacional", "execute")));
        QVERIFY(utf8.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    }

    void badInput_data()
    {
        QTest::addColumn<QByteArray>("envelope");
        // The rows share this valid frame, so what is wrong lies in the operation element alone.
        const QByteArray head =
            "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>";
        const QByteArray tail = "</s:Body></s:Envelope>";
        QTest::newRow("not xml") << QByteArray("<s:Envelope");
        QTest::newRow("no body") << QByteArray(
            "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"/>");
        // Autenticar is an operation of the interface, so only the namespace can cause the
        // refusal. The next row is the reverse: the right namespace with a name that does not
        // exist.
        QTest::newRow("other namespace") << head + "<Autenticar xmlns=\"urn:other\"/>" + tail;
        QTest::newRow("unknown operation") << head + "<Nada xmlns=\"http://tempuri.org/\"/>" + tail;
        QTest::newRow("unknown parameter")
            << head + "<Autenticar xmlns=\"http://tempuri.org/\"><x/></Autenticar>" + tail;
        // Nada inherits the default namespace from the operation element, so it is refused for its
        // name and not for its namespace.
        QTest::newRow("unknown member")
            << head +
                   "<ImportarCliente "
                   "xmlns=\"http://tempuri.org/\"><Cliente><Nada/></Cliente></ImportarCliente>" +
                   tail;
        // The decimal separator in XML is a point whatever the locale, so 1,5 must not be read as
        // 1.5 or cut to 1.
        QTest::newRow("bad decimal") << head +
                                            "<ImportarCliente "
                                            "xmlns=\"http://tempuri.org/\"><Cliente><Latitude>1,5</"
                                            "Latitude></Cliente></ImportarCliente>" +
                                            tail;
    }

    void badInput()
    {
        QFETCH(QByteArray, envelope);
        // Only the exception type is checked: no exception, or one of another type, fails the row.
        QVERIFY_THROWS_EXCEPTION(SoapError,
                                 readMessage(envelope, iface("SiviraFullWebServiceSoap")));
    }
};

QTEST_GUILESS_MAIN(TestSoapEnvelope)
#include "tst_soapenvelope.moc"

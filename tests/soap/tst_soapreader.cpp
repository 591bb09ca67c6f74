// The strict reader over hostile and broken envelopes (files in envelopes/): each refused with a
// message that names what is wrong; headers, faults and the var and out parameters of RPC
// answers read; the size limit; long texts taken from the envelope's bytes read the same as short
// ones; the writer's refusals of what XML cannot carry.

#include "envelope.h"
#include "webservices.h"
#include "ws_ravex.h"

#include <QTest>

using namespace soap;

namespace
{

const InterfaceInfo& iface(const char* name)
{
    return *registry::findInterface(QString::fromLatin1(name))->info;
}

QByteArray fixture(const QString& name)
{
    QFile f(QCoreApplication::applicationDirPath() + QStringLiteral("/" KALMO_ENVELOPES "/") +
            name + QStringLiteral(".xml"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("no fixture %s", qPrintable(name));
    return f.readAll();
}

// The message of what reading throws, empty when it reads.
QString readError(const QByteArray& envelope, const char* ifaceName, bool response)
{
    try {
        readMessage(envelope, iface(ifaceName), response);
    } catch (const SoapError& e) {
        return e.message();
    }
    return {};
}

} // namespace

class TestSoapReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ws::registerAll(); }
    void cleanup()
    {
        setLargeTextThreshold(64 * 1024);
        setMaxEnvelopeSize(defaultMaxEnvelopeSize);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("iface");
        QTest::addColumn<bool>("response");
        QTest::addColumn<QString>("message");
        const auto row = [](const char* file, const char* i, bool response, const char* message) {
            QTest::newRow(file) << QString::fromLatin1(file) << QString::fromLatin1(i) << response
                                << QString::fromUtf8(message);
        };
        const char* ravex = "SiviraFullWebServiceSoap";
        // Values the sender never sent, or sent wrong.
        row("membro-obrigatorio-ausente", ravex, false,
            "Cliente lacks its required member Latitude");
        row("nil-nao-anulavel", ravex, false, "member Latitude of Cliente may not be nil");
        row("membro-decimal-invalido", ravex, false,
            "member Latitude of Cliente: \"1,5\" is not a valid decimal");
        row("parametro-int-invalido", ravex, false,
            "parameter IdUnidade of sgrCancelaProgramacao: \"abc\" is not a valid int");
        row("lista-int-invalida", "ICargas", false,
            "parameter ProtocoloCargas of AgruparCargas: \"abc\" is not a valid int");
        row("base64-invalido", "INFe", false,
            "parameter arquivo of EnviarArquivoXMLNFe: \"!!!\" is not a valid StreamBody");
        // Sent twice, out of order, or in a namespace of someone else's.
        row("membro-duas-vezes", ravex, false, "member Nome of Cliente is sent twice");
        row("membro-fora-de-ordem", ravex, false,
            "member Latitude of Cliente comes after member Longitude");
        row("parametro-duas-vezes", ravex, false,
            "parameter Login of Autenticar is sent twice or out of order");
        row("membro-outro-namespace", ravex, false,
            "member Nome of Cliente is in namespace \"urn:evil\", not \"http://tempuri.org/\"");
        row("parametro-outro-namespace", ravex, false,
            "parameter Login of Autenticar is in namespace \"urn:evil\"");
        row("operacao-outro-namespace", ravex, false,
            "operation element {urn:evil}Autenticar: not in the namespace of "
            "SiviraFullWebServiceSoap");
        // The envelope's own structure.
        row("truncado", ravex, false, "the envelope ends before its elements are closed");
        row("lixo-apos-operacao", ravex, false, "text \"lixo\" in the Body");
        row("segunda-operacao", ravex, false,
            "a second element {http://tempuri.org/}Autenticar in the Body");
        row("elemento-apos-envelope", ravex, false, "not well-formed XML");
        row("dtd-entidade-interna", ravex, false, "document type declaration (DTD) is not allowed");
        row("dtd-entidade-externa", ravex, false, "document type declaration (DTD) is not allowed");
        row("instrucao-de-processamento", ravex, false, "processing instruction is not allowed");
        row("soap12", ravex, false,
            "a SOAP 1.2 envelope (namespace http://www.w3.org/2003/05/soap-envelope)");
        row("codificacao-desconhecida", ravex, false,
            "encoding windows-1252 is not read: envelopes are UTF-8 or ISO-8859-1");
        row("cabecalho-obrigatorio", ravex, true,
            "header entry {urn:sessao}Sessao must be understood");
        row("falha-sem-faultstring", ravex, true, "a Fault without faultcode and faultstring");
    }

    void refused()
    {
        QFETCH(QString, file);
        QFETCH(QString, iface);
        QFETCH(bool, response);
        QFETCH(QString, message);
        const QByteArray envelope = fixture(file);
        for (const qsizetype threshold : {qsizetype(64 * 1024), qsizetype(0)}) {
            setLargeTextThreshold(threshold);
            const QString error = readError(envelope, iface.toLatin1().constData(), response);
            QVERIFY2(error.contains(message), qPrintable(file + QStringLiteral(": ") + error));
        }
    }

    // Read alike whether their texts are copied from the parser or taken from the bytes:
    // references, a carriage return sent as &#13;, CDATA, comments, a header to skip.
    void read_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("response");
        QTest::newRow("cliente") << "cliente-valido" << false;
        QTest::newRow("cabecalho") << "cabecalho" << true;
    }

    void read()
    {
        QFETCH(QString, file);
        QFETCH(bool, response);
        const QByteArray envelope = fixture(file);
        const InterfaceInfo& i = iface("SiviraFullWebServiceSoap");
        const Message copied = readMessage(envelope, i, response);
        setLargeTextThreshold(0);
        const Message taken = readMessage(envelope, i, response);
        QVERIFY(equal(copied, taken));
        // The same after the BOM some services put first.
        QVERIFY(equal(copied, readMessage("\xEF\xBB\xBF" + envelope, i, response)));
        setLargeTextThreshold(64 * 1024);
        if (file == QLatin1String("cliente-valido")) {
            const auto& c = static_cast<const ws::ravex::Cliente&>(*copied.values[2].second.object);
            QCOMPARE(c.Nome(), QString::fromUtf8("Frigorífico & Cia"));
            QCOMPARE(c.Endereco(), QString("Rua 1\r\nSala 2"));
            QCOMPARE(c.Email(), QString("a<b>@x"));
            QCOMPARE(c.Latitude()->text(), QString("-23.5"));
            // Written back, the carriage return is a reference again and reads back as itself.
            const QByteArray again = writeMessage(copied);
            QVERIFY2(again.contains("Rua 1&#13;\nSala 2"), again.constData());
            QVERIFY(equal(copied, readMessage(again, i)));
        } else {
            const auto& r = static_cast<const ws::ravex::Retorno&>(*copied.values[0].second.object);
            QCOMPARE(r.Id(), 7);
            QCOMPARE(r.Mensagem(), QString("ok"));
        }
    }

    // The example request of every operation of every SOAP interface reads back as written,
    // with texts copied and with texts taken from the bytes.
    void everyOperationRoundTrips()
    {
        int operations = 0;
        for (const InterfaceEntry* e : registry::interfaces()) {
            if (e->info->transport != Transport::Soap)
                continue;
            for (std::size_t o = 0; o < e->info->operationCount; ++o) {
                const Operation& op = e->info->operations[o];
                const Message sent = exampleRequest(*e->info, op);
                const QByteArray wire = writeMessage(sent);
                QVERIFY2(equal(sent, readMessage(wire, *e->info)), op.name);
                setLargeTextThreshold(0);
                QVERIFY2(equal(sent, readMessage(wire, *e->info)), op.name);
                setLargeTextThreshold(64 * 1024);
                ++operations;
            }
        }
        QVERIFY(operations > 150);
    }

    void fault()
    {
        try {
            readMessage(fixture("falha"), iface("SiviraFullWebServiceSoap"), true);
            QFAIL("a fault read as a message");
        } catch (const SoapFault& f) {
            QCOMPARE(f.code, QString("s:Client"));
            QCOMPARE(f.text, QString::fromUtf8("Login ou senha inválidos"));
            QVERIFY2(f.detail.contains("<e:Codigo>401</e:Codigo>"), qPrintable(f.detail));
            QCOMPARE(f.message(),
                     QString::fromUtf8("SOAP fault s:Client: Login ou senha inválidos"));
        }
    }

    // The var and out parameters of an RPC answer come after the result, and are written back.
    void outParameters()
    {
        const InterfaceInfo& cep = iface("ISDMCep");
        const Message m = readMessage(fixture("rpc-saida"), cep, true);
        QCOMPARE(m.values.size(), std::size_t(3));
        QCOMPARE(m.values[0].first, QString("return"));
        QCOMPARE(m.values[1].first, QString("OwnerData"));
        QCOMPARE(m.values[1].second.text, QString("dono"));
        QCOMPARE(m.values[2].first, QString("ErrorCount"));
        QCOMPARE(m.values[2].second.text, QString("2"));
        const QByteArray wire = writeMessage(m);
        QVERIFY2(wire.contains("soap:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\""),
                 wire.constData());
        QVERIFY(equal(m, readMessage(wire, cep, true)));
        // An out parameter does not travel in a request, an in parameter not in a response.
        Message request;
        request.iface = &cep;
        request.operation = cep.operation("AS_ApplyUpdates");
        request.values.emplace_back("ErrorCount", Value::scalar("1"));
        QVERIFY_THROWS_EXCEPTION(SoapError, writeMessage(request));
        QVERIFY(readError(QByteArray(wire).replace("OwnerData", "MaxErrors"), "ISDMCep", true)
                    .contains("has no parameter MaxErrors"));
    }

    // Larger than the limit: refused before a byte is parsed (the bytes are not XML at all).
    void sizeLimit()
    {
        setMaxEnvelopeSize(1000);
        const QString error = readError(QByteArray(1001, '\0'), "SiviraFullWebServiceSoap", false);
        QCOMPARE(error, QString("envelope of 1001 bytes refused: larger than the limit of 1000 "
                                "bytes"));
        setMaxEnvelopeSize(0); // a limit setting that could not be read
        QVERIFY(readError(fixture("cliente-valido"), "SiviraFullWebServiceSoap", false)
                    .contains("max_envelope_mb"));
    }

    // Many elements that each make an object larger than their markup: refused past twice the
    // envelope's size and 32 MB.
    void memoryBudget()
    {
        QByteArray items;
        for (int i = 0; i < 400000; ++i)
            items += "<a:PostagemCorreios/>";
        const QString error = readError(
            "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
            "<AtualizarPLPeObejtoPostalCorreios xmlns=\"http://tempuri.org/\"><postagensCorreios "
            "xmlns:a=\"http://schemas.datacontract.org/2004/07/"
            "Dominio.ObjetosDeValor.WebService.Carga\">" +
                items +
                "</postagensCorreios></AtualizarPLPeObejtoPostalCorreios></s:Body></s:Envelope>",
            "ICargas", false);
        QVERIFY2(error.contains("would take more than"), qPrintable(error));
    }

    // What XML 1.0 cannot carry is refused by the writer, naming the value.
    void writerRefuses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        QTest::newRow("NUL") << QString(QChar(0)) << "U+0000";
        QTest::newRow("U+0008") << QString(QChar(8)) << "U+0008";
        QTest::newRow("U+000B") << QString(QChar(0xB)) << "U+000b";
        QTest::newRow("U+001F") << QString(QChar(0x1F)) << "U+001f";
        QTest::newRow("U+FFFE") << QString(QChar(0xFFFE)) << "U+fffe";
        QTest::newRow("lone high surrogate") << QString(QChar(0xD83D)) + "x"
                                             << "U+d83d";
        QTest::newRow("lone low surrogate") << QString(QChar(0xDE00)) << "U+de00";
    }

    void writerRefuses()
    {
        QFETCH(QString, text);
        QFETCH(QString, code);
        Message m = readMessage(fixture("cliente-valido"), iface("SiviraFullWebServiceSoap"));
        auto& c = static_cast<ws::ravex::Cliente&>(*m.values[2].second.object);
        c.setBairro("a" + text);
        try {
            writeMessage(m);
            QFAIL("written");
        } catch (const SoapError& e) {
            QVERIFY2(e.message().contains("member Bairro of Cliente holds " + code),
                     qPrintable(e.message()));
        }
        // A parameter is named too; a surrogate pair and a tab travel (ISO-8859-1 as one
        // reference).
        Message atm;
        atm.iface = &iface("ATMWebSvrPortType");
        atm.operation = atm.iface->operation("listaErros");
        atm.values.emplace_back("usuario", Value::scalar("u" + text));
        QVERIFY_THROWS_EXCEPTION(SoapError, writeMessage(atm));
        atm.values[0].second.text = QString::fromUtf8("\t😀");
        const QByteArray wire = writeMessage(atm);
        QVERIFY2(wire.contains("\t&#128512;"), wire.constData());
        QVERIFY(equal(atm, readMessage(wire, *atm.iface)));
    }
};

QTEST_GUILESS_MAIN(TestSoapReader)
#include "tst_soapreader.moc"

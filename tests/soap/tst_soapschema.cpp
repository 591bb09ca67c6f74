// The schemas derived from the registrations compile with libxml2's schema parser, and every
// example request of every operation of every module validates against its module's schema.
// kalmo-soap as a program: its listings and its answers to bad arguments.

#include "envelope.h"
#include "schema.h"
#include "webservices.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <set>

using namespace soap;

namespace
{

// Compiles a unit's derived schema documents with libxml2 and validates generated SOAP messages
// against the result, then checks the WSDL text and the command-line program built beside the
// tests. Messages from libxml2 pass through one callback into this shared list, so it is emptied
// before a compilation or validation whose messages matter. The units have to be registered before
// a test looks one up, which initTestCase does. The program is run as a separate process and
// judged by its exit code and its two output streams.
QStringList g_errors;

// The signature is the one libxml2 expects of its generic, schema error and schema warning
// handlers alike, so this one function serves them all. The context pointer is not needed, as the
// messages go to a global.
void collect(void*, const char* format, ...)
{
    char buffer[2048];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts a message longer than 2047 bytes and still terminates it, so the conversion
    // below never reads past the buffer.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    g_errors << QString::fromUtf8(buffer).trimmed();
}

// Looks among the children of the node, not at the node itself, and skips text and comments. A
// null node gives null, so calls can be nested to go down one level at a time without a check
// between them.
xmlNodePtr firstElement(xmlNodePtr node)
{
    for (xmlNodePtr n = node ? node->children : nullptr; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE)
            return n;
    return nullptr;
}

// A unit's schema documents written to a scratch folder and compiled by libxml2 (nullptr, with
// the messages in g_errors, where they do not compile).
xmlSchemaPtr compiledSchema(const ws::Unit& unit)
{
    // The folder and its files go when this returns. That is late enough, because the parsed
    // schema lives in memory and no longer needs them.
    QTemporaryDir dir;
    QString entry;
    for (const SchemaDocument& doc : schemaDocuments(ws::moduleOf(unit))) {
        // The file object ends with each pass of the loop, which closes and flushes it before
        // libxml2 opens the file by name.
        QFile f(dir.filePath(doc.fileName));
        if (!f.open(QIODevice::WriteOnly))
            return nullptr;
        f.write(doc.xml);
        // Only the first document is handed to the parser. The others are reached through its
        // references to them, which is why they must lie in the same folder under their own file
        // names.
        if (entry.isEmpty())
            entry = f.fileName();
    }
    g_errors.clear();
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(entry.toUtf8().constData());
    // Warnings are collected along with errors, so units() rejects a schema that compiles but
    // draws a warning.
    xmlSchemaSetParserErrors(parser, collect, collect, nullptr);
    xmlSchemaPtr schema = xmlSchemaParse(parser);
    // The schema outlives its parser context. The caller owns it and releases it with
    // xmlSchemaFree.
    xmlSchemaFreeParserCtxt(parser);
    return schema;
}

struct Program {
    int status = -1;
    QByteArray out, err;
};

// No shell stands between the test and the program, so quotes, backslashes and spaces in an
// argument arrive as written. The call blocks for up to 60 seconds and collects both streams while
// it waits.
Program run(const QStringList& args)
{
    QProcess p;
    // kalmo-soap is built beside the test programs.
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kalmo-soap"), args);
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

} // namespace

class TestSoapSchema : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The tests dereference what findUnit returns without checking it, so registration has to
        // come first.
        ws::registerAll();
        // Messages that belong to no schema context would otherwise go to standard error.
        xmlSetGenericErrorFunc(nullptr, collect);
    }

    void units_data()
    {
        QTest::addColumn<QString>("unit");
        for (const ws::Unit& u : ws::units())
            QTest::newRow(u.name) << QString::fromUtf8(u.name);
    }

    void units()
    {
        QFETCH(QString, unit);
        const ws::Unit& u = *ws::findUnit(unit);
        xmlSchemaPtr schema = compiledSchema(u);
        QVERIFY2(schema && g_errors.isEmpty(), qPrintable(g_errors.join('\n')));

        std::set<QString> seen; // kalmo-soap exemplo picks an operation's first interface
        int validated = 0;
        for (std::size_t i = 0; i < u.interfaceCount; ++i) {
            const InterfaceInfo& iface = *u.interfaces[i];
            for (std::size_t o = 0; o < iface.operationCount; ++o) {
                const Operation& op = iface.operations[o];
                // insert reports false for a name already seen. If interfaces 0 and 1 both offer
                // "execute", only the one of interface 0 is validated.
                if (!seen.insert(QString::fromUtf8(op.name)).second)
                    continue;
                const QByteArray wire = writeMessage(exampleRequest(iface, op));
                xmlDocPtr doc =
                    xmlReadMemory(wire.constData(), int(wire.size()), "request.xml", nullptr, 0);
                QVERIFY(doc);
                // The schema describes the operation's wrapper, not the envelope around it. The
                // two steps go from the envelope to its body and from there to the wrapper, and
                // rely on each being the first child element.
                xmlNodePtr body = firstElement(xmlDocGetRootElement(doc));
                xmlNodePtr wrapper = firstElement(body);
                g_errors.clear();
                xmlSchemaValidCtxtPtr valid = xmlSchemaNewValidCtxt(schema);
                xmlSchemaSetValidErrors(valid, collect, collect, nullptr);
                const int rc = xmlSchemaValidateOneElement(valid, wrapper);
                // The context and the document are freed before the check because a failing
                // QVERIFY2 returns from the function at once.
                xmlSchemaFreeValidCtxt(valid);
                xmlFreeDoc(doc);
                QVERIFY2(rc == 0,
                         qPrintable(QString::fromUtf8(op.name) + ": " + g_errors.join('\n')));
                ++validated;
            }
        }
        xmlSchemaFree(schema);
        // Keeps the test from passing on empty loops: a unit with interfaces must have had at
        // least one operation validated, while one without interfaces may have none.
        QVERIFY(validated > 0 || u.interfaceCount == 0);
    }

    // The payment card's answer, its items named "fields", validates against the unit's schema.
    void paymentCardResponse()
    {
        const ws::Unit& u = *ws::findUnit("WS_PamCard");
        xmlSchemaPtr schema = compiledSchema(u);
        QVERIFY(schema);
        const InterfaceInfo& iface = *u.interfaces[0];
        Message answer;
        answer.iface = &iface;
        answer.operation = iface.operation("execute");
        answer.response = true;
        Value items;
        items.state = Value::State::Set;
        std::unique_ptr<Remotable> item(registry::findClass("fieldTO")->type->create());
        // Only the first member is given a value. It has to be the one written as "key", as the
        // text expected below shows.
        item->type().members[0].access->setText(*item, stringType, "viagem.id");
        items.objects.push_back(std::move(item));
        answer.values.emplace_back("return", std::move(items));
        const QByteArray wire = writeMessage(answer);
        // The exact text also proves that the members left unset are not written.
        QVERIFY(wire.contains("<return><fields><key>viagem.id</key></fields></return>"));
        xmlDocPtr doc = xmlReadMemory(wire.constData(), int(wire.size()), "r.xml", nullptr, 0);
        g_errors.clear();
        xmlSchemaValidCtxtPtr valid = xmlSchemaNewValidCtxt(schema);
        xmlSchemaSetValidErrors(valid, collect, collect, nullptr);
        const int rc = xmlSchemaValidateOneElement(
            valid, firstElement(firstElement(xmlDocGetRootElement(doc))));
        xmlSchemaFreeValidCtxt(valid);
        xmlFreeDoc(doc);
        xmlSchemaFree(schema);
        QVERIFY2(rc == 0, qPrintable(g_errors.join('\n')));
    }

    // The tracking unit: SOAP binding with one slash in its actions, plain HTTP bindings beside
    // it; the postal-code unit: out parameters in its answers, SOAP encoding.
    void wsdlBindings()
    {
        const QByteArray ravex = wsdlDocument(ws::moduleOf(*ws::findUnit("WSIntegracaoRavex")));
        QVERIFY(ravex.contains("soapAction=\"http://tempuri.org/Autenticar\""));
        // The namespace already ends in a slash, so joining it to the operation with another would
        // give "tempuri.org//Autenticar".
        QVERIFY(!ravex.contains("tempuri.org//"));
        QVERIFY(ravex.contains("<http:binding verb=\"GET\"/>"));
        QVERIFY(ravex.contains("<http:binding verb=\"POST\"/>"));
        QVERIFY(ravex.contains("<http:operation location=\"/Autenticar\"/>"));
        QCOMPARE(ravex.count("<soap:binding "), 1);
        const QByteArray cep = wsdlDocument(ws::moduleOf(*ws::findUnit("WS_CEP")));
        // Cuts out this one message, so that a part of another message cannot satisfy the checks.
        // If the name is not found the slice is empty and they fail.
        const qsizetype at = cep.indexOf("name=\"ISDMCep_AS_GetRecordsResponse\"");
        const QByteArray response = cep.mid(at, cep.indexOf("</wsdl:message>", at) - at);
        QVERIFY2(response.contains("<wsdl:part name=\"return\"") &&
                     response.contains("<wsdl:part name=\"Params\"") &&
                     response.contains("<wsdl:part name=\"OwnerData\"") &&
                     response.contains("<wsdl:part name=\"RecsOut\" type=\"xs:int\"/>"),
                 response.constData());
        QVERIFY(cep.contains("use=\"encoded\""));
        const QByteArray request = run({"exemplo", "WS_CEP", "AS_GetRecords"}).out;
        QVERIFY(
            request.contains("soap:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\""));
        // RecsOut is a part of the answer above, but as an out parameter it must not be asked for
        // in the request.
        QVERIFY(!request.contains("RecsOut"));
        const QByteArray atm = run({"exemplo", "U_AverbacaoSeguroATM", "listaErros"}).out;
        QVERIFY(atm.contains("<usuario") && atm.contains("<senha") && atm.contains("<codatm"));
    }

    void wsdl()
    {
        const QByteArray text = wsdlDocument(ws::moduleOf(*ws::findUnit("WSCargas")));
        xmlDocPtr doc =
            xmlReadMemory(text.constData(), int(text.size()), "cargas.wsdl", nullptr, 0);
        QVERIFY(doc);
        xmlFreeDoc(doc);
        // Here the interface name stands between the namespace and the operation, unlike in the
        // tracking unit's actions.
        QVERIFY(text.contains("soapAction=\"http://tempuri.org/ICargas/GerarCarregamento\""));
        QVERIFY(text.contains("<wsdl:portType name=\"ICargas\">"));
    }

    void program()
    {
        const Program registros = run({"registros"});
        QCOMPARE(registros.status, 0);
        const QList<QByteArray> lines = registros.out.split('\n');
        // The output ends in a newline, so split gives one empty piece more than there are lines:
        // "a\nb\n" gives three pieces for two lines. The count expected is that of this process's
        // own registrations.
        QCOMPARE(lines.size() - 1, registry::callCount());
        QVERIFY(lines.contains(
            "RegisterMethodInfo\tWSTransacional\texecute\t\t[ReturnName=\"return\"]\t9"));
        QVERIFY(lines.contains("RegisterInterface\tWSTransacional\thttp://tempuri.org/\t"));
        const Program membros = run({"membros"});
        QVERIFY(membros.out.split('\n').contains(
            "WSIntegracaoRavex\tsgrRetornaReservasCliente\tTable\t[Table1]\t1\tTable1"));
        QVERIFY(membros.out.split('\n').contains(
            "Transporte\tVeiculo4\tReboques\t[Dodovavavu.Frota.Veiculo]\t5\tVeiculo"));
        const Program boleto = run({"boleto"});
        QCOMPARE(boleto.out.count('\n'), 95);
        QVERIFY(boleto.out.contains("titulo\t25\t\t\tTituloCodDesconto\ttpString\n"));
        QVERIFY(boleto.out.contains("convenio\t8\tConta\t\t\ttpInteger\n"));
        const Program example = run({"exemplo", "WSNFe", "IntegrarNotaFiscal"});
        QCOMPARE(example.status, 0);
        QVERIFY(example.out.contains("IntegrarNotaFiscal"));
    }

    void helpAndBoleto()
    {
        for (const char* flag : {"--help", "-h"}) {
            const Program help = run({QString::fromLatin1(flag)});
            QCOMPARE(help.status, 0);
            QVERIFY(help.out.startsWith("usage: kalmo-soap"));
        }
        const Program json =
            run({"boleto", "--json", "VALOR=10.5", "NOME_CLIENTE=Açougue \"Boi\"\\1",
                 "TIPO_IMPRESSAO_PLUGBOLETO=2"});
        QCOMPARE(json.status, 0);
        const QJsonObject o = QJsonDocument::fromJson(json.out).object();
        QCOMPARE(o.value("TituloValor").toDouble(), 10.5);
        // Parsing turns 10.50 and 10.5 into the same number, so the two decimals can only be
        // checked in the raw text.
        QVERIFY(json.out.contains("\"TituloValor\":10.50"));
        QCOMPARE(o.value("SacadoNome").toString(), QString::fromUtf8("Açougue \"Boi\"\\1"));
        QCOMPARE(o.value("TipoImpressao").toInt(), 2);
        const Program conta = run({"boleto", "--json", "--lista", "conta", "ContaTipo=CC"});
        // Comparing the whole output shows that columns not given are left out.
        QCOMPARE(conta.out, QByteArray("{\"ContaTipo\":\"CC\"}\n"));
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing") << QStringList{} << "usage";
        QTest::newRow("unknown command") << QStringList{"listar"} << "unknown command";
        QTest::newRow("unknown unit") << QStringList{"wsdl", "WSNada"} << "unknown unit";
        QTest::newRow("missing unit") << QStringList{"exemplo"} << "missing the unit";
        QTest::newRow("missing operation")
            << QStringList{"exemplo", "WSCTe"} << "missing the operation";
        QTest::newRow("unknown operation")
            << QStringList{"exemplo", "WSCTe", "Nada"} << "no operation";
        QTest::newRow("missing folder")
            << QStringList{"xsd", "WS_CEP"} << "missing the output folder";
        // JSON has no way to write NaN, so the value must be refused. The message names the field
        // that the column VALOR fills.
        QTest::newRow("boleto NaN") << QStringList{"boleto", "--json", "VALOR=NaN"}
                                    << "TituloValor: \"NaN\" is not a number";
        QTest::newRow("boleto unknown column")
            << QStringList{"boleto", "--json", "NADA=1"} << "from column \"NADA\"";
        QTest::newRow("boleto not a pair")
            << QStringList{"boleto", "--json", "VALOR"} << "is not COLUNA=VALOR";
    }

    void badArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Program p = run(args);
        // Bad arguments exit with 2 and explain themselves on standard error only, leaving
        // standard output empty for whoever reads the result from it.
        QCOMPARE(p.status, 2);
        QVERIFY2(QString::fromUtf8(p.err).contains(message), p.err.constData());
        QVERIFY(p.out.isEmpty());
    }
};

// Makes a QCoreApplication without a GUI, which run() needs to find the program's folder.
QTEST_GUILESS_MAIN(TestSoapSchema)
#include "tst_soapschema.moc"

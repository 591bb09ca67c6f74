// The schemas derived from the registrations compile with libxml2's schema parser, and every
// example request of every operation of every module validates against its module's schema.
// kalmo-soap as a program: its listings and its answers to bad arguments.

#include "envelope.h"
#include "schema.h"
#include "webservices.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <set>

using namespace soap;

namespace
{

QStringList g_errors;

void collect(void*, const char* format, ...)
{
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    g_errors << QString::fromUtf8(buffer).trimmed();
}

xmlNodePtr firstElement(xmlNodePtr node)
{
    for (xmlNodePtr n = node ? node->children : nullptr; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE)
            return n;
    return nullptr;
}

struct Program {
    int status = -1;
    QByteArray out, err;
};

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
        ws::registerAll();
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
        QTemporaryDir dir;
        QString entry;
        for (const SchemaDocument& doc : schemaDocuments(ws::moduleOf(u))) {
            QFile f(dir.filePath(doc.fileName));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(doc.xml);
            if (entry.isEmpty())
                entry = f.fileName();
        }
        g_errors.clear();
        xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(entry.toUtf8().constData());
        xmlSchemaSetParserErrors(parser, collect, collect, nullptr);
        xmlSchemaPtr schema = xmlSchemaParse(parser);
        xmlSchemaFreeParserCtxt(parser);
        QVERIFY2(schema && g_errors.isEmpty(), qPrintable(g_errors.join('\n')));

        std::set<QString> seen; // kalmo-soap exemplo picks an operation's first interface
        int validated = 0;
        for (std::size_t i = 0; i < u.interfaceCount; ++i) {
            const InterfaceInfo& iface = *u.interfaces[i];
            for (std::size_t o = 0; o < iface.operationCount; ++o) {
                const Operation& op = iface.operations[o];
                if (!seen.insert(QString::fromUtf8(op.name)).second)
                    continue;
                const QByteArray wire = writeMessage(exampleRequest(iface, op));
                xmlDocPtr doc =
                    xmlReadMemory(wire.constData(), int(wire.size()), "request.xml", nullptr, 0);
                QVERIFY(doc);
                xmlNodePtr body = firstElement(xmlDocGetRootElement(doc));
                xmlNodePtr wrapper = firstElement(body);
                g_errors.clear();
                xmlSchemaValidCtxtPtr valid = xmlSchemaNewValidCtxt(schema);
                xmlSchemaSetValidErrors(valid, collect, collect, nullptr);
                const int rc = xmlSchemaValidateOneElement(valid, wrapper);
                xmlSchemaFreeValidCtxt(valid);
                xmlFreeDoc(doc);
                QVERIFY2(rc == 0,
                         qPrintable(QString::fromUtf8(op.name) + ": " + g_errors.join('\n')));
                ++validated;
            }
        }
        xmlSchemaFree(schema);
        QVERIFY(validated > 0 || u.interfaceCount == 0);
    }

    void wsdl()
    {
        const QByteArray text = wsdlDocument(ws::moduleOf(*ws::findUnit("WSCargas")));
        xmlDocPtr doc =
            xmlReadMemory(text.constData(), int(text.size()), "cargas.wsdl", nullptr, 0);
        QVERIFY(doc);
        xmlFreeDoc(doc);
        QVERIFY(text.contains("soapAction=\"http://tempuri.org/ICargas/GerarCarregamento\""));
        QVERIFY(text.contains("<wsdl:portType name=\"ICargas\">"));
    }

    void program()
    {
        const Program registros = run({"registros"});
        QCOMPARE(registros.status, 0);
        const QList<QByteArray> lines = registros.out.split('\n');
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
    }

    void badArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Program p = run(args);
        QCOMPARE(p.status, 2);
        QVERIFY2(QString::fromUtf8(p.err).contains(message), p.err.constData());
        QVERIFY(p.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSoapSchema)
#include "tst_soapschema.moc"

// The real plug-in, loaded as the host loads it: loading registers every binding with the SOAP
// run time, and the registries answer for a sample of each module. Links no part of the plug-in
// but the run time whose registries it fills.

#include "registry.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QTest>

using namespace soap;

namespace
{
// Expected values are built on these defaults. They hold only because initTestCase() clears the
// environment variables that could replace them before the plug-in is loaded.
const QString base = QStringLiteral("http://schemas.datacontract.org/2004/07/");
const QString tempuri = QStringLiteral("http://tempuri.org/");
} // namespace

// The first slot loads the library, which fills the registries; the following slots only query
// them, and the last one unloads the library. Qt Test runs the slots in the order of their
// declaration, so a new check belongs before unloadKeepsTheRegistrations(). The expected tables
// are exact: a change to the registrations usually needs a change here as well.
class TestSoapPlugin : public QObject
{
    Q_OBJECT

    QLibrary m_plugin{QCoreApplication::applicationDirPath() + QStringLiteral("/kalmo_fluxo")};

private slots:
    // The environment is prepared before load(), because the bindings register while the library
    // is being loaded and later changes would come too late for them.
    void initTestCase()
    {
        // Namespaces that are addresses are settings: the defaults, whatever the machine holds.
        qunsetenv("KALMO_SOAP_SERVICE_NAMESPACE");
        qunsetenv("KALMO_SOAP_DATA_CONTRACT_BASE");
        // This value ends up in a namespace: the customer row of classesAndTypes_data() expects
        // one that ends in .Rest.Cliente.
        qputenv("KALMO_SOAP_CUSTOMER", "Cliente");
        // Shows that the registry starts empty, so that whatever is found later came from loading
        // the plug-in.
        QCOMPARE(registry::callCount(), 0);
        QVERIFY2(m_plugin.load(), qPrintable(m_plugin.errorString()));
        // Only a lower bound, so adding registrations does not break it, while a plug-in that
        // loads but registers little is noticed.
        QVERIFY(registry::callCount() > 1000);
    }

    void interfacesInModuleOrder()
    {
        // Picks the interface registrations out of the log of all calls; the first argument of
        // such a call is the interface's name. The whole list is compared, so a missing, repeated
        // or moved interface fails, and a new one has to be added at its place in the order.
        QStringList names;
        for (const Call& c : registry::calls())
            if (c.name == QLatin1String("RegisterInterface"))
                names << c.arguments.first();
        QCOMPARE(names, (QStringList{"ICargas", "INFe", "ICTe", "IMDFe", "SiviraFullWebServiceSoap",
                                     "SiviraFullWebServiceHttpGet", "SiviraFullWebServiceHttpPost",
                                     "ISDMCep", "ISDM", "InvoiceCareServicesSoap",
                                     "VisiLog_Rotas_PRO_WSSoap", "LeitorCarnesWS", "WSTransacional",
                                     "ATMWebSvrPortType"}));
    }

    void interfaces_data()
    {
        QTest::addColumn<QString>("iface");
        QTest::addColumn<QString>("ns");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("action"); // of the operation below
        QTest::addColumn<bool>("document");
        QTest::addColumn<QString>("operation");
        // The exact number of operations in the interface, so it has to be raised when an
        // operation is added.
        QTest::addColumn<int>("operations");
        QTest::newRow("ICargas") << "ICargas" << tempuri << "utf-8"
                                 << tempuri + "ICargas/GerarCarregamento" << true
                                 << "GerarCarregamento" << 101;
        QTest::newRow("INFe") << "INFe" << tempuri << "utf-8" << tempuri + "INFe/IntegrarNotaFiscal"
                              << true << "IntegrarNotaFiscal" << 34;
        QTest::newRow("ICTe") << "ICTe" << tempuri << "utf-8" << tempuri + "ICTe/EnviarCTe" << true
                              << "EnviarCTe" << 42;
        QTest::newRow("IMDFe") << "IMDFe" << tempuri << "utf-8" << tempuri + "IMDFe/BuscarMDFes"
                               << true << "BuscarMDFes" << 11;
        // Here the action is the namespace followed directly by the operation, without the
        // interface's name in between as in the four rows above.
        QTest::newRow("tracking") << "SiviraFullWebServiceSoap" << tempuri << "utf-8"
                                  << tempuri + "Autenticar" << true << "Autenticar" << 27;
        // Has an operation of the same name as the SOAP interface above but is a separate
        // interface with its own count, 11 against 27.
        QTest::newRow("tracking GET") << "SiviraFullWebServiceHttpGet" << tempuri << "utf-8"
                                      << "" << false << "Autenticar" << 11;
        // For this RPC interface the action joins namespace and operation with a # sign, and
        // document is false.
        QTest::newRow("CEP") << "ISDMCep"
                             << "urn:U_RUR-ISDMCep"
                             << "utf-8"
                             << "urn:U_RUR-ISDMCep#ConsultaCep" << false << "ConsultaCep" << 9;
        QTest::newRow("MDE") << "ISDM"
                             << "urn:U_RUR-ISDM"
                             << "utf-8"
                             << "urn:U_RUR-ISDM#XmlArmazenado" << false << "XmlArmazenado" << 9;
        QTest::newRow("invoice data") << "InvoiceCareServicesSoap" << tempuri << "utf-8"
                                      << tempuri + "ObterDadosNFe" << true << "ObterDadosNFe" << 2;
        QTest::newRow("routing") << "VisiLog_Rotas_PRO_WSSoap" << tempuri << "utf-8"
                                 << tempuri + "getRotas" << true << "getRotas" << 3;
        // The encoding is compared with case, so the capitals here and the small letters in other
        // rows are both part of what is checked.
        QTest::newRow("meat-cut reader") << "LeitorCarnesWS" << tempuri << "UTF-8"
                                         << "" << true << "xml" << 1;
        QTest::newRow("payment card") << "WSTransacional" << tempuri << ""
                                      << "" << true << "execute" << 1;
        QTest::newRow("insurance") << "ATMWebSvrPortType"
                                   << "urn:ATMWebSvr"
                                   << "ISO-8859-1"
                                   << "urn:ATMWebSvr#averbaATM" << false << "averbaATM" << 7;
    }

    void interfaces()
    {
        QFETCH(QString, iface);
        QFETCH(QString, ns);
        QFETCH(QString, encoding);
        QFETCH(QString, action);
        QFETCH(bool, document);
        QFETCH(QString, operation);
        QFETCH(int, operations);
        const InterfaceEntry* e = registry::findInterface(iface);
        // Stops the row here when the interface is missing, since the lines below use the pointer.
        QVERIFY(e);
        QCOMPARE(e->ns, ns);
        QCOMPARE(e->encoding, encoding);
        // The action is worked out for the operation of the row, so each row covers one operation
        // as a sample, not the whole interface.
        QCOMPARE(e->soapAction(operation), action);
        QCOMPARE(e->document, document);
        // The cast gives both sides the same type, which QCOMPARE requires.
        QCOMPARE(static_cast<int>(e->info->operationCount), operations);
        // Looked up by name as well, because a matching count alone would not show that this
        // operation is among them.
        QVERIFY(e->info->operation(operation));
    }

    void methodAndParameterInformation()
    {
        // The lookups return a null pointer when nothing was registered for the name. That is a
        // valid answer, and some checks below expect it.
        const MethodEntry* m = registry::methodInfo("ICargas", "GerarCarregamento");
        QVERIFY(m);
        // The attribute text is compared whole, with brackets and quotes, so spacing and order
        // count too.
        QCOMPARE(m->attributes, QString("[ReturnName=\"GerarCarregamentoResult\"]"));
        QCOMPARE(m->flags, 5);
        const ParamEntry* p = registry::paramInfo("ICargas", "GerarCarregamento", "carregamento");
        QVERIFY(p);
        QCOMPARE(p->flags, 4);
        QCOMPARE(p->attributes,
                 "[Namespace=\"" + base + "Dominio.ObjetosDeValor.Dodovavavu.Carga\"]");
        // The return value is registered like a parameter, under the name given in the method's
        // ReturnName attribute.
        const ParamEntry* result =
            registry::paramInfo("ICargas", "GerarCarregamento", "GerarCarregamentoResult");
        QVERIFY(result);
        QCOMPARE(result->attributes, "[Namespace=\"" + base + "VOZ.WebService\"]");
        // A string parameter: nillable, no namespace; an int: no entry; a nillable boolean: 4.
        QCOMPARE(
            registry::paramInfo("ICargas", "AlterarQuantidadeContainerBooking", "numeroBooking")
                ->flags,
            4);
        // A null result is the expected outcome here: a parameter without attributes or flags of
        // its own gets no entry.
        QVERIFY(
            !registry::paramInfo("ICargas", "AlterarQuantidadeContainerBooking", "novaQuantidade"));
        const ParamEntry* v2 = registry::paramInfo("ICargas", "BuscarCargasPorTransportadorV2",
                                                   "naoRetornarCargasComplementares");
        // The pointer is tested first, so a missing entry fails the check instead of being
        // dereferenced.
        QVERIFY(v2 && v2->flags == 4 && v2->attributes.isEmpty());
        // An enumeration and a byte stream: flags 0 with the type's namespace.
        const ParamEntry* en = registry::paramInfo("ICTe", "BuscarCTes", "tipoDocumentoRetorno");
        QVERIFY(en);
        QCOMPARE(en->flags, 0);
        QCOMPARE(en->attributes,
                 "[Namespace=\"" + base + "Dominio.ObjetosDeValor.Dodovavavu.Enumeradores\"]");
        const ParamEntry* stream = registry::paramInfo("INFe", "EnviarArquivoXMLNFe", "arquivo");
        QVERIFY(stream && stream->flags == 0);
        QCOMPARE(stream->attributes,
                 QString("[Namespace=\"http://schemas.microsoft.com/Message\"]"));
        // MDF-e and an array parameter in the arrays' namespace.
        const ParamEntry* arr = registry::paramInfo("ICargas", "AgruparCargas", "ProtocoloCargas");
        QCOMPARE(
            arr->attributes,
            QString("[Namespace=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\"]"));
        QVERIFY(registry::methodInfo("IMDFe", "SolicitarEmissaoMDFe"));
        // The payment card: its own return name and flags; the tracking SOAP interface: nothing.
        const MethodEntry* exec = registry::methodInfo("WSTransacional", "execute");
        QVERIFY(exec);
        QCOMPARE(exec->attributes, QString("[ReturnName=\"return\"]"));
        QCOMPARE(exec->flags, 9);
        QCOMPARE(registry::paramInfo("WSTransacional", "execute", "arg0")->flags, 8);
        // The name to look up is the return name checked above, not executeResult as the pattern
        // of the ICargas methods would suggest.
        const ParamEntry* ret = registry::paramInfo("WSTransacional", "execute", "return");
        QVERIFY(ret && ret->flags == 8);
        // Reads a single attribute out of the text, so the others do not matter here. This item
        // name is the element that wraps each entry inside the return element of a response.
        QCOMPARE(attributeValue(ret->attributes, "ArrayItemName"), QString("fields"));
        // Autenticar does exist as an operation, as interfaces() confirms. Null here means only
        // that no extra method information was registered for it.
        QVERIFY(!registry::methodInfo("SiviraFullWebServiceSoap", "Autenticar"));
        QVERIFY(!registry::methodInfo("LeitorCarnesWS", "xml"));
        QVERIFY(!registry::methodInfo("ATMWebSvrPortType", "averbaCTe"));
    }

    void classesAndTypes_data()
    {
        // This is the registered class name, which may carry a digit to keep it unique; xmlName is
        // the name used in the envelope, without that digit.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ns");
        QTest::addColumn<QString>("xmlName");
        // This row and the next give two registered classes, Certificado2 and Certificado, that
        // share one namespace and one XML name. Only the class name tells them apart.
        QTest::newRow("complex") << "Certificado2"
                                 << base + "Dominio.ObjetosDeValor.Dodovavavu.Pessoas"
                                 << "Certificado";
        QTest::newRow("element") << "Certificado"
                                 << base + "Dominio.ObjetosDeValor.Dodovavavu.Pessoas"
                                 << "Certificado";
        // Veiculo3 and the next row's Veiculo4 are both Veiculo in XML but lie in different
        // namespaces, so mixing them up would put elements in the wrong one.
        QTest::newRow("rest vehicle")
            << "Veiculo3" << base + "Dominio.ObjetosDeValor.WebService.Rest"
            << "Veiculo";
        QTest::newRow("fleet vehicle")
            << "Veiculo4" << base + "Dominio.ObjetosDeValor.Dodovavavu.Frota"
            << "Veiculo";
        QTest::newRow("fleet element")
            << "Veiculo2" << base + "Dominio.ObjetosDeValor.Dodovavavu.Frota"
            << "Veiculo";
        // The last part of this namespace comes from the KALMO_SOAP_CUSTOMER variable set in
        // initTestCase(), not from a fixed text.
        QTest::newRow("customer") << "Pedido"
                                  << base + "Dominio.ObjetosDeValor.WebService.Rest.Cliente"
                                  << "Pedido";
        QTest::newRow("wrapper") << "RetornoOfboolean2" << base + "VOZ.WebService"
                                 << "RetornoOfboolean";
        QTest::newRow("enumeration") << "TipoCTE" << base + "Dominio.Enumeradores"
                                     << "TipoCTE";
        QTest::newRow("int array") << "ArrayOfint"
                                   << "http://schemas.microsoft.com/2003/10/Serialization/Arrays"
                                   << "ArrayOfint";
        QTest::newRow("NF-e only") << "TokenNF2" << base + "Dominio.ObjetosDeValor.Dodovavavu.NFe"
                                   << "TokenNF";
        QTest::newRow("CT-e only") << "CCe2" << base + "Dominio.ObjetosDeValor.WebService.CTe"
                                   << "CCe";
        QTest::newRow("MDF-e only")
            << "MDFeManual2" << base + "Dominio.ObjetosDeValor.WebService.MDFe"
            << "MDFeManual";
        QTest::newRow("tracking") << "Viagem" << tempuri << "Viagem";
        QTest::newRow("tracking pair") << "Retorno2" << tempuri << "Retorno";
        QTest::newRow("dataset twice") << "ReturnDataset2" << tempuri << "ReturnDataset";
        QTest::newRow("anomalies element") << "ArrayOfAnomalia2" << tempuri << "ArrayOfAnomalia";
        QTest::newRow("CEP") << "CepStruct"
                             << "urn:ActionWebService"
                             << "CepStruct";
        QTest::newRow("MDE") << "NFeStructArray"
                             << "urn:U_RUR"
                             << "NFeStructArray";
        QTest::newRow("invoice data") << "ObterDadosNFeResult" << tempuri << "ObterDadosNFeResult";
        QTest::newRow("payment card") << "responseTO" << tempuri << "responseTO";
    }

    void classesAndTypes()
    {
        QFETCH(QString, name);
        QFETCH(QString, ns);
        QFETCH(QString, xmlName);
        // Name and namespace must both match, and the first match is kept. The search goes through
        // types() because the rows include enumerations and arrays besides classes.
        const TypeEntry* e = nullptr;
        for (const TypeEntry* t : registry::types())
            if (t->name == name && t->ns == ns && !e)
                e = t;
        QVERIFY2(e, qPrintable(name));
        // For Veiculo4 this has to give Veiculo: the XML name differs from the class name wherever
        // a digit was added.
        QCOMPARE(e->xmlName(), xmlName);
        // The entry and the type information it points to must agree on the class name; otherwise
        // the entry was registered with the wrong type.
        QCOMPARE(QString::fromUtf8(e->type->name), name);
    }

    void membersAndItems()
    {
        // The flags add up: 1 goes with optional and 4 with nillable. The plain boolean Cliente
        // has 1, GerarCIOT as a boolean? has 1 + 4 = 5, and the required contract StatusAir
        // further down has only 4.
        const TypeInfo& pessoa = *registry::findClass("Pessoa2")->type;
        QCOMPARE(registry::memberFlags(pessoa, "CPFCNPJ"), 5);     // string: optional, nillable
        QCOMPARE(registry::memberFlags(pessoa, "Cliente"), 1);     // boolean
        QCOMPARE(registry::memberFlags(pessoa, "GerarCIOT"), 5);   // boolean?
        QCOMPARE(registry::memberFlags(pessoa, "Endereco"), 5);    // contract
        QCOMPARE(registry::memberFlags(pessoa, "IndicadorIE"), 5); // enumeration?
        QCOMPARE(registry::memberFlags(pessoa, "TipoPessoa"), 1);  // enumeration
        const TypeInfo& booking = *registry::findClass("BookingStatus2")->type;
        QCOMPARE(registry::memberFlags(booking, "StatusAir"), 4); // required contract
        const TypeInfo& table = *registry::findClass("sgrRetornaReservasCliente")->type;
        // The items are not named after the member: Table holds elements called Table1.
        QCOMPARE(registry::itemName(table, "Table"), QString("Table1"));
        const TypeInfo& dataset = *registry::findClass("ReturnDataset")->type;
        QCOMPARE(registry::memberFlags(dataset, "schema"), 128);
        // Looked up by namespace as well as name, so that the tracking service's Viagem is the one
        // examined.
        const TypeInfo& viagem = *registry::findClass(tempuri, "Viagem")->type;
        QCOMPARE(registry::memberFlags(viagem, "IdCliente"), 4); // int?: required, nillable
        // Neither optional nor nillable, so no flag is set; the member has to be present with a
        // value.
        QCOMPARE(registry::memberFlags(viagem, "QtdCaixas"), 0);
        QCOMPARE(registry::memberFlags(viagem, "Entregas"), 1);
        const TypeInfo& request = *registry::findClass("requestTO")->type;
        QCOMPARE(registry::memberFlags(request, "fields"), 15);
        QCOMPARE(registry::memberFlags(request, "context"), 9);
        const TypeInfo& cep = *registry::findClass("CepStruct")->type;
        QCOMPARE(registry::memberFlags(cep, "cep"), 0);
        const TypeInfo& tipoCarga = *registry::findClass("TipoCargaDodovavavu2")->type;
        // An array of plain strings: its items are named after their type, not after the member.
        QCOMPARE(registry::itemName(tipoCarga, "CNPJsDoTipoCargaNoDodovavavu"), QString("string"));
    }

    // Comes last because the slots before it need the plug-in's data. Only the number of recorded
    // calls is compared after unloading, and no pointer from an entry is followed.
    void unloadKeepsTheRegistrations()
    {
        const qsizetype before = registry::callCount();
        // unload() returns true only if the library was really released, so the comparison below
        // is not made with it still loaded.
        QVERIFY(m_plugin.unload());
        QCOMPARE(registry::callCount(), before);
    }
};

// The macro creates the QCoreApplication before the test object. The member m_plugin relies on
// that, as it asks for the application's directory while the object is being constructed.
QTEST_GUILESS_MAIN(TestSoapPlugin)
#include "tst_soapplugin.moc"

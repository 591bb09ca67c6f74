// The generated bindings registered in this process: completeness and consistency of the
// registrations, and the data-contract pattern (setters, specified flags, ownership).

#include "webservices.h"
#include "ws_pamcard.h"
#include "ws_ravex.h"
#include "ws_transporte.h"

#include <QTest>

#include <set>

using namespace soap;

class TestSoapBindings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ws::registerAll(); }

    // Every type a registered class, array or operation names is registered itself.
    void everyNamedTypeIsRegistered()
    {
        std::set<const TypeInfo*> registered;
        for (const TypeEntry* e : registry::types())
            registered.insert(e->type);
        const auto check = [&](const TypeInfo& t, const QString& where) {
            const bool primitive =
                t.kind != Kind::Class && t.kind != Kind::Array && t.kind != Kind::Enum;
            QVERIFY2(primitive || registered.count(&t),
                     qPrintable(where + ": " + QString::fromUtf8(t.name)));
        };
        for (const TypeEntry* e : registry::types()) {
            const TypeInfo& t = *e->type;
            if (t.kind == Kind::Array)
                check(*t.item, QString::fromUtf8(t.name));
            if (t.kind == Kind::Class && t.base)
                check(*t.base, QString::fromUtf8(t.name));
            for (std::size_t m = 0; m < t.memberCount; ++m)
                check(*t.members[m].type,
                      QString::fromUtf8(t.name) + "." + QString::fromUtf8(t.members[m].name));
        }
        for (const InterfaceEntry* i : registry::interfaces())
            for (std::size_t o = 0; o < i->info->operationCount; ++o) {
                const Operation& op = i->info->operations[o];
                for (std::size_t p = 0; p < op.paramCount; ++p)
                    check(*op.params[p].type, QString::fromUtf8(op.name));
                if (op.result)
                    check(*op.result, QString::fromUtf8(op.name));
            }
    }

    // Each unit registers its interfaces first, then per operation its method and parameter
    // information, then its types.
    void orderWithinUnits()
    {
        const std::vector<Call> calls = registry::calls();
        QCOMPARE(calls.front().name, QString("RegisterXSClass")); // the shared contracts first
        qsizetype cargas = -1;
        for (qsizetype i = 0; i < qsizetype(calls.size()); ++i)
            if (calls[i].name == "RegisterInterface" && calls[i].arguments[0] == "ICargas")
                cargas = i;
        QVERIFY(cargas > 0);
        QCOMPARE(calls[cargas + 1].name, QString("RegisterDefaultSOAPAction"));
        QCOMPARE(calls[cargas + 2].name, QString("RegisterInvokeOptions"));
        QCOMPARE(calls[cargas + 3].name, QString("RegisterMethodInfo"));
        QCOMPARE(calls[cargas + 3].arguments[1], QString("GerarEncaixeRetira"));
        QCOMPARE(calls[cargas + 4].name, QString("RegisterParamInfo"));
        QCOMPARE(calls[cargas + 4].arguments[2], QString("carregamentoIntegracao"));
        QCOMPARE(calls[cargas + 5].arguments[2], QString("GerarEncaixeRetiraResult"));
        // Class and type names are unique within a namespace (a unit of one service may reuse the
        // name of another service's class).
        std::set<std::pair<QString, QString>> names;
        for (const TypeEntry* e : registry::types())
            QVERIFY2(names.insert({e->ns, e->name}).second, qPrintable(e->name));
    }

    // Lists that the services' descriptions complete are registered as far as they are known.
    void enumerations()
    {
        const TypeInfo& integracao = *registry::findType("TipoIntegracao")->type;
        QCOMPARE(int(integracao.valueCount), 2);
        QCOMPARE(enumText(integracao, 1), QString("NaoPossuiIntegracao"));
        QCOMPARE(int(registry::findType("TipoComercial")->type->valueCount), 8);
        const TypeInfo& conta = *registry::findType("TipoContaBanco")->type;
        QCOMPARE(enumText(conta, 2), QString::fromUtf8("Poupança"));
        QCOMPARE(enumIndex(conta, QString::fromUtf8("Poupança")), 2);
        QVERIFY_THROWS_EXCEPTION(SoapError, enumIndex(conta, "Poupanca"));
        // The enumeration and the complex type of the same XML name keep apart.
        QCOMPARE(registry::findType("UnidadeMedida")->type->kind, Kind::Enum);
        QCOMPARE(registry::findClass(registry::findType("UnidadeMedida")->ns, "UnidadeMedida"),
                 nullptr);
    }

    void settersMarkMembersSpecified()
    {
        ws::transporte::Certificado2 c;
        QVERIFY(!c.CertificadoAtivo_Specified());
        QVERIFY(!c.DataFim_Specified());
        c.setCertificadoAtivo(false);
        QVERIFY(c.CertificadoAtivo_Specified());
        QVERIFY(!c.DataFim_Specified());
        c.setDataFim(nullptr);
        QVERIFY(c.DataFim_Specified()); // set to nothing: written as nil where nillable
        // Members without flags are always stored.
        const TypeInfo& cep = *registry::findClass("CepStruct")->type;
        QVERIFY(cep.create());
        std::unique_ptr<Remotable> o(cep.create());
        QVERIFY(cep.members[0].access->stored(*o));
    }

    // An object owns its contracts, decimals, date-times and array items and frees each once;
    // a setter frees what it replaces and keeps what it is given again.
    void ownership()
    {
        const qint64 before = Remotable::liveObjects();
        {
            auto* pedido = new ws::transporte::Pedido10; // WebService.Carga.Pedido
            QCOMPARE(QString::fromUtf8(pedido->type().xmlName), QString("Pedido"));
            auto* nota = new ws::transporte::NotaFiscal6;
            nota->setValor(new TXSDecimal("10.5"));
            nota->setDestinatario(new ws::transporte::Pessoa2);
            auto* other = new ws::transporte::NotaFiscal6;
            pedido->setNotasFiscais({nota, other});
            pedido->setNotasFiscais({nota}); // other is freed, nota kept
            auto* peso = new TXSDecimal("1");
            pedido->setPesoBruto(peso);
            pedido->setPesoBruto(peso); // the same object again: kept
            pedido->setPesoBruto(new TXSDecimal("2"));
            QCOMPARE(pedido->PesoBruto()->text(), QString("2"));
            QCOMPARE(Remotable::liveObjects() - before,
                     5); // pedido, nota, its decimal and person, 2
            delete pedido;
        }
        QCOMPARE(Remotable::liveObjects(), before);
    }
};

QTEST_GUILESS_MAIN(TestSoapBindings)
#include "tst_soapbindings.moc"

// The cash flow's figures across its queries, on both engines: what a producer's advance leaves
// of the cattle forecasts, and the financial-group lists adding up to the lines they close.
#include "cashflowfixture.h"
#include "cashflowqueries.h"
#include "testdb.h"

#include <QTest>
#include <map>

using cashflow::Sql;
using namespace cashflowfixture;

namespace
{

// Producer 80, a supplier of ours too (advances are payables to it), and 7-day payment terms.
const char* const kProdutor = R"(
INSERT INTO kalmo_ven.entidade (id_entidade, nome) VALUES (80, 'PRODUTOR X');
INSERT INTO kalmo_mat.fornecedor (codigo_fornecedor, razao_social) VALUES (80, 'PRODUTOR X');
INSERT INTO kalmo_mat.forma_pagamento (codigo_forma_pagamento, descricao, dias) VALUES (1, '7 DIAS', 7);
)";

// A cattle order of producer 80 worth `valor`, slaughtered on `abate`, paid in the installments
// given as (due date, percentage).
QString ordemGado(int id, int empresa, const QString& abate, const QString& valor,
                  const QList<QPair<QString, QString>>& parcelas)
{
    const QString n = QString::number(id);
    QString sql =
        insert("kalmo_pec.ordem_compra_gado", {{"id_ordem_compra_gado", n},
                                               {"codigo_empresa", QString::number(empresa)},
                                               {"id_entidade_proprietario", "80"},
                                               {"situacao", "'AB'"},
                                               {"tipo_abate", "'P'"},
                                               {"data_abate", q(abate)}}) +
        insert("kalmo_pec.item_ordem_compra_gado", {{"id_ordem_compra_gado", n},
                                                    {"quantidade", "1"},
                                                    {"peso_medio", valor},
                                                    {"valor_arroba", "1"}});
    for (const auto& [vencimento, porcentagem] : parcelas)
        sql += insert("kalmo_pec.forma_pagamento_ordem_compra", {{"id_ordem_compra_gado", n},
                                                                 {"codigo_forma_pagamento", "1"},
                                                                 {"data", q(vencimento)},
                                                                 {"porcentagem", porcentagem}});
    return sql;
}

QString ordemGado(int id, const QString& abate, const QString& valor, const QString& vencimento)
{
    return ordemGado(id, 1, abate, valor, {{vencimento, "100"}});
}

// An advance paid to producer 80 in `empresa`: a payable of origin "A" without entry invoice,
// settled when paid (so it is no movement of the flow itself).
QString adiantamento(int seq, const QString& valor, int empresa = 1)
{
    return pagar(seq, "2024-02-15", valor,
                 {{"codigo_fornecedor", "80"},
                  {"origem", "'A'"},
                  {"codigo_empresa", QString::number(empresa)},
                  {"data_emissao", "'2024-02-15'"}}) +
           linha(seq, 200, valor) +
           insert("kalmo_fin.baixa_titulo_pagar",
                  {{"sequencial_titulo_pagar", QString::number(seq)},
                   {"data_baixa", "'2024-02-15'"},
                   {"valor_baixa", valor}});
}

QString gado(int id)
{
    return "OC(Gado) " + QString::number(id).rightJustified(10);
}

QVariantMap gadoParams()
{
    return with(defaultParams(), {{"previsao_gado", "S"}, {"inclui_vencidos", 1.0}});
}

// Receipts and disbursements counted in the lists (the pending column is shown apart and listed
// nowhere).
struct Totais {
    qint64 receitas = 0; // cents
    qint64 despesas = 0;
    bool operator==(const Totais&) const = default;
};

qint64 centavos(const QString& valor)
{
    return qRound64(valor.toDouble() * 100);
}

char* toString(const Totais& t)
{
    return QTest::toString(QStringLiteral("receipts %1, disbursements %2")
                               .arg(t.receitas / 100.0, 0, 'f', 2)
                               .arg(t.despesas / 100.0, 0, 'f', 2));
}

} // namespace

class TestCashflowFigures : public QObject
{
    Q_OBJECT

private slots:
    void cattleAdvance_data();
    void cattleAdvance();
    void listsReconcileWithTheirGroups_data() { testsupport::addEngineColumn(); }
    void listsReconcileWithTheirGroups();
};

// ---------------------------------------------------------------------------------------------
// Cattle forecasts: the owner's advance is used up by the owner's rows in slaughter-date order,
// and each row carries what the advance no longer covers of it.

void TestCashflowFigures::cattleAdvance_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("expected"); // analytic rows: document|date|cattle column
    for (const QString& engine : testsupport::engines()) {
        auto row = [&](const char* name) -> QTestData& { return newRow(engine, name); };
        row("advance covers the first row and runs out on the second") // 140 - 100
            << adiantamento(1, "100") + ordemGado(1, "2024-03-01", "60", "2024-03-12") +
                   ordemGado(2, "2024-03-02", "80", "2024-03-13")
            << QStringList{gado(2) + "|2024-03-13|40.00"};
        row("advance runs out on the first row") // 150 - 100, then the whole 70
            << adiantamento(1, "100") + ordemGado(1, "2024-03-01", "150", "2024-03-12") +
                   ordemGado(2, "2024-03-02", "70", "2024-03-13")
            << QStringList{gado(1) + "|2024-03-12|50.00", gado(2) + "|2024-03-13|70.00"};
        row("several rows after the advance is used up")
            << adiantamento(1, "100") + ordemGado(1, "2024-03-01", "60", "2024-03-12") +
                   ordemGado(2, "2024-03-02", "80", "2024-03-13") +
                   ordemGado(3, "2024-03-03", "30", "2024-03-14") +
                   ordemGado(4, "2024-03-04", "20", "2024-03-15")
            << QStringList{gado(2) + "|2024-03-13|40.00", gado(3) + "|2024-03-14|30.00",
                           gado(4) + "|2024-03-15|20.00"};
        row("cents of the row where it runs out") // 500.00 + 4,730.55 - 1,000.00
            << adiantamento(1, "1000") + ordemGado(1, "2024-03-01", "500", "2024-03-12") +
                   ordemGado(2, "2024-03-02", "4730.55", "2024-03-13")
            << QStringList{gado(2) + "|2024-03-13|4230.55"};
        row("advance larger than everything")
            << adiantamento(1, "1000") + ordemGado(1, "2024-03-01", "60", "2024-03-12") +
                   ordemGado(2, "2024-03-02", "80", "2024-03-13")
            << QStringList{};
        row("no advance") << ordemGado(1, "2024-03-01", "60", "2024-03-12") +
                                 ordemGado(2, "2024-03-02", "80", "2024-03-13")
                          << QStringList{gado(1) + "|2024-03-12|60.00",
                                         gado(2) + "|2024-03-13|80.00"};
        // Half of 300.00 due before the period, half inside it: each half sets the whole advance
        // against its own 150.00.
        row("two halves, the advance set against each")
            << adiantamento(1, "100") + ordemGado(1, 1, "2024-02-20", "300",
                                                  {{"2024-02-27", "50"}, {"2024-03-12", "50"}})
            << QStringList{gado(1) + "|2024-02-27|50.00", gado(1) + "|2024-03-12|50.00"};
        // The running sum goes across the owner's companies (80.00 of company 2 first, then 60.00
        // of company 1: 140.00); each row meets the advance of its own company (none in 2,
        // 100.00 in 1).
        row("two companies of one owner")
            << adiantamento(1, "100") +
                   ordemGado(1, 2, "2024-03-01", "80", {{"2024-03-12", "100"}}) +
                   ordemGado(2, 1, "2024-03-02", "60", {{"2024-03-13", "100"}})
            << QStringList{gado(1) + "|2024-03-12|80.00", gado(2) + "|2024-03-13|40.00"};
    }
}

void TestCashflowFigures::cattleAdvance()
{
    QFETCH(QString, engine);
    QFETCH(QString, fixture);
    QFETCH(QStringList, expected);
    Env env(engine);
    env.exec(QString::fromUtf8(kProdutor) + fixture);
    const QStringList rows =
        run(analitico("DOCUMENTO"), gadoParams(), {"DOCUMENTO", "DATA", "VALOR_PECUARISTA"});
    QCOMPARE(rows, expected);

    // The daily query and the whole report's list carry the same forecast.
    qint64 total = 0;
    for (const QString& r : rows)
        total += centavos(r.section('|', 2));
    qint64 diario = 0;
    for (const QString& r : run(Sql::Relatorio, gadoParams(), {"VALOR_PECUARISTA"}))
        diario += centavos(r);
    QCOMPARE(diario, total);
    qint64 lista = 0;
    for (const QString& r : run(Sql::Resumo, gadoParams(), {"LISTA", "VALOR"}))
        if (r.startsWith("F|"))
            lista -= centavos(r.section('|', 1));
    QCOMPARE(lista, total);
}

// ---------------------------------------------------------------------------------------------
// The financial-group lists: each date group's list adds up to the group's detail lines, per
// kind, and the whole report's list to the whole report.

void TestCashflowFigures::listsReconcileWithTheirGroups()
{
    Env env(testsupport::currentEngine());
    // kPrevisoes brings every forecast (a cancelled invoice's freight among them). Besides: an
    // export invoice with titles on two days (100.00 USD at 5.00 applied), overdue movements,
    // a period day with a payable and an export title, cheques of a company with a cash-flow
    // parameter row (1) and of one without (2), a cattle order settled with a payable awaiting
    // approval, and a payable awaiting approval.
    env.exec(QString::fromUtf8(kPrevisoes) + receber(1, "2024-03-12", "600") +
             receber(2, "2024-03-13", "400") + QString::fromUtf8(kExportacao) + R"(
INSERT INTO kalmo_fin.parametro_fluxo_caixa (codigo_empresa, floating_cheques) VALUES (1, 0);
INSERT INTO kalmo_fin.cheque_pre (sequencial_cheque_pre, codigo_empresa, codigo_empresa_local, codigo_cliente, sequencial_especie_titulo, codigo_empenho, numero_cheque, data, vencimento, valor) VALUES
 (1, 1, 1, 1, 1, 100, 850, '2024-03-01', '2024-03-14', 220), (2, 2, 2, 1, 1, 100, 851, '2024-03-01', '2024-03-14', 66.66);
INSERT INTO kalmo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_entidade_proprietario, situacao, tipo_abate, data_abate) VALUES (2, 1, 80, 'AB', 'P', '2024-03-11');
INSERT INTO kalmo_pec.item_ordem_compra_gado (id_ordem_compra_gado, quantidade, peso_medio, valor_arroba) VALUES (2, 1, 3000, 1);
INSERT INTO kalmo_pec.forma_pagamento_ordem_compra (id_ordem_compra_gado, codigo_forma_pagamento, data, porcentagem) VALUES (2, 1, '2024-03-19', 100);
INSERT INTO kalmo_pec.acerto (id_acerto, id_ordem_compra_gado, cancelado, data) VALUES (1, 2, 0, '2024-03-01');
INSERT INTO kalmo_pec.acerto_forma_pagamento (id_acerto, sequencial_titulo_pagar) VALUES (1, 902);
)" +
             pagar(902, "2024-06-28", "3000",
                   {{"situacao_aprovacao", "'N'"}, {"data_emissao", "'2024-04-01'"}}) +
             receber(3, "2024-02-20", "70") + pagar(1, "2024-03-01", "110") +
             pagar(2, "2024-03-12", "90") +
             pagar(3, "2024-03-12", "45", {{"situacao_aprovacao", "'N'"}}));
    const QVariantMap params = with(defaultParams(), {{"inclui_vencidos", 1.0},
                                                      {"previsao_compras", "S"},
                                                      {"previsao_gado", "S"},
                                                      {"previsao_comissao", "S"},
                                                      {"previsao_frete", "S"}});

    // The detail lines by date group: the bucket, and the day within the period.
    static const char* const kBuckets[] = {"", "VC", "V5", "PR", "AV"};
    std::map<QString, Totais> detalhe;
    Totais relatorio;
    for (const QString& r : run(analitico("DOCUMENTO"), params,
                                {"ORDEM", "DATA", "VALOR_RECEITA", "VALOR_DESPESA",
                                 "VALOR_PECUARISTA", "VALOR_COMISSAO", "VALOR_FRETE"})) {
        const QStringList c = r.split('|');
        const QString bucket = QString::fromLatin1(kBuckets[c[0].toInt()]);
        Totais& t = detalhe[bucket + "|" + (bucket == "PR" ? c[1] : QString())];
        const qint64 receitas = centavos(c[2]);
        const qint64 despesas = centavos(c[3]) + centavos(c[4]) + centavos(c[5]) + centavos(c[6]);
        t.receitas += receitas, t.despesas += despesas;
        relatorio.receitas += receitas, relatorio.despesas += despesas;
    }

    // The lists: a group of receipts adds, every other group subtracts (no chart of accounts
    // here, so each group is of one kind: RECEBER, or PAGAR, PECUARISTA, COMISSÕES, FRETE).
    std::map<QString, Totais> listas;
    for (const QString& r :
         run(Sql::Resumo, params, {"LISTA", "TIPO_DATA", "DATA_GRUPO", "GRUPO_EMPENHO", "VALOR"})) {
        const QStringList c = r.split('|');
        Totais& t = listas[c[0] == "F" ? QStringLiteral("F") : c[1] + "|" + c[2]];
        if (c[3] == "RECEBER")
            t.receitas += centavos(c[4]);
        else if (!c[3].isEmpty())
            t.despesas -= centavos(c[4]);
        else
            QCOMPARE(c[4], QStringLiteral("0.00")); // pending expenses only: listed without value
    }

    QVERIFY(detalhe.size() >= 8); // overdue buckets and several days, forecasts among them
    for (const auto& [grupo, totais] : detalhe) {
        QVERIFY2(listas.count(grupo), qPrintable(grupo));
        QCOMPARE(listas.at(grupo), totais);
    }
    QCOMPARE(listas.size(), detalhe.size() + 1); // no list without its group, and the final one
    QCOMPARE(listas.at("F"), relatorio);
}

QTEST_MAIN(TestCashflowFigures)
#include "tst_cashflowfigures.moc"

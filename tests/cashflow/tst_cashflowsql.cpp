// The cash-flow report's SQL on both engines: the composed texts, then each query on small
// fixtures, run as the form runs it (a query on the alias "Data_Base", parameters bound by name).
#include "cashflowfixture.h"
#include "cashflowqueries.h"
#include "cashflowsql.h"
#include "database.h"
#include "dbutils.h"
#include "demodata.h"
#include "error.h"
#include "query.h"
#include "sqltext.h"
#include "testdb.h"

#include <QTest>
#include <pwd.h>
#include <unistd.h>

using cashflow::Sql;
using namespace cashflowfixture;

Q_DECLARE_METATYPE(Sql)

namespace
{

// Tables of daily cases: engine, fixture SQL, parameters changed from the defaults, expected rows.
void addFixtureColumns()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QStringList>("expected");
}

// The daily query on the current row's fixture and parameters.
QStringList runFixture(const QStringList& columns)
{
    QFETCH(QString, engine);
    QFETCH(QString, fixture);
    QFETCH(QVariantMap, params);
    Env env(engine);
    env.exec(fixture);
    return run(Sql::Relatorio, with(defaultParams(), params), columns);
}

} // namespace

class TestCashflowSql : public QObject
{
    Q_OBJECT

private slots:
    void dailyBalance_data();
    void dailyBalance();
    void dailySources_data();
    void dailySources();
    void dailyColumns_data();
    void dailyColumns();
    void analyticRows_data();
    void analyticRows();
    void analyticOrdering_data();
    void analyticOrdering();
    void summaries_data();
    void summaries();
    void summaryAmbiguousAccount_data();
    void summaryAmbiguousAccount();
    void saldoInicial_data();
    void saldoInicial();
    void lookups_data();
    void lookups();
    void texts_data();
    void texts();
    void enginesAgreeOnDemoCompany();
    void everyQueryRuns_data() { testsupport::addEngineColumn(); }
    void everyQueryRuns()
    {
        Env env(testsupport::currentEngine());
        const QVariantMap all = with(defaultParams(), {{"previsao_compras", "S"},
                                                       {"previsao_gado", "S"},
                                                       {"previsao_comissao", "S"},
                                                       {"previsao_frete", "S"},
                                                       {"inclui_vencidos", 1.0}});
        for (Sql which : {Sql::Relatorio, Sql::RelatorioAnalitico, Sql::Resumo, Sql::SaldoInicial,
                          Sql::Empresa, Sql::ParametroFluxo}) {
            QString text = cashflow::queryText(which);
            if (which == Sql::RelatorioAnalitico) {
                db::Query q;
                q.setSqlText(text);
                AlternaBlocosSQL(q, {"DOCUMENTO", "ENTIDADE", "DATA"}, false);
                AlternaBlocosSQL(q, {"DOCUMENTO"}, true);
                text = q.sqlText();
            }
            try {
                run(text, with(all, {{"codigo_empresa", 1}}), {});
            } catch (const db::DatabaseError& e) {
                QFAIL(qPrintable(QString::number(int(which)) + QStringLiteral(": ") + e.message()));
            }
        }
    }
};

// ---------------------------------------------------------------------------------------------
// Daily query: lines, running balance, overdue option, first-line rule.

// Expected rows: DATA|ORDEM_MOVIMENTOS|receipts|counted expenses|pending|SALDO_DIA|SALDO_FINAL.
void TestCashflowSql::dailyBalance_data()
{
    addFixtureColumns();

    const QString vencidos = receber(1, "2024-02-28", "200") + pagar(1, "2024-02-28", "50") +
                             receber(2, "2024-03-05", "300");
    const QString pendente = receber(1, "2024-03-06", "300") +
                             pagar(1, "2024-03-06", "500", {{"situacao_aprovacao", "'N'"}}) +
                             pagar(2, "2024-03-06", "700", {{"situacao_aprovacao", "'R'"}});
    for (const QString& engine : testsupport::engines()) {
        auto row = [&](const char* name) -> QTestData& { return newRow(engine, name); };
        row("overdue line opens the balance") // 1000 + 200 - 50, then + 300
            << vencidos << QVariantMap{{"saldo_inicial", 1000.0}, {"inclui_vencidos", 1.0}}
            << QStringList{"VENCIDOS|1|200.00|50.00|0.00|150.00|1150.00",
                           "2024-03-05|2|300.00|0.00|0.00|300.00|1450.00"};
        row("overdue option off: start-date line opens the balance")
            << vencidos << QVariantMap{{"saldo_inicial", 1000.0}}
            << QStringList{"2024-03-05|1|300.00|0.00|0.00|300.00|1300.00"};
        row("option on without overdue movements: first day line opens the balance")
            << receber(1, "2024-03-05", "300") + pagar(1, "2024-03-07", "100")
            << QVariantMap{{"saldo_inicial", 1000.0}, {"inclui_vencidos", 1.0}}
            << QStringList{"2024-03-05|1|300.00|0.00|0.00|300.00|1300.00",
                           "2024-03-07|2|0.00|100.00|0.00|-100.00|1200.00"};
        row("days after the period fold into one line; a day without movements has none")
            << receber(1, "2024-03-06", "100") + receber(2, "2024-03-28", "50") +
                   receber(3, "2024-04-10", "400") + pagar(1, "2024-05-02", "150")
            << QVariantMap{{"saldo_inicial", 1000.0}}
            << QStringList{"2024-03-06|1|100.00|0.00|0.00|100.00|1100.00",
                           "2024-03-28|2|50.00|0.00|0.00|50.00|1150.00",
                           "A VENCER|3|400.00|150.00|0.00|250.00|1400.00"};
        row("payable awaiting approval shown apart; a rejected one never enters")
            << pendente << QVariantMap{{"saldo_inicial", 1000.0}}
            << QStringList{"2024-03-06|1|300.00|0.00|500.00|300.00|1300.00"};
        row("company parameter counts payables awaiting approval")
            << pendente
            << QVariantMap{{"saldo_inicial", 1000.0}, {"incluir_titulo_pendente_fluxo", 1}}
            << QStringList{"2024-03-06|1|300.00|500.00|0.00|-200.00|800.00"};
        // The carrier's freight falls due on its closing date 2024-03-01, before the start, in
        // the period's bucket: that line comes first and the opening balance enters there, once.
        row("forecast day before the start: the opening balance enters once")
            << QString::fromUtf8(kPrevisoes) + receber(1, "2024-03-05", "300") +
                   insert("kalmo_fin.fechamento_comissao_frete", {{"codigo_empresa", "1"},
                                                                  {"tipo_fechamento", "'FC'"},
                                                                  {"id_entidade", "50"},
                                                                  {"dia_fechamento", "1"},
                                                                  {"dias_pagamento", "0"}})
            << QVariantMap{{"saldo_inicial", 1000.0}, {"previsao_frete", "S"}}
            << QStringList{"2024-03-01|1|0.00|330.00|0.00|-330.00|670.00",
                           "2024-03-05|2|300.00|60.00|0.00|240.00|910.00"};
    }
}

void TestCashflowSql::dailyBalance()
{
    QFETCH(QStringList, expected);
    QCOMPARE(runFixture({"DATA", "ORDEM_MOVIMENTOS", "VALOR_RECEITA", "VALOR_DESPESA_BRUTA",
                         "VALOR_DESPESA_PENDENTE", "SALDO_DIA", "SALDO_FINAL"}),
             expected);
}

// ---------------------------------------------------------------------------------------------
// Daily query: what each source brings, and into which column.

// Expected rows: DATA|receipts|ordinary expenses|cattle|commissions|freight|pending.
void TestCashflowSql::dailySources_data()
{
    addFixtureColumns();

    // 1000.00 updated by 20.00 of interest, split 600/400: 612.00 cattle (column P) and 408.00
    // ordinary. Without lines the whole value; a title's only line of value 0 takes the whole
    // value too (80.00 freight on 03-13), but beside other lines a line of 0 takes nothing (300.00
    // once, not again as freight); a line of an empenho outside the flow drops.
    const QString rateio =
        pagar(1, "2024-03-06", "1000") + linha(1, 209, "600") + linha(1, 200, "400") +
        insert("kalmo_fin.correcao_titulo_pagar", {{"sequencial_titulo_pagar", "1"},
                                                   {"data_correcao", "'2024-03-01'"},
                                                   {"valor_correcao", "20"}}) +
        pagar(2, "2024-03-07", "250") + pagar(3, "2024-03-08", "300") + linha(3, 200, "300") +
        linha(3, 210, "0") + pagar(4, "2024-03-11", "500") + linha(4, 101, "200") +
        linha(4, 211, "300") + pagar(6, "2024-03-13", "80") + linha(6, 210, "0");
    // Half of a 50,909.48 payable settled: its line of 34,618.45 takes 17,309.225 of the
    // 25,454.74 still due, an exact half cent that rounds up (the line of an empenho outside
    // the flow drops).
    const QString meioCentavo =
        pagar(5, "2024-03-12", "50909.48") + linha(5, 200, "34618.45") + linha(5, 101, "16291.03") +
        insert("kalmo_fin.baixa_titulo_pagar", {{"sequencial_titulo_pagar", "5"},
                                                {"data_baixa", "'2024-03-01'"},
                                                {"valor_baixa", "25454.74"}});
    // Two export titles of one invoice shipped in two containers; 100.00 USD (at 5.00) applied
    // to the invoice: 500.00 spread 600/400 over the titles' open values.
    const QString exportacao =
        receber(1, "2024-03-12", "600") + receber(2, "2024-03-13", "400") + R"(
INSERT INTO kalmo_ven.pedido (sequencial_pedido, codigo_empresa) VALUES (10, 1);
INSERT INTO kalmo_ven.container (sequencial_pedido, id_invoice, numero_container) VALUES (10, 77, 'MSKU1'), (10, 77, 'MSKU2');
INSERT INTO kalmo_fin.relacionamento_titulo_receber (sequencial_titulo_receber, sequencial_pedido) VALUES (1, 10), (2, 10);
INSERT INTO kalmo_fin.cotacao_indice (codigo_indice, data, valor) VALUES (2, '2024-01-01', 5);
INSERT INTO kalmo_fin.contrato_cambio (id_contrato_cambio, moeda, valor_cambio) VALUES (5, 2, 5);
INSERT INTO kalmo_fin.movimento_contrato_cambio (id_contrato_cambio, id_invoice, data_movimento, valor) VALUES (5, 77, '2024-03-01', 100), (5, 77, '2024-03-20', 40);
)" + receber(3, "2024-03-14", "90");
    // Settled titles: with a card rule that settles at issue the face value enters; without
    // card, or with a rule that settles later, nothing does.
    const QString cartao = receber(1, "2024-03-14", "150", {{"id_cupom_recebimento", "1"}}) +
                           receber(2, "2024-03-14", "80") +
                           receber(3, "2024-03-14", "70", {{"id_cupom_recebimento", "2"}}) + R"(
INSERT INTO kalmo_pdv.cartao_tarifa (id_cartao_tarifa, data_liquidacao_titulo) VALUES (1, 'E'), (2, 'D');
INSERT INTO kalmo_pdv.cupom_recebimento (id_cupom_recebimento, id_cartao_tarifa) VALUES (1, 1), (2, 2);
INSERT INTO kalmo_fin.baixa_titulo_receber (sequencial_titulo_receber, data_baixa, valor_baixa) VALUES (1, '2024-03-01', 150), (2, '2024-03-01', 80), (3, '2024-03-01', 70);
)";
    // Due on the start (Tuesday) with 3 floating days: Friday 03-08 is a holiday of company 1,
    // so the receivable falls on Monday 03-11.
    const QString floating =
        receber(1, "2024-03-05", "120", {{"id_especie_cobranca", "3"}}) +
        insert("kalmo_fin.especie_cobranca", {{"id_especie_cobranca", "3"}, {"floating", "3"}});
    // Post-dated cheques payable at base date 03-10: due 03-07 (before the base: nothing), due
    // 03-15, cleared after the base (counts), cleared before the base (no longer due).
    const QString chequesPagar = R"(
INSERT INTO kalmo_fin.conta_corrente (sequencial_conta_corrente, codigo_empresa, descricao) VALUES (1, 1, 'BANCO');
INSERT INTO kalmo_fin.especie_movimento (codigo_especie_movimento, tipo, compensacao) VALUES (1, 'D', 1), (2, 'D', 0);
INSERT INTO kalmo_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, codigo_especie_movimento, documento, data, data_vencimento, situacao, data_conciliacao, valor) VALUES
 (1, 1, 1, '101', '2024-03-01', '2024-03-07', 'A', NULL, 70), (2, 1, 1, '102', '2024-03-01', '2024-03-15', 'A', NULL, 400),
 (3, 1, 1, '103', '2024-03-01', '2024-03-18', 'C', '2024-03-12', 90), (4, 1, 1, '104', '2024-03-01', '2024-03-19', 'C', '2024-03-08', 60),
 (5, 1, 2, '105', '2024-03-01', '2024-03-20', 'A', NULL, 55);
)";
    // A customer's cheque due Wednesday 03-13 with 2 floating days of its company: Friday 03-15,
    // 20.00 of it already settled.
    const QString chequesReceber = R"(
INSERT INTO kalmo_fin.parametro_fluxo_caixa (codigo_empresa, floating_cheques) VALUES (1, 2);
INSERT INTO kalmo_fin.cheque_pre (sequencial_cheque_pre, codigo_empresa, codigo_empresa_local, codigo_cliente, sequencial_especie_titulo, codigo_empenho, numero_cheque, data, vencimento, valor) VALUES (1, 1, 1, 1, 1, 100, 850, '2024-03-01', '2024-03-13', 220);
INSERT INTO kalmo_fin.baixa_cheque_pre (sequencial_cheque_pre, data_baixa, valor_baixa) VALUES (1, '2024-03-02', 20);
)";
    const QVariantMap todasPrevisoes{{"previsao_compras", "S"},
                                     {"previsao_gado", "S"},
                                     {"previsao_comissao", "S"},
                                     {"previsao_frete", "S"}};
    for (const QString& engine : testsupport::engines()) {
        auto row = [&](const char* name) -> QTestData& { return newRow(engine, name); };
        row("payables split over their allocation lines")
            << rateio << QVariantMap{}
            << QStringList{"2024-03-06|0.00|408.00|612.00|0.00|0.00|0.00",
                           "2024-03-07|0.00|250.00|0.00|0.00|0.00|0.00",
                           "2024-03-08|0.00|300.00|0.00|0.00|0.00|0.00",
                           "2024-03-11|0.00|0.00|0.00|300.00|0.00|0.00",
                           "2024-03-13|0.00|0.00|0.00|0.00|80.00|0.00"};
        row("a line's share at an exact half cent rounds up")
            << meioCentavo << QVariantMap{}
            << QStringList{"2024-03-12|0.00|17309.23|0.00|0.00|0.00|0.00"};
        row("export receivables net of their invoice's applications, containers counted once")
            << exportacao << QVariantMap{}
            << QStringList{"2024-03-12|300.00|0.00|0.00|0.00|0.00|0.00",
                           "2024-03-13|200.00|0.00|0.00|0.00|0.00|0.00",
                           "2024-03-14|90.00|0.00|0.00|0.00|0.00|0.00"};
        row("card receipt settled at issue enters with its face value")
            << cartao << QVariantMap{} << QStringList{"2024-03-14|150.00|0.00|0.00|0.00|0.00|0.00"};
        row("floating days and holidays move a receivable")
            << floating << QVariantMap{}
            << QStringList{"2024-03-11|120.00|0.00|0.00|0.00|0.00|0.00"};
        row("post-dated cheques payable")
            << chequesPagar << QVariantMap{{"data_base", QDate(2024, 3, 10)}}
            << QStringList{"2024-03-15|0.00|400.00|0.00|0.00|0.00|0.00",
                           "2024-03-18|0.00|90.00|0.00|0.00|0.00|0.00"};
        row("post-dated cheque receivable with the company's floating days")
            << chequesReceber << QVariantMap{}
            << QStringList{"2024-03-15|200.00|0.00|0.00|0.00|0.00|0.00"};
        row("every forecast") // see kPrevisoes
            << QString::fromUtf8(kPrevisoes) << todasPrevisoes
            << QStringList{"2024-03-05|0.00|0.00|0.00|0.00|60.00|0.00",
                           "2024-03-15|0.00|0.00|0.00|0.00|330.00|0.00",
                           "2024-03-20|0.00|0.00|0.00|545.00|0.00|0.00",
                           "2024-03-22|0.00|0.00|0.00|150.00|0.00|0.00",
                           "2024-03-25|0.00|55.00|0.00|0.00|0.00|0.00",
                           "2024-03-26|0.00|0.00|50.00|0.00|0.00|0.00",
                           "2024-03-27|0.00|55.00|0.00|0.00|0.00|0.00"};
        row("a box lets in its own forecasts only")
            << QString::fromUtf8(kPrevisoes) << QVariantMap{{"previsao_comissao", "S"}}
            << QStringList{"2024-03-20|0.00|0.00|0.00|545.00|0.00|0.00",
                           "2024-03-22|0.00|0.00|0.00|150.00|0.00|0.00"};
        row("no box, no forecast")
            << QString::fromUtf8(kPrevisoes) << QVariantMap{} << QStringList{};
        // Company filters: "Empresa" 2 has none of these documents; "Empresa Local" 2 none
        // either, and its forecasts have no balance.
        row("company filter") << rateio + QString::fromUtf8(kPrevisoes)
                              << with(todasPrevisoes, {{"empresa", 2}, {"empresa_local", 2}})
                              << QStringList{};
    }
}

void TestCashflowSql::dailySources()
{
    QFETCH(QStringList, expected);
    QCOMPARE(runFixture({"DATA", "VALOR_RECEITA", "VALOR_DESPESA", "VALOR_PECUARISTA",
                         "VALOR_COMISSAO", "VALOR_FRETE", "VALOR_DESPESA_PENDENTE"}),
             expected);
}

// The columns of the daily query besides the amounts.
void TestCashflowSql::dailyColumns_data()
{
    testsupport::addEngineColumn();
}
void TestCashflowSql::dailyColumns()
{
    Env env(testsupport::currentEngine());
    env.exec(receber(1, "2024-02-28", "10") + receber(2, "2024-03-05", "20") +
             pagar(1, "2024-03-09", "5") + receber(3, "2024-04-10", "40"));
    const QVariantMap params = with(
        defaultParams(), {{"inclui_vencidos", 1.0}, {"empresa", 1}, {"saldo_inicial", 1000.0}});
    QCOMPARE(
        run(Sql::Relatorio, params,
            {"SEMANA", "ORDEM", "DATA", "PRIMEIRA_DATA", "PRIMEIRA_LINHA", "P_EMPRESA_LOCAL",
             "P_EMPRESA", "P_DATA_BASE", "P_DATA_INICIAL", "P_DATA_FINAL", "P_SALDO_INICIAL"}),
        (QStringList{
            "|1|VENCIDOS|05/03/2024|S|< Todas >|1|2024-03-05|2024-03-05|2024-03-28|1000.00",
            "TER|2|2024-03-05|05/03/2024|N|< Todas >|1|2024-03-05|2024-03-05|2024-03-28|1000.00",
            "SÁB|2|2024-03-09|05/03/2024|N|< Todas >|1|2024-03-05|2024-03-05|2024-03-28|1000.00",
            "|3|A VENCER|05/03/2024|N|< Todas >|1|2024-03-05|2024-03-05|2024-03-28|1000.00"}));
    // The database user: PostgreSQL's login; SQLite has none and shows the program's user
    // (from the environment, else the account's name).
    QString user = QUrl(qEnvironmentVariable("KALMO_TEST_PG_URL")).userName();
    if (env.db.engine() == QLatin1String("sqlite")) {
        user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
        if (user.isEmpty())
            user = QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
    }
    QVERIFY(!user.isEmpty());
    QCOMPARE(run(Sql::Relatorio, with(params, {{"empresa", 0}, {"empresa_local", 1}}),
                 {"P_USERNAME", "P_EMPRESA_LOCAL", "P_EMPRESA"})
                 .value(0),
             user + "|1|< Todas >");
    // The options the figures were made with, on every line.
    QCOMPARE(run(Sql::Relatorio, with(params, {{"previsao_gado", "S"}}),
                 {"P_INCLUI_VENCIDOS", "P_PREVISAO_COMPRAS", "P_PREVISAO_GADO",
                  "P_PREVISAO_COMISSAO", "P_PREVISAO_FRETE"})
                 .value(3),
             QStringLiteral("S|N|S|N|N"));
}

// ---------------------------------------------------------------------------------------------
// Analytic query.

namespace
{

QString ordem(int numero)
{
    return "OC(Supr) " + QString::number(numero).rightJustified(10);
}

// Payables on both sides of the start (02-24 supplier B, 02-29, 03-02, 03-05), one awaiting
// approval, two receivables, the freight forecasts (a carrier closing on 03-01) and a supply order
// due 03-04, besides the one of kPrevisoes.
QString analiticoFixture()
{
    return QString::fromUtf8(kPrevisoes) +
           insert("kalmo_fin.fechamento_comissao_frete", {{"codigo_empresa", "1"},
                                                          {"tipo_fechamento", "'FC'"},
                                                          {"id_entidade", "50"},
                                                          {"dia_fechamento", "1"},
                                                          {"dias_pagamento", "0"}}) +
           pagar(1, "2024-02-24", "100", {{"codigo_fornecedor", "2"}}) +
           pagar(2, "2024-02-29", "110") + pagar(3, "2024-03-02", "120") +
           pagar(4, "2024-03-05", "130") +
           pagar(5, "2024-03-15", "500", {{"situacao_aprovacao", "'N'"}}) +
           receber(1, "2024-03-15", "300") +
           receber(2, "2024-03-05", "20", {{"codigo_cliente", "3"}}) + R"(
INSERT INTO kalmo_fin.cliente (codigo_cliente, razao_social) VALUES (3, 'ZEBU CARNES');
INSERT INTO kalmo_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, codigo_empresa, codigo_fornecedor, codigo_empenho, enviada, aprovado, previsao_entrega) VALUES (2024, 2, 1, 1, 200, 1, 'S', '2024-03-01');
INSERT INTO kalmo_mat.item_compra (ano_ordem_compra, numero_ordem_compra, aprovado, quantidade, quantidade_recebida, valor_unitario, valor_total) VALUES (2024, 2, 1, 1, 0, 40, 40);
INSERT INTO kalmo_mat.pagamento_ordem (ano_ordem_compra, numero_ordem_compra, codigo_forma_pagamento, data, percentual_pagamento) VALUES (2024, 2, 1, '2024-03-04', 100);
)";
}

const QStringList kAnaliticoColumns{
    "TIPO_LANCAMENTO", "ORDEM",         "DESCRICAO_DATA",         "DATA",
    "DOCUMENTO",       "NOME_ENTIDADE", "SITUACAO_APROVACAO",     "VALOR_RECEITA",
    "VALOR_DESPESA",   "VALOR_FRETE",   "VALOR_DESPESA_PENDENTE", "DIAS"};

} // namespace

void TestCashflowSql::analyticRows_data()
{
    testsupport::addEngineColumn();
}
void TestCashflowSql::analyticRows()
{
    Env env(testsupport::currentEngine());
    env.exec(analiticoFixture());
    const QVariantMap params =
        with(defaultParams(), {{"previsao_frete", "S"}, {"previsao_compras", "S"}});
    const QStringList vencidos{
        // six days or more before the start; a supply order three-way: overdue, not "5 days"
        "02|1|VENCIDOS|2024-02-24|TIT P1|FORNECEDOR B|A|0.00|100.00|0.00|0.00|10",
        "07|1|VENCIDOS|2024-03-04|" + ordem(2) + "|FORNECEDOR A|A|0.00|40.00|0.00|0.00|1",
        // five days before the start, and less
        "02|2|VENCIDOS 5 DIAS|2024-02-29|TIT P2|FORNECEDOR A|A|0.00|110.00|0.00|0.00|5",
        "02|2|VENCIDOS 5 DIAS|2024-03-02|TIT P3|FORNECEDOR A|A|0.00|120.00|0.00|0.00|3"};
    const QStringList periodo{
        // freight closing before the start stays in the period's bucket, ahead of its first day
        "05|3|2024-03-01|2024-03-01|PREVISAO|TRANSPORTES SUL|A|0.00|0.00|80.00|0.00|4",
        "05|3|2024-03-01|2024-03-01|PREVISAO|TRANSPORTES SUL LTDA|A|0.00|0.00|250.00|0.00|4",
        "01|3|2024-03-05|2024-03-05|TIT R2|ZEBU CARNES|A|20.00|0.00|0.00|0.00|0",
        "02|3|2024-03-05|2024-03-05|TIT P4|FORNECEDOR A|A|0.00|130.00|0.00|0.00|0",
        "05|3|2024-03-05|2024-03-05|PREVISAO|TRANSPORTES SUL LTDA|A|0.00|0.00|60.00|0.00|0",
        "01|3|2024-03-15|2024-03-15|TIT R1|CLIENTE A|A|300.00|0.00|0.00|0.00|10",
        // awaiting approval: its own type, state and column
        "07|3|2024-03-15|2024-03-15|TIT P5|FORNECEDOR A|N|0.00|0.00|0.00|500.00|10",
        "07|3|2024-03-25|2024-03-25|" + ordem(1) + "|FORNECEDOR A|A|0.00|55.00|0.00|0.00|20",
        "07|3|2024-03-27|2024-03-27|" + ordem(1) + "|FORNECEDOR A|A|0.00|55.00|0.00|0.00|22"};
    QCOMPARE(
        run(analitico("DOCUMENTO"), with(params, {{"inclui_vencidos", 1.0}}), kAnaliticoColumns),
        vencidos + periodo);
    // Without the overdue option no overdue bucket, forecasts included.
    QCOMPARE(run(analitico("DOCUMENTO"), params, kAnaliticoColumns), periodo);
}

void TestCashflowSql::analyticOrdering_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("bloco");
    QTest::addColumn<QStringList>("expected");
    const QStringList documento{"P1", "OC2", "P2", "P3", "S9",  "S8", "R2",
                                "P4", "S10", "R1", "P5", "OC1", "OC1"};
    // overdue rows by entity first; the others by date, then entity
    const QStringList entidade{"OC2", "P1", "P2", "P3", "S9",  "S8", "P4",
                               "S10", "R2", "R1", "P5", "OC1", "OC1"};
    // by date, kind (D before R), entity
    const QStringList data{"P1",  "OC2", "P2", "P3", "S9",  "S8", "P4",
                           "S10", "R2",  "P5", "R1", "OC1", "OC1"};
    for (const QString& engine : testsupport::engines()) {
        newRow(engine, "Documento") << "DOCUMENTO" << documento;
        newRow(engine, "Entidade") << "ENTIDADE" << entidade;
        newRow(engine, "Data, Entidade") << "DATA" << data;
    }
}

void TestCashflowSql::analyticOrdering()
{
    QFETCH(QString, engine);
    QFETCH(QString, bloco);
    QFETCH(QStringList, expected);
    Env env(engine);
    env.exec(analiticoFixture());
    const QVariantMap params =
        with(defaultParams(),
             {{"previsao_frete", "S"}, {"previsao_compras", "S"}, {"inclui_vencidos", 1.0}});
    const QHash<QString, QString> shortName{{"PREVISAO|TRANSPORTES SUL", "S9"},
                                            {"PREVISAO|TRANSPORTES SUL LTDA|2024-03-01", "S8"},
                                            {"PREVISAO|TRANSPORTES SUL LTDA|2024-03-05", "S10"}};
    QStringList got;
    for (const QString& r : run(analitico(bloco), params, {"DOCUMENTO", "NOME_ENTIDADE", "DATA"})) {
        const QStringList c = r.split('|');
        if (c[0].startsWith("TIT "))
            got << c[0].mid(4);
        else if (c[0].startsWith("OC(Supr)"))
            got << "OC" + c[0].mid(9).trimmed();
        else
            got << shortName.value(c[0] + "|" + c[1], shortName.value(r));
    }
    QCOMPARE(got, expected);
}

// ---------------------------------------------------------------------------------------------
// Financial-group summaries.

void TestCashflowSql::summaries_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("expected");
    // Sales (100) and costs (200) have groups in company 1's chart; company 2 is a branch of
    // company 1 and uses its chart; 150 and 250 are in no chart. A cancelled invoice's freight
    // counts in no list, as the report shows no line of it; a pending expense alone leaves a row
    // without label and value 0.
    const QString grupos =
        receber(1, "2024-03-06", "300") + pagar(1, "2024-03-06", "120") + linha(1, 200, "120") +
        receber(2, "2024-03-06", "50", {{"codigo_empenho", "150"}}) + pagar(2, "2024-03-07", "40") +
        receber(
            3, "2024-03-07", "70",
            {{"codigo_empresa", "2"}, {"codigo_empresa_local", "2"}, {"codigo_empenho", "200"}}) +
        pagar(3, "2024-03-07", "90", {{"situacao_aprovacao", "'N'"}}) + linha(3, 250, "90") + R"(
INSERT INTO kalmo_ger.empenho (codigo_empenho, descricao, fluxo_caixa) VALUES (150, 'OUTRAS RECEITAS', 1), (250, 'OUTRAS DESPESAS', 1);
INSERT INTO kalmo_ger.grupo_empenho (codigo_grupo_empenho, descricao) VALUES (1, 'VENDAS'), (2, 'CUSTOS');
INSERT INTO kalmo_fis.conta_contabil (codigo_conta_contabil, conta, codigo_empresa, codigo_grupo_empenho) VALUES (1, 100, 1, 1), (2, 200, 1, 2), (3, 100, 3, 2);
INSERT INTO kalmo_fis.filial (id_filial, codigo_empresa, codigo_empresa_filial, codigo_filial, coligada) VALUES (1, 1, 2, 1, 0);
INSERT INTO kalmo_ven.entidade (id_entidade, nome) VALUES (50, 'TRANSPORTES SUL');
INSERT INTO kalmo_ven.transportadora (sequencial_transportadora, id_entidade, razao_social) VALUES (1, 50, 'TRANSPORTES SUL LTDA');
INSERT INTO kalmo_ven.romaneio (sequencial_romaneio, sequencial_transportadora, codigo_modalidade_frete) VALUES (1, 1, 0);
INSERT INTO kalmo_ven.pedido (sequencial_pedido, codigo_empresa, sequencial_romaneio, valor_frete_pagar) VALUES (21, 1, 1, 60), (22, 1, 1, 40);
INSERT INTO kalmo_mat.nota_saida (sequencial_nota_saida, codigo_empresa, sequencial_pedido, numero_nota, situacao, data_emissao) VALUES (1, 1, 21, 1001, 'I', '2024-03-06'), (2, 1, 22, 1002, 'C', '2024-03-06');
)";
    // An export invoice with a title in the period (600.00) and one after it (400.00), and
    // 100.00 USD at 5.00 applied: the report spreads the 500.00 over the title it shows, and so
    // do both lists.
    const QString exportacao = receber(1, "2024-03-06", "600") + receber(2, "2024-04-30", "400") +
                               QString::fromUtf8(kExportacao);
    for (const QString& engine : testsupport::engines()) {
        // One statement: every date group's list by bucket and day (each day holds the
        // documents dated on it), then the whole report's.
        newRow(engine, "financial groups") << grupos
                                           << QStringList{"D|PR|2024-03-05|FRETE|-60.00",
                                                          "D|PR|2024-03-06|CUSTOS|-120.00",
                                                          "D|PR|2024-03-06|RECEBER|50.00",
                                                          "D|PR|2024-03-06|VENDAS|300.00",
                                                          "D|PR|2024-03-07|CUSTOS|70.00",
                                                          "D|PR|2024-03-07|PAGAR|-40.00",
                                                          "D|PR|2024-03-07||0.00",
                                                          "F|||CUSTOS|-50.00",
                                                          "F|||FRETE|-60.00",
                                                          "F|||PAGAR|-40.00",
                                                          "F|||RECEBER|50.00",
                                                          "F|||VENDAS|300.00",
                                                          "F||||0.00"};
        // The period's first and last days are in their lists; a day after the period is in
        // none.
        newRow(engine, "first and last day of the period")
            << receber(1, "2024-03-05", "300") + pagar(1, "2024-03-28", "120") +
                   pagar(2, "2024-03-28", "80") + receber(2, "2024-03-28", "45") +
                   receber(3, "2024-03-29", "40")
            << QStringList{"D|PR|2024-03-05|RECEBER|300.00", "D|PR|2024-03-28|PAGAR|-200.00",
                           "D|PR|2024-03-28|RECEBER|45.00", "F|||PAGAR|-200.00",
                           "F|||RECEBER|345.00"};
        newRow(engine, "export receivables as the report spreads them")
            << exportacao << QStringList{"D|PR|2024-03-06|RECEBER|100.00", "F|||RECEBER|100.00"};
    }
}

void TestCashflowSql::summaries()
{
    QFETCH(QString, engine);
    QFETCH(QString, fixture);
    QFETCH(QStringList, expected);
    Env env(engine);
    env.exec(fixture);
    const QVariantMap params = with(defaultParams(), {{"previsao_frete", "S"}});
    QCOMPARE(
        run(Sql::Resumo, params, {"LISTA", "TIPO_DATA", "DATA_GRUPO", "GRUPO_EMPENHO", "VALOR"}),
        expected);
}

void TestCashflowSql::summaryAmbiguousAccount_data()
{
    testsupport::addEngineColumn();
}
void TestCashflowSql::summaryAmbiguousAccount()
{
    // Account 100 in the charts of both the branch (2) and its head company (1): the movement of
    // the branch cannot be classified, and the report stops.
    Env env(testsupport::currentEngine());
    env.exec(receber(1, "2024-03-06", "300", {{"codigo_empresa", "2"}}) + R"(
INSERT INTO kalmo_ger.grupo_empenho (codigo_grupo_empenho, descricao) VALUES (1, 'VENDAS'), (2, 'CUSTOS');
INSERT INTO kalmo_fis.conta_contabil (codigo_conta_contabil, conta, codigo_empresa, codigo_grupo_empenho) VALUES (1, 100, 1, 1), (2, 100, 2, 2);
INSERT INTO kalmo_fis.filial (id_filial, codigo_empresa, codigo_empresa_filial, codigo_filial, coligada) VALUES (1, 1, 2, 1, 0);
)");
    // Both engines stop with the report's own sentence, and the error dialog's translation
    // shows exactly that sentence.
    const QString expected =
        QString::fromUtf8("Conta contábil 100 repetida nos planos de contas da empresa 2.");
    QString message;
    try {
        run(Sql::Resumo, defaultParams(), {"GRUPO_EMPENHO"});
    } catch (const db::DatabaseError& e) {
        message = e.message();
    }
    QVERIFY2(message.contains(expected), qPrintable(message));
    QCOMPARE(run("select kalmo.pkg_erro.mensagem_erro(:m) as M from dual", {{"m", message}}, {"M"}),
             QStringList{expected});
}

// ---------------------------------------------------------------------------------------------
// Opening balance, company look-ups, the financial parameter, the totalled-groups list.

void TestCashflowSql::saldoInicial_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("expected");
    for (const QString& engine : testsupport::engines()) {
        // Balance at the base date 1300.00 + 100.00 USD at 5.00, a cheque of 70.00 issued before
        // and due after it, an electronic payment of 30.00 in the period; no period rows up to the
        // base.
        newRow(engine, "base date before the start")
            << QVariantMap{{"data_base", QDate(2024, 3, 4)}} << "1840.00";
        // Balance at the start; the period's credits less debits (250.00) and the account's limit
        // (1000.00); the cheque is due by then.
        newRow(engine, "base date after the end")
            << QVariantMap{{"data_base", QDate(2024, 3, 29)}} << "3020.00";
        newRow(engine, "all local companies, permitted or not")
            << QVariantMap{{"data_base", QDate(2024, 3, 4)}, {"codigo_empresa_local", 0}}
            << "2240.00";
        newRow(engine, "no account: no proposal") << QVariantMap{{"codigo_empresa_local", 2}} << "";
    }
}

void TestCashflowSql::saldoInicial()
{
    QFETCH(QString, engine);
    QFETCH(QVariantMap, params);
    QFETCH(QString, expected);
    Env env(engine);
    env.exec(R"(
INSERT INTO kalmo_fin.cotacao_indice (codigo_indice, data, valor) VALUES (2, '2024-01-01', 5);
INSERT INTO kalmo_fin.conta_corrente (sequencial_conta_corrente, codigo_empresa, codigo_indice, incide_fluxo, ativa, valor_limite, saldo_inicial) VALUES
 (1, 1, NULL, 1, 'S', 1000, 1000), (2, 3, NULL, 1, 'S', 0, 400), (3, 1, NULL, 1, 'N', 0, 9999), (4, 1, NULL, 0, 'S', 0, 8888), (5, 1, 2, 1, 'S', 0, 100);
INSERT INTO kalmo_fin.saldo_conta (sequencial_conta_corrente, data, valor_debito, valor_credito) VALUES (1, '2024-02-20', 200, 500), (1, '2024-03-06', 100, 300), (1, '2024-03-20', 0, 50), (3, '2024-03-06', 0, 777);
INSERT INTO kalmo_fin.especie_movimento (codigo_especie_movimento, tipo, compensacao) VALUES (1, 'D', 1);
INSERT INTO kalmo_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, codigo_especie_movimento, data, data_vencimento, situacao, data_conciliacao, valor) VALUES
 (1, 1, 1, '2024-03-01', '2024-03-20', 'A', NULL, 70), (2, 1, 1, '2024-03-01', '2024-03-20', 'C', '2024-03-02', 1000);
INSERT INTO kalmo_fin.pagamento_eletronico (sequencial_pagamento, sequencial_conta_corrente, situacao, data_pagamento) VALUES (1, 1, 'E', '2024-03-07'), (2, 1, 'P', '2024-03-07');
INSERT INTO kalmo_fin.item_pagamento_eletronico (sequencial_pagamento, valor) VALUES (1, 30), (2, 45);
)");
    const QStringList got =
        run(Sql::SaldoInicial, with(with(defaultParams(), {{"codigo_empresa_local", 1}}), params),
            {"SALDO"});
    QCOMPARE(got, QStringList{expected});
}

void TestCashflowSql::lookups_data()
{
    testsupport::addEngineColumn();
}
void TestCashflowSql::lookups()
{
    Env env(testsupport::currentEngine());
    env.exec("INSERT INTO kalmo_fin.parametros (codigo_empresa, incluir_titulo_pendente_fluxo) "
             "VALUES (1, 1);\n");
    // Permitted companies as "(" code with two digits ") " name, then "<Todas>" ("(" sorts first).
    QCOMPARE(run(Sql::Empresa, {}, {"CODIGO_EMPRESA", "RAZAO_SOCIAL"}),
             (QStringList{"1|( 01) FRIGORIFICO MATRIZ", "2|( 02) FILIAL NORTE", "0|<Todas>"}));
    QCOMPARE(run(Sql::ParametroFluxo, {{"codigo_empresa", 1.0}}, {"INCLUIR_TITULO_PENDENTE_FLUXO"}),
             QStringList{"1"});
    QCOMPARE(run(Sql::ParametroFluxo, {{"codigo_empresa", 2.0}}, {"INCLUIR_TITULO_PENDENTE_FLUXO"}),
             QStringList{});
}

// ---------------------------------------------------------------------------------------------
// The texts: one source text in every report query, tagged, with the parameters of its query.

void TestCashflowSql::texts_data()
{
    QTest::addColumn<Sql>("which");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("params");
    const QStringList relatorio{"data_base",
                                "data_final",
                                "data_inicial",
                                "empresa",
                                "empresa_local",
                                "inclui_vencidos",
                                "incluir_titulo_pendente_fluxo",
                                "previsao_comissao",
                                "previsao_compras",
                                "previsao_frete",
                                "previsao_gado",
                                "saldo_inicial"};
    QStringList resumo = relatorio;
    resumo.removeAll("saldo_inicial");
    QTest::newRow("daily") << Sql::Relatorio << "--sintetico\nselect /*PRG #8142*/" << relatorio;
    QTest::newRow("analytic") << Sql::RelatorioAnalitico << "--analitico\nselect /*PRG #8142*/"
                              << relatorio;
    QTest::newRow("summaries") << Sql::Resumo << "select /*PRG #8142*/" << resumo;
    QStringList documentos = resumo;
    documentos += QStringList{"coluna", "dia", "ordem"};
    documentos.sort();
    QTest::newRow("documents of a figure")
        << Sql::Documentos << "--detalhe\nselect /*PRG #8142*/" << documentos;
    QTest::newRow("opening balance")
        << Sql::SaldoInicial << "select /*PRG #8142*/"
        << QStringList{"codigo_empresa_local", "data_base", "data_final", "data_inicial"};
    QTest::newRow("company look-up") << Sql::Empresa << "select /*PRG #8142*/" << QStringList{};
    QTest::newRow("financial parameter")
        << Sql::ParametroFluxo << "select /*PRG #8142*/" << QStringList{"codigo_empresa"};
}

void TestCashflowSql::texts()
{
    QFETCH(Sql, which);
    QFETCH(QString, start);
    QFETCH(QStringList, params);
    const QString text = cashflow::queryText(which);
    QVERIFY2(text.startsWith(start), qPrintable(text.left(80)));
    QStringList names = db::parseParamNames(text);
    for (QString& n : names)
        n = n.toLower();
    names.sort();
    QCOMPARE(names, params);
    if (which == Sql::Resumo)
        QVERIFY(text.contains("--resumo\n        select /*PRG #8142*/"));
    // The report queries hold the sources once, with only their own blocks switched on.
    if (int(which) <= int(Sql::Resumo) || which == Sql::Documentos) {
        const QChar letter = which == Sql::Documentos ? QChar(u'D') : QString("SAR").at(int(which));
        QCOMPARE(text.count("titulo_receber_fluxo as materialized"), 1);
        static const QRegularExpression enabled("/\\*Q_([SARD]+)\\(I\\)\\*/");
        for (const QRegularExpressionMatch& m : enabled.globalMatch(text))
            QVERIFY2(m.captured(1).contains(letter), qPrintable(m.captured(0)));
        QVERIFY(text.contains("(R)*/")); // others' blocks are there, switched off
    }
    if (which == Sql::RelatorioAnalitico)
        for (const QString& block : QStringList{"DOCUMENTO", "ENTIDADE", "DATA"})
            QVERIFY(text.contains(QString("/*%1(I)*/").arg(block)) &&
                    text.contains(QString("/*%1(F)*/").arg(block)));
}

// ---------------------------------------------------------------------------------------------
// Both engines agree on the demo company: every report query, every column but the user.

namespace
{

QStringList allColumns(const QString& text, const QVariantMap& params)
{
    db::Query q;
    q.setSqlText(text);
    for (db::Param& p : q.params())
        p.setValue(params.value(p.name().toLower()));
    q.open();
    QStringList rows;
    for (q.first(); !q.eof(); q.next()) {
        QStringList cells;
        for (int i = 0; i < q.fieldCount(); ++i) {
            const QString name = q.field(i).name().toUpper();
            if (!name.startsWith("P_US"))
                cells << cell(q.field(i), name);
        }
        rows << cells.join('|');
    }
    return rows;
}

std::map<QString, QStringList> demoResults(const QString& engine)
{
    testsupport::AttachedDatabase db(engine, false);
    demodb::Options options;
    options.escala = 1;
    options.dataReferencia = QDate(2024, 6, 3);
    demodb::createDemoDatabase(db.connection(), options);
    // A month from the demo's today, overdue values and every forecast in.
    QVariantMap params = with(defaultParams(), {{"data_inicial", QDate(2024, 6, 3)},
                                                {"data_final", QDate(2024, 7, 3)},
                                                {"data_base", QDate(2024, 6, 3)},
                                                {"data", QDate(2024, 6, 10)},
                                                {"saldo_inicial", 1000.0},
                                                {"inclui_vencidos", 1.0},
                                                {"previsao_compras", "S"},
                                                {"previsao_gado", "S"},
                                                {"previsao_comissao", "S"},
                                                {"previsao_frete", "S"}});
    std::map<QString, QStringList> results;
    results["daily"] = allColumns(cashflow::queryText(Sql::Relatorio), params);
    results["analytic"] = allColumns(analitico("ENTIDADE"), params);
    results["summaries"] = allColumns(cashflow::queryText(Sql::Resumo), params);
    results["opening balance"] = allColumns(cashflow::queryText(Sql::SaldoInicial), params);
    params["inclui_vencidos"] = 0.0;
    params["incluir_titulo_pendente_fluxo"] = 1;
    results["daily, overdue off, pending counted"] =
        allColumns(cashflow::queryText(Sql::Relatorio), params);
    return results;
}

} // namespace

void TestCashflowSql::enginesAgreeOnDemoCompany()
{
    if (testsupport::engines().size() < 2)
        QSKIP("needs both engines");
    const auto sqlite = demoResults("sqlite");
    const auto postgresql = demoResults("postgresql");
    QVERIFY(sqlite.at("daily").size() > 20); // the demo company moves money on most days
    for (const auto& [query, rows] : sqlite) {
        QVERIFY2(!rows.isEmpty() && !rows.front().isEmpty(), qPrintable(query));
        const QStringList& other = postgresql.at(query);
        for (qsizetype i = 0; i < std::max(rows.size(), other.size()); ++i)
            QCOMPARE(query + ": " + rows.value(i), query + ": " + other.value(i));
    }
}

QTEST_MAIN(TestCashflowSql)
#include "tst_cashflowsql.moc"

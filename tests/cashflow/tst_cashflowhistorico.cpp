// The report on a host database that keeps its settled documents: the kept totals pick the
// documents open at the base date as settlements are made, deleted, corrected and back-dated,
// on both engines; refazTotais brings totals written around the triggers back; and the demo
// data's years of history add the old titles still open to the overdue values and nothing else.
// The accounts' kept sums give the balance before a date as their daily rows are written; the
// freight and commission accounts' kept sums their balance up to a date as their entries are; and
// each cattle order's kept day of settlement picks the orders the cattle forecast reads.
#include "cashflowfixture.h"
#include "cashflowqueries.h"
#include "cashflowsql.h"
#include "demodata.h"
#include "hostdb.h"
#include "testdb.h"

#include <QTest>

using cashflow::Sql;
using namespace cashflowfixture;

namespace
{

const QStringList kColunas{"DESCRICAO_DATA", "DOCUMENTO", "VALOR_RECEITA", "VALOR_DESPESA"};

// The analytic rows (overdue values in) of a base date in the period 2024-03-05 to 03-28.
QStringList linhas(const QDate& base)
{
    return run(analitico("DOCUMENTO"),
               with(defaultParams(), {{"data_base", base}, {"inclui_vencidos", 1.0}}), kColunas);
}

// The kept columns of a document: total, latest date, day settled in full.
QString mantido(db::Connection& c, const QString& tabela, const QString& chave, int id)
{
    const db::RowSet rows =
        c.exec(QStringLiteral(
                   "SELECT valor_baixado, data_ultima_baixa, data_quitacao FROM %1 WHERE %2 = %3")
                   .arg(tabela, chave)
                   .arg(id));
    QStringList cells;
    for (const QVariant& v : rows.rows.at(0))
        cells << (v.isNull()                           ? QStringLiteral("-")
                  : v.typeId() == QMetaType::QDate     ? v.toDate().toString(Qt::ISODate)
                  : v.typeId() == QMetaType::QDateTime ? v.toDate().toString(Qt::ISODate)
                                                       : QString::number(v.toDouble()));
    return cells.join(QLatin1Char('|'));
}

} // namespace

class TestCashflowHistorico : public QObject
{
    Q_OBJECT

private slots:
    void settlements_data() { testsupport::addEngineColumn(); }
    void settlements();
    void openingBalance_data() { testsupport::addEngineColumn(); }
    void openingBalance();
    void accountBalances_data() { testsupport::addEngineColumn(); }
    void accountBalances();
    void cattleOrders_data() { testsupport::addEngineColumn(); }
    void cattleOrders();
    void demoHistory();
};

// Receivable R1 (300.00, due 03-15), payable P1 (200.00, due 03-20) and cheque 501 (50.00,
// good for 03-18), all open; then a settlement at a time, each change checked at base dates
// 03-05 (before every settlement) and 03-12 (after the early ones).
void TestCashflowHistorico::settlements()
{
    Env env(testsupport::currentEngine());
    env.exec(receber(1, "2024-03-15", "300") + pagar(1, "2024-03-20", "200") + R"(
INSERT INTO kalmo_fin.parametro_fluxo_caixa (codigo_empresa, floating_cheques) VALUES (1, 0);
INSERT INTO kalmo_fin.cheque_pre (sequencial_cheque_pre, codigo_empresa, codigo_empresa_local, codigo_cliente, sequencial_especie_titulo, codigo_empenho, numero_cheque, data, vencimento, valor) VALUES (1, 1, 1, 2, 1, 100, 501, '2024-02-20', '2024-03-18', 50);
)");
    const QDate antes(2024, 3, 5), depois(2024, 3, 12);
    const QString r1 = "2024-03-15|TIT R1|300.00|0.00", c1 = "2024-03-18|CHE 501|50.00|0.00";
    const auto p1 = [](const char* valor) {
        return QStringLiteral("2024-03-20|TIT P1|0.00|%1").arg(QLatin1String(valor));
    };
    const QStringList todos{r1, c1, p1("200.00")};
    struct Passo {
        const char* nome;
        const char* sql;
        QStringList antes, depois;
    };
    const Passo passos[] = {
        {"nothing settled", "", todos, todos},
        {"R1 settled in full on 03-10",
         "INSERT INTO kalmo_fin.baixa_titulo_receber (sequencial_titulo_receber, data_baixa, "
         "valor_baixa) VALUES (1, '2024-03-10', 300)",
         todos,
         {c1, p1("200.00")}},
        {"P1 paid in part on 03-08",
         "INSERT INTO kalmo_fin.baixa_titulo_pagar (sequencial_titulo_pagar, data_baixa, "
         "valor_baixa) VALUES (1, '2024-03-08', 150)",
         todos,
         {c1, p1("50.00")}},
        {"P1's payment corrected to the whole value",
         "UPDATE kalmo_fin.baixa_titulo_pagar SET valor_baixa = 200 WHERE sequencial_titulo_pagar "
         "= 1",
         todos,
         {c1}},
        {"interest on P1 after its payment opens it again",
         "INSERT INTO kalmo_fin.correcao_titulo_pagar (sequencial_titulo_pagar, data_correcao, "
         "valor_correcao) VALUES (1, '2024-03-11', 10)",
         todos,
         {c1, p1("10.00")}},
        {"R1's settlement deleted",
         "DELETE FROM kalmo_fin.baixa_titulo_receber WHERE sequencial_titulo_receber = 1", todos,
         todos.mid(0, 2) + QStringList{p1("10.00")}},
        {"cheque 501 settled on 03-09",
         "INSERT INTO kalmo_fin.baixa_cheque_pre (sequencial_cheque_pre, data_baixa, valor_baixa) "
         "VALUES (1, '2024-03-09', 50)",
         todos,
         {r1, p1("10.00")}},
        {"its settlement back-dated to 03-01",
         "UPDATE kalmo_fin.baixa_cheque_pre SET data_baixa = '2024-03-01' WHERE "
         "sequencial_cheque_pre = 1",
         {r1, p1("200.00")},
         {r1, p1("10.00")}},
        {"R1 settled after both base dates",
         "INSERT INTO kalmo_fin.baixa_titulo_receber (sequencial_titulo_receber, data_baixa, "
         "valor_baixa) VALUES (1, '2024-03-20', 300)",
         {r1, p1("200.00")},
         {r1, p1("10.00")}},
    };
    db::Connection& c = env.db.connection();
    for (const Passo& passo : passos) {
        if (*passo.sql)
            c.exec(QString::fromLatin1(passo.sql));
        QCOMPARE(QString::fromLatin1(passo.nome) + ": " + linhas(antes).join(", "),
                 QString::fromLatin1(passo.nome) + ": " + passo.antes.join(", "));
        QCOMPARE(QString::fromLatin1(passo.nome) + ": " + linhas(depois).join(", "),
                 QString::fromLatin1(passo.nome) + ": " + passo.depois.join(", "));
    }
    // What the documents keep now. The latest date only grows: the cheque's stays 03-09.
    const QString r1Mantido = "300|2024-03-20|2024-03-20", p1Mantido = "200|2024-03-08|-";
    QCOMPARE(mantido(c, "kalmo_fin.titulo_receber", "sequencial_titulo_receber", 1), r1Mantido);
    QCOMPARE(mantido(c, "kalmo_fin.titulo_pagar", "sequencial_titulo_pagar", 1), p1Mantido);
    QCOMPARE(mantido(c, "kalmo_fin.cheque_pre", "sequencial_cheque_pre", 1),
             QStringLiteral("50|2024-03-09|2024-03-09"));

    // Totals written around the triggers (a load with them off) are worked out anew from the rows.
    for (const char* tabela :
         {"kalmo_fin.titulo_receber", "kalmo_fin.titulo_pagar", "kalmo_fin.cheque_pre"})
        c.exec(QStringLiteral("UPDATE %1 SET valor_baixado = 0, data_ultima_baixa = NULL")
                   .arg(QLatin1String(tabela)));
    c.exec(QStringLiteral("UPDATE kalmo_fin.titulo_pagar SET valor_corrigido = 0, "
                          "data_ultima_correcao = NULL"));
    hostdb::refazTotais(c);
    QCOMPARE(mantido(c, "kalmo_fin.titulo_receber", "sequencial_titulo_receber", 1), r1Mantido);
    QCOMPARE(mantido(c, "kalmo_fin.titulo_pagar", "sequencial_titulo_pagar", 1), p1Mantido);
    QCOMPARE(mantido(c, "kalmo_fin.cheque_pre", "sequencial_cheque_pre", 1),
             QStringLiteral("50|2024-03-01|2024-03-01"));
    QCOMPARE(linhas(antes), (QStringList{r1, p1("200.00")}));
    QCOMPARE(linhas(depois), (QStringList{r1, p1("10.00")}));
}

// An account's balance before a date comes from its kept sum less the rows from that date on:
// after each write of its daily rows (insert, correction, deletion, a back-dated day, a day moved
// to another account) it equals the opening balance plus the rows before the date, at dates
// before, inside and after the rows; refazTotais brings a sum written around the triggers back.
void TestCashflowHistorico::openingBalance()
{
    Env env(testsupport::currentEngine());
    env.exec(R"(
INSERT INTO kalmo_fin.conta_corrente (sequencial_conta_corrente, codigo_empresa, incide_fluxo, ativa, valor_limite, saldo_inicial) VALUES (1, 1, 1, 'S', 0, 1000), (2, 1, 1, 'S', 0, 0);
)");
    db::Connection& c = env.db.connection();
    const auto valor = [&](const QString& sql) { return c.exec(sql).rows.at(0).at(0).toDouble(); };
    // The balance before the date from the rows themselves, as it was worked out before the
    // accounts kept their sums.
    const auto dasLinhas = [&](int conta, const char* data) {
        const QString antes =
            data ? QStringLiteral(" AND s.data < '%1'").arg(QLatin1String(data)) : QString();
        return valor(QStringLiteral("SELECT COALESCE(c.saldo_inicial, 0) + COALESCE((SELECT "
                                    "SUM(COALESCE(s.valor_credito, 0) - COALESCE(s.valor_debito, "
                                    "0)) FROM kalmo_fin.saldo_conta s WHERE "
                                    "s.sequencial_conta_corrente = c.sequencial_conta_corrente%1), "
                                    "0) FROM kalmo_fin.conta_corrente c WHERE "
                                    "c.sequencial_conta_corrente = %2")
                         .arg(antes)
                         .arg(conta));
    };
    const auto confere = [&](const char* passo) {
        for (int conta : {1, 2})
            for (const char* data : {static_cast<const char*>(nullptr), "2024-02-01", "2024-03-05",
                                     "2024-03-06", "2024-03-12", "2024-04-30"}) {
                const QString arg =
                    data ? QStringLiteral("'%1'").arg(QLatin1String(data)) : QStringLiteral("NULL");
                const double mantido = valor(
                    QStringLiteral("SELECT kalmo_fin.saldo_anterior(%1, %2)").arg(conta).arg(arg));
                QVERIFY2(qAbs(mantido - dasLinhas(conta, data)) < 0.001,
                         qPrintable(QStringLiteral("%1: account %2 before %3: %4 against %5")
                                        .arg(QLatin1String(passo))
                                        .arg(conta)
                                        .arg(arg)
                                        .arg(mantido)
                                        .arg(dasLinhas(conta, data))));
            }
    };
    const std::pair<const char*, const char*> passos[] = {
        {"no rows", ""},
        {"days inserted",
         "INSERT INTO kalmo_fin.saldo_conta (sequencial_conta_corrente, data, valor_debito, "
         "valor_credito) VALUES (1, '2024-02-20', 200, 500.25), (1, '2024-03-06', 100, 300), (1, "
         "'2024-03-20', NULL, 50), (2, '2024-03-01', 10, NULL)"},
        {"a day corrected",
         "UPDATE kalmo_fin.saldo_conta SET valor_credito = 900.10 WHERE sequencial_conta_corrente "
         "= 1 AND data = '2024-03-06'"},
        {"a day deleted",
         "DELETE FROM kalmo_fin.saldo_conta WHERE sequencial_conta_corrente = 1 AND data = "
         "'2024-03-20'"},
        {"a back-dated day",
         "INSERT INTO kalmo_fin.saldo_conta (sequencial_conta_corrente, data, valor_debito, "
         "valor_credito) VALUES (1, '2023-12-29', 0, 75.5)"},
        {"a day moved to the other account and dated earlier",
         "UPDATE kalmo_fin.saldo_conta SET sequencial_conta_corrente = 2, data = '2024-02-02' "
         "WHERE sequencial_conta_corrente = 1 AND data = '2024-02-20'"},
    };
    for (const auto& [passo, sql] : passos) {
        if (*sql)
            c.exec(QString::fromLatin1(sql));
        confere(passo);
    }
    // The report's opening balance on 03-12: 1000 + 75.50 + 900.10 - 100 of account 1 and
    // 300.25 - 10 of account 2 before the start.
    const QVariantMap params = with(defaultParams(), {{"data_inicial", QDate(2024, 3, 12)},
                                                      {"data_final", QDate(2024, 3, 28)},
                                                      {"data_base", QDate(2024, 3, 12)}});
    QCOMPARE(run(Sql::SaldoInicial, params, {"SALDO"}), QStringList{"2165.85"});

    c.exec(QStringLiteral(
        "UPDATE kalmo_fin.conta_corrente SET saldo_movimentos = 0, data_ultimo_movimento = NULL"));
    QVERIFY(valor(QStringLiteral("SELECT kalmo_fin.saldo_anterior(1, NULL)")) !=
            dasLinhas(1, nullptr));
    hostdb::refazTotais(c);
    confere("sums worked out anew");
    QCOMPARE(c.exec(QStringLiteral("SELECT data_ultimo_movimento FROM kalmo_fin.conta_corrente "
                                   "ORDER BY sequencial_conta_corrente"))
                 .rows.at(0)
                 .at(0)
                 .toDate(),
             QDate(2024, 3, 6));
    QCOMPARE(run(Sql::SaldoInicial, params, {"SALDO"}), QStringList{"2165.85"});
}

// The balances of the freight, commission and representatives' accounts up to a date, from the
// kept sums less the entries after it, equal the entries' own sums after each write (insert,
// correction, a nature turned, deletion, a back-dated entry, an entry moved to another company
// and kind, one without date), at dates before, among and after the entries and without a date;
// refazTotais brings sums written around the triggers back; the report's balance forecasts
// follow.
void TestCashflowHistorico::accountBalances()
{
    Env env(testsupport::currentEngine());
    env.exec(QString::fromUtf8(kPrevisoes));
    db::Connection& c = env.db.connection();
    const auto valor = [&](const QString& sql) { return c.exec(sql).rows.at(0).at(0).toDouble(); };
    // (routine call, the entries' own sum) with %1 the date: carrier 50 (FG) and agent 60 (CG)
    // of company 1, carrier 50 of company 2, representative 1 of company 1.
    const std::pair<const char*, const char*> saldos[] = {
        {"kalmo_ven.pkg_saldo_entidade.saldo_anterior(50, %1, 1, 'fg')",
         "kalmo_ven.conta_corrente_entidade WHERE id_entidade = 50 AND codigo_empresa = 1 AND "
         "tipo = 'FG'"},
        {"kalmo_ven.pkg_saldo_entidade.saldo_anterior(60, %1, 1, 'CG')",
         "kalmo_ven.conta_corrente_entidade WHERE id_entidade = 60 AND codigo_empresa = 1 AND "
         "tipo = 'CG'"},
        {"kalmo_ven.pkg_saldo_entidade.saldo_anterior(50, %1, 2, 'FG')",
         "kalmo_ven.conta_corrente_entidade WHERE id_entidade = 50 AND codigo_empresa = 2 AND "
         "tipo = 'FG'"},
        {"kalmo_fin.pkg_saldo_representante.saldo_anterior(1, %1, 1)",
         "kalmo_fin.conta_corrente_agente WHERE codigo_representante = 1 AND codigo_empresa = 1"},
    };
    const auto confere = [&](const char* passo) {
        for (const auto& [rotina, linhas] : saldos)
            for (const char* data : {static_cast<const char*>(nullptr), "2024-01-31", "2024-02-20",
                                     "2024-02-24", "2024-03-12", "2024-03-31"}) {
                const QString arg =
                    data ? QStringLiteral("'%1'").arg(QLatin1String(data)) : QStringLiteral("NULL");
                const double mantido =
                    valor(QStringLiteral("SELECT ") + QString::fromLatin1(rotina).arg(arg));
                const double dasLinhas = valor(
                    QStringLiteral("SELECT COALESCE(SUM(CASE WHEN natureza = 'D' THEN -valor ELSE "
                                   "valor END), 0) FROM %1%2")
                        .arg(QLatin1String(linhas),
                             data ? QStringLiteral(" AND data <= %1").arg(arg) : QString()));
                QVERIFY2(
                    qAbs(mantido - dasLinhas) < 0.001,
                    qPrintable(QStringLiteral("%1: %2: %3 against %4")
                                   .arg(QLatin1String(passo), QString::fromLatin1(rotina).arg(arg))
                                   .arg(mantido)
                                   .arg(dasLinhas)));
            }
    };
    const QVariantMap params = with(
        defaultParams(),
        {{"data_base", QDate(2024, 3, 12)}, {"previsao_comissao", "S"}, {"previsao_frete", "S"}});
    const QStringList colunas{"DESCRICAO_DATA", "DOCUMENTO", "VALOR_COMISSAO", "VALOR_FRETE"};
    const std::pair<const char*, const char*> passos[] = {
        {"the fixture's entries", ""},
        {"entries inserted",
         "INSERT INTO kalmo_ven.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, "
         "codigo_empresa, tipo, data, natureza, valor) VALUES (10, 50, 1, 'FG', '2024-02-22', 'C', "
         "99.90), (11, 50, 1, 'FG', '2024-03-20', 'D', 30), (12, 60, 1, 'CG', '2024-01-10', 'C', "
         "12.34);\nINSERT INTO kalmo_fin.conta_corrente_agente (id_conta_corrente_agente, "
         "codigo_representante, codigo_empresa, data, natureza, valor) VALUES (10, 1, 1, "
         "'2024-02-22', 'D', 100)"},
        {"an entry corrected", "UPDATE kalmo_ven.conta_corrente_entidade SET valor = 120.05 WHERE "
                               "id_conta_corrente_entidade = 10"},
        {"a credit turned debit", "UPDATE kalmo_fin.conta_corrente_agente SET natureza = 'D' WHERE "
                                  "id_conta_corrente_agente = 2"},
        {"an entry deleted",
         "DELETE FROM kalmo_ven.conta_corrente_entidade WHERE id_conta_corrente_entidade = 11"},
        {"a back-dated entry",
         "INSERT INTO kalmo_ven.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, "
         "codigo_empresa, tipo, data, natureza, valor) VALUES (13, 60, 1, 'CG', '2023-12-01', 'D', "
         "7.5)"},
        {"an entry moved to the other company and dated earlier",
         "UPDATE kalmo_ven.conta_corrente_entidade SET codigo_empresa = 2, data = '2024-02-01' "
         "WHERE id_conta_corrente_entidade = 1"},
        {"an entry without a date",
         "INSERT INTO kalmo_ven.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, "
         "codigo_empresa, tipo, data, natureza, valor) VALUES (14, 50, 1, 'FG', NULL, 'C', 5)"},
    };
    for (const auto& [passo, sql] : passos) {
        if (*sql)
            env.exec(QString::fromLatin1(sql));
        confere(passo);
    }
    // The report's balances up to the closings of 03-01 (FC, CC, CV): carrier 50 is owed 120.05
    // in company 1 (its entry of 02-20 went to company 2); agent 60 500.00 + 12.34 - 7.50, with its
    // closed entry of 03-14 (45.00) due the same day; representative 1 130.00 - 100.00, with his
    // closed commission of 03-18 (20.00).
    const QStringList previsoes = run(analitico("DOCUMENTO"), params, colunas);
    for (const char* esperado : {"|120.05", "|549.84|", "|50.00|"})
        QVERIFY2(previsoes.filter(QLatin1String(esperado)).size() == 1,
                 qPrintable(previsoes.join(QLatin1Char('\n'))));

    // Sums written around the triggers (a load with them off) are worked out anew.
    env.exec(QStringLiteral(
        "UPDATE kalmo_ven.saldo_conta_corrente_entidade SET saldo = 0, data_ultimo_lancamento = "
        "NULL;\nDELETE FROM kalmo_fin.saldo_conta_corrente_agente"));
    QVERIFY(run(analitico("DOCUMENTO"), params, colunas) != previsoes);
    hostdb::refazTotais(c);
    confere("sums worked out anew");
    QCOMPARE(run(analitico("DOCUMENTO"), params, colunas), previsoes);
}

// Order 1 of kPrevisoes (150.00, due 03-26, its owner's advance of 100.00 set against it) is in
// the cattle forecast at a base date while no settlement that stands is dated on or before it.
// Each write that makes or unmakes one (a settlement, its payable directly or through the
// producer's invoice, a cancellation, a back-dated or moved settlement) is checked at base dates
// 03-05 and 03-12 against the order's kept day; refazTotais brings a day written around the
// triggers back.
void TestCashflowHistorico::cattleOrders()
{
    Env env(testsupport::currentEngine());
    env.exec(QString::fromUtf8(kPrevisoes));
    db::Connection& c = env.db.connection();
    const auto previsao = [&](const QDate& base) {
        return run(analitico("DOCUMENTO"),
                   with(defaultParams(), {{"data_base", base}, {"previsao_gado", "S"}}),
                   {"DESCRICAO_DATA", "DOCUMENTO", "VALOR_PECUARISTA"})
            .filter(QLatin1String("OC(Gado)"));
    };
    const QStringList aberta = previsao(QDate(2024, 3, 5));
    QCOMPARE(aberta.size(), 1);
    QVERIFY2(aberta.at(0).endsWith(QLatin1String("|50.00")), qPrintable(aberta.at(0)));
    const QString titulo = QStringLiteral(
        "INSERT INTO kalmo_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, "
        "codigo_empresa_local, codigo_fornecedor, sequencial_especie_titulo, origem, data_emissao, "
        "data_vencimento, valor) VALUES (%1, 1, 1, 80, 1, 'G', '2024-03-08', '2024-03-26', 150)");
    struct Passo {
        QString nome, sql;
        bool antes, depois; // in the forecast at 03-05, at 03-12
    };
    const Passo passos[] = {
        {"a settlement on 03-08 without payables",
         "INSERT INTO kalmo_pec.acerto (id_acerto, id_ordem_compra_gado, cancelado, data) VALUES "
         "(1, 1, 0, '2024-03-08')",
         true, true},
        {"its payable",
         titulo.arg(950) + ";\nINSERT INTO kalmo_pec.acerto_forma_pagamento (id_acerto, "
                           "sequencial_titulo_pagar) VALUES (1, 950)",
         true, false},
        {"the settlement cancelled",
         "UPDATE kalmo_pec.acerto SET cancelado = 1 WHERE id_acerto = 1", true, true},
        {"another on 03-10 through the producer's invoice, its payable last",
         "INSERT INTO kalmo_pec.acerto (id_acerto, id_ordem_compra_gado, cancelado, data) VALUES "
         "(2, 1, 0, '2024-03-10');\nINSERT INTO kalmo_pec.acerto_nota_fiscal (id_acerto, "
         "sequencial_nota_entrada, tipo_nota) VALUES (2, 6, 'P');\nINSERT INTO "
         "kalmo_mat.vencimentos_nota (sequencial_nota_entrada, sequencial_titulo_pagar) VALUES (6, "
         "951);\n" +
             titulo.arg(951),
         true, false},
        {"the invoice's payable deleted",
         "DELETE FROM kalmo_fin.titulo_pagar WHERE sequencial_titulo_pagar = 951", true, true},
        {"written again and the settlement back-dated to 03-01",
         titulo.arg(951) + ";\nUPDATE kalmo_pec.acerto SET data = '2024-03-01' WHERE id_acerto = 2",
         false, false},
        {"the invoice's instalments deleted",
         "DELETE FROM kalmo_mat.vencimentos_nota WHERE sequencial_nota_entrada = 6", true, true},
        {"the invoice's payable listed again, the invoice now a complementary one",
         "INSERT INTO kalmo_mat.vencimentos_nota (sequencial_nota_entrada, "
         "sequencial_titulo_pagar) "
         "VALUES (6, 951);\nUPDATE kalmo_pec.acerto_nota_fiscal SET tipo_nota = 'C' WHERE "
         "id_acerto "
         "= 2",
         true, true},
        {"the first settlement standing again",
         "UPDATE kalmo_pec.acerto SET cancelado = 0 WHERE id_acerto = 1", true, false},
        {"it moved to another order",
         "UPDATE kalmo_pec.acerto SET id_ordem_compra_gado = 2 WHERE "
         "id_acerto = 1",
         true, true},
        {"its payment link deleted after moving back",
         "UPDATE kalmo_pec.acerto SET id_ordem_compra_gado = 1 WHERE id_acerto = 1;\nDELETE FROM "
         "kalmo_pec.acerto_forma_pagamento WHERE id_acerto = 1",
         true, true},
    };
    for (const Passo& passo : passos) {
        env.exec(passo.sql);
        for (const auto& [base, esperado] : {std::pair{QDate(2024, 3, 5), passo.antes},
                                             std::pair{QDate(2024, 3, 12), passo.depois}})
            QVERIFY2(previsao(base) == (esperado ? aberta : QStringList()),
                     qPrintable(passo.nome + QStringLiteral(" at ") + base.toString(Qt::ISODate)));
    }

    // An order written after its settlement (a load in another order) gets its day as well.
    env.exec(QStringLiteral(
        "INSERT INTO kalmo_pec.acerto (id_acerto, id_ordem_compra_gado, cancelado, data) VALUES "
        "(3, 3, 0, '2024-03-09');\nINSERT INTO kalmo_pec.acerto_forma_pagamento (id_acerto, "
        "sequencial_titulo_pagar) VALUES (3, 950);\nINSERT INTO kalmo_pec.ordem_compra_gado "
        "(id_ordem_compra_gado, codigo_empresa, id_entidade_proprietario, situacao, tipo_abate, "
        "data_abate) VALUES (3, 1, 80, 'FE', 'P', '2024-03-07')"));
    const auto diaAcerto = [&](int ordem) {
        return c
            .exec(QStringLiteral("SELECT data_acerto FROM kalmo_pec.ordem_compra_gado WHERE "
                                 "id_ordem_compra_gado = %1")
                      .arg(ordem))
            .rows.at(0)
            .at(0)
            .toDate();
    };
    QCOMPARE(diaAcerto(3), QDate(2024, 3, 9));

    // A day written around the triggers: the order is left out wrongly until it is worked out
    // anew.
    env.exec(QStringLiteral(
        "UPDATE kalmo_pec.acerto SET cancelado = 0;\nINSERT INTO kalmo_pec.acerto_forma_pagamento "
        "(id_acerto, sequencial_titulo_pagar) VALUES (1, 950);\nUPDATE kalmo_pec.ordem_compra_gado "
        "SET data_acerto = '2024-03-01'"));
    QCOMPARE(previsao(QDate(2024, 3, 5)), QStringList());
    hostdb::refazTotais(c);
    QCOMPARE(previsao(QDate(2024, 3, 5)), aberta);
    QCOMPARE(previsao(QDate(2024, 3, 12)), QStringList());
    QCOMPARE(diaAcerto(1), QDate(2024, 3, 8));
    QCOMPARE(diaAcerto(3), QDate(2024, 3, 9));
}

namespace
{

struct Demo {
    QStringList analitico, diario, saldo;
    int abertosAntigos = 0; // titles of the history still open, of permitted companies, not refused
};

// The demo company of 2024-06-03 with the given years of history: a month's analytic rows and
// daily figures (overdue values and every forecast in) and the proposed opening balance.
Demo demo(const QString& engine, int anos)
{
    testsupport::AttachedDatabase db(engine, false);
    demodb::Options options;
    options.dataReferencia = QDate(2024, 6, 3);
    options.anosHistorico = anos;
    demodb::createDemoDatabase(db.connection(), options);
    const QVariantMap params = with(defaultParams(), {{"data_inicial", QDate(2024, 6, 3)},
                                                      {"data_final", QDate(2024, 7, 3)},
                                                      {"data_base", QDate(2024, 6, 3)},
                                                      {"inclui_vencidos", 1.0},
                                                      {"previsao_compras", "S"},
                                                      {"previsao_gado", "S"},
                                                      {"previsao_comissao", "S"},
                                                      {"previsao_frete", "S"}});
    Demo d;
    d.analitico = run(analitico("DOCUMENTO"), params,
                      {"DESCRICAO_DATA", "DATA", "DOCUMENTO", "NOME_ENTIDADE", "VALOR_RECEITA",
                       "VALOR_DESPESA", "VALOR_PECUARISTA", "VALOR_COMISSAO", "VALOR_FRETE",
                       "VALOR_DESPESA_PENDENTE"});
    // The days of the period and after it; the overdue line and the running balance take the
    // history's open titles in.
    for (const QString& row :
         run(Sql::Relatorio, params,
             {"ORDEM", "DATA", "VALOR_RECEITA", "VALOR_DESPESA_BRUTA", "VALOR_PECUARISTA",
              "VALOR_COMISSAO", "VALOR_FRETE", "VALOR_DESPESA_PENDENTE"}))
        if (!row.startsWith(QLatin1String("1|")))
            d.diario << row;
    d.saldo = run(Sql::SaldoInicial, params, {"SALDO"});
    d.abertosAntigos =
        db.connection()
            .exec(QStringLiteral(
                "SELECT (SELECT COUNT(*) FROM kalmo_fin.titulo_receber WHERE numero_titulo "
                "LIKE 'H%' AND data_quitacao IS NULL AND codigo_empresa IN (SELECT codigo_empresa "
                "FROM kalmo.empresas_permitidas)) + (SELECT COUNT(*) FROM kalmo_fin.titulo_pagar "
                "WHERE numero_titulo LIKE 'H%' AND data_quitacao IS NULL AND situacao_aprovacao "
                "<> 'R' AND codigo_empresa IN (SELECT codigo_empresa FROM "
                "kalmo.empresas_permitidas))"))
            .rows.at(0)
            .at(0)
            .toInt();
    return d;
}

} // namespace

// A year of history leaves the current window's figures as they are, but for the history's
// titles still open at the base date: they are overdue and enter the overdue values, one
// analytic line each. The engines agree on the rows with history.
void TestCashflowHistorico::demoHistory()
{
    std::map<QString, Demo> comHistorico;
    for (const QString& engine : testsupport::engines()) {
        const Demo sem = demo(engine, 0);
        const Demo com = demo(engine, 1);
        QCOMPARE(com.saldo, sem.saldo);
        QCOMPARE(com.diario, sem.diario);
        QVERIFY(com.abertosAntigos > 0);
        QStringList antigos;
        for (const QString& row : com.analitico)
            if (!sem.analitico.contains(row))
                antigos << row;
        QCOMPARE(com.analitico.size(), sem.analitico.size() + antigos.size());
        QCOMPARE(antigos.size(), com.abertosAntigos);
        for (const QString& row : antigos)
            QVERIFY2(row.startsWith(QLatin1String("VENCIDOS|")) &&
                         row.contains(QLatin1String("|TIT H")),
                     qPrintable(row));
        comHistorico[engine] = com;
    }
    if (comHistorico.size() == 2)
        QCOMPARE(comHistorico["sqlite"].analitico, comHistorico["postgresql"].analitico);
}

QTEST_MAIN(TestCashflowHistorico)
#include "tst_cashflowhistorico.moc"

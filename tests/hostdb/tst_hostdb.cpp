/*
 * Runs the host schema's SQL routines on SQLite and, unless switched off, on PostgreSQL, and
 * compares both engines' answers with one expected text. initTestCase builds two databases per
 * engine, one holding the fixture and one with just the schema, and the tests share them through
 * m_filled and m_empty. Table rows become a SELECT in routines(), pass through scalar() and
 * shown(), and are compared as strings. Tests whose writes would disturb the fixture's figures, or
 * that need a database without a schema, make their own TestDatabase. The rest cover error
 * translation, state kept per session, refused accounting postings and role passwords, and they
 * write to the shared databases, so the rows they leave behind matter to the tests that follow.
 */
#include "connection.h"
#include "error.h"
#include "hostdb.h"
#include "nearhalf.h"
#include "role.h"
#include "testdb.h"
#include "value.h"

#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <map>
#include <memory>
#include <thread>

using testsupport::TestDatabase;

namespace
{

// One small company: settlements, corrections, quotes, holidays, balances and closing rules that
// the routines read. The same rows go into both engines.
const char* const kFixture[] = {
    "INSERT INTO kalmo_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Frigorífico Um')",
    "INSERT INTO kalmo_fis.empresa (codigo_empresa, razao_social) VALUES (2, 'Frigorífico Dois')",
    // 2024-01-08 (a Monday) and 2024-01-26 (a Friday) are holidays of company 1 only
    "INSERT INTO kalmo_fin.feriado (codigo_empresa, data) VALUES (1, '2024-01-08')",
    "INSERT INTO kalmo_fin.feriado (codigo_empresa, data) VALUES (1, '2024-01-26')",
    "INSERT INTO kalmo_fin.titulo_receber (sequencial_titulo_receber, valor) VALUES (1, 100.10)",
    "INSERT INTO kalmo_fin.titulo_receber (sequencial_titulo_receber, valor) VALUES (2, 50.00)",
    "INSERT INTO kalmo_fin.titulo_receber (sequencial_titulo_receber, valor) VALUES (3, 10.00)",
    "INSERT INTO kalmo_fin.baixa_titulo_receber VALUES (1, '2024-01-05', 33.37)",
    "INSERT INTO kalmo_fin.baixa_titulo_receber VALUES (1, '2024-01-12', 20.00)",
    "INSERT INTO kalmo_fin.baixa_titulo_receber VALUES (3, '2024-01-02', 12.00)",
    "INSERT INTO kalmo_fin.titulo_pagar (sequencial_titulo_pagar, valor) VALUES (10, 1000.00)",
    "INSERT INTO kalmo_fin.titulo_pagar (sequencial_titulo_pagar, valor, codigo_indice) VALUES "
    "(11, 10.01, 7)",
    "INSERT INTO kalmo_fin.titulo_pagar (sequencial_titulo_pagar, valor) VALUES (12, 200.00)",
    "INSERT INTO kalmo_fin.baixa_titulo_pagar VALUES (12, '2024-01-05', 50.00)",
    "INSERT INTO kalmo_fin.baixa_titulo_pagar VALUES (12, '2024-02-01', 200.00)",
    "INSERT INTO kalmo_fin.correcao_titulo_pagar VALUES (12, '2024-01-03', 5.55)",
    "INSERT INTO kalmo_fin.correcao_titulo_pagar VALUES (12, '2024-01-20', 1.00)",
    "INSERT INTO kalmo_fin.cotacao_indice VALUES (7, '2024-01-01', 1.5)",
    "INSERT INTO kalmo_fin.cotacao_indice VALUES (7, '2024-01-15', 5.123456)",
    "INSERT INTO kalmo_fin.cheque_pre (sequencial_cheque_pre, valor) VALUES (20, 300.00)",
    "INSERT INTO kalmo_fin.baixa_cheque_pre VALUES (20, '2024-01-09', 100.00)",
    "INSERT INTO kalmo_fin.conta_corrente (sequencial_conta_corrente, saldo_inicial) VALUES (30, "
    "1000.00)",
    "INSERT INTO kalmo_fin.conta_corrente (sequencial_conta_corrente, saldo_inicial) VALUES (31, "
    "NULL)",
    "INSERT INTO kalmo_fin.saldo_conta VALUES (30, '2024-01-02', 100.00, 250.50)",
    "INSERT INTO kalmo_fin.saldo_conta VALUES (30, '2024-01-10', 0, 99.50)",
    "INSERT INTO kalmo_fin.pagamento_eletronico (sequencial_pagamento) VALUES (40)",
    "INSERT INTO kalmo_fin.item_pagamento_eletronico VALUES (40, 10, 123.45)",
    "INSERT INTO kalmo_fin.item_pagamento_eletronico VALUES (40, 11, 0.55)",
    "INSERT INTO kalmo_fin.fechamento_comissao_frete VALUES (1, 'FC', NULL, 15, 10)",
    "INSERT INTO kalmo_fin.fechamento_comissao_frete VALUES (1, 'FC', 500, 5, 3)",
    "INSERT INTO kalmo_ven.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, "
    "codigo_empresa, tipo,"
    " data, natureza, valor) VALUES (1, 500, 1, 'FG', '2024-01-05', 'C', 300.00)",
    "INSERT INTO kalmo_ven.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, "
    "codigo_empresa, tipo,"
    " data, natureza, valor) VALUES (2, 500, 1, 'FG', '2024-01-08', 'D', 120.50)",
    "INSERT INTO kalmo_ven.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, "
    "codigo_empresa, tipo,"
    " data, natureza, valor) VALUES (3, 500, 1, 'FG', '2024-02-01', 'C', 1000.00)",
    "INSERT INTO kalmo_ven.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, "
    "codigo_empresa, tipo,"
    " data, valor) VALUES (4, 500, 1, 'CG', '2024-01-05', 77.00)",
    "INSERT INTO kalmo_fin.conta_corrente_agente (id_conta_corrente_agente, codigo_representante, "
    "codigo_empresa,"
    " data, natureza, valor) VALUES (1, 60, 1, '2024-01-03', 'C', 80.00)",
    "INSERT INTO kalmo_fin.conta_corrente_agente (id_conta_corrente_agente, codigo_representante, "
    "codigo_empresa,"
    " data, natureza, valor) VALUES (2, 60, 1, '2024-01-04', 'D', 30.25)",
    "INSERT INTO kalmo_fin.conta_corrente_agente (id_conta_corrente_agente, codigo_representante, "
    "codigo_empresa,"
    " data, natureza, valor) VALUES (3, 60, 2, '2024-01-04', 'C', 5.00)",
    "INSERT INTO kalmo_mat.fornecedor VALUES (70, 'Fornecedor Setenta Ltda', 'Setenta')",
    "INSERT INTO kalmo_mat.fornecedor VALUES (71, 'Sem Fantasia SA', NULL)",
    "INSERT INTO kalmo.configuracao VALUES ('VISUALIZA_FORNECEDOR_FAVORECIDO', 'N')",
    // accounting: account 100 and 200 exist in company 1's chart
    "INSERT INTO kalmo_fis.conta_contabil (codigo_conta_contabil, conta, codigo_empresa) VALUES "
    "(1, 100, 1)",
    "INSERT INTO kalmo_fis.conta_contabil (codigo_conta_contabil, conta, codigo_empresa) VALUES "
    "(2, 200, 1)",
    "INSERT INTO kalmo_fis.lancamento_contabil (id_lancamento, codigo_empresa, data, chave, "
    "especie, documento,"
    " conta_debito, conta_credito, valor) VALUES (1, 1, '2024-01-02', 55, 'NF ENTRADA', '123', "
    "100, 200, 10.00)",
    "INSERT INTO kalmo_fis.lancamento_contabil (id_lancamento, codigo_empresa, data, chave, "
    "especie, documento,"
    " conta_debito, conta_credito, valor) VALUES (2, 1, '2024-01-03', 56, 'NF ENTRADA', '124', "
    "100, 999, 0)",
};

// A result as text: dates in ISO form, numbers in their shortest decimal form.
QString shown(const QVariant& v)
{
    // Null is tested before the type, because a null QVariant can still carry a type: a null
    // double would otherwise read as 0 and a null date as an empty text.
    if (v.isNull())
        return QStringLiteral("NULL");
    // The expected values are plain text, so the form must not depend on locale or engine:
    // 2024-01-09 for a date, 66.73 for a double. Other types, whole numbers and text among them,
    // go through toString().
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::Double:
        // The shortest decimal form makes a whole amount read "1000" and not "1000.00", which is
        // why the expected texts drop trailing zeros.
        return db::shortestDecimal(v.toDouble());
    default:
        return v.toString();
    }
}

// Runs the statement and returns the first column of its first row. No rows and a NULL value both
// come back as a null QVariant, so a caller cannot tell them apart.
QVariant scalar(db::Connection& c, const QString& sql, const QVariantMap& params = {})
{
    const db::RowSet rs = c.exec(sql, params);
    // The empty check must come first, since front() on an empty container is undefined. The inner
    // front() relies on the statement selecting at least one column.
    return rs.rows.empty() ? QVariant() : rs.rows.front().front();
}

// A fresh random password of digits and capital letters, at most 13 characters, because a 64-bit
// number needs no more in base 36. Two calls give different values for all practical purposes,
// which the wrong-password checks rely on.
QString password()
{
    return QString::number(QRandomGenerator::global()->generate64(), 36).toUpper();
}

} // namespace

// Qt Test runs the private slots in the order declared, with initTestCase first and
// cleanupTestCase last. The routine table therefore runs before refusedPostingRecorded and the
// password tests write to the shared databases. A new test that writes there should undo its rows
// or use its own TestDatabase.
class TestHostDb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row.
    // This table has no engine column: routines() itself goes through the engines, so a row covers
    // them all.
    void routines_data();
    void routines();
    void settlementsFollowWrites_data() { testsupport::addEngineColumn(); }
    void settlementsFollowWrites();
    void concurrentSettlementsAddUp_data() { testsupport::addEngineColumn(); }
    void concurrentSettlementsAddUp();
    void engineErrorsTranslated_data();
    void engineErrorsTranslated();
    void erroRaisesTheText_data() { testsupport::addEngineColumn(); }
    void erroRaisesTheText();
    void sessionStatePerConnection_data() { testsupport::addEngineColumn(); }
    void sessionStatePerConnection();
    void refusedPostingRecorded_data() { testsupport::addEngineColumn(); }
    void refusedPostingRecorded();
    void rolePassword_data() { testsupport::addEngineColumn(); }
    void rolePassword();
    void legacyRolePassword_data() { testsupport::addEngineColumn(); }
    void legacyRolePassword();
    void emptyUntilCreated_data() { testsupport::addEngineColumn(); }
    void emptyUntilCreated();

private:
    // Per engine: a database with the fixture and one with the bare schema.
    std::map<QString, std::unique_ptr<TestDatabase>> m_filled, m_empty;
    // Filled in initTestCase and used as the key set of both maps. Indexing a map with an engine
    // not listed here would insert a null pointer and crash on use.
    QStringList m_engines;
};

// Creates the shared databases once for the whole run. Nothing is caught here, so a database that
// cannot be created or a fixture row that is refused stops the tests before the first one.
void TestHostDb::initTestCase()
{
    m_engines = {QStringLiteral("sqlite")};
    // Only the exact value "1" leaves PostgreSQL out; unset or anything else keeps it in, and a
    // server is then needed.
    if (qEnvironmentVariable("KALMO_TEST_SQLITE_ONLY") != QLatin1String("1"))
        m_engines << QStringLiteral("postgresql");
    for (const QString& engine : m_engines) {
        m_empty[engine] = std::make_unique<TestDatabase>(engine);
        m_filled[engine] = std::make_unique<TestDatabase>(engine);
        // The array's order counts: titles stand before their settlements, because the schema
        // refuses a settlement whose title does not exist, as engineErrorsTranslated shows. The
        // text is read as UTF-8 for names such as "Frigorífico".
        for (const char* statement : kFixture)
            m_filled[engine]->connection().exec(QString::fromUtf8(statement));
    }
}

void TestHostDb::cleanupTestCase()
{
    // Releases the databases while the test is still running instead of leaving them to the
    // destructor of the test object.
    m_filled.clear();
    m_empty.clear();
}

// Every routine, called the same way on every engine, must give the documented answer there.
void TestHostDb::routines_data()
{
    // True runs the call on the database with the fixture, false on the one with the bare schema.
    // The second kind shows what a routine answers when its tables hold no rows.
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("expected");
    // The call is an SQL expression, not a statement: routines() puts SELECT before it and FROM
    // DUAL after it. A subquery used as a row must therefore bring its own parentheses.
    auto row = [](const char* name, bool filled, const char* call, const QString& expected) {
        QTest::newRow(name) << filled << QString::fromUtf8(call) << expected;
    };
    // Reads the literal as UTF-8, so accented expected texts compare equal to what the engines
    // return.
    auto s = [](const char* text) { return QString::fromUtf8(text); };

    // extended due date: weekends and the company's holidays move it to the next business day
    row("prorrogado weekday", true,
        "kalmo_fin.pkg_financeiro.vencimento_prorrogado(1, '2024-01-10')", s("2024-01-10"));
    // 6 January 2024 is a Saturday, the 7th a Sunday and the 8th a holiday of company 1, so the
    // date moves three days to Tuesday the 9th. One pass over the weekend followed by one holiday
    // check would have to look again after each move.
    row("prorrogado sat+sun+holiday", true,
        "kalmo_fin.pkg_financeiro.vencimento_prorrogado(1, '2024-01-06')", s("2024-01-09"));
    // Company 2 has no holiday on the 8th, so the same Saturday stops at Monday: holidays must be
    // filtered by company.
    row("prorrogado other company", true,
        "kalmo_fin.pkg_financeiro.vencimento_prorrogado(2, '2024-01-06')", s("2024-01-08"));
    // The reverse order of the earlier case: the holiday comes first, on Friday the 26th, and the
    // move then runs into the weekend and ends on Monday the 29th.
    row("prorrogado friday holiday", true,
        "kalmo_fin.pkg_financeiro.vencimento_prorrogado(1, '2024-01-26')", s("2024-01-29"));
    row("prorrogado time dropped", true,
        "kalmo_fin.pkg_financeiro.vencimento_prorrogado(1, '2024-01-06 10:30:00')",
        s("2024-01-09"));
    // Without a company no holiday applies. Sunday the 7th goes to Monday the 8th, although that
    // day is a holiday of company 1.
    row("prorrogado no company", true,
        "kalmo_fin.pkg_financeiro.vencimento_prorrogado(NULL, '2024-01-07')", s("2024-01-08"));
    // The two names are bound by routines(): company 1 and Saturday 13 January, which gives Monday
    // the 15th. It checks that a bound date works like a date written as text.
    row("prorrogado bound params", true,
        "kalmo_fin.pkg_financeiro.vencimento_prorrogado(:empresa, :data_base)", s("2024-01-15"));
    row("prorrogado null date", true, "kalmo_fin.pkg_financeiro.vencimento_prorrogado(1, NULL)",
        s("NULL"));
    // The 8th is a Monday and the bare database has no holidays, so the date stays where it is.
    row("prorrogado nothing registered", false,
        "kalmo_fin.pkg_financeiro.vencimento_prorrogado(1, '2024-01-08')", s("2024-01-08"));

    // open value: settlements up to and including the base date
    row("aberto before settlements", true,
        "kalmo_fin.pkg_titulo_receber.valor_aberto(1, '2024-01-04')", s("100.1"));
    // 100.10 less the 33.37 settled on the 5th is 66.73; the base date itself counts. The bound
    // date in the next row, the 13th, also takes in the 20.00 of the 12th and leaves 46.73.
    row("aberto settlement day", true, "kalmo_fin.pkg_titulo_receber.valor_aberto(1, '2024-01-05')",
        s("66.73"));
    row("aberto both settlements", true, "kalmo_fin.pkg_titulo_receber.valor_aberto(1, :data_base)",
        s("46.73"));
    row("aberto no date", true, "kalmo_fin.pkg_titulo_receber.valor_aberto(1, NULL)", s("46.73"));
    // Title 3 is worth 10.00 and has 12.00 settled, so the difference of -2.00 is held at 0.
    row("aberto never negative", true, "kalmo_fin.pkg_titulo_receber.valor_aberto(3, '2024-01-31')",
        s("0"));
    // An unknown title gives 0 and not NULL, so a sum over such calls is not turned into NULL.
    row("aberto unknown title", true,
        "kalmo_fin.pkg_titulo_receber.valor_aberto(999, '2024-01-31')", s("0"));
    row("aberto nothing registered", true,
        "kalmo_fin.pkg_titulo_receber.valor_aberto(2, '2024-01-31')", s("50"));
    row("cheque before settlement", true, "kalmo_fin.pkg_cheque_pre.valor_aberto(20, '2024-01-08')",
        s("300"));
    // The 100.00 settled on the 9th counts on that very day, leaving 200 of 300; the row before
    // asks for the 8th and still gets the full value.
    row("cheque settled in part", true, "kalmo_fin.pkg_cheque_pre.valor_aberto(20, '2024-01-09')",
        s("200"));

    // index values: the quote on or before the date, 1 without one
    row("indice before first quote", true, "kalmo_fin.valor_indice(7, '2023-12-31')", s("1"));
    row("indice quote day", true, "kalmo_fin.valor_indice(7, '2024-01-01')", s("1.5"));
    // The 14th is one day short of the second quote, so the quote of 1 January still holds; the
    // next row moves to the 15th and gets the new one.
    row("indice between quotes", true, "kalmo_fin.valor_indice(7, '2024-01-14')", s("1.5"));
    row("indice later quote", true, "kalmo_fin.valor_indice(7, '2024-01-15')", s("5.123456"));
    // A title with no index passes NULL here, and the factor 1 leaves its value unchanged when it
    // is multiplied.
    row("indice local currency", true, "kalmo_fin.valor_indice(NULL, '2024-01-15')", s("1"));

    // updated value: payments and corrections up to the base date, times the index, to cents
    row("atualizado plain", true, "kalmo_fin.pkg_titulo_pagar.valor_atualizado(10, '2024-01-31')",
        s("1000"));
    // 10.01 times the quote 1.5 is 15.015, exactly half a cent, and must go up to 15.02. Binary
    // arithmetic alone can land just below the half and give 15.01.
    row("atualizado index half cent", true,
        "kalmo_fin.pkg_titulo_pagar.valor_atualizado(11, '2024-01-10')", s("15.02"));
    // 10.01 times 5.123456 is 51.28579456, which rounds to 51.29. A quote cut to two places, 5.12,
    // would give 51.25, so all six places have to survive storage.
    row("atualizado index 6 places", true,
        "kalmo_fin.pkg_titulo_pagar.valor_atualizado(11, '2024-01-20')", s("51.29"));
    row("atualizado nothing yet", true,
        "kalmo_fin.pkg_titulo_pagar.valor_atualizado(12, '2024-01-02')", s("200"));
    // 200.00 less the payment of 50.00 plus the correction of 5.55 is 155.55. The later correction
    // of 1.00, dated the 20th, joins in the next row and gives 156.55.
    row("atualizado payment+correction", true,
        "kalmo_fin.pkg_titulo_pagar.valor_atualizado(12, '2024-01-05')", s("155.55"));
    row("atualizado both corrections", true,
        "kalmo_fin.pkg_titulo_pagar.valor_atualizado(12, '2024-01-31')", s("156.55"));
    // By 1 February 250.00 has been paid against 200.00 plus 6.55 of corrections. The result would
    // be -43.45 and is held at 0.
    row("atualizado overpaid", true,
        "kalmo_fin.pkg_titulo_pagar.valor_atualizado(12, '2024-02-01')", s("0"));
    row("atualizado unknown", true,
        "kalmo_fin.pkg_titulo_pagar.valor_atualizado(999, '2024-02-01')", s("0"));
    // This routine takes no date and counts all payments: 50.00 and 200.00 against a value of
    // 200.00, so 0. It applies neither corrections nor the index, as the steps in
    // settlementsFollowWrites show.
    row("pagar aberto any date", true, "kalmo_fin.valor_aberto(12)", s("0"));
    row("pagar aberto nothing paid", true, "kalmo_fin.valor_aberto(10)", s("1000"));

    // a null base date means no limit: every settlement, correction, balance row, the latest quote
    row("indice no date", true, "kalmo_fin.valor_indice(7, NULL)", s("5.123456"));
    // Without a date the latest quote, 5.123456, is the one used, so the answer equals that of 20
    // January.
    row("atualizado no date", true, "kalmo_fin.pkg_titulo_pagar.valor_atualizado(11, NULL)",
        s("51.29"));
    row("cheque no date", true, "kalmo_fin.pkg_cheque_pre.valor_aberto(20, NULL)", s("200"));
    row("saldo no date", true, "kalmo_fin.saldo_anterior(30, NULL)", s("1250"));
    // The entry of 1 February comes in as well: 300.00 - 120.50 + 1000.00 = 1179.5. The kind is
    // passed in lower case and still matches the stored 'FG'.
    row("entidade no date", true, "kalmo_ven.pkg_saldo_entidade.saldo_anterior(500, NULL, 1, 'fg')",
        s("1179.5"));
    // Credits of 80.00 less debits of 30.25 give 49.75. The 5.00 credited in company 2 must stay
    // out.
    row("representante no date", true,
        "kalmo_fin.pkg_saldo_representante.saldo_anterior(60, NULL, 1)", s("49.75"));
    // A NULL entity goes straight to the company's rule, the fixture row whose entity is NULL,
    // with closing day 15.
    row("fechamento no entity", true,
        "KALMO_FIN.PKG_FECHAMENTO_COMISSAO_FRETE.RETORNA_DATA_FECHAMENTO(1, NULL, 'FC', "
        "'2024-03-10', 'SALDO')",
        s("2024-02-15"));

    // bank balances and electronic payments
    row("saldo before first day", true, "kalmo_fin.saldo_anterior(30, '2024-01-02')", s("1000"));
    // The balance is the one before the given day, so the movement of the 2nd shows from the 3rd
    // on: 1000.00 - 100.00 + 250.50 = 1150.5. Of the two amounts in saldo_conta the first is taken
    // away and the second added.
    row("saldo after first day", true, "kalmo_fin.saldo_anterior(30, '2024-01-03')", s("1150.5"));
    row("saldo after both days", true, "kalmo_fin.saldo_anterior(30, '2024-01-11')", s("1250"));
    // Account 31 has a NULL opening balance and no movements; NULL counts as 0 here, because NULL
    // in the sum would swallow the whole result.
    row("saldo null opening", true, "kalmo_fin.saldo_anterior(31, '2024-01-11')", s("0"));
    row("saldo unknown account", false, "kalmo_fin.saldo_anterior(30, '2024-01-11')", s("0"));
    // 123.45 + 0.55 = 124, the items of payment 40 alone. A payment with no items gives 0, as the
    // next row checks, where a bare SUM would give NULL.
    row("eletronico total", true, "kalmo_fin.total_pagar_eletronico(40)", s("124"));
    row("eletronico none", true, "kalmo_fin.total_pagar_eletronico(41)", s("0"));

    // closing dates: entity rule before the company's rule, cut-off on the rule's day
    row("fechamento saldo prev month", true,
        "KALMO_FIN.PKG_FECHAMENTO_COMISSAO_FRETE.RETORNA_DATA_FECHAMENTO(1, 999, 'FC', "
        "'2024-03-10', 'SALDO')",
        s("2024-02-15"));
    // 10 March is before closing day 15, so the last closing is 15 February. 'SALDO' returns that
    // day, while 'DATA' adds the rule's 10 further days and gives 25 February.
    row("fechamento data", true,
        "KALMO_FIN.PKG_FECHAMENTO_COMISSAO_FRETE.RETORNA_DATA_FECHAMENTO(1, 999, 'FC', "
        "'2024-03-10', 'DATA')",
        s("2024-02-25"));
    // Entity 500 has its own rule, day 5 plus 3 days, and it wins over the company's. The closing
    // of 5 March has passed by the 10th, so the answer is 8 March.
    row("fechamento entity rule", true,
        "KALMO_FIN.PKG_FECHAMENTO_COMISSAO_FRETE.RETORNA_DATA_FECHAMENTO(1, 500, 'FC', "
        "'2024-03-10', 'DATA')",
        s("2024-03-08"));
    // A base date on the closing day itself belongs to that closing and not to the month before.
    // Kind and mode are in lower case here and must work all the same.
    row("fechamento on the day", true,
        "KALMO_FIN.PKG_FECHAMENTO_COMISSAO_FRETE.RETORNA_DATA_FECHAMENTO(1, 500, 'fc', "
        "'2024-03-05', 'saldo')",
        s("2024-03-05"));
    // Going back a month from January has to change the year as well: 15 December 2023.
    row("fechamento year wrap", true,
        "KALMO_FIN.PKG_FECHAMENTO_COMISSAO_FRETE.RETORNA_DATA_FECHAMENTO(1, 999, 'FC', "
        "'2024-01-10', 'SALDO')",
        s("2023-12-15"));
    // No rule exists for kind 'CV', neither for the entity nor for the company, and the base date
    // comes back unchanged.
    row("fechamento no rule", true,
        "KALMO_FIN.PKG_FECHAMENTO_COMISSAO_FRETE.RETORNA_DATA_FECHAMENTO(1, 500, 'CV', "
        "'2024-03-10', 'DATA')",
        s("2024-03-10"));
    row("fechamento unknown mode", true,
        "KALMO_FIN.PKG_FECHAMENTO_COMISSAO_FRETE.RETORNA_DATA_FECHAMENTO(1, 500, 'FC', "
        "'2024-03-10', 'X')",
        s("NULL"));

    // balances owed: credits less debits up to the cut-off, by company and kind
    row("entidade both entries", true,
        "kalmo_ven.pkg_saldo_entidade.saldo_anterior(500, '2024-01-31', 1, 'FG')", s("179.5"));
    // The debit of 120.50 is dated the 8th, one day after the cut-off, so the credit of 300.00
    // stands alone.
    row("entidade cut-off", true,
        "kalmo_ven.pkg_saldo_entidade.saldo_anterior(500, '2024-01-07', 1, 'FG')", s("300"));
    // The 'CG' entry is inserted without a natureza and still adds its 77.00 to the balance.
    row("entidade other kind", true,
        "kalmo_ven.pkg_saldo_entidade.saldo_anterior(500, '2024-01-31', 1, 'CG')", s("77"));
    row("entidade other company", true,
        "kalmo_ven.pkg_saldo_entidade.saldo_anterior(500, '2024-01-31', 2, 'FG')", s("0"));
    row("representante", true,
        "kalmo_fin.pkg_saldo_representante.saldo_anterior(60, '2024-01-31', 1)", s("49.75"));
    // The credit is dated on the cut-off day itself and counts, unlike in the bank balance, where
    // the given day is left out. The debit of the 4th stays out.
    row("representante cut-off", true,
        "kalmo_fin.pkg_saldo_representante.saldo_anterior(60, '2024-01-03', 1)", s("80"));

    // suppliers and the favoured-party switch
    row("fornecedor R", true, "kalmo_mat.pkg_fornecedor.DESCRICAO_FORNECEDOR(70, 'R')",
        s("Fornecedor Setenta Ltda"));
    row("fornecedor F", true, "kalmo_mat.pkg_fornecedor.DESCRICAO_FORNECEDOR(70, 'F')",
        s("Setenta"));
    // Supplier 71 has no trade name, so mode 'F' falls back to the registered name instead of
    // returning NULL.
    row("fornecedor F fallback", true, "kalmo_mat.pkg_fornecedor.DESCRICAO_FORNECEDOR(71, 'F')",
        s("Sem Fantasia SA"));
    row("fornecedor unknown", true, "kalmo_mat.pkg_fornecedor.DESCRICAO_FORNECEDOR(72, 'R')",
        s("NULL"));
    row("favorecido switched off", true, "kalmo.visualiza_fornecedor_favorecid", s("0"));
    // The bare database has no configuration row, and the switch is then on; the fixture's 'N' is
    // what turns it off in the row before.
    row("favorecido default", false, "kalmo.visualiza_fornecedor_favorecid", s("1"));

    // date helpers
    row("soma month end", false, "kalmo.soma_dias('2024-01-31', 1)", s("2024-02-01"));
    // 2024 is a leap year, so a negative count from 1 March lands on the 29th.
    row("soma leap day", false, "kalmo.soma_dias('2024-03-01', -1)", s("2024-02-29"));
    row("soma date-time", false, "kalmo.soma_dias('2023-12-31 23:59:59', 1)", s("2024-01-01"));
    // The fraction is cut, not rounded: 2.9 counts as 2 days and gives the 12th, where rounding
    // would give the 13th.
    row("soma fraction truncated", false, "kalmo.soma_dias('2024-01-10', 2.9)", s("2024-01-12"));
    row("soma null", false, "kalmo.soma_dias(NULL, 1)", s("NULL"));
    // The second date less the first: 31 days of January and 29 of February. The next row swaps
    // the order and goes from the 13th back to the 1st, which is -12.
    row("dias_entre", false, "kalmo.dias_entre('2024-01-01', '2024-03-01')", s("60"));
    row("dias_entre backwards", false, "kalmo.dias_entre(:data_base, '2024-01-01')", s("-12"));

    // round as a decimal database rounds: the decimal text, halves away from zero
    row("round 1.005", false, "round(1.005, 2)", s("1.01"));
    // The double nearest to 2.675 lies slightly below it, so rounding the binary value would give
    // 2.67. The decimal text is what has to be rounded.
    row("round 2.675", false, "round(2.675, 2)", s("2.68"));
    row("round -1.005", false, "round(-1.005, 2)", s("-1.01"));
    row("round half up", false, "round(2.5)", s("3"));
    row("round half down", false, "round(-2.5)", s("-3"));
    row("round carry", false, "round(99.995, 2)", s("100"));
    // A negative number of places rounds to the left of the point: 1234.5 to whole hundreds is
    // 1200.
    row("round tens", false, "round(1234.5, -2)", s("1200"));
    row("round sum", false, "round(0.1 + 0.2, 2)", s("0.3"));
    row("round null", false, "round(NULL, 2)", s("NULL"));
    // a product or difference NUMERIC gives as a half cent comes out just under it in binary
    row("round product at a half", false, "round(100.02 * 21.25, 2)", s("2125.43"));
    // The exact difference is 6978.545, half a cent that must go up, although subtracting amounts
    // in the millions leaves an error in the last binary digits.
    row("round difference at a half", false, "round(1523074.315 - 1516095.77, 2)", s("6978.55"));
    // The counterpart of the product row, whose exact value is 2125.425: this number is a
    // millionth lower and must go down. It limits how generous any correction towards the half may
    // be.
    row("round a millionth under a half", false, "round(2125.424999, 2)", s("2125.42"));
    row("round negative at a half", false, "round(-100.02 * 21.25, 2)", s("-2125.43"));
    // Sixteen significant digits are near the limit of a double. A correction that adds a fixed or
    // too large amount before rounding would change the cents here.
    row("round large amount", false, "round(23076111299904.67, 2)", s("23076111299904.67"));
    row("round large difference", false,
        "round(7209274581.97 - 2107591565.06 - 2890986.02 - 5940254.17, 2)", s("5092851776.72"));
    // the near-half table: SQLite rounds the binary value, PostgreSQL the NUMERIC one, alike
    for (const NearHalfCase& c : kNearHalfCases)
        QTest::addRow("round near half: %s", c.name)
            << false << QStringLiteral("round(%1, 2)").arg(QLatin1String(c.sql))
            << db::shortestDecimal(QByteArray(c.cents).toDouble());

        // sums add amounts exactly, as NUMERIC does; binary addition drifts on the first three
#define SERIE(n) "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " #n ")"
    // SERIE(n) opens a parenthesis and counts from 1 to n in a recursive query; the row's own text
    // closes it. The 100000 additions of 0.1 must give 10000 with no drift in the last digits.
    row("sum 100000 x 0.10", false, SERIE(100000) " SELECT SUM(0.1) FROM n)", s("10000"));
    row("sum amounts in billions", false,
        SERIE(50000) " SELECT SUM((i * 7919 % 100003) / 100.0 + 461521726) FROM n)",
        s("23076111299904.67"));
    // The numbers 1 to 100000 add up to 5000050000, and each unit is worth 89.506325, so the total
    // is 447536100316.25. Rounding the single shares to cents before adding would give another
    // total.
    row("sum sub-cent shares", false,
        SERIE(100000) " SELECT SUM(i * 1234.57 * 7.25 / 100.0) FROM n)", s("447536100316.25"));
    // These values have more decimal places than money does, so an exact sum cannot simply count
    // in cents.
    row("sum seventeen-digit amounts", false,
        "(SELECT SUM(v) FROM (SELECT 101007.87820199999 AS v UNION ALL SELECT 94198.84999999998 "
        "UNION ALL SELECT -0.00000000000049) w)",
        s("195206.72820199997"));
    // As a window function the sum must give a result after each row and carry on from there; the
    // largest of the 1000 results is 1000 times 0.1.
    row("sum running balance", false,
        SERIE(1000) " SELECT MAX(s) FROM (SELECT SUM(0.1) OVER (ORDER BY i ROWS BETWEEN UNBOUNDED "
                    "PRECEDING AND CURRENT ROW) AS s FROM n) w)",
        s("100"));
    // The frame holds three rows at most, so values leaving it must be taken out of the sum again.
    // Plain doubles give 0.30000000000000004 for 0.1 + 0.1 + 0.1, which would show as a different
    // text.
    row("sum sliding frame", false,
        SERIE(10) " SELECT MAX(s) FROM (SELECT SUM(0.1) OVER (ORDER BY i ROWS BETWEEN 2 PRECEDING "
                  "AND CURRENT ROW) AS s FROM n) w)",
        s("0.3"));
    row("sum whole numbers", false, SERIE(100) " SELECT SUM(i) FROM n)", s("5050"));
    // 500 times 0.07 against 500 times -0.07 must be exactly 0, without a tiny remainder or a
    // minus sign in the text.
    row("sum signs cancel", false,
        SERIE(1000) " SELECT SUM(CASE WHEN i % 2 = 0 THEN 0.07 ELSE -0.07 END) FROM n)", s("0"));
    // The rows from 6 to 10 are NULL and are passed over, leaving 5 times 1.1. A sum over no rows
    // at all is NULL and not 0, as the row after this one checks.
    row("sum nulls skipped", false,
        SERIE(10) " SELECT SUM(CASE WHEN i > 5 THEN NULL ELSE 1.1 END) FROM n)", s("5.5"));
    row("sum of nothing", false, SERIE(10) " SELECT SUM(1.5) FROM n WHERE i > 10)", s("NULL"));
#undef SERIE

    // error texts: Oracle-style and engine messages without their prefixes
    row("erro ORA duplicate", false,
        "kalmo.pkg_erro.mensagem_erro('ORA-00001: unique constraint (KALMO_FIN.PK_T) violated')",
        s("Registro duplicado: já existe um registro com esta chave."));
    // The Oracle numbers 02291 and 02292 share most of their wording, so the number or the ending
    // has to decide between an absent parent and a child still in use.
    row("erro ORA parent", false,
        "kalmo.pkg_erro.mensagem_erro('ORA-02291: integrity constraint (KALMO.FK_X) violated - "
        "parent key not found')",
        s("Referência inválida: o registro relacionado não existe."));
    row("erro ORA child", false,
        "kalmo.pkg_erro.mensagem_erro('ORA-02292: integrity constraint (KALMO.FK_X) violated - "
        "child record found')",
        s("Registro em uso: existem registros que dependem dele."));
    // Of the three quoted names the last one, the column, is kept and put in lower case.
    row("erro ORA not null", false,
        "kalmo.pkg_erro.mensagem_erro('ORA-01400: cannot insert NULL into "
        "(\"KALMO_FIS\".\"EMPRESA\".\"RAZAO_SOCIAL\")')",
        s("Campo obrigatório não informado: razao_social."));
    // The constraint name loses its schema and its capitals: KALMO_FIN.CK_NATUREZA becomes
    // ck_natureza.
    row("erro ORA check", false,
        "kalmo.pkg_erro.mensagem_erro('ORA-02290: check constraint (KALMO_FIN.CK_NATUREZA) "
        "violated')",
        s("Valor não permitido pela regra ck_natureza."));
    row("erro ORA connection", false,
        "kalmo.pkg_erro.mensagem_erro('ORA-03113: end-of-file on communication channel')",
        s("A conexão com o banco de dados foi perdida."));
    row("erro PG connection", false,
        "kalmo.pkg_erro.mensagem_erro('server closed the connection unexpectedly\n\tThis probably "
        "means the server terminated abnormally')",
        s("A conexão com o banco de dados foi perdida."));
    row("erro PG recovery conflict", false,
        "kalmo.pkg_erro.mensagem_erro('ERROR:  canceling statement due to conflict with "
        "recovery\nDETAIL:  User was holding a relation lock for too long.')",
        s("O servidor réplica cancelou a consulta porque ela conflitava com alterações vindas do "
          "servidor principal; execute o relatório novamente."));
    // For the application's own errors the text is what the user should read: the ORA-20001 prefix
    // goes, and so does the ORA-06512 line that tells where it was raised.
    row("erro ORA user text", false,
        "kalmo.pkg_erro.mensagem_erro('ORA-20001: Título bloqueado para baixa\nORA-06512: at "
        "\"KALMO_FIN.PKG_X\", line 12')",
        s("Título bloqueado para baixa"));
    row("erro PG raise", false,
        "kalmo.pkg_erro.mensagem_erro('ERROR:  Saldo insuficiente\nCONTEXT:  PL/pgSQL function "
        "kalmo_fin.x() line 3 at RAISE')",
        s("Saldo insuficiente"));
    // An error without a translation keeps the engine's own wording, less the severity in front
    // and the LINE and caret lines after it.
    row("erro PG syntax", false,
        "kalmo.pkg_erro.mensagem_erro('ERROR:  syntax error at or near \"FORM\"\nLINE 1: SELECT 1 "
        "FORM x\n                 ^')",
        s("syntax error at or near \"FORM\""));
    row("erro SQLSTATE", false,
        "kalmo.pkg_erro.mensagem_erro('SQLSTATE[42P01]: relação inexistente')",
        s("relação inexistente"));
    row("erro plain", false, "kalmo.pkg_erro.mensagem_erro('Informe a empresa.')",
        s("Informe a empresa."));
    // An empty text stays empty and NULL stays NULL; the two are told apart here because shown()
    // writes NULL as a word.
    row("erro empty", false, "kalmo.pkg_erro.mensagem_erro('')", s(""));
    row("erro null", false, "kalmo.pkg_erro.mensagem_erro(NULL)", s("NULL"));

    // kalmo.erro stops a statement only where it is reached: an engine that evaluated it ahead of
    // its branch (as a constant) would fail these
    row("erro branch not taken", false,
        "CASE WHEN 1 = 0 THEN kalmo.erro('Informe a data base.') ELSE 'ok' END", s("ok"));
    // The fixture has companies 1 and 2, so the WHERE clause lets no row through and max() over
    // nothing is NULL.
    row("erro no row reached", true,
        "(SELECT max(kalmo.erro('Informe a data base.')) FROM kalmo_fis.empresa WHERE "
        "codigo_empresa = 999)",
        s("NULL"));
}

void TestHostDb::routines()
{
    QFETCH(bool, filled);
    QFETCH(QString, call);
    QFETCH(QString, expected);
    // The same two values go with all calls, including those that name neither, so the connection
    // has to accept parameters a statement does not use.
    const QVariantMap params{{QStringLiteral("empresa"), 1},
                             {QStringLiteral("data_base"), QDate(2024, 1, 13)}}; // a Saturday
    // SQLite comes first. QVERIFY2 returns from the function at the first difference, so
    // PostgreSQL is not asked for a row that already failed on SQLite.
    for (const QString& engine : m_engines) {
        db::Connection& c = (filled ? m_filled : m_empty)[engine]->connection();
        QString actual;
        try {
            actual = shown(scalar(
                c, QStringLiteral("SELECT ") + call + QStringLiteral(" AS v FROM DUAL"), params));
        } catch (const db::DatabaseError& e) {
            // A database error becomes the actual text, so the row fails with the engine's name
            // and message and the rows after it still run.
            actual = QStringLiteral("error: ") + e.message();
        }
        QVERIFY2(
            actual == expected,
            qPrintable(QStringLiteral("%1: got %2, expected %3").arg(engine, actual, expected)));
    }
}

// The open and updated values after every kind of write to settlements and corrections, at a
// base date before the latest of them, after it and without one (on PostgreSQL the documents
// carry running totals that must follow each write, and an early base date sums the rows).
void TestHostDb::settlementsFollowWrites()
{
    QFETCH(QString, engine);
    // A database of its own, because the steps change and empty the settlement tables that the
    // shared fixture's expected values depend on.
    TestDatabase fresh(engine);
    db::Connection& c = fresh.connection();
    for (const char* statement : {
             "INSERT INTO kalmo_fin.titulo_receber (sequencial_titulo_receber, valor) "
             "VALUES (1, 100.00)",
             "INSERT INTO kalmo_fin.titulo_receber (sequencial_titulo_receber, valor) "
             "VALUES (2, 50.00)",
             "INSERT INTO kalmo_fin.titulo_pagar (sequencial_titulo_pagar, valor, codigo_indice) "
             "VALUES (10, 200.00, 7)",
             "INSERT INTO kalmo_fin.cotacao_indice VALUES (7, '2024-01-01', 2)",
             "INSERT INTO kalmo_fin.cheque_pre (sequencial_cheque_pre, valor) VALUES (20, 300.00)",
         })
        c.exec(QString::fromUtf8(statement));

    // The order of this list is the order of the numbers in the steps' expected texts. Adding or
    // moving a call means changing all of those texts.
    const QStringList calls = {
        QStringLiteral("kalmo_fin.pkg_titulo_receber.valor_aberto(1, '2024-01-04')"),
        QStringLiteral("kalmo_fin.pkg_titulo_receber.valor_aberto(1, '2024-01-10')"),
        QStringLiteral("kalmo_fin.pkg_titulo_receber.valor_aberto(1, NULL)"),
        QStringLiteral("kalmo_fin.pkg_titulo_receber.valor_aberto(2, NULL)"),
        QStringLiteral("kalmo_fin.pkg_titulo_pagar.valor_atualizado(10, '2024-01-04')"),
        QStringLiteral("kalmo_fin.pkg_titulo_pagar.valor_atualizado(10, NULL)"),
        QStringLiteral("kalmo_fin.valor_aberto(10)"),
        QStringLiteral("kalmo_fin.pkg_cheque_pre.valor_aberto(20, '2024-01-04')"),
        QStringLiteral("kalmo_fin.pkg_cheque_pre.valor_aberto(20, NULL)"),
    };
    // Each write, then the calls' results in that order.
    const QString clear = engine == QLatin1String("postgresql") ? QStringLiteral("TRUNCATE TABLE ")
                                                                : QStringLiteral("DELETE FROM ");
    // The steps build on one another. Title 10 starts at 200 times index 2 = 400; paying 50 gives
    // 300, and the correction of 5.55 makes it (200 - 50 + 5.55) * 2 = 311.1. Moving the 40 to
    // title 2 must lower one title and raise the other: 50 becomes 90 and 50 becomes 10. Emptying
    // a table is a case by itself, since TRUNCATE fires no row triggers in PostgreSQL; SQLite has
    // no such statement and uses DELETE.
    const std::vector<std::pair<QString, QString>> steps = {
        {{}, QStringLiteral("100 100 100 50 400 400 200 300 300")},
        {QStringLiteral("INSERT INTO kalmo_fin.baixa_titulo_receber VALUES (1, '2024-01-10', 30)"),
         QStringLiteral("100 70 70 50 400 400 200 300 300")},
        {QStringLiteral("INSERT INTO kalmo_fin.baixa_titulo_receber VALUES (1, '2024-01-03', 10)"),
         QStringLiteral("90 60 60 50 400 400 200 300 300")},
        {QStringLiteral("UPDATE kalmo_fin.baixa_titulo_receber SET valor_baixa = 40 "
                        "WHERE data_baixa = '2024-01-10'"),
         QStringLiteral("90 50 50 50 400 400 200 300 300")},
        {QStringLiteral("UPDATE kalmo_fin.baixa_titulo_receber SET data_baixa = '2024-01-05' "
                        "WHERE valor_baixa = 40"),
         QStringLiteral("90 50 50 50 400 400 200 300 300")},
        {QStringLiteral("UPDATE kalmo_fin.baixa_titulo_receber SET sequencial_titulo_receber = 2 "
                        "WHERE valor_baixa = 40"),
         QStringLiteral("90 90 90 10 400 400 200 300 300")},
        {QStringLiteral("DELETE FROM kalmo_fin.baixa_titulo_receber "
                        "WHERE sequencial_titulo_receber = 1"),
         QStringLiteral("100 100 100 10 400 400 200 300 300")},
        {QStringLiteral("INSERT INTO kalmo_fin.baixa_titulo_pagar VALUES (10, '2024-01-05', 50)"),
         QStringLiteral("100 100 100 10 400 300 150 300 300")},
        {QStringLiteral(
             "INSERT INTO kalmo_fin.correcao_titulo_pagar VALUES (10, '2024-01-03', 5.55)"),
         QStringLiteral("100 100 100 10 411.1 311.1 150 300 300")},
        {QStringLiteral("INSERT INTO kalmo_fin.baixa_cheque_pre VALUES (20, '2024-01-09', 100)"),
         QStringLiteral("100 100 100 10 411.1 311.1 150 300 200")},
        {clear + QStringLiteral("kalmo_fin.baixa_titulo_receber"),
         QStringLiteral("100 100 100 50 411.1 311.1 150 300 200")},
        {clear + QStringLiteral("kalmo_fin.baixa_titulo_pagar"),
         QStringLiteral("100 100 100 50 411.1 411.1 200 300 200")},
        {clear + QStringLiteral("kalmo_fin.correcao_titulo_pagar"),
         QStringLiteral("100 100 100 50 400 400 200 300 200")},
        {clear + QStringLiteral("kalmo_fin.baixa_cheque_pre"),
         QStringLiteral("100 100 100 50 400 400 200 300 300")},
    };
    for (const auto& [write, expected] : steps) {
        // The first step has no write and records the values before any settlement.
        if (!write.isEmpty())
            c.exec(write);
        QStringList actual;
        for (const QString& call : calls)
            actual << shown(
                scalar(c, QStringLiteral("SELECT ") + call + QStringLiteral(" FROM DUAL")));
        // The message names the write just made, which is the step to look at, because the values
        // before it were right.
        QVERIFY2(actual.join(QLatin1Char(' ')) == expected,
                 qPrintable(QStringLiteral("after \"%1\": got %2, expected %3")
                                .arg(write, actual.join(QLatin1Char(' ')), expected)));
    }
}

// Two transactions settling the same title at once: the second waits for the first and both
// settlements count.
void TestHostDb::concurrentSettlementsAddUp()
{
    QFETCH(QString, engine);
    TestDatabase fresh(engine);
    fresh.connection().exec(
        QStringLiteral("INSERT INTO kalmo_fin.titulo_receber "
                       "(sequencial_titulo_receber, valor) VALUES (1, 100.00)"));
    // Two separate sessions are needed: locks and transactions belong to a connection, and the
    // result is read later through a third one.
    const auto first = fresh.connect();
    const auto second = fresh.connect();
    first->begin();
    first->exec(
        QStringLiteral("INSERT INTO kalmo_fin.baixa_titulo_receber VALUES (1, '2024-01-05', 10)"));
    QString failure;
    // The second insert runs in its own thread because it can block until the first transaction
    // ends; on this thread the commit below would never be reached. An exception leaving a
    // std::thread ends the program, so the database error is kept as text and checked after the
    // join.
    std::thread other([&] {
        try {
            second->exec(QStringLiteral(
                "INSERT INTO kalmo_fin.baixa_titulo_receber VALUES (1, '2024-01-06', 20)"));
        } catch (const db::DatabaseError& e) {
            failure = e.message();
        }
    });
    QThread::msleep(300); // the second is now waiting for the first
    // The commit has to come before join(): the other way round, this thread would wait for an
    // insert that is itself waiting for this transaction.
    first->commit();
    other.join();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // 100 - 10 - 20 = 70. A total that the second session worked out from its view before the
    // first commit would show 80.
    QCOMPARE(
        shown(scalar(fresh.connection(),
                     QStringLiteral("SELECT kalmo_fin.pkg_titulo_receber.valor_aberto(1, NULL) "
                                    "FROM DUAL"))),
        QStringLiteral("70"));
}

// Real failures of each engine, translated by that engine's own mensagem_erro.
void TestHostDb::engineErrorsTranslated_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("expected");
    const QString sqliteOnly = qEnvironmentVariable("KALMO_TEST_SQLITE_ONLY");
    for (const QString& engine : {QStringLiteral("sqlite"), QStringLiteral("postgresql")}) {
        if (engine == QLatin1String("postgresql") && sqliteOnly == QLatin1String("1"))
            continue;
        const bool pg = engine == QLatin1String("postgresql");
        // The engine's name is part of the row name, so a failing row tells which engine gave the
        // message.
        auto row = [&](const char* name, const char* statement, const QString& expected) {
            QTest::newRow(qPrintable(engine + QLatin1Char(' ') + QLatin1String(name)))
                << engine << QString::fromUtf8(statement) << expected;
        };
        row("duplicate key",
            "INSERT INTO kalmo_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Outra')",
            QStringLiteral("Registro duplicado: já existe um registro com esta chave."));
        row("not null", "INSERT INTO kalmo_fin.feriado (codigo_empresa, data) VALUES (1, NULL)",
            QStringLiteral("Campo obrigatório não informado: data."));
        // Day 31 breaks the rule on the closing day. The constraint's name must come through from
        // both engines, since the translated text quotes it.
        row("check",
            "INSERT INTO kalmo_fin.fechamento_comissao_frete (codigo_empresa, tipo_fechamento, "
            "dia_fechamento)"
            " VALUES (1, 'FC', 31)",
            QStringLiteral("Valor não permitido pela regra ck_fechamento_dia."));
        // SQLite does not tell a missing parent from a child in use
        const QString sqliteReference = QStringLiteral(
            "Referência inválida: o registro relacionado não existe ou está em uso.");
        // No title 999 exists in the fixture.
        row("missing reference",
            "INSERT INTO kalmo_fin.baixa_titulo_receber VALUES (999, '2024-01-01', 1.00)",
            pg ? QStringLiteral("Referência inválida: o registro relacionado não existe.")
               : sqliteReference);
        // Title 1 has two settlements in the fixture, so deleting it must be refused.
        row("reference in use",
            "DELETE FROM kalmo_fin.titulo_receber WHERE sequencial_titulo_receber = 1",
            pg ? QStringLiteral("Registro em uso: existem registros que dependem dele.")
               : sqliteReference);
        // The role is passed in lower case and comes back in capitals.
        row("raised by a routine", "SELECT kalmo.set_role('ninguem', 'x')",
            QStringLiteral("Papel NINGUEM sem senha configurada."));
        // report SQL stopping with its own text: the same text on both engines, nothing added
        row("raised by kalmo.erro",
            "SELECT codigo_empresa, kalmo.erro('Período sem lançamentos: ' || razao_social) "
            "FROM kalmo_fis.empresa WHERE codigo_empresa = 2",
            QStringLiteral("Período sem lançamentos: Frigorífico Dois"));
    }
}

// Takes the message just as the connection reports it and sends it back to the same engine for
// translation. The statements are all meant to fail, so the shared fixture stays unchanged. No
// transaction is opened, because PostgreSQL would refuse the translating SELECT inside one that
// had failed.
void TestHostDb::engineErrorsTranslated()
{
    QFETCH(QString, engine);
    QFETCH(QString, statement);
    QFETCH(QString, expected);
    db::Connection& c = m_filled[engine]->connection();
    QString raw;
    try {
        c.exec(statement);
    } catch (const db::DatabaseError& e) {
        raw = e.message();
    }
    // An empty text means no exception came, or one without a message; either way there is nothing
    // to translate.
    QVERIFY2(!raw.isEmpty(), "the statement should have failed");
    const QString translated =
        scalar(c, QStringLiteral("SELECT kalmo.pkg_erro.mensagem_erro(:1) mensagem FROM dual"),
               {{QStringLiteral("1"), raw}})
            .toString();
    QVERIFY2(translated == expected,
             qPrintable(QStringLiteral("raw: %1\ngot: %2").arg(raw, translated)));
}

// The engine's own message carries the text unchanged, a percent sign included (no format is
// applied to it); PostgreSQL only puts its severity in front and context lines after.
void TestHostDb::erroRaisesTheText()
{
    QFETCH(QString, engine);
    db::Connection& c = m_empty[engine]->connection();
    // The "%s" would be replaced or refused if the text were used as a format, and the quotes
    // would break a statement built by joining strings instead of binding.
    const QString text = QStringLiteral("Desconto de 10%s acima do limite; revise o título 'A'.");
    QString raw;
    try {
        c.exec(QStringLiteral("SELECT kalmo.erro(:texto) FROM DUAL"),
               {{QStringLiteral("texto"), text}});
    } catch (const db::DatabaseError& e) {
        raw = e.message();
    }
    const QString expected =
        engine == QLatin1String("postgresql") ? QStringLiteral("ERROR:  ") + text : text;
    // Compares the first line alone, which leaves out the context lines PostgreSQL adds after the
    // message.
    QCOMPARE(raw.section(QLatin1Char('\n'), 0, 0), expected);
}

void TestHostDb::sessionStatePerConnection()
{
    QFETCH(QString, engine);
    // Two sessions on one database: whatever is stored in a table would be seen by both, while
    // session state must stay with the one that set it.
    const auto a = m_empty[engine]->connect();
    const auto b = m_empty[engine]->connect();
    const QString get = QStringLiteral("SELECT KALMO.PKG_KALMO.Get_Empresa EMPRESA FROM DUAL");
    QVERIFY(scalar(*a, get).isNull()); // no company until one is set

    // Checks just that the block is accepted; nothing below looks at its effect.
    a->exec(QStringLiteral("BEGIN KALMO.SET_NLS_PARAMETERS; END;"));
    // The company goes in as a double and must come back as the whole number 7.
    a->exec(QStringLiteral("BEGIN KALMO.PKG_KALMO.SET_EMPRESA(:empresa); END;"),
            {{QStringLiteral("empresa"), 7.0}});
    QCOMPARE(db::variantToInteger(scalar(*a, get)), qint64(7));
    // Still no company in the second session after the first has set one, so the value cannot come
    // from a shared row.
    QVERIFY(scalar(*b, get).isNull());
}

void TestHostDb::refusedPostingRecorded()
{
    QFETCH(QString, engine);
    db::Connection& c = m_filled[engine]->connection();
    const QString contabiliza =
        QStringLiteral("BEGIN kalmo_fis.pkg_contabilizacao.contabiliza(:id); END;");
    const QString grava =
        QStringLiteral("BEGIN KALMO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
    const QString list =
        QStringLiteral("SELECT codigo_empresa, data, chave, especie, documento, descricao_erro "
                       "FROM kalmo_fis.inconsistencia_contabilizacao ORDER BY descricao_erro");

    // Posting 1 has both accounts in company 1's chart and a value of 10.00, so it is accepted and
    // its status becomes C.
    c.exec(contabiliza, {{QStringLiteral("id"), 1}});
    QCOMPARE(
        scalar(c, QStringLiteral(
                      "SELECT situacao FROM kalmo_fis.lancamento_contabil WHERE id_lancamento = 1"))
            .toString(),
        QStringLiteral("C"));

    // The refusal rolls its transaction back; the session still knows which posting it refused.
    QString refusal;
    c.begin();
    try {
        c.exec(contabiliza, {{QStringLiteral("id"), 2}});
    } catch (const db::DatabaseError& e) {
        refusal = e.message();
    }
    // The rollback is also what makes the connection usable again on PostgreSQL, which refuses
    // further statements in a failed transaction.
    c.rollback();
    QVERIFY2(refusal.contains(QLatin1String("CTB_ONLINE")), qPrintable(refusal));

    const auto other = m_filled[engine]->connect();
    other->exec(grava); // another session refused nothing
    QVERIFY(c.exec(list).rows.empty());

    // The same session now writes what it remembered, outside the transaction that was undone;
    // written earlier, the rows would have gone with the rollback.
    c.exec(grava);
    const db::RowSet rows = c.exec(list);
    // Posting 2 breaks two rules at once, credit account 999 and a value of 0, and both are
    // recorded instead of stopping at the first. The list is sorted by description, so "Conta"
    // comes before "Valor".
    QCOMPARE(rows.rows.size(), size_t(2));
    QCOMPARE(
        rows.rows[0][5].toString(),
        QStringLiteral("Conta de crédito 999 não cadastrada no plano de contas da empresa 1."));
    QCOMPARE(rows.rows[1][5].toString(),
             QStringLiteral("Valor do lançamento deve ser maior que zero."));
    QCOMPARE(db::variantToInteger(rows.rows[0][0]), qint64(1));
    QCOMPARE(db::variantToDate(rows.rows[0][1]), QDate(2024, 1, 3));
    QCOMPARE(db::variantToInteger(rows.rows[0][2]), qint64(56));
    QCOMPARE(rows.rows[0][3].toString(), QStringLiteral("NF ENTRADA"));
    QCOMPARE(rows.rows[0][4].toString(), QStringLiteral("124"));

    // Two things are cleared: the session's memory of refusals and the rows already written. With
    // the first left in place grava could write them again, and with the second left the final
    // check would find the old rows. It also leaves the shared table empty.
    c.exec(QStringLiteral("BEGIN KALMO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; END;"));
    c.exec(QStringLiteral("DELETE FROM KALMO_FIS.INCONSISTENCIA_CONTABILIZACAO"));
    c.exec(grava);
    QVERIFY(c.exec(list).rows.empty());
}

void TestHostDb::rolePassword()
{
    QFETCH(QString, engine);
    db::Connection& c = m_empty[engine]->connection();
    const QString right = password();
    const QString wrong = password();
    hostdb::setRolePassword(c, right);
    const QString enable = QStringLiteral("BEGIN kalmo.set_role(:papel, :senha); END;");

    c.exec(enable, {{QStringLiteral("papel"), QStringLiteral("KALMO_USER")},
                    {QStringLiteral("senha"), right}});
    // The role name is accepted in either case; the password is not changed.
    c.exec(enable, {{QStringLiteral("papel"), QStringLiteral("kalmo_user")},
                    {QStringLiteral("senha"), right}});

    QString refusal;
    try {
        c.exec(enable, {{QStringLiteral("papel"), QStringLiteral("KALMO_USER")},
                        {QStringLiteral("senha"), wrong}});
    } catch (const db::DatabaseError& e) {
        refusal = e.message();
    }
    QVERIFY2(refusal.contains(QLatin1String("Senha do papel KALMO_USER incorreta.")),
             qPrintable(refusal));
    // The refusal must not show either password, as error texts can end up on screens and in logs.
    QVERIFY(!refusal.contains(wrong) && !refusal.contains(right));

    // Stored salted: neither the password nor a repeatable hash of it.
    const db::RowSet first =
        c.exec(QStringLiteral("SELECT sal, hash_senha FROM kalmo.papel_aplicacao"));
    // Setting the same password again must give another hash, because a new salt is drawn. The
    // single row found afterwards shows that the role's entry is replaced and not added to.
    hostdb::setRolePassword(c, right);
    const db::RowSet second =
        c.exec(QStringLiteral("SELECT sal, hash_senha FROM kalmo.papel_aplicacao"));
    QCOMPARE(second.rows.size(), size_t(1));
    QVERIFY(first.rows[0][1].toString() != second.rows[0][1].toString());
    QVERIFY(!first.rows[0][1].toString().contains(right));
    c.exec(enable, {{QStringLiteral("papel"), QStringLiteral("KALMO_USER")},
                    {QStringLiteral("senha"), right}});
    // A slow standard hash, the same form on both engines: bcrypt at cost 10.
    const QString stored = second.rows[0][1].toString();
    // 60 characters are the 7 of "$2a$10$", 22 of salt and 31 of hash.
    QVERIFY2(stored.startsWith(QLatin1String("$2a$10$")) && stored.size() == 60,
             qPrintable(stored));
    // The bcrypt text holds its own cost and salt, so the stored value can be checked outside the
    // database too.
    QVERIFY(hostdb::passwordMatches(stored, QString(), right));
    QVERIFY(!hostdb::passwordMatches(stored, QString(), wrong));

    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, hostdb::setRolePassword(c, QString()));
}

// A database made before bcrypt keeps its row of salted SHA-256: the right password is accepted
// once and the row replaced by bcrypt; a wrong one is refused and changes nothing.
void TestHostDb::legacyRolePassword()
{
    QFETCH(QString, engine);
    db::Connection& c = m_empty[engine]->connection();
    const QString right = password();
    const QString salt = QStringLiteral("0123456789abcdef0123456789abcdef");
    // Removes the row an earlier password test may have left, so that storedHash() reads the one
    // inserted next.
    c.exec(QStringLiteral("DELETE FROM kalmo.papel_aplicacao"));
    c.exec(QStringLiteral("INSERT INTO kalmo.papel_aplicacao (papel, sal, hash_senha) "
                          "VALUES ('KALMO_USER', :sal, :hash)"),
           {{QStringLiteral("sal"), salt},
            {QStringLiteral("hash"), hostdb::legacyPasswordHash(salt, right)}});
    const QString enable = QStringLiteral("BEGIN kalmo.set_role(:papel, :senha); END;");
    // Reads the table anew on each call, since set_role can replace the hash between two checks.
    // It takes the first row and relies on there being one.
    const auto storedHash = [&] {
        return c.exec(QStringLiteral("SELECT hash_senha FROM kalmo.papel_aplicacao"))
            .rows.at(0)
            .at(0)
            .toString();
    };

    QVERIFY_THROWS_EXCEPTION(
        db::DatabaseError, c.exec(enable, {{QStringLiteral("papel"), QStringLiteral("KALMO_USER")},
                                           {QStringLiteral("senha"), password()}}));
    // The salt is fixed, so the old hash can be worked out again and compared in full: the refused
    // attempt left it as it was.
    QCOMPARE(storedHash(), hostdb::legacyPasswordHash(salt, right));

    c.exec(enable, {{QStringLiteral("papel"), QStringLiteral("KALMO_USER")},
                    {QStringLiteral("senha"), right}});
    const QString replaced = storedHash();
    QVERIFY2(replaced.startsWith(QLatin1String("$2a$10$")), qPrintable(replaced));
    QVERIFY(hostdb::passwordMatches(replaced, QString(), right));
    c.exec(enable, {{QStringLiteral("papel"), QStringLiteral("KALMO_USER")},
                    {QStringLiteral("senha"), right}});
    // Once the row holds bcrypt, a further correct password leaves it alone. Hashing again would
    // draw a new salt and change the text.
    QCOMPARE(storedHash(), replaced);
}

void TestHostDb::emptyUntilCreated()
{
    QFETCH(QString, engine);
    // With false the database is created without the schema, which the next check confirms; the
    // other tests leave the argument out and find the tables in place.
    TestDatabase bare(engine, false);
    QVERIFY(hostdb::isEmpty(bare.connection()));
    // install() is called before createSchema(), and a change here should keep that order.
    hostdb::install();
    hostdb::createSchema(bare.connection());
    QVERIFY(!hostdb::isEmpty(bare.connection()));
}

// The guiless main creates a QCoreApplication, so these tests need no display. The .moc include
// after it is required because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestHostDb)
#include "tst_hostdb.moc"

// The demo-data generator: the same seed gives the same company on both engines, the volume
// follows the scale, the data gives this month's cash flow something to show, and the program
// refuses every target it must not touch.
#include "demodata.h"
#include "testdb.h"

#include "connection.h"
#include "error.h"
#include "hostdb.h"
#include "session.h"
#include "value.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace
{

const QDate referencia(2025, 3, 14);

demodb::Options options(int escala, std::uint64_t semente, QDate data = referencia)
{
    demodb::Options o;
    o.escala = escala;
    o.semente = semente;
    o.dataReferencia = data;
    return o;
}

qint64 scalar(db::Connection& c, const QString& sql, const QVariantMap& params = {})
{
    const db::RowSet rs = c.exec(sql, params);
    return db::variantToInteger(rs.rows.at(0).at(0));
}

qint64 rowCount(db::Connection& c, const QString& table)
{
    return scalar(c, QStringLiteral("SELECT COUNT(*) FROM ") + table);
}

// What two databases must share to hold the same company: every table's row count, the sums of
// the money columns and the span of the due dates.
QStringList fingerprint(db::Connection& c, const demodb::Summary& summary)
{
    QStringList out;
    for (const auto& t : summary.tables)
        out << t.table + QLatin1Char('=') + QString::number(rowCount(c, t.table));
    const QStringList sums = {
        QStringLiteral("SUM(valor) FROM kalmo_fin.titulo_receber"),
        QStringLiteral("SUM(valor_baixa) FROM kalmo_fin.baixa_titulo_receber"),
        QStringLiteral("SUM(valor) FROM kalmo_fin.titulo_pagar"),
        QStringLiteral("SUM(valor) FROM kalmo_fin.custo_titulo_pagar"),
        QStringLiteral("SUM(valor_baixa) FROM kalmo_fin.baixa_titulo_pagar"),
        QStringLiteral("SUM(valor_correcao) FROM kalmo_fin.correcao_titulo_pagar"),
        QStringLiteral("SUM(valor_credito - valor_debito) FROM kalmo_fin.saldo_conta"),
        QStringLiteral("SUM(valor) FROM kalmo_fin.cheque_pre"),
        QStringLiteral("SUM(valor) FROM kalmo_fin.movimento_bancario"),
        QStringLiteral("SUM(valor) FROM kalmo_fin.movimento_contrato_cambio"),
        QStringLiteral("SUM(valor) FROM kalmo_ven.conta_corrente_entidade"),
        QStringLiteral("SUM(valor_total) FROM kalmo_mat.item_compra"),
        QStringLiteral("SUM(valor_arroba * quantidade) FROM kalmo_pec.item_ordem_compra_gado"),
        QStringLiteral("SUM(valor) FROM kalmo_fin.cotacao_indice"),
    };
    for (const QString& s : sums) {
        const db::RowSet rs = c.exec(QStringLiteral("SELECT ") + s);
        out << s + QLatin1Char('=') +
                   QString::number(db::variantToFloat(rs.rows.at(0).at(0)), 'f', 2);
    }
    for (const QString& table :
         {QStringLiteral("kalmo_fin.titulo_receber"), QStringLiteral("kalmo_fin.titulo_pagar")}) {
        const db::RowSet rs = c.exec(QStringLiteral("SELECT MIN(data_vencimento), "
                                                    "MAX(data_vencimento) FROM ") +
                                     table);
        out << table + QStringLiteral(" due ") +
                   db::variantToDate(rs.rows.at(0).at(0)).toString(Qt::ISODate) +
                   QStringLiteral("..") +
                   db::variantToDate(rs.rows.at(0).at(1)).toString(Qt::ISODate);
    }
    return out;
}

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run runProgram(const QStringList& args, const QString& rolePassword = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("KALMO_ROLE_PASSWORD"));
    if (!rolePassword.isEmpty())
        env.insert(QStringLiteral("KALMO_ROLE_PASSWORD"), rolePassword);
    p.setProcessEnvironment(env);
    // kalmo-demodb is built beside the test programs.
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kalmo-demodb"), args);
    if (!p.waitForFinished(120000))
        p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QString sqlitePath(const QString& url)
{
    return url.mid(int(qstrlen("sqlite:")));
}

} // namespace

class TestDemoDb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { hostdb::install(); }

    void sameSeedSameCompany_data() { testsupport::addEngineColumn(); }
    void sameSeedSameCompany()
    {
        testsupport::TestDatabase a(testsupport::currentEngine(), false);
        testsupport::TestDatabase b(testsupport::currentEngine(), false);
        testsupport::TestDatabase c(testsupport::currentEngine(), false);
        const auto sa = demodb::createDemoDatabase(a.connection(), options(1, 7));
        const auto sb = demodb::createDemoDatabase(b.connection(), options(1, 7));
        const auto sc = demodb::createDemoDatabase(c.connection(), options(1, 8));
        const QStringList fa = fingerprint(a.connection(), sa);
        QCOMPARE(fingerprint(b.connection(), sb), fa);
        QVERIFY(fingerprint(c.connection(), sc) != fa);
        // The summary counts what is in the tables.
        for (const auto& t : sa.tables)
            QCOMPARE(rowCount(a.connection(), t.table), t.rows);
        QCOMPARE(sa.titles(), demodb::receivableTitlesFor(1) + demodb::payableTitlesFor(1));
    }

    // One seed is one company whatever the engine: the values travel through different
    // bindings and types (REAL and ISO text on SQLite, NUMERIC and DATE on PostgreSQL).
    void sameCompanyOnBothEngines()
    {
        if (qEnvironmentVariable("KALMO_TEST_SQLITE_ONLY") == QLatin1String("1"))
            QSKIP("PostgreSQL left out of this run (KALMO_TEST_SQLITE_ONLY=1)");
        testsupport::TestDatabase lite(QStringLiteral("sqlite"), false);
        testsupport::TestDatabase pg(QStringLiteral("postgresql"), false);
        const auto sl = demodb::createDemoDatabase(lite.connection(), options(1, 3));
        const auto sp = demodb::createDemoDatabase(pg.connection(), options(1, 3));
        QCOMPARE(fingerprint(pg.connection(), sp), fingerprint(lite.connection(), sl));
    }

    void volumeFollowsScale_data() { testsupport::addEngineColumn(); }
    void volumeFollowsScale()
    {
        testsupport::TestDatabase one(testsupport::currentEngine(), false);
        testsupport::TestDatabase three(testsupport::currentEngine(), false);
        const auto s1 = demodb::createDemoDatabase(one.connection(), options(1, 5));
        const auto s3 = demodb::createDemoDatabase(three.connection(), options(3, 5));

        QCOMPARE(rowCount(three.connection(), QStringLiteral("kalmo_fin.titulo_receber")),
                 3 * rowCount(one.connection(), QStringLiteral("kalmo_fin.titulo_receber")));
        QCOMPARE(rowCount(three.connection(), QStringLiteral("kalmo_fin.titulo_pagar")),
                 3 * rowCount(one.connection(), QStringLiteral("kalmo_fin.titulo_pagar")));
        // Codes, calendars, quotes and the banks' daily balances do not grow with the company;
        // every kind of document does, with the spread of its random shares. (The electronic
        // payment files, one per account and day, fill up rather than grow.)
        const QStringList fixed = {QStringLiteral("kalmo_fis.empresa"),
                                   QStringLiteral("kalmo_fis.filial"),
                                   QStringLiteral("kalmo.empresas_permitidas"),
                                   QStringLiteral("kalmo.configuracao"),
                                   QStringLiteral("kalmo_fin.parametros"),
                                   QStringLiteral("kalmo_fin.parametro_fluxo_caixa"),
                                   QStringLiteral("kalmo_ger.grupo_empenho"),
                                   QStringLiteral("kalmo_ger.empenho"),
                                   QStringLiteral("kalmo_fis.conta_contabil"),
                                   QStringLiteral("kalmo_fin.especie_titulo"),
                                   QStringLiteral("kalmo_fin.carteira"),
                                   QStringLiteral("kalmo_fin.especie_cobranca"),
                                   QStringLiteral("kalmo_pdv.cartao_tarifa"),
                                   QStringLiteral("kalmo_fin.especie_movimento"),
                                   QStringLiteral("kalmo_mat.forma_pagamento"),
                                   QStringLiteral("kalmo_fin.feriado"),
                                   QStringLiteral("kalmo_fin.cotacao_indice"),
                                   QStringLiteral("kalmo_ven.tipo_entidade"),
                                   QStringLiteral("kalmo_fin.conta_corrente"),
                                   QStringLiteral("kalmo_fin.saldo_conta")};
        QCOMPARE(s3.tables.size(), s1.tables.size());
        for (std::size_t i = 0; i < s1.tables.size(); ++i) {
            const auto& t = s1.tables[i];
            const qint64 n1 = t.rows, n3 = s3.tables[i].rows;
            QCOMPARE(s3.tables[i].table, t.table);
            if (fixed.contains(t.table)) {
                QVERIFY2(n3 <= n1 + 1, qPrintable(t.table));
            } else if (n1 >= 40) {
                QVERIFY2(n3 >= n1 * 24 / 10 && n3 <= n1 * 36 / 10,
                         qPrintable(QStringLiteral("%1: %2 -> %3").arg(t.table).arg(n1).arg(n3)));
            }
        }
    }

    // Dates follow the reference date, and the cash flow of the month after it has receipts,
    // every kind of payable, overdue titles and forecasts to show, as the routines see them.
    void dataFillsThisMonthsCashFlow_data() { testsupport::addEngineColumn(); }
    void dataFillsThisMonthsCashFlow()
    {
        testsupport::TestDatabase t(testsupport::currentEngine(), false);
        db::Connection& c = t.connection();
        demodb::createDemoDatabase(c, options(1, 1));
        const QVariantMap period{{QStringLiteral("hoje"), referencia},
                                 {QStringLiteral("fim"), referencia.addDays(30)}};

        const db::RowSet span = c.exec(QStringLiteral(
            "SELECT MIN(data_emissao), MAX(data_emissao) FROM kalmo_fin.titulo_receber"));
        QVERIFY(db::variantToDate(span.rows[0][1]) <= referencia);
        QVERIFY(db::variantToDate(span.rows[0][0]) >= referencia.addDays(-150));

        const qint64 abertos = scalar(
            c,
            QStringLiteral("SELECT COUNT(*) FROM kalmo_fin.titulo_receber t "
                           "WHERE t.data_vencimento BETWEEN :hoje AND :fim AND "
                           "kalmo_fin.pkg_titulo_receber.valor_aberto(t.sequencial_titulo_receber, "
                           ":hoje) > 0"),
            period);
        QVERIFY2(abertos > 50, qPrintable(QString::number(abertos)));
        const qint64 vencidos = scalar(
            c,
            QStringLiteral("SELECT COUNT(*) FROM kalmo_fin.titulo_receber t "
                           "WHERE t.data_vencimento < :hoje AND "
                           "kalmo_fin.pkg_titulo_receber.valor_aberto(t.sequencial_titulo_receber, "
                           ":hoje) > 0"),
            period);
        QVERIFY(vencidos > 10);

        // Payables of the period in each cash-flow column, and some awaiting approval.
        const db::RowSet colunas = c.exec(
            QStringLiteral("SELECT DISTINCT COALESCE(e.coluna_fluxo_caixa, '-') "
                           "FROM kalmo_fin.titulo_pagar t "
                           "JOIN kalmo_fin.custo_titulo_pagar l "
                           "  ON l.sequencial_titulo_pagar = t.sequencial_titulo_pagar "
                           "JOIN kalmo_ger.empenho e ON e.codigo_empenho = l.codigo_empenho "
                           "WHERE t.data_vencimento BETWEEN :hoje AND :fim AND "
                           "kalmo_fin.pkg_titulo_pagar.valor_atualizado(t.sequencial_titulo_pagar, "
                           ":hoje) > 0"),
            period);
        QStringList found;
        for (const auto& row : colunas.rows)
            found << db::variantToText(row[0]);
        found.sort();
        QCOMPARE(found, (QStringList{QStringLiteral("-"), QStringLiteral("F"), QStringLiteral("O"),
                                     QStringLiteral("P")}));
        QVERIFY(scalar(c,
                       QStringLiteral("SELECT COUNT(*) FROM kalmo_fin.titulo_pagar "
                                      "WHERE situacao_aprovacao = 'N' AND data_vencimento "
                                      "BETWEEN :hoje AND :fim"),
                       period) > 0);

        // Forecasts: open cattle orders of own slaughter and open supply orders.
        QVERIFY(scalar(c, QStringLiteral("SELECT COUNT(*) FROM kalmo_pec.ordem_compra_gado "
                                         "WHERE situacao = 'AB' AND tipo_abate = 'P'")) > 0);
        QVERIFY(scalar(c, QStringLiteral("SELECT COUNT(*) FROM kalmo_mat.ordem_compra "
                                         "WHERE enviada = 1 AND aprovado = 'S' AND "
                                         "data_baixa IS NULL")) > 0);
        // Post-dated cheques both ways fall due in the period.
        QVERIFY(scalar(c,
                       QStringLiteral("SELECT COUNT(*) FROM kalmo_fin.cheque_pre "
                                      "WHERE vencimento BETWEEN :hoje AND :fim"),
                       period) > 0);
        QVERIFY(scalar(c,
                       QStringLiteral("SELECT COUNT(*) FROM kalmo_fin.movimento_bancario "
                                      "WHERE codigo_especie_movimento = 1 AND "
                                      "data_vencimento BETWEEN :hoje AND :fim"),
                       period) > 0);
        // The foreign-currency account holds dollars worth reais at the day's quote.
        const double dolar = db::variantToFloat(
            c.exec(QStringLiteral("SELECT kalmo_fin.valor_indice(2, :hoje) FROM DUAL"), period)
                .rows[0][0]);
        QVERIFY2(dolar > 4 && dolar < 7, qPrintable(QString::number(dolar)));
    }

    void emptyCreatesOnlyTheSchema_data() { testsupport::addEngineColumn(); }
    void emptyCreatesOnlyTheSchema()
    {
        testsupport::TestDatabase t(testsupport::currentEngine(), false);
        demodb::Options o = options(1, 1);
        o.vazio = true;
        const auto summary = demodb::createDemoDatabase(t.connection(), o);
        QCOMPARE(summary.totalRows, 0);
        QVERIFY(!hostdb::isEmpty(t.connection()));
        for (const char* table :
             {"kalmo_fis.empresa", "kalmo.empresas_permitidas", "kalmo_fin.titulo_receber",
              "kalmo_fin.titulo_pagar", "kalmo_fin.cotacao_indice", "kalmo_fin.feriado",
              "kalmo.papel_aplicacao"})
            QCOMPARE(rowCount(t.connection(), QString::fromLatin1(table)), 0);
    }

    // A failure part-way (here: an object of someone else's holding a host table's name) takes
    // back everything the run had created; the other object stays.
    void failureLeavesNothingBehind_data() { testsupport::addEngineColumn(); }
    void failureLeavesNothingBehind()
    {
        testsupport::TestDatabase t(testsupport::currentEngine(), false);
        db::Connection& c = t.connection();
        const bool pg = c.engine() == db::Engine::PostgreSQL;
        c.execScript(pg ? QStringLiteral("CREATE SCHEMA kalmo_fin; "
                                         "CREATE TYPE kalmo_fin.titulo_pagar AS (x integer)")
                        : QStringLiteral("CREATE VIEW kalmo_fin__titulo_pagar AS SELECT 1 AS x"));
        QVERIFY(hostdb::isEmpty(c));
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, demodb::createDemoDatabase(c, options(1, 1)));
        QVERIFY(hostdb::isEmpty(c));
        const QString survivor =
            pg ? QStringLiteral("SELECT COUNT(*) FROM pg_type t JOIN pg_namespace n "
                                "ON n.oid = t.typnamespace WHERE n.nspname = 'kalmo_fin' "
                                "AND t.typname = 'titulo_pagar'")
               : QStringLiteral("SELECT COUNT(*) FROM sqlite_master");
        QCOMPARE(db::variantToInteger(c.execNative(survivor, {}).rows[0][0]), 1);
    }

    // The program: a good run, then the same target again is refused and left as it was.
    void programRefusesFilledTarget_data() { testsupport::addEngineColumn(); }
    void programRefusesFilledTarget()
    {
        testsupport::TestDatabase t(testsupport::currentEngine(), false);
        const QString secret = QStringLiteral("K7Q2M9X4B8N3V6C1Z5L0P2R7T4Y9W");
        const Run first =
            runProgram({QStringLiteral("--database"), t.url(), QStringLiteral("--data-referencia"),
                        QStringLiteral("2025-03-14")},
                       secret);
        QVERIFY2(first.exitCode == 0, qPrintable(first.err));
        QVERIFY(first.out.contains(QStringLiteral("2000 titles")));
        // One line of summary; the table of counts only with --verbose.
        QCOMPARE(first.out.trimmed().count(QLatin1Char('\n')), 0);
        QVERIFY(!first.out.contains(secret) && !first.err.contains(secret));
        QCOMPARE(rowCount(t.connection(), QStringLiteral("kalmo.papel_aplicacao")), 1);

        const qint64 titulos = rowCount(t.connection(), QStringLiteral("kalmo_fin.titulo_receber"));
        const QByteArray before =
            t.engine() == QLatin1String("sqlite") ? fileHash(sqlitePath(t.url())) : QByteArray();
        const Run again = runProgram({QStringLiteral("--database"), t.url()});
        QCOMPARE(again.exitCode, 2);
        QVERIFY2(again.err.contains(QStringLiteral("already holds")), qPrintable(again.err));
        QCOMPARE(rowCount(t.connection(), QStringLiteral("kalmo_fin.titulo_receber")), titulos);
        if (!before.isEmpty())
            QCOMPARE(fileHash(sqlitePath(t.url())), before);
    }

    void programWithoutPasswordLeavesRoleUnset()
    {
        QTemporaryDir dir;
        const QString url = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("vazio.db"));
        const Run run = runProgram({QStringLiteral("--database"), url, QStringLiteral("--vazio")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(run.err.contains(QStringLiteral("KALMO_ROLE_PASSWORD")));
        auto c = db::Session::defaultSession().connect(url);
        QVERIFY(!hostdb::isEmpty(*c));
        QCOMPARE(rowCount(*c, QStringLiteral("kalmo.papel_aplicacao")), 0);
        QCOMPARE(rowCount(*c, QStringLiteral("kalmo_fin.titulo_receber")), 0);
    }

    // Files that are not an empty database stay exactly as they were.
    void programLeavesForeignFilesAlone_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("text file")
            << QByteArray("minutes of the meeting\n") << QStringLiteral("not a SQLite database");
        // A database of something else: its tables are not ours, but it is not ours to fill.
        QTest::newRow("other database")
            << QByteArray() << QStringLiteral("already holds a database");
    }
    void programLeavesForeignFilesAlone()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("alheio.db"));
        if (content.isEmpty()) {
            auto c = db::Session::defaultSession().connect(QStringLiteral("sqlite:") + path, {}, {},
                                                           db::OpenMode::CreateIfMissing);
            c->execScript(QStringLiteral("CREATE TABLE notas (texto TEXT); "
                                         "INSERT INTO notas VALUES ('x');"));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const QByteArray before = fileHash(path);
        const Run run =
            runProgram({QStringLiteral("--database"), QStringLiteral("sqlite:") + path});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(fileHash(path), before);
    }

    void programRejectsBadInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString good = QStringLiteral("sqlite:") + QDir::tempPath() +
                             QStringLiteral("/kalmo-demodb-never-created.db");
        // Usage errors: nothing is opened.
        QTest::newRow("no database") << QStringList{} << 1 << QStringLiteral("--database");
        QTest::newRow("scale zero") << QStringList{QStringLiteral("--database"), good,
                                                   QStringLiteral("--escala"), QStringLiteral("0")}
                                    << 1 << QStringLiteral("--escala");
        QTest::newRow("scale not a number")
            << QStringList{QStringLiteral("--database"), good, QStringLiteral("--escala"),
                           QStringLiteral("muitos")}
            << 1 << QStringLiteral("--escala");
        QTest::newRow("impossible date")
            << QStringList{QStringLiteral("--database"), good, QStringLiteral("--data-referencia"),
                           QStringLiteral("2025-02-30")}
            << 1 << QStringLiteral("--data-referencia");
        // Targets that cannot be used.
        QTest::newRow("unknown scheme")
            << QStringList{QStringLiteral("--database"), QStringLiteral("mysql://root@localhost/x")}
            << 2 << QStringLiteral("unsupported database URL");
        QTest::newRow("sqlite without file")
            << QStringList{QStringLiteral("--database"), QStringLiteral("sqlite:")} << 2
            << QStringLiteral("names no file");
        QTest::newRow("directory missing")
            << QStringList{QStringLiteral("--database"),
                           QStringLiteral("sqlite:/nonexistent-kalmo-dir/x.db")}
            << 2 << QStringLiteral("cannot open");
        // Nothing listens on port 1; the password in the URL must not be echoed.
        QTest::newRow("server unreachable")
            << QStringList{QStringLiteral("--database"),
                           QStringLiteral(
                               "postgresql://kalmo:segredo99@127.0.0.1:1/demo?connect_timeout=3")}
            << 2 << QStringLiteral("cannot open");
    }
    void programRejectsBadInput()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const Run run = runProgram(args);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(!run.err.contains(QStringLiteral("segredo99")));
        QVERIFY(
            !QFile::exists(QDir::tempPath() + QStringLiteral("/kalmo-demodb-never-created.db")));
    }
};

QTEST_GUILESS_MAIN(TestDemoDb)
#include "tst_demodb.moc"

// The data-access layer on both engines: every test takes the "engine" column.
#include "connection.h"
#include "database.h"
#include "error.h"
#include "query.h"
#include "session.h"
#include "testdb.h"

#include <QTest>
#include <functional>

using namespace db;
using testsupport::TestDatabase;

namespace
{

const char* kTable =
    "create table amostra (id integer primary key, qtd bigint, valor numeric(18,2), "
    "nome varchar(40), dia date, momento timestamp)";

// A database component named Data_Base adopting the test's connection, as the plug-in does.
struct Attached {
    explicit Attached(TestDatabase& tdb) : database(QStringLiteral("Data_Base"))
    {
        database.adoptHandle(tdb.connection().handle());
    }
    Database database;
};

} // namespace

class TestDataAccess : public QObject
{
    Q_OBJECT
private slots:
    void fieldTypesAndConversions_data() { testsupport::addEngineColumn(); }
    void fieldTypesAndConversions();
    void parameters_data() { testsupport::addEngineColumn(); }
    void parameters();
    void cursorAndLookup_data() { testsupport::addEngineColumn(); }
    void cursorAndLookup();
    void updateCacheStaysClientSide_data() { testsupport::addEngineColumn(); }
    void updateCacheStaysClientSide();
    void statementsWithoutRows_data() { testsupport::addEngineColumn(); }
    void statementsWithoutRows();
    void engineMessagesUnchanged_data() { testsupport::addEngineColumn(); }
    void engineMessagesUnchanged();
    void databaseStates_data() { testsupport::addEngineColumn(); }
    void databaseStates();
    void ownConnectionRunsAfterConnect_data() { testsupport::addEngineColumn(); }
    void ownConnectionRunsAfterConnect();
    void handlesAreChecked_data() { testsupport::addEngineColumn(); }
    void handlesAreChecked();
    void nulInTextRefused_data() { testsupport::addEngineColumn(); }
    void nulInTextRefused();
    void aliasesAndParameterList();
    void badUrls_data();
    void badUrls();
    void shownUrls_data();
    void shownUrls();
};

void TestDataAccess::fieldTypesAndConversions()
{
    TestDatabase tdb(testsupport::currentEngine(), false);
    Attached a(tdb);
    Query q;
    q.setSqlText(QString::fromLatin1(kTable));
    q.execSql();
    q.setSqlText("insert into amostra (id, qtd, valor, nome, dia, momento) "
                 "values (:id, :qtd, :valor, :nome, :dia, :momento)");
    q.paramByName("id").setInteger(1);
    q.paramByName("qtd").setInteger(3000000000LL); // beyond 32 bits
    q.paramByName("valor").setFloat(1234.56);
    q.paramByName("nome").setText("Frigorífico São João");
    q.paramByName("dia").setDate(QDate(2026, 12, 31));
    q.paramByName("momento").setDateTime(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    q.execSql();
    QCOMPARE(q.rowsAffected(), 1);
    q.paramByName("id").setInteger(2);
    for (const char* name : {"qtd", "valor", "nome", "dia", "momento"})
        q.paramByName(QString::fromLatin1(name)).clear();
    q.execSql();

    q.setSqlText(
        "select id, qtd, valor, nome, dia, momento, valor * 2 as dobro from amostra order by id");
    q.open();
    QCOMPARE(q.recordCount(), 2);
    QCOMPARE(q.fieldByName("qtd").type(), FieldType::Integer);
    QCOMPARE(q.fieldByName("valor").type(), FieldType::Float);
    QCOMPARE(q.fieldByName("nome").type(), FieldType::Text);
    QCOMPARE(q.fieldByName("dia").type(), FieldType::Date);
    QCOMPARE(q.fieldByName("momento").type(), FieldType::DateTime);
    QCOMPARE(q.fieldByName("dobro").type(), FieldType::Float);
    QCOMPARE(q.fieldByName("QTD").asInteger(), 3000000000LL); // names without regard to case
    QCOMPARE(q.fieldByName("valor").asFloat(), 1234.56);
    QCOMPARE(q.fieldByName("valor").asText(), QString("1234.56"));
    QCOMPARE(q.fieldByName("dobro").asFloat(), 2469.12);
    QCOMPARE(q.fieldByName("nome").asText(), QString("Frigorífico São João"));
    QCOMPARE(q.fieldByName("dia").asDate(), QDate(2026, 12, 31));
    QCOMPARE(q.field(5).asDateTime(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    QCOMPARE(q.field(5).name(), QString("momento"));
    QVERIFY(!q.fieldByName("nome").isNull());
    q.next();
    for (int i = 1; i < 6; ++i)
        QVERIFY2(q.field(i).isNull(), qPrintable(q.field(i).name()));
    QCOMPARE(q.fieldByName("valor").asFloat(), 0.0);
    QCOMPARE(q.fieldByName("dia").asDate(), QDate());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q.fieldByName("nao_existe"));
    QVERIFY(!q.findField("nao_existe"));
}

void TestDataAccess::parameters()
{
    TestDatabase tdb(testsupport::currentEngine(), false);
    Attached a(tdb);
    Query q;
    // One value serves every occurrence; names without regard to case; string literals untouched.
    q.setSql({"select :Valor + 1 as a, :VALOR * 2 as b, 'x::y' as c,", "  ':naoparam' as d"});
    QCOMPARE(q.params().size(), size_t(1));
    q.paramByName("valor").setInteger(20);
    q.open();
    QCOMPARE(q.fieldByName("a").asInteger(), 21);
    QCOMPARE(q.fieldByName("b").asInteger(), 40);
    QCOMPARE(q.fieldByName("c").asText(), QString("x::y")); // literals are left alone
    QCOMPARE(q.fieldByName("d").asText(), QString(":naoparam"));

    // Changing the text closes the query and rebuilds the list, keeping surviving values.
    q.setSqlText("select :valor as a, :outro as b");
    QVERIFY(!q.isActive());
    QCOMPARE(q.params().size(), size_t(2));
    QCOMPARE(q.paramByName("VALOR").value().toLongLong(), 20);
    QVERIFY(q.paramByName("outro").isNull());
    q.paramByName("outro").setDate(QDate(2026, 2, 28));
    q.open();
    QCOMPARE(q.fieldByName("b").asDate(), QDate(2026, 2, 28));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q.paramByName("sumiu"));

    // A parameter compared with a column binds with its own type on both engines.
    q.setSqlText(QString::fromLatin1(kTable));
    q.execSql();
    q.setSqlText("insert into amostra (id, dia, valor) values (1, '2026-03-01', 10.5)");
    q.execSql();
    q.setSqlText("select count(*) as n from amostra where dia = :d and valor = :v and id = :i");
    q.paramByName("d").setDate(QDate(2026, 3, 1));
    q.paramByName("v").setFloat(10.5);
    q.paramByName("i").setInteger(1);
    q.open();
    QCOMPARE(q.fieldByName("n").asInteger(), 1);
}

void TestDataAccess::cursorAndLookup()
{
    TestDatabase tdb(testsupport::currentEngine(), false);
    Attached a(tdb);
    Query q;
    q.setSqlText("select 1 as k, 'um' as v union all select 2, 'dois' union all select 3, 'Três' "
                 "order by 1");
    q.open();
    QCOMPARE(q.recordCount(), 3);
    QVERIFY(q.bof() && !q.eof());
    QStringList seen;
    for (q.first(); !q.eof(); q.next())
        seen << q.fieldByName("v").asText();
    QCOMPARE(seen, QStringList({"um", "dois", "Três"}));
    QCOMPARE(q.recNo(), 2); // stays on the last row once the end is reached
    q.prior();
    QCOMPARE(q.fieldByName("k").asInteger(), 2);
    q.last();
    QVERIFY(q.eof());
    QCOMPARE(q.fieldByName("k").asInteger(), 3);

    QCOMPARE(q.lookup("k", 2, "v").toString(), QString("dois"));
    QVERIFY(q.lookup("k", 9, "v").isNull());
    QCOMPARE(q.recNo(), 2); // lookup does not move
    QVERIFY(q.locate("v", "três", true));
    QCOMPARE(q.fieldByName("k").asInteger(), 3);
    QVERIFY(!q.locate("v", "três", false));

    q.setSqlText("select 1 as k where 1 = 0");
    q.open();
    QCOMPARE(q.recordCount(), 0);
    QVERIFY(q.eof() && q.bof());
    QVERIFY(q.fieldByName("k").isNull());
}

void TestDataAccess::updateCacheStaysClientSide()
{
    TestDatabase tdb(testsupport::currentEngine(), false);
    Attached a(tdb);
    Query q;
    q.setSqlText(QString::fromLatin1(kTable));
    q.execSql();
    q.setSqlText("insert into amostra (id, nome) values (1, 'A')");
    q.execSql();
    q.setSqlText("select id, nome from amostra");
    q.open();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q.fieldByName("nome").setValue("x")); // browsing

    q.append();
    QCOMPARE(q.state(), Query::State::Insert);
    q.fieldByName("id").setValue(2);
    q.fieldByName("nome").setValue("B");
    q.post();
    QCOMPARE(q.recordCount(), 2);
    QCOMPARE(q.fieldByName("nome").asText(), QString("B"));

    q.first();
    q.edit();
    q.fieldByName("nome").setValue("A2");
    QCOMPARE(q.fieldByName("nome").asText(), QString("A2")); // the edit buffer is what fields show
    q.post();
    q.append();
    q.fieldByName("id").setValue(3);
    q.cancel();
    QCOMPARE(q.recordCount(), 2);
    q.first();
    QCOMPARE(q.fieldByName("nome").asText(), QString("A2"));

    Query check;
    check.setSqlText("select count(*) as n, max(nome) as nome from amostra");
    check.open();
    QCOMPARE(check.fieldByName("n").asInteger(), 1);
    QCOMPARE(check.fieldByName("nome").asText(), QString("A"));
}

void TestDataAccess::statementsWithoutRows()
{
    TestDatabase tdb(testsupport::currentEngine(), false);
    Attached a(tdb);
    Query q;
    q.setSqlText(QString::fromLatin1(kTable));
    q.execSql();
    for (int i = 1; i <= 3; ++i) { // the same text again runs from the statement cache
        q.setSqlText("insert into amostra (id, qtd) values (:id, :id * 10)");
        q.paramByName("id").setInteger(i);
        q.execSql();
    }
    q.setSqlText("update amostra set qtd = qtd + 1 where id >= :de");
    q.paramByName("de").setInteger(2);
    q.execSql();
    QCOMPARE(q.rowsAffected(), 2);
    q.setSqlText("select sum(qtd) as s from amostra");
    q.open();
    QCOMPARE(q.fieldByName("s").asInteger(), 62);
}

void TestDataAccess::engineMessagesUnchanged()
{
    const QString engine = testsupport::currentEngine();
    TestDatabase tdb(engine, false);
    Attached a(tdb);
    Query q;
    q.setSqlText("select * from tabela_que_nao_existe");
    try {
        q.open();
        QFAIL("no error");
    } catch (const DatabaseError& e) {
        if (engine == "sqlite")
            QCOMPARE(e.message(), QString("no such table: tabela_que_nao_existe"));
        else
            QVERIFY2(
                e.message().startsWith("ERROR:  relation \"tabela_que_nao_existe\" does not exist"),
                qPrintable(e.message()));
    }
    QVERIFY(!q.isActive());
    q.setSqlText("select 1 as um"); // the connection stays usable
    q.open();
    QCOMPARE(q.fieldByName("um").asInteger(), 1);
}

void TestDataAccess::databaseStates()
{
    TestDatabase tdb(testsupport::currentEngine(), false);
    Database d(QStringLiteral("Data_Base"));
    QCOMPARE(d.state(), Database::State::Closed);
    d.adoptHandle(tdb.connection().handle());
    QCOMPARE(d.state(), Database::State::Attached);

    Query q("data_base"); // the alias matches without regard to case
    q.setSqlText("select 1 as um");
    q.open();
    Query other;
    other.setSqlText("select 2 as dois");
    other.open();
    d.closeDatasets();
    QVERIFY(!q.isActive() && !other.isActive());

    q.open();
    d.releaseHandle();
    QCOMPARE(d.state(), Database::State::Closed);
    QVERIFY(!q.isActive());
    // Released, never closed: the host's connection still works.
    QCOMPARE(tdb.connection().exec("select 5 as cinco").rows.at(0).at(0).toLongLong(), 5);

    // Closed and without parameters, a query cannot connect.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q.open());

    // The owner closes its connection while it is adopted: an error, not a crash.
    auto second = tdb.connect();
    d.adoptHandle(second->handle());
    second.reset();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q.open());
}

void TestDataAccess::ownConnectionRunsAfterConnect()
{
    TestDatabase tdb(testsupport::currentEngine(), false);
    Database d(QStringLiteral("Data_Base"));
    d.setParams({QStringLiteral("SERVER NAME=") + tdb.url(), QStringLiteral("DEFAULT COMPANY=1")});
    int calls = 0;
    d.afterConnect = [&](Database& db) {
        ++calls;
        QCOMPARE(db.state(), Database::State::Own);
        Query setup;
        setup.setSqlText("select * from tabela_ausente"); // fails inside the handler
        setup.open();
    };
    Query q;
    q.setSqlText("select 7 as sete");
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q.open()); // the handler's error reaches the query
    QCOMPARE(calls, 1);
    QCOMPARE(d.state(), Database::State::Own); // the connection itself stays open
    q.open();
    QCOMPARE(q.fieldByName("sete").asInteger(), 7);
    QCOMPARE(calls, 1);

    // Adopting never runs the handler.
    d.adoptHandle(tdb.connection().handle());
    q.open();
    QCOMPARE(calls, 1);
}

void TestDataAccess::handlesAreChecked()
{
    TestDatabase tdb(testsupport::currentEngine(), false);
    Database d(QStringLiteral("Data_Base"));
    auto foreign = Session::named("Outra").connect(tdb.url());
    try {
        d.adoptHandle(foreign->handle());
        QFAIL("a handle of another session was adopted");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.message().contains("Outra") && e.message().contains("Default"),
                 qPrintable(e.message()));
    }
    QCOMPARE(d.state(), Database::State::Closed);
    int garbage = 42;
    QVERIFY_THROWS_EXCEPTION(DatabaseError, d.adoptHandle(&garbage));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, d.adoptHandle(nullptr));
    QCOMPARE(foreign->session().name(), QString("Outra"));
    QCOMPARE(tdb.connection().session().name(), QString("Default"));
}

// A NUL in a text parameter: PostgreSQL's protocol would cut the text there ("A\0B" matched
// names ending in A, "\0" matched every row) and SQLite would keep it. Both engines refuse it,
// whether the query is read whole or streamed, or the statement runs straight on the connection.
void TestDataAccess::nulInTextRefused()
{
    TestDatabase tdb(testsupport::currentEngine(), false);
    Attached a(tdb);
    Query q;
    q.setSqlText(QString::fromLatin1(kTable));
    q.execSql();
    q.setSqlText("insert into amostra (id, nome) values (1, 'A'), (2, 'BA'), (3, 'C')");
    q.execSql();

    const auto refused = [](const std::function<void()>& run) {
        try {
            run();
        } catch (const DatabaseError& e) {
            return e.message();
        }
        return QString();
    };
    const QString sql = "select count(*) as n from amostra where nome like '%' || :palavra";
    for (const QString& palavra :
         {QStringLiteral("A\0B"), QString(QChar(u'\0')), QStringLiteral("A") + QChar(u'\0')}) {
        for (const Query::FetchMode mode :
             {Query::FetchMode::Whole, Query::FetchMode::ForwardOnly}) {
            Query busca;
            busca.setSqlText(sql);
            busca.paramByName("palavra").setText(palavra);
            const QString message = refused([&] { busca.open(mode); });
            QVERIFY2(message.contains("'palavra'") && message.contains("NUL"), qPrintable(message));
            QVERIFY(!busca.isActive());
        }
        const QString message = refused([&] {
            tdb.connection().exec(sql, {{"palavra", palavra}});
        });
        QVERIFY2(message.contains("'palavra'") && message.contains("NUL"), qPrintable(message));
    }
    // Text without one binds as before; a NUL in a number's or a date's parameter cannot occur.
    Query busca;
    busca.setSqlText(sql);
    busca.paramByName("palavra").setText("A");
    busca.open();
    QCOMPARE(busca.fieldByName("n").asInteger(), 2);
}

void TestDataAccess::aliasesAndParameterList()
{
    Database d(QStringLiteral("Data_Base"));
    QCOMPARE(Database::findByName("DATA_BASE"), &d);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, Database other(QStringLiteral("data_base")));
    QVERIFY(Database::findByName("nenhum") == nullptr);

    d.setParamsText("SERVER NAME=x\r\nLanguage=3\r\nlanguage=2\r\nVAZIO=\r\n");
    QCOMPARE(d.params().size(), 4);
    QCOMPARE(d.paramValue("LANGUAGE"), QString("3")); // first matching line wins
    QCOMPARE(d.paramValue("vazio"), QString(""));
    QVERIFY(!d.paramValue("vazio").isNull());
    QVERIFY(d.paramValue("ausente").isNull());
}

void TestDataAccess::badUrls_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no scheme") << "/tmp/x.db"
                               << "Malformed database URL";
    QTest::newRow("other scheme with a password") << "mysql://u:segredo@x/db"
                                                  << "Malformed database URL";
    QTest::newRow("empty sqlite path") << "sqlite:"
                                       << "Malformed database URL";
    QTest::newRow("missing sqlite file") << "sqlite:/nonexistent-dir/x.db"
                                         << "unable to open database file";
    QTest::newRow("unreachable server") << "postgresql://u:segredo@127.0.0.1:1/x"
                                        << "127.0.0.1";
    QTest::newRow("bad port") << "postgresql://u:segredo@localhost:notaport/x"
                              << "Malformed";
    // Several hosts go to libpq as they are; it tries each in turn.
    QTest::newRow("unreachable hosts")
        << "postgresql://u:segredo@127.0.0.1:1,127.0.0.1:2/x?target_session_attrs=prefer-standby"
        << "127.0.0.1";
    QTest::newRow("bad port in a host list") << "postgresql://u:segredo@127.0.0.1:1,b:notaport/x"
                                             << "notaport";
}

// Messages show a URL without its password, the host list of a multi-host URL as written.
void TestDataAccess::shownUrls_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("password");
    QTest::newRow("one host") << "postgresql://u:segredo@h:5432/db"
                              << "postgresql://u@h:5432/db"
                              << "segredo";
    QTest::newRow("host list") << "postgresql://u:segredo@standby:5433,primary:5432/db"
                                  "?target_session_attrs=prefer-standby"
                               << "postgresql://u@standby:5433,primary:5432/db"
                                  "?target_session_attrs=prefer-standby"
                               << "segredo";
    QTest::newRow("password parameter") << "postgresql://a,b/db?password=segredo&sslmode=require"
                                        << "postgresql://a,b/db?sslmode=require"
                                        << "";
}

void TestDataAccess::shownUrls()
{
    QFETCH(QString, url);
    QFETCH(QString, shown);
    QFETCH(QString, password);
    QCOMPARE(Session::displayUrl(url), shown);
    QCOMPARE(Session::parseUrl(url).password(), password);
}

void TestDataAccess::badUrls()
{
    QFETCH(QString, url);
    QFETCH(QString, expected);
    try {
        Session::defaultSession().connect(url);
        QFAIL("connected");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.message().contains(expected), qPrintable(e.message()));
        QVERIFY2(!e.message().contains("segredo"), "the password leaked into the message");
    }
}

QTEST_GUILESS_MAIN(TestDataAccess)
#include "tst_dataaccess.moc"

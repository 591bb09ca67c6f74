// Rows streamed from the engine (Query's fetch modes) and statements interrupted, on both engines.
#include "connection.h"
#include "database.h"
#include "error.h"
#include "query.h"
#include "testdb.h"

#include <QTest>
#include <thread>

using namespace db;
using testsupport::TestDatabase;

namespace
{

// 1000 rows: an integer, an expression SQLite gives no declared type, a text.
const QString kSeries =
    QStringLiteral("with recursive s(n) as (select 1 union all select n + 1 from s where n < 1000) "
                   "select n, n * 0.5 as metade, 'linha ' || n as nome from s order by n");

struct Attached {
    explicit Attached(TestDatabase& tdb) : database(QStringLiteral("Data_Base"))
    {
        database.adoptHandle(tdb.connection().handle());
    }
    Database database;
};

QList<QVariantList> walk(Query& q)
{
    QList<QVariantList> rows;
    for (q.first(); !q.eof(); q.next()) {
        QVariantList row;
        for (int c = 0; c < q.fieldCount(); ++c)
            row << q.field(c).value();
        rows << row;
    }
    return rows;
}

// Interrupts every running statement after a pause, from another thread, as the viewer's Cancel
// button does.
struct InterruptLater {
    explicit InterruptLater(int ms)
        : thread([ms] {
              std::this_thread::sleep_for(std::chrono::milliseconds(ms));
              interruptAll();
          })
    {
    }
    ~InterruptLater() { thread.join(); }
    std::thread thread;
};

} // namespace

class TestStreaming : public QObject
{
    Q_OBJECT
private slots:
    void modesGiveTheSameRows_data();
    void modesGiveTheSameRows();
    void observersHearEachRun_data();
    void observersHearEachRun();
    void forwardOnlyRules_data() { testsupport::addEngineColumn(); }
    void forwardOnlyRules();
    void statementWhileStreaming_data() { testsupport::addEngineColumn(); }
    void statementWhileStreaming();
    void interruptStopsARunningStatement_data() { testsupport::addEngineColumn(); }
    void interruptStopsARunningStatement();
    void lateRealInAnUndeclaredColumnIsKept();
    void connectionDroppedMidStream();
};

void TestStreaming::modesGiveTheSameRows_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("mode");
    for (const QString& engine : testsupport::engines())
        for (auto [name, mode] : {std::pair{"on demand", Query::FetchMode::OnDemand},
                                  std::pair{"forward only", Query::FetchMode::ForwardOnly}})
            QTest::newRow(qPrintable(engine + QLatin1Char(' ') + QLatin1String(name)))
                << engine << int(mode);
}

void TestStreaming::modesGiveTheSameRows()
{
    QFETCH(int, mode);
    TestDatabase tdb(testsupport::currentEngine(), false);
    Attached a(tdb);
    Query whole, streamed;
    whole.setSqlText(kSeries);
    streamed.setSqlText(kSeries);
    whole.open();
    streamed.open(Query::FetchMode(mode));
    QVERIFY(!streamed.fetchComplete()); // the first rows only
    for (int c = 0; c < whole.fieldCount(); ++c)
        QCOMPARE(streamed.columns()[c].type, whole.columns()[c].type);
    const QList<QVariantList> expected = walk(whole);
    QCOMPARE(expected.size(), 1000);
    QCOMPARE(walk(streamed), expected);
    QVERIFY(streamed.fetchComplete());
    QCOMPARE(streamed.rowsFetched(), 1000);
    QCOMPARE(streamed.recordCount(), 1000);
    // Walked again: on demand from the rows held, forward only by running the statement again.
    QCOMPARE(walk(streamed), expected);
}

namespace
{

// What an observer heard: the runs started and ended, and the rows.
struct Heard : RowObserver {
    int started = 0, ended = 0;
    QList<QVariantList> rows;
    void rowsStarted(const Query&) override { ++started; }
    void rowRead(const Query&, const std::vector<QVariant>& row) override
    {
        rows << QVariantList(row.begin(), row.end());
    }
    void rowsEnded(const Query&) override { ++ended; }
};

} // namespace

void TestStreaming::observersHearEachRun_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("mode");
    for (const QString& engine : testsupport::engines())
        for (auto [name, mode] : {std::pair{"whole", Query::FetchMode::Whole},
                                  std::pair{"on demand", Query::FetchMode::OnDemand},
                                  std::pair{"forward only", Query::FetchMode::ForwardOnly}})
            QTest::newRow(qPrintable(engine + QLatin1Char(' ') + QLatin1String(name)))
                << engine << int(mode);
}

// Every row of a run is heard once, in order, whoever walks the cursor; the end is heard once
// the statement has no rows left; walking again is a new run only where the statement runs
// again (forward only).
void TestStreaming::observersHearEachRun()
{
    QFETCH(int, mode);
    const auto fetchMode = Query::FetchMode(mode);
    TestDatabase tdb(testsupport::currentEngine(), false);
    Attached a(tdb);
    Query whole;
    whole.setSqlText(kSeries);
    whole.open();
    const QList<QVariantList> expected = walk(whole);

    Query q;
    q.setSqlText(kSeries);
    Heard heard, other;
    q.addRowObserver(&heard);
    q.addRowObserver(&other);
    q.removeRowObserver(&other);
    q.open(fetchMode);
    QCOMPARE(heard.started, 1);
    QCOMPARE(heard.ended, fetchMode == Query::FetchMode::Whole ? 1 : 0);
    QCOMPARE(heard.rows.size(), q.rowsFetched());
    walk(q);
    QCOMPARE(heard.ended, 1);
    QCOMPARE(heard.rows, expected);
    walk(q);
    const bool again = fetchMode == Query::FetchMode::ForwardOnly;
    QCOMPARE(heard.started, again ? 2 : 1);
    QCOMPARE(heard.ended, again ? 2 : 1);
    QCOMPARE(heard.rows.size(), again ? 2000 : 1000);
    QCOMPARE(other.started, 0);

    // Closed before its end, a run is never ended.
    q.close();
    q.open(fetchMode);
    q.next();
    q.close();
    QCOMPARE(heard.ended, fetchMode == Query::FetchMode::Whole ? 2 : (again ? 2 : 1));
}

void TestStreaming::forwardOnlyRules()
{
    TestDatabase tdb(testsupport::currentEngine(), false);
    Attached a(tdb);
    Query q;
    q.setSqlText(kSeries);
    q.open(Query::FetchMode::ForwardOnly);
    for (int i = 0; i < 10; ++i)
        q.next();
    QCOMPARE(q.fieldByName("n").asInteger(), 11);
    QCOMPARE(q.recordCount(), q.rowsFetched()); // the rows read so far
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q.prior());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q.moveTo(0));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q.lookup("n", 1, "nome"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q.append());
    QCOMPARE(q.fieldByName("n").asInteger(), 11); // refused operations leave the cursor
    QVERIFY(q.locate("nome", "linha 500"));       // forward from the current row
    QCOMPARE(q.fieldByName("n").asInteger(), 500);
    QVERIFY(!q.locate("nome", "linha 3"));
    QVERIFY(q.eof());
    q.first();
    QCOMPARE(q.fieldByName("n").asInteger(), 1);
    q.last();
    QCOMPARE(q.fieldByName("n").asInteger(), 1000);

    // On demand keeps what it read: going back, the update cache and a count read the rest.
    Query d;
    d.setSqlText(kSeries);
    d.open(Query::FetchMode::OnDemand);
    d.next();
    d.prior();
    QCOMPARE(d.fieldByName("n").asInteger(), 1);
    QVERIFY(d.locate("n", 999));
    d.append();
    d.fieldByName("n").setValue(1001);
    d.post();
    QCOMPARE(d.recordCount(), 1001);
    QCOMPARE(d.lookup("n", 1000, "nome").toString(), QString("linha 1000"));
}

// Another statement on the connection while a stream is still reading: both give every row (on
// PostgreSQL the stream reads the rest of its rows first).
void TestStreaming::statementWhileStreaming()
{
    TestDatabase tdb(testsupport::currentEngine(), false);
    Attached a(tdb);
    Query stream, other, same;
    stream.setSqlText(kSeries);
    stream.open(Query::FetchMode::ForwardOnly);
    for (int i = 0; i < 10; ++i)
        stream.next();
    other.setSqlText("select count(*) as c from (select 1 as x union all select 2) t");
    other.open();
    QCOMPARE(other.fieldByName("c").asInteger(), 2);
    same.setSqlText(kSeries); // the same text meanwhile has a statement of its own
    same.open(Query::FetchMode::ForwardOnly);
    QCOMPARE(same.fieldByName("n").asInteger(), 1);
    qint64 expected = 11;
    for (; !stream.eof(); stream.next())
        QCOMPARE(stream.fieldByName("n").asInteger(), expected++);
    QCOMPARE(expected, 1001);
    QCOMPARE(walk(same).size(), 1000);
}

// A statement still running (no row yet) stops with an Interrupted error, and the connection
// serves the next statement.
void TestStreaming::interruptStopsARunningStatement()
{
    const QString engine = testsupport::currentEngine();
    TestDatabase tdb(engine, false);
    Attached a(tdb);
    Query q;
    q.setSqlText(engine == "sqlite"
                     ? QStringLiteral("with recursive s(n) as (select 1 union all select n + 1 "
                                      "from s) select count(*) as c from s")
                     : QStringLiteral("select pg_sleep(60) as c"));
    for (auto mode : {Query::FetchMode::Whole, Query::FetchMode::ForwardOnly}) {
        InterruptLater later(300);
        try {
            q.open(mode);
            QFAIL("the statement was not interrupted");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.kind(), DatabaseError::Kind::Interrupted);
        }
        QVERIFY(!q.isActive());
    }
    Query after;
    after.setSqlText(kSeries);
    after.open(Query::FetchMode::ForwardOnly);
    QCOMPARE(walk(after).size(), 1000);
}

// SQLite types an undeclared column from a stream's first rows; a real arriving later in a
// column of integers keeps its value.
void TestStreaming::lateRealInAnUndeclaredColumnIsKept()
{
    TestDatabase tdb("sqlite", false);
    Attached a(tdb);
    Query q;
    q.setSqlText("with recursive s(n) as (select 1 union all select n + 1 from s where n < 400) "
                 "select case when n <= 300 then n else n + 0.25 end as v from s");
    q.open(Query::FetchMode::ForwardOnly);
    QCOMPARE(q.columns()[0].type, FieldType::Integer);
    QVERIFY(q.locate("v", 301.25));
    QCOMPARE(q.fieldByName("v").asFloat(), 301.25);
}

// The backend terminated while rows arrive: the stream fails with a lost connection, once.
void TestStreaming::connectionDroppedMidStream()
{
    if (!testsupport::engines().contains("postgresql"))
        QSKIP("no PostgreSQL test server");
    TestDatabase tdb("postgresql", false);
    Attached a(tdb);
    Query pid;
    pid.setSqlText("select pg_backend_pid() as p");
    pid.open();
    const qint64 backend = pid.fieldByName("p").asInteger();
    Query q;
    q.setSqlText("select n, repeat('x', 100) as t from generate_series(1, 50000000) n");
    q.open(Query::FetchMode::ForwardOnly);
    const std::unique_ptr<Connection> killer = tdb.connect();
    killer->exec("select pg_terminate_backend(:p)", {{"p", backend}});
    int failures = 0;
    try {
        while (!q.eof())
            q.next();
    } catch (const DatabaseError& e) {
        ++failures;
        QCOMPARE(e.kind(), DatabaseError::Kind::ConnectionLost);
    }
    QCOMPARE(failures, 1);
    QVERIFY(q.rowsFetched() < 50000000);
}

QTEST_MAIN(TestStreaming)
#include "tst_streaming.moc"

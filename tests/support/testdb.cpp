#include "testdb.h"

#include "error.h"
#include "session.h"

#ifdef KALMO_TEST_HAS_HOSTDB
#include "hostdb.h"
#endif

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <stdexcept>

namespace testsupport
{

namespace
{

QString serverUrl()
{
    return qEnvironmentVariable("KALMO_TEST_PG_URL");
}
bool sqliteOnly()
{
    return qEnvironmentVariable("KALMO_TEST_SQLITE_ONLY") == QLatin1String("1");
}

QString withDatabase(const QString& server, const QString& name)
{
    QUrl url(server);
    url.setPath(QLatin1Char('/') + name);
    return url.toString();
}

} // namespace

QStringList engines()
{
    QStringList list{QStringLiteral("sqlite")};
    if (!sqliteOnly())
        list << QStringLiteral("postgresql");
    return list;
}

void addEngineColumn()
{
    QTest::addColumn<QString>("engine");
    for (const QString& engine : engines())
        QTest::newRow(qPrintable(engine)) << engine;
}

QString currentEngine()
{
    QFETCH(QString, engine);
    return engine;
}

TestDatabase::TestDatabase(const QString& engine, bool hostSchema) : m_engine(engine)
{
#ifdef KALMO_TEST_HAS_HOSTDB
    hostdb::install(); // SQLite connections get the host routines when they open
#endif
    if (engine == QLatin1String("sqlite")) {
        const QString dir = QDir::tempPath() + QStringLiteral("/kalmo-test-") +
                            QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
                            QString::number(QRandomGenerator::global()->generate64(), 36);
        QDir().mkpath(dir);
        m_tempDir = dir;
        m_url = QStringLiteral("sqlite:") + dir + QStringLiteral("/test.db");
        m_connection =
            db::Session::defaultSession().connect(m_url, {}, {}, db::OpenMode::CreateIfMissing);
        // A test's database lives as long as the test: the schema and fixtures are written
        // without waiting for the disk on every statement (hundreds of commits a database).
        m_connection->execScript(QStringLiteral("PRAGMA synchronous = OFF"));
    } else if (engine == QLatin1String("postgresql")) {
        if (serverUrl().isEmpty())
            throw std::runtime_error(
                "KALMO_TEST_PG_URL is not set: run the tests through ./run test "
                "(or set KALMO_TEST_SQLITE_ONLY=1 for a quick SQLite-only run)");
        static QAtomicInt counter;
        m_dropName = QStringLiteral("kalmo_t%1_%2_%3")
                         .arg(QCoreApplication::applicationPid())
                         .arg(counter.fetchAndAddRelaxed(1))
                         .arg(QRandomGenerator::global()->bounded(1000000));
        auto admin = db::Session::defaultSession().connect(serverUrl());
        admin->execScript(QStringLiteral("CREATE DATABASE ") + m_dropName);
        m_url = withDatabase(serverUrl(), m_dropName);
        m_connection = db::Session::defaultSession().connect(m_url);
    } else {
        throw std::runtime_error("unknown engine");
    }
    if (hostSchema) {
#ifdef KALMO_TEST_HAS_HOSTDB
        hostdb::createSchema(*m_connection);
#else
        throw std::runtime_error("the host database library is not built");
#endif
    }
}

TestDatabase::~TestDatabase()
{
    m_connection.reset();
    try {
        if (!m_dropName.isEmpty()) {
            auto admin = db::Session::defaultSession().connect(serverUrl());
            admin->execScript(QStringLiteral("DROP DATABASE IF EXISTS ") + m_dropName +
                              QStringLiteral(" WITH (FORCE)"));
        }
    } catch (const db::DatabaseError& e) {
        qWarning("could not drop test database: %s", qPrintable(e.message()));
    }
    if (!m_tempDir.isEmpty())
        QDir(m_tempDir).removeRecursively();
}

db::Connection& TestDatabase::connection()
{
    return *m_connection;
}

AttachedDatabase::AttachedDatabase(const QString& engine, bool hostSchema)
    : TestDatabase(engine, hostSchema)
{
    database.adoptHandle(connection().handle());
}

AttachedDatabase::~AttachedDatabase()
{
    database.close();
}

std::unique_ptr<db::Connection> TestDatabase::connect() const
{
    return db::Session::defaultSession().connect(m_url);
}

} // namespace testsupport

#include "testdb.h"

#include "error.h"
#include "session.h"

#ifdef KALMO_TEST_HAS_HOSTDB
#include "hostdb.h"
#endif

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

QString uniqueName(const QString& prefix)
{
    static QAtomicInt counter;
    return prefix + QStringLiteral("%1_%2_%3")
                        .arg(QCoreApplication::applicationPid())
                        .arg(counter.fetchAndAddRelaxed(1))
                        .arg(QRandomGenerator::global()->bounded(1000000));
}

void dropServerDatabase(const QString& name)
{
    auto admin = db::Session::defaultSession().connect(serverUrl());
    admin->execScript(QStringLiteral("DROP DATABASE IF EXISTS ") + name +
                      QStringLiteral(" WITH (FORCE)"));
}

QString tempFolder()
{
    const QString dir = QDir::tempPath() + QStringLiteral("/kalmo-test-") +
                        QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
                        QString::number(QRandomGenerator::global()->generate64(), 36);
    QDir().mkpath(dir);
    return dir;
}

#ifdef KALMO_TEST_HAS_HOSTDB
// The host schema is made once a process for each engine and every test database with it is a
// copy: a copy costs a few milliseconds where the schema's hundreds of statements cost a few
// hundred, and a run makes hundreds of databases. The templates go when the application does.
QString sqliteTemplate;
QString postgresTemplate;

void dropTemplates()
{
    if (!sqliteTemplate.isEmpty())
        QDir(QFileInfo(sqliteTemplate).path()).removeRecursively();
    if (!postgresTemplate.isEmpty()) {
        try {
            dropServerDatabase(postgresTemplate);
        } catch (const db::DatabaseError& e) {
            qWarning("could not drop the template database: %s", qPrintable(e.message()));
        }
    }
}

// The file of a SQLite database with the host schema, made on first use.
const QString& sqliteHostTemplate()
{
    static const bool made = [] {
        sqliteTemplate = tempFolder() + QStringLiteral("/template.db");
        auto connection = db::Session::defaultSession().connect(
            QStringLiteral("sqlite:") + sqliteTemplate, {}, {}, db::OpenMode::CreateIfMissing);
        connection->execScript(QStringLiteral("PRAGMA synchronous = OFF"));
        hostdb::createSchema(*connection);
        qAddPostRoutine(dropTemplates);
        return true;
    }();
    Q_UNUSED(made);
    return sqliteTemplate;
}

// The name of a database on the test server with the host schema, made on first use. Nothing
// stays connected to it, as PostgreSQL copies only a database nobody uses.
const QString& postgresHostTemplate()
{
    static const bool made = [] {
        const QString name = uniqueName(QStringLiteral("kalmo_tpl"));
        db::Session::defaultSession()
            .connect(serverUrl())
            ->execScript(QStringLiteral("CREATE DATABASE ") + name);
        postgresTemplate = name;
        qAddPostRoutine(dropTemplates);
        auto connection = db::Session::defaultSession().connect(withDatabase(serverUrl(), name));
        hostdb::createSchema(*connection);
        return true;
    }();
    Q_UNUSED(made);
    return postgresTemplate;
}
#endif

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
        m_tempDir = tempFolder();
        const QString file = m_tempDir + QStringLiteral("/test.db");
        m_url = QStringLiteral("sqlite:") + file;
#ifdef KALMO_TEST_HAS_HOSTDB
        if (hostSchema && !QFile::copy(sqliteHostTemplate(), file))
            throw std::runtime_error("could not copy the template database");
#endif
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
        m_dropName = uniqueName(QStringLiteral("kalmo_t"));
        QString create = QStringLiteral("CREATE DATABASE ") + m_dropName;
#ifdef KALMO_TEST_HAS_HOSTDB
        if (hostSchema)
            create += QStringLiteral(" TEMPLATE ") + postgresHostTemplate();
#endif
        auto admin = db::Session::defaultSession().connect(serverUrl());
        admin->execScript(create);
        m_url = withDatabase(serverUrl(), m_dropName);
        m_connection = db::Session::defaultSession().connect(m_url);
    } else {
        throw std::runtime_error("unknown engine");
    }
#ifndef KALMO_TEST_HAS_HOSTDB
    if (hostSchema)
        throw std::runtime_error("the host database library is not built");
#endif
}

TestDatabase::~TestDatabase()
{
    m_connection.reset();
    try {
        if (!m_dropName.isEmpty())
            dropServerDatabase(m_dropName);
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

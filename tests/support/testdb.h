#pragma once

#include "connection.h"
#include "database.h"

#include <QString>
#include <QStringList>
#include <memory>

// Every database test runs on both engines: call addEngineColumn() in a _data() function, then
// construct a TestDatabase from the "engine" column. PostgreSQL comes from KALMO_TEST_PG_URL
// (set by ./run test, pointing at a private server); when it is missing the PostgreSQL rows fail
// unless KALMO_TEST_SQLITE_ONLY=1 is set for a quick local run.
namespace testsupport
{

QStringList engines();   // "sqlite", and "postgresql" unless SQLite only
void addEngineColumn();  // QTest::addColumn<QString>("engine") and one row each
QString currentEngine(); // QFETCH of "engine" for helpers

// A fresh database for one test: a temporary SQLite file, or a new PostgreSQL database on the
// test server, dropped again in the destructor. With hostSchema the stand-in host schema is
// created in it.
class TestDatabase
{
public:
    explicit TestDatabase(const QString& engine, bool hostSchema = true);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    QString engine() const { return m_engine; }
    QString url() const { return m_url; }
    db::Connection& connection();                    // one connection kept open for the test
    std::unique_ptr<db::Connection> connect() const; // another connection to the same database

private:
    QString m_engine;
    QString m_url;
    QString m_dropName;
    QString m_tempDir;
    std::unique_ptr<db::Connection> m_connection;
};

// A fresh database as the library reaches the host's after DBSync: the database component with
// the alias "Data_Base" adopts the test's connection, so the library's queries run on it. The
// component lets go of the connection first when the test ends.
class AttachedDatabase : public TestDatabase
{
public:
    explicit AttachedDatabase(const QString& engine, bool hostSchema = true);
    ~AttachedDatabase();

    db::Database database{QStringLiteral("Data_Base")};
};

} // namespace testsupport

/*
 * Opens an in-memory SQLite connection and hands its handle to the aliased database, so statements
 * run here and queries made through the alias reach the same tables.
 */
#include "memorydb.h"

#include "session.h"

MemoryDatabase::MemoryDatabase(const QString& alias)
    : m_connection(db::Session::defaultSession().connect(QStringLiteral("sqlite::memory:"), {}, {},
                                                         db::OpenMode::CreateIfMissing)),
      m_database(alias)
{
    m_database.adoptHandle(m_connection->handle());
}

MemoryDatabase::~MemoryDatabase()
{
    m_database.close();
}

void MemoryDatabase::exec(const QString& sql, const QVariantMap& params)
{
    m_connection->exec(sql, params);
}

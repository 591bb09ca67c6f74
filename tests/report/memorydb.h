#pragma once

#include "connection.h"
#include "database.h"

#include <QString>
#include <QVariantMap>
#include <memory>

// An in-memory SQLite database reached through a database alias, as report queries reach theirs.
class MemoryDatabase
{
public:
    explicit MemoryDatabase(const QString& alias = QStringLiteral("ReportTest"));
    ~MemoryDatabase();
    QString alias() const { return m_database.databaseName(); }
    void exec(const QString& sql, const QVariantMap& params = {});

private:
    std::unique_ptr<db::Connection> m_connection;
    db::Database m_database;
};

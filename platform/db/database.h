#pragma once

#include "db_export.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace db
{

class Connection;
class Session;

// Anything that can be open on a database component (queries); the component closes them all
// before it changes its connection.
class KALMO_DB_EXPORT Dataset
{
public:
    virtual ~Dataset() = default;
    virtual void close() = 0;
    virtual bool isActive() const = 0;
};

// The database component: an alias (database name) in a process-wide registry, a driver name,
// a name=value parameter list and a connection that is either adopted from a handle (released,
// never closed by us) or its own (opened from the parameters, then afterConnect runs).
class KALMO_DB_EXPORT Database
{
public:
    enum class State { Closed, Attached, Own };

    explicit Database(const QString& databaseName = {});
    ~Database(); // disconnects; an adopted handle is released, not closed
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The alias. Two components may not hold the same alias (compared without regard to case).
    QString databaseName() const { return m_name; }
    void setDatabaseName(const QString& name);
    static Database* findByName(const QString& name); // nullptr when no component has it

    QString driverName() const { return m_driverName; }
    void setDriverName(const QString& name) { m_driverName = name; }
    QString sessionName() const { return m_sessionName; }
    void setSessionName(const QString& name) { m_sessionName = name; }

    // Parameter list: "NAME=value" lines. value() looks a name up without regard to case; the
    // first matching line wins; a missing name gives a null QString.
    QStringList params() const { return m_params; }
    void setParams(const QStringList& lines) { m_params = lines; }
    void setParamsText(const QString& text); // lines separated by CR LF or LF; empty lines dropped
    QString paramValue(const QString& name) const;

    State state() const { return m_state; }
    bool connected() const { return m_state != State::Closed; }

    // Adopts an open connection by its opaque handle: refused (DatabaseError) when the handle is
    // not a live connection or belongs to another session. No login, afterConnect does not run.
    void adoptHandle(void* handle);
    // Lets go of an adopted handle; the host's connection stays open.
    void releaseHandle();

    // Opens a connection of its own from SERVER NAME (the URL), USER NAME and PASSWORD, then runs
    // afterConnect. An error of afterConnect propagates; the connection stays open.
    void open();
    // Closes every open dataset, then releases the adopted handle or closes the own connection.
    void close();
    void closeDatasets();

    // The current connection; opens an own connection when closed.
    Connection& connection();

    std::function<void(Database&)> afterConnect;

    // Datasets register while they are open.
    void attachDataset(Dataset* dataset);
    void detachDataset(Dataset* dataset);

private:
    QString m_name;
    QString m_driverName;
    QString m_sessionName = QStringLiteral("Default");
    QStringList m_params;
    State m_state = State::Closed;
    Connection* m_adopted = nullptr;
    std::unique_ptr<Connection> m_own;
    std::vector<Dataset*> m_datasets;
};

} // namespace db

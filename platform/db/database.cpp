/*
 * Keeps the current connection of a database component, either borrowed from a host handle or
 * opened from the name=value parameters. Both paths meet in connection(), which opens on demand
 * when closed and otherwise picks the pointer that m_state names. Whatever drops a connection
 * closes the registered datasets first. Components are found through a process-wide list of plain
 * pointers, which has no lock and which the destructor leaves only after closing.
 */
#include "database.h"

#include "connection.h"
#include "error.h"
#include "session.h"

#include <algorithm>

namespace db
{

namespace
{
// The process-wide alias registry. Everything runs on the user-interface thread.
std::vector<Database*>& registry()
{
    static std::vector<Database*> list;
    return list;
}
} // namespace

Database::Database(const QString& databaseName)
{
    registry().push_back(this);
    setDatabaseName(databaseName);
}

Database::~Database()
{
    try {
        close();
    } catch (...) { // closing datasets and releasing never reach the server; nothing to report
    }
    auto& list = registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Database::setDatabaseName(const QString& name)
{
    // An empty name skips the check, so several unnamed components can exist side by side. A
    // duplicate throws before anything changes: the old name and the connection stay.
    if (!name.isEmpty()) {
        Database* other = findByName(name);
        if (other && other != this)
            throw DatabaseError(QStringLiteral("Duplicate database name '%1'").arg(name));
    }
    // A change of case alone keeps the connection: "Main" and "MAIN" compare equal.
    if (connected() && name.compare(m_name, Qt::CaseInsensitive) != 0)
        close();
    m_name = name;
}

Database* Database::findByName(const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    for (Database* d : registry())
        if (d->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return d;
    return nullptr;
}

void Database::setParamsText(const QString& text)
{
    QStringList lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.isEmpty())
            lines << line;
    }
    m_params = lines;
}

QString Database::paramValue(const QString& name) const
{
    for (const QString& line : m_params) {
        // Only the first '=' splits, so "A=b=c" gives "b=c" for A. A line without '=' is a key
        // whose value is empty but not null, unlike a missing name.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? line : line.left(eq);
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return eq < 0 ? QString(QLatin1String("")) : line.mid(eq + 1);
    }
    return QString();
}

void Database::adoptHandle(void* handle)
{
    Connection* conn = Connection::fromHandle(handle);
    if (conn->session().name().compare(m_sessionName, Qt::CaseInsensitive) != 0)
        throw DatabaseError(
            QStringLiteral("The handle belongs to session '%1'; database '%2' is in session '%3'")
                .arg(conn->session().name(), m_name, m_sessionName));
    // Reached only once the handle has passed both checks, so a refused one leaves the current
    // connection and its datasets as they were.
    close();
    m_adopted = conn;
    m_state = State::Attached;
}

void Database::releaseHandle()
{
    if (m_state != State::Attached)
        return;
    closeDatasets();
    m_adopted = nullptr;
    m_state = State::Closed;
}

void Database::open()
{
    if (connected())
        return;
    const QString url = paramValue(QStringLiteral("SERVER NAME"));
    if (url.isEmpty())
        throw DatabaseError(
            QStringLiteral("Database '%1' has no SERVER NAME to connect to").arg(m_name));
    m_own = Session::named(m_sessionName)
                .connect(url, paramValue(QStringLiteral("USER NAME")),
                         paramValue(QStringLiteral("PASSWORD")));
    // Set after connect has returned, so a failed login leaves the component closed, and before
    // afterConnect, which can then call connection() without opening again.
    m_state = State::Own;
    if (afterConnect)
        afterConnect(*this); // an error propagates; the connection stays open as it is
}

void Database::close()
{
    closeDatasets();
    m_adopted = nullptr;
    m_own.reset();
    m_state = State::Closed;
}

void Database::closeDatasets()
{
    // Closing detaches, so work on a copy.
    const std::vector<Dataset*> open = m_datasets;
    for (Dataset* d : open)
        d->close();
    m_datasets.clear();
}

Connection& Database::connection()
{
    if (!connected())
        open();
    if (m_state == State::Attached)
        return *Connection::fromHandle(m_adopted); // the host may have closed it meanwhile
    return *m_own;
}

void Database::attachDataset(Dataset* dataset)
{
    // A dataset registered twice is kept once, so closeDatasets closes it once.
    if (std::find(m_datasets.begin(), m_datasets.end(), dataset) == m_datasets.end())
        m_datasets.push_back(dataset);
}

void Database::detachDataset(Dataset* dataset)
{
    m_datasets.erase(std::remove(m_datasets.begin(), m_datasets.end(), dataset), m_datasets.end());
}

} // namespace db

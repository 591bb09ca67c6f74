#pragma once

#include "db_export.h"

#include <QString>
#include <stdexcept>

namespace db
{

// Every failure of the database engine surfaces as this one type. message() is the engine's own
// text, unchanged: the error dialog hands it to the database for translation. kind() says what
// sort of failure it was where the engines agree on one that a user must read differently (a
// lock held by another session, a connection that was lost); userMessage() gives that in plain
// Portuguese, with message() as the technical detail.
class KALMO_DB_EXPORT DatabaseError : public std::runtime_error
{
public:
    // Interrupted: the statement was stopped from outside (interruptAll, a cancelled report).
    // RecoveryConflict: a standby cancelled the statement because it conflicted with changes it
    // was replaying from the primary; run again, the statement usually succeeds.
    enum class Kind { Other, Locked, ConnectionLost, Timeout, Interrupted, RecoveryConflict };

    explicit DatabaseError(const QString& message, Kind kind = Kind::Other);
    QString message() const { return m_message; }
    Kind kind() const { return m_kind; }
    // The sentence for a user of a failure of a known kind; empty for any other.
    QString userMessage() const;

private:
    QString m_message;
    Kind m_kind;
};

// The sentence for a statement a standby cancelled because of a replication conflict.
KALMO_DB_EXPORT QString recoveryConflictMessage();

// How long a statement waits for a lock another session holds before it fails (both engines,
// milliseconds): KALMO_LOCK_TIMEOUT_MS, 5000 by default. The longest a PostgreSQL statement may
// run (a limit for batch runs): KALMO_STATEMENT_TIMEOUT_MS, 0 (no limit) by default.
KALMO_DB_EXPORT int lockTimeoutMs();
KALMO_DB_EXPORT int statementTimeoutMs();

} // namespace db

/*
 * Carries a database failure as its text plus a kind, gives the known kinds a Portuguese sentence,
 * and supplies the two time limits. The limits are read from the environment at each call, so
 * nothing is cached here.
 */
#include "error.h"

namespace db
{

namespace
{

int millisecondsSetting(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    // Unset, non-numeric and negative values give the fallback, while 0 is kept: with a fallback
    // of 5000, "-1" gives 5000 and "0" gives 0.
    return ok && value >= 0 ? value : fallback;
}

} // namespace

DatabaseError::DatabaseError(const QString& message, Kind kind)
    : std::runtime_error(message.toStdString()), m_message(message), m_kind(kind)
{
}

QString DatabaseError::userMessage() const
{
    switch (m_kind) {
    case Kind::Locked:
        return QStringLiteral("Os dados estão bloqueados por outra sessão do banco de dados; "
                              "tente novamente quando ela terminar.");
    case Kind::ConnectionLost:
        return QStringLiteral("A conexão com o banco de dados foi perdida.");
    case Kind::Timeout:
        return QStringLiteral("A consulta excedeu o tempo limite do banco de dados.");
    case Kind::Interrupted:
        return QStringLiteral("A consulta foi interrompida.");
    case Kind::RecoveryConflict:
        return recoveryConflictMessage();
    case Kind::Other:
        break;
    }
    // Reached for Other, which has no sentence of its own and leaves message() as the only text.
    return {};
}

QString recoveryConflictMessage()
{
    return QStringLiteral("O servidor réplica cancelou a consulta porque ela conflitava com "
                          "alterações vindas do servidor principal; execute o relatório "
                          "novamente.");
}

int lockTimeoutMs()
{
    return millisecondsSetting("KALMO_LOCK_TIMEOUT_MS", 5000);
}

int statementTimeoutMs()
{
    return millisecondsSetting("KALMO_STATEMENT_TIMEOUT_MS", 0);
}

} // namespace db

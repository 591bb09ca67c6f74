#pragma once

#include "hostdb.h"

#include <QString>

namespace hostdb
{

// The application role of the host database; its password hash lives in kalmo.papel_aplicacao.
inline QString applicationRole()
{
    return QStringLiteral("KALMO_USER");
}

// The stored form of the role's password: bcrypt ("$2a$10$" + salt + hash, 60 characters) from
// the system's crypt library; PostgreSQL checks it with pgcrypto's crypt(). The cost (2^10
// rounds, some tens of milliseconds) makes guessing from a leaked row slow.
constexpr int kPasswordHashCost = 10;
KALMO_HOSTDB_EXPORT QString passwordHash(const QString& password);

// Whether password matches a stored hash: bcrypt, or the earlier form (lower-case hex SHA-256
// of salt followed by password, kept by databases made before bcrypt) when stored is not one.
KALMO_HOSTDB_EXPORT bool passwordMatches(const QString& stored, const QString& salt,
                                         const QString& password);
KALMO_HOSTDB_EXPORT bool isLegacyPasswordHash(const QString& stored);

// The earlier form, for reading old rows: hex SHA-256 of the UTF-8 bytes of salt + password.
KALMO_HOSTDB_EXPORT QString legacyPasswordHash(const QString& salt, const QString& password);

} // namespace hostdb

#pragma once

#include <QString>

namespace hostdb
{

// The application role of the host database; its password hash lives in kalmo.papel_aplicacao.
inline QString applicationRole()
{
    return QStringLiteral("KALMO_USER");
}

// Lower-case hex SHA-256 of the UTF-8 bytes of salt followed by password. PostgreSQL computes the
// same as encode(sha256(convert_to(sal || senha, 'UTF8')), 'hex').
QString passwordHash(const QString& salt, const QString& password);

} // namespace hostdb

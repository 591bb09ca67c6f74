#pragma once

#include "db_export.h"

#include <QString>
#include <stdexcept>

namespace db {

// Every failure of the database engine surfaces as this one type. message() is the engine's own
// text, unchanged: the error dialog hands it to the database for translation.
class KALMO_DB_EXPORT DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace db

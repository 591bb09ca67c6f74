#pragma once

#include <QString>

namespace demodb
{

// Where the demo database goes, checked before anything is written there.
struct Target {
    enum class Kind { SQLite, PostgreSQL };
    Kind kind = Kind::SQLite;
    QString url;        // as given, for connecting
    QString displayUrl; // for messages: the password, if the URL carries one, left out
    QString sqlitePath; // SQLite only
    bool sqliteFileExisted = false;
};

// Parses the URL and, for a SQLite file that already exists, looks at it read-only: it must be
// an empty database (or an empty file). Returns an empty string when the target may be used,
// else the reason, fit for the user.
QString checkTarget(const QString& url, Target& target);

} // namespace demodb

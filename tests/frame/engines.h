#pragma once

#include <QStringList>

// The engines of a test table that has further columns (addEngineColumn() makes the rows itself).
inline QStringList testEngines()
{
    QStringList engines{QStringLiteral("sqlite")};
    if (qEnvironmentVariable("KALMO_TEST_SQLITE_ONLY") != QLatin1String("1"))
        engines << QStringLiteral("postgresql");
    return engines;
}

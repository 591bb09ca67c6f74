#pragma once

// kalmo-fluxo as a script runs it, for the tests that start the real program.
#include <QCoreApplication>
#include <QDir>
#include <QProcessEnvironment>
#include <QString>

namespace fluxotest
{

// The program beside the test binary.
inline QString program()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/kalmo-fluxo");
}

// No display and no platform chosen, no deployment settings but the test's own: the application
// role's password, and the user SQLite's USER gives.
inline QProcessEnvironment environment(const QString& rolePassword, const QString& user)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "KALMO_SERVER_NAME",
                             "KALMO_USER_NAME", "KALMO_PASSWORD"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("KALMO_ROLE_PASSWORD"), rolePassword);
    env.insert(QStringLiteral("USER"), user);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"),
               QDir::tempPath() + QStringLiteral("/kalmo-fluxo-no-settings"));
    return env;
}

} // namespace fluxotest

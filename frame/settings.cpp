#include "settings.h"

#include <QSettings>

namespace frame
{

namespace
{

QString setting(const char* environmentName, const QString& key)
{
    if (qEnvironmentVariableIsSet(environmentName))
        return qEnvironmentVariable(environmentName);
    const QSettings file(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kalmo"),
                         QStringLiteral("kalmo_fluxo"));
    // An unquoted value with commas (a URL naming several hosts) reads as a list: it is the
    // text as written.
    const QVariant value = file.value(key);
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

} // namespace

QString serverNameSetting()
{
    return setting("KALMO_SERVER_NAME", QStringLiteral("database/server_name"));
}

QString userNameSetting()
{
    return setting("KALMO_USER_NAME", QStringLiteral("database/user_name"));
}

QString passwordSetting()
{
    return setting("KALMO_PASSWORD", QStringLiteral("database/password"));
}

QString rolePasswordSetting()
{
    return setting("KALMO_ROLE_PASSWORD", QStringLiteral("database/role_password"));
}

} // namespace frame

#pragma once

#include <QString>

// Deployment settings of the library: the environment first, then the user's settings file
// (Kalmo/kalmo_fluxo.ini in the user's configuration folder, section [database]). Passwords are
// read here and go straight into the database component; they are never logged or shown. The
// settings file holds them in clear, so it must be readable by its owner only.
namespace frame
{

QString serverNameSetting();   // KALMO_SERVER_NAME, database/server_name: the database URL
QString userNameSetting();     // KALMO_USER_NAME,   database/user_name
QString passwordSetting();     // KALMO_PASSWORD,    database/password
QString rolePasswordSetting(); // KALMO_ROLE_PASSWORD, database/role_password

} // namespace frame

#pragma once

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QString>
#include <sys/stat.h>
#include <unistd.h>

namespace ui
{

// The library's short date format, day/month/year with four-digit years ("dd/mm/yyyy"), in
// QDate's pattern syntax. Qt has no process-wide short date setting, so every date the library
// turns into text, or reads from text, without a format of its own uses this one.
inline QString shortDateFormat()
{
    return QStringLiteral("dd/MM/yyyy");
}

inline QString formatShortDate(const QDate& date)
{
    return date.toString(shortDateFormat());
}
inline QDate parseShortDate(const QString& text)
{
    return QDate::fromString(text, shortDateFormat());
}

// For programs: when the machine has no regional settings (the "C" locale of a bare service or
// container), numbers and dates follow Brazilian Portuguese, the users' own, instead of the
// English separators Qt would take. A configured locale is kept.
inline void useUsersLocaleWhenUnset()
{
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

// For programs, before their application object: a session without XDG_RUNTIME_DIR (a service, a
// container, ssh) gets the private folder Qt would fall back to, made here with the mode Qt
// requires, so that Qt does not print a notice about it on every start.
inline void provideRuntimeDirWhenUnset()
{
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        return;
    const QByteArray folder =
        QFile::encodeName(QDir::tempPath()) + "/runtime-" + QByteArray::number(::getuid());
    ::mkdir(folder.constData(), 0700);
    struct stat info {
    };
    if (::stat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == ::getuid() && (info.st_mode & 0777) == 0700)
        qputenv("XDG_RUNTIME_DIR", folder);
}

} // namespace ui

#pragma once

#include <QLocale>

namespace testsupport
{

// The process's default locale for as long as this lives, then the one it found is given back.
// A test class whose output prints in Portuguese holds one as a member.
class DefaultLocale
{
public:
    explicit DefaultLocale(const QLocale& locale = QLocale(QLocale::Portuguese, QLocale::Brazil))
    {
        QLocale::setDefault(locale);
    }
    ~DefaultLocale() { QLocale::setDefault(m_found); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

private:
    QLocale m_found;
};

} // namespace testsupport

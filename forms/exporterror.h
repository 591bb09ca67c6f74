#pragma once

#include <QString>
#include <stdexcept>

namespace forms
{

// An output file that could not be written, with a message for the user that says why: a
// missing folder, a folder where no file can be created, a full disk, a value the file format
// cannot hold.
class ExportError : public std::runtime_error
{
public:
    explicit ExportError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace forms

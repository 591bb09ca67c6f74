#pragma once

#include <QString>
#include <exception>
#include <stdexcept>

namespace forms
{

// An output file that could not be written, with a message for the user that says why: a
// missing folder, a folder where no file can be created, a full disk, a value the file format
// cannot hold, or a failure of what was being written (the database while rows were read, a
// handler of the report). In the last case cause() holds the original exception, so that a
// caller may show it as it shows that kind of failure elsewhere (a database error through the
// error dialog); the file's own failures have no cause.
class ExportError : public std::runtime_error
{
public:
    explicit ExportError(const QString& message, std::exception_ptr cause = nullptr)
        : std::runtime_error(message.toStdString()), m_message(message), m_cause(std::move(cause))
    {
    }
    QString message() const { return m_message; }
    std::exception_ptr cause() const { return m_cause; }

private:
    QString m_message;
    std::exception_ptr m_cause;
};

} // namespace forms

#pragma once

#include <QString>
#include <stdexcept>

namespace report
{

// A layout that cannot be read: the file, the element at fault (its name, or its place in the
// document when it has none) and what is wrong with it.
class LayoutError : public std::runtime_error
{
public:
    LayoutError(const QString& path, const QString& element, const QString& message);
    QString path() const { return m_path; }
    QString element() const { return m_element; }
    QString message() const { return m_message; }
    QString text() const; // "path: element: message"

private:
    QString m_path;
    QString m_element;
    QString m_message;
};

// A report that cannot be produced for a reason of the engine or the device (an unknown element
// or pipeline named by a handler, a file that cannot be written). Database failures keep their
// own type (db::DatabaseError) and pass through unchanged.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString& message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// An output file that could not be written: the message names the file and gives the reason (a
// missing folder, a folder that takes no new files, a full disk).
class WriteError : public ReportError
{
public:
    using ReportError::ReportError;
};

} // namespace report

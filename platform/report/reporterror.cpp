/*
 * Builds the report exceptions: what() carries the full message as UTF-8, and the QString parts
 * are kept beside it for callers to show.
 */
#include "reporterror.h"

namespace report
{

LayoutError::LayoutError(const QString& path, const QString& element, const QString& message)
    : std::runtime_error(QStringLiteral("%1: %2: %3").arg(path, element, message).toStdString()),
      m_path(path), m_element(element), m_message(message)
{
}

QString LayoutError::text() const
{
    return QString::fromStdString(what());
}

ReportError::ReportError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

} // namespace report

#pragma once

#include <QColor>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <initializer_list>
#include <utility>

namespace report
{

// Typed reading of one JSON object of a layout. Every failure becomes a LayoutError naming the
// file and the element, and finish() refuses keys nobody asked for, so a misspelt key is an
// error instead of a silently ignored setting.
class JsonFields
{
public:
    JsonFields(const QJsonObject& object, QString path, QString element);

    const QString& path() const { return m_path; }
    const QString& element() const { return m_element; }
    void setElement(const QString& element) { m_element = element; }

    bool has(const QString& key) const { return m_object.contains(key); }
    QString text(const QString& key, const QString& fallback = {});
    double number(const QString& key, double fallback, double min = 0, double max = 1e6);
    int integer(const QString& key, int fallback, int min, int max);
    bool boolean(const QString& key, bool fallback);
    QColor color(const QString& key, const QColor& fallback);
    QJsonObject object(const QString& key);
    QJsonArray array(const QString& key);
    QJsonValue raw(const QString& key);
    // A text that must be one of the given words; returns its index.
    int choice(const QString& key, std::initializer_list<const char*> words, int fallback);

    // Marks keys as read without reading them (they belong to another reader).
    void skip(std::initializer_list<const char*> keys);
    // Refuses the keys that were not read: unknown, or not meant for this kind of object (owner
    // names the kind in the message).
    void finish(const QString& owner = {});

    [[noreturn]] void fail(const QString& message) const;

private:
    QJsonValue take(const QString& key);
    QJsonObject m_object;
    QString m_path;
    QString m_element;
    QSet<QString> m_read;
};

} // namespace report

#pragma once

#include <QComboBox>
#include <QString>
#include <QVariant>

namespace db
{
class Query;
}

// A look-up combo box over a dataset: the list shows ListField of every row of the list source,
// the value is the KeyField of the chosen row. The rows are copied when the list is filled
// (refresh), so the list source may close afterwards. Keys compare as numbers when both are
// numbers, else as text.
class TDBLookupComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TDBLookupComboBox(QWidget* parent = nullptr);

    void setListSource(db::Query* source, const QString& keyField, const QString& listField);
    QString keyField() const { return m_keyField; }
    QString listField() const { return m_listField; }

    // Copies the rows of the list source (an inactive source gives an empty list). The key
    // chosen before stays chosen when the new rows still have it.
    void refresh();

    // The key of the chosen row; null when nothing is chosen.
    QVariant KeyValue() const;
    // Chooses the row with this key; no row is chosen when the list has no such key.
    void setKeyValue(const QVariant& key);

private:
    int indexOfKey(const QVariant& key) const;

    db::Query* m_source = nullptr;
    QString m_keyField;
    QString m_listField;
};

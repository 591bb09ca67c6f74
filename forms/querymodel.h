#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace db
{
class Query;
}

namespace forms
{

// The rows of a query as a read-only table model. The rows are copied when the model is reset,
// so showing them never moves the query's cursor (a report or an export may be walking it).
// Cells show as fieldText() shows them.
class QueryModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit QueryModel(QObject* parent = nullptr);

    db::Query* query() const { return m_query; }
    void setQuery(db::Query* query); // not owned
    void reload();                   // copies the query's rows; the cursor ends where it was

    QString fieldName(int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    db::Query* m_query = nullptr;
    QStringList m_fields;
    std::vector<int> m_types;
    std::vector<std::vector<QVariant>> m_rows;
};

} // namespace forms

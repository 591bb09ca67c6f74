#pragma once

#include "displayformat.h"
#include "value.h"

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

// The rows of an open query as a table model that reads them as a view asks for them: a first
// batch when the query is (re)read, more as the view scrolls to the end (canFetchMore /
// fetchMore), all of them only when asked for. The rows read are kept here, so showing them never
// moves the query's cursor; changes go through the query's update cache (setValue).
//
// This is the one place that reads a look-up's rows from the query. Over a query opened on demand
// (db::Query::FetchMode::OnDemand, as the search dialogs open theirs) it reads from the statement
// only the rows asked for, so a look-up over millions of rows opens at once and memory grows with
// the rows scrolled through; over a query that holds its rows it steps through them.
//
// Numbers are shown right-aligned; those with decimals as money is, "#,##0.00" with the locale's
// separators (1.234,50). value() and the exports keep the value as the query gives it.
class FetchingQueryModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int batchSize = 256;

    explicit FetchingQueryModel(QObject* parent = nullptr);

    db::Query* query() const { return m_query; }
    void setQuery(db::Query* query); // not owned; reloads
    // Reads the columns again and the first batch of rows (nothing when the query is closed).
    void reload();

    static inline const QString numberFormat = QStringLiteral("#,##0.00");

    QString fieldName(int column) const;
    db::FieldType fieldType(int column) const;
    QStringList fieldNames() const { return m_fields; }
    // The value as the query gives it (null outside the rows read).
    QVariant value(int row, int column) const;

    // Reads rows until at least count are held or the query has no more; true when count are.
    bool fetchRows(int count);
    void fetchAll();
    bool atEnd() const { return m_atEnd; }

    // Changes a value of a row in the query's update cache (never in the database) and here.
    void setValue(int row, int column, const QVariant& value);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    db::Query* m_query = nullptr;
    QStringList m_fields;
    std::vector<db::FieldType> m_types;
    std::vector<std::vector<QVariant>> m_rows;
    report::DisplayFormatter m_numbers; // the locale's separators, taken at each reload
    bool m_atEnd = true;
};

} // namespace forms

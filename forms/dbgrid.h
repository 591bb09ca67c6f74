#pragma once

#include <QTableView>

namespace db
{
class Query;
}

namespace forms
{
class QueryModel;
}

// The data grid of the form library: the rows of a query, one column a field, read-only. The
// selected column (SelectedIndex) is the column of the current cell; it is kept also while the
// query has no rows. A click on a column title raises TitleClick with the column, which a
// consultation form hands to CliqueTitulo to sort by that field.
//
// The grid shows the rows the query held when refresh() last ran: call it after the query was
// opened again.
class TDBGrid : public QTableView
{
    Q_OBJECT

public:
    explicit TDBGrid(QWidget* parent = nullptr);
    ~TDBGrid() override;

    db::Query* dataset() const;
    void setDataset(db::Query* query); // not owned; refreshes
    void refresh();                    // reads the query's rows again

    int columnCount() const;
    QString fieldName(int column) const;

    int selectedIndex() const;
    void setSelectedIndex(int column);

signals:
    void TitleClick(int column);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    forms::QueryModel* m_model;
    int m_selectedColumn = 0;
};

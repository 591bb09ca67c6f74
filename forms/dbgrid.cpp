/*
 * Binds a table view to a QueryModel and keeps one selected column through reloads and empty
 * results. setDataset and refresh both end in setSelectedIndex, which fits the remembered column
 * to the new columns and moves the current cell; currentChanged feeds cell moves back into the
 * same field.
 */
#include "dbgrid.h"

#include "querymodel.h"

#include <QHeaderView>

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent), m_model(new forms::QueryModel(this))
{
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TDBGrid::TitleClick);
}

TDBGrid::~TDBGrid() = default;

db::Query* TDBGrid::dataset() const
{
    return m_model->query();
}

void TDBGrid::setDataset(db::Query* query)
{
    m_model->setQuery(query);
    setSelectedIndex(m_selectedColumn);
}

void TDBGrid::refresh()
{
    // Saved first, since a cell change during the reload would overwrite m_selectedColumn through
    // currentChanged.
    const int column = m_selectedColumn;
    m_model->reload();
    setSelectedIndex(column);
}

int TDBGrid::columnCount() const
{
    return m_model->columnCount();
}

QString TDBGrid::fieldName(int column) const
{
    return m_model->fieldName(column);
}

int TDBGrid::selectedIndex() const
{
    return m_selectedColumn;
}

void TDBGrid::setSelectedIndex(int column)
{
    const int columns = columnCount();
    // Column 7 of a five-column query becomes 4; without columns it is 0.
    m_selectedColumn = columns == 0 ? 0 : qBound(0, column, columns - 1);
    if (m_model->rowCount() == 0)
        return;
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    setCurrentIndex(m_model->index(row, m_selectedColumn));
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        m_selectedColumn = current.column();
}

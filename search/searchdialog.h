#pragma once

#include "globalform5.h"
#include "query.h"

#include <QVariant>

class QAction;
class QFrame;
class QLabel;
class QKeyEvent;
class QMenu;
class QModelIndex;
class QTableView;
class QToolButton;

namespace forms
{
class FetchingQueryModel;
class KeyPreview;
} // namespace forms

namespace search
{

// What the search dialogs share: the tool bar with OK, Cancela, Localizar and the never visible
// Tabela; the search panel Panel1 under it; the grid of the query's rows, read as the grid scrolls;
// the query on "Data_Base"; the pop-up menu of the commands; the modal run. A derived dialog adds
// its search panel's controls, its keys and its search.
//
// The window can be resized and the grid takes the room; its titles are the result's column
// names (the statement's aliases), its columns fit their content, and a statement without rows
// says so in the grid.
class SearchDialog : public TF_Global_Form5
{
    Q_OBJECT

public:
    ~SearchDialog() override;

    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Localiza;
    QToolButton* B_Tabela;
    QFrame* Panel1;
    QMenu* PopupMenu1;
    QAction* OK1;
    QAction* Cancela1;
    QAction* Localizar1;
    db::Query Query;

    QTableView* grid() const { return m_grid; }
    forms::FetchingQueryModel& rows() const { return *m_rows; }
    // The grid's current row (-1 when it has none).
    int currentRow() const;
    void goToRow(int row);

    void B_OKClick();
    void B_CancelaClick();
    virtual void B_LocalizaClick() = 0;

protected:
    SearchDialog(const QString& name, QSize clientSize, QWidget* parent);

    // The grid reads the query's rows again (the first batch) and stands on the first row.
    void reloadRows();
    // Runs work that changes the query and shows its rows afterwards, also when it fails (then
    // the grid is empty).
    template <typename F> void changingRows(F&& work)
    {
        struct Reload {
            SearchDialog* dialog;
            ~Reload() { dialog->reloadRows(); }
        } reload{this};
        work();
    }
    // Exactly one row confirms the dialog; two or more leave it on the first row. At most two
    // rows are read. True when it confirmed.
    bool quickPick();

    // The value of a column (0-based) in the current row; null without a row.
    QVariant currentValue(int column) const;
    // Throws a clear message when column (1-based) is not a column of the open query.
    void checkResultField(int column, const QString& parameter) const;

    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // Handlers a generation may change.
    virtual void FormShow() {}
    // Sizes the grid's columns when the result's columns change: to their content (titles and
    // the first fittedRows rows) by default.
    virtual void fitColumns();
    static constexpr int fittedRows = 32;
    // After the grid read the query's rows again (columns may have changed).
    virtual void RowsShown() {}
    virtual bool FormKeyPress(QKeyEvent* event)
    {
        Q_UNUSED(event)
        return false;
    }
    virtual void DBGrid1TitleClick(int column);
    virtual void DBGrid1DblClick(const QModelIndex& index);

    static bool isEnter(const QKeyEvent* event);
    // The commands by key: F3 searches while the search command is enabled, Enter confirms when
    // enterConfirms, Esc cancels. True when the key was one of them.
    bool commandKey(QKeyEvent* event, bool enterConfirms);
    // Enter on the search panel: search, then the grid. True when it was that.
    bool searchPanelEnter(QKeyEvent* event);
    virtual bool searchEnabled() const;
    void centreOnScreen();

private:
    // Shows the empty-result notice exactly while an open statement has no row.
    void showWhetherEmpty();

    QTableView* m_grid;
    forms::FetchingQueryModel* m_rows;
    forms::KeyPreview* m_keyPreview;
    QLabel* m_emptyNotice;
    QStringList m_fittedColumns; // the columns the widths were fitted to
};

} // namespace search

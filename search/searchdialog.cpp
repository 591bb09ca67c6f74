/*
 * Builds the window the search dialogs have in common and runs its commands. Buttons, menu
 * actions, grid signals and previewed keys lead to the same few handlers, several of them virtual,
 * so a derived dialog changes the behaviour without connecting anything again. Work that alters
 * the query goes through changingRows, which ends in reloadRows: the row model reads again, the
 * derived class adjusts its columns, and the grid returns to the first row. The result is then
 * taken from the grid's current row.
 */
#include "searchdialog.h"

#include "consultform5.h"
#include "fetchingquerymodel.h"
#include "guard.h"
#include "keypreview.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace search
{

namespace
{

// The grid's record indicator: a fixed narrow column. Its size is known, so the view need not
// measure a section for each row it holds to find it (the default hint does, on every reset).
class IndicatorHeader : public QHeaderView
{
public:
    explicit IndicatorHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}
    QSize sizeHint() const override { return {width, defaultSectionSize()}; }

    static constexpr int width = 12;
};

} // namespace

SearchDialog::SearchDialog(const QString& name, QSize clientSize, QWidget* parent)
    : TF_Global_Form5(parent), m_rows(new forms::FetchingQueryModel(this))
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("Pesquisa "));
    setModal(true);
    setFixedBorder(false); // the user may make it larger; the grid follows
    resize(clientSize);

    B_OK = toolBar().addButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), QString());
    B_Cancela =
        toolBar().addButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QString());
    B_Localiza = toolBar().addButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                     QStringLiteral("Localiza um registro"));
    // The button and the menu action Localizar1 have separate enabled states, and F3 follows the
    // action (searchEnabled). A dialog that switches the search on or off has to keep both in
    // step.
    B_Localiza->setEnabled(false);
    B_Tabela =
        toolBar().addButton(QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"), QString());
    B_Tabela->hide();

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(54);
    Panel1->setAutoFillBackground(true);
    // The form's white font is the tool bar's; the panel's captions are black.
    QPalette panel = Panel1->palette();
    panel.setColor(QPalette::WindowText, Qt::black);
    Panel1->setPalette(panel);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_rows->setQuery(&Query);
    m_grid->setModel(m_rows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setShowGrid(true);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->horizontalHeader()->setMouseTracking(true); // title hot-tracking
    // Columns fit their titles and the first rows: measuring every row read costs more than it
    // tells (a statement's first rows are a fair sample, and the user can widen a column).
    m_grid->horizontalHeader()->setResizeContentsPrecision(fittedRows);
    QFont titles = m_grid->horizontalHeader()->font();
    titles.setBold(true);
    m_grid->horizontalHeader()->setFont(titles);
    // Must come before the two calls below, which set sizes on whichever vertical header the grid
    // has at that moment.
    m_grid->setVerticalHeader(new IndicatorHeader(m_grid));
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 4);
    m_grid->verticalHeader()->setFixedWidth(IndicatorHeader::width);

    // Over the grid's empty area while the statement has no row.
    m_emptyNotice = new QLabel(QStringLiteral("Nenhum registro encontrado."), m_grid->viewport());
    m_emptyNotice->setObjectName(QStringLiteral("emptyNotice"));
    m_emptyNotice->setAlignment(Qt::AlignCenter);
    m_emptyNotice->hide();
    auto* notice = new QVBoxLayout(m_grid->viewport());
    notice->addWidget(m_emptyNotice);
    // Rows also arrive while the grid scrolls, without a reloadRows, so the notice is checked
    // again on each insertion.
    connect(m_rows, &QAbstractItemModel::rowsInserted, this, [this] { showWhetherEmpty(); });

    QVBoxLayout* form = formLayout();
    // takeAt hands over ownership, hence the delete. This relies on the base form's layout ending
    // with its filler item when the constructor runs.
    delete form->takeAt(form->count() - 1); // the grid takes the room below
    form->addWidget(Panel1);
    form->addWidget(m_grid, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto command = [this](const QString& actionName, const QString& text, QKeySequence key) {
        auto* action = new QAction(text, this);
        action->setObjectName(actionName);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetShortcut); // the keys are the form's own
        PopupMenu1->addAction(action);
        return action;
    };
    OK1 = command(QStringLiteral("OK1"), QStringLiteral("&OK"), QKeySequence(Qt::Key_Return));
    Cancela1 = command(QStringLiteral("Cancela1"), QStringLiteral("&Cancela"),
                       QKeySequence(Qt::Key_Escape));
    Localizar1 = command(QStringLiteral("Localizar1"), QStringLiteral("&Localizar"),
                         QKeySequence(Qt::Key_F3));

    // The lambdas resolve virtual handlers at the time of the click, when the derived dialog is
    // complete; B_LocalizaClick has no body in this class.
    ui::connectGuarded(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(); });
    ui::connectGuarded(B_Cancela, &QToolButton::clicked, this, [this] { B_CancelaClick(); });
    ui::connectGuarded(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(); });
    ui::connectGuarded(OK1, &QAction::triggered, this, [this] { B_OKClick(); });
    ui::connectGuarded(Cancela1, &QAction::triggered, this, [this] { B_CancelaClick(); });
    ui::connectGuarded(Localizar1, &QAction::triggered, this, [this] { B_LocalizaClick(); });
    ui::connectGuarded(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
                       [this](int column) { DBGrid1TitleClick(column); });
    ui::connectGuarded(m_grid, &QTableView::doubleClicked, this,
                       [this](const QModelIndex& index) { DBGrid1DblClick(index); });

    m_keyPreview = new forms::KeyPreview(this, [this](QKeyEvent* e) { return FormKeyPress(e); });
}

SearchDialog::~SearchDialog() = default;

int SearchDialog::currentRow() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Ignores a row outside those read so far, including row 0 of an empty grid. The current cell is
// put in the first visible column: with columns 0 and 1 hidden it is column 2, and with all hidden
// the last one. The model is asked of the view, so a dialog may put a model other than m_rows on
// the grid.
void SearchDialog::goToRow(int row)
{
    QAbstractItemModel* model = m_grid->model();
    if (row < 0 || row >= model->rowCount())
        return;
    int column = 0;
    while (column < model->columnCount() - 1 && m_grid->isColumnHidden(column))
        ++column;
    m_grid->setCurrentIndex(model->index(row, column));
}

void SearchDialog::B_OKClick()
{
    accept();
}

void SearchDialog::B_CancelaClick()
{
    reject();
}

// The order matters: RowsShown may hide or bind columns, which both the fitting and goToRow's
// search for a visible column depend on. Widths are fitted only when the field names differ from
// the last time, so sorting the same result keeps widths the user has set. changingRows calls this
// from a destructor, so an exception leaving it, or leaving an override of RowsShown or
// fitColumns, would end the program.
void SearchDialog::reloadRows()
{
    m_rows->reload();
    RowsShown();
    if (m_rows->fieldNames() != m_fittedColumns) {
        m_fittedColumns = m_rows->fieldNames();
        fitColumns();
    }
    showWhetherEmpty();
    goToRow(0);
}

void SearchDialog::fitColumns()
{
    m_grid->resizeColumnsToContents();
}

void SearchDialog::showWhetherEmpty()
{
    // No rows yet is not proof of an empty result; the model must also have reached the end of the
    // query.
    m_emptyNotice->setVisible(Query.isActive() && m_rows->rowCount() == 0 && m_rows->atEnd());
}

// Reading two rows is enough to tell a single match from several. With no row at all, goToRow does
// nothing and the result is false. The confirming path does not move the current row, so it
// depends on an earlier reloadRows having set it.
bool SearchDialog::quickPick()
{
    m_rows->fetchRows(2);
    if (m_rows->rowCount() == 1) {
        B_OKClick();
        return true;
    }
    goToRow(0);
    return false;
}

// The grid's row number is used on m_rows directly, so any other model on the grid must keep the
// same row order.
QVariant SearchDialog::currentValue(int column) const
{
    return m_rows->value(currentRow(), column);
}

// Needs the query open, as the limit is its field count: with 5 columns, 1 to 5 pass while 0 and 6
// throw.
void SearchDialog::checkResultField(int column, const QString& parameter) const
{
    const int columns = Query.fieldCount();
    if (column < 1 || column > columns)
        throw std::out_of_range(QStringLiteral("%1 %2 fora das colunas da pesquisa (1 a %3).")
                                    .arg(parameter)
                                    .arg(column)
                                    .arg(columns)
                                    .toStdString());
}

void SearchDialog::contextMenuEvent(QContextMenuEvent* event)
{
    PopupMenu1->popup(event->globalPos());
}

void SearchDialog::showEvent(QShowEvent* event)
{
    TF_Global_Form5::showEvent(event);
    ui::guard([this] { FormShow(); });
}

void SearchDialog::DBGrid1TitleClick(int column)
{
    // Taken before the query is changed, while the column number still matches the fields on show.
    // It counts m_rows' fields, so a grid with its own column layout needs an override.
    const QString field = m_rows->fieldName(column);
    changingRows([&] { TF_Consult_Form5::CliqueTitulo(Query, field); });
}

void SearchDialog::DBGrid1DblClick(const QModelIndex&)
{
    B_OKClick();
}

void SearchDialog::centreOnScreen()
{
    // With an available area of 1920 by 1040 at the origin and a 600 by 400 dialog, the centres
    // are (959, 519) and (299, 199), which moves the dialog to (660, 320).
    if (const QScreen* where = screen())
        move(where->availableGeometry().center() - rect().center());
}

// F3 is consumed even while searching is disabled, so it goes no further. With enterConfirms
// false, Enter is left to the caller.
bool SearchDialog::commandKey(QKeyEvent* event, bool enterConfirms)
{
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        if (searchEnabled())
            B_LocalizaClick();
        return true;
    }
    if (enterConfirms && isEnter(event)) {
        B_OKClick();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        B_CancelaClick();
        return true;
    }
    return false;
}

// A dialog that also confirms on Enter has to call this before commandKey, or Enter in the panel
// would confirm instead of searching.
bool SearchDialog::searchPanelEnter(QKeyEvent* event)
{
    QWidget* focused = focusWidget();
    if (!isEnter(event) || !focused || !Panel1->isAncestorOf(focused))
        return false;
    B_LocalizaClick();
    // The search may have closed the dialog, for instance through quickPick, and then the focus
    // stays alone.
    if (isVisible())
        grid()->setFocus();
    return true;
}

bool SearchDialog::searchEnabled() const
{
    return Localizar1->isEnabled();
}

bool SearchDialog::isEnter(const QKeyEvent* event)
{
    // The keypad's Enter carries KeypadModifier, which is masked out so that it counts as a plain
    // Enter; Shift+Enter does not count.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           mods == Qt::NoModifier;
}

} // namespace search

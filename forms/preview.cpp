/*
 * Shows a report in a dialog with paging, zoom, printing, thumbnails and a find bar, which all
 * work on one viewer, ppViewer1. Execute binds the caller's report and opens the window; FormShow
 * then focuses the page box NumEdit1, and that focus starts the generation through NumEdit1Enter.
 * The viewer answers by signals, which refresh the page number, the status line, the cancel button
 * and the find status. NumEdit1KeyDown turns keys pressed in the page box into scrolling and
 * paging, so the paging buttons refuse the focus, and the zoom list and the find bar hand it back.
 */
#include "preview.h"

#include "guard.h"
#include "numedit.h"
#include "pagethumbnails.h"
#include "report.h"
#include "reportviewer.h"
#include "toolbarstrip.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

// A QPointer, so it turns null by itself when the window it points to is destroyed; test it before
// use.
QPointer<TF_Preview> F_Preview;

namespace
{

constexpr QSize toolButtonSize{87, 50};
constexpr QSize pageButtonSize{25, 22};
// Page Up and Page Down scroll this many small steps within a page.
constexpr int pageScrollSteps = 10;

// The parent owns the button and its style supplies the icon. A button that took the focus would
// raise OnExit of the page box, and NumEdit1Exit would send the viewer to the number in the box
// before the click did its own paging.
QToolButton* pageButton(QWidget* parent, const QString& name, const QString& hint,
                        QStyle::StandardPixmap icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus); // paging leaves the focus in the page box
    button->setFixedSize(pageButtonSize);
    return button;
}

// Ctrl alone: without Shift, Alt or a mouse button.
bool ctrlAlone(const QKeyEvent& e)
{
    // The keypad flag is masked out because Home and End on the numeric keypad carry it: Ctrl+Home
    // there arrives as Control plus Keypad, and a plain comparison with ControlModifier would
    // fail.
    return (e.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier &&
           QGuiApplication::mouseButtons() == Qt::NoButton;
}

} // namespace

// The order matters. The toolbar and the viewer are built before the signal connections, which
// need their senders to exist, and the viewer comes before the thumbnails and the find bar, which
// both use it. The connections come last, so the initial values set while building reach no
// handler.
TF_Preview::TF_Preview(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);

    buildToolBar();

    ppViewer1 = new report::ReportViewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->setBackgroundColor(palette().color(QPalette::Dark));
    ppViewer1->setPageColor(palette().color(QPalette::Base));
    ppViewer1->setDeadSpace(30);
    ppViewer1->setZoomPercentage(100);
    // Page width matches entry 0 of the zoom list, which FormShow selects with the list's signals
    // blocked. Change one and the other has to follow, or the list shows a zoom that is not in
    // effect.
    ppViewer1->setZoomSetting(report::ReportViewer::ZoomSetting::PageWidth);
    // The report is made on a thread of the viewer's: its failure arrives here once, and the
    // next time the page box gets the focus the generation is tried again.
    ppViewer1->errorHandler = [this](std::exception_ptr error) {
        // Cleared before the rethrow, so that NumEdit1Enter can start a new run however the error
        // is then handled. The exception arrives as a pointer because it comes from another
        // thread; rethrowing it makes it a normal exception again inside guard.
        m_executed = false;
        ui::guard([&] { std::rethrow_exception(error); });
    };

    ppMiniaturas = new report::PageThumbnails(this);
    ppMiniaturas->setObjectName(QStringLiteral("ppMiniaturas"));
    ppMiniaturas->setViewer(ppViewer1);
    // Starts hidden to agree with the unchecked B_Miniaturas; from then on the button's toggled
    // signal alone sets the visibility.
    ppMiniaturas->hide();

    buildFindBar();

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    auto* statusLayout = new QHBoxLayout(Panel1);
    statusLayout->setContentsMargins(4, 0, 4, 0);
    statusLayout->addWidget(L_Status);

    // Hidden widgets take no room in a layout, so the find bar and the thumbnails give their space
    // back to the viewer when they are closed. The stretch factors of 1 hand all spare room to the
    // viewer.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(Panel_Localiza);
    auto* pages = new QHBoxLayout;
    pages->setSpacing(0);
    pages->addWidget(ppMiniaturas);
    pages->addWidget(ppViewer1, 1);
    layout->addLayout(pages, 1);
    layout->addWidget(Panel1);

    buildMenu();

    ui::connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    ui::connectGuarded(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(); });
    ui::connectGuarded(SpeedButton3, &QToolButton::clicked, this,
                       [this] { ppViewer1->firstPage(); });
    ui::connectGuarded(SpeedButton4, &QToolButton::clicked, this,
                       [this] { ppViewer1->priorPage(); });
    ui::connectGuarded(SpeedButton5, &QToolButton::clicked, this,
                       [this] { ppViewer1->nextPage(); });
    ui::connectGuarded(SpeedButton6, &QToolButton::clicked, this,
                       [this] { ppViewer1->lastPage(); });
    ui::connectGuarded(NumEdit1, &TNumEdit::OnEnter, this, [this] { NumEdit1Enter(); });
    ui::connectGuarded(NumEdit1, &TNumEdit::OnExit, this, [this] { NumEdit1Exit(); });
    ui::connectGuarded(NumEdit1, &TNumEdit::OnKeyDown, this,
                       [this](QKeyEvent* e) { NumEdit1KeyDown(e); });
    // Connected after the list was filled: adding the first item moves the index from -1 to 0, and
    // the handler would otherwise run during construction.
    ui::connectGuarded(AdrockComboBox1, &QComboBox::currentIndexChanged, this,
                       [this] { AdrockComboBox1Change(); });
    ui::connectGuarded(ppViewer1, &report::ReportViewer::pageChanged, this,
                       [this] { ppViewer1PageChange(); });
    ui::connectGuarded(ppViewer1, &report::ReportViewer::statusChanged, this,
                       [this] { ppViewer1StatusChange(); });
    ui::connectGuarded(B_Cancela, &QToolButton::clicked, this, [this] { ppViewer1->cancel(); });
    ui::connectGuarded(B_Localiza, &QToolButton::clicked, this, [this] { openFind(); });
    ui::connectGuarded(B_Miniaturas, &QToolButton::toggled, this,
                       [this](bool on) { ppMiniaturas->setVisible(on); });
    // A cancelled report closes without a message; the pages already made go with it.
    ui::connectGuarded(ppViewer1, &report::ReportViewer::cancelled, this, [this] { close(); });
}

// Nothing to delete by hand: the widgets, the menu and the actions are children of the dialog, and
// Qt deletes them with it.
TF_Preview::~TF_Preview() = default;

// Creates the toolbar's widgets and stores them in members, but connects nothing; the constructor
// does that and also puts ToolBar1 into the window's layout.
void TF_Preview::buildToolBar()
{
    ToolBar1 = new QFrame(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(55);
    ToolBar1->setFrameShape(QFrame::StyledPanel);
    auto* items = new QHBoxLayout(ToolBar1);
    items->setContentsMargins(2, 2, 2, 2);
    items->setSpacing(2);

    B_Sair = forms::makeSpeedButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                    QStringLiteral("Fechar a janela"), toolButtonSize);
    B_Imprime =
        forms::makeSpeedButton(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                               QStringLiteral("Imprimir o relatório"), toolButtonSize);
    B_Cancela = forms::makeSpeedButton(
        ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancelar"),
        QStringLiteral("Interromper a geração do relatório"), toolButtonSize);
    // Enabled by ppViewer1StatusChange only while the viewer reports that it is generating.
    B_Cancela->setEnabled(false);
    items->addWidget(B_Sair);
    items->addWidget(B_Imprime);
    B_Localiza =
        forms::makeSpeedButton(ToolBar1, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                               QStringLiteral("Localizar no relatório (Ctrl+F)"), toolButtonSize);
    B_Miniaturas = forms::makeSpeedButton(
        ToolBar1, QStringLiteral("B_Miniaturas"), QStringLiteral("&Miniaturas"),
        QStringLiteral("Mostrar as miniaturas das páginas"), toolButtonSize);
    B_Miniaturas->setCheckable(true);
    items->addWidget(B_Cancela);
    items->addWidget(B_Localiza);
    items->addWidget(B_Miniaturas);
    items->addWidget(forms::makeDivider(ToolBar1, QStringLiteral("ToolButton7")));

    Panel2 = new QGroupBox(QStringLiteral("Paginação"), ToolBar1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    SpeedButton3 = pageButton(Panel2, QStringLiteral("SpeedButton3"),
                              QStringLiteral("Primeira página"), QStyle::SP_MediaSkipBackward);
    SpeedButton4 = pageButton(Panel2, QStringLiteral("SpeedButton4"),
                              QStringLiteral("Página anterior"), QStyle::SP_MediaSeekBackward);
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setAlignment(TNumEdit::taCenter);
    // With 0 decimals the box rejects the separator key, so only whole page numbers can be typed.
    // MinValue and MaxValue stay at 0, which turns the range check off: the focus can leave with
    // any number in the box.
    NumEdit1->setDecimals(0);
    // Grouping shows only while the box is without the focus; during editing the number stands
    // plain.
    NumEdit1->setShowSeparator(true);
    NumEdit1->setValue(1);
    // Wide enough for six digits: typed input stops at what the box shows, and the viewer goes
    // to the nearest page it has.
    NumEdit1->setFixedWidth(56);
    SpeedButton5 = pageButton(Panel2, QStringLiteral("SpeedButton5"),
                              QStringLiteral("Próxima página"), QStyle::SP_MediaSeekForward);
    SpeedButton6 = pageButton(Panel2, QStringLiteral("SpeedButton6"),
                              QStringLiteral("Última página"), QStyle::SP_MediaSkipForward);
    auto* paging = new QHBoxLayout(Panel2);
    paging->setContentsMargins(4, 0, 4, 2);
    paging->setSpacing(1);
    // The casts give the braced list a single element type, without which the loop does not
    // compile. The order of the list is the order on screen.
    for (QWidget* w : {static_cast<QWidget*>(SpeedButton3), static_cast<QWidget*>(SpeedButton4),
                       static_cast<QWidget*>(NumEdit1), static_cast<QWidget*>(SpeedButton5),
                       static_cast<QWidget*>(SpeedButton6)})
        paging->addWidget(w);
    items->addWidget(Panel2);

    Panel3 = new QGroupBox(QStringLiteral("Zoom"), ToolBar1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setEditable(false);
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    // AdrockComboBox1Change recognises the entries by their text, so a caption changed here must
    // be changed there as well. A new entry of the form "200%" needs no further code, since the
    // number is read from the caption. The page width entry has to stay first, because FormShow
    // selects index 0.
    AdrockComboBox1->addItems({QStringLiteral("Largura da Página"),
                               QStringLiteral("Página Inteira"), QStringLiteral("Tamanho Normal"),
                               QStringLiteral("10%"), QStringLiteral("25%"), QStringLiteral("50%"),
                               QStringLiteral("75%"), QStringLiteral("100%"),
                               QStringLiteral("150%")});
    auto* zoom = new QHBoxLayout(Panel3);
    zoom->setContentsMargins(4, 0, 4, 2);
    zoom->addWidget(AdrockComboBox1);
    items->addWidget(Panel3);
    items->addStretch(1);
}

void TF_Preview::buildMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Makes an action owned by the dialog and returns it for the caller to connect. With inMenu
    // false it has a shortcut but no entry in the menu.
    const auto item = [this](const QString& name, const QString& caption, QKeySequence key,
                             bool inMenu = true) {
        auto* action = new QAction(caption, this);
        action->setObjectName(name);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        if (inMenu)
            PopupMenu1->addAction(action);
        addAction(action); // the shortcut works while the menu is closed
        return action;
    };
    Imprime1 = item(QStringLiteral("Imprime1"), QStringLiteral("Imprime"),
                    QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu1->addSeparator();
    Irparapgina1 = item(QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."),
                        QKeySequence(Qt::CTRL | Qt::Key_G));
    // An ordinary line edit claims Ctrl+Z for undo. The page box gives it up: TNumEdit maps Z to
    // 26, a control code that is neither Backspace nor a clipboard key, and ignores the shortcut
    // override, so this shortcut fires while the box has the focus.
    Zoom1 =
        item(QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    PopupMenu1->addSeparator();
    Sair1 = item(QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape));
    // The find keys work in the whole window; the menu keeps its four items.
    Localizar1 = item(QStringLiteral("Localizar1"), QStringLiteral("Localizar ..."),
                      QKeySequence(Qt::CTRL | Qt::Key_F), false);
    LocalizarProxima1 =
        item(QStringLiteral("LocalizarProxima1"), QStringLiteral("Localizar a próxima"),
             QKeySequence(Qt::Key_F3), false);
    LocalizarAnterior1 =
        item(QStringLiteral("LocalizarAnterior1"), QStringLiteral("Localizar a anterior"),
             QKeySequence(Qt::SHIFT | Qt::Key_F3), false);

    // Goes through click() rather than the handler, so the key and the menu do exactly what the
    // button does, and nothing while the button is disabled.
    ui::connectGuarded(Imprime1, &QAction::triggered, this, [this] { B_Imprime->click(); });
    ui::connectGuarded(Irparapgina1, &QAction::triggered, this, [this] { NumEdit1->setFocus(); });
    ui::connectGuarded(Zoom1, &QAction::triggered, this, [this] { AdrockComboBox1->setFocus(); });
    ui::connectGuarded(Sair1, &QAction::triggered, this, [this] { B_Sair->click(); });
    ui::connectGuarded(Localizar1, &QAction::triggered, this, [this] { openFind(); });
    ui::connectGuarded(LocalizarProxima1, &QAction::triggered, this, [this] {
        // With the bar closed or the word blank there is nothing to repeat, so the key opens the
        // bar instead. A word of spaces only trims to empty and counts as blank.
        if (Panel_Localiza->isHidden() || E_Localiza->text().trimmed().isEmpty())
            openFind();
        else
            ppViewer1->findNext();
    });
    ui::connectGuarded(LocalizarAnterior1, &QAction::triggered, this, [this] {
        if (Panel_Localiza->isHidden() || E_Localiza->text().trimmed().isEmpty())
            openFind();
        else
            ppViewer1->findPrevious();
    });
}

// The find bar: the word, previous and next, the two options and what the search has reached.
// The word is looked for as it is typed; Enter goes to the next match.
void TF_Preview::buildFindBar()
{
    // The viewer must exist before this runs, because its findChanged signal is connected at the
    // end.
    Panel_Localiza = new QFrame(this);
    Panel_Localiza->setObjectName(QStringLiteral("Panel_Localiza"));
    Panel_Localiza->setFrameShape(QFrame::StyledPanel);
    auto* bar = new QHBoxLayout(Panel_Localiza);
    bar->setContentsMargins(6, 3, 6, 3);
    auto* caption = new QLabel(QStringLiteral("Localizar:"), Panel_Localiza);
    E_Localiza = new QLineEdit(Panel_Localiza);
    E_Localiza->setObjectName(QStringLiteral("E_Localiza"));
    E_Localiza->setFixedWidth(220);
    E_Localiza->setClearButtonEnabled(true);
    // Lets eventFilter see the keys of the field before the field does, which is how Esc is caught
    // there.
    E_Localiza->installEventFilter(this);
    caption->setBuddy(E_Localiza);
    const auto button = [this](const QString& name, const QString& hint,
                               QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(Panel_Localiza);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setIcon(style()->standardIcon(icon));
        b->setAutoRaise(true);
        // Without the focus policy a click would take the caret out of the word; the two check
        // boxes refuse the focus for the same reason.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    B_LocalizaAnterior =
        button(QStringLiteral("B_LocalizaAnterior"),
               QStringLiteral("Ocorrência anterior (Shift+F3)"), QStyle::SP_ArrowUp);
    B_LocalizaProxima = button(QStringLiteral("B_LocalizaProxima"),
                               QStringLiteral("Próxima ocorrência (F3)"), QStyle::SP_ArrowDown);
    CB_Maiusculas = new QCheckBox(QStringLiteral("maiúsculas/minúsculas"), Panel_Localiza);
    CB_Maiusculas->setObjectName(QStringLiteral("CB_Maiusculas"));
    CB_Maiusculas->setFocusPolicy(Qt::NoFocus);
    CB_SemAcentos = new QCheckBox(QStringLiteral("sem acentos"), Panel_Localiza);
    CB_SemAcentos->setObjectName(QStringLiteral("CB_SemAcentos"));
    CB_SemAcentos->setFocusPolicy(Qt::NoFocus);
    L_Localiza = new QLabel(Panel_Localiza);
    L_Localiza->setObjectName(QStringLiteral("L_Localiza"));
    L_Localiza->setMinimumWidth(380); // a longer status does not move the bar's items
    B_FechaLocaliza = button(QStringLiteral("B_FechaLocaliza"),
                             QStringLiteral("Fechar a busca (Esc)"), QStyle::SP_DialogCloseButton);
    for (QWidget* w :
         {static_cast<QWidget*>(caption), static_cast<QWidget*>(E_Localiza),
          static_cast<QWidget*>(B_LocalizaAnterior), static_cast<QWidget*>(B_LocalizaProxima),
          static_cast<QWidget*>(CB_Maiusculas), static_cast<QWidget*>(CB_SemAcentos),
          static_cast<QWidget*>(L_Localiza)})
        bar->addWidget(w);
    bar->addStretch(1);
    bar->addWidget(B_FechaLocaliza);
    // An explicit hide survives the showing of the dialog, so the bar stays closed until openFind
    // shows it.
    Panel_Localiza->hide();

    ui::connectGuarded(E_Localiza, &QLineEdit::textChanged, this, [this] { findAgain(); });
    ui::connectGuarded(E_Localiza, &QLineEdit::returnPressed, this,
                       [this] { ppViewer1->findNext(); });
    ui::connectGuarded(CB_Maiusculas, &QCheckBox::toggled, this, [this] { findAgain(); });
    ui::connectGuarded(CB_SemAcentos, &QCheckBox::toggled, this, [this] { findAgain(); });
    ui::connectGuarded(B_LocalizaProxima, &QToolButton::clicked, this,
                       [this] { ppViewer1->findNext(); });
    ui::connectGuarded(B_LocalizaAnterior, &QToolButton::clicked, this,
                       [this] { ppViewer1->findPrevious(); });
    ui::connectGuarded(B_FechaLocaliza, &QToolButton::clicked, this, [this] { closeFind(); });
    ui::connectGuarded(ppViewer1, &report::ReportViewer::findChanged, this,
                       [this] { L_Localiza->setText(ppViewer1->findStatus()); });
}

// The bar is shown first, since a hidden field cannot take the focus. Taking the focus from the
// page box raises its OnExit, so the viewer is also sent to the page number standing there. The
// old word is selected, and typing replaces it.
void TF_Preview::openFind()
{
    Panel_Localiza->show();
    E_Localiza->setFocus();
    E_Localiza->selectAll();
}

// Closes the find bar: the highlights go, the focus goes back to the page box.
void TF_Preview::closeFind()
{
    // Hiding the bar while its field has the focus makes Qt pass the focus on along the tab order;
    // the explicit setFocus at the end settles where it lands. The page box then raises OnEnter,
    // which starts a run only if m_executed is false.
    Panel_Localiza->hide();
    ppViewer1->clearFind();
    NumEdit1->setFocus();
}

void TF_Preview::findAgain()
{
    // The two options go by position, capitals first and accents second; exchanged, they would
    // still compile. An emptied field comes through here too, as a search for an empty text.
    ppViewer1->find(E_Localiza->text(), {CB_Maiusculas->isChecked(), CB_SemAcentos->isChecked()});
}

// Esc in the find bar closes the bar, not the window.
bool TF_Preview::eventFilter(QObject* watched, QEvent* event)
{
    // Qt offers a key first as ShortcutOverride. Accepting that keeps the Esc shortcut of Sair1
    // from firing and brings the key back as a KeyPress, and only then is the bar closed; closing
    // it on the first event would move the focus before the key press was delivered. The type is
    // tested before the casts, which hold only for key events.
    if (watched == E_Localiza &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        event->accept();
        if (event->type() == QEvent::KeyPress)
            closeFind();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Passes the address, so the report stays the caller's and must outlive its use by the viewer. The
// call that starts the generation comes later, when the page box gets the focus.
void TF_Preview::bind(report::Report& report)
{
    ppViewer1->setReport(&report);
}

void TF_Preview::Execute(report::Report& report)
{
    // Must precede exec, which returns only when the window closes: the showing of the window, the
    // first focus and the start of the generation all happen inside it.
    bind(report);
    exec();
    ppViewer1->stop(); // the report is the caller's: no run may outlive the window
}

void TF_Preview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Running FormShow for them would clear m_executed and reset the zoom list in the
    // middle of a session.
    if (!event->spontaneous())
        ui::guard([this] { FormShow(); });
}

void TF_Preview::FormShow()
{
    // Cleared before the focus is set, because the focus raises OnEnter and NumEdit1Enter does
    // nothing while the flag is true.
    m_executed = false;
    {
        // Keeps the selection from running AdrockComboBox1Change, which would set the zoom and
        // move the focus. The inner braces end the blocking before the focus is set.
        const QSignalBlocker quiet(AdrockComboBox1);
        AdrockComboBox1->setCurrentIndex(0);
    }
    NumEdit1->setFocus();
}

void TF_Preview::contextMenuEvent(QContextMenuEvent* event)
{
    // Returns at once, without waiting for a choice. TNumEdit does not treat a pop-up as leaving
    // the box, so opening the menu raises no OnExit and the viewer stays on its page.
    PopupMenu1->popup(event->globalPos());
}

void TF_Preview::B_SairClick()
{
    // Closing ends the exec in Execute, which then stops a run still in progress.
    close();
}

void TF_Preview::B_ImprimeClick()
{
    QPrinter printer(QPrinter::HighResolution);
    // A choosePrinter function, when set, takes the place of the print dialog; it receives the
    // printer to fill in and tells whether to go on. Otherwise the lambda is called on the spot,
    // and the dialog writes the user's choices into the same printer.
    const bool chosen = choosePrinter ? choosePrinter(printer) : [&] {
        QPrintDialog dialog(&printer, this);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        // The lower bound keeps the range valid before any page exists: 0 pages give 1 to 1
        // instead of 1 to 0, and 12 pages give 1 to 12.
        dialog.setMinMax(1, std::max(1, ppViewer1->pageCount()));
        return dialog.exec() == QDialog::Accepted;
    }();
    if (chosen)
        ppViewer1->print(printer);
}

// Runs each time the focus enters the page box, but only the first time starts the report;
// errorHandler and FormShow clear the flag to allow another start.
void TF_Preview::NumEdit1Enter()
{
    if (m_executed)
        return;
    ppViewer1->startGeneration(); // the window answers at once; page 1 shows when it is made
    // Set only after the start has returned: if startGeneration throws, the flag stays false and
    // the next focus tries again.
    m_executed = true;
}

// Serves both the leaving of the box and the Enter key. The value is clamped while it is still a
// double, because converting one outside the range of int is undefined: 1e12 becomes 2147483647.
// An empty box holds 0 and asks for page 0.
void TF_Preview::NumEdit1Exit()
{
    const double value = std::round(NumEdit1->Value());
    const double limit = std::numeric_limits<int>::max();
    ppViewer1->gotoPage(static_cast<int>(std::clamp(value, -limit, limit)));
}

// OnKeyDown is raised before the box handles the key, and nothing here swallows it, so Home both
// scrolls the page and moves the caret. Digits and other keys fall through to the box untouched.
void TF_Preview::NumEdit1KeyDown(QKeyEvent* event)
{
    QScrollBar* v = ppViewer1->verticalScrollBar();
    QScrollBar* h = ppViewer1->horizontalScrollBar();
    const bool ctrl = ctrlAlone(*event);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit();
        break;
    case Qt::Key_PageUp:
        if (v->value() != 0) {
            // The scroll bar limits the value to its own range, so the ends are reached exactly:
            // with a single step of 20, going up from 150 asks for -50 and gets 0. The next Page
            // Up then meets the test for 0 and turns the page.
            v->setValue(v->value() - pageScrollSteps * v->singleStep());
        } else {
            ppViewer1->priorPage();
            v->setValue(v->maximum());
        }
        break;
    case Qt::Key_PageDown:
        // A page that fits the window has a maximum of 0, so value and maximum are equal at once
        // and the key turns the page without scrolling.
        if (v->value() == v->maximum()) {
            ppViewer1->nextPage();
            v->setValue(0);
        } else {
            v->setValue(v->value() + pageScrollSteps * v->singleStep());
        }
        break;
    case Qt::Key_Home:
        // Only Ctrl by itself changes the page; Ctrl+Shift+Home scrolls to the top like plain
        // Home.
        if (ctrl)
            ppViewer1->firstPage();
        else
            v->setValue(0);
        break;
    case Qt::Key_End:
        if (ctrl)
            ppViewer1->lastPage();
        else
            v->setValue(v->maximum());
        break;
    case Qt::Key_Up:
        v->setValue(v->value() - v->singleStep());
        break;
    case Qt::Key_Down:
        v->setValue(v->value() + v->singleStep());
        break;
    case Qt::Key_Left:
        h->setValue(h->value() - h->singleStep());
        break;
    case Qt::Key_Right:
        h->setValue(h->value() + h->singleStep());
        break;
    default:
        break;
    }
}

void TF_Preview::AdrockComboBox1Change()
{
    const QString item = AdrockComboBox1->currentText();
    if (item == QStringLiteral("Largura da Página")) {
        ppViewer1->setZoomSetting(report::ReportViewer::ZoomSetting::PageWidth);
    } else if (item == QStringLiteral("Página Inteira")) {
        ppViewer1->setZoomSetting(report::ReportViewer::ZoomSetting::WholePage);
    } else if (item == QLatin1String("Tamanho Normal")) {
        ppViewer1->setZoomPercentage(100);
    } else if (item.endsWith(QLatin1Char('%'))) {
        bool ok = false;
        // The percent sign is cut off before the conversion: "150%" gives "150" and then 150. A
        // caption without a whole number in front of the sign leaves the zoom as it is.
        const int percent = item.chopped(1).toInt(&ok);
        if (ok)
            ppViewer1->setZoomPercentage(percent);
    }
    // Back to the page box, so that the arrow and page keys scroll the report again instead of
    // changing the zoom entry.
    NumEdit1->setFocus();
}

void TF_Preview::ppViewer1PageChange()
{
    // Writing the value raises neither OnEnter nor OnExit, so the number does not come back as a
    // gotoPage call. While the box has the focus the write replaces a half-typed number and
    // selects the new one, so the next digit starts afresh.
    NumEdit1->setValue(ppViewer1->absolutePageNo());
}

void TF_Preview::ppViewer1StatusChange()
{
    L_Status->setText(ppViewer1->statusText());
    // Reads the state anew at each status change, so the button turns itself off once a status
    // change finds the run over.
    B_Cancela->setEnabled(ppViewer1->isGenerating());
}

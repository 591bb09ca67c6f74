#include "preview.h"

#include "guard.h"
#include "numedit.h"
#include "report.h"
#include "reportviewer.h"
#include "toolbarstrip.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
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

QPointer<TF_Preview> F_Preview;

namespace
{

constexpr QSize toolButtonSize{87, 50};
constexpr QSize pageButtonSize{25, 22};
// Page Up and Page Down scroll this many small steps within a page.
constexpr int pageScrollSteps = 10;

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
    return (e.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier &&
           QGuiApplication::mouseButtons() == Qt::NoButton;
}

} // namespace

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
    ppViewer1->setZoomSetting(report::ReportViewer::ZoomSetting::PageWidth);
    // The report is made on a thread of the viewer's: its failure arrives here once, and the
    // next time the page box gets the focus the generation is tried again.
    ppViewer1->errorHandler = [this](std::exception_ptr error) {
        m_executed = false;
        ui::guard([&] { std::rethrow_exception(error); });
    };

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    auto* statusLayout = new QHBoxLayout(Panel1);
    statusLayout->setContentsMargins(4, 0, 4, 0);
    statusLayout->addWidget(L_Status);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(ppViewer1, 1);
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
    ui::connectGuarded(AdrockComboBox1, &QComboBox::currentIndexChanged, this,
                       [this] { AdrockComboBox1Change(); });
    ui::connectGuarded(ppViewer1, &report::ReportViewer::pageChanged, this,
                       [this] { ppViewer1PageChange(); });
    ui::connectGuarded(ppViewer1, &report::ReportViewer::statusChanged, this,
                       [this] { ppViewer1StatusChange(); });
    ui::connectGuarded(B_Cancela, &QToolButton::clicked, this, [this] { ppViewer1->cancel(); });
    // A cancelled report closes without a message; the pages already made go with it.
    ui::connectGuarded(ppViewer1, &report::ReportViewer::cancelled, this, [this] { close(); });
}

TF_Preview::~TF_Preview() = default;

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
    B_Cancela->setEnabled(false);
    items->addWidget(B_Sair);
    items->addWidget(B_Imprime);
    items->addWidget(B_Cancela);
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
    NumEdit1->setDecimals(0);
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
    const auto item = [this](const QString& name, const QString& caption, QKeySequence key) {
        auto* action = new QAction(caption, this);
        action->setObjectName(name);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        PopupMenu1->addAction(action);
        addAction(action); // the shortcut works while the menu is closed
        return action;
    };
    Imprime1 = item(QStringLiteral("Imprime1"), QStringLiteral("Imprime"),
                    QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu1->addSeparator();
    Irparapgina1 = item(QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."),
                        QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 =
        item(QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    PopupMenu1->addSeparator();
    Sair1 = item(QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape));

    ui::connectGuarded(Imprime1, &QAction::triggered, this, [this] { B_Imprime->click(); });
    ui::connectGuarded(Irparapgina1, &QAction::triggered, this, [this] { NumEdit1->setFocus(); });
    ui::connectGuarded(Zoom1, &QAction::triggered, this, [this] { AdrockComboBox1->setFocus(); });
    ui::connectGuarded(Sair1, &QAction::triggered, this, [this] { B_Sair->click(); });
}

void TF_Preview::bind(report::Report& report)
{
    ppViewer1->setReport(&report);
}

void TF_Preview::Execute(report::Report& report)
{
    bind(report);
    exec();
    ppViewer1->stop(); // the report is the caller's: no run may outlive the window
}

void TF_Preview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        ui::guard([this] { FormShow(); });
}

void TF_Preview::FormShow()
{
    m_executed = false;
    {
        const QSignalBlocker quiet(AdrockComboBox1);
        AdrockComboBox1->setCurrentIndex(0);
    }
    NumEdit1->setFocus();
}

void TF_Preview::contextMenuEvent(QContextMenuEvent* event)
{
    PopupMenu1->popup(event->globalPos());
}

void TF_Preview::B_SairClick()
{
    close();
}

void TF_Preview::B_ImprimeClick()
{
    QPrinter printer(QPrinter::HighResolution);
    const bool chosen = choosePrinter ? choosePrinter(printer) : [&] {
        QPrintDialog dialog(&printer, this);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setMinMax(1, std::max(1, ppViewer1->pageCount()));
        return dialog.exec() == QDialog::Accepted;
    }();
    if (chosen)
        ppViewer1->print(printer);
}

void TF_Preview::NumEdit1Enter()
{
    if (m_executed)
        return;
    ppViewer1->startGeneration(); // the window answers at once; page 1 shows when it is made
    m_executed = true;
}

void TF_Preview::NumEdit1Exit()
{
    const double value = std::round(NumEdit1->Value());
    const double limit = std::numeric_limits<int>::max();
    ppViewer1->gotoPage(static_cast<int>(std::clamp(value, -limit, limit)));
}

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
            v->setValue(v->value() - pageScrollSteps * v->singleStep());
        } else {
            ppViewer1->priorPage();
            v->setValue(v->maximum());
        }
        break;
    case Qt::Key_PageDown:
        if (v->value() == v->maximum()) {
            ppViewer1->nextPage();
            v->setValue(0);
        } else {
            v->setValue(v->value() + pageScrollSteps * v->singleStep());
        }
        break;
    case Qt::Key_Home:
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
        const int percent = item.chopped(1).toInt(&ok);
        if (ok)
            ppViewer1->setZoomPercentage(percent);
    }
    NumEdit1->setFocus();
}

void TF_Preview::ppViewer1PageChange()
{
    NumEdit1->setValue(ppViewer1->absolutePageNo());
}

void TF_Preview::ppViewer1StatusChange()
{
    L_Status->setText(ppViewer1->statusText());
    B_Cancela->setEnabled(ppViewer1->isGenerating());
}

#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QPrinter;
class QFrame;
class QToolButton;
class TNumEdit;

namespace report
{
class PageThumbnails;
class Report;
class ReportViewer;
} // namespace report

// The window in which a report is shown before printing: the report viewer with a tool bar
// (close, print, cancel, find, page thumbnails, paging with the page box, zoom), a status line
// and keyboard paging in the page box. Ctrl+F (or B_Localiza) opens the find bar under the tool
// bar; F3 and Shift+F3 go to the next and previous match; Esc in the find bar closes it. The
// thumbnail strip (B_Miniaturas) is off until asked for. The report is generated once, the first
// time the page box gets the focus, which is when the window opens.
class TF_Preview : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Preview(QWidget* parent = nullptr);
    ~TF_Preview() override;

    QFrame* ToolBar1;
    QToolButton* B_Sair;
    QToolButton* B_Imprime;
    QToolButton* B_Cancela; // stops a report still being made, and closes the window
    QToolButton* B_Localiza;
    QToolButton* B_Miniaturas; // checkable: shows the thumbnail strip
    QGroupBox* Panel2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    TNumEdit* NumEdit1;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
    QGroupBox* Panel3;
    QComboBox* AdrockComboBox1;
    report::ReportViewer* ppViewer1;
    report::PageThumbnails* ppMiniaturas;
    QFrame* Panel_Localiza; // the find bar
    QLineEdit* E_Localiza;
    QToolButton* B_LocalizaAnterior;
    QToolButton* B_LocalizaProxima;
    QCheckBox* CB_Maiusculas;
    QCheckBox* CB_SemAcentos;
    QLabel* L_Localiza;
    QToolButton* B_FechaLocaliza;
    QWidget* Panel1;
    QLabel* L_Status;
    QMenu* PopupMenu1;
    QAction* Imprime1;
    QAction* Irparapgina1;
    QAction* Zoom1;
    QAction* Sair1;
    QAction* Localizar1;
    QAction* LocalizarProxima1;
    QAction* LocalizarAnterior1;

    // True once the report was generated into the viewer.
    bool Executed() const { return m_executed; }

    // Binds the report to the viewer and shows the window modally; returns when it closes. The
    // caller has set the report's device to the screen.
    void Execute(report::Report& report);
    // Binds the report without showing the window.
    void bind(report::Report& report);

    // Chooses the printer for B_Imprime; false cancels. The print dialog by default.
    std::function<bool(QPrinter& printer)> choosePrinter;

    void B_SairClick();
    void B_ImprimeClick();
    // Opens the find bar with the focus in its word.
    void openFind();
    void closeFind();

protected:
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void buildToolBar();
    void buildMenu();
    void buildFindBar();
    void findAgain();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormShow();
    void NumEdit1Enter();
    void NumEdit1Exit();
    void NumEdit1KeyDown(QKeyEvent* event);
    void AdrockComboBox1Change();
    void ppViewer1PageChange();
    void ppViewer1StatusChange();

    bool m_executed = false;
};

// The preview window made last.
extern QPointer<TF_Preview> F_Preview;

#pragma once

#include <QDialog>
#include <QString>
#include <exception>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

// The error dialog: every unhandled error of the library comes here through Translate, the
// exception handler of the library's application object. An ordinary message is translated by
// the database (kalmo.pkg_erro.mensagem_erro) and shown in a frameless window, the raw text one
// right-click away; a refused online accounting posting ("CTB_ONLINE") has its inconsistencies
// recorded, listed and cleared instead. One instance, F_Erro, created hidden at load.
class TF_Erro : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Erro(QWidget* parent = nullptr);
    ~TF_Erro() override;

    QLabel* Image1;        // background artwork, the whole window
    QLabel* Image2;        // icon artwork
    QPlainTextEdit* Memo1; // the translated message
    QToolButton* SpeedButton1;
    QMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1; // shortcut Enter, while the memo has the focus

    // The raw message of the error last shown.
    QString sMensagemTecnica;

    // The exception handler. Only the message text of E is read. A failure of the database
    // while translating leaves the handler (the dialog is then not shown).
    void Translate(const std::exception& E);

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    // The text the copy command puts on the clipboard.
    QString informacoesTecnicas() const;

    // Lists the recorded inconsistencies of a refused posting and returns when the user has
    // read them. The inconsistency list form sets it; while it is empty the recorded rows are
    // shown in a warning box instead.
    std::function<void()> mostraInconsistencias;

private:
    static QString frasePropria(const std::exception& E);
    static QString traduzNoBanco(const QString& mensagem);
    void traduzErroComum(const QString& mensagem, const QString& frase);
    void trataLancamentoRecusado();
    void setMemoText(const QString& text);
    QString memoLinesText() const; // each memo line followed by CR LF, as the memo holds it
};

extern TF_Erro* F_Erro;

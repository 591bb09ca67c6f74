#include "erro.h"

#include "application.h"
#include "database.h"
#include "error.h"
#include "messagebox.h"
#include "query.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBlock>
#include <QToolButton>
#include <stdexcept>

TF_Erro* F_Erro = nullptr;

namespace
{

const QColor navy(0x00, 0x00, 0x80);
const QString crlf = QStringLiteral("\r\n");

// The background: a white card with a navy frame (the window has no border of its own) and a
// blue panel on the left.
QPixmap drawBackground(QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF panel(0, 0, 142, size.height());
    QLinearGradient gradient(panel.topLeft(), panel.bottomRight());
    gradient.setColorAt(0, QColor(0x1f, 0x4e, 0x9c));
    gradient.setColorAt(1, QColor(0x0b, 0x22, 0x5a));
    p.fillRect(panel, gradient);
    // A few soft rings on the panel.
    p.setPen(QPen(QColor(255, 255, 255, 45), 6));
    p.drawEllipse(QPointF(30, 170), 70, 70);
    p.drawEllipse(QPointF(120, 40), 45, 45);
    p.setPen(QPen(QColor(255, 255, 255, 25), 3));
    p.drawEllipse(QPointF(70, 100), 100, 100);

    // A light rule under the icon's row and the frame.
    p.setPen(QPen(QColor(0xc8, 0xd3, 0xe8), 1));
    p.drawLine(QPointF(159, 66.5), QPointF(size.width() - 15, 66.5));
    p.setPen(QPen(navy, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, size.width() - 2, size.height() - 2));
    return pixmap;
}

// The icon: a warning triangle with an exclamation mark.
QPixmap drawIcon(QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width(), h = size.height();

    QPainterPath triangle;
    triangle.moveTo(w / 2, 4);
    triangle.lineTo(w - 3, h - 8);
    triangle.lineTo(3, h - 8);
    triangle.closeSubpath();
    QLinearGradient fill(0, 0, 0, h);
    fill.setColorAt(0, QColor(0xff, 0xd5, 0x4f));
    fill.setColorAt(1, QColor(0xf5, 0x9e, 0x0b));
    p.setPen(QPen(QColor(0xb4, 0x53, 0x09), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(triangle);

    p.setPen(Qt::NoPen);
    p.setBrush(navy);
    p.drawRoundedRect(QRectF(w / 2 - 3, 18, 6, 20), 3, 3);
    p.drawEllipse(QPointF(w / 2, 43), 3.5, 3.5);
    return pixmap;
}

QLabel* picture(QWidget* parent, const QRect& geometry, const QPixmap& pixmap)
{
    auto* label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setPixmap(pixmap);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setFixedSize(479, 208);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    Image1 = picture(this, rect(), drawBackground(size()));
    Image1->setObjectName(QStringLiteral("Image1"));
    Image2 = picture(this, QRect(164, 14, 53, 57), drawIcon(QSize(53, 57)));
    Image2->setObjectName(QStringLiteral("Image2"));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Text, navy);
    memoPalette.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(memoPalette);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("&OK"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    QPalette buttonPalette = SpeedButton1->palette();
    buttonPalette.setColor(QPalette::ButtonText, navy);
    SpeedButton1->setPalette(buttonPalette);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Fechar1->setShortcutContext(Qt::WidgetShortcut);
    Memo1->addAction(Fechar1); // the shortcut works while the memo has the focus
    connect(Copiarinformaestcnicas1, &QAction::triggered, this,
            [this] { Copiarinformaestcnicas1Click(); });
    connect(Fechar1, &QAction::triggered, this, [this] { SpeedButton1Click(); });
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(Memo1->viewport()->mapToGlobal(pos)); });

    setFocusProxy(Memo1);
}

TF_Erro::~TF_Erro()
{
    if (F_Erro == this)
        F_Erro = nullptr;
}

void TF_Erro::Translate(const std::exception& E)
{
    const QString mensagem = ui::exceptionText(E);
    if (mensagem.contains(QLatin1String("CTB_ONLINE"))) // case-sensitive on purpose
        trataLancamentoRecusado();
    else
        traduzErroComum(mensagem, frasePropria(E));
}

QString TF_Erro::frasePropria(const std::exception& E)
{
    const auto* erroBanco = dynamic_cast<const db::DatabaseError*>(&E);
    return erroBanco ? erroBanco->userMessage() : QString();
}

// The database's translation of an error text.
QString TF_Erro::traduzNoBanco(const QString& mensagem)
{
    try {
        db::Query query;
        query.setSqlText(
            QStringLiteral("SELECT kalmo.pkg_erro.mensagem_erro(:1) AS mensagem FROM DUAL"));
        query.paramByName(QStringLiteral("1")).setText(mensagem);
        query.open();
        return query.fieldByName(QStringLiteral("mensagem")).asText();
    } catch (const std::exception& segundo) {
        // Without the database there is no translation: this error leaves the handler and is
        // shown plainly. It carries the original message, which the user would lose otherwise.
        const QString texto = ui::exceptionText(segundo) + QStringLiteral("\n\n") +
                              QStringLiteral("Erro original: ") + mensagem;
        throw std::runtime_error(texto.toStdString());
    }
}

void TF_Erro::traduzErroComum(const QString& mensagem, const QString& frase)
{
    sMensagemTecnica = mensagem;
    QString traducao;
    const db::Database* banco = db::Database::findByName(QStringLiteral("Data_Base"));
    if (!frase.isEmpty()) {
        // A lost connection or a lock held elsewhere has its own sentence; the database that
        // would translate it may be gone.
        traducao = frase;
    } else if (!banco || !banco->connected()) {
        // No session to translate on (a refused hand-over): a query now would make the
        // component connect on its own from the deployment settings. The text is shown as is.
        traducao = mensagem;
    } else {
        traducao = traduzNoBanco(mensagem);
    }
    setMemoText(traducao);

    if (isVisible()) {
        // A further error while the dialog is open: the open dialog shows the newest one.
        raise();
        return;
    }
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Memo1->setFocus();
    exec();
}

void TF_Erro::trataLancamentoRecusado()
{
    // The database records why the posting was refused; an error here leaves at once.
    {
        db::Query grava;
        grava.setSqlText(QStringLiteral(
            "BEGIN KALMO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;"));
        grava.execSql();
    }

    auto zera = [] {
        db::Query limpa;
        limpa.setSqlText(
            QStringLiteral("BEGIN KALMO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; "
                           "DELETE FROM KALMO_FIS.INCONSISTENCIA_CONTABILIZACAO; END;"));
        limpa.execSql();
    };

    try {
        db::Query registradas;
        registradas.setSqlText(
            QStringLiteral("SELECT substr(descricao_erro, 1, 250) AS descricao "
                           "FROM KALMO_FIS.INCONSISTENCIA_CONTABILIZACAO ORDER BY data, especie"));
        registradas.open();
        if (registradas.recordCount() > 0) {
            if (mostraInconsistencias) {
                mostraInconsistencias();
            } else {
                QStringList linhas{QStringLiteral("Inconsistências Contábeis:")};
                for (registradas.first(); !registradas.eof(); registradas.next())
                    linhas << QStringLiteral("- ") +
                                  registradas.fieldByName(QStringLiteral("descricao")).asText();
                ui::warning(linhas.join(QLatin1Char('\n')));
            }
        }
    } catch (...) {
        // The recorded rows are cleared also when the list failed; the list's error is the one
        // that leaves.
        try {
            zera();
        } catch (...) {
        }
        throw;
    }
    zera();
}

void TF_Erro::SpeedButton1Click()
{
    done(QDialog::Accepted);
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    QGuiApplication::clipboard()->setText(informacoesTecnicas());
}

QString TF_Erro::informacoesTecnicas() const
{
    return QStringLiteral("****** Mensagem Exibida ******") + crlf + memoLinesText() + crlf + crlf +
           QStringLiteral("****** Mensagem Técnica ******") + crlf + sMensagemTecnica + crlf;
}

void TF_Erro::setMemoText(const QString& text)
{
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // a final line break ends the last line, it starts none
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

QString TF_Erro::memoLinesText() const
{
    const QString text = Memo1->toPlainText();
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n')).join(crlf) + crlf;
}

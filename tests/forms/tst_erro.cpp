// The error dialog as the library's exception handler, on both engines: an error thrown inside
// the guard reaches TF_Erro::Translate, which asks the host database for the text to show.

#include "application.h"
#include "database.h"
#include "erro.h"
#include "error.h"
#include "guard.h"
#include "query.h"
#include "testdb.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <stdexcept>

namespace
{

// A fresh host database reached through the alias "Data_Base", as after DBSync, and the dialog
// installed as the application object's exception handler.
struct Fixture {
    testsupport::AttachedDatabase db;
    TF_Erro dialog;

    explicit Fixture(const QString& engine) : db(engine)
    {
        ui::Application::ensure().setExceptionHandler(
            [this](const std::exception& e) { dialog.Translate(e); });
    }
    ~Fixture() { ui::Application::ensure().resetExceptionHandler(); }

    int inconsistencias()
    {
        return db.connection()
            .exec(QStringLiteral("SELECT COUNT(*) FROM KALMO_FIS.INCONSISTENCIA_CONTABILIZACAO"))
            .rows[0][0]
            .toInt();
    }
};

// Hands every modal window that opens while it lives to onModal, which must close it; closes
// it itself (and counts a time-out) when it is still open 5 s later.
class ModalWatcher : public QObject
{
public:
    std::function<void(QWidget*)> onModal;
    QList<QWidget*> seen;
    bool timedOut = false;

    explicit ModalWatcher(std::function<void(QWidget*)> handler) : onModal(std::move(handler))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) {
                m_since.invalidate();
                return;
            }
            if (!m_since.isValid()) {
                m_since.start();
                seen << modal;
                onModal(modal);
            } else if (m_since.elapsed() > 5000) {
                timedOut = true;
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        m_timer.start(20);
    }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
};

void saveScreen(QWidget* widget, const QString& name)
{
    const QString dir = QDir::tempPath() + QStringLiteral("/kalmo-screens");
    QDir().mkpath(dir);
    widget->grab().save(dir + QStringLiteral("/erro-") + name + QStringLiteral(".png"));
}

// The server ends the session the library works on: "Data_Base" adopts a second connection,
// kept in other, whose backend is then terminated.
void endLibrarySession(Fixture& f, std::unique_ptr<db::Connection>& other)
{
    other = f.db.connect();
    f.db.database.close();
    const qint64 pid =
        other->exec(QStringLiteral("SELECT pg_backend_pid()")).rows[0][0].toLongLong();
    f.db.database.adoptHandle(other->handle());
    f.db.connection().exec(QStringLiteral("SELECT pg_terminate_backend(CAST(:pid AS INTEGER))"),
                           {{QStringLiteral("pid"), pid}});
}

// Runs handler inside the guard and returns the dialog's memo when the dialog was the one modal
// window that opened (a failure of the test otherwise), closing every window that opens.
QString shownByDialog(Fixture& f, const std::function<void()>& handler)
{
    QString memo;
    ModalWatcher watcher([&](QWidget* modal) {
        if (modal == &f.dialog)
            memo = f.dialog.Memo1->toPlainText();
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
    ui::guard(handler);
    if (watcher.timedOut || watcher.seen.size() != 1 || watcher.seen[0] != &f.dialog)
        return QStringLiteral("<the dialog was not the one window shown>");
    return memo;
}

QString clipboardText(const QString& shown, const QString& raw)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("****** Mensagem Exibida ******") + crlf + shown + crlf + crlf +
           QStringLiteral("****** Mensagem Técnica ******") + crlf + raw + crlf;
}

// A posting the database refuses: no value and no accounts.
void insertBrokenPosting(db::Connection& c, int id)
{
    c.exec(QStringLiteral("INSERT INTO kalmo_fis.lancamento_contabil (id_lancamento, "
                          "codigo_empresa, data, chave, especie, documento, valor, situacao) "
                          "VALUES (:id, 1, '2026-01-10', 77, 'NF', '123', 0, 'P')"),
           {{QStringLiteral("id"), id}});
}

void post(db::Connection& c, int id)
{
    c.exec(QStringLiteral("BEGIN kalmo_fis.pkg_contabilizacao.contabiliza(:id); END;"),
           {{QStringLiteral("id"), id}});
}

} // namespace

class TestErro : public QObject
{
    Q_OBJECT

private slots:
    void translated_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("raw");   // empty: a duplicate key raised by the engine
        QTest::addColumn<QString>("shown"); // the memo's lines, each ended by CR LF
        for (const QString& engine : testsupport::engines()) {
            // A real engine error, in each engine's own wording, read by the database.
            QTest::newRow(qPrintable(engine + QStringLiteral(": duplicate key")))
                << engine << QString()
                << QStringLiteral("Registro duplicado: já existe um registro com esta chave.\r\n");
            // The posting road is chosen case-sensitively: this one is translated as usual.
            QTest::newRow(qPrintable(engine + QStringLiteral(": ctb_online in lower case")))
                << engine << QStringLiteral("ctb_online: verificar lançamento")
                << QStringLiteral("ctb_online: verificar lançamento\r\n");
            // Two lines of translation: two lines in the memo and on the clipboard.
            QTest::newRow(qPrintable(engine + QStringLiteral(": two lines")))
                << engine
                << QStringLiteral("ORA-20001: Título bloqueado\nORA-20002: Consulte o financeiro")
                << QStringLiteral("Título bloqueado\r\nConsulte o financeiro\r\n");
        }
    }

    void translated()
    {
        QFETCH(QString, engine);
        QFETCH(QString, raw);
        QFETCH(QString, shown);
        Fixture f(engine);
        QString memo;
        bool popupShown = false;
        bool activeAgain = false;
        ModalWatcher watcher([&](QWidget* modal) {
            if (modal != &f.dialog)
                return; // the time-out closes it and fails the test
            memo = f.dialog.Memo1->toPlainText();
            saveScreen(&f.dialog, QString::fromLatin1(QTest::currentDataTag())
                                      .replace(QRegularExpression(QStringLiteral("\\W+")),
                                               QStringLiteral("-")));
            // The raw text is one right-click away.
            emit f.dialog.Memo1->customContextMenuRequested(QPoint(10, 10));
            popupShown = f.dialog.PopupMenu1->isVisible();
            f.dialog.Copiarinformaestcnicas1->trigger();
            f.dialog.PopupMenu1->close();
            // Enter in the memo closes the dialog. The memo's shortcut answers only in the active
            // window, which the offscreen platform may leave with the closed menu: the dialog is
            // activated as a click on it would.
            f.dialog.activateWindow();
            activeAgain =
                QTest::qWaitFor([&] { return QApplication::activeWindow() == &f.dialog; });
            f.dialog.Memo1->setFocus();
            QTest::keyClick(f.dialog.Memo1, Qt::Key_Return);
        });

        ui::guard([&] {
            if (raw.isEmpty()) {
                const QString insert = QStringLiteral(
                    "INSERT INTO kalmo_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'A')");
                f.db.connection().exec(insert);
                f.db.connection().exec(insert);
            }
            throw std::runtime_error(raw.toStdString());
        });

        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen[0], &f.dialog);
        QVERIFY(activeAgain);
        QVERIFY(!watcher.timedOut); // Enter closed it
        QVERIFY(!f.dialog.isVisible());
        QVERIFY(popupShown);
        if (raw.isEmpty()) {
            raw = f.dialog.sMensagemTecnica; // the engine's own text, kept unchanged
            QVERIFY2(raw.contains(QLatin1String("duplicate key"), Qt::CaseInsensitive) ||
                         raw.contains(QLatin1String("UNIQUE constraint failed")),
                     qPrintable(raw));
        }
        QCOMPARE(f.dialog.sMensagemTecnica, raw);
        QCOMPARE(memo.replace(QLatin1Char('\n'), QStringLiteral("\r\n")) + QStringLiteral("\r\n"),
                 shown);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboardText(shown, raw));
    }

    // A refused posting never shows the error dialog: the database records the inconsistencies,
    // the list shows them, and they are cleared again.
    void postingRefused_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("recorded"); // the posting still has inconsistencies to record
        QTest::addColumn<bool>("withList"); // the inconsistency list is installed
        QTest::addColumn<bool>("listFails");
        for (const QString& engine : testsupport::engines()) {
            QTest::newRow(qPrintable(engine + QStringLiteral(": listed")))
                << engine << true << true << false;
            // Without the list the rows are shown in a warning box rather than not at all.
            QTest::newRow(qPrintable(engine + QStringLiteral(": warning box")))
                << engine << true << false << false;
            // The posting is gone by the time the handler runs: nothing is recorded, nothing is
            // shown, and the session still forgets the refusal.
            QTest::newRow(qPrintable(engine + QStringLiteral(": nothing recorded")))
                << engine << false << true << false;
            // The list's own error leaves the handler, but only after the rows were cleared.
            QTest::newRow(qPrintable(engine + QStringLiteral(": list fails")))
                << engine << true << true << true;
        }
    }

    void postingRefused()
    {
        QFETCH(QString, engine);
        QFETCH(bool, recorded);
        QFETCH(bool, withList);
        QFETCH(bool, listFails);
        Fixture f(engine);
        db::Connection& c = f.db.connection();
        f.dialog.sMensagemTecnica = QStringLiteral("anterior");
        f.dialog.Memo1->setPlainText(QStringLiteral("anterior"));

        int listed = -1;
        if (withList)
            f.dialog.mostraInconsistencias = [&] {
                listed = f.inconsistencias();
                if (listFails)
                    throw std::runtime_error("Falha ao abrir a lista.");
            };
        QString boxText;
        ModalWatcher watcher([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                boxText = box->text();
                box->accept();
            }
        });

        insertBrokenPosting(c, 5);
        ui::guard([&] {
            try {
                post(c, 5);
            } catch (const db::DatabaseError&) {
                if (!recorded)
                    c.exec(QStringLiteral(
                        "DELETE FROM kalmo_fis.lancamento_contabil WHERE id_lancamento = 5"));
                throw;
            }
        });

        QVERIFY(!watcher.timedOut);
        QVERIFY(!watcher.seen.contains(&f.dialog));
        QCOMPARE(f.dialog.sMensagemTecnica, QStringLiteral("anterior"));
        QCOMPARE(f.dialog.Memo1->toPlainText(), QStringLiteral("anterior"));
        QCOMPARE(f.inconsistencias(), 0);
        if (!recorded) {
            QCOMPARE(listed, -1);
            QCOMPARE(watcher.seen.size(), 0);
            // The refusal was forgotten: recording now writes nothing, even for a broken posting.
            insertBrokenPosting(c, 5);
            c.exec(QStringLiteral(
                "BEGIN KALMO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;"));
            QCOMPARE(f.inconsistencias(), 0);
        } else if (listFails) {
            QCOMPARE(listed, 3);
            QCOMPARE(watcher.seen.size(), 1);
            QCOMPARE(boxText, QStringLiteral("Falha ao abrir a lista."));
        } else if (withList) {
            QCOMPARE(listed, 3); // value, debit account, credit account
            QCOMPARE(watcher.seen.size(), 0);
        } else {
            QCOMPARE(watcher.seen.size(), 1);
            QVERIFY2(
                boxText.contains(QStringLiteral("Valor do lançamento deve ser maior que zero.")) &&
                    boxText.contains(QStringLiteral("Conta de débito não informada.")),
                qPrintable(boxText));
        }
    }

    // Without the database there is no translation: the dialog stays hidden and the second
    // error is shown plainly, with the original message kept in it.
    void translationFails()
    {
        if (!testsupport::engines().contains(QStringLiteral("postgresql")))
            QSKIP("PostgreSQL only: SQLite has no server to end a session");
        Fixture f(QStringLiteral("postgresql"));
        std::unique_ptr<db::Connection> other;
        endLibrarySession(f, other);

        QString boxText;
        ModalWatcher watcher([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                boxText = box->text();
                saveScreen(box, QStringLiteral("lost-connection-postgresql"));
                box->accept();
            }
        });
        ui::guard([] { throw std::runtime_error("Título bloqueado para baixa."); });

        QVERIFY(!watcher.timedOut);
        QCOMPARE(watcher.seen.size(), 1);
        QVERIFY(watcher.seen[0] != &f.dialog);
        QVERIFY2(boxText.contains(QStringLiteral("Título bloqueado para baixa.")),
                 qPrintable(boxText));
        QCOMPARE(f.dialog.sMensagemTecnica, QStringLiteral("Título bloqueado para baixa."));
        f.db.database.close();
    }

    // A refused hand-over leaves "Data_Base" closed: the dialog shows the error as it is and
    // never makes the component connect on its own from the deployment settings.
    void closedDatabase_data() { testsupport::addEngineColumn(); }
    void closedDatabase()
    {
        QFETCH(QString, engine);
        Fixture f(engine);
        f.db.database.close();
        // Settings that would connect (to the test's own database) if anything tried.
        f.db.database.setParams({QStringLiteral("SERVER NAME=") + f.db.url()});

        const QString memo = shownByDialog(
            f, [] { throw std::runtime_error("DBSync recusado: conexão desconhecida."); });
        QCOMPARE(memo, QStringLiteral("DBSync recusado: conexão desconhecida."));
        QVERIFY(!f.db.database.connected());
    }

    // A lost connection (PostgreSQL's backend ended) or a lock another session holds (SQLite):
    // the dialog shows a sentence of its own and keeps the engine's text as the technical one,
    // without asking the database for a translation.
    void sentenceOfItsOwn_data() { testsupport::addEngineColumn(); }
    void sentenceOfItsOwn()
    {
        QFETCH(QString, engine);
        const bool postgres = engine == QLatin1String("postgresql");
        qputenv("KALMO_LOCK_TIMEOUT_MS", "300");
        Fixture f(engine);
        qunsetenv("KALMO_LOCK_TIMEOUT_MS");
        std::unique_ptr<db::Connection> other;
        if (postgres) {
            endLibrarySession(f, other);
        } else {
            other = f.db.connect();
            other->execScript(QStringLiteral("BEGIN EXCLUSIVE"));
        }

        const QString memo = shownByDialog(f, [] {
            db::Query query;
            query.setSqlText(QStringLiteral("SELECT COUNT(*) AS n FROM kalmo_fis.empresa"));
            query.open();
        });
        if (!postgres)
            other->execScript(QStringLiteral("ROLLBACK"));
        QCOMPARE(memo, postgres ? QStringLiteral("A conexão com o banco de dados foi perdida.")
                                : QStringLiteral("Os dados estão bloqueados por outra sessão do "
                                                 "banco de dados; tente novamente quando ela "
                                                 "terminar."));
        QVERIFY2(f.dialog.sMensagemTecnica.contains(postgres ? QLatin1String("terminat")
                                                             : QLatin1String("locked")),
                 qPrintable(f.dialog.sMensagemTecnica));
        f.db.database.close();
    }
};

QTEST_MAIN(TestErro)
#include "tst_erro.moc"

// The plug-in loaded the way the host loads it: by file name from the executable's folder, its
// entry points resolved by name, then DBSync, LibExit and unloading.

#include "connection.h"
#include "session.h"
#include "testdb.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLibrary>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <cstdint>

using testsupport::TestDatabase;

namespace
{

using DBSyncFn = void (*)(std::int32_t, void*, std::int32_t);
using LibExitFn = void (*)();
using ReportFn = void (*)(std::int32_t, std::uint8_t);

struct Plugin {
    QLibrary library{QCoreApplication::applicationDirPath() + QStringLiteral("/kalmo_fluxo")};
    DBSyncFn dbSync = nullptr;
    LibExitFn libExit = nullptr;
    ReportFn report = nullptr;

    bool load()
    {
        if (!library.load())
            return false;
        dbSync = reinterpret_cast<DBSyncFn>(library.resolve("DBSync"));
        libExit = reinterpret_cast<LibExitFn>(library.resolve("LibExit"));
        report = reinterpret_cast<ReportFn>(library.resolve("Ex_F_RFluxoCaixaFrigorifico"));
        return dbSync && libExit && report;
    }
};

// Answers every message box the library shows, and remembers its text.
class BoxCatcher : public QObject
{
public:
    QStringList texts;

    BoxCatcher()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                texts << box->text();
                box->accept();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                // The error dialog: the memo holds what it shows.
                if (auto* memo = dialog->findChild<QPlainTextEdit*>(QStringLiteral("Memo1")))
                    texts << memo->toPlainText();
                dialog->reject();
            }
        });
        m_timer.start(10);
    }

private:
    QTimer m_timer;
};

void writeHandOver(db::Connection& connection, const QString& language)
{
    const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("SERVER NAME"), db::Session::displayUrl(connection.url())},
        {QStringLiteral("USER NAME"), connection.userName()},
        {QStringLiteral("PASSWORD"), QStringLiteral("segredo")},
        {QStringLiteral("LANGUAGE"), language},
        {QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1")}};
    int order = 0;
    for (const auto& [name, value] : rows)
        connection.exec(QStringLiteral("INSERT INTO kalmo.kalmo_session (name, c_value, n_value) "
                                       "VALUES (:nome, :valor, :ordem)"),
                        {{QStringLiteral("nome"), QStringLiteral("*BDE*") + name},
                         {QStringLiteral("valor"), value},
                         {QStringLiteral("ordem"), ++order}});
}

int handOverRows(db::Connection& connection)
{
    return connection
        .exec(QStringLiteral(
            "SELECT COUNT(*) FROM kalmo.kalmo_session WHERE substr(name, 1, 5) = '*BDE*'"))
        .rows[0][0]
        .toInt();
}

// The library's texts in the active language, seen from outside through Qt's translators.
QString yesCaption()
{
    return QCoreApplication::translate("ui::MessageBox", "&Yes");
}

// The report forms on screen.
QList<QWidget*> reportForms()
{
    QList<QWidget*> forms;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("F_RFluxoCaixaFrigorifico") && w->isVisible())
            forms << w;
    return forms;
}

// A window of the library by its name among the application's windows.
QWidget* libraryWindow(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

// The error dialog (hidden until an error shows it).
QWidget* errorDialog()
{
    return libraryWindow(QStringLiteral("F_Erro"));
}

} // namespace

class TestPlugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("KALMO_SERVER_NAME", "");
        qputenv("KALMO_PASSWORD", "");
    }

    // The library's own files (its glyphs, translations, layouts) are there from the moment it
    // loads: the search dialogs made on load found no glyphs once.
    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Cannot open file ':/")));
    }

    void lifecycle_data() { testsupport::addEngineColumn(); }
    void lifecycle()
    {
        TestDatabase db(testsupport::currentEngine());
        db::Connection& host = db.connection();
        BoxCatcher boxes;

        // Loaded and unloaded twice: the second load must find a clean process.
        for (int round = 0; round < 2; ++round) {
            Plugin plugin;
            QVERIFY2(plugin.load(), qPrintable(plugin.library.errorString()));
            QWidget* erro = errorDialog(); // created hidden at load
            QVERIFY(erro);
            QVERIFY(!erro->isVisible());
            QPointer<QWidget> erroAlive = erro;
            // The search dialogs too, hidden.
            QList<QPointer<QWidget>> searches;
            for (const char* name : {"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                                     "F_PesquisaGlobal5Report"}) {
                QWidget* search = libraryWindow(QLatin1String(name));
                QVERIFY2(search && !search->isVisible(), name);
                searches << search;
            }

            writeHandOver(host, QStringLiteral("2"));
            plugin.dbSync(0, host.handle(), 0);
            QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(QLatin1Char('|'))));
            QCOMPARE(handOverRows(host), 0); // consumed through the host's connection
            QCOMPARE(yesCaption(), QStringLiteral("&Sí"));

            // Again, with nothing handed over: Portuguese.
            plugin.dbSync(0, host.handle(), 0);
            QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(QLatin1Char('|'))));
            QCOMPARE(yesCaption(), QStringLiteral("&Yes"));

            writeHandOver(host, QStringLiteral("2"));
            plugin.dbSync(0, host.handle(), 0);
            QCOMPARE(yesCaption(), QStringLiteral("&Sí"));

            plugin.libExit();
            QVERIFY(erroAlive.isNull()); // freed by LibExit
            QVERIFY(searches[0].isNull() && searches[1].isNull() && searches[2].isNull());
            QVERIFY(!searches[3].isNull()); // the report search goes at unload
            QCOMPARE(yesCaption(),
                     QStringLiteral("&Yes")); // the data module and its dispatcher are gone
            // The host's connection was let go of, not closed.
            QCOMPARE(host.exec(QStringLiteral("SELECT 1 FROM DUAL")).rows.size(), size_t(1));

            QVERIFY(plugin.library.unload());
            QVERIFY(!plugin.library.isLoaded());
            QVERIFY(searches[3].isNull());
            QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(QLatin1Char('|'))));
        }
    }

    // A handle the library cannot adopt: DBSync reports it in a message box and returns; the
    // error does not reach the host as an exception, and the rows stay.
    void refusedHandle_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        for (const QString& engine : testsupport::engines()) {
            QTest::newRow(qPrintable(engine + QStringLiteral(": another session")))
                << engine << 0 << QStringLiteral("Outra");
            QTest::newRow(qPrintable(engine + QStringLiteral(": not a connection")))
                << engine << 1 << QString();
            QTest::newRow(qPrintable(engine + QStringLiteral(": null")))
                << engine << 2 << QString();
        }
    }

    void refusedHandle()
    {
        QFETCH(QString, engine);
        QFETCH(int, kind);
        QFETCH(QString, message);
        TestDatabase db(engine);
        writeHandOver(db.connection(), QStringLiteral("3"));
        auto other = db::Session::named(QStringLiteral("Outra")).connect(db.url());
        int notAConnection = 0;
        void* handle = kind == 0 ? other->handle() : kind == 1 ? &notAConnection : nullptr;

        Plugin plugin;
        QVERIFY2(plugin.load(), qPrintable(plugin.library.errorString()));
        BoxCatcher boxes;
        plugin.dbSync(0, handle, 0);
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts[0].contains(message), qPrintable(boxes.texts[0]));
        // DBSync installed the error dialog first; with "Data_Base" closed it shows the refusal
        // as it is, and the library opened no connection of its own to translate it.
        QVERIFY2(!boxes.texts[0].contains(QLatin1String("Erro original:")),
                 qPrintable(boxes.texts[0]));
        QCOMPARE(handOverRows(db.connection()), 5);
        QCOMPARE(yesCaption(), QStringLiteral("&Yes"));
        plugin.libExit();
        QVERIFY(plugin.library.unload());
    }

    // The report's entry point as the host's menu calls it: modeless forms stay open side by
    // side and preview their report; a modal one returns when closed and is freed; whatever is
    // still open goes with the library.
    void reportForm_data() { testsupport::addEngineColumn(); }
    void reportForm()
    {
        TestDatabase db(testsupport::currentEngine());
        db::Connection& host = db.connection();
        host.exec(QStringLiteral("INSERT INTO kalmo_fis.empresa (codigo_empresa, razao_social) "
                                 "VALUES (1, 'FRIGORIFICO MATRIZ')"));
        host.exec(
            QStringLiteral("INSERT INTO kalmo.empresas_permitidas (codigo_empresa) VALUES (1)"));
        Plugin plugin;
        QVERIFY2(plugin.load(), qPrintable(plugin.library.errorString()));
        writeHandOver(host, QStringLiteral("1"));
        plugin.dbSync(0, host.handle(), 0);
        BoxCatcher boxes;

        plugin.report(0, 0);
        plugin.report(0, 0);
        const QList<QWidget*> forms = reportForms();
        QCOMPARE(forms.size(), 2);
        QPointer<QWidget> first = forms[0], second = forms[1];
        QCOMPARE(first->windowTitle(), QStringLiteral("Relatório Fluxo de Caixa"));

        // Visualiza: the preview comes up modally over the form with the report's pages.
        bool previewed = false;
        QTimer::singleShot(0, this, [&] {
            std::function<void()> look = [&] {
                QWidget* w = QApplication::activeModalWidget();
                if (w && w->objectName() == QLatin1String("F_Preview")) {
                    previewed = true;
                    w->close();
                } else {
                    QTimer::singleShot(20, look);
                }
            };
            look();
        });
        first->findChild<QAbstractButton*>(QStringLiteral("B_Visualiza"))->click();
        QVERIFY(previewed);
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(QLatin1Char('|'))));

        // Modal: the call returns once the user closes the form, and the form is gone.
        QPointer<QWidget> modal;
        bool shown = false;
        QTimer::singleShot(0, this, [&] {
            std::function<void()> look = [&] {
                QWidget* w = QApplication::activeModalWidget();
                if (w && w->objectName() == QLatin1String("F_RFluxoCaixaFrigorifico")) {
                    modal = w;
                    shown = true;
                    w->close();
                } else {
                    QTimer::singleShot(20, look);
                }
            };
            look();
        });
        plugin.report(0, 1);
        QVERIFY(shown);
        QTRY_VERIFY(modal.isNull());
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(QLatin1Char('|'))));

        // The user closes one modeless form: freed; the other goes at unload.
        first->close();
        QTRY_VERIFY(first.isNull());
        QVERIFY(!second.isNull());
        plugin.libExit();
        QVERIFY(plugin.library.unload());
        QVERIFY(second.isNull());
    }
};

QTEST_MAIN(TestPlugin)
#include "tst_plugin.moc"

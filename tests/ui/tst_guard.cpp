#include "application.h"
#include "guard.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

namespace
{

// Emits a signal with an argument, as a widget would.
class Source : public QObject
{
    Q_OBJECT
signals:
    void fired(int value);
};

struct SeenBox {
    QString title;
    QString text;
};

void closeNextBox(SeenBox& seen)
{
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.title = box->windowTitle();
        seen.text = box->text();
        box->accept();
    });
}

} // namespace

class TestGuard : public QObject
{
    Q_OBJECT

    QStringList m_handled;

private slots:
    void initTestCase()
    {
        ui::Application& app = ui::Application::ensure();
        QVERIFY(!app.ownsQApplication()); // the test's QApplication is used, not replaced
        QVERIFY(ui::Application::canShowWindows());
    }

    void init()
    {
        m_handled.clear();
        ui::Application::instance()->setExceptionHandler(
            [this](const std::exception& e) { m_handled << ui::exceptionText(e); });
    }

    void escapingExceptionReachesHandler_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("handled");
        QTest::newRow("std::exception")
            << 0 << QStringList{QStringLiteral("ORA-00942: tabela não existe")};
        // A silent abort ends the handler without any message.
        QTest::newRow("abort") << 1 << QStringList{};
        // Anything else still reaches the handler, with a text of ours.
        QTest::newRow("not a std::exception")
            << 2 << QStringList{QStringLiteral("Erro desconhecido.")};
    }

    void escapingExceptionReachesHandler()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, handled);
        Source source;
        int received = -1;
        ui::connectGuarded(&source, &Source::fired, &source, [&, kind](int value) {
            received = value;
            if (kind == 0)
                throw std::runtime_error("ORA-00942: tabela não existe");
            if (kind == 1)
                ui::abortSilently();
            throw 42;
        });
        emit source.fired(7); // returns normally: nothing crosses the emit
        QCOMPARE(received, 7);
        QCOMPARE(m_handled, handled);
    }

    // Handlers may ignore the signal's arguments; the guard still runs them.
    void handlerWithoutArguments()
    {
        QPushButton button;
        bool ran = false;
        ui::connectGuarded(&button, &QPushButton::clicked, &button, [&] {
            ran = true;
            throw std::runtime_error("falhou");
        });
        button.click();
        QVERIFY(ran);
        QCOMPARE(m_handled, QStringList{QStringLiteral("falhou")});
    }

    void plainHandlerShowsWarning()
    {
        ui::Application::instance()->resetExceptionHandler();
        SeenBox seen;
        closeNextBox(seen);
        ui::guard([] { throw std::runtime_error("Conexão perdida"); });
        QCOMPARE(seen.text, QStringLiteral("Conexão perdida"));
        QCOMPARE(seen.title, QStringLiteral("Aviso"));
    }

    // The handler's own failure (its translation query, say) is shown plainly and goes no further.
    void failingHandlerIsShownPlainly()
    {
        ui::Application::instance()->setExceptionHandler(
            [](const std::exception&) { throw std::runtime_error("segundo erro"); });
        SeenBox seen;
        closeNextBox(seen);
        ui::guard([] { throw std::runtime_error("primeiro erro"); });
        QCOMPARE(seen.text, QStringLiteral("segundo erro"));
    }

    // Windows and other objects the application object owns go with it; a window freed earlier
    // drops out of its list.
    void applicationOwnsWhatItIsGiven()
    {
        ui::Application& app = ui::Application::ensure();
        QPointer<QLabel> kept = new QLabel;
        QPointer<QLabel> early = new QLabel;
        QPointer<QObject> module = new QObject;
        app.own(kept);
        app.own(early);
        app.own(module);
        QCOMPARE(app.ownedObjects().size(), 3);
        delete early.data();
        QCOMPARE(app.ownedObjects().size(), 2);

        ui::Application::destroy();
        QVERIFY(!ui::Application::instance());
        QVERIFY(kept.isNull());
        QVERIFY(module.isNull());
        QVERIFY(QCoreApplication::instance()); // the host's QApplication stays

        ui::Application::ensure(); // for the remaining tests
    }

    // Without an application object the guard still stops the exception.
    void guardWithoutApplicationObject()
    {
        ui::Application::destroy();
        SeenBox seen;
        closeNextBox(seen);
        ui::guard([] { throw std::runtime_error("antes da carga"); });
        QCOMPARE(seen.text, QStringLiteral("antes da carga"));
        ui::Application::ensure();
    }
};

QTEST_MAIN(TestGuard)
#include "tst_guard.moc"

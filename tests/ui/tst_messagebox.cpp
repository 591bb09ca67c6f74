/*
 * Checks that message box titles and buttons follow the dispatcher's language, and that widgets
 * are told when the language changes. A box blocks its caller, so closeNextBox is called first: it
 * queues a callback that runs inside the box's own event loop, copies what the user would see into
 * a SeenBox and clicks an answer. The language tests build a dispatcher on the stack, and its
 * lifetime bounds the translators it installs. Language numbers 1 to 3 are Portuguese, Spanish and
 * English; other numbers are kept as given but shown as Portuguese.
 */
#include "languagedispatcher.h"
#include "messagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace
{

struct SeenBox {
    QString title;
    QString text;
    QStringList buttons;
};

// Reads the next modal message box and closes it with the given button.
void closeNextBox(SeenBox& seen, QMessageBox::StandardButton answer)
{
    // Must be queued before the box opens, since nothing after the blocking call runs until the
    // box closes. The reference to seen has to stay valid until then.
    QTimer::singleShot(0, [&seen, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.title = box->windowTitle();
        seen.text = box->text();
        for (QAbstractButton* b : box->buttons())
            seen.buttons << b->text();
        // Button order depends on the platform's style, so the captions are sorted. The expected
        // lists are in the same order: "&" sorts before letters, which puts "&No" and "&Yes" ahead
        // of "Cancel".
        seen.buttons.sort();
        // The answer must be one of the box's buttons, because button() returns null for others.
        box->button(answer)->click();
    });
}

// Counts the LanguageChange events that Qt sends to top-level widgets when a translator is
// installed or removed. It works without being shown.
class LanguageWatcher : public QWidget
{
public:
    int changes = 0;

protected:
    void changeEvent(QEvent* e) override
    {
        if (e->type() == QEvent::LanguageChange)
            ++changes;
        QWidget::changeEvent(e);
    }
};

} // namespace

class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void captionsFollowLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("warningTitle");
        QTest::addColumn<QString>("questionTitle");
        QTest::addColumn<QStringList>("buttons");
        const QStringList english{QStringLiteral("&No"), QStringLiteral("&Yes"),
                                  QStringLiteral("Cancel")};
        // Titles in the user's language; Portuguese keeps the English words on the buttons.
        QTest::newRow("1 Portuguese") << 1 << "Aviso"
                                      << "Confirmação" << english;
        QTest::newRow("2 Spanish") << 2 << "Advertencia"
                                   << "Confirmar"
                                   << QStringList{QStringLiteral("&No"), QStringLiteral("&Sí"),
                                                  QStringLiteral("Cancelar")};
        QTest::newRow("3 English") << 3 << "Warning"
                                   << "Confirm" << english;
        // Outside 1 to 3 the dispatcher shows Portuguese.
        QTest::newRow("7 unknown") << 7 << "Aviso"
                                   << "Confirmação" << english;
        QTest::newRow("0 unknown") << 0 << "Aviso"
                                   << "Confirmação" << english;
    }

    void captionsFollowLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, warningTitle);
        QFETCH(QString, questionTitle);
        QFETCH(QStringList, buttons);

        ui::LanguageDispatcher dispatcher;
        dispatcher.setActiveLanguage(language);
        // For 7 this is still 7, although the captions below are the Portuguese ones.
        QCOMPARE(dispatcher.activeLanguage(), language); // kept as given

        SeenBox question;
        closeNextBox(question, QMessageBox::No);
        const auto answer = ui::question(QStringLiteral("Continuar?"),
                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(answer, QMessageBox::No);
        QCOMPARE(question.title, questionTitle);
        QCOMPARE(question.text, QStringLiteral("Continuar?"));
        QCOMPARE(question.buttons, buttons);

        SeenBox warning;
        closeNextBox(warning, QMessageBox::Ok);
        QCOMPARE(ui::warning(QStringLiteral("Atenção")), QMessageBox::Ok);
        QCOMPARE(warning.title, warningTitle);
        QCOMPARE(warning.buttons, QStringList{QStringLiteral("OK")});
    }

    // Switching installs and removes translators; widgets hear of it through Qt's event.
    void switchingRetranslates()
    {
        LanguageWatcher widget;
        ui::LanguageDispatcher dispatcher;
        const auto title = [] { return ui::messageBoxTitle(QMessageBox::Information); };

        dispatcher.setActiveLanguage(2);
        QCOMPARE(title(), QStringLiteral("Información"));
        // Qt posts the event to widgets, so it arrives only once the event loop runs; QTRY_VERIFY
        // keeps the loop turning while it waits.
        QTRY_VERIFY(widget.changes > 0);

        widget.changes = 0;
        dispatcher.setActiveLanguage(3);
        QCOMPARE(title(), QStringLiteral("Information"));
        QCOMPARE(ui::messageBoxTitle(QMessageBox::Critical), QStringLiteral("Error"));
        dispatcher.setActiveLanguage(1);
        QCOMPARE(title(), QStringLiteral("Informação"));
        QCOMPARE(ui::messageBoxTitle(QMessageBox::Critical), QStringLiteral("Erro"));
        QTRY_VERIFY(widget.changes > 0);

        // 9 shows the same Portuguese as 1: nothing to retranslate, but the value is kept.
        widget.changes = 0;
        // The signal reports the stored value, which goes from 1 to 9, while LanguageChange
        // reports a change of texts, which does not happen here.
        QSignalSpy changed(&dispatcher, &ui::LanguageDispatcher::languageChanged);
        dispatcher.setActiveLanguage(9);
        // Delivers events still in the queue, otherwise the zero below would prove nothing.
        QCoreApplication::processEvents();
        QCOMPARE(widget.changes, 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(dispatcher.effectiveLanguage(), 1);

        // A dispatcher that goes away takes its translators along.
        dispatcher.setActiveLanguage(2);
        {
            // While it lives, the newer dispatcher is the main one; afterwards the older one takes
            // over again with its Spanish texts intact.
            ui::LanguageDispatcher other;
            QCOMPARE(ui::LanguageDispatcher::main(), &other);
        }
        QCOMPARE(ui::LanguageDispatcher::main(), &dispatcher);
        QCOMPARE(title(), QStringLiteral("Información"));
    }

    void dispatcherGoneRestoresPortuguese()
    {
        {
            ui::LanguageDispatcher dispatcher;
            dispatcher.setActiveLanguage(2);
            QCOMPARE(ui::standardButtonText(QMessageBox::Yes), QStringLiteral("&Sí"));
        }
        // With no dispatcher left the button reads as it does in Portuguese, which uses the
        // English words.
        QCOMPARE(ui::standardButtonText(QMessageBox::Yes), QStringLiteral("&Yes"));
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"

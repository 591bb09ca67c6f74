/*
 * Checks that a translation table read from disk changes the texts of Qt's own widgets, and that
 * the change can be undone. The tests write a table to a temporary directory, load it into a
 * localizer and look at the result from outside, through the context menu of a fresh QLineEdit or
 * through QCoreApplication::translate. A language is picked by its position in the table and shows
 * only while the localizer is active. Translators act on the whole application, so a test must not
 * leave one behind for the next.
 */
#include "lookandfeel.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace
{

// Returns an empty string if the file can't be opened or is written short. The QFile closes on
// return, which flushes the text before the caller loads it.
QString writeTable(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath(ui::LookAndFeelLocalizer::fileName());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return QString();
    return path;
}

// The text of the line edit's standard "Copy" action, as a user sees it in the context menu.
QString copyActionText()
{
    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    // Undo, Redo, separator, Cut, Copy, ...
    const QList<QAction*> actions = menu->actions();
    // Copy is at index 4 because the separator counts as an action too. A shortcut may follow the
    // text after a tab, so only the part before the tab is compared.
    return actions.size() > 4 ? actions[4]->text().section(QLatin1Char('\t'), 0, 0) : QString();
}

// The order of the sections gives the indexes used below: 0 Português, 1 Español, 2 English. Only
// Spanish has &Paste, which lets a test see the fallback.
const QByteArray kTable = "; translations of the shared widgets\n"
                          "[Português]\n"
                          "QLineEdit/&Copy=&Copiar\n"
                          "\n"
                          "[Español]\n"
                          "QLineEdit/&Copy = &Copiar (es)\n"
                          "QLineEdit/&Paste=&Pegar\n"
                          "line without an equals sign\n"
                          "NoContext=ignored\n"
                          "[English]\n"
                          "QLineEdit/&Copy=&Copy (en)\n";

} // namespace

class TestLookAndFeel : public QObject
{
    Q_OBJECT

private slots:
    void tableAppliesToWidgetTexts()
    {
        QTemporaryDir dir;
        const QString path = writeTable(dir, kTable);
        QVERIFY(!path.isEmpty());
        const QString builtIn = copyActionText();
        QCOMPARE(builtIn, QStringLiteral("&Copy"));

        ui::LookAndFeelLocalizer localizer;
        QVERIFY(localizer.loadTable(path));
        QCOMPARE(localizer.languages(),
                 (QStringList{QStringLiteral("Português"), QStringLiteral("Español"),
                              QStringLiteral("English")}));
        localizer.selectLanguage(1);
        QCOMPARE(copyActionText(), builtIn); // not active yet
        localizer.setActive(true);
        QCOMPARE(copyActionText(), QStringLiteral("&Copiar (es)"));
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("&Pegar"));
        // The entry without a slash gives no context, so translate returns the source text.
        QCOMPARE(QCoreApplication::translate("NoContext", "x"), QStringLiteral("x"));

        // Still active, so the new language must show without another setActive call.
        localizer.selectLanguage(2);
        QCOMPARE(copyActionText(), QStringLiteral("&Copy (en)"));
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("&Paste"));

        localizer.setActive(false);
        QCOMPARE(copyActionText(), builtIn);
    }

    void missingFileOrLanguageChangesNothing()
    {
        QTemporaryDir dir;
        ui::LookAndFeelLocalizer localizer;
        QVERIFY(!localizer.loadTable(dir.filePath(ui::LookAndFeelLocalizer::fileName())));
        localizer.selectLanguage(1);
        localizer.setActive(true);
        QCOMPARE(copyActionText(), QStringLiteral("&Copy"));

        // A table with one language has nothing at index 1.
        QVERIFY(localizer.loadTable(writeTable(dir, "[Português]\nQLineEdit/&Copy=&Copiar\n")));
        // The localizer is still active from above, so an index past the end must clear the
        // selection rather than keep or clamp it.
        localizer.selectLanguage(1);
        QCOMPARE(localizer.selectedLanguage(), -1);
        QCOMPARE(copyActionText(), QStringLiteral("&Copy"));
    }

    void destroyedLocalizerUninstalls()
    {
        QTemporaryDir dir;
        {
            // The inner scope destroys the localizer while it is active, with no setActive(false)
            // first.
            ui::LookAndFeelLocalizer localizer;
            QVERIFY(localizer.loadTable(writeTable(dir, kTable)));
            localizer.selectLanguage(1);
            localizer.setActive(true);
            QCOMPARE(copyActionText(), QStringLiteral("&Copiar (es)"));
        }
        QCOMPARE(copyActionText(), QStringLiteral("&Copy"));
    }
};

QTEST_MAIN(TestLookAndFeel)
#include "tst_lookandfeel.moc"

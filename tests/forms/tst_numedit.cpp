// The numeric edit box with real widgets in a shown window: number and text both ways, the key
// filter, focus arriving and leaving with the range check, the mouse, and the formatted display.
#include "nearhalf.h"
#include "numedit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <cfloat>
#include <cmath>

namespace
{

// Switches the process's regional settings for one test and puts the previous ones back.
class LocaleScope
{
public:
    explicit LocaleScope(const QString& name) : previous(QLocale())
    {
        QLocale::setDefault(QLocale(name));
    }
    ~LocaleScope() { QLocale::setDefault(previous); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale previous;
};

// A shown, active window with the box and a plain edit after it in tab order. The focus starts
// in the plain edit; tab() moves it on with the Tab key, wrapping round.
class Window
{
public:
    Window()
    {
        auto* layout = new QHBoxLayout(&window);
        edit = new TNumEdit(&window);
        other = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        other->setFocus();
        window.show();
        QApplication::setActiveWindow(&window);
        active = QTest::qWaitForWindowActive(&window);
    }

    void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

    QWidget window;
    TNumEdit* edit;
    QLineEdit* other;
    bool active = false;
};

// Types keys into the box: '\b' is Backspace, '\r' Enter, '\x1b' Escape, other characters
// below a space are Ctrl with a letter ('\x01' Ctrl+A), the rest types itself.
void type(QWidget* widget, const QString& keys)
{
    for (const QChar c : keys) {
        if (c == QLatin1Char('\b'))
            QTest::keyClick(widget, Qt::Key_Backspace);
        else if (c == QLatin1Char('\r'))
            QTest::keyClick(widget, Qt::Key_Return);
        else if (c == QLatin1Char('\x1b'))
            QTest::keyClick(widget, Qt::Key_Escape);
        else if (c.unicode() < 32)
            QTest::keyClick(widget, Qt::Key(Qt::Key_A + c.unicode() - 1), Qt::ControlModifier);
        else
            QTest::keyClick(widget, c.toLatin1());
    }
}

} // namespace

class TestNumEdit : public QObject
{
    Q_OBJECT
private slots:
    void newBox();
    void valueToText_data();
    void valueToText();
    void nearHalfCents_data();
    void nearHalfCents();
    void textToValue_data();
    void textToValue();
    void valueOutlivesALocaleChange();
    void decimalsRewriteTheText();
    void writesWhileFocused();
    void keys_data();
    void keys();
    void readOnlyBoxDoesNotChange();
    void pasteIsNotFiltered();
    void typedInputStopsAtTheBoxEdge();
    void inputMethodTextIsFiltered();
    void editingShortcutsGoToTheWindow();
    void focusArrivesAndLeaves();
    void rangeCheck_data();
    void rangeCheck();
    void disabledBoxLetsTheFocusGo();
    void clickSelectsAllWhenUnfocused();
    void unfocusedDrawing_data();
    void unfocusedDrawing();
    void screenshots();
};

void TestNumEdit::newBox()
{
    LocaleScope locale("pt_BR");
    TNumEdit edit;
    QCOMPARE(edit.text(), QString());
    QCOMPARE(edit.Value(), 0.0);
    QCOMPARE(edit.Decimals(), 2);
    QCOMPARE(edit.Alignment(), TNumEdit::taRightJustify);
    QVERIFY(edit.alignment() & Qt::AlignRight);
    QVERIFY(edit.ShowSeparator());
    QCOMPARE(edit.MinValue(), 0.0);
    QCOMPARE(edit.MaxValue(), 0.0);
    QCOMPARE(edit.DisplayText(), "0,00");
}

void TestNumEdit::valueToText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("fixed");   // the text after a write
    QTest::addColumn<QString>("display"); // what the unfocused box draws
    QTest::addColumn<double>("readBack"); // Value read from that text

    // the two forms
    QTest::newRow("grouped display") << "pt_BR" << 2 << 1234.5 << "1234,50"
                                     << "1.234,50" << 1234.5;
    QTest::newRow("negative, several groups") << "pt_BR" << 2 << -1234567.891 << "-1234567,89"
                                              << "-1.234.567,89" << -1234567.89;
    QTest::newRow("period locale") << "en_US" << 2 << -1234.5 << "-1234.50"
                                   << "-1,234.50" << -1234.5;
    QTest::newRow("no decimals: no separator") << "pt_BR" << 0 << 1234567.0 << "1234567"
                                               << "1.234.567" << 1234567.0;
    QTest::newRow("zero") << "pt_BR" << 2 << 0.0 << "0,00"
                          << "0,00" << 0.0;
    QTest::newRow("more places than the number has") << "pt_BR" << 4 << 1.5 << "1,5000"
                                                     << "1,5000" << 1.5;

    // rounding: halves away from zero on the number's decimal digits
    QTest::newRow("half rounds up") << "pt_BR" << 2 << 0.125 << "0,13"
                                    << "0,13" << 0.13;
    QTest::newRow("negative half rounds down") << "pt_BR" << 2 << -0.125 << "-0,13"
                                               << "-0,13" << -0.13;
    QTest::newRow("rounds to zero: no sign") << "pt_BR" << 2 << -0.001 << "0,00"
                                             << "0,00" << 0.0;
    // the doubles nearest 1.005 and 2.675 lie just below them; the digits are what count
    QTest::newRow("1.005 is not 1.00499...") << "pt_BR" << 2 << 1.005 << "1,01"
                                             << "1,01" << 1.01;
    QTest::newRow("2.675 is not 2.67499...") << "pt_BR" << 2 << 2.675 << "2,68"
                                             << "2,68" << 2.68;
    QTest::newRow("sum with binary noise") << "pt_BR" << 2 << 0.1 + 0.2 << "0,30"
                                           << "0,30" << 0.3;
    QTest::newRow("carry through nines adds a group") << "pt_BR" << 2 << 999.995 << "1000,00"
                                                      << "1.000,00" << 1000.0;
    QTest::newRow("half to a whole number") << "pt_BR" << 0 << 0.5 << "1"
                                            << "1" << 1.0;
    QTest::newRow("negative half to a whole number") << "pt_BR" << 0 << -2.5 << "-3"
                                                     << "-3" << -3.0;
    QTest::newRow("far below a cent") << "pt_BR" << 2 << 1e-7 << "0,00"
                                      << "0,00" << 0.0;

    // size: beyond the digits a double carries, zeros and never an exponent, which would read
    // back as a different number
    QTest::newRow("twenty-one integer digits") << "pt_BR" << 2 << 1e20 << "100000000000000000000,00"
                                               << "100.000.000.000.000.000.000,00" << 1e20;
}

void TestNumEdit::valueToText()
{
    QFETCH(QString, locale);
    QFETCH(int, decimals);
    QFETCH(double, value);
    QFETCH(QString, fixed);
    QFETCH(QString, display);
    QFETCH(double, readBack);
    LocaleScope scope(locale);

    TNumEdit edit;
    edit.setDecimals(decimals);
    edit.setValue(value);
    QCOMPARE(edit.text(), fixed);
    QCOMPARE(edit.DisplayText(), display);
    QCOMPARE(edit.Value(), readBack);
    edit.setShowSeparator(false);
    QCOMPARE(edit.DisplayText(), fixed);
}

// The near-half table as a written value shows it, to the cent.
void TestNumEdit::nearHalfCents_data()
{
    addNearHalfRows();
}

void TestNumEdit::nearHalfCents()
{
    QFETCH(double, value);
    QFETCH(QString, cents);
    LocaleScope scope(QStringLiteral("en_US"));
    QCOMPARE(TNumEdit::FormatValue(value, 2, false), cents);
    TNumEdit edit;
    edit.setValue(value);
    QCOMPARE(edit.text(), cents);
}

void TestNumEdit::textToValue_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("thousands separators dropped") << "pt_BR"
                                                  << "1.234,56" << 1234.56;
    QTest::newRow("leading minus") << "pt_BR"
                                   << "-12,5" << -12.5;
    QTest::newRow("second separator dropped") << "pt_BR"
                                              << "1,2,3" << 1.23;
    QTest::newRow("minus elsewhere is dropped") << "pt_BR"
                                                << "12-" << 12.0;
    QTest::newRow("minus after a space is dropped") << "pt_BR"
                                                    << " -5" << 5.0;
    QTest::newRow("empty") << "pt_BR"
                           << "" << 0.0;
    QTest::newRow("lone minus") << "pt_BR"
                                << "-" << 0.0;
    QTest::newRow("lone separator") << "pt_BR"
                                    << "," << 0.0;
    QTest::newRow("minus zero") << "pt_BR"
                                << "-0,00" << 0.0;
    QTest::newRow("currency pasted in") << "pt_BR"
                                        << "R$ 1.500,00" << 1500.0;
    QTest::newRow("letters only") << "pt_BR"
                                  << "abc" << 0.0;
    QTest::newRow("period locale") << "en_US"
                                   << "1,234.56" << 1234.56;
    // pasted garbage of absurd length must not throw out of a paint or a key press
    QTest::newRow("beyond the range of a double")
        << "pt_BR" << QString(400, QLatin1Char('9')) << DBL_MAX;
    QTest::newRow("below the smallest double")
        << "pt_BR"
        << "0," + QString(400, QLatin1Char('0')) + "1" << 0.0;
}

void TestNumEdit::textToValue()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(double, value);
    LocaleScope scope(locale);

    TNumEdit edit;
    edit.setText(text);
    QCOMPARE(edit.Value(), value);
    QVERIFY(!std::signbit(edit.Value()) || value < 0);
}

// The box holds the number written, not its text: the regional settings changing afterwards
// (another window switching the language) leave the number as it was, and the display follows.
void TestNumEdit::valueOutlivesALocaleChange()
{
    LocaleScope written("pt_BR");
    TNumEdit edit;
    edit.setValue(1234.5);
    QCOMPARE(edit.text(), "1234,50");
    {
        LocaleScope read("en_US");
        QCOMPARE(edit.Value(), 1234.5);
        QCOMPARE(edit.DisplayText(), "1,234.50");
    }
    // What is typed afterwards is read once, as it is typed.
    edit.setText(QStringLiteral("-7,25"));
    QCOMPARE(edit.Value(), -7.25);
}

void TestNumEdit::decimalsRewriteTheText()
{
    LocaleScope locale("pt_BR");
    TNumEdit edit;
    edit.setDecimals(3);
    edit.setValue(1.2385);
    QCOMPARE(edit.text(), "1,239");
    edit.setDecimals(2);
    QCOMPARE(edit.text(), "1,24");
    edit.setDecimals(3);
    QCOMPARE(edit.text(), "1,240");
    // the same count still rewrites what was typed
    edit.setText("7,5");
    edit.setDecimals(3);
    QCOMPARE(edit.text(), "7,500");
    edit.setDecimals(0);
    QCOMPARE(edit.text(), "8");
    edit.setDecimals(-1);
    QCOMPARE(edit.Decimals(), 0);
}

void TestNumEdit::writesWhileFocused()
{
    LocaleScope locale("pt_BR");
    Window w;
    QVERIFY(w.active);
    w.tab();
    QVERIFY(w.edit->hasFocus());
    QSignalSpy changes(w.edit, &QLineEdit::textChanged);

    w.edit->setCursorPosition(0);
    w.edit->setValue(3.14159);
    QCOMPARE(w.edit->text(), "3,14");
    QCOMPARE(w.edit->selectedText(), "3,14");
    QCOMPARE(changes.count(), 1);

    w.edit->setCursorPosition(0);
    w.edit->setAlignment(TNumEdit::taCenter);
    QVERIFY(w.edit->alignment() & Qt::AlignHCenter);
    QCOMPARE(w.edit->selectedText(), "3,14");
    // an unchanged alignment does nothing
    w.edit->setCursorPosition(0);
    w.edit->setAlignment(TNumEdit::taCenter);
    QVERIFY(!w.edit->hasSelectedText());
}

void TestNumEdit::keys_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart"); // the caret when selLength is 0
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("beeps");

    // what the filter lets through
    QTest::newRow("digits and a separator") << "pt_BR" << 2 << "" << 0 << 0 << "12,5"
                                            << "12,5" << 4 << 0;
    QTest::newRow("period types the decimal separator") << "pt_BR" << 2 << "12" << 2 << 0 << "."
                                                        << "12," << 3 << 0;
    QTest::newRow("comma types the separator of a period locale")
        << "en_US" << 2 << "12" << 2 << 0 << ","
        << "12." << 3 << 0;
    QTest::newRow("letters and space are rejected") << "pt_BR" << 2 << "12" << 2 << 0 << "a b"
                                                    << "12" << 2 << 3;
    QTest::newRow("no decimals: separator rejected") << "pt_BR" << 0 << "12" << 2 << 0 << ","
                                                     << "12" << 2 << 1;
    QTest::newRow("Ctrl+A and Ctrl+Z are rejected") << "pt_BR" << 2 << "12" << 1 << 0 << "\x01\x1a"
                                                    << "12" << 1 << 2;
    QTest::newRow("Enter and Escape are left to the window")
        << "pt_BR" << 2 << "12" << 2 << 0 << "\r\x1b"
        << "12" << 2 << 0;
    QTest::newRow("nothing in front of the minus sign") << "pt_BR" << 2 << "-125" << 0 << 0 << "5"
                                                        << "-125" << 0 << 1;
    // '.' is the decimal key in Brazil too, never a thousands separator; the digits past the
    // decimals are refused
    QTest::newRow("typing past the decimals") << "pt_BR" << 2 << "" << 0 << 0 << "1.2345"
                                              << "1,23" << 4 << 2;

    // the sign
    QTest::newRow("minus adds the sign, caret stays behind its digit")
        << "pt_BR" << 2 << "125" << 3 << 0 << "-"
        << "-125" << 4 << 0;
    QTest::newRow("minus again removes it") << "pt_BR" << 2 << "125" << 3 << 0 << "--"
                                            << "125" << 3 << 0;
    QTest::newRow("removing the sign never puts the caret before the start")
        << "pt_BR" << 2 << "-125" << 0 << 0 << "-"
        << "125" << 0 << 0;
    QTest::newRow("minus on zero does nothing") << "pt_BR" << 2 << "0,00" << 4 << 0 << "-"
                                                << "0,00" << 4 << 0;
    QTest::newRow("minus replaces the whole selection") << "pt_BR" << 2 << "0,00" << 0 << 4 << "-"
                                                        << "-" << 1 << 0;
    QTest::newRow("minus into an empty box") << "pt_BR" << 2 << "" << 0 << 0 << "-"
                                             << "-" << 1 << 0;

    // the separator key
    QTest::newRow("separator jumps behind the existing one")
        << "pt_BR" << 2 << "12,34" << 1 << 0 << ","
        << "12,34" << 3 << 0;
    QTest::newRow("separator cuts what would follow it beyond the decimals")
        << "pt_BR" << 2 << "12345" << 2 << 0 << ","
        << "12,34" << 3 << 0;
    QTest::newRow("separator replaces the whole selection")
        << "pt_BR" << 2 << "12,34" << 0 << 5 << ","
        << "," << 1 << 0;

    // a full decimal part
    QTest::newRow("digit inside overwrites towards the right")
        << "pt_BR" << 2 << "12,34" << 4 << 0 << "9"
        << "12,39" << 5 << 0;
    QTest::newRow("digit at the end is rejected") << "pt_BR" << 2 << "12,34" << 5 << 0 << "9"
                                                  << "12,34" << 5 << 1;
    QTest::newRow("Backspace at the end deletes the last digit")
        << "pt_BR" << 2 << "12,34" << 5 << 0 << "\b"
        << "12,3" << 4 << 0;
    QTest::newRow("Backspace inside deletes one character, no more")
        << "pt_BR" << 2 << "12,34" << 4 << 0 << "\b"
        << "12,4" << 3 << 0;
    QTest::newRow("integer digits are not limited") << "pt_BR" << 2 << "12,34" << 1 << 0 << "9"
                                                    << "192,34" << 2 << 0;
    QTest::newRow("digit over a selection in the decimals")
        << "pt_BR" << 2 << "12,34" << 3 << 1 << "9"
        << "12,94" << 4 << 0;
}

void TestNumEdit::keys()
{
    QFETCH(QString, locale);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QFETCH(int, caret);
    QFETCH(int, beeps);
    LocaleScope scope(locale);

    Window w;
    QVERIFY(w.active);
    w.edit->setDecimals(decimals);
    w.tab();
    QVERIFY(w.edit->hasFocus());
    w.edit->setText(text);
    if (selLength > 0)
        w.edit->setSelection(selStart, selLength);
    else
        w.edit->setCursorPosition(selStart);
    QSignalSpy beeped(w.edit, &TNumEdit::beeped);

    type(w.edit, keys);
    QCOMPARE(w.edit->text(), expected);
    QCOMPARE(w.edit->cursorPosition(), caret);
    QCOMPARE(beeped.count(), beeps);
}

void TestNumEdit::readOnlyBoxDoesNotChange()
{
    LocaleScope locale("pt_BR");
    Window w;
    QVERIFY(w.active);
    w.edit->setReadOnly(true);
    w.tab();
    w.edit->setText("12,34");
    w.edit->setCursorPosition(4);
    QSignalSpy changes(w.edit, &QLineEdit::textChanged);

    // the sign, an overwriting digit, the jump cut and Backspace would all change the text
    type(w.edit, "-9\b");
    QCOMPARE(w.edit->text(), "12,34");
    w.edit->setText("12345");
    changes.clear();
    w.edit->setCursorPosition(2);
    type(w.edit, ",");
    QCOMPARE(w.edit->text(), "12345");
    QCOMPARE(changes.count(), 0);

    // copying still works
    w.edit->selectAll();
    QTest::keyClick(w.edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), "12345");
}

void TestNumEdit::pasteIsNotFiltered()
{
    LocaleScope locale("pt_BR");
    Window w;
    QVERIFY(w.active);
    QApplication::clipboard()->setText("R$ 1.500,00");
    w.tab();
    QTest::keyClick(w.edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.edit->text(), "R$ 1.500,00");
    QCOMPARE(w.edit->Value(), 1500.0);
    w.tab();
    QCOMPARE(w.edit->DisplayText(), "1.500,00");
    w.tab();
    QCOMPARE(w.edit->text(), "1500,00");
}

// Typed input cannot grow beyond what fits the box: the digit, the sign or the paste that would
// make the text wider than the box is refused with a beep, and the text stays as it was.
void TestNumEdit::typedInputStopsAtTheBoxEdge()
{
    LocaleScope locale("pt_BR");
    Window w;
    QVERIFY(w.active);
    w.edit->setDecimals(0);
    w.edit->setFixedWidth(60);
    QTRY_COMPARE(w.edit->width(), 60);
    w.tab();
    QSignalSpy beeped(w.edit, &TNumEdit::beeped);
    const QString digits(30, QLatin1Char('9'));
    type(w.edit, digits);
    const QString full = w.edit->text();
    QVERIFY2(full.size() >= 3 && full.size() < digits.size(), qPrintable(full));
    QCOMPARE(beeped.count(), digits.size() - full.size());
    QVERIFY(w.edit->fontMetrics().horizontalAdvance(full) < w.edit->width());
    QCOMPARE(w.edit->cursorPosition(), full.size());

    // The sign in front no longer fits either; Backspace makes room for one more digit.
    type(w.edit, "-");
    QCOMPARE(w.edit->text(), full);
    type(w.edit, "\b1");
    QCOMPARE(w.edit->text(), full.chopped(1) + "1");

    // A paste wider than the box is refused as a whole; one that fits goes in.
    w.edit->selectAll();
    QApplication::clipboard()->setText(digits);
    QTest::keyClick(w.edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.edit->text(), full.chopped(1) + "1");
    QApplication::clipboard()->setText("12");
    QTest::keyClick(w.edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.edit->text(), "12");
}

void TestNumEdit::inputMethodTextIsFiltered()
{
    LocaleScope locale("pt_BR");
    Window w;
    QVERIFY(w.active);
    w.tab();
    QSignalSpy beeped(w.edit, &TNumEdit::beeped);
    QInputMethodEvent commit;
    commit.setCommitString("1a.567");
    QApplication::sendEvent(w.edit, &commit);
    QCOMPARE(w.edit->text(), "1,56");
    QCOMPARE(beeped.count(), 2); // the letter, and the digit past the decimals
}

void TestNumEdit::editingShortcutsGoToTheWindow()
{
    // The window's Ctrl+Z (the preview's "Zoom") works while the box has the focus; the edit's
    // own undo would otherwise swallow it.
    LocaleScope locale("pt_BR");
    Window w;
    QVERIFY(w.active);
    QAction zoom(&w.window);
    zoom.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    w.window.addAction(&zoom);
    QSignalSpy triggered(&zoom, &QAction::triggered);
    w.tab();
    type(w.edit, "12");
    QSignalSpy beeped(w.edit, &TNumEdit::beeped);

    QTest::keyClick(w.edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(beeped.count(), 0);
    QCOMPARE(w.edit->text(), "12");
}

void TestNumEdit::focusArrivesAndLeaves()
{
    LocaleScope locale("pt_BR");
    Window w;
    QVERIFY(w.active);
    QSignalSpy enters(w.edit, &TNumEdit::OnEnter);
    QSignalSpy exits(w.edit, &TNumEdit::OnExit);

    w.tab();
    QVERIFY(w.edit->hasFocus());
    QCOMPARE(enters.count(), 1);
    QCOMPARE(w.edit->selectedText(), "0,00"); // an empty box shows its zero, all selected

    type(w.edit, "1234,5");
    w.tab();
    QVERIFY(w.other->hasFocus());
    QCOMPARE(exits.count(), 1);
    QCOMPARE(w.edit->text(), "1234,5"); // leaving does not reformat the text
    QCOMPARE(w.edit->DisplayText(), "1.234,50");

    w.tab();
    QCOMPARE(enters.count(), 2);
    QCOMPARE(w.edit->text(), "1234,50"); // arriving does, and selects it
    QCOMPARE(w.edit->selectedText(), "1234,50");

    // Another window taking the activation moves neither in nor out of the box.
    type(w.edit, "7,5");
    QWidget otherWindow;
    otherWindow.show();
    QApplication::setActiveWindow(&otherWindow);
    QVERIFY(QTest::qWaitForWindowActive(&otherWindow));
    QVERIFY(!w.edit->hasFocus());
    QApplication::setActiveWindow(&w.window);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.edit->hasFocus());
    QCOMPARE(exits.count(), 1);
    QCOMPARE(enters.count(), 2);
    QCOMPARE(w.edit->text(), "7,5");
}

void TestNumEdit::rangeCheck_data()
{
    QTest::addColumn<double>("minValue");
    QTest::addColumn<double>("maxValue");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<bool>("handler");       // an OnOutOfRange handler is connected
    QTest::addColumn<QString>("correction"); // typed after a failure; leaves the box

    QTest::newRow("below: beep") << 1.0 << 100.0 << "0" << false << false << "50";
    QTest::newRow("above: the handler instead of the beep")
        << 1.0 << 100.0 << "101" << false << true << "100";
    QTest::newRow("lower bound is inside") << 1.0 << 100.0 << "1" << true << false << "";
    QTest::newRow("upper bound is inside") << 1.0 << 100.0 << "100" << true << false << "";
    QTest::newRow("both bounds 0: no check") << 0.0 << 0.0 << "-5" << true << false << "";
    QTest::newRow("only a minimum: the range ends at 0")
        << 5.0 << 0.0 << "5" << false << false << "";
}

void TestNumEdit::rangeCheck()
{
    QFETCH(double, minValue);
    QFETCH(double, maxValue);
    QFETCH(QString, typed);
    QFETCH(bool, passes);
    QFETCH(bool, handler);
    QFETCH(QString, correction);
    LocaleScope locale("pt_BR");

    Window w;
    QVERIFY(w.active);
    w.edit->setMinValue(minValue);
    w.edit->setMaxValue(maxValue);
    QList<TNumEdit*> senders;
    if (handler)
        connect(w.edit, &TNumEdit::OnOutOfRange, w.edit,
                [&senders](TNumEdit* sender) { senders << sender; });
    QSignalSpy beeped(w.edit, &TNumEdit::beeped);
    QSignalSpy enters(w.edit, &TNumEdit::OnEnter);
    QSignalSpy exits(w.edit, &TNumEdit::OnExit);

    w.tab();
    type(w.edit, typed);
    w.tab();
    if (passes) {
        QVERIFY(w.other->hasFocus());
        QCOMPARE(exits.count(), 1);
        QCOMPARE(beeped.count(), 0);
        return;
    }
    QVERIFY(w.edit->hasFocus());
    QCOMPARE(exits.count(), 0);
    QCOMPARE(w.edit->text(), typed); // left as typed, all selected, to be corrected
    QCOMPARE(w.edit->selectedText(), typed);
    QCOMPARE(beeped.count(), handler ? 0 : 1);
    QCOMPARE(senders, handler ? QList<TNumEdit*>{w.edit} : QList<TNumEdit*>{});

    if (!correction.isEmpty()) {
        type(w.edit, correction);
        w.tab();
        QVERIFY(w.other->hasFocus());
        QCOMPARE(exits.count(), 1);
        QCOMPARE(enters.count(), 1); // the focus coming back was no new arrival
    }
}

void TestNumEdit::disabledBoxLetsTheFocusGo()
{
    // A box that is disabled cannot keep the focus, whatever its value.
    LocaleScope locale("pt_BR");
    Window w;
    QVERIFY(w.active);
    w.edit->setMinValue(1);
    w.edit->setMaxValue(100);
    QSignalSpy exits(w.edit, &TNumEdit::OnExit);
    w.tab();
    type(w.edit, "0");
    w.edit->setEnabled(false);
    QVERIFY(w.other->hasFocus());
    QCOMPARE(exits.count(), 1);
}

void TestNumEdit::clickSelectsAllWhenUnfocused()
{
    LocaleScope locale("pt_BR");
    Window w;
    QVERIFY(w.active);
    w.edit->setValue(1234.5);
    const QPoint inside(8, w.edit->height() / 2);

    QTest::mouseClick(w.edit, Qt::LeftButton, {}, inside);
    QVERIFY(w.edit->hasFocus());
    QCOMPARE(w.edit->selectedText(), "1234,50");

    QTest::mouseClick(w.edit, Qt::LeftButton, {}, inside);
    QVERIFY(!w.edit->hasSelectedText());
}

void TestNumEdit::unfocusedDrawing_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("showSeparator");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("shown");

    QTest::newRow("right, grouped") << int(TNumEdit::taRightJustify) << true << true << "1.234,50";
    QTest::newRow("left, plain") << int(TNumEdit::taLeftJustify) << false << true << "1234,50";
    QTest::newRow("centred, grouped") << int(TNumEdit::taCenter) << true << true << "1.234,50";
    QTest::newRow("disabled: greyed")
        << int(TNumEdit::taRightJustify) << true << false << "1.234,50";
}

void TestNumEdit::unfocusedDrawing()
{
    // The unfocused box must look exactly like a plain edit holding the formatted number: same
    // frame, colours, margins and alignment, so the number does not jump when the focus moves.
    QFETCH(int, alignment);
    QFETCH(bool, showSeparator);
    QFETCH(bool, enabled);
    QFETCH(QString, shown);
    LocaleScope locale("pt_BR");

    Window w;
    QVERIFY(w.active);
    auto* plain = new QLineEdit(&w.window);
    w.window.layout()->addWidget(plain);
    QTRY_VERIFY(plain->isVisible());
    for (QLineEdit* edit : {static_cast<QLineEdit*>(w.edit), plain})
        edit->setFixedSize(160, w.edit->sizeHint().height());
    QTRY_COMPARE(w.edit->size(), plain->size());

    w.edit->setAlignment(TNumEdit::TAlignment(alignment));
    w.edit->setShowSeparator(showSeparator);
    w.edit->setValue(1234.5);
    w.edit->setEnabled(enabled);
    plain->setAlignment(w.edit->alignment());
    plain->setText(shown);
    plain->setEnabled(enabled);
    QVERIFY(w.other->hasFocus());

    const QImage drawn = w.edit->grab().toImage();
    const QImage expected = plain->grab().toImage();
    if (drawn != expected) {
        const QString dir = QDir::tempPath() + QStringLiteral("/kalmo-screens");
        QDir().mkpath(dir);
        drawn.save(dir + QStringLiteral("/numedit-mismatch-drawn.png"));
        expected.save(dir + QStringLiteral("/numedit-mismatch-expected.png"));
    }
    QVERIFY(drawn == expected);
}

void TestNumEdit::screenshots()
{
    // For review by eye: the box focused (plain text, all selected) and unfocused (formatted).
    LocaleScope locale("pt_BR");
    Window w;
    QVERIFY(w.active);
    w.edit->setValue(-1234567.5);
    w.tab();
    const QImage focused = w.edit->grab().toImage();
    w.tab();
    const QImage unfocused = w.edit->grab().toImage();
    QVERIFY(focused != unfocused);

    const QString dir = QDir::tempPath() + QStringLiteral("/kalmo-screens");
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(focused.save(dir + QStringLiteral("/numedit-focused.png")));
    QVERIFY(unfocused.save(dir + QStringLiteral("/numedit-unfocused.png")));
}

QTEST_MAIN(TestNumEdit)
#include "tst_numedit.moc"

#include "numedit.h"

#include "decimal.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace
{

// Character codes of the keys that the filter lets through besides digits, sign and separator.
constexpr char16_t keyCopy = 3;
constexpr char16_t keyBackspace = 8;
constexpr char16_t keyPaste = 22;
constexpr char16_t keyCut = 24;

// The space QLineEdit keeps between its contents rectangle and the text; the unfocused display
// uses the same so that the number does not move when the focus arrives or leaves.
constexpr int lineEditHorizontalMargin = 2;

QChar decimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.front();
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent)
{
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textChanged, this, &TNumEdit::textToNumber);
}

void TNumEdit::textToNumber()
{
    if (!writingValue)
        FValue = TextToValue(text());
}

void TNumEdit::setValue(double value)
{
    // The number the text shows: no NaN, the largest double for an infinity, no negative zero.
    if (std::isnan(value))
        value = 0;
    else if (std::isinf(value))
        value = std::copysign(std::numeric_limits<double>::max(), value);
    const double rounded = decimal::round(value, FDecimals);
    FValue = rounded == 0 ? 0.0 : rounded;
    writingValue = true;
    setText(FormatValue(value, FDecimals, false));
    writingValue = false;
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setDecimals(int decimals)
{
    FDecimals = std::clamp(decimals, 0, maxDecimals);
    setValue(Value());
}

void TNumEdit::setAlignment(TAlignment alignment)
{
    if (alignment == FAlignment)
        return;
    FAlignment = alignment;
    const Qt::Alignment horizontal = alignment == taLeftJustify    ? Qt::AlignLeft
                                     : alignment == taRightJustify ? Qt::AlignRight
                                                                   : Qt::AlignHCenter;
    QLineEdit::setAlignment(horizontal | Qt::AlignVCenter);
    if (hasFocus())
        selectAll();
}

void TNumEdit::setShowSeparator(bool show)
{
    if (show == FShowSeparator)
        return;
    FShowSeparator = show;
    update();
}

double TNumEdit::TextToValue(const QString& text)
{
    const QChar separator = decimalSeparator();
    std::string number = "0";
    bool hasSeparator = false;
    for (const QChar c : text) {
        if (c == separator) {
            if (!hasSeparator)
                number += '.';
            hasSeparator = true;
        } else if (isDigit(c.unicode())) {
            number += static_cast<char>(c.unicode());
        }
    }
    if (number == "0")
        return 0;
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Thousands of digits: a huge number stops at the largest double, a tiny one is 0.
        const auto integerDigits = number.substr(0, number.find('.'));
        const bool huge = integerDigits.find_first_not_of('0') != std::string::npos;
        value = huge ? std::numeric_limits<double>::max() : 0;
    }
    if (value == 0)
        return 0;
    return text.startsWith(QLatin1Char('-')) ? -value : value;
}

QString TNumEdit::FormatValue(double value, int decimals, bool grouped)
{
    const decimal::FixedText text = decimal::toFixed(value, std::clamp(decimals, 0, maxDecimals));
    QString result = text.negative ? QStringLiteral("-") : QString();
    result +=
        grouped ? decimal::groupThousands(text.integer, QLocale().groupSeparator()) : text.integer;
    if (!text.fraction.isEmpty())
        result += decimalSeparator() + text.fraction;
    return result;
}

QString TNumEdit::DisplayText() const
{
    return FormatValue(Value(), FDecimals, FShowSeparator);
}

// ---- keys -----------------------------------------------------------------------------------

namespace
{

// The character a key press types, as the key filter sees it: Ctrl+letter gives its control
// character (Ctrl+C is 3, Ctrl+V 22), Backspace 8. Keys that type nothing give 0: cursor and
// function keys, Ctrl+Backspace, and Enter, Escape and Tab, which stay with the window (default
// button, cancel, the form's Enter rule, the focus chain).
char16_t typedCharacter(const QKeyEvent& e)
{
    const auto mods = e.modifiers();
    const bool ctrl = mods.testFlag(Qt::ControlModifier) && !mods.testFlag(Qt::AltModifier);
    switch (e.key()) {
    case Qt::Key_Backspace:
        return ctrl ? 0 : keyBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0;
    default:
        break;
    }
    if (ctrl)
        return e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z
                   ? static_cast<char16_t>(e.key() - Qt::Key_A + 1)
                   : 0;
    const QString text = e.text();
    return !text.isEmpty() && text.front().isPrint() ? text.front().unicode() : 0;
}

bool isClipboardKey(char16_t key)
{
    return key == keyCopy || key == keyPaste || key == keyCut;
}

} // namespace

bool TNumEdit::event(QEvent* e)
{
    // The edit claims its standard editing shortcuts (Ctrl+A, Ctrl+Z, ...) before the window's
    // shortcuts are looked at. The box types only the clipboard keys of those, so the others are
    // left to the window's shortcuts; without one they arrive as key presses and are rejected.
    if (e->type() == QEvent::ShortcutOverride && !isReadOnly()) {
        const char16_t key = typedCharacter(*static_cast<QKeyEvent*>(e));
        if (key != 0 && key < u' ' && !isClipboardKey(key) && key != keyBackspace) {
            e->ignore();
            return true;
        }
    }
    return QLineEdit::event(e);
}

void TNumEdit::keyPressEvent(QKeyEvent* e)
{
    emit OnKeyDown(e);
    const char16_t typed = typedCharacter(*e);
    // A read-only box is left to the edit: it copies and moves the caret, and changes nothing.
    if (typed == 0 || isReadOnly()) {
        QLineEdit::keyPressEvent(e);
        return;
    }

    // What the key changes is undone when it makes the text wider than the box: typed input
    // never scrolls out of sight.
    const QString before = text();
    const int caretBefore = cursorPosition();
    const int selectedFrom = selectionStart();
    const int selectedLength = selectionLength();

    char16_t key = typed;
    FilterKey(key);
    if (key == u'-')
        ToggleSign(key);
    if (key != 0 && key == decimalSeparator().unicode())
        JumpToDecimalSeparator(key);
    if (key != 0)
        LimitDecimals(key);

    if (key == 0) {
        e->accept();
    } else if (key == typed) {
        QLineEdit::keyPressEvent(e);
    } else {
        // The filter turned '.' or ',' into the locale's separator.
        QKeyEvent replaced(QEvent::KeyPress, e->key(), e->modifiers(), QString(QChar(key)));
        QLineEdit::keyPressEvent(&replaced);
        e->setAccepted(replaced.isAccepted());
    }
    if (text().size() > before.size() && !fits(text())) {
        setText(before);
        if (selectedLength > 0)
            setSelection(selectedFrom, selectedLength);
        else
            setCursorPosition(caretBefore);
        beep();
        e->accept();
    }
}

bool TNumEdit::fits(const QString& candidate) const
{
    // A box that is not on screen has no width of its own yet.
    if (!isVisible())
        return true;
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                               .marginsRemoved(textMargins());
    // The caret takes a pixel behind the last character.
    return fontMetrics().horizontalAdvance(candidate) + 1 <=
           contents.width() - 2 * lineEditHorizontalMargin;
}

// Text that an input method commits is typed text: each character goes through the key filter
// as a key press would. The composition in progress is not shown.
void TNumEdit::inputMethodEvent(QInputMethodEvent* e)
{
    for (const QChar c : e->commitString()) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        keyPressEvent(&key);
    }
    e->accept();
}

void TNumEdit::FilterKey(char16_t& key)
{
    const char16_t separator = decimalSeparator().unicode();
    if (key == u',' || key == u'.')
        key = separator;

    const bool allowed = key == keyCopy || key == keyBackspace || key == keyPaste ||
                         key == keyCut || key == u'-' || key == separator || isDigit(key);
    if (!allowed) {
        reject(key);
        return;
    }
    // Nothing may be typed in front of the minus sign.
    if (Value() < 0 && caretIndex() == 0 && !hasSelectedText() && key != u'-') {
        reject(key);
        return;
    }
    if (key == separator && FDecimals == 0)
        reject(key);
}

// '-' toggles the sign of a non-zero number wherever the caret stands and keeps the caret
// beside the same digit; with the whole text selected it replaces the text as any key does.
void TNumEdit::ToggleSign(char16_t& key)
{
    if (wholeTextSelected())
        return;
    const int caret = caretIndex();
    const QString before = text();
    const double value = Value();
    if (value > 0)
        setText(QLatin1Char('-') + before);
    else if (value < 0)
        setText(before.mid(1));
    setCursorPosition(std::max(0, caret + static_cast<int>(text().size() - before.size())));
    key = 0;
}

// The separator key moves the caret behind an existing separator; otherwise it is inserted,
// after the text is cut so that at most Decimals digits follow it.
void TNumEdit::JumpToDecimalSeparator(char16_t& key)
{
    if (wholeTextSelected())
        return;
    const QString current = text();
    const auto separatorAt = current.indexOf(decimalSeparator());
    const int caret = caretIndex();
    if (separatorAt >= 0) {
        setCursorPosition(static_cast<int>(separatorAt) + 1);
        key = 0;
    } else if (caret + FDecimals < current.size()) {
        setText(current.left(caret + FDecimals));
        setCursorPosition(caret);
    }
}

// Keeps the decimal part at Decimals digits: a digit typed inside a full decimal part overwrites
// towards the right, one typed at its end is rejected. Backspace and the clipboard keys delete,
// copy or paste as usual (Backspace removes exactly one character).
void TNumEdit::LimitDecimals(char16_t& key)
{
    const QString current = text();
    const auto separatorAt = current.indexOf(decimalSeparator());
    if (separatorAt < 0 || hasSelectedText())
        return;
    const int caret = caretIndex();
    const auto decimalsTyped = current.size() - separatorAt - 1;
    if (caret <= separatorAt || decimalsTyped < FDecimals)
        return;
    if (caret < current.size()) {
        if (isDigit(key)) {
            setText(current.left(current.size() - 1));
            setCursorPosition(caret);
        }
    } else if (key != keyBackspace) {
        reject(key);
    }
}

void TNumEdit::reject(char16_t& key)
{
    beep();
    key = 0;
}

void TNumEdit::beep()
{
    QApplication::beep();
    emit beeped();
}

int TNumEdit::caretIndex() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

bool TNumEdit::wholeTextSelected() const
{
    return selectionLength() == text().size();
}

// ---- focus and mouse ------------------------------------------------------------------------

namespace
{

// The window being activated or deactivated, or a pop-up menu opening over it, moves Qt's focus
// but not the focus within the window: the box neither enters nor leaves.
bool isWindowFocusChange(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

void TNumEdit::focusInEvent(QFocusEvent* e)
{
    if (entered) {
        QLineEdit::focusInEvent(e);
        return;
    }
    entered = true;
    clickEntered = e->reason() == Qt::MouseFocusReason;
    // What was typed before is shown in the plain form: "1234,5" becomes "1234,50".
    setText(FormatValue(Value(), FDecimals, false));
    QLineEdit::focusInEvent(e);
    emit OnEnter();
    selectAll();
}

void TNumEdit::focusOutEvent(QFocusEvent* e)
{
    if (!entered || isWindowFocusChange(e->reason())) {
        QLineEdit::focusOutEvent(e);
        return;
    }
    clickEntered = false;
    // A hidden or disabled box cannot keep the focus, so it lets it go unchecked.
    const bool canKeepFocus = isVisible() && isEnabled();
    if (canKeepFocus && !CheckRange())
        return;
    entered = false;
    update();
    QLineEdit::focusOutEvent(e);
    emit OnExit();
}

bool TNumEdit::CheckRange()
{
    if (FMinValue == 0 && FMaxValue == 0)
        return true;
    const double value = Value();
    if (FMinValue <= value && value <= FMaxValue)
        return true;
    if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::OnOutOfRange)))
        emit OnOutOfRange(this);
    else
        beep();
    selectAll();
    setFocus(Qt::OtherFocusReason);
    return false;
}

void TNumEdit::mousePressEvent(QMouseEvent* e)
{
    // Qt gives the focus before the press arrives: a press that brought the focus selects the
    // whole number, a press into the focused box places the caret.
    const bool selectWhole = clickEntered && e->button() == Qt::LeftButton;
    clickEntered = false;
    QLineEdit::mousePressEvent(e);
    if (selectWhole)
        selectAll();
}

// ---- painting -------------------------------------------------------------------------------

void TNumEdit::paintEvent(QPaintEvent* e)
{
    if (entered) {
        QLineEdit::paintEvent(e);
        return;
    }

    // The frame and background as the edit draws them, the formatted number where the edit puts
    // its text.
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                               .marginsRemoved(textMargins());
    painter.setClipRect(contents);

    const QString shown = DisplayText();
    const QFontMetrics metrics = fontMetrics();
    const int top = contents.y() + (contents.height() - metrics.height() + 1) / 2;
    const int left = contents.x() + lineEditHorizontalMargin;
    const int width = contents.width() - 2 * lineEditHorizontalMargin;
    const int widthUsed = metrics.horizontalAdvance(shown) + 1;

    // A number wider than the box keeps its alignment: right-aligned, its last digits show.
    int x = left;
    const auto horizontal = QStyle::visualAlignment(layoutDirection(), QLineEdit::alignment()) &
                            Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignRight)
        x -= widthUsed - width + 1;
    else if (horizontal & Qt::AlignHCenter)
        x -= (widthUsed - width) / 2;

    painter.setPen(palette().text().color());
    painter.setFont(font());
    painter.drawText(QPoint(x, top + metrics.ascent()), shown);
}

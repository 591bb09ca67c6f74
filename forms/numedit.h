#pragma once

#include <QLineEdit>
#include <QString>

class QFocusEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;

// A single-line edit box for decimal numbers. The box holds its number: a write of Value keeps the
// number rounded to Decimals places and shows it as text; what the user types is read into the
// number as the text changes, once. Reading Value never parses the text, so it gives the number
// written even when the regional settings change in between. While the box has the focus the
// user edits the plain text ("1234,50"); without the focus the box draws the formatted number
// ("1.234,50"). Separators follow the process's regional settings (the default QLocale).
//
// Events: OnChange is QLineEdit::textChanged; OnEnter and OnExit are raised when the focus moves
// into and out of the box within its window (not when the window itself is activated or
// deactivated); OnExit is not raised while the value is out of range. Typed input cannot grow
// beyond what fits the box: a key (or a paste) that would make the text wider is undone with a
// beep. A key filter installed on the box sees every key before the box does and may swallow it,
// as a form's key preview does.
class TNumEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(TAlignment Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(int Decimals READ Decimals WRITE setDecimals)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE setMaxValue)
    Q_PROPERTY(double MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(bool ShowSeparator READ ShowSeparator WRITE setShowSeparator)
    Q_PROPERTY(double Value READ Value WRITE setValue)

public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    Q_ENUM(TAlignment)

    // The most decimals the box keeps (the count is an unsigned byte).
    static constexpr int maxDecimals = 255;

    // Empty text (Value 0), 2 decimals, right-aligned, thousands separators shown.
    explicit TNumEdit(QWidget* parent = nullptr);

    // The number the box holds: the last one written, rounded to Decimals places as its text
    // shows it (decimal::round), or the one in the text the user typed since. Writing puts the
    // plain form of the number with Decimals places into the text (raising textChanged, whose
    // handlers read the new number), selects all of it when the box has the focus, and repaints.
    double Value() const { return FValue; }
    void setValue(double value);

    // Number of decimals, 0 to maxDecimals. Writing rewrites the text from the current Value,
    // rounded to the new count, as a Value write does (even when the count is unchanged).
    int Decimals() const { return FDecimals; }
    void setDecimals(int decimals);

    // Alignment of the text, while editing and in the formatted display. Selects all of the text
    // when the box has the focus and the alignment changes.
    TAlignment Alignment() const { return FAlignment; }
    void setAlignment(TAlignment alignment);

    // Whether the formatted display groups the integer digits with the thousands separator.
    bool ShowSeparator() const { return FShowSeparator; }
    void setShowSeparator(bool show);

    // Inclusive range checked when the focus leaves; both 0 means no check. A bound left at 0 is
    // the bound 0.
    double MinValue() const { return FMinValue; }
    void setMinValue(double value) { FMinValue = value; }
    double MaxValue() const { return FMaxValue; }
    void setMaxValue(double value) { FMaxValue = value; }

    // The number in a text: digits and the first decimal separator count, every other character
    // is dropped; the number is negative only when the text starts with '-'. "1.234,56" gives
    // 1234.56, "R$ 1.500,00" 1500, "12-" 12, "" and "-" 0. A number beyond the range of a double
    // gives the largest double.
    static double TextToValue(const QString& text);

    // The number as text with exactly `decimals` places, rounded halves away from zero on its
    // decimal value (decimal::toFixed: 1.005 gives "1,01"), a '-' only when it does not round
    // to zero, never in exponent form. Grouped puts the thousands separator between groups of
    // three integer digits.
    static QString FormatValue(double value, int decimals, bool grouped);

    // What the box draws while it does not have the focus.
    QString DisplayText() const;

signals:
    void OnEnter();
    void OnExit();
    // The value was out of range when the focus tried to leave; the focus stays in the box.
    // Without a connected handler the box beeps instead.
    void OnOutOfRange(TNumEdit* sender);
    // Every key pressed in the box, before the box handles it.
    void OnKeyDown(QKeyEvent* event);
    // The box sounded the system beep (a rejected key, or a range failure without a handler).
    void beeped();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // The steps of the key filter pass one pending character along; 0 means cancelled.
    void FilterKey(char16_t& key);
    void ToggleSign(char16_t& key);
    void JumpToDecimalSeparator(char16_t& key);
    void LimitDecimals(char16_t& key);
    void reject(char16_t& key);
    bool CheckRange();
    void beep();
    // Whether the text fits the box as it is edited, without scrolling.
    bool fits(const QString& candidate) const;

    // Where the caret stands: the start of the selection when there is one.
    int caretIndex() const;
    bool wholeTextSelected() const;

    // The text changed: a write of Value keeps its number, anything else is read from the text.
    void textToNumber();

    double FValue = 0;
    bool writingValue = false;
    TAlignment FAlignment = taRightJustify;
    int FDecimals = 2;
    double FMaxValue = 0;
    double FMinValue = 0;
    bool FShowSeparator = true;

    // True from the focus arriving until it leaves with the range check passed; the window
    // losing activation in between does not count as leaving.
    bool entered = false;
    // The focus arrived with a mouse press that the box has not handled yet.
    bool clickEntered = false;
};

#pragma once
// TNumEdit: a single-line edit box for numbers with a fixed number of decimals, using the
// decimal separator of the module's locale (plaintext/module_locale.h).
//
// - Only the keys that make up such a number are accepted; a refused key beeps. "," and "."
//   both type the decimal separator; "-" toggles the sign; a second separator moves the caret
//   past the first one; the decimal part never grows past Decimals while typing.
// - No more text can be typed or pasted than the box shows.
// - Entering the box (by Tab, click or programmatically) rewrites the text in fixed notation
//   and selects it all; the first click into it selects it all too.
// - Leaving it checks the value against [MinValue, MaxValue] unless both are 0; a failure
//   calls OnOutOfRange (or beeps), selects the text and keeps the focus, and OnExit does not
//   run. The text is not reformatted on leaving: without the focus the box paints the value
//   formatted (paintedText()).
// - OnEnter and OnExit run like the GUI layer's other handlers: an error is shown in the error
//   box; an error or silent abort in OnExit keeps the focus in the box.

#include <QLineEdit>

#include <cstdint>
#include <functional>

namespace controls {

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

class TNumEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TNumEdit(QWidget *parent = nullptr);
    ~TNumEdit() override;

    TAlignment Alignment() const { return FAlignment; }
    void setAlignment(TAlignment alignment);
    std::uint8_t Decimals() const { return FDecimals; }
    void setDecimals(std::uint8_t decimals);
    bool ShowSeparator() const { return FShowSeparator; }
    void setShowSeparator(bool show);
    double MinValue() const { return FMinValue; }
    void setMinValue(double value) { FMinValue = value; }
    double MaxValue() const { return FMaxValue; }
    void setMaxValue(double value) { FMaxValue = value; }
    // Read back from the text each time (TextToValue).
    double Value() const;
    void setValue(double value);

    std::function<void(TNumEdit *sender)> OnOutOfRange;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    // Sees each typed character first and may change it or drop it (set it to QChar()).
    std::function<void(QChar &key)> OnKeyPress;

    // Digits and the first decimal separator count, everything else is skipped; a "-" as the
    // first character makes the value negative. "" reads 0, ",5" reads 0.5. Throws
    // errors::ModuleError for a number too large for a double.
    static double TextToValue(const QString &text);
    // The value as text with exactly `decimals` decimals, without (fixed) or with (number)
    // thousand separators.
    static QString FormatFixed(double value, int decimals);
    static QString FormatNumber(double value, int decimals);

    // What the box draws while it does not have the focus.
    QString paintedText() const;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class FitsWidth;

    void KeyPress(QChar &key);
    void ValidateKey(QChar &key);
    void ToggleSign(QChar &key);
    void GoToDecimalSeparator(QChar &key);
    void LimitDecimals(QChar &key);
    bool InRange();

    int caret() const;
    bool allSelected() const;
    bool readValue(double *value) const; // false when the text is not a readable number
    QRect textArea() const;
    void deliverKey(QChar key, QKeyEvent *original, QChar originalKey);

    TAlignment FAlignment = TAlignment::taRightJustify;
    std::uint8_t FDecimals = 2;
    double FMaxValue = 0;
    double FMinValue = 0;
    bool FShowSeparator = true;
    bool entered_ = false;       // entered and not left (window switches do not leave)
    bool selectOnClick_ = false; // the focus came with this click
};

} // namespace controls

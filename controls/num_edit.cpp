#include "controls/num_edit.h"

#include "errors/error.h"
#include "forms/focus.h"
#include "forms/handlers.h"
#include "forms/messages.h"
#include "plaintext/module_locale.h"

#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

#include <algorithm>
#include <cmath>
#include <optional>

namespace controls {

namespace {

constexpr char16_t backspaceKey = 8, copyKey = 3, pasteKey = 22, cutKey = 24;

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The character a key types, as the edit box would receive it: control characters for
// Backspace, Enter, Escape and Ctrl+letter; nothing for keys that type nothing (arrows,
// Delete, Shift+Insert...), which go to the edit box unchanged.
std::optional<QChar> typedCharacter(const QKeyEvent *event)
{
    const auto modifiers =
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Backspace: return QChar(ctrl ? char16_t(0x7f) : backspaceKey);
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(ctrl ? char16_t(0x0a) : char16_t(0x0d));
    case Qt::Key_Escape: return QChar(char16_t(0x1b));
    default: break;
    }
    if (ctrl) {
        if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
            return QChar(char16_t(event->key() - Qt::Key_A + 1));
        return std::nullopt;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint())
        return text.at(0);
    return std::nullopt;
}

QString format(double value, int decimals, bool thousands)
{
    QLocale locale = plaintext::moduleLocale();
    locale.setNumberOptions(thousands ? locale.numberOptions() & ~QLocale::OmitGroupSeparator
                                      : locale.numberOptions() | QLocale::OmitGroupSeparator);
    const QString text = locale.toString(value, 'f', decimals);
    // A negative value that rounds to zero shows as zero, not "-0,00".
    const QString zero = locale.toString(0.0, 'f', decimals);
    return text == locale.negativeSign() + zero ? zero : text;
}

} // namespace

// The box does not scroll: a change that makes the text wider than the box is refused.
// Shortening is always allowed, so a text set wider by code can still be edited.
class FitsWidth : public QValidator {
public:
    explicit FitsWidth(TNumEdit *edit) : QValidator(edit), edit_(edit)
    {
        // validate() sees the changed text already in the box: keep the last one accepted.
        connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { accepted_ = text; });
    }

    State validate(QString &input, int &) const override
    {
        if (input.size() <= accepted_.size() ||
            edit_->fontMetrics().horizontalAdvance(input) < edit_->textArea().width())
            return Acceptable;
        return Invalid;
    }

private:
    TNumEdit *edit_;
    QString accepted_;
};

TNumEdit::TNumEdit(QWidget *parent) : QLineEdit(parent)
{
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new FitsWidth(this));
}

TNumEdit::~TNumEdit() = default;

void TNumEdit::setAlignment(TAlignment alignment)
{
    if (alignment == FAlignment)
        return;
    FAlignment = alignment;
    const Qt::Alignment horizontal = alignment == TAlignment::taLeftJustify ? Qt::AlignLeft
                                     : alignment == TAlignment::taCenter    ? Qt::AlignHCenter
                                                                            : Qt::AlignRight;
    QLineEdit::setAlignment(horizontal | Qt::AlignVCenter);
    if (hasFocus())
        selectAll();
}

void TNumEdit::setDecimals(std::uint8_t decimals)
{
    double value = 0;
    const bool readable = readValue(&value);
    FDecimals = decimals;
    if (readable)
        setText(FormatFixed(value, FDecimals));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setShowSeparator(bool show)
{
    if (show == FShowSeparator)
        return;
    FShowSeparator = show;
    update();
}

double TNumEdit::Value() const
{
    return TextToValue(text());
}

void TNumEdit::setValue(double value)
{
    setText(FormatFixed(value, FDecimals));
    if (hasFocus())
        selectAll();
    update();
}

double TNumEdit::TextToValue(const QString &text)
{
    const QChar separator = plaintext::decimalSeparator();
    QString buffer = QStringLiteral("0");
    bool hasSeparator = false;
    for (const QChar c : text) {
        if (isAsciiDigit(c)) {
            buffer += c;
        } else if (c == separator && !hasSeparator) {
            buffer += u'.';
            hasSeparator = true;
        }
    }
    if (buffer == u"0")
        return 0;
    if (hasSeparator && buffer.endsWith(u'.'))
        buffer += u'0';
    // The buffer is always a well-formed number; only its size can defeat the conversion.
    const double value = QLocale::c().toDouble(buffer);
    if (!std::isfinite(value)) {
        const QString shown = text.size() > 40 ? text.left(40) + QStringLiteral("…") : text;
        throw errors::ModuleError(errors::Message::InvalidNumber, {shown});
    }
    return text.startsWith(u'-') ? -value : value;
}

QString TNumEdit::FormatFixed(double value, int decimals)
{
    return format(value, decimals, false);
}

QString TNumEdit::FormatNumber(double value, int decimals)
{
    return format(value, decimals, true);
}

QString TNumEdit::paintedText() const
{
    double value = 0;
    if (!readValue(&value))
        return text();
    return FShowSeparator ? FormatNumber(value, FDecimals) : FormatFixed(value, FDecimals);
}

bool TNumEdit::readValue(double *value) const
{
    try {
        *value = Value();
        return true;
    } catch (const errors::Error &) {
        return false;
    }
}

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    if (forms::returningFocus())
        entered_ = true; // the focus never logically left
    const bool enters = !forms::returningFocus() && reason != Qt::PopupFocusReason &&
                        reason != Qt::MenuBarFocusReason &&
                        (reason != Qt::ActiveWindowFocusReason || !entered_);
    if (!enters) {
        QLineEdit::focusInEvent(event);
        return;
    }
    entered_ = true;
    double value = 0;
    if (readValue(&value))
        setText(FormatFixed(value, FDecimals));
    QLineEdit::focusInEvent(event);
    if (OnEnter)
        forms::runHandler(OnEnter);
    selectAll();
    selectOnClick_ = reason == Qt::MouseFocusReason;
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    selectOnClick_ = false;
    if (!forms::leavesControl(this, event)) {
        update();
        return;
    }
    if (!InRange())
        return;
    entered_ = false;
    update();
    forms::runExitHandler(this, OnExit);
}

bool TNumEdit::InRange()
{
    if (FMaxValue == 0 && FMinValue == 0)
        return true; // no range set
    double value = 0;
    if (readValue(&value) && FMinValue <= value && value <= FMaxValue)
        return true;
    if (OnOutOfRange)
        forms::runHandler([this] { OnOutOfRange(this); });
    else
        forms::beep();
    selectAll();
    forms::returnFocus(this);
    return false;
}

void TNumEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    // The focus came with this click: the click selects the whole text.
    if (selectOnClick_ && event->button() == Qt::LeftButton)
        selectAll();
    selectOnClick_ = false;
}

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    const std::optional<QChar> typed = typedCharacter(event);
    if (!typed || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar key = *typed;
    KeyPress(key);
    if (!key.isNull())
        deliverKey(key, event, *typed);
}

void TNumEdit::KeyPress(QChar &key)
{
    if (OnKeyPress && !forms::runHandler([&] { OnKeyPress(key); }))
        key = QChar();
    if (!key.isNull())
        ValidateKey(key);
    if (key == u'-')
        ToggleSign(key);
    if (!key.isNull() && key == plaintext::decimalSeparator())
        GoToDecimalSeparator(key);
    if (!key.isNull())
        LimitDecimals(key);
}

void TNumEdit::ValidateKey(QChar &key)
{
    const QChar separator = plaintext::decimalSeparator();
    if (key == u',' || key == u'.')
        key = separator;
    const char16_t k = key.unicode();
    bool accepted = isAsciiDigit(key) || key == u'-' ||
                    (key == separator && (separator == u',' || separator == u'.')) ||
                    k == backspaceKey || k == copyKey || k == pasteKey || k == cutKey;
    // Nothing can be typed in front of the minus sign.
    double value = 0;
    if (accepted && key != u'-' && caret() == 0 && !hasSelectedText() && readValue(&value) && value < 0)
        accepted = false;
    if (accepted && key == separator && FDecimals == 0)
        accepted = false;
    if (!accepted) {
        forms::beep();
        key = QChar();
    }
}

void TNumEdit::ToggleSign(QChar &key)
{
    if (allSelected())
        return; // "-" replaces the selection as typed
    const int position = caret();
    const QString before = text();
    double value = 0;
    readValue(&value);
    QString after = before;
    if (value > 0)
        after.prepend(u'-');
    else if (value < 0)
        after.remove(0, 1);
    if (after != before)
        setText(after);
    setCursorPosition(int(std::max<qsizetype>(0, position + after.size() - before.size())));
    key = QChar();
}

void TNumEdit::GoToDecimalSeparator(QChar &key)
{
    if (allSelected())
        return;
    const QString current = text();
    const qsizetype separatorAt = current.indexOf(plaintext::decimalSeparator());
    if (separatorAt >= 0) {
        setCursorPosition(int(separatorAt + 1));
        key = QChar();
        return;
    }
    // The separator typed at the caret gets exactly Decimals digits after it.
    const int position = caret();
    if (current.size() - position > FDecimals) {
        setText(current.left(position + FDecimals));
        setCursorPosition(position);
    }
}

void TNumEdit::LimitDecimals(QChar &key)
{
    const QString current = text();
    const qsizetype separatorAt = current.indexOf(plaintext::decimalSeparator());
    const int position = cursorPosition();
    if (separatorAt < 0 || hasSelectedText() || position <= separatorAt ||
        current.size() - separatorAt - 1 < FDecimals || key.unicode() == backspaceKey)
        return;
    if (position < current.size()) {
        setText(current.left(current.size() - 1)); // the last digit makes room
        setCursorPosition(position);
    } else {
        forms::beep();
        key = QChar();
    }
}

int TNumEdit::caret() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

bool TNumEdit::allSelected() const
{
    return text().isEmpty() || (selectionStart() == 0 && selectionLength() == text().size());
}

void TNumEdit::deliverKey(QChar key, QKeyEvent *original, QChar originalKey)
{
    if (key == originalKey) {
        QLineEdit::keyPressEvent(original);
        return;
    }
    // The key was changed on the way: hand the edit box the key that types it.
    const auto send = [this](int code, Qt::KeyboardModifiers modifiers, const QString &text) {
        QKeyEvent event(QEvent::KeyPress, code, modifiers, text);
        QLineEdit::keyPressEvent(&event);
    };
    switch (key.unicode()) {
    case backspaceKey: send(Qt::Key_Backspace, Qt::NoModifier, QString()); break;
    case copyKey: send(Qt::Key_C, Qt::ControlModifier, QString()); break;
    case pasteKey: send(Qt::Key_V, Qt::ControlModifier, QString()); break;
    case cutKey: send(Qt::Key_X, Qt::ControlModifier, QString()); break;
    default:
        if (key.isPrint())
            send(key.unicode() < 0x80 ? int(key.unicode()) : int(Qt::Key_unknown), Qt::NoModifier,
                 QString(key));
        break;
    }
}

QRect TNumEdit::textArea() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    // QLineEdit keeps 2 pixels left and right and 1 above and below its text.
    return contents.marginsRemoved(textMargins()).adjusted(2, 1, -2, -1);
}

void TNumEdit::paintEvent(QPaintEvent *event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect area = textArea();
    const QString shown = paintedText();
    const QFontMetrics metrics = fontMetrics();
    const int width = metrics.horizontalAdvance(shown);
    int x = area.x();
    if (FAlignment == TAlignment::taRightJustify)
        x = area.x() + area.width() - width - 1;
    else if (FAlignment == TAlignment::taCenter)
        x = area.x() + (area.width() - width) / 2;
    const int top = area.y() + (area.height() - metrics.height() + 1) / 2;

    painter.setClipRect(area);
    painter.setFont(font());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, QPalette::Text));
    painter.drawText(x, top + metrics.ascent(), shown);
}

} // namespace controls

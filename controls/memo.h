#pragma once
// TMemo: a multi-line edit box that shows it has the focus as the single-line boxes do, with
// the style's edit-box frame in its focused look round it. A plain text edit's frame stays the
// same with or without the focus, so the caret alone would say where the keyboard is.

#include <QPlainTextEdit>

namespace controls {

class TMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    bool event(QEvent *event) override;
};

} // namespace controls

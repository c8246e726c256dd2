#pragma once
// Exit and key-down handlers of controls.
//
// An exit handler runs when the focus leaves its control for another control of the window or
// for none (a toolbar command takes it away); not when the window merely loses activation, a
// pop-up opens or the window is closing. When the handler ends with an error (shown in the
// default error box) or with the silent abort, the focus goes back to the control, as if it had
// never left. A TNumEdit has its own OnExit, which runs after its range check.

#include <QFocusEvent>
#include <QKeyEvent>

#include <functional>

class QWidget;

namespace forms {

void onExit(QWidget *control, std::function<void()> handler);

// Runs before the control sees the key. Returning true (or failing) consumes the key.
void onKeyDown(QWidget *control, std::function<bool(QKeyEvent *event)> handler);

// Whether this focus-out event means the focus leaves the control for good (see above).
bool leavesControl(const QWidget *control, const QFocusEvent *event);

// Runs an exit handler as onExit does: failures are shown, and the focus returns.
void runExitHandler(QWidget *control, const std::function<void()> &handler);

// Puts the focus back on a control that is losing it, without running the enter or exit
// handling of the controls on the way (returningFocus() is true meanwhile).
void returnFocus(QWidget *control);
bool returningFocus();

} // namespace forms

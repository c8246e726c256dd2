#pragma once
// The toolbar buttons of the module's windows: flat buttons with a navy bold caption under a
// small drawn glyph, which never take the focus (a click leaves the focused control alone).

#include <QIcon>
#include <QSize>
#include <QString>

class QToolButton;
class QWidget;

namespace forms {

enum class Glyph { View, Print, Leave, First, Prior, Next, Last, SavePdf, Sheet, Trace };

// The glyph drawn at `size` pixels; Qt derives the disabled state from it.
QIcon glyph(Glyph kind, int size = 12);

// A command button with its caption under its glyph (an ampersand gives the Alt accelerator).
QToolButton *commandButton(QWidget *parent, const QString &caption, const QString &toolTip, Glyph kind,
                           QSize size, int glyphSize);

// A flat button showing only its glyph, with a tooltip.
QToolButton *glyphButton(QWidget *parent, const QString &toolTip, Glyph kind, QSize size,
                         int glyphSize);

} // namespace forms

#pragma once
// Colours of the module's windows that differ from the application's palette: the white tool
// strip, the navy captions, a date range's field face.
//
// Why not QWidget::setPalette everywhere: Qt resolves a widget's own palette against what it
// inherits into a new palette object, for the widget and for each of its children, and every
// new palette object has a new cache key. The style caches the pixmaps it draws (button faces,
// frames, spin boxes, combo boxes) under that key, so a window whose widgets have palettes of
// their own adds pixmaps to the process's cache each time it opens, until the cache reaches
// its limit (10 MiB unless the host sets one). A host keeps the module loaded all day, so that
// is memory the day never gets back. Here a widget stays on the palette it inherits wherever
// it can; a colour of its own is painted from one palette object per colour, shared by every
// window, or set as its own palette only on widgets whose painting the style does not cache.

#include <QColor>
#include <QFrame>
#include <QPalette>

class QWidget;

namespace forms {

// `base` with `role` set to `colour` in every group. The same object, and so the same cache
// key, for as long as `base` is the same palette. GUI thread only.
const QPalette &tinted(const QPalette &base, QPalette::ColorRole role, const QColor &colour);

// Gives `widget` `colour` for `role`: its inherited palette when that already shows the colour
// in the widget's present state (a disabled field's face is the button face), a palette of its
// own only when it differs. Call it again when the state changes. For widgets the style draws without
// cached pixmaps (labels), or that differ only on the user's say (a range switched off).
void setOwnColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour);

// A frame with a white face, painted by itself so that the buttons on it keep the inherited
// palette.
class WhitePanel : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace forms

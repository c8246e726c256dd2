#pragma once
// Test aids for GUI tests: answering message boxes and beeps through the seam, showing a
// window active on the offscreen platform, and typing key sequences.

#include "forms/messages.h"
#include "tests/support/child_widget.h"
#include "tests/support/qt_print.h"

#include <QApplication>
#include <QLabel>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <ostream>

namespace testsupport {

// Records every box as "<kind>: <text>" and counts beeps while it lives.
struct MessageLog {
    QStringList boxes;
    int beeps = 0;
    forms::ScopedMessageHandler seam{[this](forms::MessageKind kind, const QString &text) {
                                         const char *name = kind == forms::MessageKind::Error ? "error"
                                                            : kind == forms::MessageKind::Warning
                                                                ? "warning"
                                                                : "information";
                                         boxes
                                             << QString::fromLatin1(name) + QStringLiteral(": ") + text;
                                     },
                                     [this] { ++beeps; }};
};

// Focus events only flow in the active window.
inline bool showActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// A window and every widget in it.
inline QList<QWidget *> widgetsOf(QWidget *window)
{
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    return widgets;
}

// The cache keys of the palettes a window's widgets paint with.
inline QSet<qint64> paletteKeys(QWidget *window)
{
    QSet<qint64> keys;
    for (QWidget *widget : widgetsOf(window))
        keys.insert(widget->palette().cacheKey());
    return keys;
}

// The widgets of `window` whose palette is none of `seen`, by object and class name. The style
// caches the pixmaps it draws under the palette's key, so a palette new in every window adds
// pixmaps to the process's cache each time one opens. Labels are left out: the style draws
// their text without a cache.
inline QStringList withNewPalettes(QWidget *window, const QSet<qint64> &seen)
{
    QStringList fresh;
    for (QWidget *widget : widgetsOf(window))
        if (!qobject_cast<QLabel *>(widget) && !seen.contains(widget->palette().cacheKey()))
            fresh << widget->objectName() + u':' +
                         QString::fromLatin1(widget->metaObject()->className());
    return fresh;
}

// Types a sequence: plain characters, or a named key in brackets: [BS] [Del] [Home] [End]
// [Left] [Right] [ShiftLeft] [Tab] [Enter] [Esc] [CtrlA] [CtrlC] [CtrlV] [CtrlX] [CtrlZ].
inline void typeKeys(QWidget *target, const QString &keys)
{
    struct Named {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    static const Named named[] = {
        {"BS", Qt::Key_Backspace, Qt::NoModifier},      {"Del", Qt::Key_Delete, Qt::NoModifier},
        {"Home", Qt::Key_Home, Qt::NoModifier},         {"End", Qt::Key_End, Qt::NoModifier},
        {"Left", Qt::Key_Left, Qt::NoModifier},         {"Right", Qt::Key_Right, Qt::NoModifier},
        {"ShiftLeft", Qt::Key_Left, Qt::ShiftModifier}, {"Tab", Qt::Key_Tab, Qt::NoModifier},
        {"Enter", Qt::Key_Return, Qt::NoModifier},      {"Esc", Qt::Key_Escape, Qt::NoModifier},
        {"CtrlA", Qt::Key_A, Qt::ControlModifier},      {"CtrlC", Qt::Key_C, Qt::ControlModifier},
        {"CtrlV", Qt::Key_V, Qt::ControlModifier},      {"CtrlX", Qt::Key_X, Qt::ControlModifier},
        {"CtrlZ", Qt::Key_Z, Qt::ControlModifier},
    };
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys[i] != u'[') {
            QTest::keyClick(target, keys[i].toLatin1());
            continue;
        }
        const qsizetype end = keys.indexOf(u']', i);
        const QString name = keys.mid(i + 1, end - i - 1);
        i = end;
        bool found = false;
        for (const Named &n : named) {
            if (name == QLatin1String(n.name)) {
                QTest::keyClick(target, n.key, n.modifiers);
                found = true;
            }
        }
        if (!found)
            qFatal("unknown key name %s", qPrintable(name));
    }
}

} // namespace testsupport

#pragma once
// Finds a window's widget or action by its object name, the name the original form gives it:
// the windows keep their controls private, and a reader of either finds the other by it. A
// missing name throws, so a renamed control fails the test instead of crashing it.

#include <QObject>
#include <QString>

#include <stdexcept>
#include <string>

namespace testsupport {

template <class T>
T *child(const QObject &parent, const char *name)
{
    if (T *found = parent.findChild<T *>(QLatin1String(name)))
        return found;
    throw std::logic_error(std::string("no child named ") + name);
}

} // namespace testsupport

#pragma once
// What the module remembers per user between sessions (window sizes, the preview's zoom, the
// last folders of saved files), in the module's settings file (settingsFilePath(), beside the
// role password). Remembering is a convenience: a file that cannot be read gives no values,
// one that cannot be written forgets, and neither is reported.

#include <QString>
#include <QVariant>

namespace data {

// The value stored under `key`; an invalid QVariant when there is none or the file is unreadable.
QVariant remembered(const QString &key);

void remember(const QString &key, const QVariant &value);

} // namespace data

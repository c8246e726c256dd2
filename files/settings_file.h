#pragma once
// The module's settings file (INI, as QSettings reads and writes it): read only from a regular
// file of the user's own, never through a link, and written as the module writes its other
// private files (files::OutputFile, 0600, renamed over the name), into a folder no other user
// may change. Read and written here rather than by QSettings, which follows links and keeps
// what it read (the role password among it) in a cache of its own.
//
// Keys are "Group/Key" as QSettings names them; values are texts, byte arrays and lists of
// texts, written as QSettings writes them. Another kind of value read is kept as its text.

#include <QString>
#include <QVariantMap>

namespace files {

using Settings = QVariantMap;

// Every setting of the file; none when it does not exist. Throws errors::ModuleError naming
// the file: SettingsFileIsLink, SettingsFileOtherOwner, SettingsFileNotSettings (not a
// regular file, more than a megabyte, or not lines of an INI file).
Settings readPrivateSettingsFile(const QString &path);

// Replaces the file with these settings, creating the missing folders (0700). Throws
// errors::ModuleError: SettingsFolderShared for a folder that another user may change (one
// that is not the user's or root's, or that others may write to without the sticky bit),
// CannotCreateFile / CannotWriteFileBecause with the reason.
void writePrivateSettingsFile(const QString &path, const Settings &settings);

// Throws SettingsFolderShared when the file's folder exists and another user may change it.
void checkSettingsFolder(const QString &path);

// The INI text of the settings, and the settings of an INI text (false: not INI text).
QByteArray settingsText(const Settings &settings);
bool parseSettingsText(const QByteArray &text, Settings *settings);

} // namespace files

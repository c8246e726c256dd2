#pragma once
// The role password: a setting of the module, never built in. Looked up in this order:
//   1. the environment variable R20_ROLE_PASSWORD;
//   2. key Session/RolePassword of the settings file named by R20_SETTINGS, or by default
//      <config dir>/r20/r20.ini (on Linux ~/.config/r20/r20.ini).
// Its form is checked before it goes into the role statement: upper-case letters and
// digits only, starting with a letter (Oracle reads it as an unquoted name), 1 to 30
// characters. Errors never show the value.

#include <QString>

namespace data {

QString settingsFilePath();

// Throws errors::ModuleError when the setting is missing or malformed.
QString rolePassword();

bool isValidRolePassword(const QString &password);

// Throws errors::ModuleError unless `settingsFile` is missing or a settings file of this user:
// a regular file, not a link, of text lines that are sections, keys with values or comments.
void checkSettingsFile(const QString &settingsFile);

// Writes the password to the settings file (checked first), readable by its owner only.
void storeRolePassword(const QString &settingsFile, const QString &password);

} // namespace data

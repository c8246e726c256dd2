#pragma once
// The role password: a setting of the module, never built in. Looked up in this order:
//   1. the environment variable R20_ROLE_PASSWORD;
//   2. key Session/RolePassword of the settings file named by R20_SETTINGS, or by default
//      <config dir>/r20/r20.ini (on Linux ~/.config/r20/r20.ini).
// It goes into the role statement in double quotes, case kept, so it may hold what Oracle
// takes in a quoted password: anything but a double quote or a NUL, at most 1024 bytes in
// UTF-8 (Oracle 23ai; releases before it take 30). Errors never show the value.

#include <QString>

namespace data {

QString settingsFilePath();

// Throws errors::ModuleError when the setting is missing or malformed.
QString rolePassword();

bool isValidRolePassword(const QString &password);

// "SET ROLE TULMO_USER IDENTIFIED BY \"password\"" (Oracle takes no bind variable there).
QString roleStatement(const QString &password);

// Throws errors::ModuleError unless `settingsFile` is missing or a settings file of this user:
// a regular file, not a link, of text lines that are sections, keys with values or comments.
void checkSettingsFile(const QString &settingsFile);

// Writes the password to the settings file (checked first), readable by its owner only.
void storeRolePassword(const QString &settingsFile, const QString &password);

} // namespace data

#pragma once
// A small file someone named, read as files/checked_input.h reads it, with the module's errors.

#include <QByteArray>
#include <QString>

namespace files {

// Throws errors::ModuleError naming the file: FileIsLink, FileNotRegular, FileChangeableByOthers,
// FileTooLarge (with maxBytes), CannotReadFile (with the reason).
QByteArray readInputFile(const QString &path, qint64 maxBytes);

} // namespace files

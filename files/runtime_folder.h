#pragma once
// The user's private runtime folder ($XDG_RUNTIME_DIR; without a user session <temp>/runtime-
// <user>, as Qt makes it), and the module's folder "r20" in it: a place for scratch files that
// no other user can enter, so that names there cannot be swapped for links.

#include "files/descriptor.h"

#include <QByteArray>
#include <QString>

namespace files {

// Whether `path` is, or now is, a folder of this user's that nobody else may enter. The path
// may lie in a shared folder: a link or another user's folder there is left alone, and only
// the folder itself, opened without following a link, may have its mode set.
bool makeOwnPrivateFolder(const QByteArray &path);

// <temp>/runtime-<user>: the runtime folder when the session has none.
QString fallbackRuntimeFolder();

struct OpenFolder {
    Descriptor fd;
    QString path;
};

// The module's folder in the runtime folder, created 0700 when missing. Throws
// errors::ModuleError (CannotCreateFolder) when the runtime folder is not this user's alone.
OpenFolder openModuleRuntimeFolder();

} // namespace files

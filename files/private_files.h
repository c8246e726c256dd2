#pragma once
// Folders and files that hold plant data or secrets: created owner-only, never through a link,
// and never re-permissioned when they exist already (they are not the module's).

#include "files/descriptor.h"

#include <QByteArray>
#include <QString>

namespace files {

// Creates the folder and every missing folder above it, each 0700. Throws errors::ModuleError
// (CannotCreateFolder) with the reason.
void makePrivateFolders(const QString &path);

// Creates a new empty file, 0600; a name that exists, a link included, is refused. Throws
// errors::ModuleError (CannotCreateFile) with the reason.
void createPrivateFile(const QString &path);

// A new folder in the module's runtime folder (files/runtime_folder.h), for writers that
// create files under names of their own (the workbook's library): no other user can enter it,
// so no name in it can be swapped for a link. Removed with everything in it on destruction,
// listed and locked as a temporary (files/temporaries.h) meanwhile; those that earlier runs
// left there are removed first.
class TemporaryFolder {
public:
    // Throws errors::ModuleError (CannotCreateFile, naming the target) with the reason.
    explicit TemporaryFolder(const QString &target);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    QString path() const { return path_; }
    QString filePath(const QString &name) const;

private:
    Descriptor parent_, fd_;
    QByteArray name_;
    QString path_;
    int listed_ = 0;
};

} // namespace files

#pragma once
// A set of files that replaces the earlier set as one (the CSV files of an export): written
// into a new folder beside the set's folder, then exchanged with it in one step, so that the
// folder holds the earlier set or the new one, never a mix, even when the process is killed.
// The earlier set is then removed through the earlier folder's descriptor, and whatever else
// that folder held is moved into the new one.
//
// An existing folder is used only when it is the user's own and not a link. Its files are
// written owner-only (0600) unless the folder itself is closed to others; a new folder is
// created 0700. On a file system without the exchange (RENAME_EXCHANGE), the earlier folder
// is renamed aside and the new one renamed in: a reader may find no folder for that moment,
// never a mix.

#include "files/descriptor.h"
#include "files/output_file.h"

#include <QString>
#include <QStringList>

namespace files {

class FolderSet {
public:
    // Throws errors::ModuleError: FolderIsLink, FolderOtherOwner, CannotCreateFolder.
    FolderSet(const QString &path, const QStringList &names);
    // Removes the new folder and what was written into it unless committed.
    ~FolderSet();
    FolderSet(const FolderSet &) = delete;
    FolderSet &operator=(const FolderSet &) = delete;

    // Where a file of the set is written (OutputFile's folder constructor), and how.
    int folder() const { return new_.get(); }
    QString filePath(const QString &name) const { return path_ + u'/' + name; }
    Access access() const { return access_; }

    // Puts the new set in place of the earlier one. Throws errors::ModuleError
    // (CannotWriteFileBecause) with the reason; the earlier set then stays as it was.
    void commit();

private:
    bool isOfTheSet(const char *name) const;
    void exchange();
    void moveOthersAndRemoveEarlier();

    QString path_;
    QStringList names_;
    Descriptor parent_, earlier_, new_;
    QByteArray name_, newName_;
    int listed_ = 0;
    Access access_ = Access::Shared;
    bool committed_ = false;
};

} // namespace files

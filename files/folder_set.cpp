#include "files/folder_set.h"

#include "errors/error.h"
#include "files/private_files.h"
#include "files/system_reason.h"
#include "files/temporaries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

[[noreturn]] void cannotCreate(const QString &path, int error)
{
    throw errors::ModuleError(errors::Message::CannotCreateFolder, {path, systemReason(error)});
}

// The names in a folder, read through its descriptor.
QByteArrayList namesIn(int folder)
{
    QByteArrayList names;
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        return names;
    }
    while (const dirent *entry = ::readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names << QByteArray(entry->d_name);
    ::closedir(dir);
    return names;
}

} // namespace

FolderSet::FolderSet(const QString &path, const QStringList &names)
    : path_(QDir::cleanPath(QFileInfo(path).absoluteFilePath())), names_(names)
{
    const QFileInfo info(path_);
    name_ = QFile::encodeName(info.fileName());
    if (name_.isEmpty())
        cannotCreate(path, EEXIST);
    makePrivateFolders(info.absolutePath());
    parent_ = Descriptor(
        ::open(QFile::encodeName(info.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!parent_.valid())
        cannotCreate(path, errno);
    earlier_ = Descriptor(
        ::openat(parent_.get(), name_.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    mode_t mode = 0700;
    if (earlier_.valid()) {
        struct stat st;
        if (::fstat(earlier_.get(), &st) != 0)
            cannotCreate(path, errno);
        if (st.st_uid != ::geteuid())
            throw errors::ModuleError(errors::Message::FolderOtherOwner, {path});
        mode = st.st_mode & 07777;
        // Locked as a temporary is: under the temporary name it takes, it is no stale folder.
        ::flock(earlier_.get(), LOCK_EX | LOCK_NB);
    } else if (struct stat st; errno == ELOOP || (errno == ENOTDIR &&
                                                  ::fstatat(parent_.get(), name_.constData(), &st,
                                                            AT_SYMLINK_NOFOLLOW) == 0 &&
                                                  S_ISLNK(st.st_mode))) {
        throw errors::ModuleError(errors::Message::FolderIsLink, {path});
    } else if (errno == ENOTDIR) {
        cannotCreate(path, ENOTDIR);
    } else if (errno != ENOENT) {
        cannotCreate(path, errno);
    }
    access_ = (mode & 077) == 0 ? Access::Shared : Access::Private;
    const auto removable = [this](const char *entry) { return isOfTheSet(entry); };
    removeStaleFolders(parent_.get(), removable);
    new_ = createTemporaryFolder(parent_.get(), &newName_, &listed_, removable);
    if (!new_.valid())
        cannotCreate(path, errno);
    if (mode != 0700)
        ::fchmod(new_.get(), mode);
}

FolderSet::~FolderSet()
{
    const auto listing = lockTemporaries();
    if (!committed_ && isNamed(new_.get(), parent_.get(), newName_.constData()))
        removeEntry(parent_.get(), newName_.constData(),
                    [this](const char *n) { return isOfTheSet(n); });
    forgetTemporary(listed_);
}

bool FolderSet::isOfTheSet(const char *name) const
{
    return isTemporaryFileName(name) || names_.contains(QFile::decodeName(name));
}

void FolderSet::exchange()
{
    const auto fail = [&](int error) {
        throw errors::ModuleError(errors::Message::CannotWriteFileBecause,
                                  {path_, systemReason(error)});
    };
    // In a folder that others may write to, the new folder's name may have been given to
    // something else: that is never put in place.
    if (!isNamed(new_.get(), parent_.get(), newName_.constData()))
        throw errors::ModuleError(errors::Message::CannotWriteFileBecause,
                                  {path_, errors::text(errors::Message::ReasonTemporaryReplaced)});
    if (!earlier_.valid()) {
        // A folder made meanwhile under the name is not replaced.
        if (::renameat2(parent_.get(), newName_.constData(), parent_.get(), name_.constData(),
                        RENAME_NOREPLACE) != 0)
            fail(errno);
        committed_ = true;
        return;
    }
    if (::renameat2(parent_.get(), newName_.constData(), parent_.get(), name_.constData(),
                    RENAME_EXCHANGE) == 0) {
        committed_ = true; // the earlier folder now has the temporary name, still listed
        return;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        fail(errno);
    // No exchange on this file system: the earlier folder aside, then the new one in.
    QByteArray aside;
    int key = 0;
    const Descriptor placeholder = createTemporaryFolder(parent_.get(), &aside, &key);
    if (!placeholder.valid() ||
        ::renameat(parent_.get(), name_.constData(), parent_.get(), aside.constData()) != 0)
        fail(errno);
    if (::renameat(parent_.get(), newName_.constData(), parent_.get(), name_.constData()) != 0) {
        const int error = errno;
        ::renameat(parent_.get(), aside.constData(), parent_.get(), name_.constData());
        fail(error);
    }
    committed_ = true;
    forgetTemporary(key);
    newName_ = aside;
}

void FolderSet::moveOthersAndRemoveEarlier()
{
    if (!earlier_.valid())
        return;
    for (const QByteArray &name : namesIn(earlier_.get())) {
        if (isOfTheSet(name.constData()))
            ::unlinkat(earlier_.get(), name.constData(), 0);
        else // what else the folder held stays in the folder of that name
            ::renameat2(earlier_.get(), name.constData(), new_.get(), name.constData(),
                        RENAME_NOREPLACE);
    }
    if (isNamed(earlier_.get(), parent_.get(), newName_.constData()))
        ::unlinkat(parent_.get(), newName_.constData(), AT_REMOVEDIR);
}

void FolderSet::commit()
{
    const auto listing = lockTemporaries();
    exchange();
    moveOthersAndRemoveEarlier();
}

} // namespace files

#include "files/temporaries.h"

#include "files/descriptor.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

constexpr char kPrefix[] = ".r20-";
constexpr std::size_t kPrefixSize = sizeof kPrefix - 1;

bool isAlphanumeric(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The length of the run of letters and digits after the prefix; 0 without the prefix.
std::size_t stemLength(const char *name)
{
    if (std::strncmp(name, kPrefix, kPrefixSize) != 0)
        return 0;
    std::size_t n = 0;
    while (isAlphanumeric(name[kPrefixSize + n]))
        ++n;
    return n;
}

struct Entry {
    int folder;
    QByteArray name;
    int file; // -1 for a folder
    Removable removable;
};

std::mutex registryLock;
std::map<int, Entry> registry;
int nextKey = 0;

// A descriptor to list the folder with: `folder` may be opened for paths only.
int openListing(int folder)
{
    return ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

bool removeContents(int fd, const Removable &removable)
{
    const int listing = openListing(fd);
    DIR *dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        return false;
    }
    bool all = true;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        if ((removable && !removable(name)) || !removeEntry(fd, name))
            all = false;
    }
    ::closedir(dir);
    return all;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The entry, opened without following a link, when it is this user's and no process holds it.
Descriptor openStale(int folder, const char *name, bool isFolder)
{
    Descriptor fd(::openat(
        folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (isFolder ? O_DIRECTORY : 0)));
    struct stat st, now;
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || st.st_uid != ::geteuid() ||
        (isFolder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) ||
        ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 ||
        ::fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(st, now))
        return {};
    return fd;
}

template <class Each>
void forEachName(int folder, Each &&each)
{
    const int listing = openListing(folder);
    DIR *dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        return;
    }
    while (const dirent *entry = ::readdir(dir))
        each(entry->d_name);
    ::closedir(dir);
}

} // namespace

bool isTemporaryFileName(const char *name)
{
    const std::size_t n = stemLength(name);
    return n > 0 && std::strcmp(name + kPrefixSize + n, ".part") == 0;
}

bool isTemporaryFolderName(const char *name)
{
    const std::size_t n = stemLength(name);
    return n >= 6 && name[kPrefixSize + n] == '\0';
}

QByteArray newTemporaryFileName()
{
    // A short name of its own: a temporary name longer than the target's could pass the file
    // system's limit where the target's does not.
    return kPrefix +
           QByteArray::number(QRandomGenerator::global()->generate64() & 0xffffffffffULL, 16)
               .rightJustified(10, '0') +
           ".part";
}

std::unique_lock<std::mutex> lockTemporaries()
{
    return std::unique_lock(registryLock);
}

int listTemporaryFile(int folder, const QByteArray &name, int file)
{
    registry[++nextKey] = {folder, name, file, {}};
    return nextKey;
}

int listTemporaryFolder(int folder, const QByteArray &name, Removable removable)
{
    registry[++nextKey] = {folder, name, -1, std::move(removable)};
    return nextKey;
}

void forgetTemporary(int key)
{
    registry.erase(key);
}

void removeTemporariesForStop()
{
    registryLock.lock(); // never unlocked: the process ends
    for (const auto &[key, entry] : registry) {
        if (entry.file < 0)
            removeEntry(entry.folder, entry.name.constData(), entry.removable);
        else if (isNamed(entry.file, entry.folder, entry.name.constData()))
            ::unlinkat(entry.folder, entry.name.constData(), 0);
    }
}

bool removeEntry(int folder, const char *name, const Removable &removable)
{
    if (::unlinkat(folder, name, 0) == 0 || errno == ENOENT)
        return true;
    if (errno != EISDIR && errno != EPERM)
        return false;
    const Descriptor fd(::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid())
        return false;
    return removeContents(fd.get(), removable) && ::unlinkat(folder, name, AT_REMOVEDIR) == 0;
}

Descriptor createTemporaryFolder(int parent, QByteArray *name, int *key, Removable removable)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto listing = lockTemporaries();
        QByteArray candidate = kPrefix;
        for (int i = 0; i < 6; ++i)
            candidate += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        if (::mkdirat(parent, candidate.constData(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        Descriptor fd(
            ::openat(parent, candidate.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        // Another run's clean-up may have taken the new folder between its creation and the lock.
        if (!fd.valid() || !lockAsWriter(fd.get()) || !isNamed(fd.get(), parent, candidate.constData()))
            continue;
        *name = candidate;
        *key = listTemporaryFolder(parent, candidate, std::move(removable));
        return fd;
    }
    errno = EEXIST;
    return {};
}

bool isNamed(int fd, int folder, const char *name)
{
    struct stat open, named;
    return ::fstat(fd, &open) == 0 && ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           sameFile(open, named);
}

bool lockAsWriter(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

void removeStaleFiles(int folder)
{
    forEachName(folder, [&](const char *name) {
        if (!isTemporaryFileName(name))
            return;
        if (const Descriptor fd = openStale(folder, name, false); fd.valid())
            ::unlinkat(folder, name, 0);
    });
}

void removeStaleFolders(int folder, const Removable &removable)
{
    forEachName(folder, [&](const char *name) {
        if (!isTemporaryFolderName(name))
            return;
        // Only through the descriptor that was checked; the folder's name is removed only
        // when it is empty.
        if (const Descriptor fd = openStale(folder, name, true);
            fd.valid() && removeContents(fd.get(), removable))
            ::unlinkat(folder, name, AT_REMOVEDIR);
    });
}

} // namespace files

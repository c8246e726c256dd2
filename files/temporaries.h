#pragma once
// The module's temporary files and folders: the names a file or a set of files is written
// under before it is put in place. Each is locked (flock) by the writer that holds it, and
// listed here while this process has it, so that
//   - a stop on a signal removes this process's own (removeTemporariesForStop), and
//   - a later run removes those of the module's naming that a process left behind: only the
//     user's own, only when no process holds their lock (removeStale...).
// Every step works relative to a folder descriptor and never follows a link.

#include "files/descriptor.h"

#include <QByteArray>
#include <QByteArrayList>

#include <functional>
#include <mutex>

namespace files {

// ".r20-" followed by letters and digits, and ".part" for a file.
bool isTemporaryFileName(const char *name);
bool isTemporaryFolderName(const char *name);
// A new name of that kind, random.
QByteArray newTemporaryFileName();

// Names a temporary folder's removal may take from it; empty: everything in it.
using Removable = std::function<bool(const char *name)>;

// Held while a temporary is created and listed, and while it is put in place and forgotten,
// so that a stop sees it either listed or gone.
std::unique_lock<std::mutex> lockTemporaries();
// With the lock held. `folder` (and `file`, the temporary file's descriptor) must stay open
// until the entry is forgotten. Returns its key.
int listTemporaryFile(int folder, const QByteArray &name, int file);
int listTemporaryFolder(int folder, const QByteArray &name, Removable removable = {});
// With the lock held.
void forgetTemporary(int key);

// A new folder of the module's naming in `parent`, 0700, locked as its writer and listed with
// `removable`; its name and key are set. An invalid descriptor on failure, errno saying why.
Descriptor createTemporaryFolder(int parent, QByteArray *name, int *key, Removable removable = {});

// Removes every listed temporary and keeps the lock for good, so that no new one appears:
// for the thread that ends the process on a signal.
void removeTemporariesForStop();

// Removes the entry `name` of `folder` and, when it is a folder, what it holds (only what
// `removable` allows, and the folder itself only when that leaves it empty). A link is removed
// as the link. False when something stayed.
bool removeEntry(int folder, const char *name, const Removable &removable = {});

// Whether `name` in `folder` is the open file `fd` (not something put under its name since).
bool isNamed(int fd, int folder, const char *name);

// Takes the writer's lock on a new temporary; false when another process holds it already.
bool lockAsWriter(int fd);

// In `folder`: the temporary files, or folders, of the module's naming left behind (the
// user's own, not held by any process).
void removeStaleFiles(int folder);
void removeStaleFolders(int folder, const Removable &removable = {});

} // namespace files

#pragma once
// A file that appears under its name only when complete. It is written under a temporary name
// in the target's own folder, created exclusively and never through a link, then renamed over
// the target: a link planted under the target's name is replaced, never followed, and a write
// that fails or is abandoned leaves the earlier file as it was and no temporary file behind.
// The folder is held open from the start: the temporary file is created, renamed and removed
// in that folder even when its name comes to mean another folder meanwhile. A temporary file
// that an earlier run left behind there (files/temporaries.h) is removed first.
// Writes are buffered and every one is checked: the first failure is kept and reported by
// commit(), with the system's reason.

#include "files/descriptor.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace files {

enum class Access {
    Shared,  // the mode of the earlier file of ours under the name, else 0666 less the umask
    Private, // 0600: plant data or secrets
};

class OutputFile : public QIODevice {
public:
    // Opens the temporary file for writing. Throws errors::ModuleError (CannotCreateFile) with
    // the reason: the folder is missing or not writable, the name is too long, it is a folder.
    explicit OutputFile(const QString &path, Access access = Access::Shared);
    // The file `name` in the open folder `folder`; `path` names it in messages.
    OutputFile(int folder, const QString &name, const QString &path, Access access);
    // Removes the temporary file unless it was committed.
    ~OutputFile() override;
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    QString path() const { return path_; }
    // Puts the file in place. Throws errors::ModuleError (CannotWriteFileBecause) with the
    // reason when a write failed or the file could not be completed or renamed.
    void commit();
    // Removes the temporary file now; nothing is put in place.
    void discard();

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    void create(Access access);
    bool temporaryIsOurs() const;
    bool writeBuffer();
    [[noreturn]] void fail(int error);
    bool folderStillAtItsPath() const;
    static QString reason(int error);

    QString path_;
    Descriptor folder_;
    QByteArray folderPath_; // where the folder was when opened by path; empty otherwise
    QByteArray name_;       // the target's name in the folder, encoded
    QByteArray temporary_;  // the temporary file's name in the folder
    int listed_ = 0;        // its key in the list of temporaries
    int fd_ = -1;
    QByteArray buffer_;
    int error_ = 0; // the first failure's error number
    bool committed_ = false;
};

} // namespace files

#include "files/input_file.h"

#include "errors/error.h"
#include "files/checked_input.h"
#include "files/system_reason.h"

#include <QFile>

#include <cerrno>
#include <cstring>

namespace files {

QByteArray readInputFile(const QString &path, qint64 maxBytes)
{
    using errors::Message;
    CheckedInput input = readCheckedInput(QFile::encodeName(path).constData(), std::size_t(maxBytes));
    switch (input.fault) {
    case InputFault::None: break;
    case InputFault::CannotOpen:
        if (input.error == ENOENT)
            throw errors::ModuleError(Message::CannotReadFile,
                                      {path, errors::text(Message::ReasonFileMissing)});
        [[fallthrough]];
    case InputFault::CannotRead:
        throw errors::ModuleError(Message::CannotReadFile, {path, systemReason(input.error)});
    case InputFault::IsLink: throw errors::ModuleError(Message::FileIsLink, {path});
    case InputFault::NotRegular: throw errors::ModuleError(Message::FileNotRegular, {path});
    case InputFault::ChangeableByOthers:
        throw errors::ModuleError(Message::FileChangeableByOthers, {path});
    case InputFault::TooLarge:
        throw errors::ModuleError(Message::FileTooLarge, {path, QString::number(maxBytes)});
    }
    QByteArray bytes(input.bytes.data(), qsizetype(input.bytes.size()));
    // The caller wipes its copy of a secret; this one is wiped here.
    ::explicit_bzero(input.bytes.data(), input.bytes.size());
    return bytes;
}

} // namespace files

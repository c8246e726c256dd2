#pragma once
// Reading a small file someone named (a connection text, a list of orders) as the user meant
// it: opened once, never through a link and without waiting on a FIFO, then checked on the open
// descriptor (a regular file, the user's own or one no other user may change, of a bounded
// size) before a byte is read. Plain C++ and system calls, for r20-host as well.

#include <cstddef>
#include <string>

namespace files {

enum class InputFault {
    None,
    CannotOpen, // `error` says why (a missing file: ENOENT)
    IsLink,
    NotRegular,         // a folder, a FIFO, a device
    ChangeableByOthers, // another user's, and others may write to it
    TooLarge,           // beyond maxBytes
    CannotRead,         // `error` says why
};

struct CheckedInput {
    InputFault fault = InputFault::None;
    int error = 0;
    std::string bytes; // the file's bytes when there is no fault; the caller wipes secrets
};

CheckedInput readCheckedInput(const char *path, std::size_t maxBytes);

} // namespace files

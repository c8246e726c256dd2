#include "files/checked_input.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

CheckedInput fault(InputFault kind, int error = 0)
{
    return {kind, error, {}};
}

} // namespace

CheckedInput readCheckedInput(const char *path, std::size_t maxBytes)
{
    const int fd = ::open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP ? fault(InputFault::IsLink) : fault(InputFault::CannotOpen, errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return fault(InputFault::CannotRead, errno);
    if (!S_ISREG(st.st_mode))
        return fault(InputFault::NotRegular);
    if (st.st_uid != ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return fault(InputFault::ChangeableByOthers);
    if (std::size_t(st.st_size) > maxBytes)
        return fault(InputFault::TooLarge);
    CheckedInput input;
    input.bytes.resize(maxBytes + 1);
    std::size_t have = 0;
    // Read to the end, one byte past the limit at most: the file may have grown since fstat.
    while (have < input.bytes.size()) {
        const ssize_t n = ::read(fd, input.bytes.data() + have, input.bytes.size() - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fault(InputFault::CannotRead, errno);
        if (n == 0)
            break;
        have += std::size_t(n);
    }
    if (have > maxBytes)
        return fault(InputFault::TooLarge);
    input.bytes.resize(have);
    return input;
}

} // namespace files

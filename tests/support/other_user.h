#pragma once
// A second local user played by a real process: a child forked and switched to a throwaway
// uid that owns nothing, which does the attacker's part while the test's program runs. Only a
// test that runs as root can have one (others skip). The child uses system calls only: it is
// forked from a process with threads.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

inline constexpr uid_t kOtherUid = 4242;

inline bool canPlayOtherUser()
{
    return ::geteuid() == 0;
}

// Watches `folder` and, the moment a name starting with ".r20-" appears there, moves that
// entry aside (to <name>~) and puts a link to `target` in its place: the swap that times
// itself with inotify. Counts its swaps.
class LinkSwapper {
public:
    LinkSwapper(const QString &folder, const QString &target)
        : folder_(QFile::encodeName(folder)), target_(QFile::encodeName(target))
    {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(swaps_) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            run(ready[1]);
        }
        ::close(ready[1]);
        ::close(swaps_[1]);
        char byte = 0;
        if (::read(ready[0], &byte, 1) != 1)
            ADD_FAILURE() << "the other user's process did not start";
        ::close(ready[0]);
    }
    // Ends the child; the swaps it made.
    int stop()
    {
        if (pid_ <= 0)
            return 0;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        ::fcntl(swaps_[0], F_SETFL, O_NONBLOCK);
        char bytes[4096];
        int count = 0;
        for (ssize_t n; (n = ::read(swaps_[0], bytes, sizeof bytes)) > 0;)
            count += int(n);
        ::close(swaps_[0]);
        return count;
    }
    ~LinkSwapper() { stop(); }

private:
    [[noreturn]] void run(int ready)
    {
        if (::setgid(kOtherUid) != 0 || ::setuid(kOtherUid) != 0)
            ::_exit(1);
        const int watch = ::inotify_init();
        if (watch < 0 || ::inotify_add_watch(watch, folder_.constData(), IN_CREATE | IN_MOVED_TO) < 0)
            ::_exit(1);
        const int folder = ::open(folder_.constData(), O_RDONLY | O_DIRECTORY);
        (void)!::write(ready, "r", 1);
        alignas(inotify_event) char events[8192];
        for (;;) {
            const ssize_t n = ::read(watch, events, sizeof events);
            for (ssize_t at = 0; n > 0 && at < n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(events + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                const char *name = event->name;
                const std::size_t length = event->len ? std::strlen(name) : 0;
                if (length == 0 || length > 200 || std::strncmp(name, ".r20-", 5) != 0 ||
                    name[length - 1] == '~')
                    continue;
                struct stat st;
                if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(st.st_mode))
                    continue; // gone already, or its own link
                char aside[256];
                std::memcpy(aside, name, length);
                std::memcpy(aside + length, "~", 2);
                if (::renameat(folder, name, folder, aside) == 0 &&
                    ::symlinkat(target_.constData(), folder, name) == 0)
                    (void)!::write(swaps_[1], "s", 1);
            }
        }
    }

    QByteArray folder_, target_;
    int swaps_[2] = {-1, -1};
    pid_t pid_ = -1;
};

} // namespace testsupport

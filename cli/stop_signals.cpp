#include "cli/stop_signals.h"

#include "files/temporaries.h"

#include <csignal>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace cli {

namespace {

std::mutex interruptLock;
std::function<void()> interruptOnStop;

[[noreturn]] void stop(int signal)
{
    {
        const std::lock_guard lock(interruptLock);
        if (interruptOnStop)
            interruptOnStop();
    }
    files::removeTemporariesForStop();
    const char *text = signal == SIGTERM ? "r20: stopped by SIGTERM; its temporary files were removed\n"
                                         : "r20: stopped by SIGINT; its temporary files were removed\n";
    (void)!::write(STDERR_FILENO, text, std::strlen(text));
    ::_exit(128 + signal);
}

} // namespace

void startStopSignals()
{
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGTERM);
    sigaddset(&stopping, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    std::thread([stopping] {
        int signal = 0;
        while (sigwait(&stopping, &signal) != 0) {
        }
        stop(signal);
    }).detach();
}

InterruptOnStop::InterruptOnStop(std::function<void()> interrupt)
{
    const std::lock_guard lock(interruptLock);
    interruptOnStop = std::move(interrupt);
}

InterruptOnStop::~InterruptOnStop()
{
    const std::lock_guard lock(interruptLock);
    interruptOnStop = nullptr;
}

} // namespace cli

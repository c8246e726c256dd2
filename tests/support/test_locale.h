#pragma once
// The C library of a test program follows the environment's locale, as in a Qt host (Qt sets it
// at start-up), so a suite run with LC_ALL=pt_BR.UTF-8 formats and reads as the plant's
// workstations do. A locale the machine lacks would silently leave "C": that fails the run.

#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace testsupport {

inline bool useEnvironmentLocale()
{
    if (std::setlocale(LC_ALL, ""))
        return true;
    const char *wanted = std::getenv("LC_ALL");
    if (!wanted || !*wanted)
        return true; // LANG or LC_* naming a missing locale: Qt's start-up keeps "C" too
    std::fprintf(stderr,
                 "LC_ALL=%s is not installed on this machine (scripts/setup.sh generates "
                 "pt_BR.UTF-8)\n",
                 wanted);
    return false;
}

} // namespace testsupport

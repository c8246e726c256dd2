#include "bench/support/memory.h"

#include <QByteArray>
#include <QFile>

namespace bench {

namespace {

// A figure of /proc/self/status in MB ("VmRSS", "VmHWM"; the file gives kB).
double statusMb(const QByteArray &name)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

} // namespace

double residentMb()
{
    return statusMb("VmRSS");
}
double peakResidentMb()
{
    return statusMb("VmHWM");
}

void resetPeakResident()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

} // namespace bench

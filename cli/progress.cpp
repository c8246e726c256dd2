#include "cli/progress.h"

#include <unistd.h>

#include <algorithm>

namespace cli {

namespace {

constexpr qint64 kUpdateMs = 100;

} // namespace

bool Progress::onTerminal()
{
    return isatty(STDERR_FILENO) == 1;
}

void Progress::show(const QString &text)
{
    if (!shown_)
        return;
    write(text);
    changed_.start();
}

void Progress::update(const QString &text)
{
    if (!changed_.isValid() || changed_.hasExpired(kUpdateMs))
        show(text);
}

void Progress::clear()
{
    if (!shown_ || length_ == 0)
        return;
    write(QString());
}

void Progress::write(const QString &text)
{
    const QString blank(std::max<qsizetype>(0, length_ - text.size()), u' ');
    err_ << '\r' << text << blank << QString(blank.size(), u'\b');
    err_.flush();
    length_ = text.size();
}

} // namespace cli

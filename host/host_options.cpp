#include "host_options.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace r20host {

const char *const kUsage =
    "usage: r20-host --connection-file FILE [--company N] [--show modal|non-modal|none]\n"
    "                [--shows N] [--auto-close MS] [--module LIBRARY]\n";

namespace {

template <class T>
T number(const std::string &option, const std::string &text)
{
    T value{};
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        throw UsageError(option + ": not a number: " + text);
    return value;
}

ShowMode showMode(const std::string &text)
{
    if (text == "modal")
        return ShowMode::Modal;
    if (text == "non-modal")
        return ShowMode::NonModal;
    if (text == "none")
        return ShowMode::None;
    throw UsageError("--show: expected modal, non-modal or none, not " + text);
}

} // namespace

Options parseOptions(const std::vector<std::string> &args)
{
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &name = args[i];
        if (i + 1 >= args.size())
            throw UsageError(name + ": a value is missing");
        const std::string &value = args[++i];
        if (name == "--connection-file")
            o.connectionFile = value;
        else if (name == "--company")
            o.company = number<double>(name, value);
        else if (name == "--show")
            o.show = showMode(value);
        else if (name == "--shows")
            o.shows = number<int>(name, value);
        else if (name == "--auto-close")
            o.autoCloseMs = number<int>(name, value);
        else if (name == "--module")
            o.module = value;
        else
            throw UsageError("unknown option " + name);
    }
    if (o.connectionFile.empty())
        throw UsageError("--connection-file is required");
    if (o.shows < 0)
        throw UsageError("--shows: must not be negative");
    if (o.autoCloseMs && *o.autoCloseMs < 0)
        throw UsageError("--auto-close: must not be negative");
    if (o.company && !std::isfinite(*o.company))
        throw UsageError("--company: not a finite number");
    return o;
}

} // namespace r20host

#include "host_options.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace r20host {

const char *const kUsage =
    "usage: r20-host --connection-file FILE [--company N] [--show modal|non-modal|none]\n"
    "                [--shows N] [--auto-close MS] [--module LIBRARY]\n";

const char *const kHelpDetails =
    "Loads the R20 report module as the management system does and calls its exports in\n"
    "their order: DBSyncXE with the connection text, SetEmpresa, the report window, LibExit.\n"
    "\n"
    "Options:\n"
    "  --connection-file FILE  The connection text (SERVER NAME, USER NAME, PASSWORD,\n"
    "                          DEFAULT COMPANY); read from the file, never from the\n"
    "                          command line.\n"
    "  --company N             Calls SetEmpresa with company N after connecting.\n"
    "  --show MODE             Opens the report window modal, non-modal, or not at all\n"
    "                          (none, the default).\n"
    "  --shows N               Opens the window N times, one after the other (default 1).\n"
    "  --auto-close MS         Each window closes itself MS milliseconds after it opens.\n"
    "  --module LIBRARY        The module to load; default: libr20.so beside this\n"
    "                          program, else the installed one.\n"
    "  --help                  Shows this text.\n"
    "  --version               Shows the version.\n";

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

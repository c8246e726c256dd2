#pragma once
// Command line of r20-host.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace r20host {

// r20-host links no Qt, as a host of the module need not, so its errors are standard
// exceptions of its own rather than errors::Error, whose text is a QString.
class UsageError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A step of the run that failed on the host's side (not an error of the module).
class HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ShowMode { None, Modal, NonModal };

struct Options {
    std::string connectionFile;    // the connection text is read from here, never from argv
    std::optional<double> company; // SetEmpresa after connecting
    ShowMode show = ShowMode::None;
    int shows = 1;                  // show requests, one after the other
    std::optional<int> autoCloseMs; // passed to the module as R20_AUTO_CLOSE_MS
    std::string module;             // the library; empty: beside the host, else the installed one
};

// The synopsis, printed with a usage error; --help prints it followed by the details.
extern const char *const kUsage;
extern const char *const kHelpDetails;

// Throws UsageError with a readable message.
Options parseOptions(const std::vector<std::string> &args);

} // namespace r20host

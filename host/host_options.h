#pragma once
// Command line of r20-host.

#include <optional>
#include <string>
#include <vector>

namespace r20host {

enum class ShowMode { None, Modal, NonModal };

struct Options {
    std::string connectionFile;      // the connection text is read from here, never from argv
    std::optional<double> company;   // SetEmpresa after connecting
    ShowMode show = ShowMode::None;
    int shows = 1;                   // show requests, one after the other
    std::optional<int> autoCloseMs;  // passed to the module as R20_AUTO_CLOSE_MS
    std::string module;              // the library; empty: libr20.so beside the host
};

extern const char *const kUsage;

// Throws std::invalid_argument with a readable message.
Options parseOptions(const std::vector<std::string> &args);

} // namespace r20host

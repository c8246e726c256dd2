#pragma once
// The bound on a connection text, shared by the host contract (exports.h) and the parser: no Qt,
// so a host may include it.

#include <cstddef>

namespace r20module {
// The longest connection text DBSyncXE takes, in bytes before the terminating NUL; a longer
// one is refused (a real one is a few hundred bytes).
inline constexpr std::size_t kMaxConnectionTextBytes = std::size_t(64) * 1024;
} // namespace r20module

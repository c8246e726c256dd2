#pragma once
// How long one round trip to the Oracle server may take before the statement is given up:
// key Session/CallTimeoutSeconds of the settings file (settingsFilePath()), whole seconds,
// 0 for no limit. Missing or not a whole number from 0 to a day: the default, five minutes,
// long enough for a month's report of a large plant and short enough that a locked table
// does not hold the window for good.

namespace data {

inline constexpr int kDefaultCallTimeoutSeconds = 300;

// In milliseconds, as the connection takes it.
int callTimeoutMs();

} // namespace data

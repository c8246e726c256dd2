#pragma once
// Memory figures of this process, from /proc/self (Linux); 0 where they cannot be read.

namespace bench {

double residentMb();      // resident now (VmRSS)
double peakResidentMb();  // peak resident since the start or the last reset (VmHWM)
void resetPeakResident(); // starts a new peak (/proc/self/clear_refs)

} // namespace bench

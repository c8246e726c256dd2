#include "data/call_timeout.h"

#include "data/remembered.h"

namespace data {

int callTimeoutMs()
{
    constexpr int kDaySeconds = 24 * 60 * 60;
    bool ok = false;
    const int seconds = remembered(QStringLiteral("Session/CallTimeoutSeconds")).toString().toInt(&ok);
    return (ok && seconds >= 0 && seconds <= kDaySeconds ? seconds : kDefaultCallTimeoutSeconds) * 1000;
}

} // namespace data

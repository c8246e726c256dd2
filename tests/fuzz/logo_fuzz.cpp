// The company logo as stored: any bytes give a picture or none, never a crash.

#include "data/shared_queries.h"

#include <QByteArray>
#include <QGuiApplication>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    (void)data::logoFromBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}

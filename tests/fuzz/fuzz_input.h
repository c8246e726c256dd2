#pragma once
// Splitting a fuzz input into the pieces a target needs.

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

namespace testsupport {

// The input cut at NUL bytes.
inline QList<QByteArray> pieces(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\0');
}

} // namespace testsupport

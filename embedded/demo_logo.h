#pragma once
// Company logos for the demo database: small Windows BMP files drawn in code.

#include <QByteArray>

namespace embedded {

// A 180 x 60 logo as a BMP file; variant picks the colours and the emblem.
// The pixels are set one by one, so the bytes are the same on every machine.
QByteArray demoLogoBmp(int variant);

} // namespace embedded

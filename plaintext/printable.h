#pragma once
// A text from outside (a file name, an option's value, a database's message) made safe to print
// on a terminal: control characters would move the cursor, recolour the screen or forge a line
// of their own.

#include <QString>

namespace plaintext {

// `text` with every control character (C0, DEL, C1) and every bidirectional override written as
// an escape: "\n", "\t", "\r", "\x1b", "\u202e". Everything else, accented letters included,
// stays as it is.
QString printable(const QString &text);

} // namespace plaintext

#pragma once
// Splitting a text into lines the way the module reads every multi-line text (memos, the
// connection text, the report's word-wrapped fields).

#include <QStringList>
#include <QStringView>

namespace plaintext {

// The lines of `text`, split at CR LF, lone CR or lone LF. Nothing is trimmed and every break
// starts a line: a text that ends with a break ends with an empty line, and an empty text is
// one empty line.
QStringList splitLines(QStringView text);

} // namespace plaintext

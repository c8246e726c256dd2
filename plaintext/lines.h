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

// The lines of a memo: as splitLines, but the memo's last line break starts no line.
QStringList memoLines(QStringView text);

// The items of a memo typed one a line: its lines trimmed, blank lines left out. What the
// filter table holds for a list and what the report header prints of it.
QStringList memoItems(QStringView text);

} // namespace plaintext

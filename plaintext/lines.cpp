#include "plaintext/lines.h"

namespace plaintext {

QStringList splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines << text.mid(start, i - start).toString();
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines << text.mid(start).toString();
    return lines;
}

QStringList memoLines(QStringView text)
{
    QStringList lines = splitLines(text);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList memoItems(QStringView text)
{
    QStringList items;
    for (const QString &line : memoLines(text))
        if (const QString item = line.trimmed(); !item.isEmpty())
            items << item;
    return items;
}

} // namespace plaintext

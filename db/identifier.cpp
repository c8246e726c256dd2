#include "db/identifier.h"

#include <QStringTokenizer>

namespace db {

namespace {

bool isLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isPlainPart(QStringView part, const NameRules &rules)
{
    if (part.isEmpty() || (rules.maxLength > 0 && part.size() > rules.maxLength))
        return false;
    if (!isLetter(part[0]) && !(rules.leadingUnderscore && part[0] == u'_'))
        return false;
    for (const QChar c : part.mid(1)) {
        const bool allowed = isLetter(c) || (c >= u'0' && c <= u'9') || c == u'_' ||
                             (rules.dollarAndHash && (c == u'$' || c == u'#'));
        if (!allowed)
            return false;
    }
    return true;
}

} // namespace

bool isPlainName(QStringView name, const NameRules &rules)
{
    int parts = 0;
    for (const QStringView part : name.tokenize(u'.')) {
        if (++parts > rules.maxParts || !isPlainPart(part, rules))
            return false;
    }
    return parts > 0;
}

} // namespace db

#include "evidence/pdf_reader.h"

#include "errors/error.h"

#include <zlib.h>

namespace evidence {

namespace {

constexpr int kMaxUpdates = 64;                                // /Prev chain
constexpr qsizetype kMaxStream = qsizetype(512) * 1024 * 1024; // decoded

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool isDelimiter(char c)
{
    return isSpace(c) || QByteArrayView("()<>[]{}/%").contains(c);
}

// Moves past white space and comments.
qsizetype skipSpace(const QByteArray &s, qsizetype i)
{
    while (i < s.size()) {
        if (isSpace(s[i])) {
            ++i;
        } else if (s[i] == '%') {
            while (i < s.size() && s[i] != '\n' && s[i] != '\r')
                ++i;
        } else {
            break;
        }
    }
    return i;
}

// The end of the value that starts at `i` (white space skipped); -1 when it does not end.
qsizetype valueEnd(const QByteArray &s, qsizetype i, int depth = 0)
{
    if (depth > 64 || i >= s.size())
        return -1;
    const char c = s[i];
    if (c == '(') {
        int nesting = 0;
        for (; i < s.size(); ++i) {
            if (s[i] == '\\')
                ++i;
            else if (s[i] == '(')
                ++nesting;
            else if (s[i] == ')' && --nesting == 0)
                return i + 1;
        }
        return -1;
    }
    if (c == '<' && i + 1 < s.size() && s[i + 1] == '<') {
        i += 2;
        for (;;) {
            i = skipSpace(s, i);
            if (i + 1 < s.size() && s[i] == '>' && s[i + 1] == '>')
                return i + 2;
            const qsizetype end = valueEnd(s, i, depth + 1);
            if (end < 0)
                return -1;
            i = end;
        }
    }
    if (c == '<') {
        const qsizetype end = s.indexOf('>', i);
        return end < 0 ? -1 : end + 1;
    }
    if (c == '[') {
        ++i;
        for (;;) {
            i = skipSpace(s, i);
            if (i < s.size() && s[i] == ']')
                return i + 1;
            const qsizetype end = valueEnd(s, i, depth + 1);
            if (end < 0)
                return -1;
            i = end;
        }
    }
    if (c == ')' || c == '>' || c == ']' || c == '{' || c == '}')
        return -1;
    // A name, a number, a keyword: up to the next delimiter.
    qsizetype end = i + 1;
    while (end < s.size() && !isDelimiter(s[end]))
        ++end;
    return end;
}

// A token that is a whole number.
bool isInteger(const QByteArray &token)
{
    bool ok = false;
    token.toLongLong(&ok);
    return ok && !token.contains('.') && !token.contains('+');
}

// The value at `i`, with "n g R" taken as one value.
QByteArray valueAt(const QByteArray &s, qsizetype &i)
{
    i = skipSpace(s, i);
    const qsizetype end = valueEnd(s, i);
    if (end < 0)
        return {};
    QByteArray value = s.mid(i, end - i);
    i = end;
    if (isInteger(value)) {
        qsizetype j = skipSpace(s, i);
        const qsizetype genEnd = valueEnd(s, j);
        if (genEnd > 0 && isInteger(s.mid(j, genEnd - j))) {
            const qsizetype r = skipSpace(s, genEnd);
            if (r < s.size() && s[r] == 'R' && (r + 1 == s.size() || isDelimiter(s[r + 1]))) {
                value = s.mid(i - value.size(), r + 1 - (i - value.size()));
                i = r + 1;
            }
        }
    }
    return value;
}

QByteArray inflate(const QByteArray &data, bool *ok)
{
    z_stream z{};
    *ok = inflateInit(&z) == Z_OK;
    QByteArray out;
    if (!*ok)
        return out;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    char buffer[65536];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef *>(buffer);
        z.avail_out = sizeof buffer;
        rc = ::inflate(&z, Z_NO_FLUSH);
        out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
        if (out.size() > kMaxStream || (rc == Z_BUF_ERROR && z.avail_in == 0))
            break;
    }
    *ok = rc == Z_STREAM_END;
    inflateEnd(&z);
    return out;
}

} // namespace

PdfReader::PdfReader(QByteArray bytes, const QString &name) : bytes_(std::move(bytes)), name_(name)
{
    if (!bytes_.startsWith("%PDF-"))
        fail(QStringLiteral("não começa por %PDF-"));
    const qsizetype at = bytes_.lastIndexOf("startxref");
    if (at < 0)
        fail(QStringLiteral("falta startxref"));
    bool ok = false;
    qsizetype i = at + 9;
    startXref_ = valueAt(bytes_, i).toLongLong(&ok);
    if (!ok)
        fail(QStringLiteral("startxref ilegível"));
    readXref(startXref_, 0);
    size_ = dictionaryValue(trailer_, "/Size").toInt();
}

void PdfReader::fail(const QString &why) const
{
    throw errors::ModuleError(errors::Message::NotAReadablePdf, {name_, why});
}

void PdfReader::readXref(qint64 offset, int depth)
{
    if (depth > kMaxUpdates || offset < 0 || offset >= bytes_.size() ||
        !bytes_.mid(offset, 4).startsWith("xref"))
        fail(QStringLiteral("tabela de referências cruzadas ilegível (só a forma clássica é lida)"));
    qsizetype i = offset + 4;
    for (;;) {
        i = skipSpace(bytes_, i);
        if (bytes_.mid(i, 7) == "trailer")
            break;
        bool okFirst = false, okCount = false;
        const qint64 first = valueAt(bytes_, i).toLongLong(&okFirst);
        const qint64 count = valueAt(bytes_, i).toLongLong(&okCount);
        i = skipSpace(bytes_, i);
        if (!okFirst || !okCount || first < 0 || count < 0 || i + count * 20 > bytes_.size())
            fail(QStringLiteral("tabela de referências cruzadas ilegível"));
        for (qint64 k = 0; k < count; ++k, i += 20) {
            const QByteArray entry = bytes_.mid(i, 20);
            if (entry.size() < 18 || (entry[17] != 'n' && entry[17] != 'f'))
                fail(QStringLiteral("entrada da tabela de referências ilegível"));
            if (entry[17] == 'n')
                offsets_.emplace(int(first + k), entry.left(10).toLongLong()); // the latest wins
        }
    }
    i += 7;
    const QByteArray dictionary = valueAt(bytes_, i);
    if (!dictionary.startsWith("<<"))
        fail(QStringLiteral("trailer ilegível"));
    if (depth == 0)
        trailer_ = dictionary;
    const QByteArray prev = dictionaryValue(dictionary, "/Prev");
    if (!prev.isEmpty())
        readXref(prev.toLongLong(), depth + 1);
}

qsizetype PdfReader::bodyStart(int number) const
{
    const auto it = offsets_.find(number);
    if (it == offsets_.end() || it->second < 0 || it->second >= bytes_.size())
        fail(QStringLiteral("o objeto %1 falta").arg(number));
    qsizetype i = it->second;
    if (valueAt(bytes_, i).toInt() != number)
        fail(QStringLiteral("o objeto %1 não está onde a tabela diz").arg(number));
    valueAt(bytes_, i); // generation
    i = skipSpace(bytes_, i);
    if (bytes_.mid(i, 3) != "obj")
        fail(QStringLiteral("o objeto %1 não está onde a tabela diz").arg(number));
    return i + 3;
}

QByteArray PdfReader::object(int number) const
{
    qsizetype i = bodyStart(number);
    const QByteArray value = valueAt(bytes_, i);
    if (value.isEmpty())
        fail(QStringLiteral("o objeto %1 é ilegível").arg(number));
    return value;
}

QByteArray PdfReader::stream(int number) const
{
    qsizetype i = bodyStart(number);
    const QByteArray dictionary = valueAt(bytes_, i);
    i = skipSpace(bytes_, i);
    if (!dictionary.startsWith("<<") || bytes_.mid(i, 6) != "stream")
        fail(QStringLiteral("o objeto %1 não é um fluxo").arg(number));
    i += 6;
    if (i < bytes_.size() && bytes_[i] == '\r')
        ++i;
    if (i < bytes_.size() && bytes_[i] == '\n')
        ++i;
    bool ok = false;
    const qint64 length = resolve(dictionaryValue(dictionary, "/Length")).toLongLong(&ok);
    if (!ok || length < 0 || i + length > bytes_.size())
        fail(QStringLiteral("o fluxo %1 passa do fim do arquivo").arg(number));
    const QByteArray raw = bytes_.mid(i, length);
    const QByteArray filter = dictionaryValue(dictionary, "/Filter");
    if (filter.isEmpty())
        return raw;
    if (filter != "/FlateDecode")
        fail(QStringLiteral("o fluxo %1 usa um filtro que não se lê aqui").arg(number));
    const QByteArray data = inflate(raw, &ok);
    if (!ok)
        fail(QStringLiteral("o fluxo %1 não se descomprime").arg(number));
    return data;
}

QByteArray PdfReader::resolve(const QByteArray &value) const
{
    const int number = referenceNumber(value);
    return number > 0 ? object(number) : value;
}

QByteArray dictionaryValue(const QByteArray &dictionary, const QByteArray &key)
{
    if (!dictionary.startsWith("<<"))
        return {};
    qsizetype i = 2;
    for (;;) {
        i = skipSpace(dictionary, i);
        if (i >= dictionary.size() || dictionary[i] != '/')
            return {};
        qsizetype keyEnd = i + 1;
        while (keyEnd < dictionary.size() && !isDelimiter(dictionary[keyEnd]))
            ++keyEnd;
        const QByteArray name = dictionary.mid(i, keyEnd - i);
        i = keyEnd;
        const QByteArray value = valueAt(dictionary, i);
        if (value.isEmpty())
            return {};
        if (name == key)
            return value;
    }
}

int referenceNumber(const QByteArray &value)
{
    if (!value.endsWith('R'))
        return 0;
    const QList<QByteArray> parts = value.simplified().split(' ');
    return parts.size() == 3 && isInteger(parts[0]) && isInteger(parts[1]) ? parts[0].toInt() : 0;
}

QList<QByteArray> arrayItems(const QByteArray &array)
{
    QList<QByteArray> items;
    if (!array.startsWith('[') || !array.endsWith(']'))
        return items;
    const QByteArray inside = array.mid(1, array.size() - 2);
    qsizetype i = 0;
    for (;;) {
        const QByteArray item = valueAt(inside, i);
        if (item.isEmpty())
            return items;
        items << item;
    }
}

QByteArray stringBytes(const QByteArray &value)
{
    if (value.startsWith('<') && value.endsWith('>'))
        return QByteArray::fromHex(value.mid(1, value.size() - 2));
    if (!value.startsWith('(') || !value.endsWith(')'))
        return {};
    QByteArray out;
    for (qsizetype i = 1; i + 1 < value.size(); ++i) {
        char c = value[i];
        if (c == '\\' && i + 2 < value.size()) {
            c = value[++i];
            switch (c) {
            case 'n': c = '\n'; break;
            case 'r': c = '\r'; break;
            case 't': c = '\t'; break;
            case 'b': c = '\b'; break;
            case 'f': c = '\f'; break;
            default:
                if (c >= '0' && c <= '7') {
                    int octal = 0;
                    for (int k = 0; k < 3 && i < value.size() - 1 && value[i] >= '0' && value[i] <= '7';
                         ++k, ++i)
                        octal = octal * 8 + (value[i] - '0');
                    --i;
                    c = char(octal);
                }
            }
        }
        out += c;
    }
    return out;
}

QString textOf(const QByteArray &value)
{
    const QByteArray bytes = stringBytes(value);
    if (bytes.startsWith("\xFE\xFF")) {
        QString text;
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
            text += QChar(char16_t((quint8(bytes[i]) << 8) | quint8(bytes[i + 1])));
        return text;
    }
    return QString::fromLatin1(bytes);
}

} // namespace evidence

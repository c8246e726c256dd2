#include "files/settings_file.h"

#include "errors/error.h"
#include "files/descriptor.h"
#include "files/output_file.h"
#include "files/private_files.h"
#include "files/system_reason.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <map>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

constexpr off_t kMaxSettingsBytes = off_t(1024) * 1024;
constexpr char kHex[] = "0123456789ABCDEF";

bool isKeyCharacter(char16_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

QByteArray escapedKey(const QString &key)
{
    QByteArray out;
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == '/') {
            out += '\\';
        } else if (isKeyCharacter(c)) {
            out += char(c);
        } else if (c <= 0xff) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHex[(c >> shift) & 15];
        }
    }
    return out;
}

int hexValue(char16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

QString unescapedKey(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\') {
            out += u'/';
            continue;
        }
        const bool wide = c == u'%' && i + 1 < text.size() && text[i + 1] == u'U';
        const qsizetype digits = wide ? 4 : 2, first = i + (wide ? 2 : 1);
        bool ok = c == u'%' && first + digits <= text.size();
        const ushort code = ok ? QStringView(text).mid(first, digits).toUShort(&ok, 16) : 0;
        if (!ok) {
            out += c;
            continue;
        }
        out += QChar(code);
        i = first + digits - 1;
    }
    return out;
}

// A value as QSettings writes it: escapes for control characters, quotes and backslashes,
// quoted when it holds a separator or starts or ends with a space. A byte array's text keeps
// to ASCII (`utf8` false), any other text is UTF-8.
QByteArray escapedText(const QString &text, bool utf8)
{
    QByteArray out;
    bool quote = false, escapeNextIfHex = false;
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == ';' || c == ',' || c == '=')
            quote = true;
        if (escapeNextIfHex && hexValue(c) >= 0) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeNextIfHex = false;
        switch (c) {
        case '\0':
            out += "\\0";
            escapeNextIfHex = true;
            break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        case '"':
        case '\\':
            out += '\\';
            out += char(c);
            break;
        default:
            if (c <= 0x1f || (c >= 0x7f && !utf8)) {
                out += "\\x" + QByteArray::number(c, 16);
                escapeNextIfHex = true;
            } else if (c >= 0x7f) {
                out += QString(qc).toUtf8();
            } else {
                out += char(c);
            }
        }
    }
    if (quote || out.startsWith(' ') || out.endsWith(' '))
        out = '"' + out + '"';
    return out;
}

QByteArray escapedValue(const QVariant &value)
{
    if (!value.isValid())
        return "@Invalid()";
    if (value.metaType().id() == QMetaType::QByteArray)
        return escapedText(
            QStringLiteral("@ByteArray(") + QString::fromLatin1(value.toByteArray()) + u')', false);
    if (value.metaType().id() == QMetaType::QStringList) {
        const QStringList items = value.toStringList();
        if (items.isEmpty())
            return "@Invalid()";
        QByteArrayList escaped;
        for (const QString &item : items)
            escaped << escapedText(item, true);
        return escaped.join(", ");
    }
    QString text = value.toString();
    if (text.contains(QChar::Null))
        text = QStringLiteral("@String(") + text + u')';
    else if (text.startsWith(u'@'))
        text.prepend(u'@');
    return escapedText(text, true);
}

QVariant typedValue(const QString &text)
{
    if (text.startsWith(QLatin1String("@ByteArray(")) && text.endsWith(u')'))
        return text.mid(11).chopped(1).toLatin1();
    if (text.startsWith(QLatin1String("@String(")) && text.endsWith(u')'))
        return text.mid(8).chopped(1);
    if (text == u"@Invalid()")
        return {};
    if (text.startsWith(QLatin1String("@@")))
        return text.mid(1);
    return text;
}

// A value as QSettings reads it: escapes, quoted parts, and a list where a comma stands
// outside quotes.
QVariant parsedValue(const QByteArray &bytes)
{
    QString current;
    QStringList items;
    bool list = false, inQuotes = false, quoted = false;
    qsizetype keep = 0; // characters an escape produced are never chopped as trailing blanks
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t'))
            ++i;
        keep = current.size();
    };
    const auto chopBlanks = [&] {
        while (current.size() > keep && (current.endsWith(u' ') || current.endsWith(u'\t')))
            current.chop(1);
    };
    skipBlanks();
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c == '\\') {
            if (++i >= bytes.size())
                break;
            const char e = bytes[i++];
            static const char from[] = "abfnrtv\"?'\\", to[] = "\a\b\f\n\r\t\v\"?'\\";
            if (const char *at = e ? std::strchr(from, e) : nullptr) {
                current += QLatin1Char(to[at - from]);
            } else if (e == 'x' || (e >= '0' && e <= '7')) {
                const int base = e == 'x' ? 16 : 8;
                char16_t code = e == 'x' ? 0 : char16_t(e - '0');
                int digits = e == 'x' ? 0 : 1;
                for (int d;
                     i < bytes.size() && (d = hexValue(char16_t(uchar(bytes[i])))) >= 0 && d < base;
                     ++i, ++digits)
                    code = char16_t(code * base + d);
                if (digits > 0) // "\x" without a digit stands for nothing
                    current += QChar(code);
            }
            keep = current.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks();
        } else if (c == ',' && !inQuotes) {
            if (!quoted)
                chopBlanks();
            items << current;
            current.clear();
            list = true;
            quoted = false;
            ++i;
            skipBlanks();
        } else {
            qsizetype j = i + 1;
            while (j < bytes.size() && bytes[j] != '\\' && bytes[j] != '"' && bytes[j] != ',')
                ++j;
            current += QString::fromUtf8(bytes.mid(i, j - i));
            i = j;
        }
    }
    if (!quoted)
        chopBlanks();
    if (list)
        return items << current;
    return typedValue(current);
}

// The folder may be changed by another user: not the user's or root's, or open to others'
// writes without the sticky bit (which keeps them from renaming what is ours).
bool othersMayChange(const struct stat &folder)
{
    return (folder.st_uid != ::geteuid() && folder.st_uid != 0) ||
           ((folder.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (folder.st_mode & S_ISVTX) == 0);
}

[[noreturn]] void notSettings(const QString &path)
{
    throw errors::ModuleError(errors::Message::SettingsFileNotSettings, {path});
}

} // namespace

QByteArray settingsText(const Settings &settings)
{
    std::map<QString, QByteArray> sections; // "" is [General]
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        const qsizetype slash = it.key().indexOf(u'/');
        const QString section = slash < 0 ? QString() : it.key().left(slash);
        sections[section] +=
            escapedKey(it.key().mid(slash + 1)) + '=' + escapedValue(it.value()) + '\n';
    }
    QByteArray text;
    for (const auto &[section, lines] : sections) {
        if (!text.isEmpty())
            text += '\n';
        text += '[' + (section.isEmpty() ? QByteArray("General") : escapedKey(section)) + "]\n" + lines;
    }
    return text;
}

bool parseSettingsText(const QByteArray &text, Settings *settings)
{
    if (QString::fromUtf8(text).toUtf8() != text)
        return false; // not UTF-8 text
    QByteArray lines = text;
    lines.replace("\r\n", "\n").replace('\r', '\n');
    QString section;
    for (const QByteArray &raw : lines.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            const QByteArray name = line.mid(1, line.size() - 2).trimmed();
            section =
                name.compare("General", Qt::CaseInsensitive) == 0 ? QString() : unescapedKey(name);
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            return false;
        const QString key = unescapedKey(line.left(eq).trimmed());
        settings->insert(section.isEmpty() ? key : section + u'/' + key, parsedValue(line.mid(eq + 1)));
    }
    return true;
}

Settings readPrivateSettingsFile(const QString &path)
{
    using errors::Message;
    const Descriptor fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno == ENOENT)
            return {};
        if (errno == ELOOP)
            throw errors::ModuleError(Message::SettingsFileIsLink, {path});
        throw errors::ModuleError(Message::CannotReadFile, {path, systemReason(errno)});
    }
    struct stat st;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxSettingsBytes)
        notSettings(path);
    if (st.st_uid != ::geteuid())
        throw errors::ModuleError(Message::SettingsFileOtherOwner, {path});
    QByteArray bytes(qsizetype(st.st_size) + 1, '\0');
    qsizetype have = 0;
    for (ssize_t n; have < bytes.size() &&
                    (n = ::read(fd.get(), bytes.data() + have, size_t(bytes.size() - have))) != 0;) {
        if (n < 0 && errno != EINTR)
            throw errors::ModuleError(Message::CannotReadFile, {path, systemReason(errno)});
        have += n > 0 ? n : 0;
    }
    bytes.truncate(have);
    Settings settings;
    if (have > qsizetype(kMaxSettingsBytes) || !parseSettingsText(bytes, &settings))
        notSettings(path);
    return settings;
}

void checkSettingsFolder(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    struct stat st;
    if (::stat(QFile::encodeName(folder).constData(), &st) == 0 && othersMayChange(st))
        throw errors::ModuleError(errors::Message::SettingsFolderShared, {folder});
}

void writePrivateSettingsFile(const QString &path, const Settings &settings)
{
    const QFileInfo info(path);
    makePrivateFolders(info.absolutePath());
    const Descriptor folder(
        ::open(QFile::encodeName(info.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat st;
    if (!folder.valid() || ::fstat(folder.get(), &st) != 0)
        throw errors::ModuleError(errors::Message::CannotCreateFile, {path, systemReason(errno)});
    if (othersMayChange(st))
        throw errors::ModuleError(errors::Message::SettingsFolderShared, {info.absolutePath()});
    OutputFile file(folder.get(), info.fileName(), path, Access::Private);
    file.write(settingsText(settings));
    file.commit();
}

} // namespace files

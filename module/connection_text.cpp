#include "module/connection_text.h"

#include "db/secret.h"
#include "errors/error.h"
#include "files/input_file.h"
#include "module/connection_text_limit.h"
#include "plaintext/lines.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace r20module {

namespace {

void addLine(QStringView line, std::vector<std::pair<QString, QString>> &entries)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq >= 0)
        entries.emplace_back(line.left(eq).toString(), line.mid(eq + 1).toString());
}

} // namespace

ConnectionText::ConnectionText(QStringView text)
{
    for (const QString &line : plaintext::splitLines(text))
        addLine(line, entries_);
}

ConnectionText::~ConnectionText()
{
    for (auto &entry : entries_)
        db::wipe(entry.second);
}

namespace {

[[noreturn]] void tooLong()
{
    throw errors::ModuleError(errors::Message::ConnectionTextTooLong,
                              {QString::number(kMaxConnectionTextBytes)});
}

} // namespace

ConnectionText ConnectionText::fromHost(const char *text)
{
    if (!text)
        return ConnectionText(QString());
    // Counted up to the limit only: an unterminated or huge text is not walked to its end.
    std::size_t length = 0;
    while (text[length] != '\0')
        if (++length > kMaxConnectionTextBytes)
            tooLong();
    QString decoded = QString::fromLocal8Bit(text, qsizetype(length));
    ConnectionText parsed(decoded);
    db::wipe(decoded);
    return parsed;
}

ConnectionText ConnectionText::fromFile(const QString &path)
{
    // Never through a link, a FIFO or a device, nor a file another user may change.
    QByteArray bytes;
    try {
        bytes = files::readInputFile(path, qint64(kMaxConnectionTextBytes));
    } catch (const errors::ModuleError &e) {
        if (e.id() == errors::Message::FileTooLarge)
            tooLong();
        throw;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString decoded = utf8(bytes);
    const bool text = !utf8.hasError() && !bytes.contains('\0');
    db::wipe(bytes);
    if (!text) {
        db::wipe(decoded);
        throw errors::ModuleError(errors::Message::ConnectionFileNotText, {path});
    }
    ConnectionText parsed(decoded);
    db::wipe(decoded);
    parsed.requireProgramText(path);
    return parsed;
}

void ConnectionText::requireProgramText(const QString &path) const
{
    // Without a server the text would be tried as the name of an Oracle database.
    if (value(u"SERVER NAME").trimmed().isEmpty())
        throw errors::ModuleError(errors::Message::ConnectionFileWithoutServer, {path});
    // A host's text turns a company that is no number into company 0; a file says so.
    static const QRegularExpression wholeNumber(QStringLiteral("^[0-9]{1,9}$"));
    for (const auto &[key, company] : entries_) {
        if (QStringView(key).compare(u"DEFAULT COMPANY", Qt::CaseInsensitive) != 0)
            continue;
        if (!wholeNumber.match(company).hasMatch())
            throw errors::ModuleError(errors::Message::ConnectionFileCompanyNotNumber,
                                      {path, company.left(40)});
        break;
    }
}

QString ConnectionText::value(QStringView name) const
{
    for (const auto &[key, value] : entries_)
        if (QStringView(key).compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

void ConnectionText::applyTo(db::Connection &connection) const
{
    connection.setDatabase(value(u"SERVER NAME"));
    connection.setUserName(value(u"USER NAME"));
    connection.setPassword(value(u"PASSWORD"));
    connection.setExtra(QStringLiteral("DEFAULT COMPANY"), value(u"DEFAULT COMPANY"));
}

} // namespace r20module

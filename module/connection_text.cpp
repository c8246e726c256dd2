#include "module/connection_text.h"

#include "plaintext/lines.h"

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

ConnectionText ConnectionText::fromHost(const char *text)
{
    return ConnectionText(text ? QString::fromLocal8Bit(text) : QString());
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

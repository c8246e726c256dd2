// The connection text a host hands over: any bytes, as UTF-8 and as the host's 8-bit text.

#include "module/connection_text.h"

#include "db/connection.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const r20module::ConnectionText text(QString::fromUtf8(bytes));
    for (const char16_t *name : {u"SERVER NAME", u"USER NAME", u"PASSWORD", u"DEFAULT COMPANY"})
        (void)text.value(QStringView(name));
    db::Connection connection;
    text.applyTo(connection);
    const QByteArray terminated = bytes + '\0';
    (void)r20module::ConnectionText::fromHost(terminated.constData()).value(u"PASSWORD");
    return 0;
}

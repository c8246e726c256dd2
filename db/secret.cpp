#include "db/secret.h"

#include <cstring>

namespace db {

namespace {

// A plain memset may be dropped as a dead store; writes through volatile are not.
void overwrite(void *data, std::size_t size)
{
    volatile unsigned char *p = static_cast<volatile unsigned char *>(data);
    for (std::size_t i = 0; i < size; ++i)
        p[i] = 0;
}

} // namespace

void wipe(QString &secret)
{
    if (!secret.isDetached()) {
        secret = QString();
        return;
    }
    overwrite(secret.data(), std::size_t(secret.size()) * sizeof(QChar));
    secret = QString();
}

void wipe(QByteArray &secret)
{
    if (!secret.isDetached()) {
        secret = QByteArray();
        return;
    }
    overwrite(secret.data(), std::size_t(secret.size()));
    secret = QByteArray();
}

} // namespace db

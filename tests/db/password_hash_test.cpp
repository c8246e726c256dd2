// The security file's password hash is PBKDF2-HMAC-SHA256 (one 32-byte block), checked against
// published vectors and another implementation.

#include "db/sqlite/database_folder.h"

#include <gtest/gtest.h>

TEST(PasswordHash, MatchesThePublishedVectors)
{
    const struct {
        const char *password, *salt;
        int iterations;
        const char *hex;
    } cases[] = {
        {"password", "salt", 1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {"password", "salt", 2, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
        {"password", "salt", 4096, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.iterations);
        EXPECT_EQ(
            db::sqlite::hashPassword(QString::fromLatin1(c.password), QByteArray(c.salt), c.iterations)
                .toHex(),
            QByteArray(c.hex));
    }
}

TEST(PasswordHash, AccentedPasswordsAreHashedAsUtf8)
{
    // The module's iterations and salt length; the value from another PBKDF2 implementation.
    EXPECT_EQ(db::sqlite::hashPassword(QStringLiteral("senha\u00e7\u00e3"),
                                       QByteArray::fromHex("000102030405060708090a0b0c0d0e0f"), 20000)
                  .toHex(),
              QByteArray("eb46017dd841f4a8d11db690d3dc27eb94a711394a50c5d228d8950affeef56c"));
}

// The shared routines on a fixture database: the session filter table, the server clock,
// the current company, the one-field lookup and the company logo.

#include "data/shared_queries.h"
#include "errors/error.h"
#include "tests/data/session_fixture.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

using db::Value;

class SharedQueries : public testing::Test {
protected:
    testsupport::SessionFixture fx;
    std::unique_ptr<data::TGlobal_Library> lib = fx.connect(QStringLiteral("1"));
    db::Connection &c = lib->DBXConnection;

    db::DataSet rows(int chave)
    {
        return c.query(QStringLiteral("SELECT NUMERO, DATA, CARACTER FROM TULMO.CLAUSULA_IN "
                                      "WHERE CHAVE = :k ORDER BY NUMERO, CARACTER"),
                       {{QStringLiteral("k"), Value::int32(chave)}});
    }
};

TEST_F(SharedQueries, LimpaClausulaInDeletesOnlyItsKey)
{
    data::LimpaClausulaIn(c, 9); // no rows: nothing happens
    data::InsereClausulaIn(c, 1, Value::int32(10));
    data::InsereClausulaIn(c, 2, Value::int32(20));
    data::LimpaClausulaIn(c, 1);
    EXPECT_EQ(rows(1).recordCount(), 0);
    EXPECT_EQ(rows(2).recordCount(), 1);
}

struct KindCase {
    const char *title;
    Value value;
    int column; // 0 NUMERO, 1 DATA, 2 CARACTER
    Value stored;
};

TEST_F(SharedQueries, InsereClausulaInWritesTheColumnOfTheKind)
{
    const db::DateTime day = db::DateTime::fromDate(QDate(2024, 5, 6));
    const KindCase cases[] = {
        {"int16", Value::int16(-3), 0, Value::real(-3)},
        {"int32", Value::int32(123456), 0, Value::real(123456)},
        {"byte", Value::uint8(1), 0, Value::real(1)},
        {"single", Value::single(2.5f), 0, Value::real(2.5)},
        {"double", Value::real(7.25), 0, Value::real(7.25)},
        {"currency", Value::currency(db::Currency::fromDouble(1.5)), 0, Value::real(1.5)},
        {"datetime", Value::dateTime(day), 1, Value::dateTime(day)},
        {"ansi", Value::ansi("EUA"), 2, Value::text(QStringLiteral("EUA"))},
        {"unicode", Value::text(QStringLiteral("MI")), 2, Value::text(QStringLiteral("MI"))},
    };
    for (const KindCase &k : cases) {
        data::LimpaClausulaIn(c, 3);
        data::InsereClausulaIn(c, 3, k.value);
        db::DataSet r = rows(3);
        ASSERT_EQ(r.recordCount(), 1) << k.title;
        for (int col = 0; col < 3; ++col) {
            if (col != k.column) {
                EXPECT_TRUE(r.value(col).isNull()) << k.title << " column " << col;
            } else if (col == 0) {
                EXPECT_DOUBLE_EQ(r.value(col).toDouble(), k.stored.toDouble()) << k.title;
            } else if (col == 1) {
                EXPECT_EQ(r.value(col).toDateTime(), k.stored.toDateTime()) << k.title;
            } else {
                EXPECT_EQ(r.value(col).toString(), k.stored.toString()) << k.title;
            }
        }
    }
}

TEST_F(SharedQueries, InsereClausulaInRefusesOtherKindsAndSendsNothing)
{
    const Value refused[] = {
        Value(),          Value::null(),   Value::boolean(true), Value::int8(1),     Value::uint16(1),
        Value::uint32(1), Value::int64(1), Value::uint64(1),     Value::bytes("ab"),
    };
    for (const Value &v : refused) {
        const long long sent = c.statementCount();
        try {
            data::InsereClausulaIn(c, 4, v);
            ADD_FAILURE() << db::kindName(v.kind()) << " was accepted";
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), "Tipo de dado inválido!");
        }
        EXPECT_EQ(c.statementCount(), sent) << db::kindName(v.kind());
    }
    EXPECT_EQ(rows(4).recordCount(), 0);
}

TEST_F(SharedQueries, DataHoraServidorIsTheServersClockInWholeSeconds)
{
    fx.db.setClockOffset(3600);
    c.close();
    c.setPassword(fx.db.password());
    c.open();
    const db::DateTime local = db::DateTime::now();
    const db::DateTime server = data::DataHoraServidor(c);
    const double seconds = server.days * 86400.0;
    EXPECT_NEAR(seconds, std::round(seconds), 1e-3);
    EXPECT_NEAR((server.days - local.days) * 86400.0, 3600.0, 2.0);
}

TEST_F(SharedQueries, EmpresaAtualIsAnInt32OfTheSessionCompany)
{
    Value v = data::EmpresaAtual(c);
    EXPECT_EQ(v, Value::int32(1));
    c.execute(QStringLiteral("BEGIN TULMO.PKG_TULMO.SET_EMPRESA(:e); END;"),
              {{QStringLiteral("e"), Value::real(7)}});
    EXPECT_EQ(data::EmpresaAtual(c), Value::int32(7));
}

class BuscaCampoTest : public SharedQueries {
protected:
    void SetUp() override
    {
        fx.db.insert(QStringLiteral("TULMO_VEN.PRODUTO"), {{"SEQUENCIAL_PRODUTO", 1},
                                                           {"CODIGO_PRODUTO", 123},
                                                           {"DESCRICAO", "PICANHA"},
                                                           {"ID_GRUPO", 4},
                                                           {"CODIGO_MATERIAL", 4567}});
    }
    Value busca(const char *campo, const Value &key, const QString &filtro = {})
    {
        return data::BuscaCampo(c, QStringLiteral("TULMO_VEN.PRODUTO"), QString::fromLatin1(campo),
                                QStringLiteral("CODIGO_PRODUTO"), filtro, key);
    }
};

TEST_F(BuscaCampoTest, FoundNotFoundAndNumericField)
{
    EXPECT_EQ(busca("DESCRICAO", Value::int32(123)), Value::text(QStringLiteral("PICANHA")));
    EXPECT_TRUE(busca("DESCRICAO", Value::int32(999)).isNull());
    EXPECT_EQ(busca("CODIGO_MATERIAL", Value::int32(123)), Value::text(QStringLiteral("4567")));
    EXPECT_EQ(busca("DESCRICAO", Value::text(QStringLiteral("123"))),
              Value::text(QStringLiteral("PICANHA")));
}

TEST_F(BuscaCampoTest, ExtraFilterNarrowsTheRow)
{
    EXPECT_EQ(busca("DESCRICAO", Value::int32(123), QStringLiteral("ID_GRUPO = 4")),
              Value::text(QStringLiteral("PICANHA")));
    EXPECT_TRUE(busca("DESCRICAO", Value::int32(123), QStringLiteral("ID_GRUPO = 5")).isNull());
}

TEST_F(BuscaCampoTest, KeyTextIsBoundNotSpliced)
{
    EXPECT_TRUE(busca("DESCRICAO", Value::text(QStringLiteral("0 OR 1=1"))).isNull());
}

TEST_F(BuscaCampoTest, NamesMustBePlainOrQualified)
{
    const long long sent = c.statementCount();
    const char *bad[] = {"DESCRICAO FROM DUAL --", "1X", "", "A.B.C.D", "DESCRICAO,CODIGO"};
    for (const char *name : bad) {
        EXPECT_THROW(busca(name, Value::int32(123)), errors::Error) << name;
        EXPECT_THROW(data::BuscaCampo(c, QString::fromLatin1(name), QStringLiteral("DESCRICAO"),
                                      QStringLiteral("CODIGO_PRODUTO"), {}, Value::int32(1)),
                     errors::Error)
            << name;
    }
    EXPECT_EQ(c.statementCount(), sent);
}

class Logotipo : public SharedQueries {
protected:
    void company(int code, const db::Value &logo)
    {
        fx.db.insert(QStringLiteral("TULMO_FIS.EMPRESA"),
                     {{"CODIGO_EMPRESA", code}, {"RAZAO_SOCIAL", "FRIGORIFICO"}, {"LOGOTIPO", logo}});
    }
    static QByteArray bmp(int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        return bytes;
    }
};

TEST_F(Logotipo, CurrentCompanysBitmapGoesToTheCaller)
{
    company(1, Value::bytes(bmp(18, 6)));
    company(2, Value::bytes(bmp(4, 4)));
    const std::optional<QImage> logo = data::LogotipoEmpresa(c);
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(logo->size(), QSize(18, 6));
    EXPECT_EQ(logo->pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(Logotipo, NoRowNullOrGarbageGiveNoImage)
{
    EXPECT_FALSE(data::LogotipoEmpresa(c).has_value()); // no row for company 1
    company(1, Value::null());
    EXPECT_FALSE(data::LogotipoEmpresa(c).has_value());
    fx.db.database(QStringLiteral("TULMO_FIS"))
        .exec(
            QStringLiteral("UPDATE EMPRESA SET LOGOTIPO = X'424D0011223344' WHERE CODIGO_EMPRESA = 1"));
    EXPECT_FALSE(data::LogotipoEmpresa(c).has_value());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(4, 4, QImage::Format_RGB32).save(&buffer, "PNG"); // an image, but not a bitmap
    fx.db.database(QStringLiteral("TULMO_FIS"))
        .exec(QStringLiteral("UPDATE EMPRESA SET LOGOTIPO = X'%1' WHERE CODIGO_EMPRESA = 1")
                  .arg(QString::fromLatin1(png.toHex())));
    EXPECT_FALSE(data::LogotipoEmpresa(c).has_value());
}

// A damaged header that claims a huge picture is refused before anything is decoded.
TEST_F(Logotipo, HeadersClaimingHugePicturesGiveNoImage)
{
    QByteArray huge = bmp(2, 2);
    qToLittleEndian<qint32>(20000, huge.data() + 18); // width
    EXPECT_FALSE(data::logoFromBytes(huge).has_value());
    QByteArray fine = bmp(4096, 1);
    EXPECT_EQ(data::logoFromBytes(fine).value_or(QImage()).size(), QSize(4096, 1));
}

TEST_F(Logotipo, AnyErrorGivesNoImageAndNoException)
{
    company(1, Value::bytes(bmp(2, 2)));
    c.close();
    EXPECT_FALSE(data::LogotipoEmpresa(c).has_value());
}

} // namespace

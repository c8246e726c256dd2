// r20 trace on the plant of trace_plant.h: its CSV rows, and one line with exit 2 for every bad
// command line, as r20 export does.

#include "cli/commands.h"
#include "tests/trace/trace_plant.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Outcome {
    int code;
    QString out, err;
};

class TraceCommand : public ::testing::Test {
protected:
    testsupport::TracePlant p;
    QString connectionFile = p.plant.writeConnectionFile();
    QTemporaryDir dir;

    Outcome trace(const QStringList &options)
    {
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        cli::Io io{outStream, errStream};
        const int code =
            cli::run(QStringList{"trace", "--connection-file", connectionFile} + options, io);
        outStream.flush();
        errStream.flush();
        return {code, out, err};
    }
    QStringList lines(const QString &name) const
    {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("(missing)")};
        QStringList list = QString::fromUtf8(file.readAll()).split(u'\n');
        list.removeLast();
        return list;
    }
};

TEST_F(TraceCommand, WritesTheEventsTheBalanceAndTheFindingsAsCsv)
{
    const Outcome r = trace({"--carcass", "01/05/2024,7", "--direction", "forward", "--csv", dir.path(),
                             "--pdf", dir.path(), "--xlsx", dir.path()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // A folder given to --pdf and --xlsx gets files named after the trace.
    EXPECT_TRUE(QFile::exists(dir.filePath("rastreio.pdf")));
    EXPECT_TRUE(QFile::exists(dir.filePath("rastreio.xlsx")));
    EXPECT_TRUE(r.out.contains("3 ordens, 6 caixas (7 instruções)")) << r.out.toStdString();
    const QStringList events = lines("rastreio.csv");
    // The fixture's user sees both companies: A's quarter in company 2's order 200 is reached.
    ASSERT_EQ(events.size(), 1 + 3 + 6);
    EXPECT_EQ(events[0], "EVENTO,ID,DATA,OP,RASTREABILIDADE,SEQUENCIA_ABATE,LOTE_ABATE,DATA_ABATE,"
                         "SIF_ORIGEM,CERTIFICADO,CODIGO_PRODUTO,DESCRICAO_PRODUTO,PECAS,CAIXAS,KG,"
                         "PARTICIPACAO,KG_ATRIBUIVEL,DESTINO,PAIS,ORDEM_VENDA,LOTE_EUA");
    EXPECT_EQ(events[1], QStringLiteral("DESOSSA,%1,2024-05-06,100,014321010524,7,1,2024-05-01,1234,"
                                        "C-100,2001,TRASEIRO BOI,,,120,1,120,,,,")
                             .arg(p.aTraseiro));
    EXPECT_TRUE(events.contains("CAIXA,1,2024-05-06,100,014321010524,,,,4321,C-100,1001,PICANHA,10,1,"
                                "60,0.5,30,UE,ALEMANHA,1,"));
    const QStringList balance = lines("balanco.csv");
    ASSERT_EQ(balance.size(), 1 + 3);
    EXPECT_EQ(balance[1], "100,10 - DESOSSA A,C-100,4321,3,240,3,138,57.5,102,42.5,120,0.5,1,2");
    EXPECT_EQ(lines("achados.csv").value(1),
              "100,100,\"Ordem 100: caixas de 2 dias de produção; o lote de "
              "desossa deve ser de um só dia.\""); // quoted: a ';' splits a field in Excel
}

TEST_F(TraceCommand, AStartThatNamesNothingIsSaidInOneLine)
{
    const Outcome r = trace({"--carcass", "2024-05-01,999", "--csv", dir.path()});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "Nada encontrado para rastrear: Carcaça: abate 01/05/2024, sequência 999. "
                     "Verifique os dados informados.\n");
    EXPECT_EQ(lines("rastreio.csv").size(), 1); // the header
}

TEST_F(TraceCommand, BadInputExitsTwoWithOneLine)
{
    const struct {
        QStringList options;
        const char *line;
    } cases[] = {
        {{"--csv", "X"}, "missing a start"},
        {{"--order", "1", "--box", "2", "--csv", "X"}, "--order and --box: give one start"},
        {{"--carcass", "2024-05-01", "--csv", "X"}, "--carcass takes DATE,N"},
        {{"--carcass", "2024-13-01,7", "--csv", "X"}, "--carcass"},
        {{"--slaughter-lot", "2024-05-01,x", "--csv", "X"}, "--slaughter-lot needs a whole number"},
        {{"--box", "0", "--csv", "X"}, "--box needs a whole number of 1 or more"},
        {{"--sales-order", "1e3", "--csv", "X"}, "--sales-order needs a whole number"},
        {{"--code", " ", "--csv", "X"}, "--code needs a text"},
        {{"--order", "1", "--direction", "sideways", "--csv", "X"}, "--direction: \"sideways\""},
        {{"--order", "1"}, "missing --csv DIR, --pdf FILE or --xlsx FILE"},
        {{"--order", "1", "--xlsx", "same", "--pdf", "same"}, "--pdf and --xlsx name the same file"},
    };
    for (const auto &k : cases) {
        const Outcome r = trace(k.options);
        EXPECT_EQ(r.code, 2) << k.line;
        const QString first = r.err.section(u'\n', 0, 0);
        EXPECT_TRUE(first.startsWith("r20 trace: ") && first.contains(k.line))
            << k.line << " / " << first.toStdString();
    }
    EXPECT_FALSE(QFile::exists("X"));
}

} // namespace

// The workbook as a spreadsheet program shows it: LibreOffice Calc converts it once to PDF and to
// one CSV per sheet, and the tests read what Calc shows — the chart's labels and axis, the
// captions, the totals, whether the columns hold their numbers and how the sheets print.
//
// The plant (production on D):
//   100  entries 100 + 150 = 250 kg; outputs 60 kg and 112,5 kg -> 172,5 kg, 69,0 %
//   101  entries 80 kg, no outputs -> 0,0 %
//   102  outputs 40 kg, no entries -> no rendimento
//   103  entries 100 kg; outputs 30 kg -> 30,0 %
//   request: 242,5 / 430 = 56,4 %

#include "plant.h"

#include "cli/commands.h"
#include "tests/support/libreoffice.h"
#include "tests/support/pdf_text.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// A word of a PDF page as pdftotext -bbox places it, in points from the page's top-left corner.
struct Word {
    QString text;
    double left, top, right, bottom;
};
using PageWords = std::vector<Word>;

std::vector<PageWords> pdfWords(const QString &pdf)
{
    static const QRegularExpression page(QStringLiteral("<page [^>]*>(.*?)</page>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<PageWords> pages;
    const QString html = pdftotext({QStringLiteral("-bbox")}, pdf);
    for (auto p = page.globalMatch(html); p.hasNext();) {
        PageWords words;
        const QString body = p.next().captured(1);
        for (auto w = word.globalMatch(body); w.hasNext();) {
            const QRegularExpressionMatch m = w.next();
            words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                             m.captured(3).toDouble(), m.captured(4).toDouble()});
        }
        pages.push_back(std::move(words));
    }
    return pages;
}

// The rightmost of the words reading `text` (the chart stands right of the sheet's cells).
const Word *find(const PageWords &words, const QString &text)
{
    const Word *found = nullptr;
    for (const Word &w : words)
        if (w.text == text && (!found || w.left > found->left))
            found = &w;
    return found;
}

// A number as Calc shows it under the locale the test runs in (Calc follows LC_ALL).
QString shown(QString cText)
{
    if (QLocale().decimalPoint() == u',')
        cText.replace(u'.', u',');
    return cText;
}

// One CSV line's fields (Calc quotes a field with the separator in it).
QStringList fields(const QString &line)
{
    QStringList out{QString()};
    bool quoted = false;
    for (const QChar ch : line) {
        if (ch == u'"')
            quoted = !quoted;
        else if (ch == u',' && !quoted)
            out << QString();
        else
            out.last() += ch;
    }
    return out;
}

class WorkbookInCalc : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (sofficePath().isEmpty())
            return;
        plant_ = new Plant;
        Plant &p = *plant_;
        p.order(100);
        p.item(1000, 100, 101, 1);
        p.item(1001, 100, 102, 2);
        p.lot(1, 1000, kD, 4, 60);
        p.lot(2, 1001, kD, 6, 112.5);
        p.order(101);
        p.item(1010, 101, 101);
        p.order(102);
        p.item(1020, 102, 101);
        p.lot(3, 1020, kD, 2, 40);
        p.order(103, 11);
        p.item(1030, 103, 101);
        p.lot(4, 1030, kD, 1, 30);
        for (const auto &[order, weight] :
             {std::pair{100, 100.0}, {100, 150.0}, {101, 80.0}, {103, 100.0}}) {
            Piece piece;
            piece.order = order;
            piece.weight = weight;
            p.piece(piece);
        }
        p.setServerDay(kD);
        dir_ = new QTemporaryDir;
        const QString book = dir_->filePath(QStringLiteral("r20.xlsx"));
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        cli::Io io{outStream, errStream};
        exported_ = cli::run({"export", "--connection-file", p.writeConnectionFile(), "--production",
                              "2024-05-06,2024-05-06", "--xlsx", book},
                             io);
        if (exported_ == 0)
            calc_ = new LibreOfficeView(book);
    }
    static void TearDownTestSuite()
    {
        delete calc_;
        delete dir_;
        delete plant_;
    }

    void SetUp() override
    {
        if (sofficePath().isEmpty()) {
            if (inCi())
                FAIL() << "LibreOffice (soffice) is missing; scripts/setup.sh installs it";
            GTEST_SKIP() << "LibreOffice (soffice) is not installed (scripts/setup.sh installs "
                            "libreoffice-calc-nogui): the workbook is not checked in Calc";
        }
        ASSERT_EQ(exported_, 0);
        ASSERT_TRUE(calc_->error().isEmpty()) << calc_->error().toStdString();
    }

    // The printed page holding the chart (its last category), and how many pages show it.
    static std::pair<PageWords, int> chartPage()
    {
        std::pair<PageWords, int> found{{}, 0};
        for (PageWords &words : pdfWords(calc_->pdf()))
            if (find(words, QStringLiteral("Geral"))) {
                found.first = std::move(words);
                ++found.second;
            }
        return found;
    }

    static Plant *plant_;
    static QTemporaryDir *dir_;
    static LibreOfficeView *calc_;
    static int exported_;
};

Plant *WorkbookInCalc::plant_ = nullptr;
QTemporaryDir *WorkbookInCalc::dir_ = nullptr;
LibreOfficeView *WorkbookInCalc::calc_ = nullptr;
int WorkbookInCalc::exported_ = -1;

// Orders are labels, first on top, the overall bar last; the axis runs 0 % to 100 % from the left.
TEST_F(WorkbookInCalc, ChartLabelsTheOrdersOnAPercentAxisGrowingRight)
{
    const auto [words, pages] = chartPage();
    ASSERT_EQ(pages, 1) << "the chart is printed on one page";
    const Word *overall = find(words, QStringLiteral("Geral"));
    ASSERT_NE(overall, nullptr);
    // The category labels: right-aligned where "Geral" ends.
    std::vector<Word> categories;
    for (const Word &w : words)
        if (std::abs(w.right - overall->right) < 1.0 && w.left > overall->left - 20)
            categories.push_back(w);
    std::sort(categories.begin(), categories.end(),
              [](const Word &a, const Word &b) { return a.top < b.top; });
    QStringList labels;
    for (const Word &w : categories)
        labels << w.text;
    EXPECT_EQ(labels, QStringList({"100", "101", "102", "103", "Geral"}));

    // The axis: the line of words just below the last bar, left to right.
    std::vector<Word> axis;
    for (const Word &w : words)
        if (w.top > overall->bottom && w.top < overall->bottom + 15 && w.left > overall->left)
            axis.push_back(w);
    std::sort(axis.begin(), axis.end(), [](const Word &a, const Word &b) { return a.left < b.left; });
    QStringList ticks;
    for (const Word &w : axis)
        ticks << w.text;
    EXPECT_EQ(ticks.join(u' '), "0 % 10 % 20 % 30 % 40 % 50 % 60 % 70 % 80 % 90 % 100 %");
}

// The sheet prints on one page's width: the table's last column beside the chart.
TEST_F(WorkbookInCalc, YieldSheetPrintsTheTableAndTheChartOnOnePage)
{
    const auto [words, pages] = chartPage();
    ASSERT_EQ(pages, 1);
    for (const char *text : {"Entrada", "(kg)", "Ordem", "Geral", "TOTAL"})
        EXPECT_NE(find(words, QString::fromUtf8(text)), nullptr) << text;
}

TEST_F(WorkbookInCalc, EntriesSheetsCarryTheReportsCaptionsOnce)
{
    const struct {
        const char *sheet;
        const char *header;
        const char *firstRow;
    } cases[] = {
        {"Entradas", "O.P.,Entradas,Rastreabilidade,Certificado,Data Abate,Embalagem,Peças,Peso,SIF",
         "100|TRASEIRO|014321010524|C-100|01/05/2024|06/05/2024|2|250.000|1234"},
        {"Entradas Habilitação",
         "O.P.,Entradas,Rastreabilidade,Habilitação,Data Abate,Embalagem,Peças,Peso,SIF",
         "101|TRASEIRO|014321010524|UE|01/05/2024|06/05/2024|1|80.000|1234"},
    };
    for (const auto &c : cases) {
        const QStringList lines = calc_->csvLines(QString::fromUtf8(c.sheet));
        ASSERT_GE(lines.size(), 2) << c.sheet;
        EXPECT_EQ(lines[0], QString::fromUtf8(c.header)) << c.sheet;
        EXPECT_EQ(fields(lines[1]).join(u'|'), shown(QString::fromUtf8(c.firstRow))) << c.sheet;
    }
}

// The totals Calc shows are the report's; no column is too narrow for its numbers ("###").
TEST_F(WorkbookInCalc, TotalsAreShownWhole)
{
    QStringList orderTotals;
    for (const QString &line : calc_->csvLines(QStringLiteral("Produção"))) {
        const QStringList row = fields(line);
        if (row.value(0) == u"TOTAL")
            orderTotals << row.value(9);
    }
    EXPECT_EQ(orderTotals,
              QStringList({shown("172.500"), shown("0.000"), shown("40.000"), shown("30.000")}));
    const QStringList yield = calc_->csvLines(QStringLiteral("Rendimento"));
    ASSERT_FALSE(yield.isEmpty());
    const QStringList total = fields(yield.last());
    EXPECT_EQ(total.mid(0, 8), QStringList({"TOTAL", "", "", "", "", shown("430.000"), shown("242.500"),
                                            shown("56.4%")}));
    EXPECT_FALSE(pdfText(calc_->pdf()).contains(QStringLiteral("###")));
}

} // namespace

// The report's own PDF writer against Qt's PDF engine painting the same pages (what the module
// wrote before): the same text read back with and without positions, the same picture, no
// larger a file, fonts embedded, PDF/A-1b kept.

#include "fixture.h"
#include "tests/support/pdf_text.h"

#include "reporting/painter.h"
#include "reporting/pdf_archive.h"
#include "reporting/pdf_output.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testsupport;
using reporting::Page;

namespace {

// The pages painted with QPainter on QPdfWriter, as the module wrote its PDFs before.
void writeWithQtEngine(const std::vector<Page> &pages, const QString &path, bool pdfA)
{
    QPdfWriter writer(path);
    writer.setTitle(QStringLiteral("Report"));
    writer.setPdfVersion(pdfA ? QPagedPaintDevice::PdfVersion_A1b : QPagedPaintDevice::PdfVersion_1_4);
    QPainter painter;
    for (const Page &page : pages) {
        writer.setPageLayout(QPageLayout(QPageSize(page.paperMm, QPageSize::Millimeter),
                                         QPageLayout::Portrait, page.marginsMm,
                                         QPageLayout::Millimeter));
        if (!painter.isActive())
            ASSERT_TRUE(painter.begin(&writer));
        else
            writer.newPage();
        reporting::paintPage(painter, page, reporting::mappingFor(writer));
    }
    painter.end();
}

void writeWithOwnWriter(const std::vector<Page> &pages, const QString &path, bool pdfA)
{
    reporting::PdfOutput out(path, {pdfA, QStringLiteral("Report")});
    for (const Page &page : pages)
        out.addPage(page);
    out.finish();
}

struct Word {
    QString text;
    double box[4];
};

std::vector<Word> words(const QString &pdf)
{
    static const QRegularExpression word("<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" "
                                         "xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>");
    std::vector<Word> out;
    for (auto it = word.globalMatch(pdftotext({"-bbox"}, pdf)); it.hasNext();) {
        const auto m = it.next();
        out.push_back({m.captured(5),
                       {m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                        m.captured(4).toDouble()}});
    }
    return out;
}

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The pages rendered in grey at 100 dpi: the mean difference of the two files' pixels, and the
// share of pixels that differ by more than a quarter of the scale.
std::pair<double, double> pictureDifference(const QString &a, const QString &b, const QString &dir)
{
    run("pdftoppm", {"-r", "100", "-gray", a, dir + "/a"});
    run("pdftoppm", {"-r", "100", "-gray", b, dir + "/b"});
    double sum = 0, differing = 0, pixels = 0;
    for (const QString &name : QDir(dir).entryList({"a-*.pgm"})) {
        const QImage x(dir + "/" + name), y(dir + "/b" + name.mid(1));
        EXPECT_EQ(x.size(), y.size()) << name.toStdString();
        if (x.size() != y.size())
            continue;
        for (int row = 0; row < x.height(); ++row)
            for (int col = 0; col < x.width(); ++col) {
                const int d = std::abs(qGray(x.pixel(col, row)) - qGray(y.pixel(col, row)));
                sum += d;
                differing += d > 64;
                ++pixels;
            }
    }
    return {pixels != 0 ? sum / pixels : 255, pixels != 0 ? differing / pixels : 1};
}

class PdfWriter : public testing::Test {
protected:
    void SetUp() override
    {
        fake.entries[1001] = {{.description = "TRASEIRO", .total = 4, .weight = 412.25},
                              {.description = "DIANTEIRO", .total = 2, .weight = 190.5}};
        context.flags.ImprimiDataEmissao = true;
        context.filters.destinationsText = "MI\nUE";
        QImage logo(180, 60, QImage::Format_ARGB32);
        logo.fill(Qt::transparent);
        QPainter p(&logo);
        p.fillRect(10, 10, 160, 40, QColor(20, 90, 160));
        p.fillRect(30, 20, 60, 20, QColor(230, 180, 20, 160));
        p.end();
        fake.logo = logo;
    }

    std::vector<Page> pages()
    {
        return r20::ReportGenerator(fake.services()).pages(rows, context, fixedOptions());
    }

    db::DataSet rows = productRows({
        {.op = 1001,
         .product = 1234,
         .description = "PICANHA",
         .pieces = 10,
         .boxes = 2,
         .weight = 25.5},
        {.op = 1001,
         .product = 1300,
         .description = "AÇÚCAR ÂNGULO Ó Produção Descrição",
         .weight = 1234.5},
        {.op = 1001,
         .qualification = "UE",
         .destination = "ALEMANHA",
         .product = 1400,
         .description = "FILE MIGNON"},
        {.op = 1002, .product = 1234, .description = "PICANHA", .pieces = 7, .boxes = 1, .weight = 8},
    });
    FakeServices fake;
    r20::ReportContext context = testsupport::contextWithoutDateFilters();
    QTemporaryDir dir;
};

// pdftotext's coordinates of every word agree within this many points (a thousandth of a
// millimetre is 0.003 pt; widths are written to a hundredth of a thousandth of the size).
constexpr double kBoxTolerancePt = 0.02;

TEST_F(PdfWriter, TextPositionsPictureAndSizeMatchQtsEngine)
{
    const struct {
        const char *name;
        bool pdfA, grouped, yield;
    } cases[] = {{"plain", false, false, false},
                 {"archival, grouped entries", true, true, false},
                 {"yield", false, false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        context.filters.groupEntriesByQualification = c.grouped;
        context.filters.showYield = c.yield;
        const std::vector<Page> laidOut = pages();
        const QString qt = dir.filePath(QStringLiteral("qt.pdf")),
                      own = dir.filePath(QStringLiteral("own.pdf"));
        writeWithQtEngine(laidOut, qt, c.pdfA);
        writeWithOwnWriter(laidOut, own, c.pdfA);

        const QString text = pdfText(own);
        EXPECT_EQ(text, pdfText(qt));
        // The description is cut at its column.
        EXPECT_TRUE(text.contains("AÇÚCAR ÂNGULO Ó Produção")) << text.toStdString();
        const std::vector<Word> expected = words(qt), got = words(own);
        ASSERT_EQ(got.size(), expected.size());
        ASSERT_GT(got.size(), 50u);
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, expected[i].text);
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(got[i].box[k], expected[i].box[k], kBoxTolerancePt)
                    << got[i].text.toStdString();
        }
        EXPECT_LE(QFileInfo(own).size(), QFileInfo(qt).size());

        const QString fonts = run("pdffonts", {own});
        EXPECT_TRUE(fonts.contains(
            QRegularExpression("\\+LiberationSans-Bold\\s+CID TrueType\\s+Identity-H\\s+yes "
                               "yes yes")))
            << fonts.toStdString();
        EXPECT_FALSE(fonts.contains(QRegularExpression("\\bno\\s+\\S+\\s+\\S+\\s+\\d+\\s+0\\s*$",
                                                       QRegularExpression::MultilineOption)))
            << fonts.toStdString();
        const QString info = run("pdfinfo", {own});
        EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595 x 842 pts \\(A4\\)")))
            << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Report")));
        EXPECT_EQ(info.contains(QRegularExpression("Metadata Stream:\\s+yes")), c.pdfA);

        QTemporaryDir pictures;
        const auto [mean, differing] = pictureDifference(qt, own, pictures.path());
        EXPECT_LT(mean, 1.0);
        EXPECT_LT(differing, 0.002);
    }
}

// What the report does not print: other scripts and symbols (faces found by fallback), colours,
// centred and right-aligned text cut at its box, a thick grey line, a filled rectangle, a
// picture without transparency, a second page of another paper.
TEST_F(PdfWriter, AnyPageOfThePageModelMatchesQtsEngine)
{
    using namespace reporting;
    Page first;
    first.number = 1;
    first.paperMm = QSizeF(210, 297);
    // Margins of whole points (36 pt) as the report's: Qt's engine rounds the margins to whole
    // points and so shifted everything by up to half a point; the writer puts items where the
    // page model says.
    first.marginsMm = QMarginsF(12.7, 12.7, 12.7, 12.7);
    const Font plain{QStringLiteral("Arial"), 10}, big{QStringLiteral("Arial"), 18, true, true};
    first.items = {
        TextItem{{20, 20, 170, 8}, QStringLiteral("Ação → Ωμέγα Привет €£ naïve ﬁnal"), plain},
        TextItem{{20, 30, 170, 10}, QStringLiteral("Centro"), big, Align::Center, QColor(200, 0, 0)},
        TextItem{{20, 45, 30, 6},
                 QStringLiteral("Cortado à direita no fim da caixa"),
                 plain,
                 Align::Right,
                 Qt::black,
                 {},
                 true},
        LineItem{{20, 60}, {190, 60}, 2.5, QColor(128, 128, 128)},
        RectItem{{20, 70, 50, 20}, QColor(0, 120, 60)},
        // A character Liberation Sans lacks: drawn from a fallback face, a line of mixed faces.
        TextItem{{20, 100, 170, 8}, QStringLiteral("Conferido ✓ assinado"), plain},
        ImageItem{{80, 70, 40, 20},
                  [] {
                      QImage image(40, 20, QImage::Format_RGB32);
                      image.fill(QColor(250, 200, 0));
                      return image;
                  }()},
    };
    Page second = first;
    second.number = 2;
    second.paperMm = QSizeF(297, 210);
    const std::vector<Page> laidOut{first, second};
    const QString qt = dir.filePath(QStringLiteral("qt.pdf")),
                  own = dir.filePath(QStringLiteral("own.pdf"));
    writeWithQtEngine(laidOut, qt, false);
    writeWithOwnWriter(laidOut, own, false);

    EXPECT_EQ(pdfText(own), pdfText(qt));
    const std::vector<Word> expected = words(qt), got = words(own);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].text, expected[i].text);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(got[i].box[k], expected[i].box[k], kBoxTolerancePt)
                << got[i].text.toStdString();
    }
    const auto sizes = [](const QString &pdf) {
        return run("pdfinfo", {"-f", "1", "-l", "2", pdf})
            .split(u'\n')
            .filter(QRegularExpression(QStringLiteral("^Page +\\d+ size:")));
    };
    EXPECT_EQ(sizes(own), sizes(qt));
    EXPECT_EQ(sizes(own).size(), 2);
    QTemporaryDir pictures;
    const auto [mean, differing] = pictureDifference(qt, own, pictures.path());
    EXPECT_LT(mean, 1.0);
    EXPECT_LT(differing, 0.002);
}

TEST_F(PdfWriter, ArchivalFileCarriesMetadataOutputIntentAndNoTransparency)
{
    const QString path = dir.filePath(QStringLiteral("a1b.pdf"));
    writeWithOwnWriter(pages(), path, true);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("pdfaid:part=\"1\" pdfaid:conformance=\"B\""));
    EXPECT_TRUE(bytes.contains("/OutputIntents ["));
    EXPECT_TRUE(bytes.contains("/S /GTS_PDFA1"));
    EXPECT_TRUE(bytes.contains("/CIDSet "));
    EXPECT_TRUE(bytes.contains("/ID [<"));
    EXPECT_FALSE(bytes.contains("/SMask")); // the logo's transparency is flattened on white
    EXPECT_EQ(reporting::pdf::srgbProfile().size(), 3024); // sRGB2014.icc, as Qt embeds it
}

} // namespace

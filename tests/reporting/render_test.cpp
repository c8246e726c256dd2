#include "page_text.h"

#include "reporting/definition.h"
#include "reporting/error.h"
#include "reporting/painter.h"
#include "reporting/pdf_output.h"
#include "reporting/printer_output.h"
#include "tests/support/pdf_text.h"

#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace reporting;
using testsupport::pdftotext;

namespace {

Page samplePage()
{
    Page page;
    page.number = 1;
    page.paperMm = QSizeF(210, 297);
    page.marginsMm = QMarginsF(12.7, 12.7, 12.7, 12.7);
    page.items.push_back(RectItem{QRectF(20, 30, 10, 5), QColor(255, 0, 0)});
    page.items.push_back(
        TextItem{QRectF(12.7, 12.7, 50, 5), "Hello report", arial(12), Align::Left, Qt::black, "t"});
    return page;
}

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(Render, ArialResolvesToLiberationSans)
{
    EXPECT_EQ(QFontInfo(toQFont(arial(9))).family(), "Liberation Sans");
}

TEST(Render, MillimetresFollowTheDeviceResolution)
{
    for (double dpi : {72.0, 150.0}) {
        const QImage image = renderPageImage(samplePage(), dpi);
        auto px = [dpi](double mm) { return int(mm * dpi / 25.4); };
        EXPECT_EQ(image.width(), qRound(210 * dpi / 25.4));
        EXPECT_EQ(image.pixelColor(px(25), px(32.5)), QColor(255, 0, 0)) << dpi;
        EXPECT_EQ(image.pixelColor(px(18), px(32.5)), QColor(Qt::white)) << dpi;
        EXPECT_EQ(image.pixelColor(px(32), px(32.5)), QColor(Qt::white)) << dpi;
    }
}

// A long text cut at its box leaves the next column blank; one that may run over does not.
TEST(Render, ClippedTextStopsAtItsBox)
{
    for (bool clip : {true, false}) {
        Page page;
        page.number = 1;
        page.paperMm = QSizeF(210, 297);
        TextItem text{QRectF(20, 20, 10, 5), "RESFRIADO A VACUO", arial(10),
                      Align::Left,           Qt::black,           "c"};
        text.clip = clip;
        page.items.push_back(text);
        const QImage image = renderPageImage(page, 150);
        const int px = int(30.5 * 150 / 25.4), top = int(20 * 150 / 25.4),
                  bottom = int(25 * 150 / 25.4);
        bool ink = false;
        for (int x = px; x < px + 60 && !ink; ++x)
            for (int y = top; y < bottom && !ink; ++y)
                ink = image.pixelColor(x, y) != QColor(Qt::white);
        EXPECT_EQ(ink, !clip) << "clip " << clip;
    }
}

TEST(Render, TextKeepsItsPointSizeOnEveryDevice)
{
    // The dark pixels of a 12 pt line cover the same millimetres at both resolutions.
    auto inkHeightMm = [](double dpi) {
        Page page = samplePage();
        page.items.erase(page.items.begin());
        const QImage image = renderPageImage(page, dpi);
        int top = image.height(), bottom = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width() / 2; ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return (bottom - top + 1) * 25.4 / dpi;
    };
    const double low = inkHeightMm(100), high = inkHeightMm(300);
    EXPECT_NEAR(low, high, 0.4);
    EXPECT_GT(high, 2.5); // "Hello report" at 12 pt: ascender to descender about 3.3 mm
    EXPECT_LT(high, 4.5);
}

class PdfOut : public testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char *name) const { return dir.filePath(name); }
};

TEST_F(PdfOut, WritesA4PagesWithEmbeddedFontsAndTitle)
{
    PdfOutput out(path("a.pdf"));
    out.addPage(samplePage());
    Page second = samplePage();
    second.number = 2;
    out.addPage(second);
    out.finish();
    EXPECT_EQ(out.pageCount(), 2);

    const QString info = run("pdfinfo", {path("a.pdf")});
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Report"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2")));
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:.*\\(A4\\)"))) << info.toStdString();
    const QString fonts = run("pdffonts", {path("a.pdf")});
    EXPECT_TRUE(fonts.contains(QRegularExpression("LiberationSans\\S*\\s+.*\\byes\\b")))
        << fonts.toStdString();

    // The text's box starts at the page margin: 12.7 mm = 36 pt.
    const QString bbox = pdftotext({"-bbox", "-f", "1", "-l", "1"}, path("a.pdf"));
    const QRegularExpression word("xMin=\"([0-9.]+)\"[^>]*>Hello<");
    const auto m = word.match(bbox);
    ASSERT_TRUE(m.hasMatch()) << bbox.toStdString();
    EXPECT_NEAR(m.captured(1).toDouble(), 36.0, 1.0);
}

TEST_F(PdfOut, PdfAOptionWritesAnArchivalDocument)
{
    PdfOutput out(path("a1b.pdf"), PdfOptions{true});
    out.addPage(samplePage());
    out.finish();
    QFile f(path("a1b.pdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("pdfaid:part")) << "PDF/A identification missing";
    EXPECT_TRUE(pdftotext({}, path("a1b.pdf")).contains("Hello report"));
}

TEST_F(PdfOut, UnwritablePathFailsAndAnUnfinishedFileIsNotLeft)
{
    EXPECT_THROW(PdfOutput(dir.filePath("missing/dir/x.pdf")), errors::Error);
    {
        PdfOutput out(path("partial.pdf"));
        out.addPage(samplePage());
    } // abandoned, for instance by an error in the layout
    EXPECT_FALSE(QFileInfo::exists(path("partial.pdf")));
}

TEST_F(PdfOut, PrinterGetsTheChosenPagesOnTheWholeSheet)
{
    std::vector<Page> pages;
    for (int n = 1; n <= 3; ++n) {
        Page page = samplePage();
        page.number = n;
        std::get<TextItem>(page.items[1]).text = QStringLiteral("Page%1").arg(n);
        pages.push_back(page);
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path("printed.pdf"));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    printPages(pages, printer);

    const QString text = pdftotext({}, path("printed.pdf"));
    EXPECT_FALSE(text.contains("Page1"));
    EXPECT_TRUE(text.contains("Page2"));
    EXPECT_TRUE(text.contains("Page3"));
    const QString bbox = pdftotext({"-bbox", "-f", "1", "-l", "1"}, path("printed.pdf"));
    const auto m = QRegularExpression("xMin=\"([0-9.]+)\"[^>]*>Page2<").match(bbox);
    ASSERT_TRUE(m.hasMatch()) << bbox.toStdString();
    EXPECT_NEAR(m.captured(1).toDouble(), 36.0, 1.0);
}

} // namespace

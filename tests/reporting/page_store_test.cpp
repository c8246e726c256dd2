// The compact page store gives back every page exactly as it was added, item for item and bit
// for bit, and printing reads its pages.

#include "reporting/page_store.h"
#include "reporting/printer_output.h"
#include "tests/support/pdf_text.h"

#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace reporting;

namespace {

// Every field of a page written out, numbers to the last bit: two pages that read the same
// are the same page (QRectF's own == forgives small differences).
QString exact(double d)
{
    quint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    return QString::number(bits, 16);
}
QString exact(QRectF r)
{
    return exact(r.x()) + ',' + exact(r.y()) + ',' + exact(r.width()) + ',' + exact(r.height());
}
QString exact(QPointF p)
{
    return exact(p.x()) + ',' + exact(p.y());
}
QString exact(const QColor &c)
{
    return QString::number(c.spec()) + ':' + QString::number(quint64(c.rgba64()), 16) + ':' +
           exact(c.hueF()) + ':' + exact(c.saturationF()) + ':' + exact(c.valueF());
}
QString exact(const Font &f)
{
    return f.family + ' ' + exact(f.pointSize) + (f.bold ? " bold" : "") + (f.italic ? " italic" : "");
}
QString exact(const QImage &image)
{
    return image.isNull() ? QStringLiteral("no image") : QString::number(image.cacheKey());
}

QStringList described(const Page &page)
{
    QStringList out{QString::number(page.number),
                    exact(page.paperMm.width()) + 'x' + exact(page.paperMm.height()),
                    exact(QRectF(page.marginsMm.left(), page.marginsMm.top(), page.marginsMm.right(),
                                 page.marginsMm.bottom()))};
    for (const PageItem &item : page.items) {
        if (const auto *t = std::get_if<TextItem>(&item))
            out << "text " + exact(t->box) + " [" + t->text + "] " + exact(t->font) + ' ' +
                       QString::number(int(t->align)) + ' ' + exact(t->color) + ' ' + t->source +
                       (t->clip ? " clip" : "") + " key[" + t->key + "]";
        else if (const auto *l = std::get_if<LineItem>(&item))
            out << "line " + exact(l->from) + ' ' + exact(l->to) + ' ' + exact(l->widthPt) + ' ' +
                       exact(l->color) + ' ' + l->source;
        else if (const auto *r = std::get_if<RectItem>(&item))
            out << "rect " + exact(r->box) + ' ' + exact(r->fill) + ' ' + r->source;
        else if (const auto *i = std::get_if<ImageItem>(&item))
            out << "image " + exact(i->box) + ' ' + exact(i->image) + ' ' + i->source;
    }
    for (const Bookmark &mark : page.bookmarks)
        out << "bookmark " + QString::number(mark.level) + " [" + mark.title + "] " + exact(mark.topMm);
    return out;
}

QImage picture(QColor colour)
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

TextItem text(const QString &s, const QString &source = QStringLiteral("Campo"))
{
    TextItem t;
    t.box = QRectF(12.7, 33.866666666666667, 50.8, 4.2333333333333334);
    t.text = s;
    t.source = source;
    return t;
}

std::vector<Page> samplePages()
{
    Page empty; // nothing set

    Page texts;
    texts.number = 7;
    texts.paperMm = QSizeF(210, 297);
    texts.marginsMm = QMarginsF(12.7, 10.0 / 3, 0.1, -0.0);
    TextItem styled = text(QStringLiteral("Açúcar — 1.234,56 kg ✓ 日本"));
    styled.font = Font{QStringLiteral("MS Sans Serif"), 6.5, true, true};
    styled.align = Align::Right;
    styled.color = QColor(10, 20, 30, 40);
    styled.key = QStringLiteral("code=011234301126&date=2026-12-01");
    texts.bookmarks = {{0, QStringLiteral("OP 501 — 01/12/2026"), 31.75},
                       {1, QStringLiteral("Entradas"), 40.0 / 3}};
    styled.clip = true;
    TextItem centred = text(QStringLiteral("PICANHA"), QStringLiteral("PICANHA"));
    centred.align = Align::Center;
    centred.color = QColor::fromRgba64(1, 65535, 32769, 7); // 16 bits a channel
    texts.items = {text(QString()), styled, centred, text(QStringLiteral("PICANHA")), text(QString())};

    Page lines;
    lines.number = 1;
    lines.items = {LineItem{{0.1, 0.2}, {1e-300, 1e300}, 0.25, Qt::red, QStringLiteral("Linha")},
                   LineItem{{-5, std::nextafter(1.0, 2.0)}, {210, 0}, 0, QColor(), QString()}};

    Page rects;
    rects.items = {RectItem{QRectF(1, 2, 3, 4), QColor(), QStringLiteral("Fundo")},
                   RectItem{QRectF(0.3, 0.7, 0, -1), QColor::fromHsvF(0.3f, 0.5f, 0.9f, 0.25f), {}},
                   RectItem{QRectF(5, 5, 5, 5), QColor::fromCmyk(1, 2, 3, 4), QStringLiteral("Fundo")}};

    Page images;
    const QImage logo = picture(Qt::blue);
    images.items = {ImageItem{QRectF(10, 10, 40, 20), logo, QStringLiteral("Logo")},
                    ImageItem{QRectF(10, 40, 40, 20), picture(Qt::green), QStringLiteral("Foto")},
                    ImageItem{QRectF(10, 70, 40, 20), logo, QStringLiteral("Logo")},
                    ImageItem{QRectF(0, 0, 1, 1), QImage(), QString()}};

    Page mixed = texts;
    mixed.number = 2;
    mixed.items.insert(mixed.items.end(), lines.items.begin(), lines.items.end());
    mixed.items.insert(mixed.items.begin() + 1, rects.items.begin(), rects.items.end());
    mixed.items.insert(mixed.items.begin(), images.items.begin(), images.items.end());

    return {empty, texts, lines, rects, images, mixed};
}

TEST(PageStore, GivesBackEveryPageExactly)
{
    const std::vector<Page> pages = samplePages();
    PageStore store;
    for (const Page &page : pages)
        store.add(page);
    ASSERT_EQ(store.size(), int(pages.size()));
    for (int i = 0; i < store.size(); ++i)
        EXPECT_EQ(described(store.at(i)), described(pages[i])) << "page " << i;
}

TEST(PageStore, PicturesAreSharedNotCopiedAndPagesAreSmall)
{
    Page page = samplePages().back();
    for (int row = 0; row < 300; ++row) // a full page of a report: the same few names and fonts
        page.items.push_back(text(QStringLiteral("Linha %1 PICANHA 123,456").arg(row % 40)));
    const EncodedPage encoded = encodePage(page);
    EXPECT_EQ(encoded.images.size(), 3u); // the logo twice is one picture, beside the photo and none
    const Page decoded = decodePage(encoded);
    EXPECT_EQ(std::get<ImageItem>(decoded.items[0]).image.cacheKey(),
              std::get<ImageItem>(page.items[0]).image.cacheKey());
    EXPECT_LT(encoded.bytes.size(), 8 * 1024);
}

TEST(PageStore, PrintingReadsTheStoredPages)
{
    QTemporaryDir dir;
    PageStore store;
    for (int n = 1; n <= 3; ++n) {
        Page page;
        page.number = n;
        page.paperMm = QSizeF(210, 297);
        page.items = {text(QStringLiteral("Pagina%1").arg(n))};
        store.add(page);
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    printPages(store, printer);
    const QString printed = testsupport::pdftotext({}, dir.filePath("printed.pdf"));
    for (const char *word : {"Pagina1", "Pagina2", "Pagina3"})
        EXPECT_TRUE(printed.contains(QLatin1String(word))) << word;
}

} // namespace

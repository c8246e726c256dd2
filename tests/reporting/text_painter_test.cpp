// drawTextLine paints what QPainter::drawText paints for the same box, font and flags, pixel for
// pixel, also when it draws from laid-out lines kept from an earlier call.

#include "reporting/definition.h"
#include "reporting/text_painter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace reporting;

namespace {

Qt::Alignment toQt(Align a)
{
    return a == Align::Right ? Qt::AlignRight : a == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
}

QImage blank()
{
    QImage image(900, 120, QImage::Format_RGB32);
    image.setDotsPerMeterX(11811); // 300 dpi
    image.setDotsPerMeterY(11811);
    image.fill(Qt::white);
    return image;
}

QImage withDrawText(const TextItem &t, const QRectF &box)
{
    QImage image = blank();
    QPainter p(&image);
    p.setFont(toQFont(t.font));
    p.setPen(t.color);
    const int flags = int(toQt(t.align) | Qt::AlignTop | Qt::TextSingleLine);
    p.drawText(box, t.clip ? flags : flags | Qt::TextDontClip, t.text);
    return image;
}

QImage withDrawTextLine(const TextItem &t, const QRectF &box)
{
    QImage image = blank();
    QPainter p(&image);
    drawTextLine(p, box, t);
    return image;
}

} // namespace

TEST(TextPainter, PaintsWhatDrawTextPaints)
{
    const Font bold = arial(9, true), italic = arial(14, false, true);
    const struct {
        const char *name;
        TextItem text;
        QRectF box;
    } cases[] = {
        {"left", {{}, "Rastreabilidade 011234010524", arial(10), Align::Left}, {20, 10, 400, 60}},
        {"right, kerned pairs", {{}, "AVAWAY 6,407.825", arial(10), Align::Right}, {20, 10, 400, 60}},
        {"centre, bold", {{}, "Síntese de Produção (Desossa)", bold, Align::Center}, {20, 10, 800, 60}},
        {"italic, blue", {{}, "Peças", italic, Align::Left, Qt::blue}, {20, 10, 400, 60}},
        {"trailing blanks, right", {{}, "Traseiro / ", arial(10), Align::Right}, {20, 10, 400, 60}},
        {"line break prints as a blank",
         {{}, "CONTRA FILE\nCOM OSSO", arial(10), Align::Left},
         {20, 10, 600, 60}},
        {"clipped where it runs over",
         {{}, "CONTRA FILE COM OSSO RESFRIADO", arial(10), Align::Left, Qt::black, {}, true},
         {20, 10, 150, 60}},
        {"clipped at a box it fits",
         {{}, "MI", arial(10), Align::Right, Qt::black, {}, true},
         {20, 10, 150, 60}},
        {"running over, not clipped",
         {{}, "CONTRA FILE COM OSSO RESFRIADO", arial(10), Align::Right},
         {300, 10, 150, 60}},
        {"empty", {{}, "", arial(10), Align::Left}, {20, 10, 150, 60}},
    };
    for (int round = 0; round < 2; ++round) { // the second round draws from kept lines
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_TRUE(withDrawTextLine(c.text, c.box) == withDrawText(c.text, c.box));
        }
    }
}

namespace {

// The right edge of the ink in the image, in pixels; -1 without ink.
int inkRight(const QImage &image)
{
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return x;
    return -1;
}

QImage drawnAt(double dpi, const TextItem &t)
{
    const double scale = dpi / 300.0;
    QImage image(int(900 * scale) + 2, int(120 * scale) + 2, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter p(&image);
    drawTextLine(p, QRectF(20 * scale, 10 * scale, 860 * scale, 60 * scale), t);
    return image;
}

} // namespace

// A screen at page width is 60 to 130 dpi: the line ends where the paper's line ends, scaled,
// whatever the font's hinting would round each character to.
TEST(TextPainter, CoarseDevicesShowThePapersProportions)
{
    const TextItem caption{
        {}, "ProdutoDescriçãoQuantidadePeçasPesoLíquidoMédia", arial(8, true), Align::Left};
    const int paperRight = inkRight(drawnAt(300, caption));
    ASSERT_GT(paperRight, 0);
    for (double dpi : {58.0, 72.0, 96.0, 113.0, 144.0}) {
        SCOPED_TRACE(dpi);
        EXPECT_NEAR(inkRight(drawnAt(dpi, caption)), paperRight * dpi / 300.0, 1.5);
    }
}

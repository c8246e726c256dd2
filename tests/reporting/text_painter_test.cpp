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
    image.setDotsPerMeterX(11811);   // 300 dpi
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
        {"line break prints as a blank", {{}, "CONTRA FILE\nCOM OSSO", arial(10), Align::Left}, {20, 10, 600, 60}},
        {"clipped where it runs over", {{}, "CONTRA FILE COM OSSO RESFRIADO", arial(10), Align::Left, Qt::black, {}, true},
         {20, 10, 150, 60}},
        {"clipped at a box it fits", {{}, "MI", arial(10), Align::Right, Qt::black, {}, true}, {20, 10, 150, 60}},
        {"running over, not clipped", {{}, "CONTRA FILE COM OSSO RESFRIADO", arial(10), Align::Right}, {300, 10, 150, 60}},
        {"empty", {{}, "", arial(10), Align::Left}, {20, 10, 150, 60}},
    };
    for (int round = 0; round < 2; ++round) {   // the second round draws from kept lines
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_TRUE(withDrawTextLine(c.text, c.box) == withDrawText(c.text, c.box));
        }
    }
}

#include "embedded/demo_logo.h"

#include "errors/error.h"

#include <QBuffer>
#include <QImage>

#include <cstdlib>
#include <iterator>

namespace embedded {

namespace {

struct Palette {
    QRgb background;
    QRgb emblem;
    QRgb stripe;
};

const Palette kPalettes[] = {
    {qRgb(255, 255, 255), qRgb(150, 20, 30), qRgb(20, 60, 130)},
    {qRgb(250, 246, 230), qRgb(30, 110, 50), qRgb(120, 80, 30)},
};

} // namespace

QByteArray demoLogoBmp(int variant)
{
    const Palette &p = kPalettes[unsigned(variant) % std::size(kPalettes)];
    constexpr int width = 180;
    constexpr int height = 60;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            QRgb colour = p.background;
            const int dx = x - 30, dy = y - 30;
            const int r2 = dx * dx + dy * dy;
            if (variant % 2 == 0 ? r2 <= 26 * 26 : (std::abs(dx) + std::abs(dy) <= 27))
                colour = (r2 <= 12 * 12) ? p.background : p.emblem;
            if (x >= 66 && x < 174 &&
                ((y >= 14 && y < 22) || (y >= 28 && y < 32) || (y >= 38 && y < 46 && x < 140)))
                colour = p.stripe;
            line[x] = colour;
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP"))
        throw errors::Error(QStringLiteral("Cannot encode the demo logo as BMP"));
    return bytes;
}

} // namespace embedded

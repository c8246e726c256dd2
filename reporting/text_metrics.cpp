#include "reporting/text_metrics.h"

#include "plaintext/lines.h"

#include <QFont>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <cmath>

namespace reporting {

namespace {
constexpr double kDpi = 720.0;
constexpr double kMmPerPixel = 25.4 / kDpi;

QString trimEnd(QString s)
{
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

} // namespace

TextMetrics::TextMetrics() : device_(1, 1, QImage::Format_RGB32)
{
    const int dotsPerMeter = int(std::lround(kDpi / 0.0254));
    device_.setDotsPerMeterX(dotsPerMeter);
    device_.setDotsPerMeterY(dotsPerMeter);
}

TextMetrics::~TextMetrics() = default;

QFontMetricsF &TextMetrics::metrics(const Font &font)
{
    for (auto &[f, metrics] : cache_)
        if (f == font)
            return *metrics;
    cache_.emplace_back(font, std::make_unique<QFontMetricsF>(toQFont(font), &device_));
    return *cache_.back().second;
}

double TextMetrics::lineHeight(const Font &font)
{
    return metrics(font).lineSpacing() * kMmPerPixel;
}

double TextMetrics::width(const Font &font, const QString &text)
{
    return metrics(font).horizontalAdvance(text) * kMmPerPixel;
}

QStringList TextMetrics::wrap(const Font &font, const QString &text, double widthMm)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    const QFontMetricsF &fm = metrics(font);
    const double limit = widthMm / kMmPerPixel;
    for (const QString &paragraph : plaintext::splitLines(text)) {
        QString line;
        // Words keep their trailing blanks, so a line breaks after the blank.
        static const QRegularExpression words(QStringLiteral("\\S*\\s*"));
        for (auto it = words.globalMatch(paragraph); it.hasNext();) {
            QString word = it.next().captured();
            if (word.isEmpty())
                continue;
            if (fm.horizontalAdvance(trimEnd(line + word)) <= limit) {
                line += word;
                continue;
            }
            if (!line.isEmpty())
                lines << trimEnd(line);
            line.clear();
            // A word wider than the box is broken between characters.
            while (fm.horizontalAdvance(trimEnd(word)) > limit && word.size() > 1) {
                qsizetype n = 1;
                while (n < word.size() && fm.horizontalAdvance(word.left(n + 1)) <= limit)
                    ++n;
                lines << word.left(n);
                word.remove(0, n);
            }
            line = word;
        }
        lines << trimEnd(line);
    }
    return lines;
}

QString TextMetrics::fitting(const Font &font, const QString &text, double widthMm)
{
    const QFontMetricsF &fm = metrics(font);
    const double limit = widthMm / kMmPerPixel;
    if (fm.horizontalAdvance(text) <= limit)
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype fits = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
        if (fm.horizontalAdvance(text.left(end)) > limit)
            break;
        fits = end;
    }
    return trimEnd(text.left(fits));
}

} // namespace reporting

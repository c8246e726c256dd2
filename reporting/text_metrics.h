#pragma once
// Text measurement in millimetres, independent of any output device: fonts are measured at a
// high resolution without hinting, so the widths are those the PDF and the printer reproduce.

#include "reporting/page_model.h"

#include <QFontMetricsF>
#include <QImage>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace reporting {

class TextMetrics {
public:
    TextMetrics();
    ~TextMetrics();

    double lineHeight(const Font &font);
    double width(const Font &font, const QString &text);
    // Lines of `text` broken at word boundaries to fit `widthMm` (a word wider than that is broken
    // between characters) and at its own line breaks. Empty text gives no line.
    QStringList wrap(const Font &font, const QString &text, double widthMm);
    // The longest start of `text` that fits `widthMm`, cut between whole characters (grapheme
    // clusters) and without the blanks before the cut; `text` itself when it fits.
    QString fitting(const Font &font, const QString &text, double widthMm);

private:
    QFontMetricsF &metrics(const Font &font);

    QImage device_;
    // A report uses a handful of fonts: a short list searched in order is the cheapest cache.
    std::vector<std::pair<Font, std::unique_ptr<QFontMetricsF>>> cache_;
};

} // namespace reporting

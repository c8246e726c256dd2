#pragma once
// A page of the page model as a PDF content stream: text as one string per glyph run with the
// fonts' own advances (an adjustment only where the layout's position differs), lines,
// filled rectangles and pictures, at the positions QPainter gives them on a PDF device.

#include "reporting/page_model.h"

#include <QByteArray>
#include <QRawFont>

#include <functional>

namespace reporting::pdf {

class Font;

// What the content names: fonts and pictures, resources of the document.
struct ContentResources {
    // The font that draws a face, or null when the face cannot be embedded (its glyphs are
    // then drawn as outlines).
    std::function<Font *(const QRawFont &)> font;
    // The resource name of a picture ("/Im1"), written once per picture.
    std::function<QByteArray(const QImage &)> image;
};

// `pageHeightPt` is the height of the page's media box.
QByteArray pageContent(const Page &page, double pageHeightPt, const ContentResources &resources);

} // namespace reporting::pdf

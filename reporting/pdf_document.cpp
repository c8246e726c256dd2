#include "reporting/pdf_document.h"

#include "reporting/pdf_archive.h"
#include "reporting/pdf_content.h"
#include "reporting/pdf_font.h"

#include <QDateTime>
#include <QImage>
#include <QPageLayout>
#include <QPainter>

#include <algorithm>

namespace reporting::pdf {

namespace {

// The media box as Qt's PDF engine writes it: a standard paper's size in whole points.
QSizeF pageSizePt(const Page &page)
{
    const QPageLayout layout(QPageSize(page.paperMm, QPageSize::Millimeter), QPageLayout::Portrait,
                             QMarginsF());
    return layout.fullRectPoints().size();
}

QByteArray imageBytes(const QImage &image)
{
    QByteArray out;
    const qsizetype row = qsizetype(image.width()) * (image.format() == QImage::Format_Alpha8 ? 1 : 3);
    out.reserve(row * image.height());
    for (int y = 0; y < image.height(); ++y)
        out.append(reinterpret_cast<const char *>(image.constScanLine(y)), row);
    return out;
}

QByteArray imageDictionary(const QImage &image, const QByteArray &colourSpace)
{
    return " /Type /XObject /Subtype /Image /Width " + QByteArray::number(image.width()) + " /Height " +
           QByteArray::number(image.height()) + " /ColorSpace " + colourSpace + " /BitsPerComponent 8";
}

// The key of a face, the same at every size.
QString faceKey(const QRawFont &raw)
{
    return raw.familyName() + u'\n' + raw.styleName() + u'\n' + QString::number(raw.weight()) + u'\n' +
           QString::number(int(raw.style()));
}

} // namespace

Document::Document(QIODevice &device, DocumentOptions options)
    // Associated files are PDF 2.0's, which PDF/A-3 takes into PDF 1.7.
    : file_(device, options.archival && !options.attachments.empty() ? "1.7" : "1.4"),
      options_(std::move(options)), archival_(options_.archival), catalog_(file_.reserve()),
      pageTree_(file_.reserve()), resources_(file_.reserve())
{
}

Document::~Document() = default;

void Document::addPage(const Page &page)
{
    const QSizeF size = pageSizePt(page);
    const ContentResources resources{[this](const QRawFont &raw) { return font(raw); },
                                     [this](const QImage &picture) { return image(picture); }};
    const int content = file_.reserve(), object = file_.reserve();
    file_.writeStream(content, {}, pageContent(page, size.height(), resources),
                      File::Compression::Fast);
    file_.writeObject(object, "<< /Type /Page /Parent " + QByteArray::number(pageTree_) +
                                  " 0 R /MediaBox [0 0 " + number(size.width()) + ' ' +
                                  number(size.height()) + "] /Resources " +
                                  QByteArray::number(resources_) + " 0 R /Contents " +
                                  QByteArray::number(content) + " 0 R >>");
    pages_.push_back(object);
    for (const Bookmark &mark : page.bookmarks)
        outline_.push_back(
            {mark.level, mark.title, object, size.height() * (1 - mark.topMm / page.paperMm.height())});
}

Font *Document::font(const QRawFont &raw)
{
    for (const auto &[seen, font] : rawFonts_)
        if (seen == raw)
            return font;
    std::unique_ptr<Font> &face = fonts_[faceKey(raw)];
    if (!face)
        face = Font::embed(raw, file_, "/F" + QByteArray::number(qsizetype(fonts_.size())));
    rawFonts_.emplace_back(raw, face.get());
    return face.get();
}

QByteArray Document::image(const QImage &picture)
{
    const auto seen = images_.find(picture.cacheKey());
    if (seen != images_.end())
        return seen->second.first;
    QByteArray name = "/Im" + QByteArray::number(qsizetype(images_.size()) + 1);
    const int object = file_.reserve();
    QByteArray mask;
    QImage colours = picture;
    if (picture.hasAlphaChannel()) {
        if (archival_) {
            // PDF/A-1 has no transparency: the picture as it shows on the white paper.
            colours = QImage(picture.size(), QImage::Format_RGB888);
            colours.fill(Qt::white);
            QPainter(&colours).drawImage(0, 0, picture);
        } else {
            const QImage alpha = picture.convertToFormat(QImage::Format_Alpha8);
            const int maskObject = file_.reserve();
            file_.writeStream(maskObject, imageDictionary(alpha, "/DeviceGray"), imageBytes(alpha));
            mask = " /SMask " + QByteArray::number(maskObject) + " 0 R";
        }
    }
    colours = colours.convertToFormat(QImage::Format_RGB888);
    file_.writeStream(object, imageDictionary(colours, "/DeviceRGB") + mask, imageBytes(colours));
    images_.emplace(picture.cacheKey(), std::make_pair(name, object));
    return name;
}

QByteArray Document::resources() const
{
    QByteArray out = "<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font <<";
    for (const auto &[key, font] : fonts_)
        if (font)
            out += ' ' + font->resourceName() + ' ' + QByteArray::number(font->objectNumber()) + " 0 R";
    out += " >> /XObject <<";
    std::vector<std::pair<int, QByteArray>> pictures; // in the order they were first drawn
    for (const auto &[key, image] : images_)
        pictures.emplace_back(image.second, image.first);
    std::sort(pictures.begin(), pictures.end());
    for (const auto &[object, name] : pictures)
        out += ' ' + name + ' ' + QByteArray::number(object) + " 0 R";
    return out + " >> >>";
}

QByteArray Document::catalog()
{
    QByteArray catalog = "<< /Type /Catalog /Pages " + QByteArray::number(pageTree_) + " 0 R";
    if (const int outline = writeOutline(file_, outline_))
        catalog += " /Outlines " + QByteArray::number(outline) + " 0 R /PageMode /UseOutlines";
    const bool attached = !options_.attachments.empty();
    if (attached) {
        std::vector<int> entries;
        for (const PdfAttachment &a : options_.attachments)
            entries.push_back(writeAttachment(file_, a, options_.created));
        catalog += attachmentEntries(options_.attachments, entries);
    }
    if (archival_) {
        DocumentInfo info{options_.title, QStringLiteral("R20"), options_.created, attached ? 3 : 1};
        const int metadata = file_.reserve(), profile = file_.reserve(), intent = file_.reserve();
        file_.writeStream(metadata, " /Type /Metadata /Subtype /XML", xmpMetadata(info),
                          File::Compression::None);
        file_.writeStream(profile, " /N 3 /Alternate /DeviceRGB", srgbProfile());
        file_.writeObject(intent, outputIntent(profile));
        catalog += " /Metadata " + QByteArray::number(metadata) + " 0 R /OutputIntents [" +
                   QByteArray::number(intent) + " 0 R]";
    }
    return catalog + " >>";
}

void Document::finish()
{
    for (const auto &[key, font] : fonts_)
        if (font)
            font->write(file_, archival_);
    file_.writeObject(resources_, resources());
    QByteArray kids;
    for (int page : pages_)
        kids += QByteArray::number(page) + " 0 R ";
    file_.writeObject(pageTree_, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                                     QByteArray::number(qsizetype(pages_.size())) + " >>");
    file_.writeObject(catalog_, catalog());
    const int infoObject = file_.reserve();
    file_.writeObject(infoObject,
                      infoDictionary({options_.title, QStringLiteral("R20"), options_.created}));
    file_.finish(" /Root " + QByteArray::number(catalog_) + " 0 R /Info " +
                 QByteArray::number(infoObject) + " 0 R");
}

} // namespace reporting::pdf

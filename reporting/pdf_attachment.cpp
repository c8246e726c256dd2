#include "reporting/pdf_attachment.h"

#include "reporting/pdf_archive.h"
#include "reporting/pdf_file.h"

#include <QCryptographicHash>

#include <algorithm>
#include <numeric>

namespace reporting::pdf {

namespace {

// A PDF name: characters outside the regular ones written #xx.
QByteArray name(const QByteArray &text)
{
    QByteArray out = "/";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u > 32 && u < 127 && !QByteArray("()<>[]{}/%#").contains(c))
            out += c;
        else
            out += '#' + QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
    }
    return out;
}

} // namespace

int writeAttachment(File &file, const PdfAttachment &attachment, const QDateTime &modified)
{
    const int stream = file.reserve(), entry = file.reserve();
    const QByteArray md5 = QCryptographicHash::hash(attachment.data, QCryptographicHash::Md5).toHex();
    file.writeStream(stream,
                     " /Type /EmbeddedFile /Subtype " + name(attachment.mimeType) +
                         " /Params << /Size " + QByteArray::number(attachment.data.size()) +
                         " /CheckSum <" + md5 + "> /ModDate (" + pdfDate(modified) + ") >>",
                     attachment.data);
    const QByteArray fileName = textString(attachment.name);
    file.writeObject(entry, "<< /Type /Filespec /F " + fileName + " /UF " + fileName + " /Desc " +
                                textString(attachment.description) + " /AFRelationship " +
                                name(attachment.relationship) + " /EF << /F " +
                                QByteArray::number(stream) + " 0 R /UF " + QByteArray::number(stream) +
                                " 0 R >> >>");
    return entry;
}

QByteArray attachmentEntries(const std::vector<PdfAttachment> &attachments,
                             const std::vector<int> &entries)
{
    QByteArray af, names;
    for (int entry : entries)
        af += QByteArray::number(entry) + " 0 R ";
    // A name tree's keys are sorted.
    std::vector<size_t> order(attachments.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return attachments[a].name < attachments[b].name; });
    for (size_t i : order)
        names += textString(attachments[i].name) + ' ' + QByteArray::number(entries[i]) + " 0 R ";
    return " /AF [" + af.trimmed() + "] /Names << /EmbeddedFiles << /Names [" + names.trimmed() +
           "] >> >>";
}

} // namespace reporting::pdf

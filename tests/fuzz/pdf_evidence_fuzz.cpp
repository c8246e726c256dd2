// A PDF given to r20 verify: any bytes are read as evidence or refused with a reason, never a
// crash or a read outside them.

#include "errors/error.h"
#include "evidence/pdf_verify.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        const evidence::PdfReader pdf(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)),
                                      QStringLiteral("fuzz.pdf"));
        (void)evidence::embeddedFiles(pdf);
        (void)evidence::checkSignature(pdf, nullptr);
    } catch (const errors::ModuleError &) {
    }
    return 0;
}

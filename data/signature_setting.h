#pragma once
// The company certificate the preview signs PDFs with: the path of a PKCS#12 file (.pfx) set
// under Signature/Certificate in the module's settings file (settingsFilePath()). Without it,
// or with a settings file that cannot be read, the preview offers no signed save.

#include <QString>

namespace data {

// The certificate's path; empty when none is set.
QString signingCertificatePath();

} // namespace data

#include "forms/runtime_dir.h"

#include "files/runtime_folder.h"

#include <QFile>

namespace forms {

void provideRuntimeDir()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QByteArray path = QFile::encodeName(files::fallbackRuntimeFolder());
    if (files::makeOwnPrivateFolder(path))
        qputenv("XDG_RUNTIME_DIR", path);
}

} // namespace forms

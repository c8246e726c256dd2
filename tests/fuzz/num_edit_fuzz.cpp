// The numeric edit's text handling: the input as a sequence of keys typed into the box (under
// either decimal separator), then its value read back; and the input read as text directly.

#include "controls/num_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>

#include <cstdint>
#include <memory>
#include <stdexcept>

namespace {

// Printable characters type themselves; a few byte values stand for editing keys.
void typeByte(controls::TNumEdit &edit, std::uint8_t byte)
{
    static const Qt::Key keys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home,
                                   Qt::Key_End,       Qt::Key_Left,   Qt::Key_Right};
    if (byte < std::size(keys)) {
        QKeyEvent press(QEvent::KeyPress, keys[byte], Qt::NoModifier);
        QApplication::sendEvent(&edit, &press);
        return;
    }
    const QString text{QChar(char16_t(byte))};
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(&edit, &press);
}

} // namespace

namespace {
// Never destroyed while fuzzing; the replay frees it before exit (Qt's own objects go first then).
QApplication *application = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = new QApplication(*argc, *argv);
    return 0;
}

extern "C" void r20FuzzTeardown()
{
    delete application;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    QLocale::setDefault(QLocale(data[0] % 2 ? QLocale::Portuguese : QLocale::English,
                                data[0] % 2 ? QLocale::Brazil : QLocale::UnitedStates));
    controls::TNumEdit edit;
    edit.setDecimals(data[0] % 5);
    edit.setShowSeparator(data[0] & 8);
    edit.resize(120, 21);
    for (std::size_t i = 1; i < size && i < 256; ++i)
        typeByte(edit, data[i]);
    try {
        (void)edit.Value();
        (void)edit.paintedText();
        (void)controls::TNumEdit::TextToValue(
            QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const std::runtime_error &) {
        // a number too large for a double is refused with a message
    }
    return 0;
}

#pragma once
// Qt's own texts in Portuguese: the captions and buttons of Qt's standard dialogs (file, print,
// message boxes) and the context menus of its edits, from Qt's qtbase_pt_BR translation, and
// the few texts that catalogue lacks (the file dialog's "Folder") from the module's own, loaded
// after Qt's. install() puts them into the running application once; the object's end takes
// them out again.
// It never overrides the host's: when the application already shows Qt's texts translated, it
// stays as it is. Where the translation is not installed, Qt's texts stay English, silently.

#include <QString>

#include <memory>

class QTranslator;

namespace forms {

class QtTranslation {
public:
    // `folder` holds qtbase_pt_BR.qm; by default Qt's translations folder.
    explicit QtTranslation(QString folder = {});
    ~QtTranslation();
    QtTranslation(const QtTranslation &) = delete;
    QtTranslation &operator=(const QtTranslation &) = delete;

    // Needs the application object; later calls change nothing.
    void install();
    bool installed() const { return translator_ != nullptr; }

private:
    QString folder_;
    bool tried_ = false;
    std::unique_ptr<QTranslator> translator_;
    std::unique_ptr<QTranslator> supplement_; // what Qt's catalogue lacks
};

} // namespace forms

#pragma once
// The command line speaks the user's language: Portuguese when the first language Qt reads from
// LANGUAGE, LC_ALL, LC_MESSAGES or LANG is Portuguese, English otherwise. The English texts
// are the sources in the code; the Portuguese ones are compiled into the program from
// translations/r20_cli_pt_BR.ts, so an installed program needs no translation files of its own.

#include "forms/qt_translation.h"

#include <QCoreApplication>
#include <QTranslator>

namespace cli {

// Every text the command line shows goes through Text::tr("..."): one translation context for
// the whole command line, whichever function or class the text is in.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(Text)
};

// Installs the command line's Portuguese texts and Qt's own (the option parser's headings and
// errors) for a Portuguese user, and nothing otherwise; needs the application object. The
// texts stay installed as long as this object lives.
class Translation {
public:
    Translation();
    ~Translation();
    Translation(const Translation &) = delete;
    Translation &operator=(const Translation &) = delete;

private:
    QTranslator translator_;
    forms::QtTranslation qtTexts_;
    bool installed_ = false;
};

} // namespace cli

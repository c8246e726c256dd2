#pragma once
// One line on the terminal saying what a long command is doing. Each step writes over the last
// (a carriage return, the text, spaces over the rest of a longer one), and the line is cleared
// before anything else is printed and when the command ends, however it ends. Nothing at all
// when the error stream is no terminal (a pipe, a file, a log) or the user asked for quiet.
//
//   cli::Progress progress(io.err, cli::Progress::onTerminal() && !quiet);
//   progress.show(Text::tr("running the request"));
//   progress.update(Text::tr("%1 pages").arg(n)); // often: at most a few times a second

#include <QElapsedTimer>
#include <QString>
#include <QTextStream>

namespace cli {

class Progress {
public:
    Progress(QTextStream &err, bool shown) : err_(err), shown_(shown) {}
    ~Progress() { clear(); }
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    // Whether the process's error stream is a terminal.
    static bool onTerminal();

    void show(const QString &text);
    // As show(), unless the line changed less than a tenth of a second ago.
    void update(const QString &text);
    // Takes the line away, leaving the cursor at its start.
    void clear();

private:
    void write(const QString &text);

    QTextStream &err_;
    const bool shown_;
    qsizetype length_ = 0; // of the text on the line
    QElapsedTimer changed_;
};

} // namespace cli

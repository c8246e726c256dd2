#pragma once
// The document outline (bookmarks): entries in reading order, each with its level; an entry
// belongs under the last entry before it of a lower level. Entries with entries under them
// start closed, so a long report's outline shows its top level first.

#include <QString>

#include <vector>

namespace reporting::pdf {

class File;

struct OutlineEntry {
    int level = 0;
    QString title;
    int pageObject = 0;
    double topPt = 0; // from the bottom of the page, as PDF counts
};

// Writes the outline's items; returns the outline dictionary's object number, 0 without entries.
int writeOutline(File &file, const std::vector<OutlineEntry> &entries);

} // namespace reporting::pdf

#include "reporting/pdf_outline.h"

#include "reporting/pdf_archive.h"
#include "reporting/pdf_file.h"

#include <algorithm>

namespace reporting::pdf {

namespace {

struct Node {
    int object = 0;
    int parent = -1; // index; -1: the outline dictionary
    std::vector<int> children;
};

QByteArray ref(int object)
{
    return QByteArray::number(object) + " 0 R";
}

// " /First a /Last b /Count n" for the children, and their /Prev and /Next.
QByteArray childEntries(const std::vector<Node> &nodes, const std::vector<int> &children, bool open)
{
    if (children.empty())
        return {};
    const qsizetype count = qsizetype(children.size());
    return " /First " + ref(nodes[size_t(children.front())].object) + " /Last " +
           ref(nodes[size_t(children.back())].object) + " /Count " +
           QByteArray::number(open ? count : -count);
}

} // namespace

int writeOutline(File &file, const std::vector<OutlineEntry> &entries)
{
    if (entries.empty())
        return 0;
    const int root = file.reserve();
    std::vector<Node> nodes(entries.size());
    std::vector<int> top, open; // open: the chain of entries the next one may go under
    for (size_t i = 0; i < entries.size(); ++i) {
        while (!open.empty() && entries[size_t(open.back())].level >= entries[i].level)
            open.pop_back();
        nodes[i].object = file.reserve();
        nodes[i].parent = open.empty() ? -1 : open.back();
        (open.empty() ? top : nodes[size_t(open.back())].children).push_back(int(i));
        open.push_back(int(i));
    }
    const auto siblings = [&](const Node &n) -> const std::vector<int> & {
        return n.parent < 0 ? top : nodes[size_t(n.parent)].children;
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        const Node &n = nodes[i];
        const std::vector<int> &row = siblings(n);
        const auto at = std::find(row.begin(), row.end(), int(i)) - row.begin();
        QByteArray body = "<< /Title " + textString(entries[i].title) + " /Parent " +
                          ref(n.parent < 0 ? root : nodes[size_t(n.parent)].object);
        if (at > 0)
            body += " /Prev " + ref(nodes[size_t(row[size_t(at - 1)])].object);
        if (size_t(at + 1) < row.size())
            body += " /Next " + ref(nodes[size_t(row[size_t(at + 1)])].object);
        body += childEntries(nodes, n.children, false) + " /Dest [" + ref(entries[i].pageObject) +
                " /XYZ 0 " + number(entries[i].topPt) + " null] >>";
        file.writeObject(n.object, body);
    }
    file.writeObject(root, "<< /Type /Outlines" + childEntries(nodes, top, true) + " >>");
    return root;
}

} // namespace reporting::pdf

#include "reporting/definition.h"

#include "reporting/error.h"

namespace reporting {

namespace {

Element *findIn(std::vector<Element> &elements, QStringView name)
{
    for (Element &e : elements) {
        if (e.name == name)
            return &e;
        if (auto r = e.as<Region>())
            if (Element *found = findIn(r->children, name))
                return found;
    }
    return nullptr;
}

Element textElement(QString name, Content content, double left, double top, double width, Font font,
                    Align align)
{
    Element e;
    e.name = std::move(name);
    e.left = left;
    e.top = top;
    e.width = width;
    e.autoSize = width <= 0;
    e.font = std::move(font);
    e.align = align;
    e.content = std::move(content);
    return e;
}

Element boxElement(QString name, Content content, double left, double top, double width, double height)
{
    Element e;
    e.name = std::move(name);
    e.left = left;
    e.top = top;
    e.width = width;
    e.height = height;
    e.content = std::move(content);
    return e;
}

} // namespace

bool Element::isText() const
{
    return as<Label>() || as<DataField>() || as<Sum>() || as<SysVar>();
}

std::vector<Band *> Report::bands()
{
    std::vector<Band *> out{&pageHeader, &title, &detail, &summary, &pageFooter};
    for (Group &g : groups) {
        out.push_back(&g.header);
        out.push_back(&g.footer);
    }
    return out;
}

Element *Report::element(QStringView wanted)
{
    for (Band *b : bands())
        if (Element *e = findIn(b->elements, wanted))
            return e;
    return nullptr;
}

Element &Report::at(QStringView wanted)
{
    if (Element *e = element(wanted))
        return *e;
    throw Error(errors::Message::ReportElementMissing, {name, wanted.toString()});
}

Band *Report::band(QStringView wanted)
{
    for (Band *b : bands())
        if (b->name == wanted)
            return b;
    return nullptr;
}

Group *Report::group(QStringView wanted)
{
    for (Group &g : groups)
        if (g.name == wanted)
            return &g;
    return nullptr;
}

Band band(QString name, double height, std::vector<Element> elements)
{
    Band b;
    b.name = std::move(name);
    b.height = height;
    b.elements = std::move(elements);
    return b;
}

Group group(QString name, QString breakField, Band header, Band footer)
{
    Group g;
    g.name = std::move(name);
    g.breakField = std::move(breakField);
    g.header = std::move(header);
    g.footer = std::move(footer);
    return g;
}

Element label(QString name, QString caption, double left, double top, Font font, Align align,
              double width)
{
    return textElement(std::move(name), Label{std::move(caption)}, left, top, width, std::move(font),
                       align);
}

Element field(QString name, QString fieldName, double left, double top, double width, Font font,
              Align align, QString format)
{
    return textElement(std::move(name), DataField{std::move(fieldName), std::move(format)}, left, top,
                       width, std::move(font), align);
}

Element sum(QString name, QString fieldName, QString resetGroup, double left, double right, double top,
            Font font, QString format)
{
    return textElement(std::move(name),
                       Sum{std::move(fieldName), std::move(format), std::move(resetGroup)}, left, top,
                       right - left, std::move(font), Align::Right);
}

Element systemVariable(QString name, SystemVariable which, double left, double top, double width,
                       Font font, Align align)
{
    return textElement(std::move(name), SysVar{which}, left, top, width, std::move(font), align);
}

Element hline(QString name, double left, double top, double width, double penPt)
{
    return boxElement(std::move(name), Line{penPt, false}, left, top, width, 0);
}

Element vline(QString name, double left, double top, double height, double penPt)
{
    return boxElement(std::move(name), Line{penPt, true}, left, top, 0, height);
}

Element filledRect(QString name, double left, double top, double width, double height, QColor fill)
{
    return boxElement(std::move(name), Shape{fill}, left, top, width, height);
}

Element picture(QString name, double left, double top, double width, double height)
{
    return boxElement(std::move(name), Picture{}, left, top, width, height);
}

Element region(QString name, double left, double top, double width, double height,
               std::vector<Element> children)
{
    return boxElement(std::move(name), Region{std::move(children)}, left, top, width, height);
}

Element subReport(QString name, double left, double top, double width, double height,
                  std::shared_ptr<Report> report)
{
    return boxElement(std::move(name), SubReport{std::move(report)}, left, top, width, height);
}

Font arial(double pointSize, bool bold, bool italic)
{
    return Font{QStringLiteral("Arial"), pointSize, bold, italic};
}

} // namespace reporting

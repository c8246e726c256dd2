#include "reports/r20/output/yield_summary.h"

#include "reporting/format.h"
#include "reporting/text_metrics.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace r20 {

using namespace reporting;

namespace {

constexpr auto kThree = "#,0.000;-#,0.000";
constexpr double kWidth = 184.6;

// The table's columns: left edge and width in mm.
struct Column {
    double left, width;
};
constexpr Column kOrder{0, 14.0}, kDate{17.0, 18.0}, kLine{37.5, 43.0}, kEntered{81.0, 21.0},
    kProduced{104.0, 21.0}, kPercent{127.0, 16.0};
constexpr double kChartLeft = 147.0, kChartWidth = 36.0;
constexpr double kRowHeight = 4.5;
const QColor kBandGrey(239, 239, 239);
const QColor kBar(70, 110, 170);
const QColor kOverall(200, 30, 30);
const QColor kAxis(128, 128, 128);

// Names of the elements the summary fills.
const QString kTitle = QStringLiteral("ppLabelRendimentoTitulo");
const QString kScaleEnd = QStringLiteral("ppLabelRendimentoEscala");
const QString kBarName = QStringLiteral("ppShapeRendimentoBarra");
const QString kOverallLine = QStringLiteral("ppLineRendimentoGeral");
const QString kEnteredTotal = QStringLiteral("ppLabelRendimentoEntrada");
const QString kProducedTotal = QStringLiteral("ppLabelRendimentoProducao");
const QString kPercentTotal = QStringLiteral("ppLabelRendimentoTotal");
const QString kOverallCaption = QStringLiteral("ppLabelRendimentoGeral");

// A vertical line of the engine's, in a colour of its own.
Element colouredVline(QString name, double left, double top, double height, QColor color,
                      double penPt = 0.75)
{
    Element e = vline(std::move(name), left, top, height, penPt);
    e.color = color;
    return e;
}

Element coloured(Element e, QColor color)
{
    e.color = color;
    return e;
}

Band titleBand()
{
    const Font caption = arial(7, true, true);
    return band(
        "ppTitleBandRendimento", 15.0,
        {
            label(kTitle, "Rendimento por Ordem de Produção", 0, 1.0, arial(11, true)),
            filledRect("ppShapeRendimentoTitulos", 0, 7.5, kWidth, 6.5, kBandGrey),
            label("ppLabelRendimentoOP", "O.P.", kOrder.left, 9.5, caption, Align::Right, kOrder.width),
            label("ppLabelRendimentoData", "Data Produção", kDate.left, 9.5, caption),
            label("ppLabelRendimentoLinha", "Linha", kLine.left, 9.5, caption),
            label("ppLabelRendimentoEntradaKg", "Entrada (kg)", kEntered.left, 9.5, caption,
                  Align::Right, kEntered.width),
            label("ppLabelRendimentoProducaoKg", "Produção (kg)", kProduced.left, 9.5, caption,
                  Align::Right, kProduced.width),
            label("ppLabelRendimentoPct", "Rendimento", kPercent.left, 9.5, caption, Align::Right,
                  kPercent.width),
            label("ppLabelRendimentoZero", "0 %", kChartLeft, 9.5, caption),
            label(kScaleEnd, "100 %", kChartLeft, 9.5, caption, Align::Right, kChartWidth),
        });
}

Band rowBand()
{
    const Font f = arial(7);
    Band b =
        band("ppDetailBandRendimento", kRowHeight,
             {
                 field("ppDBTextRendimentoOP", "OP", kOrder.left, 0.6, kOrder.width, f, Align::Right),
                 field("ppDBTextRendimentoData", "DATA_PRODUCAO", kDate.left, 0.6, kDate.width, f),
                 field("ppDBTextRendimentoLinha", "LINHA", kLine.left, 0.6, kLine.width, f),
                 field("ppDBTextRendimentoEntrada", "ENTRADA", kEntered.left, 0.6, kEntered.width, f,
                       Align::Right, kThree),
                 field("ppDBTextRendimentoProducao", "PRODUCAO", kProduced.left, 0.6, kProduced.width,
                       f, Align::Right, kThree),
                 field("ppDBTextRendimentoPct", "RENDIMENTO_TEXTO", kPercent.left, 0.6, kPercent.width,
                       f, Align::Right),
                 colouredVline("ppLineRendimentoEixo", kChartLeft, 0, kRowHeight, kAxis),
                 filledRect(kBarName, kChartLeft, 0.8, 0, 2.9, kBar),
                 colouredVline(kOverallLine, kChartLeft, 0, kRowHeight, kOverall, 1.0),
             });
    b.fixedHeight = true;
    return b;
}

Band totalsBand()
{
    const Font total = arial(7, true);
    return band(
        "ppSummaryBandRendimento", 9.0,
        {
            hline("ppLineRendimentoTotal", 0, 0.5, kWidth),
            label("ppLabelRendimentoTOTAL", "TOTAL", 0.8, 1.2, total),
            label(kEnteredTotal, "", kEntered.left, 1.2, total, Align::Right, kEntered.width),
            label(kProducedTotal, "", kProduced.left, 1.2, total, Align::Right, kProduced.width),
            label(kPercentTotal, "", kPercent.left, 1.2, total, Align::Right, kPercent.width),
            coloured(hline("ppLineRendimentoLegenda", kChartLeft, 2.6, 6.0, 1.0), kOverall),
            label(kOverallCaption, "", kChartLeft + 7.5, 1.2, arial(7)),
            hline("ppLineRendimentoFim", 0, 5.0, kWidth),
        });
}

// The text cut to the column with "…", so a long line name never runs into the kilograms.
QString fitted(TextMetrics &metrics, const QString &text, double width)
{
    const Font f = arial(7);
    if (metrics.width(f, text) <= width)
        return text;
    QString cut = text;
    while (!cut.isEmpty() && metrics.width(f, cut + u'…') > width)
        cut.chop(1);
    return cut.trimmed() + u'…';
}

db::DataSet yieldRows(const RequestYield &yield, const QLocale &locale)
{
    TextMetrics metrics;
    std::vector<db::DataSet::Row> rows;
    for (const SectionYield &s : yield.sections)
        rows.push_back(
            {db::Value::real(s.op),
             s.productionDate.isValid() ? db::Value::date(s.productionDate) : db::Value::null(),
             db::Value::text(fitted(metrics, s.line, kLine.width)), db::Value::real(s.entered),
             db::Value::real(s.produced), s.percent ? db::Value::real(*s.percent) : db::Value::null(),
             db::Value::text(percentText(s.percent, locale))});
    using db::FieldType;
    return db::DataSet({{"OP", FieldType::Double},
                        {"DATA_PRODUCAO", FieldType::DateTime},
                        {"LINHA", FieldType::String},
                        {"ENTRADA", FieldType::Double},
                        {"PRODUCAO", FieldType::Double},
                        {"RENDIMENTO", FieldType::Double},
                        {"RENDIMENTO_TEXTO", FieldType::String}},
                       std::move(rows));
}

void setCaption(Report &r, const QString &name, const QString &caption)
{
    r.at(name).as<Label>()->caption = caption;
}

} // namespace

YieldSummary::YieldSummary() : report_(std::make_shared<Report>())
{
    Report &r = *report_;
    r.name = QStringLiteral("ppChildReportRendimento");
    r.data = &rows_;
    r.title = titleBand();
    r.detail = rowBand();
    r.summary = totalsBand();
    r.detail.beforePrint = [this] { beforeRow(); };
    bar_ = &r.at(kBarName);
    overallInRow_ = &r.at(kOverallLine);
}

void YieldSummary::prepare(const RequestYield &yield, const QLocale &locale)
{
    rows_ = yieldRows(yield, locale);
    // The scale ends at 100 % or, when an order yields more, at the next ten above it.
    double highest = 100;
    for (const SectionYield &s : yield.sections)
        if (s.percent)
            highest = std::max(highest, *s.percent);
    scale_ = std::ceil(highest / 10) * 10;

    Report &r = *report_;
    QString title = QStringLiteral("Rendimento por Ordem de Produção");
    if (yield.filtered)
        title += QStringLiteral(" (produção filtrada)");
    setCaption(r, kTitle, title);
    setCaption(r, kScaleEnd, reporting::formatNumber(scale_, u"#,0", locale) + QStringLiteral(" %"));
    setCaption(r, kEnteredTotal, weightText(yield.entered, locale));
    setCaption(r, kProducedTotal, weightText(yield.produced, locale));
    setCaption(r, kPercentTotal, percentText(yield.percent, locale));
    setCaption(r, kOverallCaption,
               QStringLiteral("Rendimento geral: ") + percentText(yield.percent, locale));
    r.at(QStringLiteral("ppLineRendimentoLegenda")).visible = yield.percent.has_value();
    overallInRow_->visible = yield.percent.has_value();
    if (yield.percent)
        overallInRow_->left = chartX(*yield.percent);
}

double YieldSummary::chartX(double percent) const
{
    return kChartLeft + std::clamp(percent / scale_, 0.0, 1.0) * kChartWidth;
}

// The bar of the row's order: none without a rendimento.
void YieldSummary::beforeRow()
{
    const db::Value &percent = rows_.value(rows_.fieldIndex(u"RENDIMENTO"));
    bar_->visible = !percent.isNull() && percent.toDouble() > 0;
    if (bar_->visible)
        bar_->width = chartX(percent.toDouble()) - kChartLeft;
}

} // namespace r20

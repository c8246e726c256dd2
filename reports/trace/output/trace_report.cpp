#include "reports/trace/output/trace_report.h"

#include "reports/r20/output/report_elements.h"
#include "reports/r20/output/report_layout.h"
#include "reports/r20/output/yield.h"
#include "reports/trace/output/trace_tables.h"

#include "data/module_format.h"
#include "data/shared_queries.h"
#include "errors/catalogue.h"
#include "reporting/definition.h"
#include "reporting/format.h"
#include "reporting/pdf_output.h"

namespace trace {

using namespace reporting;

namespace {

constexpr double kWidth = 184.6;
const QColor kGrey(238, 238, 238);
constexpr int kTextColumns = 10;

// The kinds of printed line, in the TIPO column.
const QString kHeading = QStringLiteral("H"), kText = QStringLiteral("T"),
              kInputCaptions = QStringLiteral("CE"), kInput = QStringLiteral("E"),
              kBoxCaptions = QStringLiteral("CS"), kBox = QStringLiteral("S");

struct Cell {
    double left, width;
    Align align;
};
// Inputs: weighing, moved, product, kg, kill number, slaughter day, slaughter lot, SIF, code, traced.
const Cell kInputCells[kTextColumns] = {
    {0, 14, Align::Right},  {15.5, 13.5, Align::Left}, {30.5, 40, Align::Left}, {71, 15, Align::Right},
    {87, 11, Align::Right}, {100, 15, Align::Left},    {116, 10, Align::Right}, {127, 11, Align::Right},
    {140, 24, Align::Left}, {166, 18.6, Align::Left}};
// Boxes: box, produced, product, pieces, kg, attributable kg, destination, country, sales order,
// US lot.
const Cell kBoxCells[kTextColumns] = {{0, 14, Align::Right},    {15.5, 13.5, Align::Left},
                                      {30.5, 40, Align::Left},  {71, 9, Align::Right},
                                      {81, 14, Align::Right},   {96, 16, Align::Right},
                                      {113.5, 11, Align::Left}, {125, 22, Align::Left},
                                      {148, 11, Align::Right},  {161, 23.6, Align::Left}};

QString column(int i)
{
    return QStringLiteral("T%1").arg(i + 1);
}

Element cells(const QString &name, const Cell (&layout)[kTextColumns])
{
    std::vector<Element> children;
    for (int i = 0; i < kTextColumns; ++i)
        children.push_back(field(name + column(i), column(i), layout[i].left, 0, layout[i].width,
                                 arial(7), layout[i].align));
    return region(name, 0, 0.4, kWidth, 3.6, std::move(children));
}

// The formats the report prints numbers in.
struct Texts {
    QLocale locale;
    QString whole(double n) const { return formatNumber(n, u"#,0;-#,0", locale); }
    QString kg(double n) const { return r20::weightText(n, locale); }
    QString percent(std::optional<double> p) const { return r20::percentText(p, locale); }
    QString share(std::optional<double> s) const { return s ? percent(*s * 100) : QString(); }
    static QString day(const QDate &d) { return d.isValid() ? data::formatShortDate(d) : QString(); }
    template <typename T>
    QString id(const std::optional<T> &n) const
    {
        return n ? QString::number(*n) : QString();
    }
};

class Lines {
public:
    Lines(const TraceReportContext &context, const QLocale &locale) : context_(context), t_{locale} {}

    void line(const QString &kind, const QStringList &texts)
    {
        db::DataSet::Row row = {db::Value::text(QStringLiteral("Rastreabilidade - Rastreio (Desossa)")),
                                db::Value::text(QString()),
                                db::Value::text(context_.user),
                                db::Value::real(double(op_)),
                                db::Value::text(section_),
                                db::Value::text(kind)};
        for (int i = 0; i < kTextColumns; ++i)
            row.push_back(db::Value::text(texts.value(i)));
        rows_.push_back(std::move(row));
    }
    void section(const TraceOrder &o)
    {
        op_ = o.op;
        section_ = QStringLiteral("Ordem de produção %1   Linha: %2   Certificado: %3   SIF: %4")
                       .arg(o.op)
                       .arg(o.line, o.certificate.isEmpty() ? QStringLiteral("—") : o.certificate,
                            o.sif ? QString::number(*o.sif) : QStringLiteral("—"));
    }
    void input(const TraceInput &i)
    {
        line(kInput, {QString::number(i.weighing), t_.day(i.moved),
                      QStringLiteral("%1 - %2").arg(i.productCode).arg(i.product), t_.kg(i.kg),
                      t_.id(i.killNumber), t_.day(i.slaughterDay), t_.id(i.slaughterLot),
                      t_.id(i.originSif), i.code,
                      i.received ? QStringLiteral("recebido")
                                 : (i.traced ? QStringLiteral("rastreado") : QString())});
    }
    void box(const TraceBox &b)
    {
        line(kBox, {QString::number(b.box), t_.day(b.produced),
                    QStringLiteral("%1 - %2").arg(b.productCode).arg(b.product), t_.whole(b.pieces),
                    t_.kg(b.kg), b.attributableKg ? t_.kg(*b.attributableKg) : QString(), b.destination,
                    b.country, t_.id(b.salesOrder), b.usLot});
    }
    QString balance(const TraceOrder &o) const
    {
        QString text =
            QStringLiteral("Balanço: entrada %1 kg; saída %2 kg; rendimento %3; não "
                           "rastreado %4 kg (%5)")
                .arg(t_.kg(o.kgIn), t_.kg(o.kgOut), t_.percent(r20::yieldPercent(o.kgOut, o.kgIn)),
                     t_.kg(o.untrackedKg()), t_.percent(r20::yieldPercent(o.untrackedKg(), o.kgIn)));
        if (o.tracedShare())
            text += QStringLiteral("; entrada rastreada %1 kg (%2 da entrada)")
                        .arg(t_.kg(o.tracedKgIn), t_.share(o.tracedShare()));
        return text;
    }

    db::DataSet dataSet()
    {
        std::vector<db::Field> fields = {{"PROCESSO"},     {"SIF"},
                                         {"NOME_USUARIO"}, {"OP", db::FieldType::Double},
                                         {"SECAO"},        {"TIPO"}};
        for (int i = 0; i < kTextColumns; ++i)
            fields.push_back({column(i)});
        return db::DataSet(std::move(fields), std::move(rows_));
    }

private:
    const TraceReportContext &context_;
    Texts t_;
    std::int64_t op_ = 0;
    QString section_;
    std::vector<db::DataSet::Row> rows_;
};

db::DataSet linesOf(const TraceResult &result, const TraceReportContext &context, const QLocale &locale)
{
    Lines lines(context, locale);
    std::size_t in = 0, out = 0;
    const auto &inputs = result.inputs();
    const auto &boxes = result.boxes();
    for (const TraceOrder &o : result.orders()) {
        lines.section(o);
        if (in < inputs.size() && inputs[in].op == o.op) {
            lines.line(kHeading, {QStringLiteral("Entradas (quartos pesados na desossa)")});
            lines.line(kInputCaptions, {"Pesagem", "Data", "Produto", "Kg", "Seq.", "Data abate",
                                        "Lote", "SIF", "Código", ""});
        }
        for (; in < inputs.size() && inputs[in].op == o.op; ++in)
            lines.input(inputs[in]);
        if (out < boxes.size() && boxes[out].op == o.op) {
            lines.line(kHeading, {QStringLiteral("Saídas (caixas)")});
            lines.line(kBoxCaptions, {"Caixa", "Produção", "Produto", "Peças", "Kg", "Kg atribuível",
                                      "Destino", "País", "O. venda", "Lote EUA"});
        }
        for (; out < boxes.size() && boxes[out].op == o.op; ++out)
            lines.box(boxes[out]);
        lines.line(kText, {lines.balance(o)});
        for (const TraceFinding &f : result.findings())
            if (f.op == o.op)
                lines.line(kText, {QStringLiteral("Achado: ") + f.text});
    }
    return lines.dataSet();
}

std::unique_ptr<Report> layout()
{
    auto r = std::make_unique<Report>();
    r->name = QStringLiteral("rastreio");
    r->pageHeader = r20::reportPageHeader();
    r->pageFooter = r20::reportPageFooter();
    r->title = band(QStringLiteral("titulo"), 7,
                    {label(QStringLiteral("resumo"), QString(), 0, 1.5, arial(10, true))});
    Group order = group(QStringLiteral("ordem"), QStringLiteral("OP"),
                        band(QStringLiteral("cabecalhoOrdem"), 7,
                             {filledRect(QStringLiteral("fundoOrdem"), 0, 1.2, kWidth, 5, kGrey),
                              field(QStringLiteral("secao"), QStringLiteral("SECAO"), 1, 1.8,
                                    kWidth - 2, arial(8, true))}),
                        band(QStringLiteral("rodapeOrdem"), 3));
    order.keepTogether = false;
    r->groups = {order};
    Element text = field(QStringLiteral("texto"), column(0), 0, 0.4, kWidth, arial(7));
    text.wordWrap = true;
    r->detail = band(QStringLiteral("linha"), 4.2,
                     {text, cells(QStringLiteral("entrada"), kInputCells),
                      cells(QStringLiteral("caixa"), kBoxCells)});
    return r;
}

} // namespace

TraceReportContext reportContextOf(db::Connection &connection)
{
    TraceReportContext context;
    context.user = connection.query(QStringLiteral("SELECT USER NOME_USUARIO FROM DUAL"))
                       .value(u"NOME_USUARIO")
                       .toString();
    context.logo = data::LogotipoEmpresa(connection).value_or(QImage());
    return context;
}

QString summaryText(const TraceResult &result, const QLocale &locale)
{
    return errors::text(
        errors::Message::TraceDone,
        // a tenth of a second unless it took less
        {formatNumber(result.seconds(), result.seconds() < 0.1 ? u"0.00" : u"0.0", locale),
         formatNumber(double(result.orders().size()), u"#,0", locale),
         formatNumber(double(result.boxes().size()), u"#,0", locale)});
}

TraceReport::TraceReport(const TraceResult &result, TraceReportContext context)
    : result_(result), context_(std::move(context)), report_(layout())
{
    report_->detail.beforePrint = [this] { beforeLine(); };
}

TraceReport::~TraceReport() = default;

void TraceReport::beforeLine()
{
    const QString kind = lines_.value(u"TIPO").toString();
    const bool inputs = kind == kInput || kind == kInputCaptions;
    const bool boxes = kind == kBox || kind == kBoxCaptions;
    Element &text = report_->at(QStringLiteral("texto"));
    text.visible = !inputs && !boxes;
    text.font = arial(kind == kHeading ? 8 : 7, kind == kHeading);
    for (const auto &[name, on] :
         {std::pair{QStringLiteral("entrada"), inputs}, std::pair{QStringLiteral("caixa"), boxes}}) {
        Element &region = report_->at(name);
        region.visible = on;
        const bool captions = kind == kInputCaptions || kind == kBoxCaptions;
        for (Element &child : region.as<Region>()->children)
            child.font.bold = captions;
    }
}

void TraceReport::generate(PageSink &sink, LayoutOptions options)
{
    if (!options.valueText)
        options.valueText = data::asText;
    if (!options.dateText)
        options.dateText = data::formatShortDate;
    lines_ = linesOf(result_, context_, options.locale);
    report_->data = &lines_;
    // The header's filter captions carry the start; the rest of them stay empty.
    const std::pair<QString, QString> captions[] = {
        {r20::element::lineCaption,
         QStringLiteral("Início: ") + startText(result_.start(), options.locale)},
        {r20::element::datesCaption,
         QStringLiteral("Sentido: ") + directionText(result_.start().direction)},
        {r20::element::ordersCaption, QString()},
        {r20::element::destinationsCaption, QString()},
        {r20::element::pieceTypesCaption, QString()},
        {r20::element::productCaption, QString()},
    };
    for (const auto &[name, text] : captions)
        report_->at(name).as<Label>()->caption = text;
    report_->at(r20::element::logo).as<Picture>()->image = context_.logo;
    report_->at(QStringLiteral("resumo")).as<Label>()->caption =
        result_.empty() ? result_.message() : summaryText(result_, options.locale);
    layoutReport(*report_, sink, options);
    report_->data = nullptr;
}

std::vector<Page> TraceReport::pages(LayoutOptions options)
{
    PageCollector collector;
    generate(collector, std::move(options));
    return std::move(collector.pages);
}

void TraceReport::exportPdf(const QString &path, bool pdfA, LayoutOptions options)
{
    PdfOptions pdf;
    pdf.pdfA = pdfA;
    reporting::exportPdf(path, pdf, [&](PageSink &sink) { generate(sink, std::move(options)); });
}

} // namespace trace

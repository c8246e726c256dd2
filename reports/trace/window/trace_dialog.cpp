#include "reports/trace/window/trace_dialog.h"

#include "reports/trace/output/trace_report.h"
#include "reports/trace/output/trace_workbook.h"
#include "reports/trace/request/trace_request.h"

#include "errors/catalogue.h"
#include "forms/messages.h"
#include "forms/tool_buttons.h"
#include "preview/preview_window.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace trace {

namespace {

struct StartChoice {
    StartKind kind;
    const char *caption; // in the list
    const char *value;   // the value's caption, and what a warning names
};
const StartChoice kChoices[] = {
    {StartKind::Carcass, "Carcaça", "a sequência de abate"},
    {StartKind::SlaughterLot, "Lote de abate", "o número do lote de abate"},
    {StartKind::Code, "Código de rastreabilidade", "o código de rastreabilidade"},
    {StartKind::Certificate, "Certificado sanitário", "o certificado sanitário"},
    {StartKind::Order, "Ordem de produção", "a ordem de produção"},
    {StartKind::Box, "Caixa (número da etiqueta)", "o número da caixa"},
    {StartKind::SalesOrder, "Ordem de venda", "a ordem de venda"},
};

bool takesDay(StartKind kind)
{
    return kind == StartKind::Carcass || kind == StartKind::SlaughterLot;
}
bool takesText(StartKind kind)
{
    return kind == StartKind::Code || kind == StartKind::Certificate;
}

template <class W>
W *place(QWidget *parent, const char *name, int left, int top, int width)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    w->move(left, top);
    w->resize(width, w->sizeHint().height());
    return w;
}

QLabel *caption(QWidget *parent, const char *name, const QString &text, int top)
{
    auto *label = place<QLabel>(parent, name, 10, top + 3, 114);
    label->setText(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

TF_Rastreio::TF_Rastreio(db::Connection &connection, QWidget *parent)
    : forms::TCF_Global_Form7(parent), connection_(connection)
{
    setWindowTitle(QStringLiteral("Rastreio - Rastreabilidade"));
    setFixedSize(481, 180);
    B_Rastreia = forms::commandButton(toolBar, QStringLiteral("&Rastreia"),
                                      QStringLiteral("Rastrear e exibir o relatório em vídeo"),
                                      forms::Glyph::Trace, QSize(65, 26), 10);
    addToToolBar(B_Rastreia);
    B_Sair = forms::commandButton(toolBar, QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"),
                                  forms::Glyph::Leave, QSize(65, 26), 10);
    addToToolBar(B_Sair);

    caption(this, "lblInicio", QStringLiteral("Rastrear a partir de:"), 50);
    cbInicio = place<QComboBox>(this, "cbInicio", 128, 50, 220);
    for (const StartChoice &c : kChoices)
        cbInicio->addItem(QString::fromUtf8(c.caption), int(c.kind));
    lblData = caption(this, "lblData", QStringLiteral("Data do abate:"), 78);
    dtData = place<QDateEdit>(this, "dtData", 128, 78, 100);
    dtData->setCalendarPopup(true);
    dtData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtData->setDate(QDate::currentDate().addDays(-1));
    lblValor = caption(this, "lblValor", QString(), 106);
    edtValor = place<QLineEdit>(this, "edtValor", 128, 106, 220);
    caption(this, "lblSentido", QStringLiteral("Sentido:"), 136);
    rbAmbos = place<QRadioButton>(this, "rbAmbos", 128, 136, 110);
    rbAmbos->setText(QStringLiteral("Nos dois sentidos"));
    rbAmbos->setChecked(true);
    rbFrente = place<QRadioButton>(this, "rbFrente", 240, 136, 90);
    rbFrente->setText(QStringLiteral("Para frente"));
    rbTras = place<QRadioButton>(this, "rbTras", 334, 136, 90);
    rbTras->setText(QStringLiteral("Para trás"));

    connect(cbInicio, &QComboBox::currentIndexChanged, this, [this] { cbInicioChange(); });
    connect(B_Rastreia, &QToolButton::clicked, this, [this] { B_RastreiaClick(); });
    connect(B_Sair, &QToolButton::clicked, this, &QDialog::close);
    cbInicioChange();
}

void TF_Rastreio::setStart(const TraceStart &start)
{
    cbInicio->setCurrentIndex(cbInicio->findData(int(start.kind)));
    if (start.day.isValid())
        dtData->setDate(start.day);
    edtValor->setText(takesText(start.kind) ? start.text : QString::number(start.number));
    (start.direction == Direction::Forward    ? rbFrente
     : start.direction == Direction::Backward ? rbTras
                                              : rbAmbos)
        ->setChecked(true);
}

void TF_Rastreio::cbInicioChange()
{
    const StartChoice &choice = kChoices[std::max(0, cbInicio->currentIndex())];
    QString value = QString::fromUtf8(choice.value).mid(2); // without the article
    value[0] = value[0].toUpper();
    lblValor->setText(value + u':');
    lblData->setVisible(takesDay(choice.kind));
    dtData->setVisible(takesDay(choice.kind));
}

std::optional<TraceStart> TF_Rastreio::startOfFields()
{
    const StartChoice &choice = kChoices[std::max(0, cbInicio->currentIndex())];
    const QString value = edtValor->text().trimmed();
    const Direction direction = rbFrente->isChecked() ? Direction::Forward
                                : rbTras->isChecked() ? Direction::Backward
                                                      : Direction::Both;
    if (takesText(choice.kind)) {
        if (value.isEmpty()) {
            forms::showWarning(
                errors::text(errors::Message::TraceTextMissing, {QString::fromUtf8(choice.value)}));
            return std::nullopt;
        }
        return (choice.kind == StartKind::Code ? TraceStart::code(value)
                                               : TraceStart::certificate(value))
            .towards(direction);
    }
    const std::optional<std::int64_t> n = parseStartNumber(value);
    if (!n) {
        forms::showWarning(errors::text(errors::Message::TraceNumberInvalid,
                                        {value, QString::fromUtf8(choice.value)}));
        return std::nullopt;
    }
    TraceStart start;
    start.kind = choice.kind;
    start.number = *n;
    if (takesDay(choice.kind))
        start.day = dtData->date();
    return start.towards(direction);
}

void TF_Rastreio::B_RastreiaClick()
{
    const std::optional<TraceStart> start = startOfFields();
    if (!start)
        return;
    const TraceResult result = runTrace(connection_, *start);
    if (result.empty()) {
        forms::showWarning(result.message());
        return;
    }
    if (onResult_)
        onResult_(result);
    else
        showInPreview(result);
}

void TF_Rastreio::showInPreview(const TraceResult &result)
{
    TraceReport report(result, reportContextOf(connection_));
    preview::TCF_Preview7 preview(this);
    preview::PreviewReport shown;
    shown.layout = [&report](reporting::PageSink &sink) { report.generate(sink); };
    shown.title = QStringLiteral("Rastreio");
    shown.exportWorkbook = [&result](const QString &path) { writeTraceWorkbook(path, result); };
    shown.fileName = QStringLiteral("rastreio");
    preview.Execute(std::move(shown));
}

} // namespace trace

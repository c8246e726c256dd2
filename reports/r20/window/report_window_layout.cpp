// The R20 window's controls: kinds, captions, positions in pixels of the client area, defaults
// and tab order.

#include "reports/r20/window/report_window.h"

#include "controls/date_edit.h"
#include "controls/num_edit.h"
#include "data/module_format.h"
#include "forms/colours.h"
#include "plaintext/module_locale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>

namespace r20 {

namespace {

constexpr int kLabelRight = 124; // every caption label ends here, 4 pixels before its control
constexpr int kControlLeft = 128;
const QColor kNavy(0, 0, 128);

// The module's date format ("dd/mm/yyyy" with the computer's separator) in Qt's notation.
QString dateEditFormat()
{
    QString format = data::shortDateFormat();
    format.replace(u'm', u'M');
    format.replace(u'/', plaintext::dateSeparator());
    return format;
}

// The search buttons' glyph: a small magnifying glass, 11 x 12 pixels.
QIcon searchGlyph()
{
    QPixmap pixmap(11, 12);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kNavy, 1.4));
    p.drawEllipse(QRectF(1, 1, 6, 6));
    p.setPen(QPen(kNavy, 2.0));
    p.drawLine(QPointF(6.5, 7), QPointF(10, 11));
    return QIcon(pixmap);
}

template <class W>
W *place(QWidget *parent, const char *name, int left, int top)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    w->move(left, top);
    return w;
}

// A caption label whose right edge is at kLabelRight, its text level with the control's.
QLabel *captionLabel(QWidget *parent, const char *name, const QString &text, int controlTop)
{
    auto *label = place<QLabel>(parent, name, 0, controlTop + 3);
    label->setText(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->adjustSize();
    label->move(kLabelRight - label->width(), controlTop + 3);
    return label;
}

QLabel *statusLabel(QWidget *parent, const char *name, const QString &text, int left, int top)
{
    auto *label = place<QLabel>(parent, name, left, top);
    label->setFont(forms::msSansSerif(8, true));
    forms::setOwnColour(label, QPalette::WindowText, kNavy);
    label->setText(text);
    label->adjustSize();
    return label;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption, int left, int top,
                    bool checked)
{
    auto *box = place<QCheckBox>(parent, name, left, top);
    box->setText(caption);
    box->setChecked(checked);
    if (caption.isEmpty())
        box->setFixedSize(15, 17);
    else
        box->adjustSize();
    return box;
}

controls::TDateEdit *dateEdit(QWidget *parent, const char *name, int left, int top, int width)
{
    auto *edit = place<controls::TDateEdit>(parent, name, left, top);
    edit->setDisplayFormat(dateEditFormat());
    edit->resize(width, 21);
    return edit;
}

QPlainTextEdit *memo(QWidget *parent, const char *name, int top)
{
    auto *memo = place<QPlainTextEdit>(parent, name, kControlLeft, top);
    memo->resize(81, 55);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setTabChangesFocus(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    return memo;
}

QToolButton *searchButton(QWidget *parent, const char *name, int top, int height)
{
    auto *button = place<QToolButton>(parent, name, 212, top);
    button->resize(21, height);
    button->setAutoRaise(true);
    button->setIcon(searchGlyph());
    button->setIconSize(QSize(11, 12));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

void TF_RRastreabilidadeSinteseDesossaV6::createControls()
{
    dblLinhaProducao = place<QComboBox>(this, "dblLinhaProducao", kControlLeft, 61);
    dblLinhaProducao->resize(353, 21);
    Label1 = captionLabel(this, "Label1", QStringLiteral("Linha Produção"), 61);

    dtDataInicio = dateEdit(this, "dtDataInicio", kControlLeft, 86, 109);
    dtDataFim = dateEdit(this, "dtDataFim", 247, 86, 112);
    cbFiltrarDataProducao = checkBox(this, "cbFiltrarDataProducao", {}, 361, 89, true);
    Label2 = captionLabel(this, "Label2", QStringLiteral("Data Produção"), 86);

    dtDataAbateInicio = dateEdit(this, "dtDataAbateInicio", kControlLeft, 110, 109);
    dtDataAbateFim = dateEdit(this, "dtDataAbateFim", 247, 110, 112);
    cbFiltrarDataAbate = checkBox(this, "cbFiltrarDataAbate", {}, 361, 112, false);
    lblDataAbate = captionLabel(this, "lblDataAbate", QStringLiteral("Data Abate"), 110);

    cbTraseiro = checkBox(this, "cbTraseiro", QStringLiteral("Traseiro"), kControlLeft, 138, true);
    cbPontaAgulha = checkBox(this, "cbPontaAgulha", QStringLiteral("Ponta de Agulha"), 200, 138, true);
    cbDianteiro = checkBox(this, "cbDianteiro", QStringLiteral("Dianteiro"), 308, 139, true);
    Label4 = captionLabel(this, "Label4", QStringLiteral("Tipo Peça"), 137);

    edtOrdemProducao = memo(this, "edtOrdemProducao", 164);
    Label3 = captionLabel(this, "Label3", QStringLiteral("Ordem de Produção"), 164);
    btnOrdemProducao = searchButton(this, "btnOrdemProducao", 164, 21);
    lblOrdemProducao = statusLabel(this, "lblOrdemProducao", QStringLiteral("<Todas>"), 235, 168);

    edtDestinos = memo(this, "edtDestinos", 222);
    lblDestino = captionLabel(this, "lblDestino", QStringLiteral("Destino"), 222);
    b_pesquisaDestino = searchButton(this, "b_pesquisaDestino", 222, 22);
    lblDestinos = statusLabel(this, "lblDestinos", QStringLiteral("<Todos>"), 235, 226);

    edtProduto = place<controls::TNumEdit>(this, "edtProduto", kControlLeft, 280);
    edtProduto->resize(81, 21);
    edtProduto->setAlignment(controls::TAlignment::taRightJustify);
    edtProduto->setDecimals(0);
    edtProduto->setShowSeparator(false);
    edtProduto->setValue(0);
    Label7 = captionLabel(this, "Label7", QStringLiteral("Produto"), 280);
    btnProduto = searchButton(this, "btnProduto", 280, 20);
    txtProduto = statusLabel(this, "txtProduto", QStringLiteral("<Todos>"), 235, 284);
    txtProduto->setFixedWidth(254);

    chkTotalizarPorHabilitacao = checkBox(
        this, "chkTotalizarPorHabilitacao",
        QStringLiteral("Agrupar Entradas por Tipo Peça e Habilitação"), kControlLeft, 312, false);
    chkAssinaturas =
        checkBox(this, "chkAssinaturas", QStringLiteral("Exibir Assinaturas"), kControlLeft, 331, true);
    cbQuebraLoteEUA = checkBox(this, "cbQuebraLoteEUA", QStringLiteral("Quebra por Lote EUA"),
                               kControlLeft, 350, false);
    ChkOpsSemSaida =
        checkBox(this, "ChkOpsSemSaida", QStringLiteral("Exibir OPs que não possuem Saídas"),
                 kControlLeft, 370, true);
    ChkOpsSemSaida->setVisible(false);
    // Below the visible options, in the place the hidden one leaves free.
    chkRendimento =
        checkBox(this, "chkRendimento", QStringLiteral("Rendimento"), kControlLeft, 369, false);
}

void TF_RRastreabilidadeSinteseDesossaV6::setTabOrder()
{
    QWidget *const order[] = {dblLinhaProducao,   dtDataInicio,
                              dtDataFim,          cbFiltrarDataProducao,
                              dtDataAbateInicio,  dtDataAbateFim,
                              cbFiltrarDataAbate, cbTraseiro,
                              cbPontaAgulha,      cbDianteiro,
                              edtOrdemProducao,   edtDestinos,
                              edtProduto,         chkTotalizarPorHabilitacao,
                              chkAssinaturas,     cbQuebraLoteEUA,
                              chkRendimento,      ChkOpsSemSaida};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace r20

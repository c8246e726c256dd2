#include "reports/r20/report_window.h"

namespace r20 {

TF_RRastreabilidadeSinteseDesossaV6::TF_RRastreabilidadeSinteseDesossaV6(QWidget *parent)
    : TCF_Print_Form7(parent)
{
    setObjectName(QStringLiteral("F_RRastreabilidadeSinteseDesossaV6"));
    setWindowTitle(QStringLiteral("R20 - Rastreabilidade - Sintese de Produção (Desossa)"));
    setFixedSize(507, 402);
}

} // namespace r20

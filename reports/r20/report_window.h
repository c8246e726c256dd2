#pragma once
// The window of report R20, the traceability summary of deboning production: a printable
// filter form. The module's show export creates a new one for every show request.

#include "forms/print_form7.h"

namespace r20 {

class TF_RRastreabilidadeSinteseDesossaV6 : public forms::TCF_Print_Form7 {
    Q_OBJECT
public:
    explicit TF_RRastreabilidadeSinteseDesossaV6(QWidget *parent = nullptr);
};

} // namespace r20

#pragma once
// TF_Rastreio: the trace dialog, in the style of the module's windows. What to start from (a
// carcass, a slaughter lot, a traceability code, a certificate, a production order, a box, a
// sales order), its value (a slaughter date as well for a carcass or a lot), the direction;
// "Rastreia" runs the trace on the window's connection and opens the trace report in the
// module's preview (find, thumbnails, print, Salvar PDF, Exportar Excel). A value that is no
// start, or a start that names nothing, is said in a warning box and the dialog stays.

#include "forms/global_form7.h"
#include "reports/trace/request/trace_result.h"

#include "db/connection.h"

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace trace {

class TF_Rastreio : public forms::TCF_Global_Form7 {
    Q_OBJECT

public:
    // What to do with a trace that found something; by default, the preview.
    using ResultHandler = std::function<void(const TraceResult &result)>;

    explicit TF_Rastreio(db::Connection &connection, QWidget *parent = nullptr);

    // Starts the dialog on a start, as a drill-down does.
    void setStart(const TraceStart &start);
    void setResultHandler(ResultHandler handler) { onResult_ = std::move(handler); }

    // B_Rastreia's click: the start read from the fields, the trace run and shown.
    void B_RastreiaClick();

private:
    QComboBox *cbInicio;
    QLabel *lblData, *lblValor;
    QDateEdit *dtData;
    QLineEdit *edtValor;
    QRadioButton *rbAmbos, *rbFrente, *rbTras;
    QToolButton *B_Rastreia, *B_Sair;

    std::optional<TraceStart> startOfFields();
    void cbInicioChange();
    void showInPreview(const TraceResult &result);

    db::Connection &connection_;
    ResultHandler onResult_;
};

} // namespace trace

#include "reports/r20/window/row_trace.h"

#include "reports/trace/window/trace_dialog.h"

#include "forms/handlers.h"

#include <QApplication>
#include <QTimer>

namespace r20 {

std::optional<trace::TraceStart> traceStartOf(const QString &key)
{
    const std::optional<RowKey> row = rowKeyOf(key);
    return row ? traceStartOf(*row) : std::nullopt;
}

std::optional<trace::TraceStart> traceStartOf(const RowKey &key)
{
    using trace::Direction;
    using trace::TraceStart;
    if (key.kind == RowKey::Kind::Output)
        return key.order > 0 ? std::optional(TraceStart::order(key.order).towards(Direction::Backward))
                             : std::nullopt;
    if (!key.code.trimmed().isEmpty())
        return TraceStart::code(key.code.trimmed()).towards(Direction::Forward);
    if (!key.certificate.trimmed().isEmpty())
        return TraceStart::certificate(key.certificate.trimmed()).towards(Direction::Forward);
    return std::nullopt;
}

void showTraceDialog(trace::TF_Rastreio &dialog)
{
    dialog.exec();
}

void openTrace(db::Connection &connection, QWidget *parent,
               const std::optional<trace::TraceStart> &start, const TraceDialogShow &show)
{
    QWidget *over = QApplication::activeModalWidget();
    trace::TF_Rastreio dialog(connection, over ? over : parent);
    if (start) {
        dialog.setStart(*start);
        QTimer::singleShot(0, &dialog, forms::guarded([&dialog] { dialog.B_RastreiaClick(); }));
    }
    show(dialog);
}

} // namespace r20

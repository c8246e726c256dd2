#pragma once
// Pages to preview, and running a test inside the modal preview window.

#include "preview/preview_window.h"
#include "reporting/page_model.h"
#include "tests/support/child_widget.h"

#include "controls/num_edit.h"
#include "preview/find_bar.h"
#include "preview/page_thumbnails.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace testsupport {

// `count` A4 pages, each taller than the window: "Página N" at the top, forty lines "Linha L da
// página N" and "Fim da página N" at the bottom. "Picanha" stands once on page 2 and twice on
// page 4 (once as "PICANHA").
std::vector<reporting::Page> samplePages(int count);

// A report of samplePages(count) that counts its generations.
preview::PreviewReport sampleReport(int count, int *generations = nullptr);

// Runs Execute with the report and, once the window is active and the report generated, the
// body; then closes the window. Returns what Execute returned.
int executeWith(preview::TCF_Preview7 &window, preview::PreviewReport report,
                const std::function<void()> &body);

// The window's controls, by the object names the original form gives them.
inline controls::TNumEdit *pageBox(const preview::TCF_Preview7 &window)
{
    return child<controls::TNumEdit>(window, "NumEdit1");
}
inline QComboBox *zoomList(const preview::TCF_Preview7 &window)
{
    return child<QComboBox>(window, "AdrockComboBox1");
}
inline QLabel *statusLabel(const preview::TCF_Preview7 &window)
{
    return child<QLabel>(window, "L_Status");
}
inline preview::FindBar *findBar(const preview::TCF_Preview7 &window)
{
    return child<preview::FindBar>(window, "BarraLocalizar");
}
inline preview::PageThumbnails *thumbnails(const preview::TCF_Preview7 &window)
{
    return child<preview::PageThumbnails>(window, "Thumbnails");
}
inline QToolButton *button(const preview::TCF_Preview7 &window, const char *name)
{
    return child<QToolButton>(window, name);
}

} // namespace testsupport

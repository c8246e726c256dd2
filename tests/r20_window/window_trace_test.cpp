// The R20 window's trace on the trace suites' plant: "Rastreia" opens the trace dialog, and a
// row's key handed back by the preview opens it on that row's trace and runs it.

#include "reports/r20/output/row_key.h"
#include "reports/r20/window/report_window.h"
#include "reports/trace/window/trace_dialog.h"
#include "tests/forms/gui_support.h"
#include "tests/trace/trace_plant.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace testsupport;
using r20::RowKey;
using trace::StartKind;

namespace {

class WindowTrace : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(showActive(&window)); }

    TracePlant p;
    r20::TF_RRastreabilidadeSinteseDesossaV6 window{nullptr, &p.companyOneUser()};
};

TEST_F(WindowTrace, RastreiaFollowsTheThreeCommandsAndOpensTheDialog)
{
    auto *rastreia = child<QToolButton>(window, "B_Rastreia");
    const auto *sair = child<QToolButton>(window, "B_Sair");
    EXPECT_EQ(rastreia->text(), QStringLiteral("&Rastreia"));
    EXPECT_EQ(rastreia->size(), sair->size());
    EXPECT_EQ(rastreia->y(), sair->y());
    EXPECT_GT(rastreia->x(), sair->x());
    EXPECT_FALSE(rastreia->icon().isNull());
    QAction *last = child<QMenu>(window, "Print_PopupMenu")->actions().last();
    EXPECT_EQ(last->text(), QStringLiteral("&Rastreia"));

    // The button and the menu entry both open the dialog, modal, as the window's.
    for (const std::function<void()> &command : {std::function<void()>([&] { rastreia->click(); }),
                                                 std::function<void()>([&] { last->trigger(); })}) {
        QString title;
        QTimer::singleShot(0, &window, [&] {
            const auto dialogUp = [] {
                return qobject_cast<trace::TF_Rastreio *>(QApplication::activeModalWidget());
            };
            if (QTest::qWaitFor(dialogUp)) {
                QWidget *dialog = QApplication::activeModalWidget();
                title = dialog->windowTitle();
                dialog->close();
            }
        });
        command();
        EXPECT_EQ(title, QStringLiteral("Rastreio - Rastreabilidade"));
        EXPECT_FALSE(window.commandRunning());
    }
}

TEST_F(WindowTrace, ARowOfThePreviewOpensTheDialogOnItsTraceAndRunsIt)
{
    preview::PreviewReport shown;
    window.showPreview = [&shown](preview::PreviewReport report) { shown = std::move(report); };
    child<QToolButton>(window, "B_Visualiza")->click();
    ASSERT_TRUE(shown.followKey);

    const struct {
        RowKey row;
        StartKind kind;
        QString value;
        const char *direction;
        int boxes;
    } cases[] = {
        {RowKey::entry("014321010524", kS, "C-100"), StartKind::Code, "014321010524", "rbFrente", 5},
        {RowKey::entry("", kS, "C-100"), StartKind::Certificate, "C-100", "rbFrente", 3},
        {RowKey::output(100, 1, "ALEMANHA"), StartKind::Order, "100", "rbTras", 3},
    };
    for (const auto &k : cases) {
        std::vector<trace::TraceResult> traced;
        QString value;
        int kind = -1;
        bool direction = false;
        window.showTrace = [&](trace::TF_Rastreio &dialog) {
            kind = child<QComboBox>(dialog, "cbInicio")->currentData().toInt();
            value = child<QLineEdit>(dialog, "edtValor")->text();
            direction = child<QRadioButton>(dialog, k.direction)->isChecked();
            dialog.setResultHandler([&](const trace::TraceResult &r) { traced.push_back(r); });
            QCoreApplication::processEvents(); // the trace, queued for when the dialog shows
        };
        shown.followKey(keyText(k.row));
        EXPECT_EQ(kind, int(k.kind)) << k.value.toStdString();
        EXPECT_EQ(value, k.value);
        EXPECT_TRUE(direction) << k.direction;
        ASSERT_EQ(traced.size(), 1u) << k.value.toStdString();
        EXPECT_EQ(int(traced[0].boxes().size()), k.boxes) << k.value.toStdString();
    }
}

} // namespace

// "Visualiza" on a connection that fails its N-th statement, for every N of the request and the
// report: the window shows the database's message in the error box, stays usable, and the next
// "Visualiza" previews the report a clean run previews.

#include "plant.h"

#include "reports/r20/window/report_window.h"

#include "db/error.h"
#include "errors/catalogue.h"
#include "tests/forms/gui_support.h"
#include "tests/reporting/page_text.h"

#include <QPlainTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

using namespace testsupport;

namespace {

const QString kLost = QStringLiteral("ORA-03113: end-of-file on communication channel");

} // namespace

TEST(FaultWindowStatement, EveryStatementFailedInTurnShowsTheMessageAndTheNextViewIsRight)
{
    Plant plant;
    plant.order(100);
    plant.item(1000, 100, 101);
    plant.lot(1, 1000, kD, 10, 21);
    Piece piece;
    plant.piece(piece);
    plant.setServerDay(kD);
    db::Connection &connection = plant.connect();

    r20::TF_RRastreabilidadeSinteseDesossaV6 window(nullptr, &connection);
    std::vector<std::vector<reporting::Page>> previews;
    window.showPreview = [&](const preview::PreviewReport &report) {
        previews.push_back(report.pages());
    };
    ASSERT_TRUE(testsupport::showActive(&window));
    window.edtDestinos->setPlainText(QStringLiteral("UE"));

    long long statements = 0;
    connection.beforeStatement = [&](long long) { ++statements; };
    window.B_Visualiza->click();
    ASSERT_EQ(previews.size(), 1u);
    const QStringList expected = pageTexts(previews.back());
    ASSERT_TRUE(expected.contains(QStringLiteral("PICANHA")));

    for (long long n = 1; n <= statements; ++n) {
        SCOPED_TRACE(testing::Message() << "statement " << n << " of " << statements);
        previews.clear();
        testsupport::MessageLog log;
        long long sent = 0;
        connection.beforeStatement = [&](long long) {
            if (++sent == n)
                throw db::Error(kLost, 3113);
        };
        window.B_Visualiza->click();
        connection.beforeStatement = nullptr;
        if (log.boxes.isEmpty()) {
            // Only a statement whose failure the report may pass over (the logo) ends here.
            ASSERT_EQ(previews.size(), 1u);
            EXPECT_EQ(pageTexts(previews.back()), expected);
        } else {
            EXPECT_EQ(log.boxes,
                      QStringList{"error: " +
                                  errors::text(errors::Message::DatabaseUnreachable, {"ORA-03113"})});
            EXPECT_TRUE(previews.empty());
        }
        EXPECT_FALSE(window.commandRunning());
        EXPECT_TRUE(window.isVisible());

        previews.clear();
        window.B_Visualiza->click();
        ASSERT_EQ(previews.size(), 1u);
        EXPECT_EQ(pageTexts(previews.back()), expected);
    }
}

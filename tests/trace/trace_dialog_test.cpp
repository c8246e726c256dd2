// The trace dialog on the plant of trace_plant.h: the start read from its fields, the trace run
// and handed over, and a warning for a value that is no start or a start that names nothing.

#include "reports/trace/window/trace_dialog.h"
#include "tests/support/child_widget.h"
#include "tests/trace/trace_plant.h"

#include "errors/catalogue.h"
#include "forms/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

using testsupport::child;

namespace {

using testsupport::kS;
using trace::TraceStart;

class TraceDialog : public ::testing::Test {
protected:
    testsupport::TracePlant p;
    trace::TF_Rastreio dialog{p.companyOneUser()};
    std::vector<trace::TraceResult> shown;
    QStringList warnings;
    forms::ScopedMessageHandler messages{
        [this](forms::MessageKind, const QString &text) { warnings << text; }};

    void SetUp() override
    {
        dialog.setResultHandler([this](const trace::TraceResult &r) { shown.push_back(r); });
    }
    void choose(trace::StartKind kind, const QString &value)
    {
        child<QComboBox>(dialog, "cbInicio")
            ->setCurrentIndex(child<QComboBox>(dialog, "cbInicio")->findData(int(kind)));
        child<QLineEdit>(dialog, "edtValor")->setText(value);
    }
};

TEST_F(TraceDialog, TracesWhatItsFieldsSay)
{
    choose(trace::StartKind::Box, "4");
    child<QRadioButton>(dialog, "rbTras")->setChecked(true);
    dialog.B_RastreiaClick();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(warnings, QStringList());
    EXPECT_EQ(shown[0].start().direction, trace::Direction::Backward);
    ASSERT_EQ(shown[0].boxes().size(), 1u);
    EXPECT_EQ(shown[0].boxes()[0].box, 4);
    EXPECT_EQ(shown[0].inputs().size(), 3u);
}

TEST_F(TraceDialog, ACarcassTakesItsSlaughterDate)
{
    dialog.setStart(TraceStart::carcass(kS, 7).towards(trace::Direction::Forward));
    EXPECT_FALSE(child<QDateEdit>(dialog, "dtData")->isHidden());
    EXPECT_TRUE(child<QRadioButton>(dialog, "rbFrente")->isChecked());
    dialog.B_RastreiaClick();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].boxes().size(), 5u);
    choose(trace::StartKind::Code, "014321010524");
    EXPECT_TRUE(child<QDateEdit>(dialog, "dtData")->isHidden());
}

TEST_F(TraceDialog, WarnsAndStaysForAValueThatIsNoStartOrNamesNothing)
{
    const struct {
        trace::StartKind kind;
        const char *value;
        QString warning;
    } cases[] = {
        {trace::StartKind::Box, "abc",
         errors::text(errors::Message::TraceNumberInvalid, {"abc", "o número da caixa"})},
        {trace::StartKind::Order, "0",
         errors::text(errors::Message::TraceNumberInvalid, {"0", "a ordem de produção"})},
        {trace::StartKind::Code, "  ",
         errors::text(errors::Message::TraceTextMissing, {"o código de rastreabilidade"})},
        {trace::StartKind::Carcass, "999",
         QStringLiteral("Nada encontrado para rastrear: Carcaça: abate 01/05/2024, sequência 999. "
                        "Verifique os dados informados.")},
    };
    child<QDateEdit>(dialog, "dtData")->setDate(kS);
    for (const auto &k : cases) {
        warnings.clear();
        choose(k.kind, k.value);
        dialog.B_RastreiaClick();
        EXPECT_EQ(warnings, QStringList{k.warning}) << k.value;
    }
    EXPECT_TRUE(shown.empty());
}

} // namespace

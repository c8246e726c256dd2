#include "preview_fixture.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

reporting::TextItem text(double top, const QString &line)
{
    reporting::TextItem item;
    item.box = QRectF(20, top, 170, 5);
    item.text = line;
    return item;
}

} // namespace

std::vector<reporting::Page> samplePages(int count)
{
    std::vector<reporting::Page> pages;
    for (int n = 1; n <= count; ++n) {
        reporting::Page page;
        page.number = n;
        page.paperMm = QSizeF(210, 297);
        page.items.push_back(text(10, QStringLiteral("Página %1").arg(n)));
        for (int line = 1; line <= 40; ++line)
            page.items.push_back(
                text(20 + 6 * line, QStringLiteral("Linha %1 da página %2").arg(line).arg(n)));
        if (n == 2)
            page.items.push_back(text(270, QStringLiteral("Picanha")));
        if (n == 4)
            page.items.push_back(text(270, QStringLiteral("Picanha e PICANHA")));
        page.items.push_back(text(280, QStringLiteral("Fim da página %1").arg(n)));
        pages.push_back(std::move(page));
    }
    return pages;
}

preview::PreviewReport sampleReport(int count, int *generations)
{
    return {[count, generations](reporting::PageSink &sink) {
                if (generations)
                    ++*generations;
                for (reporting::Page &page : samplePages(count))
                    sink.addPage(std::move(page));
            },
            QStringLiteral("Report")};
}

int executeWith(preview::TCF_Preview7 &window, preview::PreviewReport report,
                const std::function<void()> &body)
{
    QTimer::singleShot(0, &window, [&window, &body] {
        if (QTest::qWaitForWindowActive(&window) && QTest::qWaitFor([&] { return window.Executed; }))
            body();
        else
            ADD_FAILURE() << "the preview did not open with its report";
        window.close();
    });
    return window.Execute(std::move(report));
}

} // namespace testsupport

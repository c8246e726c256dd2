// Shows the multi-choice (default) or the single-choice search dialog over a small fixture
// database, for looking at the dialogs: r20_search_dialog_show [multi|single|product]
// Prints the returned keys.

#include "search/pesquisa_global7_report.h"
#include "tests/search/search_fixture.h"

#include <QApplication>

#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("multi");
    std::vector<testsupport::Item> items = testsupport::standardItems();
    const char *more[] = {"Contrafilé", "Costela", "Cupim", "Filé mignon", "Lagarto", "Patinho"};
    for (int i = 0; i < 6; ++i)
        items.push_back({10 + i, more[i], i % 3 ? 1 : 0});
    testsupport::SearchFixture fx(items);
    if (mode == u"single") {
        search::TF_PesquisaGlobal7 dialog(&fx.connection());
        const db::Value v = dialog.Open(testsupport::kItemsSingle, 1, 2, 3, search::pgWordSearch, {});
        std::printf("%s\n", qPrintable(v.toString()));
        return 0;
    }
    search::TF_PesquisaGlobal7Report dialog(&fx.connection());
    dialog.parametrosPesquisa.Sql =
        mode == u"product" ? testsupport::kItemsSingle : testsupport::kItemsMulti;
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = mode != u"product";
    const auto keys = dialog.Open();
    std::printf("%s\n", keys ? qPrintable(keys->join(u',')) : "(none)");
    return 0;
}

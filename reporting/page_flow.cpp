#include "reporting/page_flow.h"

namespace reporting {

namespace {
constexpr double kEpsilon = 1e-6;
}

PageFlow::PageFlow(const PageSetup &setup, PageSink &sink, Decorator &decorator)
    : setup_(setup), sink_(sink), decorator_(decorator)
{
}

void PageFlow::ensurePage()
{
    if (page_)
        return;
    page_.emplace();
    page_->number = ++pageNumber_;
    page_->paperMm = setup_.paperMm;
    page_->marginsMm = setup_.marginsMm;
    const Block header = decorator_.pageHeader();
    header.putOn(*page_, setup_.marginsMm.left(), setup_.marginsMm.top());
    bodyTop_ = setup_.marginsMm.top() + header.height;
    bodyBottom_ = setup_.paperMm.height() - setup_.marginsMm.bottom() - decorator_.pageFooterHeight();
    y_ = bodyTop_;
}

void PageFlow::breakPage()
{
    if (!page_)
        return;
    const Block footer = decorator_.pageFooter();
    footer.putOn(*page_, setup_.marginsMm.left(), bodyBottom_);
    Page done = std::move(*page_);
    page_.reset();
    sink_.addPage(std::move(done));
}

void PageFlow::finish()
{
    ensurePage();
    breakPage();
}

bool PageFlow::atTop() const
{
    return !page_ || y_ <= bodyTop_ + kEpsilon;
}

double PageFlow::remaining()
{
    ensurePage();
    return bodyBottom_ - y_;
}

double PageFlow::bodyHeight()
{
    ensurePage();
    return bodyBottom_ - bodyTop_;
}

void PageFlow::place(Block block)
{
    ensurePage();
    for (;;) {
        const double room = bodyBottom_ - y_;
        if (block.height <= room + kEpsilon) {
            block.putOn(*page_, setup_.marginsMm.left(), y_);
            y_ += block.height;
            return;
        }
        if (block.canSplit(room)) {
            Block rest = block.splitAt(room);
            block.putOn(*page_, setup_.marginsMm.left(), y_);
            breakPage();
            ensurePage();
            block = std::move(rest);
            continue;
        }
        if (!atTop()) {
            breakPage();
            ensurePage();
            continue;
        }
        block.putOn(*page_, setup_.marginsMm.left(), y_);
        y_ += block.height;
        return;
    }
}

void PageFlow::overlay(const Block &block, double y)
{
    ensurePage();
    block.putOn(*page_, setup_.marginsMm.left(), y);
}

} // namespace reporting

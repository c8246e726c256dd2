#pragma once
// The pages being filled: a cursor going down the body of the current page, between the page
// header and the page footer. A page opens when something is first placed on it, so its header
// shows the data of the row that starts it.

#include "reporting/block.h"
#include "reporting/definition.h"
#include "reporting/page_model.h"

#include <optional>

namespace reporting {

class PageFlow {
public:
    // Supplies the page header and footer, measured at the moment a page opens or closes.
    class Decorator {
    public:
        virtual ~Decorator() = default;
        virtual Block pageHeader() = 0;
        virtual Block pageFooter() = 0;
        virtual double pageFooterHeight() = 0;
    };

    PageFlow(const PageSetup &setup, PageSink &sink, Decorator &decorator);

    void ensurePage();
    // Closes the current page; the next placement opens a new one.
    void breakPage();
    // Closes the last page; a report that placed nothing still gets one page.
    void finish();

    // True when nothing has been placed in the body of the open page (or no page is open).
    bool atTop() const;
    double remaining();
    double bodyHeight();
    double y() const { return y_; }
    void setY(double y) { y_ = y; }
    int pageNumber() const { return pageNumber_; }

    // Places a block at the cursor and moves the cursor below it. A block that does not fit moves
    // to the next page, or splits there when it can; one taller than a whole page runs over it.
    void place(Block block);
    // Places a block at a given height of the open page without moving the cursor.
    void overlay(const Block &block, double y);

private:
    PageSetup setup_;
    PageSink &sink_;
    Decorator &decorator_;
    std::optional<Page> page_;
    int pageNumber_ = 0;
    double bodyTop_ = 0, bodyBottom_ = 0, y_ = 0;
};

} // namespace reporting

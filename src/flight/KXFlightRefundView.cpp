/*
 * Lays out up to three headed texts from top to bottom and leaves no gap for a missing one. The
 * constructor creates the six labels once; setRules then fills, shows or hides and places them,
 * taking the text heights from the rules object.
 */
#include "flight/KXFlightRefundView.h"

#include "kit/MainScreen.h"
#include "platform/ui/Label.h"

std::shared_ptr<KXFlightRefundView> KXFlightRefundView::create(const gfx::Rect& frame) {
    return std::make_shared<KXFlightRefundView>(frame);
}

KXFlightRefundView::KXFlightRefundView(const gfx::Rect& frame) : ui::View(frame) {
    // Headings get their text now, while the null of the other three leaves them blank until
    // setRules. Zero lines means no limit, so long conditions wrap.
    auto make = [this](double white, const char* text) {
        auto l = ui::Label::create();
        l->setFont(gfx::Font::system(12));
        l->setTextColor(gfx::Color::whiteLevel(white));
        l->setBackgroundColor(gfx::Color::clear());
        l->setNumberOfLines(0);
        l->setLineBreakMode(gfx::LineBreakMode::CharWrap);
        if (text) l->setText(text);
        addSubview(l);
        return l;
    };
    changeTitle = make(0.2, "更改条件:");
    refundTitle = make(0.2, "退票条件:");
    remarkTitle = make(0.2, "备注:");
    changeLab = make(0.5, nullptr);
    refundLab = make(0.5, nullptr);
    remarkLab = make(0.5, nullptr);
}

void KXFlightRefundView::setRules(const std::shared_ptr<KXFlightRTRules>& r) {
    // Null keeps the rules shown before. The comparison is by pointer, so the same object with
    // changed texts is not laid out again.
    if (!r || r == rules) return;
    rules = r;
    const double width = 270 * MainScreen::factor();
    auto has = [](const std::optional<std::string>& t) { return t && !t->empty(); };
    // Bottom edge of the last block shown. With a change text 40 high, y becomes 66, the refund
    // heading sits at 72 and its text at 92; a refund text 30 high then moves y to 122.
    double y = 0;
    bool change = has(r->Change), refund = has(r->Refund), remark = has(r->Remark);
    // Set in both directions, because earlier rules may have hidden or shown these labels.
    changeTitle->setHidden(!change);
    changeLab->setHidden(!change);
    if (change) {
        changeTitle->setFrame(gfx::Rect{0, 4, 80, 18});
        changeLab->setText(*r->Change);
        changeLab->setFrame(gfx::Rect{0, 26, width, r->changeHeight()});
        y = r->changeHeight() + 26;
    }
    refundTitle->setHidden(!refund);
    refundLab->setHidden(!refund);
    if (refund) {
        refundTitle->setFrame(gfx::Rect{0, y + 6, 270, 18});
        refundLab->setText(*r->Refund);
        refundLab->setFrame(gfx::Rect{0, y + 26, width, r->refundHeight()});
        y += r->refundHeight() + 26;
    }
    remarkTitle->setHidden(!remark);
    remarkLab->setHidden(!remark);
    if (remark) {
        remarkTitle->setFrame(gfx::Rect{0, y + 6, 270, 18});
        remarkLab->setText(*r->Remark);
        remarkLab->setFrame(gfx::Rect{0, y + 26, width, r->remarkHeight()});
    }
}

/*
 * Builds and runs the top of the form, where the user picks a kind, sets a quantity and describes
 * the problem. awake has to come first, because the setters write to the views it creates.
 * setReturnGoodsInfo takes from the order item which kinds are open and how many pieces can go
 * back, setSaleInfo fills in an earlier application, and setIsChange locks kind and quantity. What
 * the user does goes to the delegate: a kind or quantity at once, the description when its editing
 * ends.
 */
#include "mall/aftersale/KXMallApplyAfterSaleHeaderView.h"

#include "kit/KitImages.h"
#include "platform/foundation/Queue.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"

#include <algorithm>

namespace {
std::shared_ptr<ui::Label> headerCaption(const gfx::Rect& frame, const std::string& text) {
    auto l = ui::Label::create(frame);
    l->setFont(gfx::Font::system(14));
    l->setTextColor(gfx::Color::fromHex("494949"));
    l->setText(text);
    return l;
}
}  // namespace

KXMallApplyAfterSaleHeaderView::KXMallApplyAfterSaleHeaderView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::white());
}

void KXMallApplyAfterSaleHeaderView::awake() {
    // The layout is worked out once from the width at this moment, so the frame has to be set
    // before.
    const double w = bounds().width();
    addSubview(headerCaption({10, 10, w - 20, 20}, "售后类型"));
    auto me = self<KXMallApplyAfterSaleHeaderView>();
    // Four equal gaps around three buttons: a width of 320 gives (320 - 240) / 4 = 20, with the
    // buttons at 20, 120 and 220.
    const double bw = 80, gap = (w - 3 * bw) / 4;
    // Kinds in the order shown: quick refund, return, exchange.
    std::vector<std::pair<std::string, int>> kinds{{"闪电退", 2}, {"退货", 1}, {"换货", 3}};
    for (size_t i = 0; i < kinds.size(); ++i) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->setFrame({gap + static_cast<double>(i) * (bw + gap), 38, bw, 30});
        b->setTitleForState(kinds[i].first, ui::ControlStateBit::Normal);
        b->setFont(gfx::Font::system(14));
        b->setBackgroundImageForState(kitImage("mall_afterSaleType").stretchable(5, 5), ui::ControlStateBit::Normal);
        b->setBackgroundImageForState(kitImage("mall_afterSaleType_on").stretchable(5, 5),
                                      ui::ControlStateBit::Selected);
        b->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
        b->setTitleColorForState(gfx::Color::rgb255(230, 0, 18), ui::ControlStateBit::Selected);
        b->setTitleColorForState(gfx::Color::whiteLevel(0.67), ui::ControlStateBit::Disabled);
        // The tag carries the kind's number; setSaleInfo compares it with the record, and
        // beginAfterSale sends it to the delegate.
        b->tag = kinds[i].second;
        b->testId = "aftersale-kind-" + std::to_string(kinds[i].second);
        b->addTarget(me, &KXMallApplyAfterSaleHeaderView::beginAfterSale, ui::ControlEvent::TouchUpInside);
        addSubview(b);
        afterSaleBtns.push_back(b);
    }
    // These indexes follow the order of kinds above, so a reordering there has to be repeated
    // here.
    thunder = afterSaleBtns[0];
    tuihuo = afterSaleBtns[1];
    huanhuo = afterSaleBtns[2];

    addSubview(headerCaption({10, 84, 100, 20}, "申请数量"));
    // Puts the quantity control under the third button.
    const double qx = huanhuo->frame().x();
    quantityControl = KXQuantityControl::create(gfx::Rect{qx, 80, bw, 28});
    quantityControl->setQuantity(1);
    quantityControl->setEnabledMinus(true);
    quantityControl->testId = "aftersale-quantity";
    auto weak = weakSelf<KXMallApplyAfterSaleHeaderView>();
    quantityControl->addAction(ui::ControlEvent::ValueChanged, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->quantityChange();
    });
    addSubview(quantityControl);

    addSubview(headerCaption({10, 120, w - 20, 20}, "问题描述"));
    bgView = ui::View::create(gfx::Rect{10, 146, w - 20, 110});
    bgView->setBackgroundColor(gfx::Color::whiteLevel(0.91));
    addSubview(bgView);
    problemDescription = ui::TextView::create(gfx::Rect{12, 148, w - 24, 86});
    problemDescription->setBackgroundColor(gfx::Color::whiteLevel(0.91));
    problemDescription->font = gfx::Font::system(14);
    problemDescription->returnKeyType = ui::ReturnKeyType::Done;
    problemDescription->setDelegate(weakSelf<KXMallApplyAfterSaleHeaderView>());
    problemDescription->testId = "aftersale-description";
    addSubview(problemDescription);
    placeholderLabel = ui::Label::create(gfx::Rect{17, 156, w - 34, 18});
    placeholderLabel->setFont(gfx::Font::system(14));
    placeholderLabel->setTextColor(gfx::Color::whiteLevel(0.7));
    placeholderLabel->setText("请描述您的问题...");
    placeholderLabel->userInteractionEnabled = false;
    addSubview(placeholderLabel);
    textProgressLabel = ui::Label::create(gfx::Rect{w - 90, 236, 74, 16});
    textProgressLabel->setFont(gfx::Font::system(12));
    textProgressLabel->setTextColor(gfx::Color::fromHex("888888"));
    textProgressLabel->setTextAlignment(gfx::TextAlignment::Right);
    addSubview(textProgressLabel);
    refreshCounter();
}

void KXMallApplyAfterSaleHeaderView::setReturnGoodsInfo(const std::shared_ptr<KXMallOrderItem>& line) {
    returnGoodsInfo = line;
    // A null item leaves the buttons and the limit as they were.
    if (!line) return;
    canApplyLightReturn = line->isCanApplyLightReturn;
    canApplyReturn = line->isCanApplyReturn;
    canApplyExchange = line->isCanApplyExchange;
    returnableQuantity = line->returnableQuantity;
    thunder->setEnabled(canApplyLightReturn);
    tuihuo->setEnabled(canApplyReturn);
    huanhuo->setEnabled(canApplyExchange);
    // Adding stays possible below the limit only: with 3 returnable, 2 allows one more and 3 does
    // not. The signed comparison also keeps it off when the limit is zero or negative.
    quantityControl->setEnabledAdd(static_cast<int64_t>(quantityControl->quantity()) < returnableQuantity);
}

void KXMallApplyAfterSaleHeaderView::setSaleInfo(const std::shared_ptr<KXMallAfterSaleInfo>& record) {
    saleInfo = record;
    if (!record) return;
    const int64_t kind = record->operationTypeValue();
    // A kind without a button of its own leaves the three unselected. The delegate is not called
    // from here.
    for (auto& b : afterSaleBtns) b->setSelected(b->tag == kind);
    auto line = record->useDetail();
    if (line) {
        // A missing quantity counts as 1.
        quantityControl->setQuantity(static_cast<unsigned>(fnd::longLongValue(line->quantity.value_or("1"))));
        problemDescription->setText(line->remark.value_or(""));
    }
    // The text was set from code, so the counter and the placeholder are brought up to date here.
    refreshCounter();
}

void KXMallApplyAfterSaleHeaderView::setIsChange(bool change) {
    isChange = change;
    // Blocks touches without disabling the buttons, so the enabled states from setReturnGoodsInfo
    // stay. The description can still be edited.
    for (auto& b : afterSaleBtns) b->userInteractionEnabled = !change;
    quantityControl->userInteractionEnabled = !change;
}

void KXMallApplyAfterSaleHeaderView::beginAfterSale(ui::Button& button) {
    // Compares by address, so the touched button ends up selected and the other two do not.
    for (auto& b : afterSaleBtns) b->setSelected(b.get() == &button);
    if (auto d = delegate.lock()) d->chooseAfteSaleWithType(button.tag);
}

void KXMallApplyAfterSaleHeaderView::quantityChange() {
    const unsigned q = quantityControl->quantity();
    // The limit is applied again after each change, before the delegate hears of the new quantity.
    quantityControl->setEnabledAdd(static_cast<int64_t>(q) < returnableQuantity);
    if (auto d = delegate.lock()) d->applyAfterSaleQuantity(q);
}

void KXMallApplyAfterSaleHeaderView::refreshCounter() {
    // Counted with the same function as the limit check, so the number shown agrees with what is
    // accepted.
    const size_t n = fnd::u16len(problemDescription->text());
    textProgressLabel->setText(std::to_string(n) + "/200");
    placeholderLabel->setHidden(n > 0);
}

bool KXMallApplyAfterSaleHeaderView::textViewShouldChangeTextInRange(ui::TextView& view, ui::TextRange range,
                                                                     const std::string& text) {
    if (text == "\n") {
        // The newline stays; editing ends after it.
        auto weak = std::weak_ptr<ui::TextView>(problemDescription);
        // Put on the main queue so that the focus goes after this method has answered. The newline
        // still has to pass the length check below; when it is refused, editing ends all the same.
        fnd::Queue::main().async([weak] {
            if (auto v = weak.lock()) v->resignFirstResponder();
        });
    }
    // Deleting is always allowed, even from a text over the limit, which setSaleInfo can put in
    // unchecked.
    if (text.empty()) return true;
    const size_t now = fnd::u16len(view.text());
    // With 198 in the field and 5 selected, pasting 7 gives 198 - 5 + 7 = 200 and passes; pasting
    // 8 gives 201 and is refused whole. The min keeps the unsigned subtraction from wrapping when
    // the range is longer than the text.
    const size_t after = now - std::min(now, range.length) + fnd::u16len(text);
    return after <= kMaxDescription;
}

void KXMallApplyAfterSaleHeaderView::textViewDidChange(ui::TextView&) { refreshCounter(); }

void KXMallApplyAfterSaleHeaderView::textViewDidEndEditing(ui::TextView& view) {
    refreshCounter();
    // The delegate gets the description only here, not at each keystroke.
    if (auto d = delegate.lock()) d->applyAfterSaleProblemDescription(view.text());
}

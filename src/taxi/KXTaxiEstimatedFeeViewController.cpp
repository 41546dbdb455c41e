/*
 * Builds a box with three caption-and-amount lines and a note below it, then fills in the amounts
 * from taxiFeeModel. loadView creates the labels with placeholders and viewDidLoad replaces their
 * text, so the first must have run before the second. The model is read once, in viewDidLoad;
 * setting it later changes nothing on the screen.
 */
#include "taxi/KXTaxiEstimatedFeeViewController.h"

#include "kit/MainScreen.h"
#include "platform/ui/Label.h"

namespace {
// Adds the caption at the left and the value at the right of the box, and returns only the value
// label, since the caption is not changed again. The value starts at w - 175 and is 160 wide, so
// its right edge stays 15 from the box's edge at whatever width the box has.
std::shared_ptr<ui::Label> feeLine(const std::shared_ptr<ui::View>& box, double y, const std::string& caption,
                                   const std::string& value) {
    double w = box->bounds().width();
    auto name = ui::Label::create(gfx::Rect{15, y, 120, 24});
    name->setFont(gfx::Font::system(15));
    name->setTextColor(gfx::Color::whiteLevel(0.4));
    name->setText(caption);
    box->addSubview(name);
    auto amount = ui::Label::create(gfx::Rect{w - 175, y, 160, 24});
    amount->setFont(gfx::Font::system(15));
    amount->setTextAlignment(gfx::TextAlignment::Right);
    amount->setText(value);
    box->addSubview(amount);
    return amount;
}
}  // namespace

KXTaxiEstimatedFeeViewController::KXTaxiEstimatedFeeViewController() {
    pageName = "PageKXTaxiEstimatedFeeViewController";
}

void KXTaxiEstimatedFeeViewController::loadView() {
    // The interface file's layout: the box with its three lines and the note under it.
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(241, 242, 243));
    setView(v);
    // The box ends at 20 + 150 = 170, which leaves 15 above the note at 185.
    containView = ui::View::create(gfx::Rect{15, 20, screen.width() - 30, 150});
    containView->setBackgroundColor(gfx::Color::white());
    v->addSubview(containView);
    startPriceLab = feeLine(containView, 18, "起步价", "--元");
    milesPriceLab = feeLine(containView, 54, "里程费", "--元");
    auto line = ui::View::create(gfx::Rect{15, 96, containView->bounds().width() - 30, 1});
    line->setBackgroundColor(gfx::Color::whiteLevel(0.93));
    containView->addSubview(line);
    totalFeeLab = feeLine(containView, 110, "预估总价", "--元");
    auto note = ui::Label::create(gfx::Rect{15, 185, screen.width() - 30, 40});
    note->setFont(gfx::Font::system(12));
    note->setTextColor(gfx::Color::whiteLevel(0.6));
    note->setNumberOfLines(0);
    note->setText("预估价格仅供参考，实际费用以行程结束后的账单为准");
    v->addSubview(note);
}

void KXTaxiEstimatedFeeViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("价格预估");
    containView->setCornerRadius(10);
    containView->setBorder(2, gfx::Color::whiteLevel(0.93));
    // Without a model the "--元" placeholders stay. With a model, a missing price shows as the unit
    // alone.
    if (!taxiFeeModel) return;
    startPriceLab->setText(taxiFeeModel->startPrice.value_or("") + "元");
    totalFeeLab->setText(taxiFeeModel->carTypeFee.value_or("") + "元");
    totalFeeLab->setTextColor(gfx::Color::red());
    milesPriceLab->setText(taxiFeeModel->normalPrice.value_or("") + "元");
}

/*
 * Builds the view trees of three taxi views in code and registers each builder under its view's
 * name. A builder creates the root view, adds the parts as subviews and also stores those that the
 * view must reach later in its public members. It then calls awakeFromNib() and returns the root
 * as the single top-level object. Panel and fare view take their width from the screen, less 40
 * points.
 */
#include "taxi/TaxiInterfaceFiles.h"

#include "kit/CCNibLoadView.h"
#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "taxi/KXTaxiAlertView.h"
#include "taxi/KXTaxiPriceView.h"
#include "taxi/KXTaxiResponseInfoView.h"

namespace {

std::shared_ptr<ui::Label> designLabel(const gfx::Rect& frame, double size, const gfx::Color& color,
                                       const std::string& text = "") {
    auto label = ui::Label::create(frame);
    label->setFont(gfx::Font::system(size));
    label->setTextColor(color);
    label->setText(text);
    return label;
}

// The root covers the whole screen as a 40 percent black layer, and the white box holds the
// visible content. Only the box's size is settled here; its origin is simply 0, 0.
std::vector<std::shared_ptr<ui::View>> taxiAlertFile() {
    auto screen = MainScreen::bounds();
    auto alert = KXTaxiAlertView::create(screen);
    alert->setBackgroundColor(gfx::Color::rgb255(0, 0, 0, 0.4));
    auto box = ui::View::create(gfx::Rect{0, 0, 260, 250});
    box->setBackgroundColor(gfx::Color::white());
    box->setCornerRadius(8);
    alert->boxView = box;
    alert->addSubview(box);
    // Centred in the box: (260 - 80) / 2 gives the left edge of 90.
    alert->mainImgView = ui::ImageView::create(gfx::Rect{90, 24, 80, 80});
    alert->mainImgView->setImage(gfx::imageNamed("taxi_unfinished"));
    box->addSubview(alert->mainImgView);
    alert->mainTitleLabel =
        designLabel(gfx::Rect{20, 116, 220, 60}, 14, gfx::Color::whiteLevel(0.3), "您还有未完成的打车订单，请先处理");
    alert->mainTitleLabel->setNumberOfLines(0);
    alert->mainTitleLabel->setTextAlignment(gfx::TextAlignment::Center);
    box->addSubview(alert->mainTitleLabel);
    // Both buttons share a row 260 points wide: 20 to 125 and 135 to 240, which leaves margins of
    // 20 and a gap of 10. Capturing box by reference is fine because the lambda is used only
    // inside this function.
    auto button = [&box](double x, const std::string& title, const gfx::Color& color) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->setFrame({x, 190, 105, 38});
        b->setTitleForState(title, ui::ControlStateBit::Normal);
        b->setTitleColorForState(color, ui::ControlStateBit::Normal);
        b->titleLabel()->setFont(gfx::Font::system(15));
        box->addSubview(b);
        return b;
    };
    alert->firstBtn = button(20, "返回", gfx::Color::whiteLevel(0.3));
    alert->secondBtn = button(135, "查看订单", gfx::Color::white());
    // This call comes last, so that the member views are in place when it runs.
    alert->awakeFromNib();
    return {alert};
}

// The text columns are derived from the width so that they stay clear of the call button. With a
// screen 375 wide, w is 335: name and orderCount both end at 283 and the button starts at 287. The
// car line sits below the button and may run on to 323.
std::vector<std::shared_ptr<ui::View>> driverPanelFile() {
    double w = MainScreen::bounds().width() - 40;
    auto panel = KXTaxiResponseInfoView::create(gfx::Rect{0, 0, w, 112});
    panel->setBackgroundColor(gfx::Color::white());
    panel->photo = ui::ImageView::create(gfx::Rect{15, 14, 50, 50});
    panel->addSubview(panel->photo);
    panel->name = designLabel(gfx::Rect{75, 12, w - 127, 22}, 16, gfx::Color::whiteLevel(0.15));
    panel->score = designLabel(gfx::Rect{143, 40, 30, 16}, 11, gfx::Color::white());
    panel->orderCount = designLabel(gfx::Rect{175, 39, w - 227, 18}, 12, gfx::Color::whiteLevel(0.45));
    panel->car = designLabel(gfx::Rect{75, 62, w - 87, 20}, 13, gfx::Color::whiteLevel(0.45));
    panel->dianstance = designLabel(gfx::Rect{15, 88, (w - 30) / 2, 18}, 12, gfx::Color::whiteLevel(0.45));
    panel->time = designLabel(gfx::Rect{15 + (w - 30) / 2, 88, (w - 30) / 2, 18}, 12, gfx::Color::whiteLevel(0.45));
    for (const auto& label : {panel->name, panel->car, panel->score, panel->orderCount, panel->dianstance, panel->time})
        panel->addSubview(label);
    panel->phoneButton = ui::Button::createWithType(ui::ButtonType::Custom);
    panel->phoneButton->setFrame({w - 48, 18, 40, 40});
    panel->phoneButton->setImageForState(gfx::imageNamed("taxi_phone"), ui::ControlStateBit::Normal);
    panel->phoneButton->testId = "taxi.callDriver";
    panel->addSubview(panel->phoneButton);
    panel->awakeFromNib();
    return {panel};
}

// The total ends 15 points from the right edge, matching the caption's left margin: with w at 335
// it spans 160 to 320. The caption's text is fixed, so it is not kept in a member.
std::vector<std::shared_ptr<ui::View>> fareViewFile() {
    double w = MainScreen::bounds().width() - 40;
    auto fare = KXTaxiPriceView::create(gfx::Rect{0, 0, w, 90});
    fare->setBackgroundColor(gfx::Color::white());
    fare->addSubview(designLabel(gfx::Rect{15, 12, 100, 26}, 16, gfx::Color::whiteLevel(0.3), "车费合计"));
    fare->totalFee = designLabel(gfx::Rect{w - 175, 10, 160, 30}, 22, gfx::Color::rgb255(255, 59, 84));
    fare->totalFee->setTextAlignment(gfx::TextAlignment::Right);
    fare->addSubview(fare->totalFee);
    fare->awakeFromNib();
    return {fare};
}

}  // namespace

void defineTaxiInterfaceFiles() {
    static bool defined = false;
    if (defined) return;
    defined = true;
    // The builders themselves are passed, not finished views. Each name must equal the one used
    // for loading.
    InterfaceFile::define("KXTaxiAlertView", taxiAlertFile);
    InterfaceFile::define("KXTaxiResponseInfoView", driverPanelFile);
    InterfaceFile::define("KXTaxiPriceView", fareViewFile);
}

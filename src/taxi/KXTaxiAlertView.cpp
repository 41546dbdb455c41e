/*
 * Loads the alert from its interface file, styles it and fades it in and out over the key window.
 * A caller takes one from instanceView, sets the callbacks and calls show; either button then
 * leads to dismiss.
 */
#include "taxi/KXTaxiAlertView.h"

#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "taxi/TaxiInterfaceFiles.h"

KXTaxiAlertView::KXTaxiAlertView(const gfx::Rect& frame) : CCNibLoadView(frame) {}

std::shared_ptr<KXTaxiAlertView> KXTaxiAlertView::instanceView() {
    // The definitions must be in place before instanciate looks for the interface file.
    defineTaxiInterfaceFiles();
    return CCNibLoadView::instanciate<KXTaxiAlertView>();
}

void KXTaxiAlertView::awakeFromNib() {
    mainTitleLabel->setFont(gfx::Font::system(14 * MainScreen::factor()));
    secondBtn->setBackgroundImageForState(gfx::imageNamed("btn_car_active").stretchable(5, 10),
                                          ui::ControlStateBit::Normal);
    firstBtn->setBackgroundImageForState(gfx::imageNamed("btn_car_inActive").stretchable(5, 10),
                                         ui::ControlStateBit::Normal);
    auto weak = weakSelf<KXTaxiAlertView>();
    firstBtn->addTarget(self<KXTaxiAlertView>(), &KXTaxiAlertView::fisrtBtnClick, ui::ControlEvent::TouchUpInside);
    secondBtn->addTarget(self<KXTaxiAlertView>(), &KXTaxiAlertView::secondBtnClick, ui::ControlEvent::TouchUpInside);
}

void KXTaxiAlertView::layoutSubviews() {
    CCNibLoadView::layoutSubviews();
    // A view built with the constructor alone has no box.
    if (!boxView) return;
    auto b = bounds();
    auto f = boxView->frame();
    // A 280 wide box in a 320 wide view gets x = 20.
    boxView->setFrame({(b.width() - f.width()) / 2, (b.height() - f.height()) / 2, f.width(), f.height()});
}

void KXTaxiAlertView::show() {
    // A repeated show adds no second copy but starts the fade again from zero.
    if (!superview()) {
        setFrame(MainScreen::bounds());
        if (auto window = MainScreen::keyWindow()) window->addSubview(self<KXTaxiAlertView>());
    }
    // A frame equal to the one loaded asks for no layout: centre the box now.
    setNeedsLayout();
    layoutIfNeeded();
    setAlpha(0);
    ui::View::animate(0.3, [this] { setAlpha(1); });
}

void KXTaxiAlertView::dismiss() {
    // Removal may drop the window's reference, so this one keeps the view alive until the fade has
    // ended.
    auto keep = self<KXTaxiAlertView>();
    ui::View::animate(
        0.3, [this] { setAlpha(0); }, [keep](bool) { keep->removeFromSuperview(); });
}

void KXTaxiAlertView::fisrtBtnClick(ui::Control&) {
    // Calling an empty std::function throws, so a button without a callback just dismisses.
    if (firstBlock) firstBlock();
    dismiss();
}

void KXTaxiAlertView::secondBtnClick(ui::Control&) {
    if (secondBlock) secondBlock();
    dismiss();
}

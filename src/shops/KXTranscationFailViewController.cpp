/*
 * Builds the page for a failed transaction, with a reason and a button that returns to the code
 * reader. loadView creates the views and viewDidLoad fills them, so errorMsg has to be set before
 * the view loads; a later change does not reach the label.
 */
#include "shops/KXTranscationFailViewController.h"

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "shops/KXQRCodeReaderViewController.h"

void KXTranscationFailViewController::loadView() {
    auto screen = MainScreen::bounds();
    double W = screen.width();
    auto v = ui::View::create(gfx::Rect{0, 0, W, screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    auto head = ui::Label::create(gfx::Rect{20, 40, W - 40, 24});
    head->setFont(gfx::Font::boldSystem(18));
    head->setTextAlignment(gfx::TextAlignment::Center);
    head->setText("交易失败");
    v->addSubview(head);
    errorMsgLabel = ui::Label::create(gfx::Rect{30, 84, W - 60, 60});
    errorMsgLabel->setFont(gfx::Font::system(15));
    errorMsgLabel->setTextColor(gfx::Color::whiteLevel(0.4));
    errorMsgLabel->setTextAlignment(gfx::TextAlignment::Center);
    // Zero means no line limit, so a longer reason wraps within the 60 points of height.
    errorMsgLabel->setNumberOfLines(0);
    v->addSubview(errorMsgLabel);
    reScan = ui::Button::createWithType(ui::ButtonType::Custom);
    reScan->setFrame({20, 170, W - 40, 40});
    reScan->setTitleForState("重新扫描", ui::ControlStateBit::Normal);
    v->addSubview(reScan);
}

void KXTranscationFailViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("交易结果");
    errorMsgLabel->setText(errorMsg.value_or(""));
    reScan->setBackgroundImageForState(kitImage("sm_success04").stretchable(5, 4), ui::ControlStateBit::Normal);
    reScan->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    // The button belongs to this screen; a strong capture in its action would make the two keep
    // each other alive.
    auto weak = weakSelf<KXTranscationFailViewController>();
    reScan->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->reScanAction();
    });
}

void KXTranscationFailViewController::reScanAction() {
    auto nav = navigationController();
    if (!nav) return;
    // Searches from the bottom of the stack, so the lowest reader wins and the screens above it
    // go. With no reader in the stack the button does nothing.
    for (const auto& vc : nav->viewControllers())
        if (std::dynamic_pointer_cast<KXQRCodeReaderViewController>(vc)) {
            nav->popToViewController(vc.get(), false);
            return;
        }
}

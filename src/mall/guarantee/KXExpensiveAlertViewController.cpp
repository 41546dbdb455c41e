/*
 * Shows the picture that explains the price guarantee and leads from it to the claim form.
 * loadView builds the views; viewDidLoad then places the buttons and sends a request whose reply
 * names the picture's address. The picture is loaded from there, and the banner and scroll area
 * are resized to fit it. A failed reply, a missing address or a picture that does not load ends in
 * an alert whose button pops the screen. The order and product codes play no part here and are
 * just handed to the form.
 */
#include "mall/guarantee/KXExpensiveAlertViewController.h"

#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "mall/guarantee/KXExpensiveApplyViewController.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"

KXExpensiveAlertViewController::KXExpensiveAlertViewController() { setTitle("贵就赔"); }

KXExpensiveAlertViewController::~KXExpensiveAlertViewController() {
    // The completion passed to sendBusy captures a bare `this`, so the request must not outlive
    // the controller.
    if (expensiveRequest) expensiveRequest->cancel();
}

void KXExpensiveAlertViewController::loadView() {
    const auto screen = MainScreen::bounds();
    const double w = screen.width(), h = screen.height() - 64;
    auto v = ui::View::create(gfx::Rect{0, 0, w, h});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    // The picture scrolls above the bar; the buttons stay in the bar, in sight on any screen.
    constexpr double kBar = 53;
    scrollView = ui::ScrollView::create(gfx::Rect{0, 0, w, h - kBar});
    v->addSubview(scrollView);
    // Until the picture arrives the banner is as tall as the scroll area; viewDidLoad takes that
    // height as the content size, so there is nothing to scroll yet.
    bannerView = ui::ImageView::create(gfx::Rect{0, 0, w, h - kBar});
    scrollView->addSubview(bannerView);
    buttonBar = ui::View::create(gfx::Rect{0, h - kBar, w, kBar});
    buttonBar->setBackgroundColor(gfx::Color::white());
    auto rule = ui::View::create(gfx::Rect{0, 0, w, 0.5});
    rule->setBackgroundColor(gfx::Color::whiteLevel(0.85));
    buttonBar->addSubview(rule);
    v->addSubview(buttonBar);
    // The caps keep the edges of the background image unstretched while its middle fills the
    // button. Both buttons start at x 0 and get their place from placeButtons.
    auto button = [&](const char* title, const char* image, double cap, const gfx::Color& color) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->setFrame({0, 8, 120, 36});
        b->setTitleForState(std::string(title), ui::ControlStateBit::Normal);
        b->setTitleColorForState(color, ui::ControlStateBit::Normal);
        b->titleLabel()->setFont(gfx::Font::system(15));
        b->setBackgroundImageForState(gfx::imageNamed(image).resizable({cap, cap, cap, cap}),
                                      ui::ControlStateBit::Normal);
        buttonBar->addSubview(b);
        return b;
    };
    cancelBtn = button("取消", "g_btn_cancel", 5, gfx::Color::whiteLevel(0.3));
    cancelBtn->testId = "guarantee-cancel";
    submitBtn = button("我要申请", "g_btn_apply", 7, gfx::Color::white());
    submitBtn->testId = "guarantee-apply";
    // The controller owns the buttons and they hold these closures, so a strong capture would be a
    // cycle that keeps the controller alive.
    auto weak = weakSelf<KXExpensiveAlertViewController>();
    cancelBtn->addTarget(
        weak,
        [weak](ui::Control&) {
            if (auto s = weak.lock()) s->cancelAction();
        },
        ui::ControlEvent::TouchUpInside);
    submitBtn->addTarget(
        weak,
        [weak](ui::Control&) {
            if (auto s = weak.lock()) s->submitAction();
        },
        ui::ControlEvent::TouchUpInside);
}

void KXExpensiveAlertViewController::placeButtons() {
    const double w = buttonBar->bounds().width();
    // Centres the buttons at one and three quarters of the bar: at a width of 320 the centres are
    // 80 and 240, so the 120 wide buttons start at 20 and 180.
    for (auto [b, x] : {std::pair{cancelBtn, w / 4}, std::pair{submitBtn, w * 3 / 4}}) {
        gfx::Rect f = b->frame();
        b->setFrame({x - f.width() / 2, 8, f.width(), f.height()});
    }
}

void KXExpensiveAlertViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    const double w = view()->bounds().width();
    scrollView->setContentSize({w, bannerView->frame().height()});
    placeButtons();
    expensiveRequest = KXExpensiveExplainRequest::create();
    expensiveRequest->img_key = "guijiupei";
    sendBusy(expensiveRequest, self(), nullptr,
             [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
                 updateWithExplainResponse(result.as<KXExpensiveExplainResponse>(), error);
             });
}

void KXExpensiveAlertViewController::updateWithExplainResponse(const std::shared_ptr<KXExpensiveExplainResponse>& reply,
                                                               const std::optional<fnd::Error>& error) {
    // `reply` is tested before its status is read. The alert shows the error's domain when there
    // is an error, and the fixed text when only the reply is at fault.
    if (!reply || reply->status != 200 || error) {
        showAlert(error ? error->domain : std::string("获取贵就赔信息失败，请稍后再试"));
        return;
    }
    // A reply without info and one with an empty address both end up as an empty string, so a
    // single test below covers them.
    const std::string url = reply->expensiveInfo ? reply->expensiveInfo->img_key1() : std::string();
    if (url.empty()) {
        showAlert("获取贵就赔信息失败，请稍后再试");
        return;
    }
    KXLoadHubView::show();
    ui::ImageLoader::shared().loadImage(url, [weak = weakSelf<KXExpensiveAlertViewController>()](
                                                 const gfx::Image& image, const std::optional<fnd::Error>&) {
        // Dismissed before the weak check, so the loading view goes away even when the controller
        // is gone by then.
        KXLoadHubView::dismiss();
        auto self = weak.lock();
        if (!self) return;
        if (image.isNull()) return self->showAlert("获取贵就赔信息失败，请稍后再试");
        const double w = self->view()->bounds().width();
        // Keeps the picture's proportions at full width: 750 by 1500 on a 375 wide view gives a
        // height of 750. The content size needs the same height as the banner, or its lower part
        // could not be scrolled to.
        const double h = w / image.size().width * image.size().height;
        self->bannerView->setImage(image);
        self->bannerView->setFrame({0, 0, w, h});
        self->scrollView->setContentSize({w, h});
    });
}

void KXExpensiveAlertViewController::showAlert(const std::string& message) {
    auto alert = ui::AlertView::createWith("提示", message, {}, std::string("确定"));
    alert->showWithCompletion([weak = weakSelf<KXExpensiveAlertViewController>()](ui::AlertView&, int index) {
        if (auto self = weak.lock()) self->alertViewClickedButtonAtIndex(index);
    });
}

void KXExpensiveAlertViewController::alertViewClickedButtonAtIndex(int) {
    if (auto nav = navigationController()) nav->popViewController(true);
}

void KXExpensiveAlertViewController::cancelAction() {
    if (auto nav = navigationController()) nav->popViewController(true);
}

// The codes are copied over before the push; the form reads them when it sends the claim.
void KXExpensiveAlertViewController::submitAction() {
    auto form = KXExpensiveApplyViewController::create();
    form->orderCode = orderCode;
    form->productCode = productCode;
    form->productSKUCode = productSKUCode;
    if (auto nav = navigationController()) nav->pushViewController(form, true);
}

/*
 * Shows a web page and, once it has finished loading, adds a bar with an upgrade button below it.
 * loadView() leaves a strip free at the bottom, viewDidLoad() starts the load, and
 * webViewDidFinishLoad() fills the strip. Until a load finishes, the strip stays empty.
 */
#include "account/membership/KXBenefitViewController.h"

#include "account/LoginV2Widgets.h"
#include "account/membership/KXUpdateToOfficialUserViewController.h"
#include "core/Constants.h"
#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr const char* kPageName = "PageKXBenefitViewController";
constexpr double kBottomSpace = 54;
}  // namespace

std::string KXBenefitViewController::pageURL() { return kMobileSiteBase() + "/index.php?app=users&act=welfare"; }

void KXBenefitViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    auto b = v->bounds();
    webView = ui::WebView::create(gfx::Rect{0, 0, b.width(), b.height() - kBottomSpace});
    v->addSubview(webView);
}

void KXBenefitViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kPageName;
    setTitle("会员权益");
    // Set before the request goes out, since the bar depends on hearing that the load finished.
    webView->setDelegate(std::weak_ptr<ui::WebViewDelegate>(self<KXBenefitViewController>()));
    webView->loadRequest(pageURL());
}

void KXBenefitViewController::startAction() {
    auto form = KXUpdateToOfficialUserViewController::create();
    if (auto nav = navigationController()) nav->pushViewController(form, true);
}

void KXBenefitViewController::webViewDidFinishLoad(ui::WebView&) {
    // A later load in the page (a link, a reload) finishes again; one bar is enough.
    if (bottomBar_.lock()) return;
    auto b = view()->bounds();
    double w = b.width();
    // Starts where the web view ends: in a view 504 high both meet at 450 (504 - 54).
    auto bar = ui::View::create(gfx::Rect{0, b.height() - kBottomSpace, w, 44});
    bar->setBackgroundColor(gfx::Color::white());
    auto start = LoginV2Button("升级为付费会员", {24, 5, w - 48, 44});
    start->testId = "benefit-upgrade";
    // The button sits in this controller's own view, so a strong capture would keep the two alive
    // through each other.
    auto weak = weakSelf<KXBenefitViewController>();
    start->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->startAction();
    });
    bar->addSubview(start);
    view()->addSubview(bar);
    // Held weakly because the view owns the bar; if the view goes, the check above lets a new bar
    // be built.
    bottomBar_ = bar;
}

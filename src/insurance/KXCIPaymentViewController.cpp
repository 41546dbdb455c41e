/*
 * Shows the insurer's payment page in a web view and restricts where that view may go. Each
 * address the view asks about passes through mayLoad, which compares it with the configured base,
 * while the load callbacks show and remove the loading view. The done button leaves the flow
 * through cityBtnAction, and pageFrom decides where to. paymentURL has to be set before the view
 * loads, as it is read once in viewDidLoad.
 */
#include "insurance/KXCIPaymentViewController.h"

#include "insurance/KXCIOrderListViewController.h"
#include "kit/MainScreen.h"
#include "kit/loading/KXLoadHubView.h"
#include "platform/foundation/Settings.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

namespace {
// The insurer's payment pages live under this address (a setting of the deployment).
std::string insurerPayBase() { return fnd::Settings::shared().text("carInsurerPayBase"); }

std::string lowered(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

KXCIPaymentViewController::KXCIPaymentViewController() {
    pageName = "PageKXCIPaymentViewController";
    setTitle("支付订单");
}

KXCIPaymentViewController::~KXCIPaymentViewController() {
    // The loading view is not owned by this screen, so leaving in the middle of a load has to
    // dismiss it here.
    KXLoadHubView::dismiss();
    if (webView) webView->stopLoading();
}

bool KXCIPaymentViewController::mayLoad(const std::string& url) {
    // Text without a colon is taken whole and so matches neither accepted scheme; "about:blank"
    // gives "about" and is refused too.
    std::string scheme = lowered(url.substr(0, url.find(':')));
    if (scheme == "objc") return false;
    if (scheme != "http" && scheme != "https") return false;
    std::string base = insurerPayBase();
    // With no base configured nothing may load. The prefix must match exactly, including case, and
    // an address shorter than the base fails as well.
    if (base.empty() || url.compare(0, base.size(), base) != 0) return false;
    // "…/insurer" must not let "…/insurer-fake" through.
    if (url.size() > base.size() && base.back() != '/') {
        char next = url[base.size()];
        if (next != '/' && next != '?' && next != '#') return false;
    }
    // Nor may its path step up out of the insurer's pages ("..", also written "%2e%2e" or with "\\").
    std::string path = lowered(url.substr(base.size(), url.find_first_of("?#", base.size()) - base.size()));
    // The path is already in lower case, so "%2E" is found too. Each replacement shortens the
    // text, so the loop comes to an end.
    for (size_t at; (at = path.find("%2e")) != std::string::npos;) path.replace(at, 3, ".");
    for (auto& c : path)
        if (c == '\\') c = '/';
    // With a slash at both ends, one search also finds ".." as the first or last step: "/a/.."
    // becomes "//a/../" and is refused, while "/a..b" passes. The query is not part of this text.
    path = "/" + path + "/";
    return path.find("/../") == std::string::npos;
}

void KXCIPaymentViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void KXCIPaymentViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    auto v = view();
    auto weak = weakSelf<KXCIPaymentViewController>();
    webView = ui::WebView::create(v->bounds());
    webView->scalesPageToFit = true;
    // Set before loadRequest below, so that the address check and the loading view are in place
    // for the first page.
    webView->setDelegate(std::weak_ptr<ui::WebViewDelegate>(self<KXCIPaymentViewController>()));
    webView->testId = "ci.insurerPage";
    v->addSubview(webView);

    doneBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    doneBtn->setFrame({0, 0, 58, 32});
    doneBtn->setBackgroundImageForState(gfx::imageNamed("sp_btn_normal").stretchable(5, 5),
                                        ui::ControlStateBit::Normal);
    doneBtn->titleLabel()->setFont(gfx::Font::system(13));
    doneBtn->setTitleForState(std::string("完成"), ui::ControlStateBit::Normal);
    doneBtn->setTitleColorForState(gfx::Color::rgb255(51, 51, 51), ui::ControlStateBit::Normal);
    doneBtn->testId = "ci.paymentDone";
    doneBtn->addTarget(
        weak,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->cityBtnAction();
        },
        ui::ControlEvent::TouchUpInside);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(doneBtn));

    if (!paymentURL.empty()) webView->loadRequest(paymentURL);
}

bool KXCIPaymentViewController::webViewShouldStartLoad(ui::WebView&, const std::string& url, ui::WebNavigationType) {
    return mayLoad(url);
}

void KXCIPaymentViewController::webViewDidStartLoad(ui::WebView&) { KXLoadHubView::show(); }
void KXCIPaymentViewController::webViewDidFinishLoad(ui::WebView&) { KXLoadHubView::dismiss(); }
// Dismisses just as a finished load does, otherwise a failed page would leave the loading view up.
void KXCIPaymentViewController::webViewDidFailLoad(ui::WebView&, const fnd::Error&) { KXLoadHubView::dismiss(); }

void KXCIPaymentViewController::cityBtnAction() {
    auto nav = navigationController();
    if (!nav) return;
    if (pageFrom == 1) {
        // Looks for the list among the screens on the stack, since other screens may lie between
        // it and this one.
        for (const auto& screen : nav->viewControllers())
            if (auto list = std::dynamic_pointer_cast<KXCIOrderListViewController>(screen)) {
                // The list still holds the orders from before the payment, so it is fetched again
                // before it comes back into view.
                list->reloadOrderData();
                nav->popToViewController(list.get(), true);
                return;
            }
        // Reached when the stack holds no order list.
        nav->popToRootViewController(true);
    } else if (pageFrom == 0) {
        nav->popToRootViewController(true);
    }
}

/*
 * Shows the result of scanning a billiards table and lets the member open a free one. viewDidLoad
 * picks the title and content from `type`, so type and table info must be set before the view
 * loads, and the ids before the button is tapped. Only type 1 builds the table details and the
 * confirm button; a tap runs openBtnAction, openTheTable and, after a successful reply,
 * openSuccessView. The tip shown there leads to the root screen by its tap, by back or by a
 * 5-second timer, all through returnToRoot, which takes a held billiardTisView as the sign that
 * the return is still due.
 */
#include "local/billiards/BilliardsScanInfoViewController.h"

#include "HttpKit/Local/LocalHosts.h"
#include "HttpKit/Local/LocalReply.h"
#include "core/views/ImageAddition.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/EaseBlankPageView.h"
#include "kit/loading/ViewCommonPages.h"
#include "local/billiards/BilliardsTexts.h"
#include "local/common/AdaptiveFont.h"
#include "local/common/HexColor.h"
#include "platform/foundation/Queue.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Overlay.h"

BilliardsScanInfoViewController::BilliardsScanInfoViewController() { pageName = "PageBilliardsScanInfoViewController"; }

BilliardsScanInfoViewController::~BilliardsScanInfoViewController() {
    // The request is null until the first attempt to open the table; one still under way is
    // cancelled with the screen.
    if (openTableRequest) openTableRequest->cancel();
}

void BilliardsScanInfoViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::white());
    // Type 1 with a merchant name shows that name and type 4 its own text; the rest keep this
    // default, as does type 1 when the name is missing or empty.
    std::string title = "球台信息";
    if (type == 1 && billiardsTableInfo && billiards::hasText(billiardsTableInfo->MerchantName))
        title = *billiardsTableInfo->MerchantName;
    if (type == 4) title = "二维码已失效";
    setTitle(title);
    // A hall's name is longer than the bar's title room: it is drawn smaller to fit whole.
    auto titleLabel = ui::Label::create(gfx::Rect{0, 0, 200, 44});
    titleLabel->setFont(gfx::Font::boldSystem(18));
    titleLabel->adjustsFontSizeToFitWidth = true;
    titleLabel->setTextAlignment(gfx::TextAlignment::Center);
    titleLabel->setTextColor(navBarTitleColor().value_or(gfx::Color::black()));
    titleLabel->setText(title);
    navigationItem()->setTitleView(titleLabel);
    // The blank pages carry no reload button: no data, no error, no action.
    auto blank = [this](int kind) {
        configBlankPageHasDataHasErrorReloadButtonBlock(*view(), kind, false, std::nullopt, nullptr);
    };
    switch (type) {
        case 1:
            setupUserInterface();
            break;
        case 2:
            blank(EaseBlankPageType::TableInUse);
            break;
        case 3:
            blank(EaseBlankPageType::TableDisabled);
            break;
        case 4:
            blank(EaseBlankPageType::TableCodeExpired);
            break;
        // An unlisted type, such as the initial 0, leaves a white page with just the title.
        default:
            break;
    }
}

void BilliardsScanInfoViewController::setupUserInterface() {
    auto v = view();
    const double w = v->bounds().width();
    const double screenW = MainScreen::bounds().width();
    // Centred across the view, with the top scaled from a 375-point-wide screen: 375 gives y =
    // 110, 320 gives 110 * 320 / 375, about 93.9. The 120-point size stays fixed.
    auto logo = ui::ImageView::create(gfx::Rect{(w - 120) / 2, 110 * screenW / 375, 120, 120});
    logo->setImage(kitImage("logo"));
    v->addSubview(logo);

    // Without table info a default one stands in, so the reads below need no null check.
    auto info = billiardsTableInfo ? billiardsTableInfo : std::make_shared<BilliardsTableInfo>();
    // Places one centred, wrapping label at y and returns it, so that the next label can start
    // from its lower edge. The text is measured at its final width; an empty text gets height 0,
    // and the labels below move up while the gaps between them stay.
    auto centred = [&](double y, double size, const char* hex, const std::string& text) {
        auto label = ui::Label::create(gfx::Rect{10, y, w - 20, 20});
        label->setFont(gfx::Font::system(size));
        label->setTextColor(colorFromHexText(hex));
        label->setTextAlignment(gfx::TextAlignment::Center);
        label->setNumberOfLines(0);
        label->setText(text);
        auto fit = label->sizeThatFits({w - 20, 1000});
        label->setFrame({10, y, w - 20, text.empty() ? 0 : fit.height});
        v->addSubview(label);
        return label;
    };
    merchantLabel = centred(logo->frame().maxY() + adaptiveFontSize({40, 60, 80}), 15, "343434",
                            billiards::textOr(info->MerchantName));
    tableLabel = centred(merchantLabel->frame().maxY() + 15, 25, "343434", billiards::textOr(info->TableName));
    // With both rates 0 neither the caption nor a rate is shown.
    const std::string rate = billiards::rateText(info->RateByHour, info->RateCoupon);
    rateTitleLabel = centred(tableLabel->frame().maxY() + adaptiveFontSize({20, 25, 30}), 14, "b80000",
                             rate.empty() ? std::string() : "收费标准");
    rateLabel = centred(rateTitleLabel->frame().maxY() + 10, 14, "b80000", rate);

    openBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    openBtn->setFrame({0, v->bounds().height() - 50, w, 50});
    openBtn->autoresizingMask = ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleWidth;
    openBtn->setFont(gfx::Font::system(17));
    openBtn->setTitleForState("确认开台", ui::ControlStateBit::Normal);
    openBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    openBtn->setBackgroundImageForState(imageWithColor(colorFromHexText("0xb80000")), ui::ControlStateBit::Normal);
    openBtn->testId = "billiards.open";
    // The button is a member of the screen, so a strong capture here would keep the screen alive
    // through its own button.
    openBtn->addAction(ui::ControlEvent::TouchUpInside,
                       [weak = weakSelf<BilliardsScanInfoViewController>()](ui::Control&) {
                           if (auto me = weak.lock()) me->openBtnAction();
                       });
    v->addSubview(openBtn);
}

void BilliardsScanInfoViewController::openBtnAction() {
    // Disabled before sending, so a second tap can't start another call meanwhile; the busy
    // callback in openTheTable enables it again.
    if (openBtn) openBtn->setEnabled(false);
    openTheTable();
}

void BilliardsScanInfoViewController::openTheTable() {
    if (openTableRequest) openTableRequest->cancel();
    openTableRequest = BilliardsOpenTableRequest::create();
    local::prepareEnvelope(*openTableRequest, BilliardsOpenTableRequest::url());
    openTableRequest->uId = billiards::memberId();
    openTableRequest->merId = merId;
    openTableRequest->btId = btId;
    openTableRequest->mobile = billiards::memberField(&KXUserInfo::mobilePhone);
    // The button comes back however the exchange ends.
    sendBusy(
        openTableRequest, self(),
        [this](bool busy) {
            if (!busy && openBtn) openBtn->setEnabled(true);
        },
        [this](const RequestResult& r, const std::optional<fnd::Error>&) {
            // No response, a reply that reports failure and a success are told apart in this
            // order; a failure shows the server's message, or the fixed text when there is none.
            if (!r.response) {
                ui::Hud::showToast("无法连接服务器");
                return;
            }
            if (!local::envelopeSucceeded(r.response->jsonDic)) {
                ui::Hud::showToast(local::envelopeMessage(r.response->jsonDic).value_or("获取球台信息失败"));
                return;
            }
            openSuccessView();
        });
}

void BilliardsScanInfoViewController::openSuccessView() {
    billiardTisView = BilliardTisView::create(view()->bounds(), billiardsTableInfo);
    std::weak_ptr<BilliardsScanInfoViewController> weak = weakSelf<BilliardsScanInfoViewController>();
    // One action serves all three ways back. It holds the screen weakly because the timer may fire
    // after the screen has gone, and then it does nothing.
    auto back = [weak] {
        if (auto me = weak.lock()) me->returnToRoot();
    };
    billiardTisView->BilliardsViewBlock = back;
    billiardTisView->show();
    // Back does what its tap does; a screen left otherwise takes the tip with it.
    ui::addOverlay(*this, billiardTisView, back);
    fnd::Queue::main().after(5.0, back);
}

void BilliardsScanInfoViewController::returnToRoot() {
    // Whichever of the tap and the 5-second return comes second finds the tip gone.
    if (!billiardTisView) return;
    // Dismissed first, while the pointer is still held; clearing it is what makes a later call
    // stop at the check above.
    billiardTisView->dismiss();
    billiardTisView.reset();
    if (auto nav = navigationController()) nav->popToRootViewController(true);
}

void BilliardsScanInfoViewController::backToRootViewController() {
    if (auto nav = navigationController()) nav->popToRootViewController(true);
}

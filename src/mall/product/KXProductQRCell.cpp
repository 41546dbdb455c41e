/*
 * A product page row with three buttons: QR code, share and praise. The first opens a popup, the
 * second is passed to the delegate, and the third sends a request whose outcome returns through
 * updatePraiseResult. That method brings the record, the button and the message to the member into
 * line. Cells have to come from create, which connects the buttons once a shared_ptr owns the
 * cell.
 */
#include "mall/product/KXProductQRCell.h"

#include "HttpKit/Product/KXMallApplaudRequest.h"
#include "core/KXAnalyticsBaseReq.h"
#include "core/KXAnalyticsManager.h"
#include "core/KXUserInfo.h"
#include "kit/AppShell.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "mall/product/KXProductPraiseAnimation.h"
#include "mall/product/KXProductQrcodeView.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"

// Lays the buttons out as three equal thirds of the screen's width. No actions are attached here,
// since weakSelf needs an owning shared_ptr, which does not exist during construction.
KXProductQRCell::KXProductQRCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    const double w = MainScreen::bounds().width() / 3;
    auto button = [&](double x, const char* title, const char* image, const char* id) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->setFrame({x, 2, w, 40});
        b->setTitleForState(title, ui::ControlStateBit::Normal);
        b->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
        b->setFont(gfx::Font::system(12));
        b->setImageForState(kitImage(image), ui::ControlStateBit::Normal);
        b->testId = id;
        contentView()->addSubview(b);
        return b;
    };
    qrcodeBtn = button(0, " 二维码", "icon_ewm", "productQR.code");
    shareBtn = button(w, " 朋友分享", "icon_share", "productQR.share");
    praiseBtn = button(2 * w, "0人喜欢", "applaud_norml", "productQR.praise");
    // Disabled is how the button shows a product already praised, so that state has its own
    // picture and keeps the black title.
    praiseBtn->setImageForState(kitImage("applaud_select"), ui::ControlStateBit::Disabled);
    praiseBtn->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Disabled);
    for (double x : {w, 2 * w}) {
        auto line = ui::ImageView::create(kitImage("productDetail_straightLine"));
        line->setFrame({x, 7, 1, 30});
        contentView()->addSubview(line);
    }
}

// Cancels a praise still under way and takes the indicator down, so it does not outlast the cell
// that put it up.
KXProductQRCell::~KXProductQRCell() {
    if (applaudReq_) applaudReq_->cancel();
    KXLoadHubView::dismiss();
}

std::shared_ptr<KXProductQRCell> KXProductQRCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<KXProductQRCell>(ui::TableViewCellStyle::Default, std::move(reuseIdentifier));
    cell->connect();
    return cell;
}

// The cell holds the buttons and they hold these actions, so the actions take the cell weakly to
// avoid a cycle. Call it once per cell: a second call would add every action again.
void KXProductQRCell::connect() {
    auto weak = weakSelf<KXProductQRCell>();
    qrcodeBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto s = weak.lock()) s->qrcodeAction();
    });
    shareBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto s = weak.lock()) s->shareEvent();
    });
    praiseBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto s = weak.lock()) s->praiseEvent();
    });
}

// Takes the praise state from the record, null included: the button is then enabled and shows a
// count of 0. The title is set for the normal state only, and the disabled state falls back to it.
void KXProductQRCell::setGoodsDetail(const std::shared_ptr<KXMallGoodsDetail>& detail) {
    goodsDetail_ = detail;
    praiseBtn->setEnabled(!detail || !detail->isPraise);
    praiseBtn->setTitleForState(detail && detail->hasFavorCount() ? detail->favorCount() + " 人喜欢" : "0人喜欢",
                                ui::ControlStateBit::Normal);
}

void KXProductQRCell::qrcodeAction() {
    sdk::SocialService::shared().event("v430_shangcheng_shangpinxiangqing_erweima_jishu");
    auto popup = KXProductQrcodeView::instanceView();
    popup->productId = goodsDetail_ ? goodsDetail_->productId : std::nullopt;
    popup->show();
}

void KXProductQRCell::shareEvent() {
    if (auto d = delegate.lock()) d->shareProduct();
}

// The tap is counted first, even for someone not logged in, who is then sent to the login view and
// has to tap again afterwards.
void KXProductQRCell::praiseEvent() {
    const std::string productId = goodsDetail_ ? goodsDetail_->productId.value_or("") : "";
    sdk::SocialService::shared().event("v430_shangcheng_shangpinxiangqing_xihuan_jishu", {{"ProudctID", productId}});
    auto user = KXUserInfo::getUserInfo();
    if (!user || !user->userId) {
        AppShell::shared().loadLoginView();
        return;
    }
    // One praise at a time: a second tap while one is out sends nothing.
    if (isLoading_ || !goodsDetail_) return;
    applaudReq_ = KXMallApplaudRequest::create();
    applaudReq_->goodsId = goodsDetail_->productId;
    applaudReq_->productName = goodsDetail_->productName;
    applaudReq_->userid = user->userId;
    // The reply handler holds the cell weakly, so a reply that arrives after the cell is gone
    // changes nothing.
    auto weak = weakSelf<KXProductQRCell>();
    // The busy state ends however the exchange ends (-1 and 918 included), so the button never
    // stays dead behind an indicator.
    sendBusy(
        applaudReq_, self<KXProductQRCell>(), [this](bool busy) { isLoading_ = busy; },
        [weak](const RequestResult& r, const std::optional<fnd::Error>& e) {
            auto s = weak.lock();
            if (!s) return;
            // There are three outcomes: status 200 without an error succeeds; another status with
            // code 100 becomes an upgrade alert; anything else, a missing reply included, is a
            // failure that may carry an error.
            auto reply = r.as<KXMallApplaudResponse>();
            if (reply && reply->status == 200 && !e) {
                s->updatePraiseResult(true, std::nullopt, std::nullopt);
            } else if (reply && reply->status != 200 && reply->code == 100) {
                // A refusal the member can act on (upgrade): its message, and nothing counted. One
                // that came without a message still says why, never an empty alert.
                s->updatePraiseResult(false, std::nullopt,
                                      fnd::hasLength(reply->rspDesc) ? *reply->rspDesc : kUpgradeNeeded);
            } else {
                s->updatePraiseResult(false, e, std::nullopt);
            }
        });
    // Reported outside the reply handler, so it does not depend on whether the praise is accepted.
    auto item = KXFeedbackItemInfo::create();
    item->item_code = goodsDetail_->productCode;
    item->category_code = goodsDetail_->categoryId;
    item->brand_code = goodsDetail_->brandId;
    // The price is added only when an SKU has been chosen.
    if (goodsDetail_->currentsSUK) item->vtr_price = goodsDetail_->currentsSUK->price;
    KXAnalyticsManager::create()->feedbackEventWithType({item}, "4");
}

const char* const KXProductQRCell::kUpgradeNeeded = "您还不是正式会员哦，升级正式会员享受无限优惠!";

// Brings the cell to rest after a praise. At most one message follows: a description wins over the
// animation, and the animation over the error toast. A failure with neither description nor error
// ends silently.
void KXProductQRCell::updatePraiseResult(bool success, const std::optional<fnd::Error>& error,
                                         const std::optional<std::string>& desc) {
    isLoading_ = false;
    KXLoadHubView::dismiss();
    // Success locks the button against a second praise; a failure leaves it open for another try.
    praiseBtn->setEnabled(!success);
    if (goodsDetail_) goodsDetail_->isPraise = success;
    if (success) {
        // Adds one to the count held as text: "12" becomes 13. Without a record the count starts
        // at 1.
        const int count = goodsDetail_ ? fnd::intValue(goodsDetail_->favorCount()) + 1 : 1;
        // The new count is also stored in the record, so setting the same record again shows it
        // and not the old number.
        if (goodsDetail_) goodsDetail_->setFavorCount(std::to_string(count));
        praiseBtn->setTitleForState(std::to_string(count) + "人喜欢", ui::ControlStateBit::Normal);
    }
    if (desc) {
        // The cell is the alert's delegate, so the answer arrives in
        // alertViewClickedButtonAtIndex.
        ui::AlertView::createWith("提示", *desc, weakSelf<KXProductQRCell>(), "取消", {"升级"})->show();
    } else if (success) {
        KXProductPraiseAnimation::showAnimationWithPoints(1);
    } else if (error) {
        ui::Hud::showToast(error->domain);
    }
}

// The upgrade button is the only other choice, so any index but the cancel one asks the delegate
// for the upgrade.
void KXProductQRCell::alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) {
    if (index == alert.cancelButtonIndex) return;
    if (auto d = delegate.lock()) d->memberUpgrad();
}

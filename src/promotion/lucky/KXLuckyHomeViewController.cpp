/*
 * Runs the entry page of the lucky draw: four buttons, a grid of prizes, and the state that
 * decides what the member may do next. viewDidLoad() builds the page and then sends separate
 * requests for prizes, the member's status and the current lottery; sending one again cancels the
 * earlier one of its kind. luckyCount, useLuckyCount and currLuckyResult together choose both the
 * picture on the member's button and the screen it opens. The draw screen reports back through
 * didRecvCard() or didUpdateLuckyStatus(), which bring that state up to date.
 */
#include "promotion/lucky/KXLuckyHomeViewController.h"

#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "core/views/ImageAddition.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "promotion/lucky/KXLuckyCardListViewController.h"
#include "promotion/lucky/KXLuckyResultViewController.h"
#include "promotion/lucky/KXLuckyRuleViewController.h"
#include "promotion/lucky/LuckyUi.h"

KXLuckyPrizeView::KXLuckyPrizeView(const gfx::Rect& frame) : ui::View(frame) {
    // Frames go through lucky::scaled(), but font sizes and line spacing do not, so they are
    // multiplied by hand.
    const double f = MainScreen::factor();
    gradeView = lucky::imageView(lucky::scaled(46, 0, 42, 14), {});
    pictureView = lucky::imageView(lucky::scaled(10, 18, 115, 75), {});
    pictureView->contentMode = ui::ContentMode::ScaleAspectFit;
    // Two lines of 12-point text need 35 points at the font's own spacing: closer lines keep both
    // inside the room between the picture and the price strip.
    nameLab = lucky::label(lucky::scaled(10, 91, 115, 31), "", 12 * f, false);
    nameLab->setNumberOfLines(2);
    nameLab->setLineSpacing(-4 * f);
    nameLab->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    // The price label sits inside the strip, so its frame is relative to the strip and moves with
    // it.
    auto strip = lucky::imageView(lucky::scaled(0, 122, 135, 14), gfx::imageNamed("kj_img_info").stretchable(10, 6));
    priceLab =
        lucky::label(lucky::scaled(10, 0, 115, 12), "", 12 * f, false, gfx::TextAlignment::Center, gfx::Color::black());
    strip->addSubview(priceLab);
    // Order matters: the picture ends at 93 and the name starts at 91, so the name must be added
    // later to lie on top.
    for (auto& v : std::vector<std::shared_ptr<ui::View>>{gradeView, pictureView, nameLab, strip}) addSubview(v);
}

void KXLuckyPrizeView::setPrize(const std::shared_ptr<KXLuckyPrize>& prize) {
    // Compares pointers, not contents: a prize changed in place and set again is not redrawn.
    if (prize == prize_) return;
    prize_ = prize;
    // A null prize is remembered, but the views keep what they last showed.
    if (!prize) return;
    auto badge = lucky::badgeName(prize->prizeGrade);
    // A grade without a badge gets an empty image, which clears the badge of an earlier prize.
    gradeView->setImage(badge ? imageWithNamedAutoLayout(*badge) : gfx::Image{});
    nameLab->setText(prize->prizeName.value_or(""));
    // A price of "100" reads "价格:100现金券"; without a price only the fixed words remain.
    priceLab->setText("价格:" + prize->prizePrice.value_or("") + "现金券");
    ui::ImageLoader::shared().setImage(pictureView, prize->prizeImage.value_or(""),
                                       gfx::imageNamed("url_image_loading"));
}

// Assumes one draw until the status reply brings the real number, so while useLuckyCount is 0 a
// tap opens the draw.
KXLuckyHomeViewController::KXLuckyHomeViewController() { luckyCount = 1; }

KXLuckyHomeViewController::~KXLuckyHomeViewController() {
    // Any of the three may still be null if the view never loaded.
    if (statusReq_) statusReq_->cancel();
    if (prizeReq_) prizeReq_->cancel();
    if (listReq_) listReq_->cancel();
    // A lottery load started by a tap shows the overlay, and it must not outlive the screen that
    // asked for it.
    KXLoadHubView::dismiss();
}

void KXLuckyHomeViewController::loadView() {
    auto screen = MainScreen::bounds();
    setView(ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64}));
}

void KXLuckyHomeViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("抓一票大的");
    const double f = MainScreen::factor();
    scroll_ = ui::ScrollView::create(view()->bounds());
    scroll_->setBackgroundColor(gfx::Color::rgb255(6, 28, 70));
    // Only a starting size; updatePrizeViews() sets the real one once the prize reply is in.
    scroll_->setContentSize({320 * f, 985 * f});
    scroll_->testId = "lucky.home";
    view()->addSubview(scroll_);
    top_ = lucky::imageView(lucky::scaled(0, 0, 320, 247), imageWithNamedAutoLayout("kj_i_top"));
    scroll_->addSubview(top_);
    bottom_ = lucky::imageView(lucky::scaled(0, 416, 320, 100), imageWithNamedAutoLayout("kj_i_bottom"));
    auto note = lucky::label({}, "*本活动与苹果公司无关", 14, false);
    note->setNumberOfLines(0);
    auto size = note->sizeThatFits({view()->bounds().width() - 10, 30});
    const double bandW = bottom_->frame().width(), bandH = bottom_->frame().height();
    note->setFrame({(bandW - size.width - 10) / 2, bandH - 20, size.width, size.height});
    bottom_->addSubview(note);
    scroll_->addSubview(bottom_);
    // One row describes one button. The member pointer lets a single loop wire them all, so a
    // further button needs only a further row.
    struct Entry {
        const char* picture;
        double x, y;
        void (KXLuckyHomeViewController::*action)();
        const char* id;
    };
    const Entry entries[] = {{"kj_i2", 19, 120, &KXLuckyHomeViewController::checkMyCardAction, "lucky.mycards"},
                             {"kj_i3", 179, 120, &KXLuckyHomeViewController::checkGameRule, "lucky.rules"},
                             {"kj_i5", 19, 230, &KXLuckyHomeViewController::checkOtherPlayer, "lucky.others"},
                             {"kj_i4", 179, 230, &KXLuckyHomeViewController::checkWinner, "lucky.winners"}};
    auto weak = weakSelf<KXLuckyHomeViewController>();
    for (const auto& e : entries) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->setFrame(lucky::scaled(e.x, e.y, 113, 81));
        b->setImageForState(imageWithNamedAutoLayout(e.picture), ui::ControlStateBit::Normal);
        b->testId = e.id;
        // Copied because e refers into an array that is gone when viewDidLoad() returns, long
        // before a tap.
        auto action = e.action;
        b->addAction(ui::ControlEvent::TouchUpInside, [weak, action](ui::Control&) {
            if (auto self = weak.lock()) ((*self).*action)();
        });
        scroll_->addSubview(b);
        // Only this button changes its picture later, in checkMyCardImage(), so it is the one
        // kept.
        if (action == &KXLuckyHomeViewController::checkMyCardAction) myCardBtn = b;
    }
    scroll_->addSubview(lucky::imageView(lucky::scaled(0, 350, 320, 66), imageWithNamedAutoLayout("kj_i_bt")));
    loadPrize();
    checkCurrentLuckyStatus();
    // No completion means this load runs without the overlay and opens nothing when it ends.
    loadLuckyList(nullptr);
}

void KXLuckyHomeViewController::loadPrize() {
    if (prizeReq_) prizeReq_->cancel();
    prizeReq_ = KXLuckyPrizeReq::create();
    prizeReq_->version = kLotteryVersion;
    prizeReq_->actType = "findLotteyPrizes";
    prizeReq_->lotteryCode = kLotteryCode;
    prizeReq_->page = "1";
    prizeReq_->pageSize = "10";
    auto weak = weakSelf<KXLuckyHomeViewController>();
    sendBusy(
        prizeReq_, self(), [](bool) {},
        [weak](const RequestResult& r, const std::optional<fnd::Error>& e) {
            if (auto self = weak.lock()) self->updatePrizeWithResultError(r, e);
        });
}

void KXLuckyHomeViewController::updatePrizeWithResultError(const RequestResult& result,
                                                           const std::optional<fnd::Error>&) {
    auto reply = result.as<KXLuckyPrizeResp>();
    // The error is not looked at: a failed load gives an empty list, which clears the tiles and
    // shrinks the page.
    prizesList = reply ? reply->prizeList : std::vector<std::shared_ptr<KXLuckyPrize>>{};
    updatePrizeViews();
}

void KXLuckyHomeViewController::updatePrizeViews() {
    // The scroll view holds the tiles as well, so clearing the vector alone would leave the old
    // ones on screen.
    for (auto& t : tiles_) t->removeFromSuperview();
    tiles_.clear();
    const double f = MainScreen::factor();
    for (size_t k = 0; k < prizesList.size(); ++k) {
        // Two columns, filled row by row: prize 3 is in column 1 of row 1, at x 168 and y 585
        // before scaling.
        auto tile = KXLuckyPrizeView::create(
            lucky::scaled(18 + 150.0 * static_cast<double>(k % 2), 440 + 145.0 * static_cast<double>(k / 2), 135, 148));
        tile->setPrize(prizesList[k]);
        tile->testId = "lucky.prize." + std::to_string(k);
        scroll_->addSubview(tile);
        tiles_.push_back(tile);
    }
    // Uses the last prize's row: five or six prizes both give row 2, so 440 + 290 + 250 = 980
    // before scaling. The empty case must be split off first, as size() - 1 would wrap round on
    // zero.
    double height =
        prizesList.empty() ? 250 * f : (440 + 145.0 * static_cast<double>((prizesList.size() - 1) / 2) + 250) * f;
    // Never shorter than the view, so that with few prizes the bottom band still sits at the lower
    // edge.
    height = std::max(height, view()->bounds().height());
    scroll_->setContentSize({320 * f, height});
    // The band takes the last 100 points. At a height of 980 it starts at 880, just below the
    // third row of tiles, which ends at 878.
    bottom_->setFrame({0, height - 100 * f, 320 * f, 100 * f});
}

void KXLuckyHomeViewController::checkCurrentLuckyStatus() {
    if (statusReq_) statusReq_->cancel();
    statusReq_ = KXLuckyCheckStatusReq::create();
    if (auto user = KXUserInfo::getUserInfo()) statusReq_->userId = user->userId.value_or("");
    statusReq_->version = kLotteryVersion;
    statusReq_->actType = "userLotteryRule";
    statusReq_->lotteryCode = kLotteryCode;
    statusReq_->lotteryTypeCode = kLotteryType;
    auto weak = weakSelf<KXLuckyHomeViewController>();
    sendBusy(
        statusReq_, self(), [](bool) {},
        [weak](const RequestResult& r, const std::optional<fnd::Error>& e) {
            auto self = weak.lock();
            auto reply = r.as<KXLuckyCheckStatusResp>();
            // A failed check changes nothing and shows nothing: the counts and the hand from
            // before stay in force.
            if (!self || e || !reply) return;
            self->luckyCount = fnd::longLongValue(reply->lotteryNumber.value_or(""));
            self->useLuckyCount = fnd::longLongValue(reply->usedNumber.value_or(""));
            // The last hand in the reply counts as the current one; an empty list clears any hand
            // kept so far.
            self->currLuckyResult = reply->userCardList.empty() ? nullptr : reply->userCardList.back();
            self->alertMsg = reply->alertMsg.value_or("");
            // Runs last, because it reads the counts and the hand set above.
            self->checkMyCardImage();
        });
}

void KXLuckyHomeViewController::loadLuckyList(std::function<void()> completion) {
    if (listReq_) listReq_->cancel();
    listReq_ = KXLuckyListReq::create();
    listReq_->version = kLotteryVersion;
    listReq_->lotteryCode = kLotteryCode;
    listReq_->lotteryTypeCode = kLotteryType;
    listReq_->actType = "findLotteries";
    listReq_->lotteryStatus = "1";
    listReq_->page = "1";
    listReq_->pageSize = "10";
    auto weak = weakSelf<KXLuckyHomeViewController>();
    BusyOptions options;
    // The overlay is shown only when a tap is waiting for the answer.
    options.showLoading = completion != nullptr;
    sendBusy(
        listReq_, self(), [](bool) {},
        [weak, completion](const RequestResult& r, const std::optional<fnd::Error>& e) {
            auto self = weak.lock();
            if (!self) return;
            // On an error the completion is not called, so a tap ends in this alert and opens no
            // screen; curLukcy keeps its earlier value.
            if (e) {
                lucky::alert(e->domain);
                return;
            }
            auto reply = r.as<KXLuckyListResp>();
            // A reply without lotteries sets curLukcy to null and the completion still runs, so
            // the screens opened from here must cope with null.
            self->curLukcy = reply && !reply->luckyList.empty() ? reply->luckyList.back() : nullptr;
            if (completion) completion();
        },
        options);
}

void KXLuckyHomeViewController::checkMyCardAction() {
    auto weak = weakSelf<KXLuckyHomeViewController>();
    // Loads the lottery afresh before choosing a screen, so the draw or result opens with current
    // data and not with what was there when the page loaded.
    loadLuckyList([weak] {
        if (auto self = weak.lock()) self->checkMyCard();
    });
}

void KXLuckyHomeViewController::checkMyCard() {
    auto nav = navigationController();
    // With one draw allowed and none used, the draw opens. With one used, the result opens if a
    // hand is known, and otherwise only a message appears.
    if (useLuckyCount < luckyCount) {
        auto draw = KXLuckyDrawViewController::create();
        draw->curLukcy = curLukcy;
        // Weak, because the draw screen only reports back and must not keep this one alive.
        draw->delegate = weakSelf<KXLuckyHomeViewController>();
        // The fields are set before the push, since the draw screen reads curLukcy while its view
        // loads.
        if (nav) nav->pushViewController(draw, true);
    } else if (!currLuckyResult) {
        // No reply key fills the message; an empty alert would tell the member nothing.
        lucky::alert(alertMsg.empty() ? "您本场的抓牌次数已用完" : alertMsg);
    } else {
        auto result = KXLuckyResultViewController::create();
        result->selectCards = currLuckyResult;
        result->luckyInfo = curLukcy;
        if (nav) nav->pushViewController(result, true);
    }
}

void KXLuckyHomeViewController::checkGameRule() {
    auto rules = KXLuckyRuleViewController::create();
    // May still be null if no lottery has arrived yet, because this button does not load one
    // first.
    rules->lukcy = curLukcy;
    if (auto nav = navigationController()) nav->pushViewController(rules, true);
}

void KXLuckyHomeViewController::checkOtherPlayer() {
    auto list = KXLuckyCardListViewController::create();
    // Null when the member holds no hand.
    list->mineCards = currLuckyResult;
    if (auto nav = navigationController()) nav->pushViewController(list, true);
}

void KXLuckyHomeViewController::checkWinner() {
    if (auto nav = navigationController()) nav->pushViewController(KXLuckyWinnerViewController::create(), true);
}

void KXLuckyHomeViewController::didRecvCard(const std::shared_ptr<KXLuckyStatusInfo>& hand) {
    currLuckyResult = hand;
    // Counted here without asking the host again: with one draw allowed the count goes from 0 to
    // 1, and the next tap opens the result.
    ++useLuckyCount;
    checkMyCardImage();
}

// Here it is not known whether a draw was used, so the host is asked and nothing is counted
// locally.
void KXLuckyHomeViewController::didUpdateLuckyStatus() { checkCurrentLuckyStatus(); }

void KXLuckyHomeViewController::checkMyCardImage() {
    // The button does not exist until viewDidLoad() has run.
    if (!myCardBtn) return;
    // Matches the case in which checkMyCard() opens the result. Draws used up without a known hand
    // keep the normal picture, since a tap then only brings a message.
    const bool spent = useLuckyCount >= luckyCount && currLuckyResult;
    myCardBtn->setImageForState(imageWithNamedAutoLayout(spent ? "kj_i2b" : "kj_i2"), ui::ControlStateBit::Normal);
}

/*
 * Shows a 52-card deck with the member's cards taken out into a face-up row, over a panel with one
 * of three states: the drawing time, no prize, or the prize won. viewDidLoad builds the views from
 * the selectCards and luckyInfo the opener set, fills the panel, then asks the server for the
 * member's cards. A reply without an error replaces selectCards and fills the panel again.
 * checkReq holds the one current request, which a new load, leaving the screen or destruction
 * cancels.
 */
#include "promotion/lucky/KXLuckyResultViewController.h"

#include <algorithm>

#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "core/views/ImageAddition.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "promotion/lucky/LuckyUi.h"

KXLuckyResultViewController::~KXLuckyResultViewController() {
    if (checkReq) checkReq->cancel();
}

void KXLuckyResultViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto scroll = ui::ScrollView::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    const auto size = scroll->bounds().size;
    // The layout needs 504 points of height. A 480-point screen gives a 416-point view, so the
    // content becomes 320 x 504 and scrolls; a 568-point screen gives exactly 504 and keeps the
    // view's own size.
    scroll->setContentSize(size.height < 504 ? gfx::Size{320, 504} : size);
    scroll->testId = "lucky.result";
    setView(scroll);
}

void KXLuckyResultViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    // The order matters: updateView writes to timeBgView and timeView, which initView creates, and
    // the reply to loadCardData runs updateView again.
    initView();
    updateView();
    loadCardData();
}

void KXLuckyResultViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    if (checkReq) checkReq->cancel();
    checkReq.reset();
    // The loading hub must not stay up once its request has been cancelled.
    KXLoadHubView::dismiss();
}

void KXLuckyResultViewController::initView() {
    setTitle("抓一把好牌");
    auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(view());
    // Takes the content size rather than the visible size, so that the background also covers the
    // part reached by scrolling: 504 points in a 416-point view.
    const gfx::Size content = scroll ? scroll->contentSize() : view()->bounds().size;
    bgView = lucky::imageView({0, 0, content.width, content.height}, imageWithNamedAutoLayout("lucky_bg_2"));
    view()->addSubview(bgView);
    cardsBgView = lucky::imageView(lucky::scaled(20, 32, 280, 104), imageWithNamedAutoLayout("kj_pz2"));
    view()->addSubview(cardsBgView);
    timeBgView = lucky::imageView(lucky::scaled(0, 330, 320, 185), imageWithNamedAutoLayout("kj_f03"));
    timeView = lucky::imageView(lucky::scaled(100, 10, 100, 70), {});
    timeBgView->addSubview(timeView);
    view()->addSubview(timeBgView);
    createTimeLab = lucky::label(lucky::scaled(40, 269, 240, 22), "", 16, true);
    createTimeLab->testId = "lucky.takeTime";
    createTimeLab->setText("抓牌时间 " + lucky::hoursText(selectCards ? selectCards->takeCardTime : std::nullopt));
    view()->addSubview(createTimeLab);
    cardsSet = selectCards ? lucky::distinctCounts(selectCards->cards) : std::vector<std::string>{};
    constexpr float kFanStep = 3.9215686f;
    // Here i is a place in the deck, and it only decides whether a card is missing from the fan.
    // The face comes from cardsSet at the next free index, so the row keeps the hand's order: for
    // a hand of 40 and 3, i = 3 puts face "40" at x = 20 and i = 40 puts face "3" at x = 76. Each
    // distinct text matches at most one i, which keeps the index in range as long as hand_ is
    // empty at the start.
    for (int i = 0; i < 52; ++i) {
        if (std::find(cardsSet.begin(), cardsSet.end(), std::to_string(i)) != cardsSet.end()) {
            const double m = static_cast<double>(hand_.size());
            auto face =
                lucky::imageView(lucky::scaled(20 + 56 * m, 160, 53, 79), lucky::cardFace(cardsSet[hand_.size()]));
            face->testId = "lucky.hand." + std::to_string(hand_.size());
            view()->addSubview(face);
            hand_.push_back(face);
        } else {
            // The fan runs from right to left, from x = 236 for place 0 to about 36 for place 51
            // (51 steps of 3.92 make 200). Since x depends on the place and not on the number of
            // backs, a taken card leaves its gap.
            const float x = 236.0f - kFanStep * static_cast<float>(i);
            auto back = lucky::imageView(lucky::scaled(x, 45, 48, 74), imageWithNamedAutoLayout("kj_small"));
            view()->addSubview(back);
            backs_.push_back(back);
        }
    }
}

void KXLuckyResultViewController::removeTimeLabels() {
    // Loops over a copy, because removing a view changes the list of subviews. timeView is an
    // image view and so stays.
    for (const auto& sub : std::vector<std::shared_ptr<ui::View>>(timeBgView->subviews()))
        if (std::dynamic_pointer_cast<ui::Label>(sub)) sub->removeFromSuperview();
}

void KXLuckyResultViewController::updateView() {
    // A running lottery comes before a prize: while the status is not zero the drawing time is
    // shown, even if the hand already carries a prize. Without luckyInfo the lottery counts as not
    // running.
    const bool running = luckyInfo && fnd::intValue(luckyInfo->lotteryStatus.value_or("")) != 0;
    const auto prize = selectCards ? selectCards->prizes : nullptr;
    if (running) {
        timeBgView->setImage(imageWithNamedAutoLayout("kj_f03"));
        // The three states place timeView differently, so each sets both frame and image and
        // relies on nothing left by the state before.
        timeView->setFrame(lucky::scaled(51, 18, 201, 69));
        timeView->setImage(imageWithNamedAutoLayout("kj_f05"));
        // updateView runs again after the reply, so the old labels must go first or the new ones
        // would pile up on them.
        removeTimeLabels();
        auto parts = lucky::timeSections(luckyInfo->lotteryTime);
        // Columns are 34 points apart and 32 wide: part 0 starts at 52 and part 5 at 222. The text
        // shrinks to fit because the year is longer than the other parts. An empty list adds no
        // label.
        for (size_t k = 0; k < parts.size(); ++k) {
            auto l = lucky::label(lucky::scaled(52 + 34.0 * static_cast<double>(k), 55, 32, 22), parts[k], 13, true);
            l->adjustsFontSizeToFitWidth = true;
            l->tag = static_cast<int>(k);
            timeBgView->addSubview(l);
        }
    } else if (!prize) {
        timeBgView->setImage(imageWithNamedAutoLayout("kj_f03"));
        timeView->setFrame(lucky::scaled(70, 20, 173, 65));
        timeView->setImage(imageWithNamedAutoLayout("kj_m1"));
        // Labels of an earlier state would stand over the no-prize picture.
        removeTimeLabels();
    } else {
        timeBgView->setImage(imageWithNamedAutoLayout("kj_ok"));
        timeView->setFrame(lucky::scaled(100, 10, 100, 70));
        ui::ImageLoader::shared().setImage(timeView, prize->prizeImage.value_or(""),
                                           gfx::imageNamed("url_image_loading"));
        removeTimeLabels();
        // lucky::label takes the font size as given and scaled covers only the frame, so the size
        // is multiplied by the factor here, as is the line spacing below.
        auto name = lucky::label(lucky::scaled(60, 84, 180, 33), prize->prizeName.value_or(""),
                                 13 * MainScreen::factor(), true);
        name->setNumberOfLines(2);
        // Two lines of 13-point text need 38 points at the font's own spacing: closer lines keep a
        // long prize name whole in its 33.
        name->setLineSpacing(-5 * MainScreen::factor());
        name->setLineBreakMode(gfx::LineBreakMode::WordWrap);
        name->testId = "lucky.prizeName";
        timeBgView->addSubview(name);
    }
}

void KXLuckyResultViewController::loadCardData() {
    // Drops the earlier request first, so that only the newest one is still under way.
    if (checkReq) checkReq->cancel();
    checkReq = KXLuckyCheckOtherReq::create();
    checkReq->version = kLotteryVersion;
    checkReq->actType = "getUserCards";
    checkReq->lotteryCode = kLotteryCode;
    checkReq->lotteryTypeCode = kLotteryType;
    checkReq->ifSort = 0;
    checkReq->page = 1;
    checkReq->pageCount = 10;
    checkReq->queryAll = "1";
    checkReq->queryTime = lucky::queryTimeNow();
    if (auto user = KXUserInfo::getUserInfo()) checkReq->userId = user->userId.value_or("");
    // The handler holds the controller weakly: a waiting request does not keep a closed screen
    // alive, and a reply after its end does nothing.
    auto weak = weakSelf<KXLuckyResultViewController>();
    sendBusy(
        checkReq, self(), [](bool) {},
        [weak](const RequestResult& r, const std::optional<fnd::Error>& e) {
            if (auto self = weak.lock()) self->updateViewWithCheckResultError(r, e);
        });
}

void KXLuckyResultViewController::updateViewWithCheckResultError(const RequestResult& result,
                                                                 const std::optional<fnd::Error>& error) {
    // On an error the hand and the panel stay as they were.
    if (error) return;
    auto reply = result.as<KXLuckyCheckOtherResp>();
    // With several items the last one counts. An empty reply clears the hand, which leads to the
    // no-prize picture unless the lottery is running.
    selectCards = reply && !reply->items.empty() ? reply->items.back() : nullptr;
    updateView();
}

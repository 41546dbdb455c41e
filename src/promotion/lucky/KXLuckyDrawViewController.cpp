/*
 * Deals one hand on screen: 52 face-down pictures are stacked and fanned, a request fetches the
 * hand, and the chosen pictures move into slots where a tap turns them. viewDidLoad() starts two
 * delays, one for the fan and one for selectCards(). The reply passes through
 * updateWithCardsInfoError() to showSelectCards(), after which selectCardsAnimation() and
 * animationFinished() call each other until the last card has moved. A picture's tag is its deck
 * position until it is chosen and its slot afterwards, so the order of these steps matters. The
 * request is also held outside the screen, so that its ending can reach the opener when the screen
 * is gone.
 */
#include "promotion/lucky/KXLuckyDrawViewController.h"

#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "core/views/ImageAddition.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Queue.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewTransition.h"
#include "promotion/lucky/LuckyUi.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace {
constexpr float kFanStep = 3.9215686f;  // 200/51 points per deck position
}

namespace {
// Deals on their way: a deal outlives a screen left before its reply, so the opener still learns of it.
std::set<std::shared_ptr<KXLuckySendCardsReq>>& dealsOnTheirWay() {
    // Built on first use and kept until the program ends. There is no lock: forgetDeal() erases on
    // the main queue, and the delay in viewDidLoad() runs selectCards(), which inserts, on that
    // queue too.
    static std::set<std::shared_ptr<KXLuckySendCardsReq>> deals;
    return deals;
}
// Lets a deal go once its ending has run (never from inside its own call).
void forgetDeal(const KXLuckySendCardsReq* deal) {
    // Dropping the last reference destroys the request together with its handlers, and one of
    // those is the caller; the hop through the queue lets it return first.
    fnd::Queue::main().async([deal] {
        auto& deals = dealsOnTheirWay();
        // The set is keyed by shared_ptr, so a raw pointer has to be searched for. It is only
        // compared and not dereferenced, and a deal that is no longer there is simply not found.
        for (auto it = deals.begin(); it != deals.end(); ++it)
            if (it->get() == deal) {
                // Erasing invalidates the iterator, so the loop must end here.
                deals.erase(it);
                return;
            }
    });
}
}  // namespace

KXLuckyDrawViewController::~KXLuckyDrawViewController() = default;

void KXLuckyDrawViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto scroll = ui::ScrollView::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    const auto size = scroll->bounds().size;
    // Content is at least 504 points high. A screen 480 high leaves 416, so the page scrolls by
    // 88; one 568 high leaves exactly 504 and has nothing to scroll.
    scroll->setContentSize(size.height < 504 ? gfx::Size{320, 504} : size);
    scroll->testId = "lucky.draw";
    setView(scroll);
}

void KXLuckyDrawViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    // The backgrounds go in first, because the cards sendCards() adds to the same view must lie
    // above them.
    initView();
    sendCards();
    // The delayed deal keeps the screen until it fires.
    auto strong = self<KXLuckyDrawViewController>();
    // 1.4 seconds is the 0.5 second pause plus the 0.9 second fan, so the request goes out as the
    // deck comes to rest. Change the three together.
    fnd::Queue::main().after(1.4, [strong] { strong->selectCards(); });
}

void KXLuckyDrawViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    if (dealReq_) dealReq_->cancel();
    // Gives up only this screen's reference; the set of deals still owns the request until its
    // ending has run.
    dealReq_.reset();
    KXLoadHubView::dismiss();
}

void KXLuckyDrawViewController::initView() {
    setTitle("抓一把好牌");
    auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(view());
    // The content size and not the bounds, so that on a short screen the background also covers
    // the part reached by scrolling.
    const gfx::Size content = scroll ? scroll->contentSize() : view()->bounds().size;
    bgView_ = lucky::imageView({0, 0, content.width, content.height}, imageWithNamedAutoLayout("lucky_bg_2"));
    view()->addSubview(bgView_);
    cardsBgView_ = lucky::imageView(lucky::scaled(20, 32, 280, 104), imageWithNamedAutoLayout("kj_pz2"));
    view()->addSubview(cardsBgView_);
    timeBgView_ = lucky::imageView(lucky::scaled(0, 330, 320, 185), imageWithNamedAutoLayout("kj_f03"));
    timeView_ = lucky::imageView(lucky::scaled(51, 18, 201, 69), imageWithNamedAutoLayout("kj_f05"));
    timeBgView_->addSubview(timeView_);
    view()->addSubview(timeBgView_);
    createTimeLab_ = lucky::label(lucky::scaled(40, 269, 240, 22), "", 16, true);
    createTimeLab_->testId = "lucky.dealTime";
    view()->addSubview(createTimeLab_);
    timeLabs.clear();
    for (int i = 0; i < 6; ++i) {
        auto l = lucky::label(lucky::scaled(54 + 33.0 * i, 55, 30, 22), "", 13, true);
        l->adjustsFontSizeToFitWidth = true;  // four digits of a year are wider than the box at 13 points
        l->tag = i;
        timeBgView_->addSubview(l);
        timeLabs.push_back(l);
    }
    auto parts = lucky::timeSections(curLukcy ? curLukcy->lotteryTime : std::nullopt);
    // Stops at the shorter of the two, so with fewer than six parts the remaining boxes stay
    // blank, and extra parts are dropped.
    for (size_t i = 0; i < parts.size() && i < timeLabs.size(); ++i) timeLabs[i]->setText(parts[i]);
}

void KXLuckyDrawViewController::sendCards() {
    KXLoadHubView::show();
    animationViews.clear();
    // Counts down so that position 0 is added last and lies on top. All cards share one frame
    // here, and the tag is what later tells them apart.
    for (int n = 51; n >= 0; --n) {
        auto card = lucky::imageView(lucky::scaled(38, 45, 48, 74), imageWithNamedAutoLayout("kj_small"));
        card->tag = n;
        animationViews.push_back(card);
        view()->addSubview(card);
    }
    for (const auto& card : animationViews) {
        auto strong = self<KXLuckyDrawViewController>();
        // Every card gets the same delay, so the deck opens as one fan and not card by card.
        fnd::Queue::main().after(0.5, [strong, card] { strong->aniForsendcards(card); });
    }
}

void KXLuckyDrawViewController::aniForsendcards(const std::shared_ptr<ui::ImageView>& card) {
    // Position 0 goes to x 236 and position 51 to about 36, since 51 steps make 200 points; the
    // positions between are spread evenly.
    const float x = 236.0f - kFanStep * static_cast<float>(card->tag);
    ui::View::animate(static_cast<double>(0.9f), [card, x] { card->setFrame(lucky::scaled(x, 45, 48, 74)); });
}

void KXLuckyDrawViewController::selectCards() {
    if (dealReq_) dealReq_->cancel();
    dealReq_ = KXLuckySendCardsReq::create();
    if (auto user = KXUserInfo::getUserInfo()) dealReq_->userId = user->userId.value_or("");
    dealReq_->version = kLotteryVersion;
    dealReq_->actType = "dealUserCard";
    dealReq_->lotteryCode = kLotteryCode;
    dealReq_->lotteryTypeCode = kLotteryType;
    dealReq_->cardCount = 5;
    auto weak = weakSelf<KXLuckyDrawViewController>();
    // Copied out of the screen, because the handlers below may run when the screen no longer
    // exists.
    auto opener = delegate;
    // A raw pointer on purpose: a shared_ptr captured in the request's own handler would make the
    // request keep itself alive.
    const KXLuckySendCardsReq* deal = dealReq_.get();
    dealsOnTheirWay().insert(dealReq_);
    // The overlay is the screen's from its first moment; the deal only ends it.
    dealReq_->sendReuqest([weak, opener, deal](const RequestResult& r, const std::optional<fnd::Error>& e) {
        forgetDeal(deal);
        if (auto self = weak.lock()) {
            self->updateWithCardsInfoError(r, e);
            return;
        }
        // Left before the reply: the opener still learns of the hand, so no draw goes unseen.
        auto home = opener.lock();
        // With the opener gone too, there is nobody left to tell.
        if (!home) return;
        auto reply = r.as<KXLuckySendCardsResp>();
        if (e || !reply) {
            home->didUpdateLuckyStatus();
            return;
        }
        // Fills the same two fields as updateWithCardsInfoError(); keep both places in step, as
        // the opener cannot tell which one built the hand.
        auto hand = KXLuckyStatusInfo::create();
        hand->takeCardTime = reply->takeCardTime;
        hand->cards = reply->cardsList;
        home->didRecvCard(hand);
    });
    // Cancelled (the member left) or handled by the app (-1, 918): the overlay goes, and the opener
    // asks the host what became of the draw.
    dealReq_->endedSilently = [opener, deal](SilentEnd why, int64_t) {
        forgetDeal(deal);
        // A centrally handled ending leaves the overlay alone here, but the opener is told in
        // either case.
        if (why != SilentEnd::CentrallyHandled) KXLoadHubView::dismiss();
        if (auto home = opener.lock()) home->didUpdateLuckyStatus();
    };
}

void KXLuckyDrawViewController::updateWithCardsInfoError(const RequestResult& result,
                                                         const std::optional<fnd::Error>& error) {
    // Comes before the branch, so neither the alert nor the dealt cards appear under the overlay.
    KXLoadHubView::dismiss();
    auto reply = result.as<KXLuckySendCardsResp>();
    if (error || !reply) {
        // Told before the alert opens, so the status is asked for again however long the member
        // leaves the alert standing.
        if (auto d = delegate.lock()) d->didUpdateLuckyStatus();
        auto weak = weakSelf<KXLuckyDrawViewController>();
        ui::AlertView::createWith("提示", error ? error->domain : std::string("服务器请求异常"), {},
                                  std::string("确定"))
            ->showWithCompletion([weak](ui::AlertView&, int) {
                auto self = weak.lock();
                // The screen may have gone while the alert was open.
                if (!self) return;
                if (auto nav = self->navigationController()) nav->popViewController(true);
            });
        return;
    }
    auto hand = KXLuckyStatusInfo::create();
    hand->takeCardTime = reply->takeCardTime;
    hand->cards = reply->cardsList;
    // The opener gets the hand before any card moves, so its count is right even if the member
    // leaves without turning one.
    if (auto d = delegate.lock()) d->didRecvCard(hand);
    createTimeLab_->setText("抓牌时间 " + lucky::hoursText(reply->takeCardTime));
    showSelectCards(reply->cardsList);
}

void KXLuckyDrawViewController::showSelectCards(const std::vector<std::shared_ptr<KXLuckyCards>>& cards) {
    cardsSet = lucky::distinctCounts(cards);
    selectViews.clear();
    auto weak = weakSelf<KXLuckyDrawViewController>();
    for (const auto& card : animationViews) {
        // cardsSet holds deck numbers as text, so the tag is compared as text. This must read the
        // tag before it is overwritten below.
        if (std::find(cardsSet.begin(), cardsSet.end(), std::to_string(card->tag)) == cardsSet.end()) continue;
        // From here the tag is the slot. The deck is walked from 51 down, so if positions 40 and
        // 12 are chosen, 40 gets slot 0 and 12 gets slot 1.
        card->tag = static_cast<int>(selectViews.size());
        card->userInteractionEnabled = true;
        card->testId = "lucky.card." + std::to_string(card->tag);
        // The card owns its recognizer, so a strong capture would keep both alive for good.
        std::weak_ptr<ui::ImageView> weakCard = card;
        card->addGestureRecognizer(ui::TapGestureRecognizer::create([weak, weakCard](ui::GestureRecognizer&) {
            auto self = weak.lock();
            auto c = weakCard.lock();
            if (self && c) self->didTapView(c);
        }));
        selectViews.push_back(card);
    }
    moveCount_ = 0;
    // A hand none of whose cards is in the deck leaves nothing to move.
    if (selectViews.empty()) return;
    auto strong = self<KXLuckyDrawViewController>();
    auto first = selectViews.front();
    // The first card waits half a second; each later one is started by the end of the move before
    // it.
    fnd::Queue::main().after(0.5, [strong, first] { strong->selectCardsAnimation(first); });
    playSendSound();
}

void KXLuckyDrawViewController::selectCardsAnimation(const std::shared_ptr<ui::ImageView>& card) {
    // Counted at the start of a move, so when that move ends the count is already the index of the
    // next card.
    ++moveCount_;
    const double slot = card->tag;
    auto weak = weakSelf<KXLuckyDrawViewController>();
    // Slots are 56 points apart and cards 53 wide, which leaves a gap of 3: slot 0 starts at 20
    // and slot 4 at 244, ending at 297.
    ui::View::animate(
        static_cast<double>(0.3f), [card, slot] { card->setFrame(lucky::scaled(20 + 56 * slot, 160, 53, 79)); },
        [weak](bool) {
            if (auto self = weak.lock()) self->animationFinished();
        });
}

void KXLuckyDrawViewController::animationFinished() {
    // With five cards the first finish starts index 1; after the fifth the count is 5, and the
    // chain stops.
    if (moveCount_ < selectViews.size()) selectCardsAnimation(selectViews[moveCount_]);
}

void KXLuckyDrawViewController::didTapView(const std::shared_ptr<ui::ImageView>& card) {
    // The flag is cleared at the first tap, so further taps neither play the sound nor flip the
    // card again.
    if (!card->userInteractionEnabled) return;
    playOpenSound();
    card->userInteractionEnabled = false;
    const size_t slot = static_cast<size_t>(card->tag);
    // The face is looked up by slot and not by the picture's old deck position. That works because
    // all pictures look alike until turned.
    const std::string face = slot < cardsSet.size() ? cardsSet[slot] : std::string();
    std::weak_ptr<ui::ImageView> weakCard = card;
    // The picture is swapped inside the transition, so the new face belongs to the flip and does
    // not show before it.
    ui::transitionFlipFromRight(card, 0.3, ui::AnimationOption::CurveEaseInOut, [weakCard, face] {
        if (auto c = weakCard.lock()) c->setImage(lucky::cardFace(face));
    });
}

void KXLuckyDrawViewController::playSound(const char* resource) {
    const auto path = fnd::AppFolders::resourceRoot() / "assets" / "sounds" / (std::string(resource) + ".wav");
    std::error_code ec;
    // A missing sound file means silence and not a failure, and the error_code form keeps the
    // check from throwing.
    if (!std::filesystem::exists(path, ec)) return;
    soundId_ = sdk::SystemSound::shared().createSound(path.string());
    if (soundId_ != 0) sdk::SystemSound::shared().play(soundId_);
}

void KXLuckyDrawViewController::playSendSound() { playSound("audio_deal_card"); }

void KXLuckyDrawViewController::playOpenSound() { playSound("audio_out_card"); }

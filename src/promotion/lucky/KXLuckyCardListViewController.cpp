/*
 * Fills two card game pages, one with other players' hands and one with the winners, from the same
 * kind of paged request. KXLuckyHandListBase builds the page and its table, asks for pages,
 * follows the scrolling and appends what arrives; the two controllers supply background, cells and
 * row height and decide what an error means. A load runs from reloadCardData, or from a scroll to
 * the end, through loadCardData to updateViewWithCheckResultError and from there to takePage.
 * pageNumber, hasMore and isLoading carry the state of the paging between these calls.
 */
#include "promotion/lucky/KXLuckyCardListViewController.h"

#include "core/Constants.h"
#include "core/views/ImageAddition.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "promotion/lucky/LuckyUi.h"

namespace {
// Both lists use this id, each in a table of its own, so their two cell types do not mix.
constexpr const char* kCellId = "orderStatusCellId";

// The first five faces, only when the hand holds five cards; otherwise the views stay as they are.
void showFive(std::vector<std::shared_ptr<ui::ImageView>>& views, const KXLuckyStatusInfo& hand) {
    if (hand.cards.size() < 5) return;
    // A null card counts as 0: counts of 3, null, 1, 1 and 2 ask for the faces "3", "0", "1", "1"
    // and "2".
    for (size_t k = 0; k < 5 && k < views.size(); ++k)
        views[k]->setImage(lucky::smallCardFace(std::to_string(hand.cards[k] ? hand.cards[k]->count : 0)));
}
}  // namespace

// The five cards start at 41, 69, 97, 125 and 153 before scaling, and name and time stand to their
// right from 186. The card backs stay until setMineCards brings a hand.
KXMyCardHeaderView::KXMyCardHeaderView(const gfx::Rect& frame) : ui::View(frame) {
    for (int k = 0; k < 5; ++k) {
        auto v = lucky::imageView(lucky::scaled(41 + 28.0 * k, 41, lucky::kSmallCardWidth, lucky::kSmallCardHeight),
                                  lucky::cardBack());
        v->testId = "lucky.mine." + std::to_string(k);
        cardViews.push_back(v);
        addSubview(v);
    }
    nameInfoLab = lucky::label(lucky::scaled(186, 41, 104, 20), "我", 16, true, gfx::TextAlignment::Left);
    timeLab = lucky::label(lucky::scaled(186, 64, 104, 20), "00:00:00", 14, false, gfx::TextAlignment::Left);
    timeLab->testId = "lucky.mine.time";
    addSubview(nameInfoLab);
    addSubview(timeLab);
}

// Shows the player's own hand, or five card backs for null. Hands are compared by pointer, so one
// that was changed in place is not drawn again.
void KXMyCardHeaderView::setMineCards(const std::shared_ptr<KXLuckyStatusInfo>& hand) {
    // set_ lets the first call through even with a null hand, which would otherwise equal the
    // still empty mineCards_.
    if (set_ && hand == mineCards_) return;
    set_ = true;
    mineCards_ = hand;
    if (!hand) {
        for (auto& v : cardViews) v->setImage(lucky::cardBack());
        return;
    }
    showFive(cardViews, *hand);
    timeLab->setText(lucky::hoursText(hand->takeCardTime));
}

// The faces and texts given here only hold the place until setCardInfo replaces them. Name and
// time start at 150, to the right of the last card's left edge at 10 + 28 * 4 = 122.
KXLuckyCardCell::KXLuckyCardCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Value1, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    setBackgroundColor(gfx::Color::clear());
    contentView()->setBackgroundColor(gfx::Color::clear());
    for (int k = 0; k < 5; ++k) {
        auto v = lucky::imageView(lucky::scaled(10 + 28.0 * k, 11, lucky::kSmallCardWidth, lucky::kSmallCardHeight),
                                  lucky::smallCardFace("1"));
        cardViews.push_back(v);
        contentView()->addSubview(v);
    }
    nameInfoLab =
        lucky::label(lucky::scaled(150, 8, 154, 20), "王**  8800****5601", 14, false, gfx::TextAlignment::Left);
    timeLab = lucky::label(lucky::scaled(150, 30, 160, 20), "00:00:00", 12, false, gfx::TextAlignment::Left);
    lineView = lucky::imageView(lucky::scaled(15, 56.5, 230, 3.5), imageWithNamedAutoLayout("kj_tm_line"));
    for (auto& v : std::vector<std::shared_ptr<ui::View>>{nameInfoLab, timeLab, lineView}) contentView()->addSubview(v);
}

// Skips a hand the cell already holds, which saves work when the table is reloaded. A null hand is
// remembered but leaves the views as they are; the next real hand then differs from it and is
// drawn.
void KXLuckyCardCell::setCardInfo(const std::shared_ptr<KXLuckyStatusInfo>& hand) {
    if (hand == cardInfo_) return;
    cardInfo_ = hand;
    if (!hand) return;
    showFive(cardViews, *hand);
    nameInfoLab->setText(lucky::playerText(*hand));
    timeLab->setText(lucky::hoursText(hand->takeCardTime));
}

// Adds a grade badge, the prize's name and its picture to the five cards. The images start empty
// and are filled by setCardInfo, as a hand may come without a prize.
KXLuckyWinnerCell::KXLuckyWinnerCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Value1, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    setBackgroundColor(gfx::Color::clear());
    contentView()->setBackgroundColor(gfx::Color::clear());
    const double s = MainScreen::factor();
    ratingView = lucky::imageView(lucky::scaled(20, 10, 42, 14), {});
    prizeLab = lucky::label({65 * s, 10, 190 * s, 14}, "", 12, true, gfx::TextAlignment::Left);
    // Cutting the middle keeps both the beginning and the end of a long prize name readable.
    prizeLab->setLineBreakMode(gfx::LineBreakMode::TruncateMiddle);
    timeLab = lucky::label({20 * s, 30, 80 * s, 20}, "", 11, true, gfx::TextAlignment::Left);
    // The name starts after the take time and ends before the prize picture, so neither covers it;
    // a long name and number shrink to fit.
    nameLab = lucky::label({100 * s, 30, 78 * s, 20}, "", 11, false, gfx::TextAlignment::Left);
    nameLab->adjustsFontSizeToFitWidth = true;
    for (int k = 0; k < 5; ++k) {
        auto v =
            lucky::imageView(lucky::scaled(20 + 28.0 * k, 56, lucky::kSmallCardWidth, lucky::kSmallCardHeight), {});
        cardViews.push_back(v);
        contentView()->addSubview(v);
    }
    // Fits between its neighbours: it starts at 180, just past the name's end at 178, and ends at
    // 40 + 60 = 100, above the line at 102.5.
    prizeView = lucky::imageView(lucky::scaled(180, 40, 60, 60), {});
    prizeView->contentMode = ui::ContentMode::ScaleAspectFit;
    lineView = lucky::imageView(lucky::scaled(15, 102.5, 230, 3.5), imageWithNamedAutoLayout("kj_tm_line"));
    for (auto& v : std::vector<std::shared_ptr<ui::View>>{ratingView, prizeLab, timeLab, nameLab, prizeView, lineView})
        contentView()->addSubview(v);
}

// Takes over a hand as KXLuckyCardCell does and then deals with the prize, because a reused cell
// may still show that of another winner.
void KXLuckyWinnerCell::setCardInfo(const std::shared_ptr<KXLuckyStatusInfo>& hand) {
    if (hand == cardInfo_) return;
    cardInfo_ = hand;
    if (!hand) return;
    showFive(cardViews, *hand);
    nameLab->setText(lucky::playerText(*hand));
    timeLab->setText(lucky::hoursText(hand->takeCardTime));
    if (const auto& prize = hand->prizes) {
        prizeLab->setText(prize->prizeName.value_or(""));
        ui::ImageLoader::shared().setImage(prizeView, prize->prizeImage.value_or(""),
                                           gfx::imageNamed("url_image_loading"));
        if (auto badge = lucky::badgeName(prize->prizeGrade)) ratingView->setImage(gfx::imageNamed(*badge));
    } else {
        prizeLab->setText("");
        // The running load is cancelled before the view is emptied; otherwise the former prize's
        // picture could still arrive and stand beside a hand that has none.
        ui::ImageLoader::shared().cancel(prizeView.get());
        prizeView->setImage({});
        ratingView->setImage({});
    }
}

// Covers a list that is destroyed with a request still open; after viewWillDisappear the pointer
// is already null.
KXLuckyHandListBase::~KXLuckyHandListBase() {
    if (checkOtherReq) checkOtherReq->cancel();
}

// Has to come first in a subclass's loadView, as it creates the view. The table is built here but
// not added: the subclass does that after its own header or banner, so that the table lies on top.
void KXLuckyHandListBase::buildList(const char* background, const gfx::Rect& tableFrame) {
    const double w = MainScreen::bounds().width(), h = lucky::pageHeight();
    auto v = ui::View::create(gfx::Rect{0, 0, w, h});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    v->addSubview(lucky::imageView({0, 0, w, h}, imageWithNamedAutoLayout(background)));
    tableView = ui::TableView::create(tableFrame, ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(gfx::Color::clear());
    // The pointer is to the base, but the row methods are virtual, so each list answers with its
    // own cells and counts.
    tableView->setDataSource(weakSelf<KXLuckyHandListBase>());
    tableView->setDelegate(weakSelf<KXLuckyHandListBase>());
    // A footer that never starts: blank room under the last row.
    tableView->setTableFooterView(KXTableViewFooterView::create(gfx::Rect{0, 0, 260 * MainScreen::factor(), 48}));
    tableView->testId = "lucky.hands";
}

// The request is dropped after it is cancelled, since loadCardData makes a new one for each page.
void KXLuckyHandListBase::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    if (checkOtherReq) checkOtherReq->cancel();
    checkOtherReq.reset();
    KXLoadHubView::dismiss();
}

// Starts over. The list has to be emptied, as takePage only appends and would otherwise put page 1
// behind the old hands.
void KXLuckyHandListBase::reloadCardData() {
    pageNumber = 1;
    records().clear();
    loadCardData();
}

// Asks for pageNumber as it stands, so callers set it first. hasMore is not checked here, which
// lets the first page through while the flag is still false.
void KXLuckyHandListBase::loadCardData() {
    // One page at a time: a second request would replace checkOtherReq while the first is still
    // running, and the order of the pages would no longer be certain.
    if (isLoading) return;
    checkOtherReq = KXLuckyCheckOtherReq::create();
    checkOtherReq->version = kLotteryVersion;
    checkOtherReq->actType = "getUserCards";
    checkOtherReq->lotteryCode = kLotteryCode;
    checkOtherReq->lotteryTypeCode = kLotteryType;
    checkOtherReq->page = pageNumber;
    checkOtherReq->pageCount = 10;
    checkOtherReq->queryAll = "0";
    checkOtherReq->queryTime = lucky::queryTimeNow();
    // sortFlag() fills both fields, so they agree within a request.
    checkOtherReq->ifSort = sortFlag();
    checkOtherReq->ifLotteryRank = sortFlag();
    auto weak = weakSelf<KXLuckyHandListBase>();
    // Kept for the silent ending, as pageNumber may have been set back to 1 by then.
    const int64_t asked = pageNumber;
    // The flag ends however the page ends, so a list left while loading pages again when shown again.
    sendBusy(
        checkOtherReq, self(),
        [weak](bool busy) {
            if (auto self = weak.lock()) self->isLoading = busy;
        },
        [weak](const RequestResult& r, const std::optional<fnd::Error>& e) {
            if (auto self = weak.lock()) self->updateViewWithCheckResultError(r, e);
        });
    auto ended = checkOtherReq->endedSilently;
    // Runs the handler that was already installed and then undoes the step. If page 4 was asked
    // for and never came, pageNumber returns to 3 and the next scroll to the end asks for 4 again.
    // Page 1 is left alone, since the numbering starts there.
    checkOtherReq->endedSilently = [weak, ended, asked](SilentEnd why, int64_t status) {
        if (ended) ended(why, status);
        // The page that never came is asked for again.
        auto self = weak.lock();
        if (self && self->pageNumber == asked && asked > 1) self->pageNumber = asked - 1;
    };
}

// Scrolling at the end of the list calls this again and again. The two checks see to it that a
// page under way is not asked for twice and that nothing is asked for after the last one.
void KXLuckyHandListBase::loadMoreData() {
    if (!hasMore || isLoading) return;
    ++pageNumber;
    loadCardData();
}

// Appends the hands of a page and tells whether there were any. A missing reply and an empty page
// are treated alike: hasMore becomes false, which stops loadMoreData until the list is reloaded.
bool KXLuckyHandListBase::takePage(const RequestResult& result) {
    auto reply = result.as<KXLuckyCheckOtherResp>();
    hasMore = reply && !reply->items.empty();
    if (!hasMore) {
        // Only a page that brought hands moves the list on.
        if (pageNumber > 1) --pageNumber;
        return false;
    }
    // A reference, so the insert changes the list itself. It has to come before reloadData, which
    // makes the table read the rows again.
    auto& list = records();
    list.insert(list.end(), reply->items.begin(), reply->items.end());
    tableView->reloadData();
    return true;
}

// Asks for more once the lower end is in view. With a content height of 648 and a frame height of
// 355 that is from an offset of 293 on, and pulling past the end counts as well.
void KXLuckyHandListBase::scrollViewDidScroll(ui::ScrollView& scroll) {
    const float contentHeight = static_cast<float>(scroll.contentSize().height);
    const float frameHeight = static_cast<float>(scroll.frame().height());
    // Content shorter than its frame would give a negative limit, for example 300 - 355 = -55,
    // which a list resting at offset 0 already passes.
    if (contentHeight < frameHeight) return;
    if (static_cast<float>(scroll.contentOffset().y) >= contentHeight - frameHeight) loadMoreData();
}

// The rows open nothing; a tap only has its selection taken away again.
void KXLuckyHandListBase::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
}

// Scrolling must not ask for a second page before the first has come; takePage then sets the flag
// from the reply.
KXLuckyCardListViewController::KXLuckyCardListViewController() { hasMore = false; }

// The header goes in before the table, so the table lies above it. In the small layout the table's
// height follows the page: 104 + (h - 160) puts its lower edge at h - 56 before scaling. The other
// layout has a fixed height of 355.
void KXLuckyCardListViewController::loadView() {
    const double h = lucky::pageHeight();
    const bool small = lucky::smallLayout();
    buildList(small ? "kj_co_3_5" : "kj_co",
              small ? lucky::scaled(30, 104, 260, h - 160) : lucky::scaled(30, 114, 260, 355));
    myCardView = KXMyCardHeaderView::create(small ? lucky::scaled(0, -4, 320, 80) : lucky::scaled(0, 0, 320, 90));
    view()->addSubview(myCardView);
    view()->addSubview(tableView);
}

// mineCards has to be set before the view loads, as it is read only here; null gives five card
// backs.
void KXLuckyCardListViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("瞄瞄别人");
    myCardView->setMineCards(mineCards);
    reloadCardData();
}

// Does not look at the error and shows no alert, unlike the winner list.
void KXLuckyCardListViewController::updateViewWithCheckResultError(const RequestResult& result,
                                                                   const std::optional<fnd::Error>&) {
    // A failed page counts as an empty one: the paging ends, what is shown stays.
    takePage(result);
}

int KXLuckyCardListViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(cardsList.size());
}

// A row outside cardsList still gets a cell, but one that is not filled, so the list is never read
// past its end.
std::shared_ptr<ui::TableViewCell> KXLuckyCardListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                        const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXLuckyCardCell>(table.dequeueReusableCell(kCellId));
    if (!cell) cell = KXLuckyCardCell::create(kCellId);
    if (ip.row >= 0 && ip.row < static_cast<int>(cardsList.size()))
        cell->setCardInfo(cardsList[static_cast<size_t>(ip.row)]);
    return cell;
}

// Belongs to lineView in KXLuckyCardCell, which ends at 56.5 + 3.5 = 60 before scaling; change
// both together.
double KXLuckyCardListViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return 60 * MainScreen::factor();
}

KXLuckyWinnerViewController::KXLuckyWinnerViewController() = default;

// The banner is added before the table, which therefore lies above it. In the small layout 84 + (h
// - 144) puts the table's lower edge at h - 60 before scaling.
void KXLuckyWinnerViewController::loadView() {
    const double h = lucky::pageHeight();
    const bool small = lucky::smallLayout();
    buildList(small ? "lucky_bg_3_3_5" : "lucky_bg_3",
              small ? lucky::scaled(30, 84, 260, h - 144) : lucky::scaled(30, 68, 260, 385));
    view()->addSubview(lucky::imageView(small ? lucky::scaled(0, 14, 320, 78) : lucky::scaled(0, 0, 320, 78),
                                        imageWithNamedAutoLayout("lucky_name")));
    view()->addSubview(tableView);
}

void KXLuckyWinnerViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("中奖名单");
    reloadCardData();
}

// An error or an empty page leaves hasMore false; setting it here lets a reloaded list page on
// again.
void KXLuckyWinnerViewController::reloadCardData() {
    hasMore = true;
    KXLuckyHandListBase::reloadCardData();
}

// An error closes the list: the alert shows the error's domain as its text, and answering it pops
// the controller. Without an error the page is taken as in the other list.
void KXLuckyWinnerViewController::updateViewWithCheckResultError(const RequestResult& result,
                                                                 const std::optional<fnd::Error>& error) {
    if (error) {
        // Keeps scrolling from asking for further pages once the error has come.
        hasMore = false;
        // The controller may be gone before the alert is answered, so it is held weakly and then
        // nothing is popped.
        auto weak = weakSelf<KXLuckyWinnerViewController>();
        ui::AlertView::createWith("提示", error->domain, {}, std::string("确定"))
            ->showWithCompletion([weak](ui::AlertView&, int) {
                auto self = weak.lock();
                if (!self) return;
                if (auto nav = self->navigationController()) nav->popViewController(true);
            });
        return;
    }
    takePage(result);
}

int KXLuckyWinnerViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(winnerList.size());
}

std::shared_ptr<ui::TableViewCell> KXLuckyWinnerViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                      const ui::IndexPath& ip) {
    // The cast gives null both when there is no cell to reuse and when it is of another type;
    // either way a new one is made.
    auto cell = std::dynamic_pointer_cast<KXLuckyWinnerCell>(table.dequeueReusableCell(kCellId));
    if (!cell) cell = KXLuckyWinnerCell::create(kCellId);
    if (ip.row >= 0 && ip.row < static_cast<int>(winnerList.size()))
        cell->setCardInfo(winnerList[static_cast<size_t>(ip.row)]);
    return cell;
}

// Belongs to lineView in KXLuckyWinnerCell, which ends at 102.5 + 3.5 = 106 before scaling.
double KXLuckyWinnerViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return 106 * MainScreen::factor();
}

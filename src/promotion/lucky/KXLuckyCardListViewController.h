/*
 * Shows hands of the lucky draw in two paged tables, one for other players' hands and one for
 * winning hands, both built on one base. The base holds the page number, the two flags, the
 * request and the table, and it reaches a list's own data through records() and sortFlag(). A
 * reply comes back to the list in updateViewWithCheckResultError(), with takePage() there to
 * append the records to the vector. Each hand is then drawn by a cell, or by the header view for
 * the member's own hand.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "HttpKit/Lucky/KXLuckyRequests.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

namespace ui {
// Names alone are enough here, as the views are only held through shared_ptr; code that calls into
// them needs the full headers.
class ImageView;
class Label;
}  // namespace ui

// The member's own hand above the card list: five cards, "我" and the take time.
class KXMyCardHeaderView : public ui::View {
    FND_CREATE(KXMyCardHeaderView)
public:
    explicit KXMyCardHeaderView(const gfx::Rect& frame);
    std::vector<std::shared_ptr<ui::ImageView>> cardViews;
    std::shared_ptr<ui::Label> nameInfoLab, timeLab;
    // Returns a reference to the field, so a later setMineCards() can change what it refers to;
    // copy the pointer to hold on to one hand.
    const std::shared_ptr<KXLuckyStatusInfo>& mineCards() const { return mineCards_; }
    void setMineCards(const std::shared_ptr<KXLuckyStatusInfo>& hand);

private:
    std::shared_ptr<KXLuckyStatusInfo> mineCards_;
    bool set_ = false;
};

// One player's hand.
class KXLuckyCardCell : public ui::TableViewCell {
public:
    explicit KXLuckyCardCell(std::string reuseIdentifier);
    // Takes the identifier by value and moves it on, so a temporary string is not copied on its
    // way into the cell.
    static std::shared_ptr<KXLuckyCardCell> create(std::string id) {
        return std::make_shared<KXLuckyCardCell>(std::move(id));
    }
    std::vector<std::shared_ptr<ui::ImageView>> cardViews;
    std::shared_ptr<ui::Label> nameInfoLab, timeLab;
    std::shared_ptr<ui::ImageView> lineView;
    const std::shared_ptr<KXLuckyStatusInfo>& cardInfo() const { return cardInfo_; }
    void setCardInfo(const std::shared_ptr<KXLuckyStatusInfo>& hand);

private:
    std::shared_ptr<KXLuckyStatusInfo> cardInfo_;
};

// One winning hand with its prize.
class KXLuckyWinnerCell : public ui::TableViewCell {
public:
    explicit KXLuckyWinnerCell(std::string reuseIdentifier);
    static std::shared_ptr<KXLuckyWinnerCell> create(std::string id) {
        return std::make_shared<KXLuckyWinnerCell>(std::move(id));
    }
    std::vector<std::shared_ptr<ui::ImageView>> cardViews;
    std::shared_ptr<ui::ImageView> ratingView, prizeView, lineView;
    std::shared_ptr<ui::Label> prizeLab, timeLab, nameLab;
    const std::shared_ptr<KXLuckyStatusInfo>& cardInfo() const { return cardInfo_; }
    void setCardInfo(const std::shared_ptr<KXLuckyStatusInfo>& hand);

private:
    std::shared_ptr<KXLuckyStatusInfo> cardInfo_;
};

// What the card list and the winners list share: ten hands a page, the next page when scrolled to
// the end, until a page comes back empty.
class KXLuckyHandListBase : public KXMallViewBaseController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate {
public:
    ~KXLuckyHandListBase() override;
    // Starts at 1 and not 0, in line with the home screen's requests, which ask for their first
    // page as "1".
    int64_t pageNumber = 1;
    // Both flags start false, so a fresh list claims neither a further page nor a request under
    // way.
    bool hasMore = false;
    bool isLoading = false;
    std::shared_ptr<KXLuckyCheckOtherReq> checkOtherReq;
    std::shared_ptr<ui::TableView> tableView;

    void viewWillDisappear(bool animated) override;
    // Virtual because the winners list puts its own version in place, while the card list runs
    // this one; loadCardData() and loadMoreData() are the same for both.
    virtual void reloadCardData();
    void loadCardData();
    void loadMoreData();
    // Pure virtual, so a new list must decide for itself what a reply or an error does to its
    // views.
    virtual void updateViewWithCheckResultError(const RequestResult& result,
                                                const std::optional<fnd::Error>& error) = 0;
    void scrollViewDidScroll(ui::ScrollView& scroll) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    // Builds the background and the table; the card list and the winners differ in frames and pictures.
    void buildList(const char* background, const gfx::Rect& tableFrame);
    // Tells the two lists apart for the shared code: 0 for the card list, 1 for the winners.
    virtual int64_t sortFlag() const = 0;
    // Must return the list's own vector by reference: shared code that appends to a copy would
    // leave the table's rows unchanged.
    virtual std::vector<std::shared_ptr<KXLuckyStatusInfo>>& records() = 0;
    // Appends a reply's records: whether any came.
    bool takePage(const RequestResult& result);
};

// "瞄瞄别人": other players' hands under the member's own.
class KXLuckyCardListViewController : public KXLuckyHandListBase {
    FND_CREATE(KXLuckyCardListViewController)
public:
    KXLuckyCardListViewController();
    // The home screen sets this before it pushes the list, and it is null when the member holds no
    // hand.
    std::shared_ptr<KXLuckyStatusInfo> mineCards;
    std::vector<std::shared_ptr<KXLuckyStatusInfo>> cardsList;
    std::shared_ptr<KXMyCardHeaderView> myCardView;

    void loadView() override;
    void viewDidLoad() override;
    void updateViewWithCheckResultError(const RequestResult& result, const std::optional<fnd::Error>& error) override;
    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

protected:
    // Fixed for the class and not a field, so a later page cannot be asked for with another flag
    // than the first.
    int64_t sortFlag() const override { return 0; }
    std::vector<std::shared_ptr<KXLuckyStatusInfo>>& records() override { return cardsList; }
};

// "中奖名单": the winning hands with their prizes.
class KXLuckyWinnerViewController : public KXLuckyHandListBase {
    FND_CREATE(KXLuckyWinnerViewController)
public:
    KXLuckyWinnerViewController();
    std::vector<std::shared_ptr<KXLuckyStatusInfo>> winnerList;

    void loadView() override;
    void viewDidLoad() override;
    void reloadCardData() override;
    void updateViewWithCheckResultError(const RequestResult& result, const std::optional<fnd::Error>& error) override;
    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

protected:
    int64_t sortFlag() const override { return 1; }
    std::vector<std::shared_ptr<KXLuckyStatusInfo>>& records() override { return winnerList; }
};

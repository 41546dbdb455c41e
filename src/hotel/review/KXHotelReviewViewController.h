#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hotel/KXHotelViewBaseController.h"
#include "platform/foundation/Error.h"
#include "platform/ui/TableView.h"

class KXHotelInfoDetail;
class KXHotelReview;
class KXHotelReviewDetail;
class KXHotelCommentReuqest;
class KXTableViewFooterView;

// What guests said about one hotel: the overall score, four category scores as bars and the
// reviews, ten a page, loaded further while the member scrolls.
class KXHotelReviewViewController : public KXHotelViewBaseController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
    FND_CREATE(KXHotelReviewViewController)
public:
    KXHotelReviewViewController();
    ~KXHotelReviewViewController() override;

    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXTableViewFooterView> footer;
    std::shared_ptr<KXHotelInfoDetail> hotelInfo;  // only its productId is read
    std::shared_ptr<KXHotelReview> hotelReview;    // the summary of the latest page
    std::vector<std::shared_ptr<KXHotelReviewDetail>> reviewList;
    std::shared_ptr<KXHotelCommentReuqest> commentRequest;  // one for every page
    int64_t pageNumber = 1;
    bool loading = false;
    // A page that brought no review ends the list, whatever the summary still counts.
    bool ended = false;

    void loadView() override;
    void viewDidLoad() override;
    void didReceiveMemoryWarning() override;

    void loadReviewData();
    void updateViewWithNewReview(const std::optional<std::vector<std::shared_ptr<KXHotelReviewDetail>>>& list);
    void reloadMoreData();

    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 0; }
    double heightForFooterInSection(ui::TableView&, int) override { return 10; }
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView&, int) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void scrollViewDidScroll(ui::ScrollView& scroll) override;

private:
    // A page that brought no usable answer: nothing shown changes and it can be asked again.
    void pageFailed(const std::optional<fnd::Error>& error);
    void buildViews();
};

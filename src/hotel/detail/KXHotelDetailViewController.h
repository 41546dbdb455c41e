#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Hotel/KXHotelDetailReuqest.h"
#include "HttpKit/Hotel/KXHotelImageRequest.h"
#include "HttpKit/Hotel/KXHotelListSummary.h"
#include "hotel/KXHotelCityInfo.h"
#include "hotel/KXHotelViewBaseController.h"
#include "hotel/detail/KXHotelDetailCells.h"
#include "hotel/detail/KXHotelRoomView.h"
#include "hotel/search/KXHotelDetailDateInfoCell.h"
#include "hotel/search/RWDateSettingViewControllerDelegate.h"
#include "kit/widgets/PhotoBrowser.h"
#include "platform/ui/TableView.h"

// One hotel for one stay: summary, address and details rows, the stay and its room types, each
// opening into its rate plans; a plan opens the room pop-up, whose book button leads to the booking
// form after sign-in.
class KXHotelDetailViewController : public KXHotelViewBaseController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public KXHotelDetailSummaryCellDelegate,
                                    public KXAdvanceBookingDelegate,
                                    public KXHotelDetailDateInfoCellDelegate,
                                    public RWDateSettingViewControllerDelegate,
                                    public PhotoBrowserSource {
    FND_CREATE(KXHotelDetailViewController)
public:
    KXHotelDetailViewController();
    ~KXHotelDetailViewController() override;

    std::shared_ptr<KXHotelListSummary> hotleSummary;
    std::shared_ptr<KXHotelCityInfo> hotleCity;
    std::string checkInDate, checkOutDate;
    void setHotleSummary(std::shared_ptr<KXHotelListSummary> s) { hotleSummary = std::move(s); }
    void setHotleCity(std::shared_ptr<KXHotelCityInfo> c) { hotleCity = std::move(c); }
    void setCheckInDate(const std::string& d) { checkInDate = d; }
    void setCheckOutDate(const std::string& d) { checkOutDate = d; }

    std::shared_ptr<KXHotelInfoDetail> hotelInfoDetail;
    std::vector<KXHotelPictureInfo> pictureList;
    std::vector<BrowserPhoto> photos, thumbs;
    std::shared_ptr<KXHotelImageRequest> imageRequest;
    std::shared_ptr<KXHotelDetailReuqest> detailRequest;
    std::shared_ptr<ui::TableView> tableView;
    bool isLoading = false;
    // The room type opened into its plans, if any (its group's index).
    std::optional<size_t> expandedGroup;

    void loadHotelDetail();
    void loadHotelImage();
    void loadHotelDetailResult(const std::shared_ptr<KXHotelDetailResponse>& reply, const std::optional<fnd::Error>& e);
    void loadHotelImageResult(const std::shared_ptr<KXHotelImageResponse>& reply);

    void modifyDate() override;
    void didSelectCheckInDate(const std::string& checkIn, const std::string& checkInWeek, const std::string& checkOut,
                              const std::string& checkOutWeek) override;
    void advanceBookingRoom(const std::shared_ptr<KXHotelSKU>& plan) override;
    void checkHotelPictures() override;
    void checkHotelRating() override;

    void loadView() override;
    void viewDidLoad() override;
    void didReceiveMemoryWarning() override;

    int numberOfSectionsInTableView(ui::TableView&) override { return 3; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    double heightForHeaderInSection(ui::TableView&, int section) override { return section == 2 ? 10 : 0; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell, const ui::IndexPath& ip) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    size_t numberOfPhotosInPhotoBrowser(PhotoBrowser&) override { return photos.size(); }
    BrowserPhoto photoBrowserPhotoAtIndex(PhotoBrowser&, size_t index) override {
        return index < photos.size() ? photos[index] : BrowserPhoto{};
    }
    BrowserPhoto photoBrowserThumbAtIndex(PhotoBrowser&, size_t index) override {
        return index < thumbs.size() ? thumbs[index] : BrowserPhoto{};
    }

    // What a row of the rooms section shows: the date row, a room type, or one of its plans.
    struct RoomRow {
        enum Kind { Date, Room, Plan } kind = Date;
        size_t group = 0, plan = 0;
    };
    RoomRow roomRowAt(int row) const;

private:
    template <class I>
    std::weak_ptr<I> weakAs() {
        return std::weak_ptr<I>(std::shared_ptr<I>(self<KXHotelDetailViewController>()));
    }
    const std::vector<std::vector<std::shared_ptr<KXHotelSKU>>>& groups() const;
    // The stay the rooms shown belong to, given back when a reload for new dates fails.
    std::string shownCheckIn_, shownCheckOut_;
    uint64_t generation_ = 0;
    // Until a detail is loaded: the hotel as the list entry gave it.
    std::shared_ptr<KXHotelInfoDetail> shownHotel() const;
    mutable std::shared_ptr<KXHotelInfoDetail> entryHotel_;
    void showLoadFailure(const std::string& message);
};

#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Hotel/KXHotelInfoDetail.h"
#include "hotel/KXHotelViewBaseController.h"
#include "hotel/search/KXHotelService.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/TableView.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The base of the hotel information rows: a 16-pt title, a wrapped grey detail and a small icon.
class KXHotelInfoCell : public KXBaseLineCell {
public:
    KXHotelInfoCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    void layoutSubviews() override;
};

// The hotel's small picture and "<name>设施".
class KXHotelInfoSummaryCell : public KXBaseLineCell {
public:
    KXHotelInfoSummaryCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    std::shared_ptr<ui::ImageView> summaryImage;
    std::shared_ptr<ui::Label> summaryLabel;
    void setHotelInfo(std::shared_ptr<KXHotelInfoDetail> info);
    void layoutSubviews() override;

private:
    std::shared_ptr<KXHotelInfoDetail> hotelInfo_;
};

class KXHotelInfoSwitchCellDelegate {
public:
    virtual ~KXHotelInfoSwitchCellDelegate() = default;
    // YES shows the traffic text, NO the introduction.
    virtual void swithShowInfo(bool showTraffic) {}
};

// Two halves, traffic and introduction, under a sliding bar.
class KXHotelInfoSwitchCell : public KXHotelInfoCell {
public:
    KXHotelInfoSwitchCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    std::weak_ptr<KXHotelInfoSwitchCellDelegate> delegate;
    std::shared_ptr<ui::ImageView> bar;
    std::shared_ptr<ui::Label> leftLabel, rightLabel;
    void touchesEnded(const ui::Touches& touches, const ui::Event& event) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<fnd::Timer> tell_;
};

// One wrapped text.
class KXHotelInfoBriefCell : public KXHotelInfoCell {
public:
    KXHotelInfoBriefCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    std::shared_ptr<ui::Label> briefLabel;
    void setBrief(const std::optional<std::string>& brief);
    const std::optional<std::string>& brief() const { return brief_; }

private:
    std::optional<std::string> brief_;
    bool set_ = false;
};

// One way of getting to the hotel.
class KXHotelTraffic : public fnd::Object, public RWResponseResolve {
    FND_CREATE(KXHotelTraffic)
public:
    std::string HotelID, TypeNameEN, TypeName, PlaceNameEN, PlaceName, Distance, ArrivalWay;
    void initWithDataInfo(const fnd::Value& info) override;
};

// The hotel service's description of a hotel.
class KXHotelInfoDesc : public KXHotelInfoDetail {
    FND_CREATE(KXHotelInfoDesc)
public:
    std::string Roomquantity, Brief, HotelDesc, ServiceBrief;
    std::vector<std::shared_ptr<KXHotelService>> serviceList;
    std::vector<std::shared_ptr<KXHotelTraffic>> trafficList;
    bool hasServiceList = false, hasTrafficList = false;
    static std::shared_ptr<KXHotelInfoDesc> initWithDataInfo(const fnd::Value& dict);
};

// A traffic row with its distance, which can open a detail view under it.
class KXHotelTrafficCell : public KXHotelInfoCell {
public:
    KXHotelTrafficCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    std::shared_ptr<ui::ImageView> arrow;
    std::shared_ptr<ui::Label> distanceLabel, descLabel;
    void setDistance(const std::string& d);
    void setTraDesc(const std::string& d);
    void addExpandView(const std::shared_ptr<ui::View>& v);
    void removeExpandView();
};

// The hotel's facilities by category, then its traffic or its introduction.
class KXHotelInfoViewController : public KXHotelViewBaseController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public KXHotelInfoSwitchCellDelegate {
    FND_CREATE(KXHotelInfoViewController)
public:
    KXHotelInfoViewController();
    std::shared_ptr<KXHotelInfoDetail> hotelInfo;
    std::shared_ptr<ui::TableView> tableView;
    std::vector<std::string> descArray, titleArray, iconArray;
    bool showIntroduction = false;

    void loadView() override;
    void viewDidLoad() override;
    void swithShowInfo(bool showTraffic) override;
    // The text of the brief row.
    std::string briefText();

    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 0; }
    double heightForFooterInSection(ui::TableView&, int) override { return 10; }
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView&, int) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell, const ui::IndexPath& ip) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
};

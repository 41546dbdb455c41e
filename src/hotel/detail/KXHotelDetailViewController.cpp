/*
 * Shows one hotel for one stay in a three-section table and leads from there to the map,
 * information, date, picture, review and booking screens. Two independent requests feed it: one
 * fills hotelInfoDetail with the room groups, the other pictureList, and a good result of either
 * reloads the table. The row methods agree on the rooms section through roomRowAt and
 * expandedGroup, so a change to one usually needs the others changed too. Picked dates are stored
 * before the reload they cause, and a failed reload puts the last loaded stay back. Request
 * callbacks hold the screen weakly, and generation_ shuts out those of an older detail load.
 */
#include "hotel/detail/KXHotelDetailViewController.h"

#include "core/DVDateFormatrer.h"
#include "core/KXUserInfo.h"
#include "hotel/detail/KXHotelInfoViewController.h"
#include "hotel/order/KXHotelFillOrderViewController.h"
#include "hotel/review/KXHotelReviewViewController.h"
#include "hotel/search/KXDateSettingViewController.h"
#include "kit/AppShell.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "kit/Strings.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "mapscreen/KXHotelMapViewController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

KXHotelDetailViewController::KXHotelDetailViewController() { pageName = "PageKXHotelDetailViewController"; }

// The callbacks hold only weak pointers, so one that runs during or after destruction finds no
// screen and does nothing to it. The cancels stop requests whose answers nobody would read.
KXHotelDetailViewController::~KXHotelDetailViewController() {
    if (detailRequest) detailRequest->cancel();
    if (imageRequest) imageRequest->cancel();
}

// Returns a reference, so the list for "no detail yet" has to be static to outlive the call. With
// it the row methods can count and walk the groups without testing hotelInfoDetail themselves.
const std::vector<std::vector<std::shared_ptr<KXHotelSKU>>>& KXHotelDetailViewController::groups() const {
    static const std::vector<std::vector<std::shared_ptr<KXHotelSKU>>> none;
    return hotelInfoDetail ? hotelInfoDetail->roomItems : none;
}

void KXHotelDetailViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::whiteLevel(237 / 255.0));
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->testId = "hotel.detail.table";
    v->addSubview(tableView);
}

void KXHotelDetailViewController::viewDidLoad() {
    KXHotelViewBaseController::viewDidLoad();
    setTitle(localizedString("hotel_detail"));
    // Source and delegate are weak, as the screen owns the table and a strong pointer back would
    // keep both alive for good. They are set before the loads start, so a reload from either
    // result finds them in place.
    tableView->setDataSource(weakAs<ui::TableViewDataSource>());
    tableView->setDelegate(weakAs<ui::TableViewDelegate>());
    loadHotelDetail();
    loadHotelImage();
}

void KXHotelDetailViewController::didReceiveMemoryWarning() {
    KXHotelViewBaseController::didReceiveMemoryWarning();
    // Only a loaded view that is in no window is dropped. The table goes with it while requests
    // may still be open, which is why their results test tableView before use. When the view is
    // built again, viewDidLoad sends both requests anew.
    if (isViewLoaded() && !view()->window()) {
        tableView.reset();
        setView(nullptr);
    }
}

// ---- Loading

void KXHotelDetailViewController::loadHotelDetail() {
    // A callback run from inside cancel() still carries the current generation and can clear
    // isLoading, so the cancel has to come before isLoading is set for the new load.
    if (detailRequest) detailRequest->cancel();
    // Each load's callbacks carry the number they were made with. If load 1 is still open when new
    // dates start load 2, a late answer to load 1 finds 1 != 2 and is dropped, so rooms of the old
    // stay cannot replace those of the new one.
    const uint64_t gen = ++generation_;
    detailRequest = KXHotelDetailReuqest::create();
    detailRequest->productId = hotleSummary ? hotleSummary->productId.value_or("") : "";
    detailRequest->startDate = checkInDate;
    detailRequest->endDate = checkOutDate;
    isLoading = true;
    if (tableView) tableView->userInteractionEnabled = false;
    std::weak_ptr<KXHotelDetailViewController> weak = weakSelf<KXHotelDetailViewController>();
    sendBusy(
        detailRequest, self(),
        [weak, gen](bool busy) {
            auto me = weak.lock();
            if (!me || busy || gen != me->generation_) return;
            // However the load ended (reply, failure, -1, 918, cancel), the table takes touches again.
            me->isLoading = false;
            if (me->tableView) me->tableView->userInteractionEnabled = true;
        },
        [weak, gen](const RequestResult& r, const std::optional<fnd::Error>& error) {
            auto me = weak.lock();
            if (!me || gen != me->generation_) return;
            me->loadHotelDetailResult(r.as<KXHotelDetailResponse>(), error);
        });
    // A load that ended without an answer keeps the shown rooms with their own stay.
    auto ended = detailRequest->endedSilently;
    // The handler found on the request after sendBusy is kept and called first, so whatever it
    // does still happens. Cancelled is passed over because a cancel comes from a newer load or
    // from the destructor, and neither wants the old stay restored. The error made here has an
    // empty domain, so a first load that ends this way shows no failure text.
    detailRequest->endedSilently = [weak, gen, ended](SilentEnd why, int64_t status) {
        if (ended) ended(why, status);
        auto me = weak.lock();
        if (!me || gen != me->generation_ || why == SilentEnd::Cancelled) return;
        me->loadHotelDetailResult(nullptr, fnd::Error{"", status});
    };
}

void KXHotelDetailViewController::loadHotelDetailResult(const std::shared_ptr<KXHotelDetailResponse>& reply,
                                                        const std::optional<fnd::Error>& error) {
    // Three outcomes: a good reply replaces the rooms and records their stay, a failure before any
    // good load shows the reason, and a later failure restores the recorded stay. A reply without
    // a hotelDetail takes the first branch and leaves the rooms section with its date row alone.
    if (!error && reply) {
        hotelInfoDetail = reply->hotelDetail;
        if (hotelInfoDetail && hotleSummary) hotelInfoDetail->setWithSummaryInfo(*hotleSummary);
        shownCheckIn_ = checkInDate;
        shownCheckOut_ = checkOutDate;
        // The index counts groups of the list just replaced; kept, it could open a different room
        // type in the new one.
        expandedGroup.reset();
        if (tableView) tableView->setTableFooterView(nullptr);
    } else if (shownCheckIn_.empty()) {
        // Nothing was ever loaded: the hotel as the list showed it, and the server's reason.
        showLoadFailure(error ? error->domain : std::string());
    } else {
        // The rooms shown are those of the last good load: their stay comes back with them, so the
        // booking form never gets new dates with old prices.
        checkInDate = shownCheckIn_;
        checkOutDate = shownCheckOut_;
    }
    // Needed after a failure too: the date row has to show the restored stay instead of the dates
    // just picked.
    if (tableView) tableView->reloadData();
}

std::shared_ptr<KXHotelInfoDetail> KXHotelDetailViewController::shownHotel() const {
    if (hotelInfoDetail || !hotleSummary) return hotelInfoDetail;
    if (!entryHotel_) {
        entryHotel_ = KXHotelInfoDetail::create();
        entryHotel_->setWithSummaryInfo(*hotleSummary);
    }
    return entryHotel_;
}

// The text sits in the table's footer, below the rows, so the hotel from the list entry stays
// visible. An empty message adds no footer, and the next good load removes one that was set.
void KXHotelDetailViewController::showLoadFailure(const std::string& message) {
    if (!tableView || message.empty()) return;
    double w = tableView->bounds().width();
    auto footer = ui::View::create(gfx::Rect{0, 0, w, 80});
    // 20 above, 40 of text and 20 below make up the footer's 80; on a table 320 wide the label is
    // 290 wide.
    auto label = ui::Label::create(gfx::Rect{15, 20, w - 30, 40});
    label->setFont(gfx::Font::system(14));
    label->setTextColor(gfx::Color::whiteLevel(0.4));
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setNumberOfLines(0);
    label->setText(message);
    label->testId = "hotel.detail.failure";
    footer->addSubview(label);
    tableView->setTableFooterView(footer);
}

// The request takes the hotel's id and no dates, so picking another stay reloads the rooms but
// leaves the pictures alone.
void KXHotelDetailViewController::loadHotelImage() {
    if (imageRequest) imageRequest->cancel();
    imageRequest = KXHotelImageRequest::create();
    imageRequest->hotelId = hotleSummary ? hotleSummary->productId.value_or("") : "";
    std::weak_ptr<KXHotelDetailViewController> weak = weakSelf<KXHotelDetailViewController>();
    imageRequest->sendReuqest([weak](const RequestResult& r, const std::optional<fnd::Error>&) {
        if (auto me = weak.lock()) me->loadHotelImageResult(r.as<KXHotelImageResponse>());
    });
}

void KXHotelDetailViewController::loadHotelImageResult(const std::shared_ptr<KXHotelImageResponse>& reply) {
    // No reply keeps the pictures already held, whereas a reply without an image list empties
    // them.
    if (!reply) return;
    pictureList = reply->imageList.value_or(std::vector<KXHotelPictureInfo>{});
    if (tableView) tableView->reloadData();
}

// ---- Table

KXHotelDetailViewController::RoomRow KXHotelDetailViewController::roomRowAt(int row) const {
    // Walks the groups, with r as the table row of the group at hand; row 0 is the date row. With
    // groups of 3, 2 and 4 plans and group 1 open, row 2 is that room type, rows 3 and 4 are its
    // plans 0 and 1, and row 5 is group 2. A row past the end comes back as Date, the default
    // kind.
    RoomRow out;
    if (row <= 0) return out;
    int r = 1;
    const auto& g = groups();
    for (size_t i = 0; i < g.size(); ++i) {
        if (r == row) return {RoomRow::Room, i, 0};
        ++r;
        // An empty optional equals no index, so with nothing open each group takes exactly one
        // row.
        if (expandedGroup == i) {
            if (row < r + static_cast<int>(g[i].size())) return {RoomRow::Plan, i, static_cast<size_t>(row - r)};
            r += static_cast<int>(g[i].size());
        }
    }
    return out;
}

int KXHotelDetailViewController::numberOfRowsInSection(ui::TableView&, int section) {
    if (section == 0) return 1;
    if (section == 1) return 2;
    // Must match the walk in roomRowAt: the date row, one row for each group, plus the plans of
    // the open one. Three groups with a two-plan group open give 1 + 3 + 2 = 6 rows, 0 to 5.
    int rows = 1 + static_cast<int>(groups().size());
    if (expandedGroup && *expandedGroup < groups().size()) rows += static_cast<int>(groups()[*expandedGroup].size());
    return rows;
}

double KXHotelDetailViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (ip.section == 0) return 125;
    if (ip.section == 1) return 44;
    switch (roomRowAt(ip.row).kind) {
        case RoomRow::Date:
            return 44;
        case RoomRow::Room:
            return 85;
        case RoomRow::Plan:
            return 70;
    }
    return 44;
}

std::shared_ptr<ui::View> KXHotelDetailViewController::viewForHeaderInSection(ui::TableView&, int section) {
    if (section != 2) return nullptr;
    auto header = ui::ImageView::create(gfx::Rect{0, 0, view()->bounds().width(), 10});
    header->setImage(kitImage("ticket_bg_gray_g5").stretchable(2, 4));
    return header;
}

std::shared_ptr<ui::TableViewCell> KXHotelDetailViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                      const ui::IndexPath& ip) {
    if (ip.section == 0) {
        auto cell = std::dynamic_pointer_cast<KXHotelDetailSummaryCell>(table.dequeueReusableCell("hotelSummaryCell"));
        if (!cell) {
            cell = std::make_shared<KXHotelDetailSummaryCell>(ui::TableViewCellStyle::Default, "hotelSummaryCell");
            cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
            // Set only when a cell is made; a reused cell keeps it, while the hotel and pictures
            // are set on each pass.
            cell->delegate = weakAs<KXHotelDetailSummaryCellDelegate>();
        }
        cell->setHotelInfo(shownHotel());
        cell->setPicList(pictureList);
        return cell;
    }
    if (ip.section == 1) {
        auto cell = std::dynamic_pointer_cast<KXHotelDetailAddressCell>(table.dequeueReusableCell("hotelAddressCell"));
        if (!cell) {
            cell = std::make_shared<KXHotelDetailAddressCell>(ui::TableViewCellStyle::Value1, "hotelAddressCell");
            cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
        }
        if (ip.row == 0) {
            // Both rows of this section share one reuse identifier, so each branch sets the line
            // count, texts and icon in full. Leaving one out would let the other row's value show
            // through on a reused cell.
            cell->textLabel()->setNumberOfLines(0);
            auto shown = shownHotel();
            cell->textLabel()->setText(shown ? shown->address.value_or("") : "");
            cell->detailTextLabel()->setText("查看地图");
            cell->iconView->setImage(kitImage("icon_hotel_address"));
        } else {
            // The conditional yields a temporary optional, which the const reference keeps alive
            // to the end of the block. A value of "2010" gives "2010开业"; a missing or empty one
            // gives the general title.
            const auto& opened = hotelInfoDetail ? hotelInfoDetail->establishmentTime : std::nullopt;
            cell->textLabel()->setNumberOfLines(1);
            cell->textLabel()->setText(opened && !opened->empty() ? *opened + "开业" : "酒店详情");
            cell->detailTextLabel()->setText("查看详情");
            cell->iconView->setImage(kitImage("icon_hotel"));
        }
        cell->setNeedsLayout();
        return cell;
    }
    RoomRow row = roomRowAt(ip.row);
    if (row.kind == RoomRow::Date) {
        auto cell =
            std::dynamic_pointer_cast<KXHotelDetailDateInfoCell>(table.dequeueReusableCell("hotelDateInfoCell"));
        if (!cell) {
            cell = std::make_shared<KXHotelDetailDateInfoCell>(ui::TableViewCellStyle::Default, "hotelDateInfoCell");
            cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
            cell->delegate = weakAs<KXHotelDetailDateInfoCellDelegate>();
        }
        cell->setCheckInDate(checkInDate);
        cell->setCheckOutDate(checkOutDate);
        return cell;
    }
    if (row.kind == RoomRow::Room) {
        auto cell = std::dynamic_pointer_cast<KXHotelRoomTypeCell>(table.dequeueReusableCell("hotelRoomTypeCell"));
        if (!cell) {
            cell = std::make_shared<KXHotelRoomTypeCell>(ui::TableViewCellStyle::Default, "hotelRoomTypeCell");
            cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
            cell->delegate = weakAs<KXAdvanceBookingDelegate>();
        }
        // Every plan of a group repeats the room's fields; the cell ends on the last.
        for (const auto& plan : groups()[row.group]) cell->setRoomInfo(plan);
        cell->setExpanded(expandedGroup == row.group);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<KXHotelDetailRoomSubCell>(table.dequeueReusableCell("subCell"));
    if (!cell) cell = std::make_shared<KXHotelDetailRoomSubCell>(ui::TableViewCellStyle::Default, "subCell");
    cell->setPlan(groups()[row.group][row.plan]);
    return cell;
}

void KXHotelDetailViewController::willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                                                  const ui::IndexPath& ip) {
    auto* line = dynamic_cast<KXBaseLineCell*>(&cell);
    if (!line) return;
    // The last row's separator runs from the left edge and the others start 16 in. Opening a group
    // changes the row count, so the last row is worked out afresh for each cell.
    bool last = ip.row == numberOfRowsInSection(table, ip.section) - 1;
    line->setSeparatorLeftInset(last ? 0 : 16);
}

void KXHotelDetailViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    auto nav = navigationController();
    if (ip.section == 1 && ip.row == 0) {
        // The map needs coordinates, which are read from the loaded detail and not from the list
        // entry, so the tap does nothing until a detail is there.
        if (!hotelInfoDetail || !nav) return;
        auto map = KXHotelMapViewController::create();
        map->showAroundShops = true;
        map->location = {hotelInfoDetail->latitude, hotelInfoDetail->longitude};
        map->annotationTitle = hotelInfoDetail->productName.value_or("");
        map->navbarTheme = navbarTheme;
        map->coorType = 1;
        nav->pushViewController(map, true);
        return;
    }
    if (ip.section == 1 && ip.row == 1) {
        auto screen = KXHotelInfoViewController::create();
        // May still be null here; the information page then shows no facility rows and an empty
        // text.
        screen->hotelInfo = hotelInfoDetail;
        screen->navbarTheme = navbarTheme;
        if (nav) nav->pushViewController(screen, true);
        return;
    }
    if (ip.section != 2) return;
    RoomRow row = roomRowAt(ip.row);
    if (row.kind == RoomRow::Date) {
        modifyDate();
    } else if (row.kind == RoomRow::Room) {
        // One room type open at a time; a tap on the open one closes it.
        expandedGroup = expandedGroup == row.group ? std::nullopt : std::optional<size_t>(row.group);
        table.reloadData();
        if (expandedGroup) {
            // Rows above the opened group are one each, since no other group can be open: the date
            // row plus the groups before it. Group 2 therefore sits at row 3. The scroll follows
            // the reload so that the table already counts the new plan rows.
            int at = 1;
            for (size_t i = 0; i < row.group; ++i) ++at;
            table.scrollToRowAtIndexPath({2, at}, ui::TableViewScrollPosition::Top, true);
        }
    } else if (!isLoading) {
        auto plan = groups()[row.group][row.plan];
        // Writes into the plan object the room list shares, so the position stays with the plan
        // when the pop-up hands it to the booking step.
        plan->selectIndex = static_cast<int64_t>(row.plan);
        auto popUp = KXHotelRoomView::initWithRoomInfo(plan);
        popUp->delegate = weakAs<KXAdvanceBookingDelegate>();
        popUp->showWithAnimation(true);
    }
}

// ---- Actions

void KXHotelDetailViewController::modifyDate() {
    auto screen = KXDateSettingViewController::create();
    screen->setTitle("选择入住时间");
    screen->delegate = weakAs<RWDateSettingViewControllerDelegate>();
    screen->checkInDate = dateFromString(checkInDate);
    screen->checkOutDate = dateFromString(checkOutDate);
    screen->navbarTheme = navbarTheme;
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

// The dates are stored first because loadHotelDetail reads them for its request. If that load
// fails, loadHotelDetailResult puts the former stay back. The two weekday texts are not used.
void KXHotelDetailViewController::didSelectCheckInDate(const std::string& checkIn, const std::string&,
                                                       const std::string& checkOut, const std::string&) {
    checkInDate = checkIn;
    checkOutDate = checkOut;
    loadHotelDetail();
}

// The sign-in check comes first: without a user id the login view opens and this tap ends there,
// so booking takes another tap afterwards.
void KXHotelDetailViewController::advanceBookingRoom(const std::shared_ptr<KXHotelSKU>& plan) {
    auto member = KXUserInfo::getUserInfo();
    if (!member || !member->userId) {
        AppShell::shared().loadLoginView();
        return;
    }
    if (!plan) return;
    auto nav = navigationController();
    if (!nav) return;
    // Plain values go to the registry as parameters. The hotel and plan objects are set on the
    // form afterwards, but before the push, so they are in place by the time it is shown.
    fnd::Value params = {{"navbarTheme", navbarTheme},
                         {"checkInDate", checkInDate},
                         {"checkOutDate", checkOutDate},
                         {"isPrePay", plan->isPrePay()},
                         {"productSKUId", plan->productSKUId.value_or("")},
                         {"productId", hotelInfoDetail ? hotelInfoDetail->productId.value_or("") : ""}};
    auto form = std::dynamic_pointer_cast<KXHotelFillOrderViewController>(
        ScreenRegistry::shared().make(screens::kHotelFillOrder, params));
    if (!form) return;
    form->hotelInfo = hotelInfoDetail;
    form->roomInfo = plan;
    nav->pushViewController(form, true);
}

void KXHotelDetailViewController::checkHotelPictures() {
    if (pictureList.empty()) return;
    // photos and thumbs must stay in step, as the browser asks for both by the same index. A
    // picture without a big URL is therefore left out of both: of three pictures with the second
    // lacking one, index 1 is the third picture in either list.
    photos.clear();
    thumbs.clear();
    for (const auto& p : pictureList) {
        if (p.bigUrl.empty()) continue;
        photos.push_back({gfx::Image(), p.bigUrl});
        thumbs.push_back({gfx::Image(), p.midUrl});
    }
    // The browser pulls its pictures from this screen through the PhotoBrowserSource methods, so
    // both lists are filled before it is made and have to stay unchanged while it is open.
    auto browser = PhotoBrowser::createWithDelegate(weakAs<PhotoBrowserSource>());
    browser->displayActionButton = true;
    browser->displayNavArrows = false;
    browser->displaySelectionButtons = false;
    browser->alwaysShowControls = false;
    browser->zoomPhotosToFill = true;
    browser->enableGrid = true;
    browser->startOnGrid = true;
    browser->setCurrentPhotoIndex(0);
    if (auto nav = navigationController()) nav->pushViewController(browser, true);
}

void KXHotelDetailViewController::checkHotelRating() {
    auto screen = std::dynamic_pointer_cast<KXHotelReviewViewController>(
        ScreenRegistry::shared().make(screens::kHotelReview, {{"navbarTheme", navbarTheme}}));
    if (!screen) return;
    screen->hotelInfo = hotelInfoDetail;
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

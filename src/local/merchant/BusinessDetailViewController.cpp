/*
 * Shows one merchant as a picture banner over a grouped table of three sections, filled from a
 * single detail request. loadData fetches the record into bdInfo, showRecord turns it into banner
 * addresses and a table reload, and the table callbacks read bdInfo afresh on each call, so they
 * have to cope with null until a good reply arrives. generation_ ties a reply to the latest
 * request. Paying and reading all comments need a login first. Banner and comment pictures are
 * both copied into photos before the browser opens, because the browser reads from that list.
 */
#include "local/merchant/BusinessDetailViewController.h"

#include <cstdio>

#include "HttpKit/Local/LocalHosts.h"
#include "HttpKit/Local/LocalReply.h"
#include "account/KXLoginV2ViewController.h"
#include "core/Constants.h"
#include "core/views/ColorHex.h"
#include "core/views/UIUtils.h"
#include "kit/KXNavigationController.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "local/common/AdaptiveFont.h"
#include "local/merchant/CommentViewController.h"
#include "local/order/ConfirmPayViewController.h"
#include "mapscreen/KXHotelMapViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StarRatingView.h"

namespace {
// Height given for a header or footer with nothing to show. It is positive, so a table that takes
// 0 to mean its default height still gets an explicit value.
constexpr double kNoHeight = 0.000001;
constexpr const char* kImageTextCellId = "ImageTextCell";
constexpr const char* kDetailCellId = "BusinessDetailCell";
constexpr const char* kTextCellId = "TextCell";
constexpr const char* kCommentCellId = "1";
}  // namespace

BusinessDetailViewController::BusinessDetailViewController() { pageName = "PageBusinessDetailViewController"; }

BusinessDetailViewController::~BusinessDetailViewController() {
    // Cancelling ends the request's busy exchange, which takes the indicator away once.
    if (detailRequest) detailRequest->cancel();
    // The table is made in viewDidLoad, so a page destroyed before its view was loaded has none to
    // detach from.
    if (baseTableView) {
        baseTableView->setDelegate({});
        baseTableView->setDataSource({});
    }
}

double BusinessDetailViewController::bannerHeight() { return adaptiveFontSize({180, 211, 233}); }

void BusinessDetailViewController::loadView() {
    // The root view is 64 shorter than the screen, the same height viewDidLoad gives the table, so
    // the table fills it exactly.
    auto screen = MainScreen::bounds();
    setView(ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64}));
}

void BusinessDetailViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("商家详情");
    const double w = MainScreen::bounds().width(), h = MainScreen::bounds().height();
    view()->setBackgroundColor(colorWithHexColorAlpha("f0f0f0", 1));
    baseTableView = ui::TableView::create(gfx::Rect{0, 0, w, h - 64}, ui::TableViewStyle::Grouped);
    baseTableView->setBackgroundColor(gfx::Color::clear());
    baseTableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    baseTableView->setDelegate(weakSelf<BusinessDetailViewController>());
    baseTableView->setDataSource(weakSelf<BusinessDetailViewController>());
    baseTableView->testId = "merchant.table";
    view()->addSubview(baseTableView);
    const double b = bannerHeight();
    auto header = ui::View::create(gfx::Rect{0, 0, w, b});
    topAvertisingView = TopAdvertisingView::create(gfx::Rect{0, 0, w, b});
    topAvertisingView->delegate = weakSelf<BusinessDetailViewController>();
    topAvertisingView->setImagesArray({});
    header->addSubview(topAvertisingView);
    // The counter is a strip along the banner's lower edge, 26/320 of the width high. With a width
    // of 320 and a banner of 180 it is 26 high and starts at 154. It is added after the banner, so
    // it is drawn over the pictures.
    titleLabel = ui::Label::create(gfx::Rect{15, b - w * 26 / 320, w - 30, w * 26 / 320});
    titleLabel->setTextColor(gfx::Color::white());
    titleLabel->setTextAlignment(gfx::TextAlignment::Right);
    titleLabel->setFont(gfx::Font::system(14));
    titleLabel->testId = "merchant.counter";
    header->addSubview(titleLabel);
    baseTableView->setTableHeaderView(header);
    // A page built again (its view was let go while hidden) shows the record it has.
    if (bdInfo)
        showRecord();
    else
        loadData();
}

void BusinessDetailViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    // Read again at each appearance, so a login made on a page opened from here counts on return.
    // The pay and comment actions go by this copy and do not look at the defaults themselves.
    isLogin = fnd::UserDefaults::standard().boolean(kIsLogin);
}

void BusinessDetailViewController::didReceiveMemoryWarning() {
    // Only a loaded page that is in no window gives up its request. The generation moves on before
    // the cancel, so a reply callback run by the cancel itself would already be out of date and
    // could not touch views that are about to go.
    if (isViewLoaded() && !view()->window() && detailRequest) {
        ++generation_;
        detailRequest->cancel();
        detailRequest.reset();
    }
    // The view may go here; built again, the page shows its record or asks for it again.
    KXMallViewBaseController::didReceiveMemoryWarning();
}

void BusinessDetailViewController::loadData() {
    if (detailRequest) detailRequest->cancel();
    detailRequest = BusinessDetailRequest::create();
    local::prepareEnvelope(*detailRequest, BusinessDetailRequest::url());
    auto entry = businessInfo.lock();
    // The list entry is held weakly and may be gone by now, or may carry no id; the copy in merId_
    // serves in both cases.
    detailRequest->MerId = entry ? entry->MerId.value_or(merId_) : merId_;
    // The callback compares this number with generation_ when it runs. If load 1 is followed by
    // load 2, a late reply to load 1 finds 2 instead of 1 and is dropped without a toast or a
    // change to the page.
    const uint64_t gen = ++generation_;
    std::weak_ptr<BusinessDetailViewController> weak = weakSelf<BusinessDetailViewController>();
    sendBusy(detailRequest, self(), nullptr, [weak, gen](const RequestResult& r, const std::optional<fnd::Error>&) {
        auto me = weak.lock();
        if (!me || gen != me->generation_) return;
        // A missing response, an envelope that reports failure, and data that gives no record each
        // end in a toast and leave bdInfo as it was. The envelope's own message is preferred to
        // the fixed text.
        if (!r.response) {
            ui::Hud::showToast("获取服务器数据失败");
            return;
        }
        const fnd::Value& reply = r.response->jsonDic;
        if (!local::envelopeSucceeded(reply)) {
            ui::Hud::showToast(local::envelopeMessage(reply).value_or("获取商家信息失败"));
            return;
        }
        const fnd::Value* data = local::objectAt(reply, "data");
        auto info = data ? BusinessdetailInfo::fromDictionary(*data) : nullptr;
        if (!info) {
            ui::Hud::showToast("获取商家信息失败");
            return;
        }
        me->bdInfo = info;
        me->showRecord();
    });
}

// bdInfo must be set; both callers see to that. imageUrls takes only photos with a non-empty
// address, so its size, not that of Photos, is the total in the counter: four photos of which one
// has no address start at "1/3". The reload comes last, when the record and the banner are in
// place.
void BusinessDetailViewController::showRecord() {
    imageUrls.clear();
    for (const auto& p : bdInfo->Photos)
        if (p && p->Url && !p->Url->empty()) imageUrls.push_back(*p->Url);
    if (!imageUrls.empty()) {
        titleLabel->setHidden(false);
        titleLabel->setText("1/" + std::to_string(imageUrls.size()));
        topAvertisingView->setImagesArray(imageUrls);
    } else {
        titleLabel->setHidden(true);
    }
    baseTableView->reloadData();
}

// ---- Table

int BusinessDetailViewController::numberOfRowsInSection(ui::TableView&, int section) {
    // Section 0 holds the name and the address, section 1 the pay row, three titled text rows and
    // the introduction, section 2 the comment. The counts do not depend on bdInfo, so the rows
    // exist before the reply. The cell, height and selection callbacks test these same positions
    // and have to be changed together with them.
    return section == 0 ? 2 : section == 1 ? 5 : 1;
}

std::shared_ptr<ui::TableViewCell> BusinessDetailViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath& ip) {
    // bdInfo may still be null here and is handed to the bindings as it is; the comment row alone
    // switches to another binding then. heightForRowAtIndexPath calls this method to measure, so
    // each branch must return a fully bound cell.
    std::shared_ptr<BaseCell> out;
    if (ip.section == 0 || (ip.section == 1 && ip.row == 0)) {
        auto cell = std::dynamic_pointer_cast<ImageTextCell>(table.dequeueReusableCell(kImageTextCellId));
        if (!cell) {
            cell = ImageTextCell::create(ui::TableViewCellStyle::Default, kImageTextCellId);
            cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
            // Set once, when the cell is made; a reused cell keeps it. The cell holds it weakly,
            // so it does not keep the page alive.
            cell->delegate = weakSelf<BusinessDetailViewController>();
        }
        if (ip.section == 0)
            cell->bindDataAndIndex(bdInfo, ip.row);
        else
            cell->bindDataWithSectionTwoAndIndex(bdInfo, ip.row);
        out = cell;
    } else if (ip.section == 1 && ip.row <= 3) {
        auto cell = std::dynamic_pointer_cast<BusinessDetailCell>(table.dequeueReusableCell(kDetailCellId));
        if (!cell) {
            cell = BusinessDetailCell::create(ui::TableViewCellStyle::Default, kDetailCellId);
            cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
        }
        cell->bindDataAndIndex(bdInfo, ip.row);
        out = cell;
    } else if (ip.section == 1) {
        auto cell = std::dynamic_pointer_cast<TextCell>(table.dequeueReusableCell(kTextCellId));
        if (!cell) {
            cell = TextCell::create(ui::TableViewCellStyle::Default, kTextCellId);
            cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
        }
        cell->bindata(bdInfo);
        out = cell;
    } else {
        auto cell = std::dynamic_pointer_cast<CommentCell>(table.dequeueReusableCell(kCommentCellId));
        if (!cell) {
            cell = CommentCell::create(ui::TableViewCellStyle::Default, kCommentCellId);
            cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
            cell->setDelegate(weakSelf<BusinessDetailViewController>());
        }
        if (bdInfo && bdInfo->Comment)
            cell->bindData(bdInfo);
        else
            cell->bindDataWithNoCommnet();
        out = cell;
    }
    return out;
}

void BusinessDetailViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath& ip) {
    // Drawn once the row has its height.
    if (auto* row = dynamic_cast<BaseCell*>(&cell))
        row->displayBottomLineIsLast(bdInfo && (ip.section != 2 || bdInfo->Comment), true);
}

// The text, introduction and comment rows are measured by binding a real cell through
// cellForRowAtIndexPath and asking for its height, so height and content come from the same data.
// cellForRowAtIndexPath must therefore not ask for a row's height, or the two would call each
// other without end.
double BusinessDetailViewController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (ip.section == 0 || (ip.section == 1 && ip.row == 0)) return 50;
    if (ip.section == 1 && ip.row == 1) {
        // Fixed, unless the hours need a second line.
        auto cell = std::dynamic_pointer_cast<BusinessDetailCell>(cellForRowAtIndexPath(table, ip));
        // The larger value wins: hours measured at 38 still get 50, hours measured at 64 get 64.
        return cell ? std::max(50.0, cell->cellHeight()) : 50;
    }
    if (ip.section == 1 && ip.row <= 3) {
        auto cell = std::dynamic_pointer_cast<BusinessDetailCell>(cellForRowAtIndexPath(table, ip));
        return cell ? cell->cellHeight() : 50;
    }
    if (ip.section == 1) {
        auto cell = std::dynamic_pointer_cast<TextCell>(cellForRowAtIndexPath(table, ip));
        return cell ? cell->cellHeight() : 50;
    }
    // The comment row is always counted, so a merchant without a comment hides it by giving it no
    // height.
    if (!bdInfo || !bdInfo->Comment) return 0;
    auto cell = std::dynamic_pointer_cast<CommentCell>(cellForRowAtIndexPath(table, ip));
    return cell ? cell->cellHeight() - 25 : 0;
}

double BusinessDetailViewController::heightForHeaderInSection(ui::TableView&, int section) {
    return section == 2 ? 50 : kNoHeight;
}

double BusinessDetailViewController::heightForFooterInSection(ui::TableView&, int section) {
    if (section < 2) return 10;
    // The condition matches the one in viewForFooterInSection. Changed in one place alone, it
    // would leave an empty band of 45 or a button without room.
    return bdInfo && bdInfo->CommentCount != 0 ? 45 : kNoHeight;
}

std::shared_ptr<ui::View> BusinessDetailViewController::viewForHeaderInSection(ui::TableView&, int section) {
    if (section != 2 || !bdInfo) return nullptr;
    const double w = MainScreen::bounds().width();
    auto head = ui::View::create(gfx::Rect{0, 0, w, 50});
    head->setBackgroundColor(gfx::Color::white());
    auto label = ui::Label::create(gfx::Rect{15, 0, w - 15, 45});
    label->setText("总体评价");
    label->setFont(gfx::Font::system(15));
    label->setBackgroundColor(gfx::Color::white());
    head->addSubview(label);
    auto stars = ui::StarRatingView::create(gfx::Rect{80, 0, 100, 20}, gfx::imageNamed("star_n"),
                                            gfx::imageNamed("star_h"), 5, 3);
    stars->allowsFraction = true;
    stars->inputEnabled = false;
    stars->setBackgroundColor(gfx::Color::clear());
    // The stars are made at y 0 and then centred on the label. The label is 45 high, so its centre
    // is at 22.5 and the stars, 20 high, start at 12.5.
    stars->setCenter({stars->center().x, label->center().y});
    stars->setRating(bdInfo->AverageStars);
    stars->testId = "merchant.stars";
    head->addSubview(stars);
    // An average of 0 shows the stars without a number. Otherwise one decimal is kept, so 4.66
    // reads "4.7".
    if (bdInfo->AverageStars != 0) {
        auto score = ui::Label::create(gfx::Rect{185, 0, 50, 45});
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", bdInfo->AverageStars);
        score->setText(text);
        score->setFont(gfx::Font::system(14));
        score->setBackgroundColor(gfx::Color::clear());
        head->addSubview(score);
    }
    UIUtils::addLineInViewTopLeftMarginRightMargin(head, false, 0, 0);
    return head;
}

std::shared_ptr<ui::View> BusinessDetailViewController::viewForFooterInSection(ui::TableView&, int section) {
    if (section != 2 || !bdInfo || bdInfo->CommentCount == 0) return nullptr;
    const double w = MainScreen::bounds().width();
    auto foot = ui::View::create(gfx::Rect{0, 0, w, 45});
    foot->setBackgroundColor(gfx::Color::white());
    auto arrowImage = gfx::imageNamed("arrow");
    auto arrow = ui::ImageView::create(arrowImage);
    const auto size = arrowImage.size();
    arrow->setFrame({w - 15 - size.width, (45 - size.height) / 2, size.width, size.height});
    foot->addSubview(arrow);
    auto button = ui::Button::createWithType(ui::ButtonType::Custom);
    button->setTitleForState("查看全部" + std::to_string(bdInfo->CommentCount) + "条评论", ui::ControlStateBit::Normal);
    button->titleLabel()->setFont(gfx::Font::system(14));
    button->setTitleColorForState(colorWithHexColorAlpha("b80000", 1), ui::ControlStateBit::Normal);
    // The size has to be taken after the title and font are set, because the button is placed from
    // the right by its width. With a page 320 wide, an arrow of 8 and a button of 120, the arrow
    // starts at 320 - 15 - 8 = 297 and the button at 297 - 5 - 120 = 172.
    button->sizeToFit();
    const auto bs = button->frame();
    button->setFrame({arrow->frame().x() - 5 - bs.width(), (45 - bs.height()) / 2, bs.width(), bs.height()});
    std::weak_ptr<BusinessDetailViewController> weak = weakSelf<BusinessDetailViewController>();
    button->addTarget(
        weak,
        [weak](ui::Control&) {
            if (auto me = weak.lock()) me->checkCommentClick();
        },
        ui::ControlEvent::TouchUpInside);
    button->testId = "merchant.allComments";
    foot->addSubview(button);
    return foot;
}

void BusinessDetailViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    // Only the address row leads anywhere, and only once the record is there.
    if (ip.section != 0 || ip.row != 1 || !bdInfo) return;
    // Both coordinates at 0 count as no position entered; a single 0 still opens the map.
    if (bdInfo->Latitude == 0 && bdInfo->Longitude == 0) {
        ui::Hud::showToast("该商户没有录入地理信息，无法定位");
        return;
    }
    auto map = KXHotelMapViewController::create();
    map->annotationTitle = bdInfo->MerchantsName.value_or("");
    map->showAroundShops = false;
    map->location = {bdInfo->Latitude, bdInfo->Longitude};
    map->coorType = 2;
    if (auto nav = navigationController()) nav->pushViewController(map, true);
}

// ---- Actions

void BusinessDetailViewController::ClickPhoneCallback() {
    if (!bdInfo || !bdInfo->Phone || bdInfo->Phone->empty()) {
        ui::Hud::showToast("该商户暂时无法联系");
        return;
    }
    // The phone number itself is the button's title, and actionSheetClickedButtonAtIndex reads it
    // back from there, not from bdInfo.
    auto sheet =
        ui::ActionSheet::createWith("拨打电话", weakSelf<BusinessDetailViewController>(), "取消", *bdInfo->Phone);
    sheet->showInView(view());
}

void BusinessDetailViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int index) {
    if (index != 0) return;
    // Only what a phone number is made of reaches the dialler.
    std::string number;
    // Spaces, brackets and words fall out while the order of the rest is kept: "(010) 5555-0100"
    // becomes "0105555-0100". A title with none of these characters leaves the number empty and
    // opens nothing.
    for (char c : sheet.buttonTitleAtIndex(index))
        if ((c >= '0' && c <= '9') || c == '-' || c == '+') number += c;
    if (number.empty()) return;
    ui::Application::shared().openURL("telprompt://" + number);
}

void BusinessDetailViewController::ClickPayMoneyCallback() {
    // The login page is presented and the tap ends there. Nothing resumes the payment afterwards,
    // so the member taps again once viewWillAppear has read the new state.
    if (!isLogin) return loginEvent();
    auto pay = ConfirmPayViewController::create();
    pay->setBusinessdetailInfo(bdInfo);
    if (auto nav = navigationController()) nav->pushViewController(pay, true);
}

void BusinessDetailViewController::checkCommentClick() {
    if (!isLogin) return loginEvent();
    auto comments = CommentViewController::create();
    comments->setBusinessInfo(bdInfo);
    comments->setCanComent(false);
    if (auto nav = navigationController()) nav->pushViewController(comments, true);
}

void BusinessDetailViewController::loginEvent() {
    auto nav = KXNavigationController::createWithRootViewController(KXLoginV2ViewController::create());
    presentViewController(nav, true);
}

void BusinessDetailViewController::topAdvertisingViewCallBackDidSelectImageView(TopAdvertisingView&, uint64_t page) {
    if (imageUrls.empty()) {
        ui::Hud::showToast("该商家还没有添加展示图片");
        return;
    }
    photos.clear();
    for (const auto& url : imageUrls) photos.push_back(BrowserPhoto{gfx::Image(), url});
    // The banner counts pages from 1, the browser from 0, so page 3 opens index 2. A page of 0 is
    // taken as the first, since subtracting from an unsigned 0 would wrap to a huge index.
    openBrowserAt(page > 0 ? page - 1 : 0);
}

void BusinessDetailViewController::topAdvertisingViewCallBackDidScrollImageView(TopAdvertisingView&, uint64_t page) {
    if (imageUrls.empty()) return;
    titleLabel->setText(std::to_string(page) + "/" + std::to_string(imageUrls.size()));
}

void BusinessDetailViewController::commentImageClick(const std::shared_ptr<CommentInfo>& comment, int64_t index) {
    if (!comment || comment->pics.empty()) return;
    photos.clear();
    // A null picture still gets an entry without an address. Skipping it would shift the later
    // ones, and index would no longer point at the picture that was tapped.
    for (const auto& p : comment->pics) photos.push_back(BrowserPhoto{gfx::Image(), p ? p->Url : std::nullopt});
    openBrowserAt(static_cast<size_t>(std::max<int64_t>(0, index)));
}

// photos has to be filled before this call: the browser gets its count and its pictures from this
// controller through numberOfPhotosInPhotoBrowser and photoBrowserPhotoAtIndex.
void BusinessDetailViewController::openBrowserAt(size_t index) {
    auto browser = PhotoBrowser::createViewer(weakSelf<BusinessDetailViewController>(), index);
    if (auto nav = navigationController()) nav->pushViewController(browser, true);
}

BrowserPhoto BusinessDetailViewController::photoBrowserPhotoAtIndex(PhotoBrowser&, size_t index) {
    // An index past the end gives an empty photo, so a start position that is too large does no
    // harm here.
    return index < photos.size() ? photos[index] : BrowserPhoto{};
}

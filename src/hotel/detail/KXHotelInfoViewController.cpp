/*
 * Shows a hotel's facilities and, below them, one text that a two-part switch turns between
 * traffic and introduction. viewDidLoad reduces hotelInfo to three parallel arrays, one entry for
 * each facility text that is not empty, so hotelInfo has to be set before the view loads. A tap on
 * the switch moves its bar and then calls swithShowInfo, which changes showIntroduction and
 * reloads the table; briefText picks the text from that flag. Row heights are measured apart from
 * the cells' own layout, so fonts, widths and margins have to agree in both places. The parsing of
 * descriptions, services and traffic entries and an expandable traffic cell are here as well.
 */
#include "hotel/detail/KXHotelInfoViewController.h"

#include <cmath>

#include "HttpKit/HttpKitSupport.h"
#include "core/TextSizing.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/Strings.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"

namespace {

// Titles and icons share their order with the texts array in viewDidLoad; a new kind of facility
// needs an entry in all three and a higher loop limit.
const char* const kInfoTitles[] = {"酒店基础服务设施", "酒店房间设施", "酒店休闲娱乐设施", "酒店其他设施"};
const char* const kInfoIcons[] = {"hotel_detail_base_service", "hotel_detail_room_serviec", "hotel_detail_room_play",
                                  "hotel_detail_room_other"};

// A value textAt does not find becomes an empty string, so callers cannot tell a missing key from
// an empty text.
std::string infoText(const fnd::Value& dict, const char* key) { return httpkit::textAt(dict, key).value_or(""); }

}  // namespace

// ---- Cells

KXHotelInfoCell::KXHotelInfoCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    textLabel()->setFont(gfx::Font::system(16));
    textLabel()->setBackgroundColor(gfx::Color::clear());
    textLabel()->setTextColor(gfx::Color::fromHex("353535"));
    // Only the subtitle style has a detail text.
    if (const auto& detail = detailTextLabel()) {
        detail->setFont(gfx::Font::system(13));
        detail->setLineBreakMode(gfx::LineBreakMode::CharWrap);
        detail->setNumberOfLines(0);
        detail->setBackgroundColor(gfx::Color::clear());
        detail->setTextColor(gfx::Color::fromHex("a1a1a1"));
    }
}

// The base layout runs first and the frames set here then replace those it gave the icon and
// labels.
void KXHotelInfoCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    const double W = contentView()->bounds().width();
    if (const auto& icon = imageView()) icon->setFrame({16, 9, 16, 16});
    if (const auto& title = textLabel()) title->setFrame({38, 8, W - 40, 18});
    if (const auto& detail = detailTextLabel()) {
        // Has to use the font and width of heightForRowAtIndexPath. A text measured 32 high gets a
        // label from 30 to 66 in a row of 32 + 40 = 72, which leaves 6 below it.
        double h = getHeightWithFontConstrainedToSize(detail->text(), gfx::Font::system(13), {W - 40, 10000});
        detail->setFrame({20, 30, W - 40, h + 4});
    }
}

KXHotelInfoSummaryCell::KXHotelInfoSummaryCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    summaryImage = ui::ImageView::create(gfx::Rect{12, 12, 40, 40});
    summaryImage->contentMode = ui::ContentMode::ScaleAspectFit;
    summaryLabel = ui::Label::create(gfx::Rect{});
    summaryLabel->setFont(gfx::Font::boldSystem(18));
    summaryLabel->setBackgroundColor(gfx::Color::clear());
    contentView()->addSubview(summaryImage);
    contentView()->addSubview(summaryLabel);
}

void KXHotelInfoSummaryCell::setHotelInfo(std::shared_ptr<KXHotelInfoDetail> info) {
    // Compares pointers, not contents: the same object set again on a table reload does not start
    // its logo loading once more, and a change made inside that object is not picked up here.
    if (info == hotelInfo_) return;
    hotelInfo_ = std::move(info);
    if (!hotelInfo_) return;
    ui::ImageLoader::shared().setImage(summaryImage, hotelInfo_->smallLogoUrl.value_or(""), kitImage("loading"));
    summaryLabel->setText(hotelInfo_->productName.value_or("") + "设施");
}

void KXHotelInfoSummaryCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    // The image spans 12 to 52, so the label starts at 68 and, in a cell 320 wide, gets 320 - 12 -
    // 68 = 240. Its centre is put on the image's, at 32, so a label 22 high starts at 21.
    const double x = summaryImage->frame().maxX() + 16;
    const double W = contentView()->bounds().width();
    double h = summaryLabel->sizeThatFits({W - 12 - x, 40}).height;
    summaryLabel->setFrame({x, summaryImage->frame().midY() - h / 2, W - 12 - x, h});
}

KXHotelInfoSwitchCell::KXHotelInfoSwitchCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXHotelInfoCell(style, std::move(reuseIdentifier)) {
    bar = ui::ImageView::create(gfx::Rect{0, 0, MainScreen::bounds().width() / 2, 44});
    bar->userInteractionEnabled = true;
    bar->setBackgroundColor(gfx::Color::rgb255(77, 208, 246));
    bar->autoresizingMask =
        ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleRightMargin;
    // Added before the labels so that it lies behind their text.
    contentView()->addSubview(bar);
    // Loops over the addresses of the two members, so each label is created straight into its
    // field with the same look.
    for (auto* l : {&leftLabel, &rightLabel}) {
        *l = ui::Label::create(gfx::Rect{});
        (*l)->setTextColor(gfx::Color::darkGray());
        (*l)->setTextAlignment(gfx::TextAlignment::Center);
        (*l)->setFont(gfx::Font::system(16));
        (*l)->setBackgroundColor(gfx::Color::clear());
        (*l)->userInteractionEnabled = false;
        contentView()->addSubview(*l);
    }
    leftLabel->setText(localizedString("traffic_info"));
    rightLabel->setText(localizedString("hotel_Introduction"));
}

void KXHotelInfoSwitchCell::layoutSubviews() {
    KXHotelInfoCell::layoutSubviews();
    gfx::Rect b = contentView()->bounds();
    leftLabel->setFrame({0, 0, b.width() / 2, b.height()});
    rightLabel->setFrame({b.width() / 2, 0, b.width() / 2, b.height()});
    // Keeps the bar's present x and sets only the rest. Starting from 0 here would throw the bar
    // back to the left half on each layout pass, whatever side was chosen.
    bar->setFrame({bar->frame().x(), 0, b.width() / 2, 44});
}

void KXHotelInfoSwitchCell::touchesEnded(const ui::Touches& touches, const ui::Event& event) {
    KXHotelInfoCell::touchesEnded(touches, event);
    if (touches.empty()) return;
    const double W = bounds().width();
    // Turns the touch into a half of the cell: with W = 320, x = 100 gives 0 and x = 200 gives 1.
    // The bar's centre then goes to 160 * 0.5 = 80 or 480 * 0.5 = 240, the middle of the left or
    // right half.
    const int index = static_cast<int>(std::floor(touches.front()->locationInView(this).x / (W * 0.5)));
    const double mid = W / 2;
    auto moving = bar;
    ui::View::animate(0.3, [moving, index, mid] { moving->setCenter({(index == 1 ? mid * 3 : mid) * 0.5, 22}); });
    std::weak_ptr<KXHotelInfoSwitchCell> weak = std::static_pointer_cast<KXHotelInfoSwitchCell>(self<ui::View>());
    // At 0.4 seconds the delegate hears of the tap after the 0.3 second slide is over, so the
    // table reload it causes does not cut into the animation. The cell is held weakly, since it
    // may be gone by then. Index 0, the left half, asks for traffic.
    tell_ = fnd::Timer::scheduled(0.4, false, [weak, index](fnd::Timer&) {
        auto me = weak.lock();
        if (!me) return;
        if (auto d = me->delegate.lock()) d->swithShowInfo(index == 0);
    });
}

KXHotelInfoBriefCell::KXHotelInfoBriefCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXHotelInfoCell(style, std::move(reuseIdentifier)) {
    briefLabel = ui::Label::create(gfx::Rect{});
    briefLabel->setNumberOfLines(0);
    briefLabel->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    briefLabel->setFont(gfx::Font::system(15));
    briefLabel->setTextColor(gfx::Color::gray());
    briefLabel->setBackgroundColor(gfx::Color::clear());
    contentView()->addSubview(briefLabel);
}

void KXHotelInfoBriefCell::setBrief(const std::optional<std::string>& brief) {
    // set_ marks that a text was set at least once. Without it a first call with no brief would
    // equal the initial brief_ and be skipped; with it, only a real repeat saves the measuring.
    if (set_ && brief == brief_) return;
    set_ = true;
    brief_ = brief;
    briefLabel->setText(brief.value_or(""));
    // Font and width must be those heightForRowAtIndexPath uses for this row. It adds 14 to the
    // height, which is the 7 above the label here and 7 below.
    gfx::Size s = getSizeWithFontConstrainedToSize(brief.value_or(""), gfx::Font::system(15),
                                                   {MainScreen::bounds().width() - 40, 10000});
    briefLabel->setFrame({20, 7, s.width, s.height});
}

// Each field is overwritten, and a key that is absent leaves its field empty.
void KXHotelTraffic::initWithDataInfo(const fnd::Value& info) {
    HotelID = infoText(info, "HotelID");
    TypeNameEN = infoText(info, "TypeNameEN");
    TypeName = infoText(info, "TypeName");
    PlaceNameEN = infoText(info, "PlaceNameEN");
    PlaceName = infoText(info, "PlaceName");
    Distance = infoText(info, "Distance");
    ArrivalWay = infoText(info, "ArrivalWay");
}

// Builds the base detail first and gives up with null if that fails. The description, service and
// traffic parts are optional: a missing key or one of the wrong type leaves its fields at their
// defaults.
std::shared_ptr<KXHotelInfoDesc> KXHotelInfoDesc::initWithDataInfo(const fnd::Value& dict) {
    auto base = KXHotelInfoDetail::initWithDataInfo(dict);
    if (!base) return nullptr;
    auto desc = KXHotelInfoDesc::create();
    // Assigns the base part alone, which carries over what the base parser read; the fields of
    // KXHotelInfoDesc are filled below.
    static_cast<KXHotelInfoDetail&>(*desc) = *base;
    if (auto it = dict.find("BaseInfo"); it != dict.end() && it->is_object()) {
        desc->Roomquantity = infoText(*it, "Roomquantity");
        desc->Brief = infoText(*it, "Brief");
        desc->HotelDesc = infoText(*it, "HotelDesc");
        desc->ServiceBrief = infoText(*it, "ServiceBrief");
    }
    if (auto it = dict.find("Service"); it != dict.end() && it->is_array()) {
        // Set as soon as the array exists, even an empty one, so "no services listed" can be told
        // from "no list sent". hasTrafficList works the same way.
        desc->hasServiceList = true;
        for (const auto& e : *it) {
            // Entries that are not objects are skipped, so the list can be shorter than the array:
            // an object, a string and an object give two services.
            if (!e.is_object()) continue;
            auto s = KXHotelService::create();
            s->initWithDataInfo(e);
            desc->serviceList.push_back(s);
        }
    }
    if (auto it = dict.find("Traffic"); it != dict.end() && it->is_array()) {
        desc->hasTrafficList = true;
        for (const auto& e : *it) {
            if (!e.is_object()) continue;
            auto t = KXHotelTraffic::create();
            t->initWithDataInfo(e);
            desc->trafficList.push_back(t);
        }
    }
    return desc;
}

KXHotelTrafficCell::KXHotelTrafficCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXHotelInfoCell(style, std::move(reuseIdentifier)) {
    arrow = ui::ImageView::create(gfx::Rect{280, 12, 10, 10});
    arrow->setImage(kitImage("hotel_trf_arrow"));
    contentView()->addSubview(arrow);
}

void KXHotelTrafficCell::setDistance(const std::string& d) {
    // The label is made on the first call and kept, so a reused cell changes its text instead of
    // stacking another label on top. setTraDesc does the same with its own label.
    if (!distanceLabel) {
        distanceLabel = ui::Label::create(gfx::Rect{156, 9, 120, 16});
        distanceLabel->setTextAlignment(gfx::TextAlignment::Right);
        distanceLabel->setFont(gfx::Font::system(14));
        distanceLabel->setTextColor(gfx::Color::rgb255(51, 147, 196));
        distanceLabel->setBackgroundColor(gfx::Color::clear());
        contentView()->addSubview(distanceLabel);
    }
    // The unit is appended here, so the caller passes the bare number: "3.5" becomes "3.5公里".
    distanceLabel->setText(d + "公里");
}

void KXHotelTrafficCell::setTraDesc(const std::string& d) {
    if (!descLabel) {
        descLabel = ui::Label::create(gfx::Rect{6, 6, 150, 18});
        descLabel->setFont(gfx::Font::system(14));
        descLabel->setTextColor(gfx::Color::black());
        descLabel->setLineBreakMode(gfx::LineBreakMode::CharWrap);
        descLabel->setNumberOfLines(10);
        descLabel->setBackgroundColor(gfx::Color::clear());
        contentView()->addSubview(descLabel);
    }
    descLabel->setText(d);
}

// Puts a detail view under the cell's first line and turns the arrow by half a turn. Only the
// view's size is kept: its origin becomes 5, 32, and its tag is overwritten. Without a view
// nothing happens, not even the arrow's turn.
void KXHotelTrafficCell::addExpandView(const std::shared_ptr<ui::View>& v) {
    if (!v) return;
    auto turning = arrow;
    ui::View::animate(0.2, [turning] { turning->setTransform(gfx::AffineTransform::rotation(M_PI)); });
    // Tag 111 is how this cell finds its expanded view again. Removing the former one first keeps
    // at most one in place when a reused cell is expanded anew.
    if (auto old = contentView()->viewWithTag(111)) old->removeFromSuperview();
    gfx::Rect f = v->frame();
    v->setFrame({5, 32, f.width(), f.height()});
    v->tag = 111;
    contentView()->addSubview(v);
}

// Turns the arrow back to its untransformed state and takes out the view tagged by addExpandView.
// With nothing expanded the lookup finds no view and the removal is skipped.
void KXHotelTrafficCell::removeExpandView() {
    auto turning = arrow;
    ui::View::animate(0.2, [turning] { turning->setTransform(gfx::AffineTransform()); });
    if (auto old = contentView()->viewWithTag(111)) old->removeFromSuperview();
}

// ---- The page

KXHotelInfoViewController::KXHotelInfoViewController() { pageName = "PageKXHotelInfoViewController"; }

void KXHotelInfoViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->showsVerticalScrollIndicator = false;
    tableView->showsHorizontalScrollIndicator = false;
    v->addSubview(tableView);
}

void KXHotelInfoViewController::viewDidLoad() {
    KXHotelViewBaseController::viewDidLoad();
    setTitle(localizedString("hotel_info"));
    auto me = self<KXHotelInfoViewController>();
    tableView->setDataSource(std::weak_ptr<ui::TableViewDataSource>(std::shared_ptr<ui::TableViewDataSource>(me)));
    tableView->setDelegate(std::weak_ptr<ui::TableViewDelegate>(std::shared_ptr<ui::TableViewDelegate>(me)));
    // Emptied first so that a second run for the same page does not append its facility rows
    // twice.
    descArray.clear();
    titleArray.clear();
    iconArray.clear();
    if (hotelInfo) {
        // Pointers to the four optionals, in the order of kInfoTitles. If only the room and the
        // other facilities have text, i = 1 and i = 3 pass, the arrays hold two entries each, and
        // the titles still fit because both are taken with the same i.
        const std::optional<std::string>* texts[] = {&hotelInfo->generalAmenities, &hotelInfo->roomAmenities,
                                                     &hotelInfo->recreationAmenities, &hotelInfo->otherAmenities};
        for (int i = 0; i < 4; ++i) {
            if (!*texts[i] || (*texts[i])->empty()) continue;
            descArray.push_back(**texts[i]);
            titleArray.push_back(kInfoTitles[i]);
            iconArray.push_back(kInfoIcons[i]);
        }
    }
}

// Reloads the whole table because the other text changes the height of its row along with the
// content.
void KXHotelInfoViewController::swithShowInfo(bool showTraffic) {
    showIntroduction = !showTraffic;
    if (tableView) tableView->reloadData();
}

// Both the row height and the cell take their text from here, so the measured text is the shown
// one. No hotel, or no text of the chosen kind, gives an empty string.
std::string KXHotelInfoViewController::briefText() {
    if (!hotelInfo) return "";
    return (showIntroduction ? hotelInfo->hotelDescriptionEscaped() : hotelInfo->trafficEscaped()).value_or("");
}

int KXHotelInfoViewController::numberOfRowsInSection(ui::TableView&, int section) {
    // The first section has the summary row plus one for each kept facility; the other has the
    // switch row and the text row.
    return section == 0 ? 1 + static_cast<int>(descArray.size()) : 2;
}

double KXHotelInfoViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    const double W = view()->bounds().width();
    if (ip.section == 0) {
        if (ip.row == 0) return 64;
        // The facility arrays start at row 1, after the summary row, hence the - 1. The indexing
        // relies on numberOfRowsInSection counting the same array.
        double h = getHeightWithFontConstrainedToSize(descArray[static_cast<size_t>(ip.row - 1)], gfx::Font::system(13),
                                                      {W - 40, 10000});
        // The 40 covers the title line above the text and the space below it. A text measured 16
        // high gives 56, and 56 is also the height used when next to nothing was measured, under
        // 4.
        return h + 40 < 44 ? 56 : h + 40;
    }
    if (ip.row == 0) return 44;
    double h = getHeightWithFontConstrainedToSize(briefText(), gfx::Font::system(15),
                                                  {MainScreen::bounds().width() - 40, 10000});
    // The 14 is the label's margin of 7 above and below. A text 54 high gives 68, while one 18
    // high gives 32 and is raised to 44.
    return std::max(44.0, h + 14);
}

std::shared_ptr<ui::View> KXHotelInfoViewController::viewForFooterInSection(ui::TableView&, int) {
    auto footer = ui::View::create(gfx::Rect{0, 0, view()->bounds().width(), 10});
    footer->setBackgroundColor(gfx::Color::clear());
    return footer;
}

std::shared_ptr<ui::TableViewCell> KXHotelInfoViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& ip) {
    if (ip.section == 0 && ip.row == 0) {
        auto cell = std::dynamic_pointer_cast<KXHotelInfoSummaryCell>(table.dequeueReusableCell("baseCellId"));
        if (!cell) cell = std::make_shared<KXHotelInfoSummaryCell>(ui::TableViewCellStyle::Default, "baseCellId");
        cell->setHotelInfo(hotelInfo);
        return cell;
    }
    if (ip.section == 0) {
        auto cell = std::dynamic_pointer_cast<KXHotelInfoCell>(table.dequeueReusableCell("infoCellId"));
        if (!cell) cell = std::make_shared<KXHotelInfoCell>(ui::TableViewCellStyle::Subtitle, "infoCellId");
        const auto i = static_cast<size_t>(ip.row - 1);
        // Icon, title and text come from the same index, which holds because viewDidLoad adds to
        // all three arrays or to none.
        cell->imageView()->setImage(kitImage(iconArray[i]));
        cell->textLabel()->setText(titleArray[i]);
        cell->detailTextLabel()->setText(descArray[i]);
        // The detail label's frame depends on its text, so a reused cell has to be laid out again
        // for the new one.
        cell->setNeedsLayout();
        return cell;
    }
    if (ip.row == 0) {
        auto cell = std::dynamic_pointer_cast<KXHotelInfoSwitchCell>(table.dequeueReusableCell("settingCellId"));
        if (!cell) {
            cell = std::make_shared<KXHotelInfoSwitchCell>(ui::TableViewCellStyle::Default, "settingCellId");
            // The cell holds the page weakly, as the page owns the table that holds the cell. It
            // is set once, when the cell is made, and stays through reuse.
            cell->delegate = std::weak_ptr<KXHotelInfoSwitchCellDelegate>(
                std::shared_ptr<KXHotelInfoSwitchCellDelegate>(self<KXHotelInfoViewController>()));
        }
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<KXHotelInfoBriefCell>(table.dequeueReusableCell("BriefCellId"));
    if (!cell) cell = std::make_shared<KXHotelInfoBriefCell>(ui::TableViewCellStyle::Default, "BriefCellId");
    cell->setBrief(briefText());
    return cell;
}

void KXHotelInfoViewController::willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                                                const ui::IndexPath& ip) {
    auto* line = dynamic_cast<KXBaseLineCell*>(&cell);
    if (!line) return;
    bool last = ip.row == numberOfRowsInSection(table, ip.section) - 1;
    // Separators start 16 in between the facility rows, and at the left edge below the last of
    // them and throughout the second section.
    line->setSeparatorLeftInset(last || ip.section == 1 ? 0 : 16);
}

void KXHotelInfoViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // Rows open nothing here, so the tap only loses its highlight; the switch row handles its
    // touches in the cell's touchesEnded.
    table.deselectRowAtIndexPath(ip, true);
}

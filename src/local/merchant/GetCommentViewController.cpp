/*
 * Shows a finished review: the amount paid as table header, the stars as section header, the text
 * in row 0 and the photos in the row after it. A long text starts folded to three lines, and its
 * button sends the full height to the page, which keeps it in commentLabelHeight and reloads the
 * table. That one value, 0 while folded, decides both the row's height and how a reused cell is
 * laid out. A tapped photo goes from its cell to commentImageClick, which fills the list that the
 * pushed browser then reads back from this page.
 */
#include "local/merchant/GetCommentViewController.h"

#include <cmath>

#include "core/views/ImageAddition.h"
#include "kit/KXNavigationController.h"
#include "kit/MainScreen.h"
#include "local/common/HexColor.h"
#include "local/order/BusinessOrderViewController.h"
#include "local/order/LocalOrderSupport.h"
#include "local/travel/TravelOrdelViewController.h"
#include "platform/ca/Layer.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StarRatingView.h"

namespace {

// Measures the whole text with no line limit, in the label's font size. The folding itself is
// decided by callers, which compare the result with three times oneLineHeight.
double foldedTextHeight(const std::string& text) {
    return gfx::measureText(text, gfx::Font::system(12), MainScreen::bounds().width() - 40).height;
}
double oneLineHeight() { return foldedTextHeight("一行文字的高度"); }

}  // namespace

// ---- the text cell

GetCommentCell::GetCommentCell(const std::string& reuseIdentifier)
    : BaseCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    bgView = ui::View::create(gfx::Rect{});
    bgView->setBackgroundColor(colorFromHexText("f5f5f5"));
    contentView()->addSubview(bgView);
    commentLabel = ui::Label::create(gfx::Rect{});
    commentLabel->setNumberOfLines(3);
    commentLabel->setFont(gfx::Font::system(12));
    commentLabel->setTextColor(colorFromHexText("343434"));
    commentLabel->setLineBreakMode(gfx::LineBreakMode::TruncateTail);
    commentLabel->testId = "getcomment.text";
    bgView->addSubview(commentLabel);
    allButton = ui::Button::createWithType(ui::ButtonType::Custom);
    allButton->setTitleForState("查看全部", ui::ControlStateBit::Normal);
    allButton->setTitleColorForState(colorFromHexText("606060"), ui::ControlStateBit::Normal);
    allButton->setFont(gfx::Font::system(10));
    allButton->testId = "getcomment.all";
    // The button lives inside the cell, so the cell outlives every tap it reports.
    allButton->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { annButtonClick(); });
    bgView->addSubview(allButton);
}

// Needs labelHeight and the button's hidden state to be set beforehand. With a line height of 15,
// the folded label spans 10 to 55, the button 55 to 70, and the grey box ends at 75. A single
// unfolded line gives 10 + 15 + 10 = 35.
void GetCommentCell::layoutFolded(bool folded) {
    const double w = MainScreen::bounds().width();
    const double textW = w - 30 - 12;
    const double h = folded ? 3 * oneLineHeight() : labelHeight;
    commentLabel->setFrame({7, 10, textW, h});
    double bottom = commentLabel->frame().maxY() + 10;
    if (!allButton->isHidden()) {
        allButton->setFrame({w - 30 - 7 - 50, commentLabel->frame().maxY(), 50, 15});
        bottom = allButton->frame().maxY() + 5;
    }
    bgView->setFrame({15, 0, w - 30, bottom});
}

// Starts from the folded state each time, because a reused cell may have been unfolded or had its
// button hidden. Only a missing text gets the placeholder; an empty one is shown as it is.
void GetCommentCell::loadCommentLabelText(const std::optional<std::string>& text) {
    const std::string shown = text.value_or("没有评价哦");
    const double h = foldedTextHeight(shown);
    allButton->setHidden(false);
    commentLabel->setNumberOfLines(3);
    commentLabel->setText(shown);
    // Stored before any layout: layoutFolded uses it for the whole text, and annButtonClick
    // reports it to the page.
    labelHeight = h;
    if (h <= 3 * oneLineHeight()) {
        changeUI();
        return;
    }
    // Folded to three lines ending in "…", with "查看全部" under them to read the rest.
    commentLabel->truncatesOnPurpose = true;
    layoutFolded(true);
}

// The 20 holds the button's 15 and the 5 below it; the margins are added by
// heightForRowAtIndexPath. With a line height of 15, a text 60 high exceeds 45 and gives 45 + 20 =
// 65. This has to fold at the same limit as loadCommentLabelText, or the row and its content would
// differ in height.
double GetCommentCell::cellHeightWithString(const std::optional<std::string>& text) {
    const double h = foldedTextHeight(text.value_or("没有评价哦"));
    const double line = oneLineHeight();
    return h <= 3 * line ? h : 3 * line + 20;
}

// The cell can't change its own row height, so it reports the full height to the page and then
// unfolds itself. Without the report the row would stay as low as the folded text.
void GetCommentCell::annButtonClick() {
    if (buttonBlock) buttonBlock(labelHeight);
    commentLabel->setNumberOfLines(0);
    changeUI();
}

void GetCommentCell::changeUI() {
    commentLabel->truncatesOnPurpose = false;
    // Hidden before the layout, since layoutFolded leaves room for the button whenever it is
    // visible.
    allButton->setHidden(true);
    layoutFolded(false);
}

// ---- the photo cell

GetImageTableCell::GetImageTableCell(const std::string& reuseIdentifier)
    : BaseCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    setBackgroundColor(gfx::Color::white());
    mediaView = ui::View::create(gfx::Rect{15, 0, MainScreen::bounds().width() - 30, 80});
    mediaView->setBackgroundColor(gfx::Color::white());
    contentView()->addSubview(mediaView);
}

// The 60 is the margin of 15 on both sides plus three gaps of 10. A screen 375 wide gives 78.75,
// cut to 78, and 4 * 78 + 30 = 342 fits the 345 of mediaView.
double GetImageTableCell::tileSide() { return std::floor(static_cast<float>((MainScreen::bounds().width() - 60) / 4)); }

// Room for two rows of tiles whatever the list holds, even for none: tiles of 78 give 2 * 88 =
// 176.
double GetImageTableCell::cellHeightWithArr(const std::vector<std::shared_ptr<TweetImage>>&) {
    return 2 * (tileSide() + 10);
}

void GetImageTableCell::loadMediaView(const std::vector<std::shared_ptr<TweetImage>>& list) {
    auto f = mediaView->frame();
    mediaView->setFrame({f.x(), f.y(), f.width(), cellHeightWithArr(list)});
    // A reused cell still has the tiles of its last load, which would otherwise stay under the new
    // ones.
    for (auto& t : tiles) t->removeFromSuperview();
    tiles.clear();
    const double s = tileSide();
    std::weak_ptr<GetImageTableCell> weak = weakSelf<GetImageTableCell>();
    for (size_t i = 0; i < list.size(); ++i) {
        auto tile = ui::Button::createWithType(ui::ButtonType::Custom);
        // Four to a row: with tiles of 78, photo 5 is in column 1 of row 1, at 88, 88.
        tile->setFrame({static_cast<double>(i % 4) * (s + 10), static_cast<double>(i / 4) * (s + 10), s, s});
        // A null entry still gets a blank tile, so tile numbers keep matching positions in the
        // list.
        tile->setBackgroundImageForState(list[i] ? scaledToSizeHighQuality(list[i]->image, {s, s}, true) : gfx::Image(),
                                         ui::ControlStateBit::Normal);
        tile->layer()->setCornerRadius(2);
        tile->setClipsToBounds(true);
        tile->testId = "getcomment.photo." + std::to_string(i);
        // The tap sends the cell's own images with the tile's number, so images must hold the same
        // list that was given to loadMediaView. imageBlock is looked up at the tap and may be set
        // after the tiles are made.
        tile->addAction(ui::ControlEvent::TouchUpInside, [weak, i](ui::Control&) {
            auto me = weak.lock();
            if (me && me->imageBlock) me->imageBlock(me->images, static_cast<int64_t>(i));
        });
        mediaView->addSubview(tile);
        tiles.push_back(tile);
    }
}

// ---- the page

GetCommentViewController::GetCommentViewController() { pageName = "PageGetCommentViewController"; }

GetCommentViewController::~GetCommentViewController() {
    // Detaches the page, so a table that something else still holds makes no more calls to it.
    if (baseTableView) {
        baseTableView->setDelegate({});
        baseTableView->setDataSource({});
    }
}

// The parsed values only choose the form, and the strings are shown as they came: "12.5" with "2"
// gives "￥12.5 + 2现金券".
std::string GetCommentViewController::amountText(const std::string& money, const std::string& coupon) {
    // Read as the form's header reads them; an accepted amount shows as its own text ("￥12.5").
    const bool m = !paidMoney(money).isZero(), c = paidCoupons(coupon) != 0;
    if (!c && m) return "￥" + money;
    if (c && !m) return coupon + "现金券";
    if (c && m) return "￥" + money + " + " + coupon + "现金券";
    return "没有金额哦";
}

void GetCommentViewController::viewDidLoad() {
    CommentShareBase::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::white());
    setTitle("评价&分享");
    commentLabelHeight = 0;
    baseTableView = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Grouped);
    baseTableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    baseTableView->setBackgroundColor(gfx::Color::white());
    baseTableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    baseTableView->setDataSource(weakSelf<GetCommentViewController>());
    baseTableView->setDelegate(weakSelf<GetCommentViewController>());
    baseTableView->testId = "getcomment.table";
    view()->addSubview(baseTableView);
    // Built once, so money and coupon have to be set before the view loads.
    baseTableView->setTableHeaderView(headerView(amountText(money, coupon)));
}

void GetCommentViewController::viewWillAppear(bool animated) {
    CommentShareBase::viewWillAppear(animated);
    // The setting belongs to the navigation controller, not to this page, so
    // backToRootViewController turns it on again before it pops.
    if (auto nav = std::dynamic_pointer_cast<KXNavigationController>(navigationController())) nav->setEnableSwip(false);
}

void GetCommentViewController::viewWillDisappear(bool animated) {
    CommentShareBase::viewWillDisappear(animated);
    view()->endEditing(true);
}

// Returns to the order list the user came through: BusinessOrderViewController for orderType "1",
// TravelOrdelViewController for any other value. If the stack has no such page, it goes back to
// the root.
void GetCommentViewController::backToRootViewController() {
    auto nav = navigationController();
    if (!nav) return;
    if (auto kx = std::dynamic_pointer_cast<KXNavigationController>(nav)) kx->setEnableSwip(true);
    const bool merchant = orderType == "1";
    for (const auto& vc : nav->viewControllers()) {
        const bool match = merchant ? static_cast<bool>(std::dynamic_pointer_cast<BusinessOrderViewController>(vc))
                                    : static_cast<bool>(std::dynamic_pointer_cast<TravelOrdelViewController>(vc));
        if (match) {
            nav->popToViewController(vc.get(), true);
            return;
        }
    }
    nav->popToRootViewController(true);
}

void GetCommentViewController::commentImageClick(const std::vector<std::shared_ptr<TweetImage>>& list, int64_t index) {
    // Filled before the browser is made, because the browser asks this page for its photos. Null
    // entries become blank photos so that index still points at the tapped one.
    photos.clear();
    for (const auto& t : list) photos.push_back(BrowserPhoto{t ? t->image : gfx::Image(), std::nullopt});
    // A negative index is raised to 0 first, as the cast to size_t would turn it into a huge
    // number.
    auto browser = PhotoBrowser::createViewer(weakSelf<GetCommentViewController>(),
                                              static_cast<size_t>(std::max<int64_t>(0, index)));
    if (auto nav = navigationController()) nav->pushViewController(browser, true);
}

BrowserPhoto GetCommentViewController::photoBrowserPhotoAtIndex(PhotoBrowser&, size_t index) {
    return index < photos.size() ? photos[index] : BrowserPhoto{};
}

std::shared_ptr<ui::TableViewCell> GetCommentViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& ip) {
    // The page owns the table and the table its cells, so blocks stored in a cell hold the page
    // weakly to avoid a cycle.
    std::weak_ptr<GetCommentViewController> weak = weakSelf<GetCommentViewController>();
    if (ip.row == 0) {
        auto cell = std::dynamic_pointer_cast<GetCommentCell>(table.dequeueReusableCell("CommentCell"));
        if (!cell) cell = GetCommentCell::create("CommentCell");
        cell->setButtonBlock([weak](double height) {
            auto me = weak.lock();
            if (!me) return;
            me->commentLabelHeight = height;
            // Makes the table ask for the heights again, now with commentLabelHeight set.
            me->baseTableView->reloadData();
        });
        // Has to come before the unfolding below: it folds the cell again and measures the
        // labelHeight that changeUI lays out with.
        cell->loadCommentLabelText(commentText);
        // Unfolded once: the row stays whole for the page's life.
        if (commentLabelHeight != 0) {
            cell->commentLabel->setNumberOfLines(0);
            cell->changeUI();
        }
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<GetImageTableCell>(table.dequeueReusableCell("ImageCell"));
    if (!cell) cell = GetImageTableCell::create("ImageCell");
    cell->setImages(images);
    cell->loadMediaView(images);
    cell->imageBlock = [weak](const std::vector<std::shared_ptr<TweetImage>>& list, int64_t index) {
        if (auto me = weak.lock()) me->commentImageClick(list, index);
    };
    return cell;
}

// An unfolded text uses the height its cell reported, a folded one the height cellHeightWithString
// works out. The 30 covers the margins of 10 above and below the text and leaves 10 under the grey
// box when no button shows.
double GetCommentViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (ip.row == 0)
        return commentLabelHeight != 0 ? commentLabelHeight + 30
                                       : GetCommentCell::cellHeightWithString(commentText) + 30;
    return GetImageTableCell::cellHeightWithArr(images) + 10;
}

std::shared_ptr<ui::View> GetCommentViewController::viewForHeaderInSection(ui::TableView& table, int) {
    auto head = ui::View::create(gfx::Rect{0, 0, table.bounds().width(), 40});
    head->setBackgroundColor(gfx::Color::white());
    auto caption = ui::Label::create(gfx::Rect{});
    caption->setText("评价");
    caption->setFont(gfx::Font::system(14));
    caption->setTextColor(colorFromHexText("343434"));
    // Sized first, because the frame below is worked out from the fitted size: a caption 18 high
    // starts at 11, centred on 20. The stars begin where it ends and are centred on the same line.
    caption->sizeToFit();
    caption->setFrame({15, 20 - caption->frame().height() / 2, caption->frame().width(), caption->frame().height()});
    head->addSubview(caption);
    auto stars = ui::StarRatingView::create(gfx::Rect{caption->frame().maxX(), 10, 130, 20}, gfx::imageNamed("star_n"),
                                            gfx::imageNamed("star_h"), 5, 5);
    stars->allowsFraction = true;
    // The stars only display starNum here, so touches must not change them.
    stars->inputEnabled = false;
    stars->setBackgroundColor(gfx::Color::clear());
    stars->setRating(static_cast<double>(starNum));
    stars->testId = "getcomment.stars";
    head->addSubview(stars);
    return head;
}

/*
 * Chooses the page for a return's status and draws it as a table. The factory creates a subclass
 * and hands it status, type and record; the subclass supplies rows, notice and footer, and this
 * code maps each index through rowAt to a cell and a height. Cells are reused, so the builders set
 * again what another row may have left. The type, 1 for a return with refund and 2 for an
 * exchange, steers titles, texts and progress steps.
 */
#include "mall/returns/KXGoodsRetStatViewController.h"

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "mall/returns/KXGoodsRetBuyerSentViewController.h"
#include "mall/returns/KXGoodsRetDetailCell.h"
#include "mall/returns/KXGoodsRetEntryCell.h"
#include "mall/returns/KXGoodsRetExchangeViewController.h"
#include "mall/returns/KXGoodsRetGrayCell.h"
#include "mall/returns/KXGoodsRetMoneyViewController.h"
#include "mall/returns/KXGoodsRetRefusedViewController.h"
#include "mall/returns/KXGoodsRetVerifiedViewController.h"
#include "mall/returns/KXGoodsRetVerifingViewController.h"
#include "mall/returns/KXGoodsRetWarningCell.h"
#include "mall/returns/KXMallReturnsProgress.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace {
// Tags are how the builders find their subviews again in a reused cell; the photos take 1000 to
// 1003.
constexpr int kProgressLabelTag = 1023, kProgressBarTag = 1024, kPhotoTag = 1000;
}

std::shared_ptr<KXGoodsRetStatViewController> KXGoodsRetStatViewController::statViewControllerWithRetusnInfo(
    const std::shared_ptr<KXMallReturnsInfo>& info) {
    // A null record counts as status 0 and type 0; the cell builders check returnsInfo for null as
    // well.
    const int32_t status = info ? info->refundStatus() : 0;
    const int64_t type = info ? info->refund_type : 0;
    std::shared_ptr<KXGoodsRetStatViewController> page;
    switch (status) {
        case returnstatus::kReviewing:
            page = KXGoodsRetVerifingViewController::create();
            break;
        case returnstatus::kApproved:
            page = KXGoodsRetVerifiedViewController::create();
            break;
        case returnstatus::kRefused:
            page = KXGoodsRetRefusedViewController::create();
            break;
        // Both kinds of request pass through this status, so the type decides; with any other type
        // no page is made and the caller gets nullptr.
        case returnstatus::kProcessing:
            if (type == 1)
                page = KXGoodsRetMoneyViewController::create();
            else if (type == 2)
                page = KXGoodsRetExchangeViewController::create();
            break;
        case returnstatus::kExchanging:
        case returnstatus::kExchanged:
            page = KXGoodsRetExchangeViewController::create();
            break;
        case returnstatus::kBuyerSent:
            page = KXGoodsRetBuyerSentViewController::create();
            break;
        case returnstatus::kRefunding:
        case returnstatus::kRefunded:
            page = KXGoodsRetMoneyViewController::create();
            break;
        default:
            break;
    }
    if (!page) return nullptr;
    // Set before the page is handed out, because the title, the rows and the progress bar all read
    // these fields once the view loads.
    page->refundStatus = status;
    page->refundType = type;
    page->returnsInfo = info;
    return page;
}

// Status 3 is shared by both kinds, so the type picks its text. Statuses 7 and 8 have a text for
// type 1 only, and a status without a case, such as 4, gives an empty one.
std::string KXGoodsRetStatViewController::statusDisplay() const {
    switch (refundStatus) {
        case 0:
            return "审核中";
        case 1:
            return "卖家已同意退/换货";
        case 2:
            return "卖家拒绝退/换货";
        case 3:
            return refundType == 1 ? "退款中" : refundType == 2 ? "换货中" : "";
        case 5:
            return "换货已完成";
        case 6:
            return "卖家确认收货中";
        case 7:
            return refundType == 1 ? "退款中" : "";
        case 8:
            return refundType == 1 ? "退款已完成" : "";
        default:
            return "";
    }
}

// Five titles, matching the highest step refundStep returns; an unknown type has none.
std::vector<std::string> KXGoodsRetStatViewController::progressTitlesWithType(int64_t type) {
    if (type == 1) return {"提交申请", "卖家审核", "货物快递", "退款", "完成"};
    if (type == 2) return {"提交申请", "卖家审核", "货物快递", "换新", "完成"};
    return {};
}

int KXGoodsRetStatViewController::refundStep() const {
    // Guards the lookups below: both tables have nine entries, one for each status from 0 to 8.
    if (refundStatus < 0 || refundStatus > 8) return 0;
    // Indexed by status, giving a step counted from 1, with 0 for a status that does not belong to
    // the type. A return at status 6 is at step 3, the shipping; an exchange at status 5 is at
    // step 5, done.
    static constexpr int kReturnSteps[] = {1, 3, 2, 4, 0, 0, 3, 4, 5};
    static constexpr int kExchangeSteps[] = {1, 3, 2, 4, 4, 5, 3, 0, 0};
    if (refundType == 1) return kReturnSteps[refundStatus];
    if (refundType == 2) return kExchangeSteps[refundStatus];
    return 0;
}

void KXGoodsRetStatViewController::loadView() {
    auto screen = MainScreen::bounds();
    // A 568-high screen gives a 504-high view, of which the table gets 460 when there is a footer
    // bar.
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    const bool bar = footerTitle().has_value();
    const double w = v->bounds().width(), h = v->bounds().height();
    tableView = ui::TableView::create(gfx::Rect{0, 0, w, bar ? h - 44 : h}, ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->showsVerticalScrollIndicator = false;
    // The page owns the table, so the table gets weak references back; strong ones would keep both
    // alive.
    tableView->setDataSource(weakSelf<KXGoodsRetStatViewController>());
    tableView->setDelegate(weakSelf<KXGoodsRetStatViewController>());
    // Each identifier fixes the class that the matching builder casts to, so the two must change
    // together.
    tableView->registerCell("grayCell", [] { return KXGoodsRetGrayCell::create("grayCell"); });
    tableView->registerCell("detailCell", [] { return KXGoodsRetDetailCell::create("detailCell"); });
    tableView->registerCell("photoCell",
                            [] { return ui::TableViewCell::create(ui::TableViewCellStyle::Default, "photoCell"); });
    tableView->registerCell("warningCell", [] { return KXGoodsRetWarningCell::create("warningCell"); });
    tableView->registerCell("progressCell",
                            [] { return ui::TableViewCell::create(ui::TableViewCellStyle::Default, "progressCell"); });
    v->addSubview(tableView);
    if (!bar) return;
    auto foot = ui::ImageView::create(gfx::Rect{0, h - 44, w, 44});
    foot->setImage(kitImage("g_ret_foot_bg"));
    // Lets touches through to the button that sits inside this image view.
    foot->userInteractionEnabled = true;
    v->addSubview(foot);
    const gfx::Image back = kitImage("g_ret_apply");
    footerButton = ui::Button::createWithType(ui::ButtonType::Custom);
    // The button takes its image's size and is centred in the bar: 200 × 30 on a 320-wide view
    // lands at (60, 7).
    footerButton->setFrame(
        {(w - back.size().width) / 2, (44 - back.size().height) / 2, back.size().width, back.size().height});
    footerButton->setBackgroundImageForState(back, ui::ControlStateBit::Normal);
    // The check on bar has ruled out a missing title, provided footerTitle answers the same on
    // every call.
    footerButton->setTitleForState(*footerTitle(), ui::ControlStateBit::Normal);
    footerButton->setTitleColorForState(gfx::Color::red(), ui::ControlStateBit::Normal);
    footerButton->setFont(gfx::Font::system(14));
    auto weak = weakSelf<KXGoodsRetStatViewController>();
    // footerAction is looked up on the page at the tap, so a subclass's version runs; the weak
    // reference avoids a cycle through the button.
    footerButton->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->footerAction();
    });
    foot->addSubview(footerButton);
}

void KXGoodsRetStatViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle(refundType == 1 ? "退货详情" : "换货详情");
}

KXGoodsRetStatViewController::Row KXGoodsRetStatViewController::rowAt(int index) const {
    auto list = rows();
    // An index out of range is pulled to the nearest row: with seven rows, 7 gives the last and -1
    // the first. The list must not be empty, since clamp needs an upper bound of at least 0.
    return list[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}

std::shared_ptr<ui::TableViewCell> KXGoodsRetStatViewController::progressCell(ui::TableView& table) {
    auto cell = table.dequeueReusableCell("progressCell");
    const double w = MainScreen::bounds().width();
    cell->setFrame({0, 0, w, 95});
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    auto content = cell->contentView();
    // The label and the bar are added only once per cell; a reused cell already has them.
    if (!content->viewWithTag(kProgressLabelTag)) {
        auto label = ui::Label::create(gfx::Rect{23, 15, 150, 18});
        label->setFont(gfx::Font::system(17));
        label->setBackgroundColor(gfx::Color::clear());
        label->setText("售后服务进度条");
        label->tag = kProgressLabelTag;
        content->addSubview(label);
    }
    auto bar = std::dynamic_pointer_cast<KXMallReturnsProgress>(content->viewWithTag(kProgressBarTag));
    if (!bar) {
        // The titles are fixed when the bar is created, so refundType has to be set by then.
        bar = KXMallReturnsProgress::createWithFrameStepTitles(gfx::Rect{10, 44, w - 20, 44},
                                                               progressTitlesWithType(refundType));
        bar->tag = kProgressBarTag;
        content->addSubview(bar);
    }
    // Set on every pass, so a reload shows a changed status on a reused bar too.
    bar->setCurrStep(refundStep());
    return cell;
}

namespace {
// Status and info rows share one kind of cell, so flags and both text colours are reset here.
// Otherwise the orange of a status row could turn up on an info row.
std::shared_ptr<KXGoodsRetGrayCell> plainGrayRow(ui::TableView& table, bool gray) {
    auto cell = std::dynamic_pointer_cast<KXGoodsRetGrayCell>(table.dequeueReusableCell("grayCell"));
    cell->setIsGray(gray);
    cell->setNessary(false);
    cell->setSelectable(false);
    cell->keyLab->setTextColor(gfx::Color::black());
    cell->valueLab->setTextColor(gfx::Color::black());
    return cell;
}
}  // namespace

std::shared_ptr<ui::TableViewCell> KXGoodsRetStatViewController::statCell(ui::TableView& table) {
    auto cell = plainGrayRow(table, true);
    cell->keyLab->setText(refundType == 1 ? "退货状态" : "换货状态");
    cell->valueLab->setText(statusDisplay());
    // Must follow plainGrayRow, which has just made the value black.
    cell->valueLab->setTextColor(gfx::Color::orange());
    return cell;
}

std::shared_ptr<ui::TableViewCell> KXGoodsRetStatViewController::infoCellWithInfo(
    ui::TableView& table, const std::string& key, const std::optional<std::string>& value) {
    auto cell = plainGrayRow(table, false);
    cell->keyLab->setText(key);
    // A missing value leaves the key with an empty space beside it; the row itself stays.
    cell->valueLab->setText(value.value_or(""));
    return cell;
}

std::shared_ptr<ui::TableViewCell> KXGoodsRetStatViewController::serviceTypeCell(ui::TableView& table) {
    // For an unknown type both key and value are empty, but the row keeps its place in the table.
    const bool known = refundType == 1 || refundType == 2;
    return infoCellWithInfo(table, known ? "服务类型" : "", known ? (refundType == 1 ? "退货" : "换货") : "");
}

std::shared_ptr<ui::TableViewCell> KXGoodsRetStatViewController::numCell(ui::TableView& table) {
    int64_t quantity = 0;
    // Only the first order item is counted; without a record or without items the row shows 0.
    if (returnsInfo && !returnsInfo->orderItemLines.empty()) quantity = returnsInfo->orderItemLines.front()->quantity;
    return infoCellWithInfo(table, "提交数量", std::to_string(quantity));
}

std::shared_ptr<ui::TableViewCell> KXGoodsRetStatViewController::detailCellWithKey(ui::TableView& table,
                                                                                   const std::string& key,
                                                                                   const std::string& text) {
    auto cell = std::dynamic_pointer_cast<KXGoodsRetDetailCell>(table.dequeueReusableCell("detailCell"));
    cell->keyLab->setText(key);
    // This also resizes the cell, and heightForRowAtIndexPath relies on that when it reads the
    // frame.
    cell->setDetailContent(text);
    return cell;
}

std::shared_ptr<ui::TableViewCell> KXGoodsRetStatViewController::detailCell(ui::TableView& table) {
    return detailCellWithKey(table, "问题描述", returnsInfo ? returnsInfo->refund_desc.value_or("") : "");
}

std::shared_ptr<ui::TableViewCell> KXGoodsRetStatViewController::photoCell(ui::TableView& table) {
    auto cell = table.dequeueReusableCell("photoCell");
    cell->setFrame({0, 0, MainScreen::bounds().width(), 80});
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    auto content = cell->contentView();
    // Four places, 65 apart, at x = 20, 85, 150 and 215. Further attachments are not shown, and
    // unused places stay empty.
    for (int i = 0; i < 4; ++i) {
        auto view = std::dynamic_pointer_cast<ui::ImageView>(content->viewWithTag(kPhotoTag + i));
        if (!view) {
            view = ui::ImageView::create(gfx::Rect{20.0 + 65 * i, 15, 55, 55});
            view->setClipsToBounds(true);
            view->setContentMode(ui::ContentMode::ScaleAspectFill);
            view->tag = kPhotoTag + i;
            content->addSubview(view);
        }
        std::string url;
        if (returnsInfo && i < static_cast<int>(returnsInfo->attachments.size())) {
            const fnd::Value& a = returnsInfo->attachments[static_cast<size_t>(i)];
            // An attachment that is not an object leaves the address empty and so its place blank.
            if (a.is_object()) url = fnd::stringValue(a, "thumb");
        }
        // Cleared first, so a reused view does not show an earlier photo while the new one loads
        // or when there is none.
        view->setImage(gfx::Image());
        if (!url.empty()) ui::ImageLoader::shared().setImage(view, url);
    }
    return cell;
}

std::shared_ptr<ui::TableViewCell> KXGoodsRetStatViewController::entryCellWithKey(ui::TableView& table,
                                                                                  const std::string& key) {
    auto cell = std::dynamic_pointer_cast<KXGoodsRetEntryCell>(table.dequeueReusableCell("entryCell"));
    cell->keyLab->setText(key);
    return cell;
}

std::shared_ptr<ui::TableViewCell> KXGoodsRetStatViewController::warningCellWithWarning(ui::TableView& table) {
    auto cell = std::dynamic_pointer_cast<KXGoodsRetWarningCell>(table.dequeueReusableCell("warningCell"));
    // The same text is measured for the row's height, so both places must go on using warning().
    cell->setWarning(warning());
    return cell;
}

// Handles the rows that cellForRowAtIndexPath has no case for; one unknown here as well becomes a
// blank info row.
std::shared_ptr<ui::TableViewCell> KXGoodsRetStatViewController::pageCell(ui::TableView& table, Row row) {
    const auto& info = returnsInfo;
    switch (row) {
        case Row::RefuseReason: {
            // A missing remark and an empty one end the same way, as the placeholder text below.
            const std::string reason = info ? info->remark.value_or("") : "";
            // The seller's reason in full, on as many lines as it takes.
            return detailCellWithKey(table, "拒绝理由", reason.empty() ? "无" : reason);
        }
        case Row::SentExpress:
            return infoCellWithInfo(table, "退货物流", info ? info->express_company : std::nullopt);
        case Row::SentWaybill:
            return infoCellWithInfo(table, "快递单号", info ? info->invoice_no : std::nullopt);
        default:
            return infoCellWithInfo(table, "", std::nullopt);
    }
}

std::shared_ptr<ui::TableViewCell> KXGoodsRetStatViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath& ip) {
    switch (rowAt(ip.row)) {
        case Row::Progress:
            return progressCell(table);
        case Row::Status:
            return statCell(table);
        case Row::Warning:
            return warningCellWithWarning(table);
        case Row::ServiceType:
            return serviceTypeCell(table);
        case Row::Quantity:
            return numCell(table);
        case Row::Description:
            return detailCell(table);
        case Row::Photos:
            return photoCell(table);
        default:
            return pageCell(table, rowAt(ip.row));
    }
}

// The fixed heights for progress and photos repeat the frames set in progressCell and photoCell,
// so change them in pairs.
double KXGoodsRetStatViewController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    switch (rowAt(ip.row)) {
        case Row::Progress:
            return 95;
        case Row::Photos:
            return 80;
        case Row::Warning: {
            // A notice longer than two lines takes the room it needs rather than being cut.
            gfx::TextLayout layout(warning(), gfx::Font::system(12));
            layout.setMaxWidth(MainScreen::bounds().width() - 37);
            // The 8 is added around the text and 42 is the least: a text 30 high needs 38 and
            // still gets 42, one 45 high gets 53.
            return std::max(42.0, layout.size().height + 8);
        }
        case Row::Description:
        case Row::ReturnAddress:
        case Row::RefuseReason:
            // Builds the whole cell to read the height its text gave it, so each height query also
            // dequeues and fills a cell. The static heightForDetailContent would not do, as it
            // measures within a height of 50.
            return cellForRowAtIndexPath(table, ip)->frame().height();
        default:
            return 42;
    }
}

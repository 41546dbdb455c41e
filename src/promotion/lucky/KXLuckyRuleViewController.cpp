/*
 * Shows a lottery's rule text as a single table row, sized to the text, over a full-page picture.
 * loadView builds the picture, the table and the foot line; viewDidLoad fetches the lottery only
 * if the opener set none. The reply stores the lottery and reloads the table, which then asks for
 * the height and the cell again. Both read the same text, and the height is right only while its
 * font, wrapping and margins match those of the cell.
 */
#include "promotion/lucky/KXLuckyRuleViewController.h"

#include <algorithm>

#include "core/Constants.h"
#include "core/views/ImageAddition.h"
#include "kit/MainScreen.h"
#include "kit/loading/KXLoadHubView.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "promotion/lucky/LuckyUi.h"

KXLuckyRuleCell::KXLuckyRuleCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    setBackgroundColor(gfx::Color::clear());
    contentView()->setBackgroundColor(gfx::Color::clear());
    auto text = textLabel();
    // Font and wrapping must stay the same as in heightForRowAtIndexPath, or the measured height
    // will not fit the drawn text.
    text->setFont(gfx::Font::system(14));
    text->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    text->setNumberOfLines(1000);
    text->setTextColor(gfx::Color::white());
    text->setBackgroundColor(gfx::Color::clear());
}

void KXLuckyRuleCell::layoutSubviews() {
    // The base class lays out first, so that the frame set below is the one that stands.
    ui::TableViewCell::layoutSubviews();
    // The 20 points taken off the width match the measuring width. Of the 14 points added to the
    // measured height, 10 go to these margins and 4 are spare.
    textLabel()->setFrame({10, 5, bounds().width() - 20, bounds().height() - 10});
}

KXLuckyRuleViewController::~KXLuckyRuleViewController() {
    if (loadLuckyListReq) loadLuckyListReq->cancel();
}

void KXLuckyRuleViewController::loadView() {
    const double w = MainScreen::bounds().width(), h = lucky::pageHeight();
    const bool small = lucky::smallLayout();
    auto v = ui::View::create(gfx::Rect{0, 0, w, h});
    setView(v);
    v->addSubview(lucky::imageView({0, 0, w, h}, imageWithNamedAutoLayout(small ? "lucky_bg_3_3_5" : "lucky_bg_3")));
    v->addSubview(lucky::imageView(small ? lucky::scaled(110, 48, 99, 24) : lucky::scaled(110, 36, 99, 24),
                                   imageWithNamedAutoLayout("lucky_rule")));
    // On a 320 x 480 screen h is 416, so the table is 272 high and ends at 360, which leaves 56
    // points for the foot line. On 320 x 568 it ends at 453 of 504.
    tableView = ui::TableView::create(small ? lucky::scaled(30, 88, 260, h - 144) : lucky::scaled(30, 68, 260, 385),
                                      ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->setTableFooterView(ui::View::create(gfx::Rect{0, 0, 320 * MainScreen::factor(), 0}));
    // The controller owns the table, so the table gets weak pointers back; strong ones would keep
    // both alive for good.
    tableView->setDataSource(weakSelf<KXLuckyRuleViewController>());
    tableView->setDelegate(weakSelf<KXLuckyRuleViewController>());
    tableView->testId = "lucky.rules.table";
    v->addSubview(tableView);
    auto foot = lucky::label({}, "*本活动与苹果公司无关", 13, false);
    foot->setNumberOfLines(0);
    // The size is measured before placing, since the position depends on it: the line sits 5
    // points left of centre and 10 above the bottom. At w = 320 a text 140 wide starts at x = 85.
    auto size = foot->sizeThatFits({w - 10, 30});
    foot->setFrame({w / 2 - size.width / 2 - 5, h - size.height - 10, size.width, size.height});
    v->addSubview(foot);
}

void KXLuckyRuleViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("游戏规则");
    if (!lukcy) loadLuckyList();
}

void KXLuckyRuleViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    if (loadLuckyListReq) loadLuckyListReq->cancel();
    loadLuckyListReq.reset();
    KXLoadHubView::dismiss();
}

void KXLuckyRuleViewController::loadLuckyList() {
    if (loadLuckyListReq) loadLuckyListReq->cancel();
    loadLuckyListReq = KXLuckyListReq::create();
    loadLuckyListReq->version = kLotteryVersion;
    loadLuckyListReq->lotteryCode = kLotteryCode;
    loadLuckyListReq->lotteryTypeCode = kLotteryType;
    loadLuckyListReq->actType = "findLotteries";
    loadLuckyListReq->page = "1";
    loadLuckyListReq->pageSize = "10";
    auto weak = weakSelf<KXLuckyRuleViewController>();
    // The weak pointer lets the screen go while the request waits. An error leaves the present
    // text alone.
    loadLuckyListReq->sendReuqest([weak](const RequestResult& r, const std::optional<fnd::Error>& e) {
        auto self = weak.lock();
        if (!self || e) return;
        auto reply = r.as<KXLuckyListResp>();
        // The last lottery in the list is the one shown; an empty list leaves none, and the row
        // turns blank. This must come before the reload, which reads lukcy.
        self->lukcy = reply && !reply->luckyList.empty() ? reply->luckyList.back() : nullptr;
        self->tableView->reloadData();
    });
}

std::shared_ptr<ui::TableViewCell> KXLuckyRuleViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath&) {
    // The cast gives null when there is no cell to reuse, and a new one is then made under the
    // same id.
    auto cell = std::dynamic_pointer_cast<KXLuckyRuleCell>(table.dequeueReusableCell("ruleCellId"));
    if (!cell) cell = KXLuckyRuleCell::create("ruleCellId");
    // Set on every call, even to an empty text, because a reused cell still carries its old one.
    cell->textLabel()->setText(lukcy ? lukcy->lotteryInfo.value_or("") : std::string());
    return cell;
}

double KXLuckyRuleViewController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath&) {
    const std::string text = lukcy ? lukcy->lotteryInfo.value_or("") : std::string();
    if (text.empty()) return 44;
    gfx::TextLayout layout(text, gfx::Font::system(14));
    layout.setLineBreakMode(gfx::LineBreakMode::CharWrap);
    layout.setMaxWidth(table.bounds().width() - 20);
    // 44 points is the least height, for a short text as for none: a measured 17 makes 31 and
    // becomes 44, while 200 makes 214.
    return std::max(44.0, layout.size().height + 14);
}

void KXLuckyRuleViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // Clears the selection at once, so a tapped row does not stay selected.
    table.deselectRowAtIndexPath(ip, true);
}

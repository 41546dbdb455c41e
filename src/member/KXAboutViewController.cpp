/*
 * Lays out the about page and opens its three information pages. loadView places the logo, the two
 * text lines and a fixed table, and makes the controller the table's data source and delegate. The
 * table then calls back for its cells, and a tapped row pushes the matching page. Row numbers tie
 * the titles, the separators and the pages together.
 */
#include "member/KXAboutViewController.h"

#include "core/AppInfo.h"
#include "kit/MainScreen.h"
#include "kit/loading/KXBaseLineCell.h"
#include "member/KXAttentionMeViewController.h"
#include "member/KXCopyrightNoticeViewController.h"
#include "member/KXIntroductionViewController.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr const char* kAboutPage = "PageKXAboutViewController";
// Indexed by row. The order must match the pages created in didSelectRowAtIndexPath, and the count
// must match the 3 returned by numberOfRowsInSection.
constexpr const char* kAboutRowTitles[] = {"公司介绍", "版权声明", "关注我们"};
}  // namespace

void KXAboutViewController::loadView() {
    auto screen = MainScreen::bounds();
    double w = screen.width(), s = MainScreen::factor();
    auto v = ui::View::create(gfx::Rect{0, 0, w, screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    auto logo = ui::ImageView::create(gfx::imageNamed("app_logo"));
    logo->setFrame({125 * s, 55 * s, 60 * s, 60 * s});
    v->addSubview(logo);
    // Takes y before scaling and multiplies it by the screen factor itself, so callers pass plain
    // design values. The label spans the full width, which centres its text on the screen.
    auto line = [&](double y, const std::string& text) {
        auto label = ui::Label::create(gfx::Rect{0, y * s, w, 16 * s});
        label->setTextAlignment(gfx::TextAlignment::Center);
        label->setFont(gfx::Font::system(15));
        label->setTextColor(gfx::Color::darkGray());
        label->setBackgroundColor(std::nullopt);
        label->setText(text);
        v->addSubview(label);
    };
    line(130, "锦葵坊客户端iOS版");
    line(150, "版本号" + AppInfo::shortVersion());
    auto separator = ui::View::create(gfx::Rect{0, 199 * s, w, 0.5});
    separator->setBackgroundColor(gfx::Color::rgb255(200, 199, 204));
    v->addSubview(separator);
    // Starts just below the half-point separator line. The three rows of 50 need 150 of the 200
    // points, which is why scrolling can be off.
    tableView = ui::TableView::create(gfx::Rect{0, 199 * s + 1, w, 200}, ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::SingleLine;
    tableView->separatorInset = gfx::EdgeInsets{};  // the separators reach the left edge
    tableView->showsVerticalScrollIndicator = false;
    tableView->setScrollEnabled(false);
    tableView->setBackgroundColor(std::nullopt);
    tableView->setTableFooterView(ui::View::create(gfx::Rect{}));
    // The table gets weak references, as the controller already owns it; strong ones would form a
    // cycle.
    tableView->setDataSource(weakSelf<KXAboutViewController>());
    tableView->setDelegate(weakSelf<KXAboutViewController>());
    v->addSubview(tableView);
}

void KXAboutViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kAboutPage;
    setTitle("关于锦葵坊");
}

std::shared_ptr<ui::TableViewCell> KXAboutViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(table.dequeueReusableCell("cell"));
    if (!cell) cell = KXBaseLineCell::create(ui::TableViewCellStyle::Default, "cell");
    cell->accessoryType = ui::TableViewCellAccessoryType::DisclosureIndicator;
    cell->textLabel()->setFont(gfx::Font::system(18));
    cell->textLabel()->setTextColor(gfx::Color::darkGray());
    // The range check keeps the index inside kAboutRowTitles.
    if (ip.row >= 0 && ip.row < 3) cell->textLabel()->setText(kAboutRowTitles[ip.row]);
    // The last row's line runs the full width and closes the list; the others start 16 points in.
    // Both cases are set, because a reused cell may come from another row.
    cell->setSeparatorLeftInset(ip.row == 2 ? 0 : 16);
    return cell;
}

void KXAboutViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    // Stays null for a row without a page, in which case nothing is pushed.
    std::shared_ptr<ui::ViewController> page;
    if (ip.row == 0) page = KXIntroductionViewController::create();
    if (ip.row == 1) page = KXCopyrightNoticeViewController::create();
    if (ip.row == 2) page = KXAttentionMeViewController::create();
    if (auto nav = navigationController(); nav && page) nav->pushViewController(page, true);
}

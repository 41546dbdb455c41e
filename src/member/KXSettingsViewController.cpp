#include "member/KXSettingsViewController.h"

#include "core/Constants.h"
#include "kit/KXNavigationController.h"
#include "kit/MainScreen.h"
#include "kit/loading/KXBaseLineCell.h"
#include "member/KXAboutViewController.h"
#include "member/KXHelpViewController.h"
#include "platform/foundation/Url.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr const char* kSettingsPage = "PageKXSettingsViewController";
constexpr const char* kSettingsShareTitle = "我发现了一款超赞的应用《锦葵坊》";

struct SettingsRow {
    const char* title;
    const char* image;
};
constexpr SettingsRow kFeedbackRow{"用户反馈", "UserPayBack"};
constexpr SettingsRow kRows[] = {{"关于我们", "AboutUs"}, {"帮助", "setting_help"}, {"分享", "Sharement"}};

// The app's download page: the address the share text ends with.
std::string downloadAddress() {
    std::string text = kShareText();
    auto at = text.find("http");
    return at == std::string::npos ? std::string() : text.substr(at);
}
}  // namespace

void KXSettingsViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    tableview = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableview->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableview->setBackgroundColor(std::nullopt);
    auto line = ui::ImageView::create(gfx::imageNamed("line_cell_bottom").stretchable(2, 0));
    line->setFrame({0, 0, 320, 1});
    tableview->setTableHeaderView(line);
    tableview->setDataSource(weakSelf<KXSettingsViewController>());
    tableview->setDelegate(weakSelf<KXSettingsViewController>());
    v->addSubview(tableview);
}

void KXSettingsViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kSettingsPage;
    setTitle("设置");
}

std::vector<std::string> KXSettingsViewController::rowTitles() const {
    std::vector<std::string> titles;
    if (sdk::QQService::shared().isQQInstalled()) titles.emplace_back(kFeedbackRow.title);
    for (const auto& r : kRows) titles.emplace_back(r.title);
    return titles;
}

int KXSettingsViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(rowTitles().size());
}

std::shared_ptr<ui::TableViewCell> KXSettingsViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(table.dequeueReusableCell("CellIdentifier"));
    if (!cell) cell = KXBaseLineCell::create(ui::TableViewCellStyle::Default, "CellIdentifier");
    auto titles = rowTitles();
    bool qq = titles.size() > std::size(kRows);
    auto row = static_cast<size_t>(ip.row);
    const SettingsRow& r = qq ? (row == 0 ? kFeedbackRow : kRows[row - 1]) : kRows[row];
    cell->accessoryType = ui::TableViewCellAccessoryType::DisclosureIndicator;
    cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
    cell->setSeparatorLeftInset(row + 1 == titles.size() ? 0 : 45);
    cell->textLabel()->setFont(gfx::Font::system(17));
    cell->textLabel()->setBackgroundColor(std::nullopt);
    cell->textLabel()->setText(r.title);
    cell->imageView()->setImage(gfx::imageNamed(r.image));
    return cell;
}

void KXSettingsViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    auto titles = rowTitles();
    if (ip.row < 0 || ip.row >= static_cast<int>(titles.size())) return;
    const std::string& title = titles[static_cast<size_t>(ip.row)];
    if (title == kFeedbackRow.title)
        openFeedback();
    else if (title == "关于我们")
        openAbout();
    else if (title == "帮助")
        openHelp();
    else
        shareApp();
}

void KXSettingsViewController::openFeedback() {
    // A chat request handed to the QQ app with the customer-service number.
    ui::Application::shared().openURL("mqqwpa://im/chat?chat_type=wpa&uin=" +
                                      fnd::url::escapeComponent(kCustomerServiceQQMine()) + "&version=1&src_type=web");
}

void KXSettingsViewController::openAbout() {
    auto about = KXAboutViewController::create();
    about->setTitle("关于我们");
    if (auto nav = navigationController()) nav->pushViewController(about, true);
}

void KXSettingsViewController::openHelp() {
    auto help = KXHelpViewController::create();
    help->setTitle("帮助");
    auto nav = KXNavigationController::createWithRootViewController(help);
    presentViewController(nav, true);
}

void KXSettingsViewController::shareApp() {
    if (isShare) return;
    isShare = true;
    std::string address = downloadAddress();
    auto& share = sdk::SocialService::shared();
    share.setShareContent("wxMessageType", "4");
    share.setShareContent("wechatSessionUrl", address);
    share.setShareContent("wechatTimelineUrl", address);
    share.setShareContent("qqMessageType", "0");
    share.setShareContent("qqUrl", address);
    share.setShareContent("qqTitle", kSettingsShareTitle);
    share.setShareContent("qzoneTitle", kSettingsShareTitle);
    share.setShareContent("qzoneUrl", address);
    share.setShareContent("title", kSettingsShareTitle);
    share.presentShareSheet(kAnalyticsAppKey(), kShareText(), "share_icon", {"qq", "wxsession", "wxtimeline", "sina"});
    // The stand-in sheet has closed by the time it returns.
    isShare = false;
}

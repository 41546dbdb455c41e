/*
 * Shows the member's profile read-only, with the days left on an insurance policy and a renewal
 * button for members whose userLevel is above 0. viewDidLoad hides the table and sends two
 * requests, one for the record and one for the policy; each reply that brings data reveals the
 * table and reloads it. When there is nothing to show, nullView takes the table's place with a
 * message. Both requests pass through signedInOrSay, so a visitor who is not signed in sees only
 * the request to log in.
 */
#include "member/KXPersonViewController.h"

#include "HttpKit/Insurance/KXQueryMemberInsuranceRequest.h"
#include "HttpKit/User/KXGetUserInfoRequest.h"
#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "kit/MainScreen.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXNullView.h"
#include "member/KXPersonCell.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"

KXPersonViewController::~KXPersonViewController() {
    // Each request is made on first use, so either may be null when the member was not signed in.
    if (getUserInfoReq) getUserInfoReq->cancel();
    if (queryMemberInsuranceRequest) queryMemberInsuranceRequest->cancel();
}

void KXPersonViewController::loadView() {
    auto screen = MainScreen::bounds();
    double s = screen.width() / 320;
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    tableview = ui::TableView::create(v->frame(), ui::TableViewStyle::Plain);
    tableview->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableview->setBackgroundView(nullptr);
    tableview->setBackgroundColor(std::nullopt);
    tableview->rowHeight = 50;

    auto header = ui::View::create(gfx::Rect{0, 0, 320, 76});
    auto icon = ui::ImageView::create(gfx::imageNamed("person_icom_1"));
    icon->setFrame({20, 17.5, 10, 15});
    header->addSubview(icon);
    auto notice = ui::Label::create();
    notice->setFont(gfx::Font::system(14));
    notice->setTextColor(gfx::Color::whiteLevel(0.4));
    // Zero lifts the line limit, so the measurement below covers the whole wrapped text and not
    // just one line.
    notice->setNumberOfLines(0);
    notice->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    notice->setText("亲,客户端暂不提供资料修改的功能哦,如果需要修改,请登录官方网站" + kWebsiteHost() + " 进行修改");
    double noticeHeight = notice->sizeThatFits({280, 0}).height;
    // Centred on y 40 whatever the text's height: a height of 50 gives a top of 15 and a bottom of
    // 65, clear of the line at 75. The left edge of 30 meets the right edge of the icon.
    notice->setFrame({170 - 140, 40 - noticeHeight / 2, 280, noticeHeight});
    header->addSubview(notice);
    auto line = ui::ImageView::create(gfx::imageNamed("line_cell_bottom").stretchable(2, 0));
    line->setFrame({0, 75, header->bounds().width(), 1});
    header->addSubview(line);
    tableview->setTableHeaderView(header);
    tableview->setDataSource(weakSelf<KXPersonViewController>());
    tableview->setDelegate(weakSelf<KXPersonViewController>());
    v->addSubview(tableview);
    (void)s;
}

void KXPersonViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("个人资料");
    double s = MainScreen::bounds().width() / 320;
    // Looks at the record set before the view loads; the footer is built here and nowhere else.
    if (userInfo && userInfo->userLevel > 0) {
        auto footer = ui::View::create(gfx::Rect{0, 0, 320, 60});
        auto renew = ui::Button::createWithType(ui::ButtonType::Custom);
        // 110 on each side of a width of 100 makes 320, so the scaled button stays centred on the
        // screen.
        renew->setFrame({110 * s, 11, 100 * s, 38});
        renew->setBackgroundImageForState(gfx::imageNamed("person_buttom_orange2_normal").stretchable(5, 10),
                                          ui::ControlStateBit::Normal);
        renew->setBackgroundImageForState(gfx::imageNamed("person_buttom_orange2_press").stretchable(5, 10),
                                          ui::ControlStateBit::Highlighted);
        renew->setTitleForState(std::string("续 保"), ui::ControlStateBit::Normal);
        renew->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
        renew->setFont(gfx::Font::boldSystem(17));
        renew->addAction(ui::ControlEvent::TouchUpInside, [weak = weakSelf<KXPersonViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->continueInsurance();
        });
        footer->addSubview(renew);
        tableview->setTableFooterView(footer);
    }
    // Hidden until a reply brings data, so no empty rows show while loading. nullView must exist
    // before the two calls below, because signedInOrSay and the replies use it.
    tableview->setHidden(true);
    nullView = KXNullView::create(view()->frame());
    nullView->setDescInfo("没有获取到个人详细信息");
    nullView->setHidden(true);
    view()->addSubview(nullView);
    getHomeList();
    getInsuranceResult();
}

// Not just a test: when it returns false it has already put the login message in place of the
// table, so callers simply return.
bool KXPersonViewController::signedInOrSay() {
    if (fnd::UserDefaults::standard().boolean(kIsLogin)) return true;
    nullView->setDescInfo("登录后才可获取个人信息");
    nullView->setHidden(false);
    tableview->setHidden(true);
    return false;
}

void KXPersonViewController::getHomeList() {
    if (!signedInOrSay()) return;
    if (!getUserInfoReq) getUserInfoReq = KXGetUserInfoRequest::create();
    // Without a stored user the request keeps the id it already has.
    if (auto stored = KXUserInfo::getUserInfo()) getUserInfoReq->userId = stored->userId.value_or("");
    sendBusy(getUserInfoReq, self(), nullptr, [this](const RequestResult& r, const std::optional<fnd::Error>& error) {
        auto reply = r.as<KXGetPersonResponse>();
        auto record = reply ? reply->userInfo : nullptr;
        // The lack of a record covers several cases: a reply that is missing or of another type,
        // or one without user data. The message then tells them apart by error alone: set means
        // the query failed, unset means the member has no details.
        if (record) {
            nullView->setHidden(true);
            tableview->setHidden(false);
            record->updateUserInfo();
            userInfo = record;
            tableview->reloadData();
        } else {
            nullView->setDescInfo(error ? "个人信息查询失败，请稍后再试" : "您暂无个人详细信息");
            nullView->setHidden(false);
            tableview->setHidden(true);
        }
    });
}

void KXPersonViewController::getInsuranceResult() {
    if (!signedInOrSay()) return;
    if (!queryMemberInsuranceRequest) queryMemberInsuranceRequest = KXQueryMemberInsuranceRequest::create();
    if (auto stored = KXUserInfo::getUserInfo()) queryMemberInsuranceRequest->userId = stored->userId.value_or("");
    sendBusy(queryMemberInsuranceRequest, self(), nullptr,
             [this](const RequestResult& r, const std::optional<fnd::Error>&) {
                 auto reply = r.as<KXQueryMemberInsuranceResponse>();
                 auto policy = reply ? reply->insuranceResualt : nullptr;
                 // No policy leaves the page as the profile request makes it, with no message of
                 // its own.
                 if (!policy) return;
                 nullView->setHidden(true);
                 tableview->setHidden(false);
                 // The policy is kept inside the user record, so when the profile has not arrived
                 // the stored record is used to hold it. That may be null as well, hence the
                 // second check.
                 if (!userInfo) userInfo = KXUserInfo::getUserInfo();
                 if (userInfo) {
                     userInfo->insurancePolicy = policy;
                     userInfo->saveData();
                 }
                 tableview->reloadData();
             });
}

int KXPersonViewController::numberOfRowsInSection(ui::TableView&, int) {
    // The fifth row carries the policy's remaining days and belongs to the same members as the
    // renewal button.
    return userInfo && userInfo->userLevel > 0 ? 5 : 4;
}

std::shared_ptr<ui::TableViewCell> KXPersonViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                 const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXPersonCell>(table.dequeueReusableCell("PersonCell"));
    // No cell type is registered for this id, so an empty reuse queue gives null and a cell is
    // made here.
    if (!cell) cell = KXPersonCell::create("PersonCell");
    // A reused cell may come from the insurance row, which leaves coloured text and a label 200
    // wide; both are reset before any row is filled.
    cell->NameLab->setAttributedText(std::nullopt);
    cell->NameLab->setFrame({30, 5, 80, 40});
    if (ip.row < 4) {
        static constexpr const char* kNames[] = {"会员卡号", "真实姓名", "手机号码", "电子邮箱"};
        std::optional<std::string> value;
        if (userInfo) {
            // Pointers in the same order as kNames, so one row index picks both the name and the
            // value. They are formed only when userInfo is set, and the row is below 4 here.
            const std::optional<std::string>* values[] = {&userInfo->number, &userInfo->realName,
                                                          &userInfo->mobilePhone, &userInfo->email};
            value = *values[ip.row];
        }
        cell->NameLab->setText(kNames[ip.row]);
        cell->VauleLab->setText(value.value_or(""));
        return cell;
    }
    cell->NameLab->setText("");
    cell->VauleLab->setText("");
    auto policy = userInfo ? userInfo->insurancePolicy : nullptr;
    if (policy && policy->expiredDay) {
        const std::string& days = *policy->expiredDay;
        cell->NameLab->setFrame({30, 5, 200, 40});
        gfx::AttributedString text("保险还有" + days + "天到期", gfx::Font::system(16), gfx::Color::whiteLevel(0.4));
        // The text before the number, 保险还有, is four characters, so the red part starts at 4 and
        // runs for the length of the number in UTF-16 units. With "30" it covers positions 4 and 5
        // of 保险还有30天到期.
        text.addAttributes(4, fnd::u16len(days), {.color = gfx::Color::rgb255(230, 0, 18)});
        cell->NameLab->setAttributedText(text);
    }
    return cell;
}

void KXPersonViewController::willDisplayCell(ui::TableView& table, ui::TableViewCell& cell, const ui::IndexPath& ip) {
    // The last row's line runs from the left edge: with five rows that is row 4, as 4 + 1 equals
    // 5.
    if (auto line = dynamic_cast<KXBaseLineCell*>(&cell))
        if (ip.row + 1 == table.numberOfRowsInSection(ip.section)) line->setSeparatorLeftInset(0);
}

void KXPersonViewController::continueInsurance() {
    auto renewal = ScreenRegistry::shared().make(screens::kInsurance);
    // Pushes only when the registry could make the screen and there is a navigation controller to
    // show it.
    if (auto nav = navigationController(); nav && renewal) nav->pushViewController(renewal, true);
}

void KXPersonViewController::Signout() {
    // Both are taken before the pop, which detaches this page from its navigation controller and
    // may release its last owner. After that only the two locals are used, and the listener hears
    // of the logout once the pop has been asked for.
    auto nav = navigationController();
    auto listener = delegate.lock();
    if (nav) nav->popToRootViewController(true);
    if (listener) listener->didLogoutEvent();
}

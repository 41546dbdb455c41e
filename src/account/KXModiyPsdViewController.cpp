/*
 * Shows a three-field password form and sends the change to the server. Each keystroke is written
 * to texts_, whose slots, the table rows and the field tags share one order: row 0 has tag 1 and
 * slot 0. The confirm button and the last field's Done key both run modifyPsdWordEvent, which
 * validates the texts, sends one request and leaves the screen on success. loadView must have
 * built the footer before viewDidLoad attaches the button's action.
 */
#include "account/KXModiyPsdViewController.h"

#include "HttpKit/User/KXModifyPasswordRequest.h"
#include "account/MembershipForm.h"
#include "core/KXUserInfo.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/widgets/KXInputCell.h"
#include "kit/widgets/KXTextField.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

struct ModifyRow {
    const char *label, *placeholder;
    ui::ReturnKeyType returnKey;
};
// The order matters: modifyPsdWordEvent reads tags 1, 2 and 3 as old, new and repeated password.
// The return key also steers textFieldShouldReturn, so only the last row should carry Done.
const ModifyRow kModifyRows[] = {
    {"旧密码", "请输入您的旧密码", ui::ReturnKeyType::Next},
    {"新密码", "6-20位数字或者字母", ui::ReturnKeyType::Next},
    {"确认密码", "请重复一遍新密码", ui::ReturnKeyType::Done},
};

}  // namespace

// The reply handler holds a bare this, so a request still running is cancelled when the screen
// goes away.
KXModiyPsdViewController::~KXModiyPsdViewController() {
    if (request) request->cancel();
}

void KXModiyPsdViewController::loadView() {
    gfx::Rect screen = MainScreen::bounds();
    double w = screen.width(), s = w / 320;
    auto root = ui::View::create(gfx::Rect{0, 0, w, screen.height() - 64});
    root->setBackgroundColor(gfx::Color::white());
    setView(root);
    tableView = ui::TableView::create(root->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->rowHeight = 60;
    tableView->setBackgroundColor(gfx::Color::clear());
    root->addSubview(tableView);
    auto footer = ui::View::create(gfx::Rect{0, 0, w, 60});
    auto button = ui::Button::createWithType(ui::ButtonType::Custom);
    // Centred at any width, as 80 + 160 + 80 makes 320. At width 375 the button starts at 93.75
    // and is 187.5 wide.
    button->setFrame({s * 80, 10, s * 160, 40});
    button->setBackgroundImageForState(gfx::imageNamed("person_buttom_orange2_normal"), ui::ControlStateBit::Normal);
    button->setBackgroundImageForState(gfx::imageNamed("person_buttom_orange2_press"),
                                       ui::ControlStateBit::Highlighted);
    button->setTitleForState(std::string("确定修改"), ui::ControlStateBit::Normal);
    button->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    button->setFont(gfx::Font::boldSystem(19));
    button->testId = "modify-confirm";
    footer->addSubview(button);
    tableView->setTableFooterView(footer);
}

void KXModiyPsdViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = "PageKXModiyPsdViewController";
    if (title().empty()) setTitle("修改密码");
    auto weak = weakSelf<KXModiyPsdViewController>();
    // loadView keeps no member for the button, so it is looked up among the footer's subviews. Any
    // further ui::Button put directly into the footer would submit the form too.
    for (auto& sub : tableView->tableFooterView()->subviews())
        if (auto button = std::dynamic_pointer_cast<ui::Button>(sub))
            button->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
                if (auto self = weak.lock()) self->modifyPsdWordEvent();
            });
    tableView->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self<KXModiyPsdViewController>()));
    tableView->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self<KXModiyPsdViewController>()));
}

std::shared_ptr<ui::TableViewCell> KXModiyPsdViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXInputCell>(table.dequeueReusableCell("modifyCell"));
    if (!cell) {
        cell = KXInputCell::createWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "modifyCell");
        cell->nameLab->setFrame({20, 20, 70, 20});
        cell->nameLab->setFont(gfx::Font::system(16));
        // As tall as a line of the field's font: a lower frame clips the dots.
        cell->textField->setFrame({90, 15, 220, 30});
        cell->textField->font = gfx::Font::system(16);
        cell->textField->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
        cell->textField->keyboardType = ui::KeyboardType::NumbersAndPunctuation;
        cell->textField->secureTextEntry = true;
        cell->textField->delegate = std::weak_ptr<ui::TextFieldDelegate>(self<KXModiyPsdViewController>());
        auto weak = weakSelf<KXModiyPsdViewController>();
        // Added once per cell. The tag is read when the event fires, so a cell reused for another
        // row writes to that row's slot: tag 2 goes to texts_[1]. Tags outside the slots are
        // ignored.
        cell->textField->addAction(ui::ControlEvent::EditingChanged, [weak](ui::Control& c) {
            auto self = weak.lock();
            auto& field = static_cast<ui::TextField&>(c);
            if (self && field.tag >= 1 && field.tag <= static_cast<int>(self->texts_.size()))
                self->texts_[static_cast<size_t>(field.tag - 1)] = field.text();
        });
    }
    // Needs ip.row from 0 to 2, since the table of rows is indexed without a check.
    const ModifyRow& row = kModifyRows[ip.row];
    cell->nameLab->setText(row.label);
    cell->textField->setPlaceholder(row.placeholder);
    cell->textField->returnKeyType = row.returnKey;
    cell->textField->tag = ip.row + 1;
    // Restores the row's own text, because a reused cell may still show what another row held.
    cell->textField->setText(texts_[static_cast<size_t>(ip.row)]);
    return cell;
}

// Takes the field's tag, not the row index. A tag without a slot gives an empty string instead of
// reading out of range.
std::string KXModiyPsdViewController::fieldText(int tag) const {
    if (tag < 1 || tag > static_cast<int>(texts_.size())) return {};
    return texts_[static_cast<size_t>(tag - 1)];
}

void KXModiyPsdViewController::modifyPsdWordEvent() {
    view()->endEditing(true);
    tableView->setContentOffsetAnimated({0, 0}, true);
    std::string oldPassword = fieldText(1), newPassword = fieldText(2), confirmation = fieldText(3);
    // A message means the input was rejected, and the method ends before a running request is
    // touched or a new one is made.
    if (auto message = AccountFormChecks::passwordChange(oldPassword, newPassword, confirmation)) {
        ui::AlertView::createWith("提示", *message, {}, std::string("确定"))->show();
        return;
    }
    // A new attempt replaces the previous one, so at most one request belongs to the screen.
    if (request) request->cancel();
    request = KXModifyPasswordRequest::create();
    auto stored = KXUserInfo::getUserInfo();
    // Without a stored user the request goes out with user_id as create left it.
    if (stored) request->user_id = stored->userId;
    request->password_old = oldPassword;
    request->password_new = newPassword;
    sendBusy(request, self(), nullptr, [this](const RequestResult& r, const std::optional<fnd::Error>&) {
        // No response at all counts as a network problem and gives a toast. Status 200 leaves the
        // screen; any other status shows the server's message, or an alert with empty text if it
        // sent none.
        if (!r.response) {
            ui::Hud::showToast("网络出现问题,请稍后再试");
        } else if (r.response->status == 200) {
            modifySuccess();
        } else {
            ui::AlertView::createWith("提示", r.response->suggestMsg.value_or(""), {}, std::string("确定"))->show();
        }
    });
}

void KXModiyPsdViewController::modifySuccess() {
    if (auto nav = navigationController()) nav->popViewController(true);
}

void KXModiyPsdViewController::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }

void KXModiyPsdViewController::textFieldDidBeginEditing(ui::TextField& field) {
    // Tags 1, 2 and 3 scroll to 0, 40 and 80. A tag of 0 would give -40, which is raised to 0.
    double offset = field.tag * 40.0 - 40;
    tableView->setContentOffsetAnimated({0, offset < 0 ? 0 : offset}, true);
}

// Next moves the focus to the field with the following tag, and leaves it where it is if no text
// field has that tag. Done submits the form just as the button does.
bool KXModiyPsdViewController::textFieldShouldReturn(ui::TextField& field) {
    if (field.returnKeyType == ui::ReturnKeyType::Next) {
        if (auto next = std::dynamic_pointer_cast<ui::TextField>(tableView->viewWithTag(field.tag + 1)))
            next->becomeFirstResponder();
    } else if (field.returnKeyType == ui::ReturnKeyType::Done) {
        modifyPsdWordEvent();
    }
    return true;
}

/*
 * Shows the member's record as a form of eight rows and sends changes of nickname and sex to the
 * server. Both are edited in working copies, nickName and sex, filled in viewDidLoad and changed
 * by the text field and the radio row; the record in userInfo takes them over only after the
 * server accepts the save. updateUserInfo fetches a fresh record and redraws the table. The
 * resting frames of table and button are stored at load, and keyboard changes are laid out from
 * them.
 */
#include "member/KXMyInformationViewController.h"

#include <algorithm>

#include "HttpKit/User/KXGetPersonRequest.h"
#include "HttpKit/User/KXUserUpdateInfoReq.h"
#include "account/KXLoginV2InputCell.h"
#include "account/KXLoginV2RadioCell.h"
#include "account/KXLoginV2SelectCell.h"
#include "account/KXRealnameConfirmViewController.h"
#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "core/StringValidation.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {
constexpr const char* kInformationPage = "PageKXMyInformationViewController";

struct InfoRow {
    const char* title;
    int tag;  // the input's tag; 0 for the radio and select rows
};
// In display order, one entry for each of the eight rows that numberOfRowsInSection reports.
// cellForRowAtIndexPath picks rows 3 and 4 by position and the others by tag, so moving a row here
// means changing those checks, and row 4 in shouldHighlightRowAtIndexPath as well.
constexpr InfoRow kInfoRows[] = {{"卡号", 101},   {"真实姓名", 102}, {"昵称", 103},   {"性别", 0},
                                 {"证件类型", 0}, {"证件号码", 104}, {"手机号", 105}, {"电子邮箱", 106}};
}  // namespace

std::shared_ptr<KXMyInformationViewController> KXMyInformationViewController::initWithAuthType(
    const std::optional<std::string>&) {
    return create();
}

KXMyInformationViewController::~KXMyInformationViewController() {
    // Both are null if the view never loaded or nothing was saved, hence the checks.
    if (keyboard_) keyboard_->stopListen();
    if (userUpdateInfoReq) userUpdateInfoReq->cancel();
}

void KXMyInformationViewController::loadView() {
    // What the form's layout file holds: the table, the save button and the prompt label.
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->setBackgroundColor(std::nullopt);
    v->addSubview(tableView);
    saveBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    saveBtn->testId = "myinfo-save";
    v->addSubview(saveBtn);
    toConfrmLabel = ui::Label::create();
    toConfrmLabel->setText("去实名登记 >");
    toConfrmLabel->setFont(gfx::Font::system(13));
    toConfrmLabel->setTextColor(gfx::Color::rgb255(0, 92, 255));
    toConfrmLabel->setTextAlignment(gfx::TextAlignment::Right);
    v->addSubview(toConfrmLabel);
}

void KXMyInformationViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kInformationPage;
    auto screen = MainScreen::bounds();
    // Sizes are drawn for a width of 320 and scaled by s: at 375 points s is about 1.17, so a row
    // of 50 becomes about 58.6 high.
    double w = screen.width(), s = w / 320;
    setTitle("个人资料");
    // Working copies of the two editable values, taken before the table gets its data source
    // because the nickname row reads nickName, not the record. Without a record they start as an
    // empty string and 0.
    nickName = userInfo ? userInfo->nickName.value_or("") : std::string();
    sex = userInfo ? fnd::intValue(userInfo->gender.value_or("")) : 0;

    tableView->setFrame({0, 0, w, screen.height() - 150});
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->rowHeight = 50 * s;
    // cellForRowAtIndexPath casts the dequeued cells and uses them without a null check, so these
    // ids and cell types must match the ones it asks for.
    tableView->registerCell("input", [] { return KXLoginV2InputCell::create("input"); });
    tableView->registerCell("radio", [] { return KXLoginV2RadioCell::create("radio"); });
    tableView->registerCell("select", [] { return KXLoginV2SelectCell::create("select"); });
    tableView->setDataSource(weakSelf<KXMyInformationViewController>());
    tableView->setDelegate(weakSelf<KXMyInformationViewController>());

    saveBtn->setBackgroundImageForState(gfx::imageNamed("myinfo_saveBtn").stretchable(5, 10),
                                        ui::ControlStateBit::Normal);
    saveBtn->setTitleForState(std::string("保  存"), ui::ControlStateBit::Normal);
    saveBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    saveBtn->setFrame({30 * s, tableView->frame().maxY() + 10 * s, 260 * s, 30 * s});
    // Saving starts as the finger goes down, while the real-name button below waits for the
    // release.
    saveBtn->addAction(ui::ControlEvent::TouchDown, [weak = weakSelf<KXMyInformationViewController>()](ui::Control&) {
        if (auto self = weak.lock()) self->saveData();
    });

    // Only the value "1" hides the prompt; a missing record or a missing value leaves it showing.
    if (userInfo && userInfo->idAuthentication.value_or("") == "1") {
        toConfrmLabel->setHidden(true);
    } else {
        gfx::Rect f{w - 90 * s, saveBtn->frame().maxY() + 5, 80 * s, 30 * s};
        toConfrmLabel->setFrame(f);
        // The label only draws the text; this untitled button, laid over it with the same frame,
        // takes the tap. It exists only when the prompt was needed at load, so showPrompt checks
        // it for null.
        toConfirm = ui::Button::createWithType(ui::ButtonType::Custom);
        toConfirm->setFrame(f);
        toConfirm->testId = "myinfo-realname";
        toConfirm->addAction(ui::ControlEvent::TouchUpInside,
                             [weak = weakSelf<KXMyInformationViewController>()](ui::Control&) {
                                 if (auto self = weak.lock()) self->toConfirmAction();
                             });
        view()->addSubview(toConfirm);
    }
    tableView->reloadData();
    // The resting places, kept once both frames are final and before the keyboard is listened to.
    // keyboardWillChangeFrame works from these and not from the current frames, so repeated
    // keyboard changes do not add up.
    tableFrame_ = tableView->frame();
    saveFrame_ = saveBtn->frame();
    keyboard_ = KXKeyboardHandler::createWithDelegateView(weakSelf<KXMyInformationViewController>(), view());
    keyboard_->tapToDismiss = false;  // the form's own tap ends editing
    keyboard_->startListen();
    auto tap = ui::TapGestureRecognizer::create();
    // Lets touches still reach the rows and buttons under the recognizer, which covers the whole
    // view.
    tap->cancelsTouchesInView = false;
    tap->addAction([weak = weakSelf<KXMyInformationViewController>()](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->editTap();
    });
    view()->addGestureRecognizer(tap);
}

void KXMyInformationViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, animated);
    // Read again at each appearance, as the sign-in state can change while another page is on top;
    // updateUserInfo does nothing when it is false.
    isLogin = fnd::UserDefaults::standard().boolean(kIsLogin);
}

void KXMyInformationViewController::editTap() { view()->endEditing(true); }

void KXMyInformationViewController::keyboardWillChangeFrame(const gfx::Rect& endFrame) {
    // Without a window the conversion below has nothing to convert from, and before loading there
    // is no table or button to move.
    if (!isViewLoaded() || !view()->window()) return;
    // The keyboard's top in the form; a keyboard gone (or not on this window) leaves the form as laid.
    const double top = view()->convertPointFromWindow({0, endFrame.y()}).y;
    const double gap = 10 * MainScreen::bounds().width() / 320;
    if (endFrame.isEmpty() || saveFrame_.maxY() + gap <= top) {
        tableView->setFrame(tableFrame_);
        saveBtn->setFrame(saveFrame_);
        return;
    }
    // Moves the button to just above the keyboard and ends the table just above the button. At
    // width 320 the gap is 10 and the button 30 high, so a keyboard top at 288 puts the button at
    // 248 and makes the table 238 high. The height is held at 0 or more for a very tall keyboard.
    gfx::Rect save = saveFrame_;
    save.origin.y = top - gap - save.height();
    saveBtn->setFrame(save);
    gfx::Rect table = tableFrame_;
    table.size.height = std::max(0.0, save.y() - gap);
    tableView->setFrame(table);
    // The field being typed in stays in view above the button.
    for (const auto& cell : tableView->visibleCells())
        if (auto input = std::dynamic_pointer_cast<KXLoginV2InputCell>(cell);
            input && input->textField->isFirstResponder())
            tableView->scrollRectToVisible(cell->frame(), false);
}

std::shared_ptr<ui::TableViewCell> KXMyInformationViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                        const ui::IndexPath& ip) {
    const InfoRow& row = kInfoRows[ip.row];
    if (ip.row == 3) {
        auto cell = std::dynamic_pointer_cast<KXLoginV2RadioCell>(table.dequeueReusableCell("radio"));
        cell->textLabel()->setText(row.title);
        cell->left->setTitleForState(std::string("男"), ui::ControlStateBit::Normal);
        cell->right->setTitleForState(std::string("女"), ui::ControlStateBit::Normal);
        cell->setSex(userInfo ? fnd::intValue(userInfo->gender.value_or("")) : -1);
        // A choice changes only the working copy; the record waits for a successful save.
        cell->onChoice = [weak = weakSelf<KXMyInformationViewController>()](int64_t value) {
            if (auto self = weak.lock()) self->sex = value;
        };
        return cell;
    }
    if (ip.row == 4) {
        auto cell = std::dynamic_pointer_cast<KXLoginV2SelectCell>(table.dequeueReusableCell("select"));
        cell->textLabel()->setText(row.title);
        cell->detailTextLabel()->setText(userInfo ? userInfo->certificateName.value_or("") : "");
        cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
        cell->rightArrow->setHidden(true);
        // The certificate type is display only, so the row also loses its arrow and takes no
        // touches.
        cell->userInteractionEnabled = false;
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<KXLoginV2InputCell>(table.dequeueReusableCell("input"));
    cell->textLabel()->setText(row.title);
    std::optional<std::string> value;
    if (userInfo) {
        switch (row.tag) {
            case 101:
                value = userInfo->number;
                break;
            case 102:
                value = userInfo->realName;
                break;
            case 103:
                // Taken from the working copy, so a nickname typed but not yet saved survives a
                // reload or a cell being reused. The other cases show the record as it is.
                value = nickName;
                break;
            case 104:
                value = userInfo->certificateNumber;
                break;
            case 105:
                value = userInfo->mobilePhone;
                break;
            default:
                value = userInfo->email;
                break;
        }
    }
    cell->textField->setText(value.value_or(""));
    // A value wider than its field (the longest nickname, a long e-mail) goes on a second line.
    cell->textField->numberOfLines = 2;
    cell->textField->tag = row.tag;
    // One cell class serves all the text rows and cells are reused, so this is set on each pass:
    // only the nickname can be typed in.
    cell->textField->setEnabled(row.tag == kNickNameTag);
    cell->textField->testId = std::string("myinfo-") + row.title;
    cell->textField->delegate = std::weak_ptr<ui::TextFieldDelegate>(self<KXMyInformationViewController>());
    return cell;
}

void KXMyInformationViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
}

void KXMyInformationViewController::textFieldDidBeginEditing(ui::TextField& field) {
    field.returnKeyType = ui::ReturnKeyType::Done;
}

bool KXMyInformationViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void KXMyInformationViewController::textFieldDidEndEditing(ui::TextField& field) {
    // The one place where typed text reaches nickName; until editing ends, nickName still holds
    // the earlier text.
    if (field.tag == kNickNameTag) nickName = field.text();
}

std::optional<std::string> KXMyInformationViewController::nickNameProblem(const std::string& nick) {
    if (nick.empty()) return "昵称不能为空";
    // A count of 15 passes and 16 is refused, matching the message. The empty case is tested first
    // because it has its own message.
    if (calculateCountWord(nick) >= 16) return "昵称长度不能超过15位";
    return std::nullopt;
}

void KXMyInformationViewController::saveData() {
    // Set through the busy callback below, so a second press during a running save sends nothing.
    if (isLoading) return;
    // The nickname being typed counts as typed.
    view()->endEditing(true);
    if (auto problem = nickNameProblem(nickName)) {
        ui::AlertView::createWith("提示", *problem, {}, std::string("确定"))->show();
        return;
    }
    if (!userUpdateInfoReq) userUpdateInfoReq = KXUserUpdateInfoReq::create();
    userUpdateInfoReq->nickName = nickName;
    userUpdateInfoReq->sex = std::to_string(sex);
    // The record and both values are fixed at the time of sending. The form stays a live object
    // while the request runs, so userInfo, nickName or sex may have changed by the reply, and what
    // gets stored must be what was sent.
    auto record = userInfo;
    std::string savedNick = nickName;
    int64_t savedSex = sex;
    sendBusy(
        userUpdateInfoReq, self(), [this](bool busy) { isLoading = busy; },
        [this, record, savedNick, savedSex](const RequestResult& r, const std::optional<fnd::Error>&) {
            if (r.response && r.response->status == 200) {
                // The record may be null when the form was opened without one; the save still
                // counts as done, the toast shows and the page closes.
                if (record) {
                    record->nickName = savedNick;
                    record->gender = std::to_string(savedSex);
                    record->saveData();
                }
                ui::Hud::showToast("保存成功");
                if (auto nav = navigationController()) nav->popViewController(true);
                return;
            }
            std::string message = r.response ? r.response->suggestMsg.value_or("") : std::string();
            ui::AlertView::createWith("提示", message, {}, std::string("确定"))->show();
        });
}

void KXMyInformationViewController::toConfirmAction() {
    // Ends editing first so that a half-typed nickname lands in nickName before the page is
    // covered.
    view()->endEditing(true);
    auto realName = KXRealnameConfirmViewController::create();
    realName->delegate = weakSelf<KXMyInformationViewController>();
    if (auto nav = navigationController()) nav->pushViewController(realName, true);
}

void KXMyInformationViewController::showPrompt(bool show) {
    // Label and button form one control and must be shown or hidden together.
    toConfrmLabel->setHidden(!show);
    if (toConfirm) toConfirm->setHidden(!show);
}

void KXMyInformationViewController::updateUserInfo() {
    if (!isLogin) return;
    if (!getUserInfoReq) getUserInfoReq = KXGetPersonRequest::create();
    // The id comes from the stored user, not from the record on screen.
    if (auto stored = KXUserInfo::getUserInfo()) getUserInfoReq->user_id = stored->userId;
    sendBusy(getUserInfoReq, self(), nullptr, [this](const RequestResult& r, const std::optional<fnd::Error>&) {
        auto reply = r.as<KXGetPersonResponse>();
        // With no usable reply the form keeps what it shows; a reply with another status adds a
        // toast and also changes nothing.
        if (!reply) return;
        if (reply->status != 200) {
            ui::Hud::showToast(reply->suggestMsg.value_or(""));
            return;
        }
        // Replaces the whole record but not nickName or sex, so unsaved edits stay in the working
        // copies. The reload must follow, since the rows read userInfo, and the prompt is then set
        // by the same "1" test as at load.
        userInfo = reply->userInfo;
        tableView->reloadData();
        showPrompt(!(userInfo && userInfo->idAuthentication.value_or("") == "1"));
    });
}

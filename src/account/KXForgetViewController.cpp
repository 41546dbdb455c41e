/*
 * Resets a forgotten password in two steps on one scrolling page. send checks the phone number and
 * asks for a code; on success it reveals the table and submit button, locks the number and starts
 * the resend countdown. reSetPassword then checks the three typed fields and sends them with the
 * phone number that the first reply left in dic, so the first step must succeed before the second
 * can be reached. The text fields share this object as delegate and are told apart by their tags.
 */
#include "account/KXForgetViewController.h"

#include "HttpKit/User/KXForGetRequest.h"
#include "HttpKit/User/KXNewPassWordRequest.h"
#include "account/CodeCountdown.h"
#include "account/MembershipForm.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/widgets/KXGetCheckView.h"
#include "kit/widgets/KXInputCell.h"
#include "kit/widgets/KXTextField.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

// Kept apart from the table fields' tags 1 to 3, because the same delegate methods serve the phone
// field too.
constexpr int kForgetPhoneTag = 100;

struct ForgetRow {
    const char *label, *placeholder;
    ui::ReturnKeyType returnKey;
    bool secure;
};
// Order matters: entry i becomes the field with tag i + 1, and reSetPassword reads tag 1 as the
// code, 2 as the password and 3 as its repeat.
const ForgetRow kForgetRows[] = {
    {"验证码", "请输入验证码", ui::ReturnKeyType::Next, false},
    {"新密码", "6-20位数字或者字母", ui::ReturnKeyType::Next, true},
    {"确认密码", "请重复一遍新密码", ui::ReturnKeyType::Done, true},
};

// Returns void, which lets callers write "return forgetAlert(...)" to show a message and stop in
// one statement.
void forgetAlert(const std::string& message, ui::AlertView::Completion completion = nullptr) {
    auto alert = ui::AlertView::createWith("提示", message, {}, std::string("确定"));
    if (completion)
        alert->showWithCompletion(std::move(completion));
    else
        alert->show();
}

}  // namespace

KXForgetViewController::~KXForgetViewController() {
    if (ForGetRequest) ForGetRequest->cancel();
    if (NewPassWordRequest) NewPassWordRequest->cancel();
    // The countdown is made in viewDidLoad, so it is still null if the view was never loaded.
    if (countdown) countdown->stop();
}

void KXForgetViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("找回密码");
    auto root = view();
    root->setBackgroundColor(gfx::Color::white());
    // s scales a layout drawn for a width of 320: on a screen 375 wide it is about 1.17, and the
    // send button at s * 210 starts near 246.
    double w = MainScreen::bounds().width(), s = w / 320;
    auto weak = weakSelf<KXForgetViewController>();

    Myscroll = ui::ScrollView::create(gfx::Rect{0, 0, root->bounds().width(), root->bounds().height() - 64});
    root->addSubview(Myscroll);

    getCheckView = KXGetCheckView::createWithFrameAuthcode(gfx::Rect{0, 0, w, 50}, true);
    getCheckView->nameLab->setFrame({12, 0, 60, 50});
    getCheckView->nameLab->setText("手机号");
    getCheckView->nameLab->setFont(gfx::Font::system(16));
    getCheckView->textField->setFrame({80, 0, 120, 50});
    getCheckView->textField->setPlaceholder("请输入手机号码");
    getCheckView->textField->font = gfx::Font::system(16);
    getCheckView->textField->keyboardType = ui::KeyboardType::NumbersAndPunctuation;
    getCheckView->textField->returnKeyType = ui::ReturnKeyType::Send;
    getCheckView->textField->tag = kForgetPhoneTag;
    getCheckView->textField->delegate = std::weak_ptr<ui::TextFieldDelegate>(self<KXForgetViewController>());
    auto& sendButton = getCheckView->sendCheck;
    sendButton->setFrame({s * 210, 10, s * 100, 30});
    sendButton->setFont(gfx::Font::boldSystem(14));
    sendButton->setTitleForState(std::string("发送验证码"), ui::ControlStateBit::Normal);
    sendButton->testId = "forget-send";
    // The button is owned by the page's own view tree, so a strong capture here would make a cycle
    // and keep the page alive.
    sendButton->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->send();
    });
    Myscroll->addSubview(getCheckView);

    auto line = ui::ImageView::create(gfx::Rect{0, 50, w, 1});
    line->setImage(gfx::imageNamed("line_cell_top").stretchable(2, 0));
    Myscroll->addSubview(line);

    tableview = ui::TableView::create(gfx::Rect{s * 10, 50, s * 310, 150}, ui::TableViewStyle::Plain);
    tableview->setScrollEnabled(false);
    tableview->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    // Hidden until send succeeds, as is the submit button below, so no password can be submitted
    // before a code has been requested.
    tableview->setHidden(true);
    tableview->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self<KXForgetViewController>()));
    tableview->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self<KXForgetViewController>()));
    Myscroll->addSubview(tableview);

    tijiaoBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    tijiaoBtn->setFrame({s * 80, 220, s * 160, 40});
    tijiaoBtn->setBackgroundImageForState(gfx::imageNamed("person_buttom_orange2_normal"), ui::ControlStateBit::Normal);
    tijiaoBtn->setBackgroundImageForState(gfx::imageNamed("person_buttom_orange2_press"),
                                          ui::ControlStateBit::Highlighted);
    tijiaoBtn->setTitleForState(std::string("提交新密码"), ui::ControlStateBit::Normal);
    tijiaoBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    tijiaoBtn->setFont(gfx::Font::boldSystem(19));
    tijiaoBtn->testId = "forget-submit";
    tijiaoBtn->setHidden(true);
    tijiaoBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->reSetPassword();
    });
    Myscroll->addSubview(tijiaoBtn);

    countdown = CodeCountdown::create(CodeCountdown::Style::Recovery);
    countdown->changed = CodeCountdown::showingOn(sendButton);
}

void KXForgetViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    // Only when the screen leaves its navigation stack.
    auto nav = navigationController();
    // A page without a navigation controller counts as leaving. One that is still on the stack,
    // for instance under a newly pushed page, keeps its requests and countdown running.
    bool leaving = !nav;
    if (nav) {
        leaving = true;
        for (auto& vc : nav->viewControllers())
            if (vc.get() == this) leaving = false;
    }
    if (!leaving) return;
    // Cancelling takes the loading indicator down too.
    if (ForGetRequest) ForGetRequest->cancel();
    if (NewPassWordRequest) NewPassWordRequest->cancel();
    countdown->stop();
}

// Looks the field up by tag inside the table; a tag that is not found, or that belongs to another
// kind of view, reads as empty text and is left to the form checks.
std::string KXForgetViewController::fieldText(int tag) const {
    auto field = std::dynamic_pointer_cast<ui::TextField>(tableview->viewWithTag(tag));
    return field ? field->text() : std::string();
}

void KXForgetViewController::send() {
    std::string phone = getCheckView->textField->text();
    // The check returns a message only when the number is refused, and then no request is sent.
    if (auto message = AccountFormChecks::recoveryPhone(phone)) return forgetAlert(*message);
    if (!ForGetRequest) ForGetRequest = KXForGetRequest::create();
    ForGetRequest->phone_mob = phone;
    sendBusy(ForGetRequest, self(), nullptr, [this](const RequestResult& r, const std::optional<fnd::Error>&) {
        auto reply = r.as<KXForGetResponse>();
        // No response at all is treated as a network problem; a response with a status other than
        // 200 shows the server's own text instead.
        if (!r.response) return (void)ui::Hud::showToast("网络出现问题,请稍后再试");
        // Stored before the status is looked at, so dic holds the data of the latest reply that
        // could be read, whatever its status.
        if (reply) dic = reply->dic;
        if (r.response->status != 200) return forgetAlert(r.response->rspDesc.value_or(""));
        tableview->setHidden(false);
        tijiaoBtn->setHidden(false);
        // Locks the number, so a later resend goes to the same phone as the first code.
        getCheckView->textField->setEnabled(false);
        countdown->start();
    });
}

void KXForgetViewController::reSetPassword() {
    view()->endEditing(true);
    // Takes back the extra 80 of scroll height that textFieldDidBeginEditing added for typing.
    Myscroll->setContentSize(view()->bounds().size);
    std::string code = fieldText(1), password = fieldText(2), confirmation = fieldText(3);
    // Checked as one set; the first message returned is shown and nothing goes to the server.
    if (auto message = AccountFormChecks::recoveryPassword(code, password, confirmation)) return forgetAlert(*message);
    if (!NewPassWordRequest) NewPassWordRequest = KXNewPassWordRequest::create();
    // The number as the server returned it in step 1.
    auto phone = dic.is_object() && dic.contains("phoneMob") && dic["phoneMob"].is_string()
                     ? std::optional<std::string>(dic["phoneMob"].get<std::string>())
                     : std::nullopt;
    // Stays unset when the first reply had no "phoneMob" or it was not a string; the text in the
    // phone field is not used in its place.
    NewPassWordRequest->phone_mob = phone;
    NewPassWordRequest->phone_code = code;
    NewPassWordRequest->newpassword = password;
    auto weak = weakSelf<KXForgetViewController>();
    sendBusy(NewPassWordRequest, self(), nullptr, [weak](const RequestResult& r, const std::optional<fnd::Error>&) {
        if (!r.response) return (void)ui::Hud::showToast("网络出现问题,请稍后再试");
        // 200 ends the flow, 300 gets a fixed message about the code, and other values show the
        // server's text, or an empty message if it sent none.
        int64_t status = r.response->status;
        if (status == 200) {
            // The page is popped from the alert's completion, so the member sees the success
            // message first. The weak reference covers a page that has gone by then.
            forgetAlert("找回成功，请重新登录", [weak](ui::AlertView&, int) {
                auto screen = weak.lock();
                if (!screen) return;
                if (auto nav = screen->navigationController()) nav->popViewController(true);
            });
        } else if (status == 300) {
            forgetAlert("手机验证码不正确，请重新填写");
        } else {
            forgetAlert(r.response->rspDesc.value_or(""));
        }
    });
}

std::shared_ptr<ui::TableViewCell> KXForgetViewController::cellForRowAtIndexPath(ui::TableView&,
                                                                                 const ui::IndexPath& ip) {
    // Made once and kept, so typed text survives the table's reloads.
    if (rows_.empty()) {
        for (int i = 0; i < 3; ++i) {
            auto cell = KXInputCell::createWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "forgetCell");
            const ForgetRow& row = kForgetRows[i];
            cell->nameLab->setFrame({0, 0, 70, 50});
            cell->nameLab->setFont(gfx::Font::system(16));
            cell->nameLab->setText(row.label);
            cell->textField->setFrame({70, 0, 220, 50});
            cell->textField->font = gfx::Font::system(16);
            cell->textField->setPlaceholder(row.placeholder);
            cell->textField->returnKeyType = row.returnKey;
            cell->textField->secureTextEntry = row.secure;
            cell->textField->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
            // Tags 1 to 3 are what fieldText and the delegate methods go by.
            cell->textField->tag = i + 1;
            cell->textField->delegate = std::weak_ptr<ui::TextFieldDelegate>(self<KXForgetViewController>());
            rows_.push_back(cell);
        }
    }
    // The row must be 0 to 2, which holds as long as numberOfRowsInSection answers 3 and the loop
    // above makes as many cells.
    return rows_[static_cast<size_t>(ip.row)];
}

// Adds 80 to the content height so there is room to scroll, then moves the edited field up: the
// password by 10, its repeat by 60, and the phone and code fields back to 0.
void KXForgetViewController::textFieldDidBeginEditing(ui::TextField& field) {
    auto b = view()->bounds();
    Myscroll->setContentSize({b.width(), b.height() + 80});
    double offset = field.tag == 2 ? 10 : field.tag == 3 ? 60 : 0;
    Myscroll->setContentOffsetAnimated({0, offset}, true);
}

// The return key walks the form: the phone field sends the code, tag 1 moves to 2, tag 2 to 3, and
// tag 3 submits.
bool KXForgetViewController::textFieldShouldReturn(ui::TextField& field) {
    if (field.tag == kForgetPhoneTag) {
        send();
    } else if (field.tag == 3) {
        reSetPassword();
    } else if (auto next = std::dynamic_pointer_cast<ui::TextField>(tableview->viewWithTag(field.tag + 1))) {
        next->becomeFirstResponder();
    }
    return true;
}

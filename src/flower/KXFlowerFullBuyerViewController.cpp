/*
 * Shows a two-row form for a name and a mobile number and hands the result to a delegate.
 * viewDidLoad builds the two text fields once, and the table's cells only host them. Text flows
 * from userName and mobile into the fields when a row is built, and back only when confirm()
 * accepts the input. Both the footer button and the return key on the number field end in
 * confirm().
 */
#include "flower/KXFlowerFullBuyerViewController.h"

#include "core/StringValidation.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

KXFlowerFullBuyerViewController::KXFlowerFullBuyerViewController() { pageName = "PageKXFlowerFullBuyerViewController"; }

void KXFlowerFullBuyerViewController::viewDidLoad() {
    KXFolwerViewBaseController::viewDidLoad();
    setTitle("填写信息");
    auto b = view()->bounds();
    // Scales the layout from a 320-point-wide design: at width 375, k is about 1.17, so the button
    // starts at 70.3 and is 234.4 wide, leaving equal margins.
    double k = b.width() / 320;
    tableView = ui::TableView::create(b, ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(std::nullopt);
    tableView->setDataSource(weakSelf<KXFlowerFullBuyerViewController>());
    tableView->setDelegate(weakSelf<KXFlowerFullBuyerViewController>());
    auto footer = ui::View::create(gfx::Rect{0, 0, b.width(), 64});
    auto ok = ui::Button::createWithType(ui::ButtonType::Custom);
    ok->setFrame({60 * k, 18 * k, 200 * k, 44 * k});
    ok->setBackgroundImageForState(gfx::imageNamed("flower_bg_title_bar_88").stretchable(2, 10),
                                   ui::ControlStateBit::Normal);
    ok->setTitleForState(std::string("确定"), ui::ControlStateBit::Normal);
    ok->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    ok->titleLabel()->setFont(gfx::Font::system(18));
    ok->testId = "flower.senderDone";
    ok->addTarget(
        weakSelf<KXFlowerFullBuyerViewController>(),
        [weak = weakSelf<KXFlowerFullBuyerViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->confirm();
        },
        ui::ControlEvent::TouchUpInside);
    footer->addSubview(ok);
    tableView->setTableFooterView(footer);
    auto field = [&](const char* placeholder) {
        auto t = ui::TextField::create(gfx::Rect{100, 0, 200 * k, 44});
        t->font = gfx::Font::system(16);
        t->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
        t->setPlaceholder(placeholder);
        t->delegate = weakSelf<KXFlowerFullBuyerViewController>();
        return t;
    };
    nameField = field("请输入姓名");
    nameField->returnKeyType = ui::ReturnKeyType::Next;
    mobileField = field("请输入手机号码");
    mobileField->keyboardType = ui::KeyboardType::NumbersAndPunctuation;
    mobileField->returnKeyType = ui::ReturnKeyType::Done;
    // Added after both fields exist, since cellForRowAtIndexPath dereferences them.
    view()->addSubview(tableView);
}

std::shared_ptr<ui::TableViewCell> KXFlowerFullBuyerViewController::cellForRowAtIndexPath(ui::TableView&,
                                                                                          const ui::IndexPath& ip) {
    auto cell = KXBaseLineCell::create(ui::TableViewCellStyle::Subtitle, "cellId");
    cell->contentView()->setBackgroundColor(gfx::Color::white());
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    auto label = cell->textLabel();
    label->setFont(gfx::Font::system(16));
    label->setTextColor(gfx::Color::whiteLevel(0.4));
    label->setBackgroundColor(std::nullopt);
    label->setText(ip.row == 0 ? "姓名: " : "号码: ");
    auto& field = ip.row == 0 ? nameField : mobileField;
    // Refills from the stored value, so a reload drops typing that confirm() has not yet accepted.
    field->setText(ip.row == 0 ? userName : mobile);
    // The same field may still sit in an earlier cell, so it is detached before moving to the new
    // one.
    field->removeFromSuperview();
    cell->contentView()->addSubview(field);
    return cell;
}

bool KXFlowerFullBuyerViewController::textFieldShouldReturn(ui::TextField& field) {
    if (&field == nameField.get())
        mobileField->becomeFirstResponder();
    else
        confirm();
    return true;
}

void KXFlowerFullBuyerViewController::confirm() {
    const std::string phone = mobileField->text();
    // An empty number is accepted; only a non-empty one must pass the check. On failure the page
    // stays open and the stored values and delegate are untouched.
    if (!phone.empty() && !checkPhoneNumberValid(phone)) {
        ui::AlertView::createWith("提示", "请填写正确的手机号码", {}, std::string("确定"))->show();
        return;
    }
    userName = nameField->text();
    mobile = phone;
    view()->endEditing(true);
    // The delegate is held weakly and may be gone, in which case the page still closes. It is told
    // before the pop.
    if (auto d = delegate.lock()) d->didSelectedBuyerName(userName, mobile);
    if (auto nav = navigationController()) nav->popViewController(true);
}

/*
 * Collects the delivery date, receiver, sender, spending type and card message for a flower,
 * places the order and leads on to payment. Each row opens an editor whose delegate call stores
 * the value and redraws the table. Submitting goes through completeFlowerOrderEvent, which checks
 * the form and then either places an order or, if this form has placed one, reads that order's
 * state first. orderInfo and placedForm remember the placed order and the form it was made from,
 * and comparing them with the present form decides between paying, cancelling and ordering anew.
 */
#include "flower/KXFlowerFillOrderViewController.h"

#include <algorithm>

#include "core/Constants.h"
#include "core/DVDateFormatrer.h"
#include "flower/FlowerCashier.h"
#include "flower/KXFlowerOrderListViewController.h"
#include "flower/KXFlowerSummaryCell.h"
#include "kit/AppShell.h"
#include "kit/MainScreen.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "kit/loading/BusyRequest.h"
#include "payment/KXPaymentViewController.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

// The flower service's answer for an order it no longer has.
constexpr const char* kFlowerOrderGoneText = "订单不存在";
// A lower white level is darker: entered values stand out most, captions less, and hints for empty
// rows are the palest.
const gfx::Color kValueGrey = gfx::Color::whiteLevel(0.2);
const gfx::Color kHintGrey = gfx::Color::whiteLevel(0.6);
const gfx::Color kCaptionGrey = gfx::Color::whiteLevel(0.4);

// The rows show at most 80 points of an address or a message: a longer one ends in "…".
double textHeight(const std::string& text, double width) {
    gfx::TextLayout layout(text, gfx::Font::system(14));
    layout.setLineBreakMode(gfx::LineBreakMode::TruncateTail);
    layout.setMaxWidth(width);
    layout.setMaxHeight(80);
    // Capped again after the layout, so callers can count on at most 80 whatever the layout
    // reports.
    return std::min(80.0, layout.size().height);
}

}  // namespace

KXFolwerDeliveryDateCell::KXFolwerDeliveryDateCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Value1, reuseIdentifier) {
    textLabel()->setFont(gfx::Font::system(14));
    textLabel()->setTextColor(kCaptionGrey);
    textLabel()->setBackgroundColor(std::nullopt);
    detailTextLabel()->setFont(gfx::Font::system(14));
    detailTextLabel()->setBackgroundColor(std::nullopt);
    detailTextLabel()->setTextAlignment(gfx::TextAlignment::Right);
}

void KXFolwerDeliveryDateCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    textLabel()->setFrame({10, 11, 120, 20});
    // The date ends 35 points short of the right edge: in a cell 320 wide it runs from 165 to 285.
    detailTextLabel()->setFrame({bounds().width() - 155, 11, 120, 20});
}

KXFlowerTranInfoCell::KXFlowerTranInfoCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Subtitle, reuseIdentifier) {
    contentView()->setBackgroundColor(gfx::Color::white());
    for (const auto& l : {textLabel(), detailTextLabel()}) {
        l->setFont(gfx::Font::system(14));
        l->setTextColor(kCaptionGrey);
    }
}

const std::shared_ptr<ui::Label>& KXFlowerTranInfoCell::nameLabel() {
    // The value labels are made on first use and kept with the cell, so a reused cell gets new
    // text in the same label instead of a second label on top.
    if (!nameLabel_) {
        nameLabel_ = ui::Label::create(gfx::Rect{80, 10, 160, 18});
        nameLabel_->setFont(gfx::Font::system(14));
        nameLabel_->setTextColor(kValueGrey);
        nameLabel_->setBackgroundColor(std::nullopt);
        contentView()->addSubview(nameLabel_);
    }
    return nameLabel_;
}

const std::shared_ptr<ui::Label>& KXFlowerTranInfoCell::descLabel() {
    if (!descLabel_) {
        descLabel_ = ui::Label::create(gfx::Rect{80, 32, 220, 18});
        descLabel_->setFont(gfx::Font::system(14));
        descLabel_->setTextColor(kValueGrey);
        descLabel_->setBackgroundColor(std::nullopt);
        descLabel_->setNumberOfLines(0);
        descLabel_->setLineBreakMode(gfx::LineBreakMode::TruncateTail);
        descLabel_->truncatesOnPurpose = true;  // the row holds 80 points of an address
        contentView()->addSubview(descLabel_);
    }
    return descLabel_;
}

void KXFlowerTranInfoCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    textLabel()->setFrame({10, 10, 60, 18});
    detailTextLabel()->setFrame({10, 32, 70, 18});
    // Only an existing label is laid out, so layout itself does not create one. The width of 220
    // is also the one heightForRowAtIndexPath measures with; if they differed, the row's height
    // would not fit the address.
    if (descLabel_) descLabel_->setFrame({80, 32, 220, std::max(18.0, textHeight(descLabel_->text(), 220))});
}

KXFlowerFillOrderViewController::KXFlowerFillOrderViewController() { pageName = "PageKXFlowerFillOrderViewController"; }

KXFlowerFillOrderViewController::~KXFlowerFillOrderViewController() {
    // Placing, reading and cancelling each have their own request, and whichever is still running
    // is cancelled with the page. The picker is taken out of its superview too, so it does not
    // stay on screen after its delegate is gone.
    if (orderRequest) orderRequest->cancel();
    if (placedReadRequest) placedReadRequest->cancel();
    if (placedCancelRequest) placedCancelRequest->cancel();
    if (spPickerView) spPickerView->removeFromSuperview();
}

const std::shared_ptr<KXUserInfo>& KXFlowerFillOrderViewController::userInfo() {
    // Fetched on first use and then kept. While there is no user the field stays empty and the
    // next call asks again.
    if (!userInfo_) userInfo_ = KXUserInfo::getUserInfo();
    return userInfo_;
}

bool KXFlowerFillOrderViewController::isEnterpriseMember() {
    const auto& user = userInfo();
    // A missing id or one that reads as 0 counts as a personal member. The result decides whether
    // the spending row exists and whether submitting requires it.
    return user && user->enterpriseId && fnd::longLongValue(*user->enterpriseId) >= 1;
}

void KXFlowerFillOrderViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void KXFlowerFillOrderViewController::viewDidLoad() {
    KXFolwerViewBaseController::viewDidLoad();
    setTitle("填写订单");
    auto b = view()->bounds();
    // Sizes are drawn for a width of 320 and scaled by k. At 384 points k is 1.2, so the button
    // starts at 72 and is 240 wide, which leaves 72 on the right as well.
    double k = b.width() / 320;
    // Headers scroll away with their sections: one held at the top would lie over the rows below it.
    tableView = ui::TableView::create(b, ui::TableViewStyle::Grouped);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(std::nullopt);
    tableView->setDataSource(weakSelf<KXFlowerFillOrderViewController>());
    tableView->setDelegate(weakSelf<KXFlowerFillOrderViewController>());
    tableView->testId = "flower.form";
    auto footer = ui::View::create(gfx::Rect{0, 0, b.width(), 64});
    submitButton = ui::Button::createWithType(ui::ButtonType::Custom);
    submitButton->setFrame({60 * k, 18 * k, 200 * k, 44 * k});
    submitButton->setBackgroundImageForState(gfx::imageNamed("flower_bg_title_bar_88").stretchable(2, 10),
                                             ui::ControlStateBit::Normal);
    submitButton->setTitleForState(std::string("提交订单"), ui::ControlStateBit::Normal);
    submitButton->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    submitButton->titleLabel()->setFont(gfx::Font::system(18));
    submitButton->testId = "flower.submit";
    submitButton->addTarget(
        weakSelf<KXFlowerFillOrderViewController>(),
        [weak = weakSelf<KXFlowerFillOrderViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->completeFlowerOrderEvent();
        },
        ui::ControlEvent::TouchUpInside);
    footer->addSubview(submitButton);
    tableView->setTableFooterView(footer);
    view()->addSubview(tableView);
    initDefDate();
}

void KXFlowerFillOrderViewController::viewWillDisappear(bool animated) {
    KXFolwerViewBaseController::viewWillDisappear(animated);
    if (spPickerView) spPickerView->dismissWithAnimation(false);
}

void KXFlowerFillOrderViewController::initDefDate() {
    // A date that is already chosen is kept. Otherwise the default is tomorrow, counted from the
    // start of today, so the hour at which the form is opened makes no difference.
    if (!deliveryDate.empty()) return;
    auto cal = fnd::Calendar::current();
    fnd::Date tomorrow = cal.startOfDay(fnd::Date::now()).addingTimeInterval(86400);
    deliveryDate = fnd::DateFormatter::format(tomorrow, "yyyy-MM-dd");
}

const std::shared_ptr<KXPickerToolView>& KXFlowerFillOrderViewController::pickerView() {
    if (!spPickerView) {
        spPickerView = KXPickerToolView::create();
        spPickerView->delegate = weakSelf<KXFlowerFillOrderViewController>();
        // The order of these two entries matters: selectComplete turns index 0 into spending type
        // 2 and the other into 3.
        spPickerView->setDataSouce({"个人消费", "企业消费"});
        spPickerView->setTitle(std::string("请选择消费种类"));
    }
    return spPickerView;
}

int KXFlowerFillOrderViewController::numberOfRowsInSection(ui::TableView&, int section) {
    // The delivery section has date, receiver and sender, and a fourth row for the spending type
    // for enterprise members alone.
    if (section == 1) return isEnterpriseMember() ? 4 : 3;
    return 1;
}

double KXFlowerFillOrderViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (ip.section == 0) return 160;
    // Ten points above and below the text, and never under 40. A message of 34 points gives a row
    // of 54, and one that reaches the cap gives 100. An empty message leaves 40 for the hint.
    if (ip.section == 2) return std::max(40.0, textHeight(message, view()->bounds().width() - 45) + 20);
    if (ip.row == 1) {
        // The address starts 32 points down in the cell. One line keeps the row at 60; two lines
        // measuring 34 give 74, so the text ends at 66 with 8 points to spare. Without a receiver
        // the height is 60 too.
        double h = recvAddress ? textHeight(recvAddress->fullAddress(), 220) : 0;
        return h > 20 ? h + 40 : 60;
    }
    if (ip.row == 2) return 60;
    return 44;
}

std::shared_ptr<ui::View> KXFlowerFillOrderViewController::viewForHeaderInSection(ui::TableView&, int section) {
    auto header = ui::ImageView::create(gfx::imageNamed("ticket_bg_gray_g5").stretchable(2, 4));
    header->setFrame({0, 0, view()->bounds().width(), 30});
    auto label = ui::Label::create(gfx::Rect{10, 5, 120, 20});
    label->setFont(gfx::Font::system(14));
    label->setTextColor(kCaptionGrey);
    label->setBackgroundColor(std::nullopt);
    static const char* const kTitles[] = {"鲜花信息", "配送信息", "祝福语"};
    // The clamp keeps the index within the three titles whatever section is asked for.
    label->setText(kTitles[std::clamp(section, 0, 2)]);
    header->addSubview(label);
    return header;
}

std::shared_ptr<ui::View> KXFlowerFillOrderViewController::viewForFooterInSection(ui::TableView&, int) {
    auto footer = ui::View::create(gfx::Rect{0, 0, view()->bounds().width(), 10});
    footer->setBackgroundColor(std::nullopt);
    return footer;
}

std::shared_ptr<ui::TableViewCell> KXFlowerFillOrderViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                          const ui::IndexPath& ip) {
    int rows = numberOfRowsInSection(table, ip.section);
    auto finish = [&](const std::shared_ptr<KXBaseLineCell>& cell) {
        // The separator of a section's last row runs the full width and the others start 16 points
        // in. The row count is asked for afresh, so the last delivery row is right for both kinds
        // of member.
        cell->setSeparatorLeftInset(ip.row == rows - 1 ? 0 : 16);
        return cell;
    };
    if (ip.section == 0) {
        auto cell = std::dynamic_pointer_cast<KXFlowerSummaryCell>(
            table.dequeueReusableCell(KXFlowerSummaryCell::kReuseIdentifier));
        if (!cell) cell = KXFlowerSummaryCell::create();
        cell->setFlowerInfo(flowerDetailInfo);
        cell->setTotal(buyTotal);
        return finish(cell);
    }
    if (ip.section == 2) {
        auto cell = std::dynamic_pointer_cast<KXFlowerMessageTableViewCell>(
            table.dequeueReusableCell(KXFlowerMessageTableViewCell::kReuseIdentifier));
        if (!cell) cell = KXFlowerMessageTableViewCell::create();
        // Cells are reused, so the text and the colour are both set in either case; a grey left
        // over from the hint would otherwise stay on a real message.
        cell->textLabel()->setText(message.empty() ? "点击编辑祝福语" : message);
        cell->textLabel()->setTextColor(message.empty() ? kHintGrey : kValueGrey);
        cell->testId = "flower.messageRow";
        return finish(cell);
    }
    if (ip.row == 0) {
        auto cell =
            std::dynamic_pointer_cast<KXFolwerDeliveryDateCell>(table.dequeueReusableCell("deliveryDateCellId"));
        if (!cell) cell = std::make_shared<KXFolwerDeliveryDateCell>();
        cell->textLabel()->setText("配送日期:");
        cell->detailTextLabel()->setText(deliveryDate);
        cell->testId = "flower.dateRow";
        return finish(cell);
    }
    if (ip.row == 3) {
        auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(table.dequeueReusableCell("spendingCellId"));
        if (!cell) cell = KXBaseLineCell::create(ui::TableViewCellStyle::Value1, "spendingCellId");
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
        cell->textLabel()->setFont(gfx::Font::system(15));
        cell->textLabel()->setTextColor(kCaptionGrey);
        cell->textLabel()->setText("消费类型");
        cell->detailTextLabel()->setFont(gfx::Font::system(15));
        cell->detailTextLabel()->setTextColor(gfx::Color::rgb255(23, 126, 184));
        // 2 is personal and 3 is enterprise; another value means nothing is chosen yet and leaves
        // the detail text blank.
        cell->detailTextLabel()->setText(spendPattern == 2 ? "个人消费" : spendPattern == 3 ? "企业消费" : "");
        cell->testId = "flower.spendRow";
        return finish(cell);
    }
    auto cell = std::dynamic_pointer_cast<KXFlowerTranInfoCell>(table.dequeueReusableCell("orderSettingCellId"));
    if (!cell) cell = std::make_shared<KXFlowerTranInfoCell>();
    // The receiver and sender rows share one reuse identifier, so each branch has to set every
    // caption, value and colour that the other one sets.
    if (ip.row == 1) {
        cell->textLabel()->setText("收花人: ");
        cell->detailTextLabel()->setText("配送地址: ");
        // The receiver's name decides for both lines: without it the address line shows its hint
        // too.
        bool none = !recvAddress || !recvAddress->userName || recvAddress->userName->empty();
        cell->nameLabel()->setText(none ? "点击编辑收花人姓名" : *recvAddress->userName);
        cell->descLabel()->setText(none ? "点击编辑收花地址" : recvAddress->fullAddress());
        cell->nameLabel()->setTextColor(none ? kHintGrey : kValueGrey);
        cell->descLabel()->setTextColor(none ? kHintGrey : kValueGrey);
        cell->testId = "flower.receiverRow";
    } else {
        cell->textLabel()->setText("送花人: ");
        cell->detailTextLabel()->setText("电话: ");
        const auto& user = userInfo();
        // Name and phone are taken as a pair: both as typed once a name has been entered,
        // otherwise both from the member's account.
        bool entered = !sendUserName.empty();
        cell->nameLabel()->setText(entered ? sendUserName : user ? user->realName.value_or("") : std::string());
        cell->descLabel()->setText(entered ? sendUserMobile : user ? user->mobilePhone.value_or("") : std::string());
        cell->nameLabel()->setTextColor(kValueGrey);
        cell->descLabel()->setTextColor(kValueGrey);
        cell->testId = "flower.senderRow";
    }
    // The address label's height depends on the text just set, so a reused cell must be laid out
    // again.
    cell->setNeedsLayout();
    return finish(cell);
}

void KXFlowerFillOrderViewController::reloadRow(int section, int row) {
    // The section and row numbers passed by the delegate methods have to match the row order in
    // cellForRowAtIndexPath. Before the view loads there is no table and nothing to redraw.
    if (tableView) tableView->reloadRowsAtIndexPaths({ui::IndexPath{section, row}}, ui::TableViewRowAnimation::None);
}

void KXFlowerFillOrderViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    auto nav = navigationController();
    if (ip.section == 2) {
        auto page = KXFlowerFillMessageViewController::create();
        page->delegate = weakSelf<KXFlowerFillOrderViewController>();
        page->message = message;
        // The tick box starts from signatureChoice, while the order itself is made from needSig;
        // didFinishedMessage sets both.
        page->needSig = signatureChoice;
        if (nav) nav->pushViewController(page, true);
        return;
    }
    if (ip.section != 1) return;
    switch (ip.row) {
        case 0:
            selectDeliveryDate();
            break;
        case 1: {
            auto page = KXFlowerSetAddressViewController::create();
            page->delegate = weakSelf<KXFlowerFillOrderViewController>();
            page->address = recvAddress;
            if (nav) nav->pushViewController(page, true);
            break;
        }
        case 2: {
            auto page = KXFlowerFullBuyerViewController::create();
            page->delegate = weakSelf<KXFlowerFillOrderViewController>();
            const auto& user = userInfo();
            bool entered = !sendUserName.empty();
            page->userName = entered ? sendUserName : user ? user->realName.value_or("") : std::string();
            page->mobile = entered ? sendUserMobile : user ? user->mobilePhone.value_or("") : std::string();
            if (nav) nav->pushViewController(page, true);
            break;
        }
        case 3:
            pickerView()->showWithAnimation(true);
            break;
        default:
            break;
    }
}

void KXFlowerFillOrderViewController::selectDeliveryDate() {
    auto screen = ScreenRegistry::shared().make(screens::kFlightDate,
                                                fnd::Value{{"title", "选择发货日期"}, {"navbarTheme", navbarTheme}});
    // The date page is looked up by name, and if the registry gives none the tap does nothing.
    if (!screen) return;
    if (auto source = std::dynamic_pointer_cast<ScreenResultSource>(screen)) {
        auto weak = weakSelf<KXFlowerFillOrderViewController>();
        // The form is held weakly by the callback, so the date page does not keep it alive. A
        // missing key in the result turns into an empty string.
        source->onResult = [weak](const fnd::Value& result) {
            if (auto self = weak.lock())
                self->didSelectStartDate(result.value("date", std::string()), result.value("week", std::string()));
        };
    }
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

void KXFlowerFillOrderViewController::didSelectStartDate(const std::string& day, const std::string&) {
    auto cal = fnd::Calendar::current();
    auto now = fnd::Date::now();
    auto chosen = dateFromString(day);
    // A day that cannot be read as a date is ignored and the earlier choice stands.
    if (!chosen) return;
    // The hour must be above 16, so today can still be chosen at 16:59 and is refused from 17:00
    // on. The refusal keeps the previous date; other days are not affected by the hour.
    if (cal.components(now).hour > 16 && cal.isSameDay(*chosen, now)) {
        ui::AlertView::createWith("提醒", "当前时间已经无法今日送达，请重新选择送花时间", {}, std::string("确定"))
            ->show();
        return;
    }
    deliveryDate = day;
    reloadRow(1, 0);
}

void KXFlowerFillOrderViewController::didSelectAdressInfo(const std::shared_ptr<KXFlowerAddressInfo>& info) {
    recvAddress = info;
    reloadRow(1, 1);
}

void KXFlowerFillOrderViewController::didSelectedBuyerName(const std::string& name, const std::string& mobile) {
    sendUserMobile = mobile;
    sendUserName = name;
    reloadRow(1, 2);
}

void KXFlowerFillOrderViewController::didFinishedMessage(const std::string& text, bool sig) {
    message = text;
    needSig = sig;
    signatureChoice = sig;
    // The whole table is reloaded, as the height of the message row follows its text.
    if (tableView) tableView->reloadData();
}

void KXFlowerFillOrderViewController::selectComplete(KXPickerToolView& sheet) {
    spendPattern = sheet.currentIndex == 0 ? 2 : 3;
    if (tableView) tableView->reloadData();
}

void KXFlowerFillOrderViewController::completeFlowerOrderEvent() {
    // One exchange at a time: no second order while one is on its way.
    if (submitting) return;
    // The checks run in a fixed order, each ending the attempt: login, receiver, spending type,
    // then an order already placed. placeOrder dereferences the user and the receiver without
    // testing them, so it must stay behind these checks. The reply handlers below also call this
    // method again, and they get past the submitting test only once the busy callback has cleared
    // that flag.
    if (!fnd::UserDefaults::standard().boolean(kIsLogin) || !userInfo()) {
        AppShell::shared().loadLoginView();
        return;
    }
    if (!recvAddress) {
        ui::AlertView::createWith("请完善收货人信息", "", {}, std::string("确定"))->show();
        return;
    }
    // Values up to 1 mean no spending type has been chosen. The picker only stores the choice, so
    // the member has to press submit again afterwards.
    if (isEnterpriseMember() && spendPattern <= 1) {
        pickerView()->showWithAnimation(true);
        return;
    }
    // An order of this form exists: what it has become decides between paying it and a new one.
    if (orderInfo) {
        readPlacedOrder();
        return;
    }
    placeOrder();
}

// Joins what the order depends on into one text, used only to compare two states of the form. Two
// flowers with message "Hi", signed, no sender typed and personal spending give "2|day|Hi|1|||2|"
// after the product id, with the chosen date in place of day. Missing parts stay as empty fields.
// A value newly sent by placeOrder belongs here as well, or changing it would still count as the
// same form.
std::string KXFlowerFillOrderViewController::formShown() {
    std::string text;
    auto add = [&text](const std::optional<std::string>& part) { text += part.value_or("") + "|"; };
    if (flowerDetailInfo && flowerDetailInfo->currentsSUK) add(flowerDetailInfo->currentsSUK->productSKUId);
    text += std::to_string(buyTotal) + "|" + deliveryDate + "|" + message + "|" + (needSig ? "1" : "0") + "|" +
            sendUserName + "|" + sendUserMobile + "|" + std::to_string(spendPattern) + "|";
    if (recvAddress) {
        add(recvAddress->userName);
        add(recvAddress->mobile);
        add(recvAddress->detaillInfo);
        for (const auto& a : {recvAddress->province, recvAddress->city, recvAddress->area})
            add(a ? a->adressid : std::nullopt);
    }
    return text;
}

// Passed as the busy callback of all three order requests. The flag stops
// completeFlowerOrderEvent, and the button shows the same state.
void KXFlowerFillOrderViewController::setSubmitting(bool busy) {
    submitting = busy;
    if (submitButton) submitButton->setEnabled(!busy);
}

// Needs a user, a receiver and a flower. completeFlowerOrderEvent has checked the first two, and
// the detail page sets the flower before it pushes the form. A previous placing request is
// cancelled before a new one takes its place.
void KXFlowerFillOrderViewController::placeOrder() {
    const auto& user = *userInfo();
    const auto& flower = *flowerDetailInfo;
    if (orderRequest) orderRequest->cancel();
    orderRequest = KXFlowerFinishOrderRequest::create();
    auto& r = *orderRequest;
    r.userId = user.userId.value_or("");
    // The total is the flower's price times the quantity: 199 with a quantity of 2 makes an amount
    // of 398. The price field below carries the unit price of the chosen SKU.
    r.itemTotalAmount = (flower.priceAmount() * buyTotal).text();
    if (flower.currentsSUK) {
        r.productSKUCode = flower.currentsSUK->productSKUId;
        r.price = flower.currentsSUK->price;
    }
    r.quantity = buyTotal;
    if (!message.empty()) r.bless = message;
    r.deliveryTime = deliveryDate;
    // The tick box asks for a signature and the request asks for the opposite, hence the negation.
    r.isAnonymous = !needSig;
    // If either field was typed, both are sent; otherwise the two are left unset in the request.
    if (!sendUserName.empty() || !sendUserMobile.empty()) {
        r.presentName = sendUserName;
        r.presentPhone = sendUserMobile;
    }
    r.receiverName = recvAddress->userName;
    r.receiverPhone = recvAddress->mobile;
    r.receiverAddress = recvAddress->detaillInfo;
    if (recvAddress->province) {
        r.provinceId = recvAddress->province->adressid;
        r.provinceName = recvAddress->province->name;
    }
    if (recvAddress->city) {
        r.cityId = recvAddress->city->adressid;
        r.cityName = recvAddress->city->name;
    }
    if (recvAddress->area) {
        r.regionId = recvAddress->area->adressid;
        r.regionName = recvAddress->area->name;
    }
    // The enterprise id goes along only for enterprise spending; a personal order from an
    // enterprise member is sent without it.
    if (spendPattern == 3) r.isEnterprise = user.enterpriseId;
    // Taken at the moment of sending. The form could be edited before the reply comes, and the
    // placed order must be compared with what was sent, not with what is shown later.
    pendingForm_ = formShown();
    setSubmitting(true);
    sendBusy(
        orderRequest, self(), [this](bool busy) { setSubmitting(busy); },
        [this](const RequestResult& result, const std::optional<fnd::Error>&) {
            flowerOrderFinished(result.as<KXFlowerFinishOrderResponse>());
        });
}

void KXFlowerFillOrderViewController::flowerOrderFinished(const std::shared_ptr<KXFlowerFinishOrderResponse>& reply) {
    // Status 0 is an order placed, as the request layer and the taxi call count it: offering the
    // submission again would place a second order.
    if (reply && (reply->status == 200 || reply->status == 0)) {
        // From here on, submitting reads this order first instead of placing another.
        orderInfo = reply->orderInfo;
        placedForm = pendingForm_;
        // There is no cancel button, so the two titles take indexes 0 and 1, which
        // alertViewClickedButtonAtIndex relies on.
        auto alert = ui::AlertView::createWith("提示", "添加订单成功!", weakSelf<KXFlowerFillOrderViewController>(),
                                               std::nullopt, {"去支付", "查看订单"});
        alert->show();
        return;
    }
    // No reply ends up here too, as does any other status. orderInfo is not touched, so pressing
    // submit tries to place the order again.
    ui::AlertView::createWith("提示", "添加订单失败!", {}, std::string("确定"))->show();
}

// Both are cleared together: a remembered form has meaning only with the order made from it.
void KXFlowerFillOrderViewController::forgetPlacedOrder() {
    orderInfo.reset();
    placedForm.clear();
}

// Asks the service what became of the placed order and acts on the answer. Unpaid with the same
// form goes to the cashier; unpaid with a changed form is cancelled and replaced; paid with the
// same form opens the order list. A closed order, or a paid one with a changed form, leads to a
// new order. If the state cannot be learned, the placed order is kept and nothing new is sent.
void KXFlowerFillOrderViewController::readPlacedOrder() {
    if (!orderInfo->order_id || orderInfo->order_id->empty()) {
        // Placed without a name to read it by: the order list shows it.
        ui::Hud::showToast("订单已提交，请到鲜花订单中查看");
        return;
    }
    placedReadRequest = KXFlowerGetOrderInfoRequest::create();
    placedReadRequest->OrderNo = orderInfo->order_id;
    placedReadRequest->IsEnterprise = userInfo() && userInfo()->userType == 2;
    setSubmitting(true);
    sendBusy(
        placedReadRequest, self(), [this](bool busy) { setSubmitting(busy); },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXFlowerGetOrderInfoResponse>();
            // The text may come as an error or within a reply. It is tested ahead of the general
            // error branch, which would only show a toast and keep an order that no longer exists.
            const bool gone = (error && error->domain == kFlowerOrderGoneText) ||
                              (reply && reply->rspDesc.value_or("") == kFlowerOrderGoneText);
            if (gone) {
                // The order has to be forgotten before submitting again, or
                // completeFlowerOrderEvent would find it and read it once more.
                forgetPlacedOrder();
                completeFlowerOrderEvent();
                return;
            }
            if (error) {
                ui::Hud::showToast(error->domain);
                return;
            }
            // Without a status the choice between paying and ordering anew would be a guess, so
            // the handler stops and the member can try again.
            if (!reply || !reply->flowerOrder || !reply->flowerOrder->hasStatus) {
                ui::Hud::showToast("网络异常，订单状态获取失败");
                return;
            }
            const auto& order = *reply->flowerOrder;
            const bool same = formShown() == placedForm;
            if (order.order_status == flowerorder::kNotPaid) {
                if (!same) {
                    replacePlacedOrder();
                    return;
                }
                // The order just read is preferred, with the placing reply filling in a missing
                // number or id. The fallback reads orderInfo->order_id directly, which holds
                // because an absent id was turned away at the top of the method.
                auto cashier = flowercashier::cashierFor(order.order_no.value_or(orderInfo->order_no.value_or("")),
                                                         order.order_id.value_or(*orderInfo->order_id), order.pay_total,
                                                         order.amountDue(), navbarTheme);
                if (auto nav = navigationController()) nav->pushViewController(cashier, true);
                return;
            }
            // These three states end an order, so even an unchanged form may be ordered again.
            const bool closed = order.order_status == flowerorder::kCancelled ||
                                order.order_status == flowerorder::kReturned ||
                                order.order_status == flowerorder::kDeleted;
            if (same && !closed) {
                // Paid already: nothing is placed twice for one form; the orders show where it stands.
                ui::Hud::showToast("订单已支付，请到鲜花订单中查看");
                showOrders();
                return;
            }
            // Closed (or paid, and the form now asks for something else): this form's next order is new.
            forgetPlacedOrder();
            completeFlowerOrderEvent();
        });
}

// Cancels the unpaid order and submits the changed form only after the cancellation has succeeded,
// so there are not two open orders for one form. Unlike placing, a status of 0 is not taken as
// success here. On failure orderInfo and placedForm stay, and the next submit reads the order
// again.
void KXFlowerFillOrderViewController::replacePlacedOrder() {
    placedCancelRequest = KXFlowerCancelOrderRequest::create();
    placedCancelRequest->orderNo = orderInfo->order_no;
    placedCancelRequest->userID = userInfo() ? userInfo()->userId : std::nullopt;
    setSubmitting(true);
    sendBusy(
        placedCancelRequest, self(), [this](bool busy) { setSubmitting(busy); },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXFlowerCancelOrderResponse>();
            if (error) {
                ui::Hud::showToast(error->domain);
                return;
            }
            // Only 200 cancels: a refusal keeps the placed order, and no second one is placed.
            if (!reply || reply->status != 200) {
                ui::Hud::showToast("订单取消失败，请稍后再试");
                return;
            }
            forgetPlacedOrder();
            completeFlowerOrderEvent();
        });
}

void KXFlowerFillOrderViewController::alertViewClickedButtonAtIndex(ui::AlertView&, int index) {
    // The indexes follow the titles given in flowerOrderFinished: 0 pays and 1 opens the orders.
    // Another index does nothing, and the order stays remembered.
    if (index == 0)
        goToCashier();
    else if (index == 1)
        showOrders();
}

void KXFlowerFillOrderViewController::showOrders() {
    auto list = KXFlowerOrderListViewController::create();
    list->navbarTheme = navbarTheme;
    if (auto nav = navigationController()) nav->pushViewController(list, true);
}

void KXFlowerFillOrderViewController::goToCashier() {
    // The cashier needs both the number and the id; if either is missing, the tap opens nothing.
    if (!orderInfo || !orderInfo->order_no || !orderInfo->order_id) return;
    // Right after placing there is no separate amount due, so pay_total is passed for both
    // amounts. readPlacedOrder passes the amount due of the order it has read.
    auto cashier = flowercashier::cashierFor(*orderInfo->order_no, *orderInfo->order_id, orderInfo->pay_total,
                                             orderInfo->pay_total, navbarTheme);
    if (auto nav = navigationController()) nav->pushViewController(cashier, true);
}

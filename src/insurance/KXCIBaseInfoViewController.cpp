/*
 * Collects the insured city and the owner's details, checks them, asks the server which vehicle
 * fields are needed and opens the vehicle form with the reply. Section 0 opens the city picker and
 * the sections after it are text inputs, whose values reach the members when editing ends.
 * nextAction validates those members, builds the owner record and sends it; updateWithResponse
 * passes the same record on to the next screen. Section number, position in kRows and field tag
 * are tied together and must change together.
 */
#include "insurance/KXCIBaseInfoViewController.h"

#include "core/StringValidation.h"
#include "insurance/KXCIFillCarInfoViewController.h"
#include "insurance/KXCITableViewInputCell.h"
#include "insurance/KXCITableViewSelectCell.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
struct InputRow {
    const char* name;
    const char* placeholder;
    ui::KeyboardType keyboard;
};
// Entry i belongs to section i + 1, since section 0 is the city. The phone entry has index 2, so
// it is section 3, and textFieldDidEndEditing stores tag 3 as phoneNum. Moving an entry means
// changing that switch too.
const InputRow kRows[] = {
    {"车牌号:", "请输入车牌号", ui::KeyboardType::Default},
    {"车主姓名:", "请输入车主姓名", ui::KeyboardType::Default},
    {"联系人手机号:", "请输入联系人手机号", ui::KeyboardType::NumberPad},
    {"身份证号码", "请输入身份证号码", ui::KeyboardType::Default},
    {"邮箱:", "请输入邮箱", ui::KeyboardType::EmailAddress},
};
}  // namespace

KXCIBaseInfoViewController::KXCIBaseInfoViewController() {
    pageName = "PageKXCIBaseInfoViewController";
    setTitle("基本信息");
}

// Ends what could outlast the screen: the keyboard listening, an open city picker and a running
// request. Each may be null if the view never loaded or nothing was sent.
KXCIBaseInfoViewController::~KXCIBaseInfoViewController() {
    if (keyboardHandler) keyboardHandler->stopListen();
    if (cityPicker) cityPicker->dismissWithAnimation(true);
    if (request) request->cancel();
}

void KXCIBaseInfoViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::whiteLevel(0.97));
    setView(v);
}

void KXCIBaseInfoViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    auto v = view();
    double W = v->bounds().width();
    auto weak = weakSelf<KXCIBaseInfoViewController>();
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->testId = "ci.baseTable";

    auto footer = ui::View::create(gfx::Rect{0, 0, W, 100});
    footer->setBackgroundColor(gfx::Color::whiteLevel(0.97));
    auto tip = ui::Label::create(gfx::Rect{15, 5, W - 30, 40});
    tip->setNumberOfLines(0);
    tip->setFont(gfx::Font::system(13));
    tip->setTextColor(gfx::Color::whiteLevel(0.83));
    tip->setText("一定要输入有效邮箱哦！方便接收电子保单、礼品等信息哦！");
    footer->addSubview(tip);
    nextBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    nextBtn->setFrame({W / 2 - 85, 50, 170, 35});
    nextBtn->setBackgroundImageForState(gfx::imageNamed("ci_btn_on").stretchable(2, 2), ui::ControlStateBit::Normal);
    nextBtn->setBackgroundImageForState(gfx::imageNamed("ci_btn_off").stretchable(2, 2), ui::ControlStateBit::Disabled);
    nextBtn->setTitleForState(std::string("下一步"), ui::ControlStateBit::Normal);
    nextBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    nextBtn->testId = "ci.baseNext";
    // The handler holds the controller weakly, because the controller owns the button that owns
    // the handler.
    nextBtn->addTarget(
        weak,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->nextAction();
        },
        ui::ControlEvent::TouchUpInside);
    footer->addSubview(nextBtn);
    tableView->setTableFooterView(footer);
    tableView->setDataSource(weak);
    tableView->setDelegate(weak);
    v->addSubview(tableView);

    // The handler reports through inputViewWillCoveredWithOffset, so it is started after the table
    // that method scrolls has been made.
    keyboardHandler = KXKeyboardHandler::createWithDelegateView(weak, v);
    keyboardHandler->startListen();
    cityPicker = KXCICityPickerView::createWithFrame(gfx::Rect{0, 0, W, 260});
    cityPicker->setDelegate(weak);
}

std::shared_ptr<ui::View> KXCIBaseInfoViewController::viewForHeaderInSection(ui::TableView&, int) {
    double W = view()->bounds().width();
    auto header = ui::View::create(gfx::Rect{0, 0, W, 5});
    auto line = ui::ImageView::create(gfx::imageNamed("line_cell_top").stretchable(2, 0));
    line->setFrame({0, 4, W, 1});
    header->addSubview(line);
    return header;
}

std::shared_ptr<ui::TableViewCell> KXCIBaseInfoViewController::cellForRowAtIndexPath(ui::TableView&,
                                                                                     const ui::IndexPath& ip) {
    // Cells are kept per section and not dequeued, so the text typed into an input field survives
    // scrolling and reloads. The reference lets a newly made cell be stored straight into its
    // slot.
    auto& kept = cells_[ip.section];
    if (ip.section == 0) {
        auto cell = std::dynamic_pointer_cast<KXCITableViewSelectCell>(kept);
        if (!cell) {
            cell = KXCITableViewSelectCell::create();
            cell->nameLab->setText("投保城市");
            cell->testId = "ci.cityRow";
            kept = cell;
        }
        // Set on each call, because selectComplete changes the city and then reloads the table.
        cell->contentLab->setText(city);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<KXCITableViewInputCell>(kept);
    if (!cell) {
        cell = KXCITableViewInputCell::create();
        // Section 0 has returned above, so the index starts at 0; the section count must not
        // exceed the rows of kRows plus one.
        const InputRow& row = kRows[ip.section - 1];
        cell->nameLab->setText(row.name);
        cell->inputField->setPlaceholder(row.placeholder);
        cell->inputField->keyboardType = ui::KeyboardType::Default;
        cell->inputField->keyboardType = row.keyboard;
        // The tag tells textFieldDidEndEditing which member the text belongs to.
        cell->inputField->tag = ip.section;
        cell->inputField->delegate = weakSelf<KXCIBaseInfoViewController>();
        kept = cell;
    }
    return cell;
}

void KXCIBaseInfoViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    // The input rows are edited through their own fields; just the city row reacts to a tap. The
    // keyboard is closed before the picker comes up.
    if (ip.section != 0) return;
    view()->endEditing(true);
    cityPicker->showWithAnimation(true);
}

void KXCIBaseInfoViewController::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }

void KXCIBaseInfoViewController::textFieldDidBeginEditing(ui::TextField& field) {
    // Tells the keyboard handler which field is now being edited. The reference is weak, so the
    // handler doesn't keep the field alive.
    keyboardHandler->inputView = field.weakSelf<ui::View>();
}

// The members change here and not while typing, so code that reads them must end editing first, as
// nextAction does.
void KXCIBaseInfoViewController::textFieldDidEndEditing(ui::TextField& field) {
    std::string text = field.text();
    switch (field.tag) {
        case 1:
            carNum = text;
            break;
        case 2:
            ownerName = text;
            break;
        case 3:
            phoneNum = text;
            break;
        case 4:
            idNum = text;
            break;
        case 5:
            email = text;
            break;
        default:
            break;
    }
}

void KXCIBaseInfoViewController::inputViewWillCoveredWithOffset(ui::View&, double offset) {
    auto o = tableView->contentOffset();
    // Adds the offset to the current scroll position: at y 40 with an offset of 60 the table moves
    // to 100.
    tableView->setContentOffsetAnimated({o.x, o.y + offset}, true);
}

void KXCIBaseInfoViewController::selectComplete(KXCICityPickerView& picker) {
    // A province and a city are required; the area is optional.
    if (!picker.provinceInfo || !picker.cityInfo) return;
    // The shown text joins the names without a separator: "广东省", "深圳市" and "南山区" give "广东省深圳市南山区".
    // A region without a name adds nothing.
    city = picker.provinceInfo->regionName.value_or("") + picker.cityInfo->regionName.value_or("");
    if (picker.areaInfo) city += picker.areaInfo->regionName.value_or("");
    // The most exact region chosen is kept, and its cId becomes the cityId of the request.
    cityInfo = picker.areaInfo ? picker.areaInfo : picker.cityInfo;
    tableView->reloadData();
}

void KXCIBaseInfoViewController::alert(const std::string& message) {
    ui::AlertView::createWith("提示", message, {}, std::string("确定"))->show();
}

void KXCIBaseInfoViewController::nextAction() {
    // Stops a second tap from sending another request while one is running.
    if (submitting) return;
    // Must come before the checks: a field still being edited stores its text through
    // textFieldDidEndEditing, and otherwise the old value would be checked and sent.
    view()->endEditing(true);
    // The checks run from top to bottom and stop at the first failure, so the user sees one alert
    // at a time. The plate number isn't checked, as it may be left empty for a new car.
    if (!cityInfo) return alert("请选择城市");
    if (!fnd::hasLength(ownerName)) return alert("请输入车主姓名");
    if (!fnd::hasLength(phoneNum) || !checkPhoneNumberValid(phoneNum)) return alert("请输入正确的电话号码");
    // The length test comes first because idNum may hold no value, and the second test
    // dereferences it.
    if (!fnd::hasLength(idNum) || !validateIDCardNumber(*idNum)) return alert("请输入正确的身份证号码");
    if (!fnd::hasLength(email)) return alert("请输入邮箱");

    auto owner = KXCIOwnerInfo::create();
    owner->cityId = cityInfo->cId;
    owner->ownerName = ownerName;
    owner->plateNumber = carNum;
    owner->ownerMobilephone = phoneNum;
    owner->email = email;
    owner->ownerIdNo = idNum;
    // An empty plate number means a new car: no plate gives 1, any text gives 0.
    owner->isNewCar = fnd::hasLength(carNum) ? 0 : 1;
    // Kept for the reply, which arrives after this method has returned and needs the values that
    // were actually sent.
    getCarFillInfoParam = owner;

    if (request) request->cancel();
    request = KXCIGetCarFillInfoListReq::create();
    request->reqParam = owner;
    sendBusy(
        request, self<KXCIBaseInfoViewController>(),
        [this](bool busy) {
            // The flag blocks nextAction and the button shows the same state, so both change
            // together at the start and the end of the request.
            submitting = busy;
            nextBtn->setEnabled(!busy);
        },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            updateWithResponse(result.as<KXCIGetCarFillInfoListResp>(), error);
        });
}

void KXCIBaseInfoViewController::updateWithResponse(const std::shared_ptr<KXCIGetCarFillInfoListResp>& reply,
                                                    const std::optional<fnd::Error>& error) {
    // The error's domain is what the user reads here. A reply that is missing without an error
    // gets the general text.
    if (error || !reply) return alert(error ? error->domain : "请求失败, 请稍后再试");
    // When the full list has exactly one field, that field is shown; with any other count, none
    // included, the form shows the list the server marked for display.
    KXCIFillTypeList shown = reply->carInfoAllList.size() == 1 ? reply->carInfoAllList : reply->carInfoShowList;
    // A missing or empty key falls back to "vehicleInfo", so the form gets a key in either case.
    std::string key = fnd::hasLength(reply->infoKey) ? *reply->infoKey : "vehicleInfo";
    // Copies the owner's name and ID number from the sent record into the matching fields, so the
    // next form starts with what was entered here. Other fields keep the values of the reply.
    for (const auto& input : reply->carInfoAllList) {
        if (input->hasName("ownerName")) input->value = getCarFillInfoParam->ownerName;
        if (input->hasName("ownerIdNo")) input->value = getCarFillInfoParam->ownerIdNo;
    }
    auto form = KXCIFillCarInfoViewController::create();
    form->ownerInfo = getCarFillInfoParam;
    // The form gets the full list as well as the shown one, so fields that aren't displayed are
    // still at hand there.
    form->carInfoAllList = reply->carInfoAllList;
    form->carInfoFillList = shown;
    form->infoKey = key;
    form->packageTypeMap = reply->packageTypeMap;
    // A missing session ID or search key is passed on as an empty text.
    form->sessionId = reply->sessionId.value_or("");
    form->vichelSearchKey = reply->vichelSearchKey.value_or("");
    if (auto nav = navigationController()) nav->pushViewController(form, true);
}

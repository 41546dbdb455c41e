/*
 * Shows what is to be insured in a foldable table, takes the details of the policy holder and the
 * insured, creates the order and opens the next page. Table callbacks receive section numbers as
 * shown and have them turned into logical ones by `tableDatasource` to choose content, while calls
 * into the table need the shown numbers. Text typed in a row reaches the person objects when
 * editing ends, and addOrder checks those objects and sends them. A reply with an order leads to
 * the code page or to the payment page.
 */
#include "insurance/KXCIConfirmViewController.h"

#include <algorithm>

#include "core/KXUserInfo.h"
#include "insurance/KXCIConfirmCodeViewController.h"
#include "insurance/KXCIConfirmPaymentViewController.h"
#include "insurance/KXCIQuoteDeclarationViewController.h"
#include "insurance/KXCITableViewConfirmDetailCell.h"
#include "insurance/KXCITableViewConfirmExpandCell.h"
#include "insurance/KXCITableViewInputCell.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "platform/foundation/Text.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
const char* const kPersonCaptions[] = {"姓名:", "身份证号:", "手机号码:", "邮箱:"};

// The policy lists coverages ("21") and premiums ("50"); a yes/no field such as the compulsory
// cover's flag is no amount.
KXCIFillTypeList listedItems(const KXCIFillTypeList& all) {
    // Null entries and entries without a type are dropped too, so what comes back can be
    // dereferenced without a test, as policyRow does. Entries of type "21", "10" and "50" would
    // give two items.
    KXCIFillTypeList shown;
    for (const auto& item : all) {
        const std::string kind = item ? item->inputType.value_or("") : "";
        if (kind == "21" || kind == "50") shown.push_back(item);
    }
    return shown;
}

std::string premiumText(const std::shared_ptr<KXCICarInfoFillType>& item) {
    // A null item is handled like one without a server value.
    return Money::leading(item ? item->serverValue : std::nullopt).text();
}

// The four rows below a heading. They match the 5 versus 1 rows the datasource counts for a person
// or the delivery section, so the table changes by exactly as much as the count does.
std::vector<ui::IndexPath> personRows(int section) { return {{section, 1}, {section, 2}, {section, 3}, {section, 4}}; }
}  // namespace

KXCIConfirmViewController::KXCIConfirmViewController() {
    pageName = "PageKXCIConfirmViewController";
    setTitle("投保确认");
}

KXCIConfirmViewController::~KXCIConfirmViewController() {
    // The handler is null if the view never loaded, and the request is null if no order was
    // attempted, so both are tested before use.
    if (keyboardHandler) keyboardHandler->stopListen();
    if (addOrderRequest) addOrderRequest->cancel();
    KXLoadHubView::dismiss();
}

const std::shared_ptr<KXCIPersonInfo>& KXCIConfirmViewController::applicantInfo() {
    // Filled once, on first use, so `ownerInfo` has to be set before that. The person starts with
    // the owner's data even while its rows stay folded, which is how "same as owner" reaches the
    // order.
    if (!applicant_) {
        applicant_ = KXCIPersonInfo::create();
        if (ownerInfo) applicant_->setWithOwnerInfo(*ownerInfo);
    }
    return applicant_;
}

const std::shared_ptr<KXCIPersonInfo>& KXCIConfirmViewController::insuredInfo() {
    if (!insured_) {
        // A separate object from the applicant, so editing one person leaves the other alone.
        insured_ = KXCIPersonInfo::create();
        if (ownerInfo) insured_->setWithOwnerInfo(*ownerInfo);
    }
    return insured_;
}

void KXCIConfirmViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::whiteLevel(0.97));
    setView(v);
}

void KXCIConfirmViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    auto v = view();
    double W = v->bounds().width();
    auto weak = weakSelf<KXCIConfirmViewController>();
    // The 4 fixed rows are the title, the total and the two dates: 3 commercial and 2 compulsory
    // items give 3 + 2 + 4 = 9 rows. The count is taken once, so the lists must be set before the
    // view loads and keep their size; policyRow filters them again on each call.
    tableDatasource.setInsureInfoRowCount(
        static_cast<int>(listedItems(commercialInsureInfos).size() + listedItems(forceInsureInfos).size()) + 4);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->registerCell(KXCITableViewConfirmExpandCell::kReuseIdentifier,
                            [] { return KXCITableViewConfirmExpandCell::create(); });
    tableView->registerCell(KXCITableViewInputCell::kReuseIdentifier, [] { return KXCITableViewInputCell::create(); });
    tableView->registerCell(KXCITableViewConfirmDetailCell::kReuseIdentifier,
                            [] { return KXCITableViewConfirmDetailCell::create(); });
    tableView->registerCell(KXCICheckBoxCell::kReuseIdentifier, [] { return KXCICheckBoxCell::create(); });
    tableView->testId = "ci.confirmTable";

    auto footer = ui::View::create(gfx::Rect{0, 0, W, 100});
    footer->setBackgroundColor(gfx::Color::whiteLevel(0.97));
    auto read = ui::Label::create(gfx::Rect{0, 0, W / 2, 40});
    read->setNumberOfLines(0);
    read->setFont(gfx::Font::system(15));
    read->setTextColor(gfx::Color::black());
    read->setTextAlignment(gfx::TextAlignment::Center);
    read->setText("本人已认真阅读:");
    footer->addSubview(read);
    checkBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    checkBtn->setFrame({W / 2, 0, W / 2, 40});
    checkBtn->setImageForState(gfx::imageNamed("icon_check"), ui::ControlStateBit::Normal);
    checkBtn->setImageForState(gfx::imageNamed("icon_check_on"), ui::ControlStateBit::Selected);
    checkBtn->setTitleForState(std::string("同意"), ui::ControlStateBit::Normal);
    checkBtn->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
    checkBtn->titleLabel()->setFont(gfx::Font::system(15));
    checkBtn->titleEdgeInsets = gfx::EdgeInsets{0, 10, 0, 0};
    // The button starts from `agreeStatement`, and checkEvent keeps the two equal afterwards.
    checkBtn->setSelected(agreeStatement);
    checkBtn->testId = "ci.agree";
    checkBtn->addTarget(
        weak,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->checkEvent();
        },
        ui::ControlEvent::TouchUpInside);
    footer->addSubview(checkBtn);
    submitBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    submitBtn->setFrame({W / 2 - 85, 50, 170, 35});
    submitBtn->setBackgroundImageForState(gfx::imageNamed("ci_btn_on").stretchable(2, 2), ui::ControlStateBit::Normal);
    submitBtn->setBackgroundImageForState(gfx::imageNamed("ci_btn_off").stretchable(2, 2),
                                          ui::ControlStateBit::Disabled);
    submitBtn->setTitleForState(std::string("提交"), ui::ControlStateBit::Normal);
    submitBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    submitBtn->testId = "ci.confirmSubmit";
    submitBtn->addTarget(
        weak,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->nextAction();
        },
        ui::ControlEvent::TouchUpInside);
    footer->addSubview(submitBtn);
    tableView->setTableFooterView(footer);
    tableView->setDataSource(weak);
    tableView->setDelegate(weak);
    v->addSubview(tableView);

    keyboardHandler = KXKeyboardHandler::createWithDelegateView(weak, v);
    keyboardHandler->startListen();
}

void KXCIConfirmViewController::checkEvent() {
    checkBtn->setSelected(!checkBtn->isSelected());
    agreeStatement = checkBtn->isSelected();
}

double KXCIConfirmViewController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& shown) {
    auto ip = tableDatasource.transferedPathWithIndexPath(shown);
    // The headings of the order, delivery and declaration sections are 55 high. Detail rows are
    // measured from their text and the table's width, and the rows of the two persons are left
    // with 44.
    if (ip.row == 0 && (ip.section == 0 || ip.section == 6 || ip.section == 7)) return 55;
    if (auto row = detailRow(ip))
        return KXCITableViewConfirmDetailCell::heightFor(row->first, row->second, table.bounds().width());
    return 44;
}

std::shared_ptr<ui::View> KXCIConfirmViewController::viewForHeaderInSection(ui::TableView&, int) {
    double W = view()->bounds().width();
    auto header = ui::View::create(gfx::Rect{0, 0, W, 5});
    auto line = ui::ImageView::create(gfx::imageNamed("line_cell_top").stretchable(2, 0));
    line->setFrame({0, 4, W, 1});
    header->addSubview(line);
    return header;
}

void KXCIConfirmViewController::willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                                                const ui::IndexPath& ip) {
    auto* line = dynamic_cast<KXBaseLineCell*>(&cell);
    if (!line) return;
    // The lookup maps the section by itself, so the shown path goes in as it is. The first and
    // last rows get a line without inset: of 5 rows, 0 and 4 have 0 and rows 1 to 3 have 15.
    int rows = tableDatasource.numOfRowsInSection(ip.section);
    line->setSeparatorLeftInset(ip.row == 0 || ip.row == rows - 1 ? 0 : 15);
}

// The rows run title, total, commercial date, commercial items, compulsory date, compulsory items.
// With 3 commercial and 2 compulsory items, rows 3 to 5 are commercial, row 6 is the second date
// and rows 7 and 8 are compulsory. A row past the end yields two empty strings.
std::pair<std::string, std::string> KXCIConfirmViewController::policyRow(int row) const {
    const KXCIFillTypeList commercial = listedItems(commercialInsureInfos);
    const KXCIFillTypeList force = listedItems(forceInsureInfos);
    int n = static_cast<int>(commercial.size());
    if (row == 0) return {"保单信息", ""};
    if (row == 1) return {"总价:", totalAmount.text()};
    if (row == 2) return {"商业险投保日期:", insureDates.empty() ? "" : insureDates[0]->value.value_or("")};
    // Every commercial item is listed, the first one included.
    if (row - 3 < n) {
        const auto& item = commercial[static_cast<size_t>(row - 3)];
        return {item->inputShowName.value_or(""), premiumText(item)};
    }
    if (row == n + 3) return {"交强险投保日期:", insureDates.size() >= 2 ? insureDates[1]->value.value_or("") : ""};
    // Rows up to n + 3 have returned by now, so the difference cannot be negative when it is made
    // unsigned.
    size_t at = static_cast<size_t>(row - n - 4);
    if (at < force.size()) return {force[at]->inputShowName.value_or(""), premiumText(force[at])};
    return {"", ""};
}

// Takes a logical path and returns caption and value for rows that are plain text; an empty
// optional tells the caller to pick another kind of cell. Row height and cell both rest on this
// answer, so they agree on which rows are details.
std::optional<std::pair<std::string, std::string>> KXCIConfirmViewController::detailRow(const ui::IndexPath& ip) const {
    switch (ip.section) {
        case 1: {
            static const char* const kOwnerCaptions[] = {"车主信息", "姓名:", "身份证:", "手机:", "邮箱:"};
            std::string value;
            if (ownerInfo) {
                const std::optional<std::string>* values[] = {&ownerInfo->ownerName, &ownerInfo->ownerIdNo,
                                                              &ownerInfo->ownerMobilephone, &ownerInfo->email};
                // Row 0 is the title and has no value; row 3 reads values[2], the phone number.
                if (ip.row >= 1 && ip.row <= 4) value = values[ip.row - 1]->value_or("");
            }
            return std::pair{std::string(kOwnerCaptions[std::clamp(ip.row, 0, 4)]), value};
        }
        case 4: {
            static const char* const kCarCaptions[] = {"车辆信息", "车牌号:", "车架号:", "品牌型号:", "发动机号:"};
            std::string value;
            // The plate number comes from the owner record and the other three values from the car
            // record, so either group can be blank without the other.
            if (ip.row == 1 && ownerInfo) value = ownerInfo->plateNumber.value_or("");
            if (carInfo) {
                if (ip.row == 2) value = carInfo->vehicleFrameNo.value_or("");
                if (ip.row == 3) value = carInfo->vehicleModelName.value_or("");
                if (ip.row == 4) value = carInfo->engineNo.value_or("");
            }
            return std::pair{std::string(ip.row < 5 ? kCarCaptions[ip.row] : ""), value};
        }
        case 5:
            return policyRow(ip.row);
        case 6: {
            // The heading is left to the caller, which shows it with a fold indicator. Row 1 below
            // it maps to index 0.
            if (ip.row == 0) return std::nullopt;
            static const char* const kDeliveryCaptions[] = {"收件人姓名", "收件人电话", "详细地址", "被保人身份证地址"};
            const int i = std::clamp(ip.row - 1, 0, 3);
            std::string value;
            if (deliverInfo) {
                const std::optional<std::string>* values[] = {
                    &deliverInfo->addressseeName, &deliverInfo->addressseeMobilephone, &deliverInfo->addresseeDetails,
                    &deliverInfo->insuredAddresseeDetails};
                value = values[i]->value_or("");
            }
            return std::pair{std::string(kDeliveryCaptions[i]), value};
        }
        default:
            return std::nullopt;
    }
}

std::shared_ptr<ui::TableViewCell> KXCIConfirmViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& shown) {
    // Cells are chosen by logical section: with the order folded, shown section 1 is looked up as
    // 6, the delivery.
    auto ip = tableDatasource.transferedPathWithIndexPath(shown);
    auto detail = [&](const std::string& caption, const std::string& value) {
        auto cell = std::dynamic_pointer_cast<KXCITableViewConfirmDetailCell>(
            table.dequeueReusableCell(KXCITableViewConfirmDetailCell::kReuseIdentifier));
        cell->show(caption, value);
        return cell;
    };
    auto expand = [&](const char* title, bool open, const char* id) {
        auto cell = std::dynamic_pointer_cast<KXCITableViewConfirmExpandCell>(
            table.dequeueReusableCell(KXCITableViewConfirmExpandCell::kReuseIdentifier));
        // Title, indicator and id are set on each use, because a dequeued cell may have served
        // another section before.
        cell->nameLab->setText(title);
        cell->indicator->setHidden(false);
        cell->setExpand(open, false);
        cell->testId = id;
        return cell;
    };
    if (auto row = detailRow(ip)) return detail(row->first, row->second);
    switch (ip.section) {
        case 0:
            return expand("订单信息", tableDatasource.sectionIsExpanded(KXCIConfirmTableDatasource::kOrderSwitch),
                          "ci.orderInfo");
        case 2:
        case 3: {
            bool applicant = ip.section == 2;
            auto person = applicant ? applicantInfo() : insuredInfo();
            int flag =
                applicant ? KXCIConfirmTableDatasource::kApplicantSwitch : KXCIConfirmTableDatasource::kInsuredSwitch;
            if (ip.row == 0) {
                auto cell = std::dynamic_pointer_cast<KXCICheckBoxCell>(
                    table.dequeueReusableCell(KXCICheckBoxCell::kReuseIdentifier));
                cell->textLabel()->setText(applicant ? "投保人信息：" : "被保人信息：");
                cell->detailTextLabel()->setText("同车主");
                cell->delegate = weakSelf<KXCIConfirmViewController>();
                // The cell keeps the logical path, and checkBoxCellIsChecked reads the section
                // from it to tell the two persons apart.
                cell->setPath(ip);
                // The box is the reverse of the switch: ticked means same as the owner and keeps
                // the input rows folded.
                cell->setIsChecked(!tableDatasource.sectionIsExpanded(flag));
                cell->checkBtn->testId = applicant ? "ci.applicantSame" : "ci.insuredSame";
                return cell;
            }
            auto cell = std::dynamic_pointer_cast<KXCITableViewInputCell>(
                table.dequeueReusableCell(KXCITableViewInputCell::kReuseIdentifier));
            int i = std::clamp(ip.row - 1, 0, 3);
            cell->nameLab->setText(kPersonCaptions[i]);
            cell->nameLab->setFont(gfx::Font::system(14));
            const std::optional<std::string>* values[] = {&person->name, &person->idCardNo, &person->mobilephone,
                                                          &person->email};
            cell->inputField->setText("");
            cell->inputField->setPlaceholder(values[i]->value_or(""));
            cell->inputField->keyboardType = ui::KeyboardType::Default;
            // Encodes person and field for textFieldDidEndEditing: section 3, row 2 gives 302, the
            // insured's ID number.
            cell->inputField->tag = ip.section * 100 + ip.row;
            cell->inputField->delegate = weakSelf<KXCIConfirmViewController>();
            return cell;
        }
        case 6:
            return expand("配送信息", tableDatasource.sectionIsExpanded(KXCIConfirmTableDatasource::kDeliverySwitch),
                          "ci.deliveryInfo");
        default: {
            auto cell = expand("投保声明", false, "ci.declaration");
            return cell;
        }
    }
}

void KXCIConfirmViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& shown) {
    table.deselectRowAtIndexPath(shown, true);
    auto ip = tableDatasource.transferedPathWithIndexPath(shown);
    if (ip.row != 0) return;
    // The result is null when the table returns no cell or one of another type, hence the tests
    // before setExpand. The shown path is used, since the table knows nothing of logical sections.
    auto cell = std::dynamic_pointer_cast<KXCITableViewConfirmExpandCell>(table.cellForRowAtIndexPath(shown));
    if (ip.section == 6) {
        bool open = !tableDatasource.sectionIsExpanded(KXCIConfirmTableDatasource::kDeliverySwitch);
        // The switch is changed before the table update, so the row count is already the new one
        // when the table asks for it. personRows gets the shown section, which is 1 with the order
        // folded and 6 otherwise.
        tableDatasource.setSectionIsExpanded(KXCIConfirmTableDatasource::kDeliverySwitch, open);
        auto rows = personRows(shown.section);
        table.beginUpdates();
        if (open)
            table.insertRowsAtIndexPaths(rows, ui::TableViewRowAnimation::Left);
        else
            table.deleteRowsAtIndexPaths(rows, ui::TableViewRowAnimation::Left);
        table.endUpdates();
        if (cell) cell->setExpand(open);
    } else if (ip.section == 0) {
        bool open = !tableDatasource.sectionIsExpanded(KXCIConfirmTableDatasource::kOrderSwitch);
        // Eight sections against three is a change of five, the ones inserted or removed at 1 to
        // 5. Delivery and declaration thereby move between 1 and 2 and 6 and 7.
        tableDatasource.setSectionIsExpanded(KXCIConfirmTableDatasource::kOrderSwitch, open);
        table.beginUpdates();
        if (open)
            table.insertSections({1, 2, 3, 4, 5}, ui::TableViewRowAnimation::Left);
        else
            table.deleteSections({1, 2, 3, 4, 5}, ui::TableViewRowAnimation::Left);
        table.endUpdates();
        if (cell) cell->setExpand(open);
    } else if (ip.section == 7) {
        view()->endEditing(true);
        if (auto nav = navigationController())
            nav->pushViewController(KXCIQuoteDeclarationViewController::create(), true);
    }
}

void KXCIConfirmViewController::checkBoxCellIsChecked(KXCICheckBoxCell& cell) {
    if (!cell.path || (cell.path->section != 2 && cell.path->section != 3)) return;
    int section = cell.path->section;
    bool applicant = section == 2;
    int flag = applicant ? KXCIConfirmTableDatasource::kApplicantSwitch : KXCIConfirmTableDatasource::kInsuredSwitch;
    tableDatasource.setSectionIsExpanded(flag, !cell.isChecked);
    // Editing ends before the owner's data is put back below; the other way round, text still in a
    // field could overwrite it.
    view()->endEditing(true);
    // The logical section can be used on the table directly here: the two persons are shown only
    // with the order unfolded, when both numberings agree.
    tableView->beginUpdates();
    if (cell.isChecked) {
        if (ownerInfo) (applicant ? applicantInfo() : insuredInfo())->setWithOwnerInfo(*ownerInfo);
        tableView->deleteRowsAtIndexPaths(personRows(section), ui::TableViewRowAnimation::Left);
    } else {
        tableView->insertRowsAtIndexPaths(personRows(section), ui::TableViewRowAnimation::Left);
    }
    tableView->endUpdates();
}

void KXCIConfirmViewController::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }

void KXCIConfirmViewController::textFieldDidBeginEditing(ui::TextField& field) {
    keyboardHandler->inputView = field.weakSelf<ui::View>();
}

void KXCIConfirmViewController::textFieldDidEndEditing(ui::TextField& field) {
    std::shared_ptr<KXCIPersonInfo> person;
    // The hundreds select the person and the remainder selects the field: 203 is the applicant's
    // phone number. Tags outside both ranges are ignored.
    if (field.tag >= 200 && field.tag < 300) person = applicantInfo();
    if (field.tag >= 300 && field.tag < 400) person = insuredInfo();
    if (!person) return;
    std::string text = field.text();
    switch (field.tag % 100) {
        case 1:
            person->name = text;
            break;
        case 2:
            person->idCardNo = text;
            break;
        case 3:
            person->mobilephone = text;
            break;
        case 4:
            person->email = text;
            break;
        default:
            break;
    }
}

void KXCIConfirmViewController::inputViewWillCoveredWithOffset(ui::View&, double offset) {
    // The offset is added to the present position, so an offset of 80 at y = 120 scrolls to 200.
    auto o = tableView->contentOffset();
    tableView->setContentOffsetAnimated({o.x, o.y + offset}, true);
}

void KXCIConfirmViewController::alert(const std::string& message) {
    ui::AlertView::createWith("提示", message, {}, std::string("确定"))->show();
}

void KXCIConfirmViewController::addOrder() {
    // One order per tap: a tap while the order is being created does nothing.
    if (submitting) return;
    // Editing ends first so that the text of the active field can reach its person object before
    // the checks and before the request is filled.
    view()->endEditing(true);
    if (!addOrderRequest) addOrderRequest = KXCIAddOrderRequest::create();
    // The request object is reused between attempts, so an earlier call is cancelled before its
    // fields are written again.
    addOrderRequest->cancel();
    // The checks stop at the first failure, in the order statement, insured, policy holder.
    // checkErrorDomain returns the text for what is missing, and that text completes the message.
    if (!agreeStatement) return alert("请阅读并同意投保声明");
    if (auto missing = insuredInfo()->checkErrorDomain()) return alert(fnd::format("请输入被保人%s", missing->c_str()));
    if (auto missing = applicantInfo()->checkErrorDomain())
        return alert(fnd::format("请输入投保人%s", missing->c_str()));
    auto& r = *addOrderRequest;
    r.totalAmount = totalAmount;
    r.points = points;
    if (auto user = KXUserInfo::getUserInfo(); user && user->userId) r.userId = *user->userId;
    r.sessionid = sessionid;
    r.ownerInfo = ownerInfo;
    r.carInfo = carInfo;
    r.insuredInfo = insuredInfo();
    r.applicantInfo = applicantInfo();
    r.deliverInfo = deliverInfo;
    // The full lists are sent, including the entries that listedItems keeps out of the table.
    r.insureInfoList = commercialInsureInfos;
    r.forceList = forceInsureInfos;
    r.dateList = insureDates;
    sendBusy(
        addOrderRequest, self<KXCIConfirmViewController>(),
        [this](bool busy) {
            // The flag and the button change together; the flag also stops a call to addOrder that
            // does not come from the button.
            submitting = busy;
            submitBtn->setEnabled(!busy);
        },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            updateWithReply(result.as<KXCIAddOrderResponse>(), error);
        });
}

void KXCIConfirmViewController::updateWithReply(const std::shared_ptr<KXCIAddOrderResponse>& reply,
                                                const std::optional<fnd::Error>& error) {
    // An error is reported by its domain text and takes precedence over the reply, which is looked
    // at only without one.
    if (error) return alert(error->domain);
    // The payment never opens without an order to pay.
    if (!reply || !reply->order) return alert(kNoOrderMessage);
    order = reply->order;
    // The order is already stored at this point, so it is kept even when there is no navigation
    // controller and no page opens.
    auto nav = navigationController();
    if (!nav) return;
    // Both pages need the session and the order, and get them before the push. The return keeps
    // the payment page from being pushed on top of the code page.
    if (order->isNeedCheckCode) {
        auto code = KXCIConfirmCodeViewController::create();
        code->sessionid = sessionid;
        code->order = order;
        nav->pushViewController(code, true);
        return;
    }
    // `pageFrom` is left at its default of 0, the value for an order that was just created.
    auto pay = KXCIConfirmPaymentViewController::create();
    pay->order = order;
    pay->sessionid = sessionid;
    nav->pushViewController(pay, true);
}

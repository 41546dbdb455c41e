/*
 * Lets the user say whether an invoice is wanted and, if so, fill in its title, item, delivery
 * address and shipping method. Loading the view puts a working copy of the model in place and
 * requests the shipping methods, which the method picker later offers. The title screen, the
 * address book and the two pickers each write their result into that copy and reload the table,
 * which reads its rows back through rowAt. The done button validates the copy and passes it to
 * invoiceCallback, or passes null when the switch is off, then pops the screen. Leaving by any
 * other route skips the callback, so the opener hears nothing of the edits.
 */
#include "hotel/order/KXHotelInvoiceViewController.h"

#include <algorithm>
#include <cmath>

#include "address/KXDeliveryAddressViewController.h"
#include "hotel/order/KXInvoiceTitlesViewController.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"

namespace {

constexpr const char* kInvoiceNote =
    "发票由携程提供，金额不包括优惠券或礼品卡支付的部分。将在您退房后5-10个工作日内以快递方式送达";

// The label starts with an empty frame, so whoever adds it must size it; KXHotelInvoiceCell does
// so in layoutSubviews, KXHotelInvoiceTextCell in its constructor.
std::shared_ptr<ui::Label> invoiceLabel(double size, const gfx::Color& color) {
    auto l = ui::Label::create(gfx::Rect{});
    l->setFont(gfx::Font::system(size));
    l->setTextColor(color);
    return l;
}

}  // namespace

// ---- Cells

KXHotelInvoiceNeedCell::KXHotelInvoiceNeedCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    textLabel()->setFont(gfx::Font::system(15));
    textLabel()->setTextColor(gfx::Color::whiteLevel(0.2));
    textLabel()->setText("需要发票");
    needSwitch = ui::Switch::create(gfx::Rect{0, 0, 51, 31});
    needSwitch->testId = "hotel.invoice.switch";
    contentView()->addSubview(needSwitch);
}

// The switch keeps its 51 by 31 size, 15 from the right edge and centred vertically. In content
// 320 wide and 44 high it sits at x 254, y 6.5, while the text runs from 15 to 245 and so stays
// clear of it.
void KXHotelInvoiceNeedCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    double w = contentView()->bounds().width(), h = contentView()->bounds().height();
    textLabel()->setFrame({15, 0, w - 90, h});
    needSwitch->setFrame({w - 15 - 51, (h - 31) / 2, 51, 31});
}

KXHotelInvoiceCell::KXHotelInvoiceCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    nameLab = invoiceLabel(15, gfx::Color::whiteLevel(0.4));
    descLab = invoiceLabel(15, gfx::Color::black());
    descLab->setTextAlignment(gfx::TextAlignment::Right);
    // Zero lines means no limit, so a long title or address wraps; heightFor gives the row the
    // height this takes.
    descLab->setNumberOfLines(0);
    contentView()->addSubview(nameLab);
    contentView()->addSubview(descLab);
    setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
}

// The value column takes what the 95 points on the left and 5 on the right leave over: 220 in
// content 320 wide. heightFor measures against this same frame, so a change here carries over to
// the row heights.
void KXHotelInvoiceCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    double w = contentView()->bounds().width(), h = contentView()->bounds().height();
    nameLab->setFrame({15, 0, 80, h});
    descLab->setFrame({95, 0, w - 95 - 5, h});
}

// Works out the row height by wrapping the text in a throwaway cell of the table's width, then
// adding 20 of padding with 44 as the floor. A text 17.9 high gives 18 + 20 = 38 and so 44; one
// 35.8 high gives 36 + 20 = 56. A new cell is built on each call, once per height asked for.
double KXHotelInvoiceCell::heightFor(const std::string& value, double tableWidth) {
    // Measured in a cell laid out as the table lays its rows, disclosure indicator included.
    auto probe = std::make_shared<KXHotelInvoiceCell>("probe");
    probe->setFrame({0, 0, tableWidth, 44});
    // Layout must run before measuring, since descLab has no width until layoutSubviews has set
    // its frame.
    probe->layoutIfNeeded();
    probe->descLab->setText(value);
    const double text = probe->descLab->sizeThatFits({probe->descLab->frame().width(), 0}).height;
    return std::max(44.0, std::ceil(text) + 20);
}

KXHotelInvoiceTextCell::KXHotelInvoiceTextCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    nameLab = invoiceLabel(15, gfx::Color::whiteLevel(0.4));
    // Both frames are set once, from fixed numbers and not from the row's width: the field spans
    // 95 to 305.
    nameLab->setFrame({15, 0, 80, 44});
    field = ui::TextField::create(gfx::Rect{95, 0, 210, 44});
    contentView()->addSubview(nameLab);
    contentView()->addSubview(field);
}

// ---- Screen

KXHotelInvoiceViewController::KXHotelInvoiceViewController() { pageName = "PageKXHotelInvoiceViewController"; }

// The reply handler in getInvoiceMethods captures a bare this, so a request still held is
// cancelled as the screen goes away. It is null if the view never loaded.
KXHotelInvoiceViewController::~KXHotelInvoiceViewController() {
    if (methodRequest) methodRequest->cancel();
}

// From here on invoiceModel is non-null, whether or not the opener supplied one; rowAt,
// invoiceInfoComplete and the picker and address callbacks dereference it without a check.
void KXHotelInvoiceViewController::viewDidLoad() {
    KXHotelViewBaseController::viewDidLoad();
    setTitle("发票");
    auto v = view();
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    // Edits stay on this copy until "完成" hands it back.
    invoiceModel = invoiceModel ? invoiceModel->copy() : KXHotelInvoiceModel::create();
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(std::nullopt);
    tableView->setDataSource(weakSelf<KXHotelInvoiceViewController>());
    tableView->setDelegate(weakSelf<KXHotelInvoiceViewController>());
    tableView->testId = "hotel.invoice.table";
    double w = v->bounds().width();
    auto footer = ui::View::create(gfx::Rect{0, 0, w, 100});
    auto note = ui::Label::create(gfx::Rect{15, 10, w - 30, 80});
    note->setFont(gfx::Font::system(12));
    note->setTextColor(gfx::Color::whiteLevel(0.4));
    note->setNumberOfLines(0);
    note->autoresizingMask = ui::Autoresizing::FlexibleWidth;
    note->setText(kInvoiceNote);
    // The label is measured with the real text and shrunk to fit, so the note starts at the top of
    // the footer. The 90 offered is what the 100-high footer has left below the 10 margin.
    auto fit = note->sizeThatFits({w - 30, 90});
    note->setFrame({15, 10, w - 30, fit.height});
    footer->addSubview(note);
    tableView->setTableFooterView(footer);
    v->addSubview(tableView);

    auto done = ui::Button::createWithType(ui::ButtonType::Custom);
    done->setFrame({0, 0, 45, 40});
    done->setTitleForState(std::string("完成"), ui::ControlStateBit::Normal);
    done->setTitleColorForState(navBarTitleColor().value_or(gfx::Color::white()), ui::ControlStateBit::Normal);
    done->testId = "hotel.invoice.done";
    // The controller reaches this button through its navigation item, so a strong capture would
    // form a cycle and keep the screen alive.
    done->addAction(ui::ControlEvent::TouchUpInside, [weak = weakSelf<KXHotelInvoiceViewController>()](ui::Control&) {
        if (auto self = weak.lock()) self->invoiceInfoComplete();
    });
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(done));
    getInvoiceMethods();
}

// This also runs when the title screen or the address book is pushed on top, not only on leaving.
// The pickers are dismissed but kept, so they can be shown again.
void KXHotelInvoiceViewController::viewWillDisappear(bool animated) {
    KXHotelViewBaseController::viewWillDisappear(animated);
    if (descPicker) descPicker->dismissWithAnimation(false);
    if (methodPicker) methodPicker->dismissWithAnimation(false);
}

void KXHotelInvoiceViewController::getInvoiceMethods() {
    methodRequest = KXHotelInvoiceMethodRequest::create();
    sendBusy(
        methodRequest, self(), [](bool) {},
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            updateWithMethodResponse(result.as<KXHotelInvoiceMethodResponse>(), error);
        });
}

// On failure the alert shows the error's domain as its message, or a general text when there is no
// error but also no reply, and closing it pops the screen without calling invoiceCallback. On
// success nothing is reloaded: the table shows only the chosen method, and the picker reads the
// list when it opens.
void KXHotelInvoiceViewController::updateWithMethodResponse(const std::shared_ptr<KXHotelInvoiceMethodResponse>& reply,
                                                            const std::optional<fnd::Error>& error) {
    if (error || !reply) {
        std::string text = error ? error->domain : std::string("服务器请求异常");
        auto alert = ui::AlertView::createWith("提示", text, {}, std::string("确定"));
        alert->showWithCompletion([weak = weakSelf<KXHotelInvoiceViewController>()](ui::AlertView&, int) {
            auto self = weak.lock();
            if (!self) return;
            if (auto nav = self->navigationController()) nav->popViewController(true);
        });
        return;
    }
    invoiceMethods = reply->shipMethods;
}

// Switching off hides the four detail rows but leaves the model alone, so switching on again
// brings back what was entered. The table check allows a call before the view has loaded.
void KXHotelInvoiceViewController::setNeedInvoice(bool on) {
    needInvoice = on;
    if (tableView) tableView->reloadData();
}

// Validation applies only while an invoice is wanted, so an incomplete form can still be left with
// the switch off. A message from completeValidate keeps the screen open; otherwise the callback
// runs before the pop, and null tells the opener that no invoice is needed.
void KXHotelInvoiceViewController::invoiceInfoComplete() {
    if (needInvoice) {
        if (auto message = invoiceModel->completeValidate()) {
            ui::AlertView::createWith("提示", *message, {}, std::string("确定"))->show();
            return;
        }
    }
    if (invoiceCallback) invoiceCallback(needInvoice ? invoiceModel : nullptr);
    if (auto nav = navigationController()) nav->popViewController(true);
}

int KXHotelInvoiceViewController::numberOfRowsInSection(ui::TableView&, int section) {
    if (section == 0) return 1;
    return needInvoice ? 4 : 0;
}

// With the switch off section 1 has no rows, so its header collapses too and leaves no empty band
// under the switch.
double KXHotelInvoiceViewController::heightForHeaderInSection(ui::TableView&, int section) {
    return section == 1 && !needInvoice ? 0 : 10;
}

std::shared_ptr<ui::View> KXHotelInvoiceViewController::viewForHeaderInSection(ui::TableView& table, int) {
    auto header = ui::ImageView::create(gfx::Rect{0, 0, table.bounds().width(), 10});
    header->setImage(kitImage("ticket_bg_gray_g5").stretchable(2, 4));
    return header;
}

std::shared_ptr<ui::TableViewCell> KXHotelInvoiceViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath& ip) {
    if (ip.section == 0) {
        auto cell = std::dynamic_pointer_cast<KXHotelInvoiceNeedCell>(table.dequeueReusableCell("needCell"));
        if (!cell) {
            cell = std::make_shared<KXHotelInvoiceNeedCell>("needCell");
            // Attached only when the cell is created: a dequeued cell already carries the handler,
            // and adding it again would run setNeedInvoice more than once per change.
            cell->needSwitch->addTarget(
                weakSelf<KXHotelInvoiceViewController>(),
                [weak = weakSelf<KXHotelInvoiceViewController>()](ui::Control& c) {
                    if (auto self = weak.lock()) self->setNeedInvoice(static_cast<ui::Switch&>(c).isOn());
                },
                ui::ControlEvent::ValueChanged);
        }
        cell->needSwitch->setOn(needInvoice);
        cell->setSeparatorLeftInset(0);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<KXHotelInvoiceCell>(table.dequeueReusableCell("cell"));
    if (!cell) cell = std::make_shared<KXHotelInvoiceCell>("cell");
    const Row row = rowAt(ip.row);
    cell->nameLab->setText(row.name);
    bool has = fnd::hasLength(row.value);
    cell->descLab->setText(row.shown());
    // Set on both paths because a reused cell still has the colour of the row it showed before:
    // black for a value, grey for the prompt.
    cell->descLab->setTextColor(has ? gfx::Color::black() : gfx::Color::whiteLevel(0.6));
    cell->descLab->testId = "hotel.invoice.value" + std::to_string(ip.row);
    cell->setSeparatorLeftInset(ip.row == 3 ? 0 : 16);
    return cell;
}

// The one place that ties a row number to its name, value and prompt. Cell text and row height
// both come from here, so they can't disagree. The number is clamped, so -1 reads as row 0 and 7
// as row 3.
KXHotelInvoiceViewController::Row KXHotelInvoiceViewController::rowAt(int row) const {
    const auto& m = *invoiceModel;
    std::optional<std::string> method;
    // Stays empty until a method is picked, and the prompt for this row is empty as well.
    if (m.method) method = m.method->shippingDisplay();
    const Row rows[] = {{"发票抬头", m.invoice_title, "选择发票抬头"},
                        {"发票明细", m.invoice_description, "选择发票明细"},
                        {"收件人地址", m.invoice_address, "请选择发票收件人地址"},
                        {"配送方式", method, ""}};
    return rows[std::clamp(row, 0, 3)];
}

double KXHotelInvoiceViewController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (ip.section == 0) return 44;
    return KXHotelInvoiceCell::heightFor(rowAt(ip.row).shown(), table.bounds().width());
}

void KXHotelInvoiceViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    // The switch row in section 0 has no action on tap; its switch reports changes itself.
    if (ip.section != 1) return;
    auto nav = navigationController();
    switch (ip.row) {
        case 0: {
            auto titles = KXInvoiceTitlesViewController::create();
            titles->titlesAction = 0;
            titles->selectedTitle = invoiceModel->invoice_title;
            titles->navbarTheme = navbarTheme;
            titles->invoiceTitlesCallback = [weak = weakSelf<KXHotelInvoiceViewController>()](const std::string& t) {
                auto self = weak.lock();
                if (!self) return;
                self->invoiceModel->invoice_title = t;
                // Reloading also asks for the heights again, which a longer title that wraps
                // needs.
                if (self->tableView) self->tableView->reloadData();
            };
            if (nav) nav->pushViewController(titles, true);
            break;
        }
        case 1:
            // Built on first use and kept, as its two choices are fixed. selectComplete tells the
            // pickers apart by comparing pointers, so each must stay in its own member.
            if (!descPicker) {
                descPicker = KXPickerToolView::create();
                descPicker->setTitle(std::string("发票明细"));
                descPicker->setDataSouce({"代订房费", "代订住宿费"});
                descPicker->delegate = weakSelf<KXHotelInvoiceViewController>();
            }
            descPicker->showWithAnimation(true);
            break;
        case 2: {
            auto book = KXDeliveryAddressViewController::create();
            book->type = 1;
            book->delegate = weakSelf<KXHotelInvoiceViewController>();
            book->navbarTheme = navbarTheme;
            if (nav) nav->pushViewController(book, true);
            break;
        }
        case 3: {
            if (!methodPicker) {
                methodPicker = KXPickerToolView::create();
                methodPicker->setTitle(std::string("配送方式"));
                methodPicker->delegate = weakSelf<KXHotelInvoiceViewController>();
            }
            // Refilled on every opening, because the methods may have arrived since the last one.
            // The rows keep the order of invoiceMethods, which lets selectComplete use the picked
            // index on that list directly.
            std::vector<std::string> rows;
            for (const auto& m : invoiceMethods) rows.push_back(m->shippingDisplay());
            methodPicker->setDataSouce(rows);
            methodPicker->showWithAnimation(true);
            break;
        }
        default:
            break;
    }
}

void KXHotelInvoiceViewController::selectComplete(KXPickerToolView& sheet) {
    // A negative index counts as the first row. With an empty picker, as before the methods
    // arrive, index 0 is not below size 0 and the pick is dropped.
    auto index = static_cast<size_t>(std::max(0, sheet.currentIndex));
    if (index >= sheet.dataSouce.size()) return;
    if (&sheet == descPicker.get()) {
        invoiceModel->invoice_description = sheet.dataSouce[index];
    } else if (&sheet == methodPicker.get()) {
        // The rows are a copy made when the picker opened, so the index is checked against the
        // method list itself as well.
        if (index >= invoiceMethods.size()) return;
        invoiceModel->method = invoiceMethods[index];
    }
    if (tableView) tableView->reloadData();
}

// Recipient, address text and address id are replaced together so that they describe the same
// entry. A null entry leaves the earlier address in place.
void KXHotelInvoiceViewController::getAdress(const std::shared_ptr<KXAddressInfo>& info) {
    if (!info) return;
    invoiceModel->invoice_person_name = info->consignee;
    invoiceModel->invoice_address = info->addressDetail();
    invoiceModel->invoice_address_id = info->addr_id;
    if (tableView) tableView->reloadData();
}

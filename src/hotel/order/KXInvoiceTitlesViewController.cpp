/*
 * Keeps the invoice titles in the user defaults and runs two pages over them, a list to pick from
 * and an editor. The list page works on its own copy, invoiceTitles, shown one row below a fixed
 * row for adding. The editor loads the stored list afresh, changes it, writes it back whole, then
 * calls invoiceAddCallback and pops. The list page answers that callback by loading again, so the
 * store has to be written before the call. Picking a title hands it to invoiceTitlesCallback and
 * closes the list.
 */
#include "hotel/order/KXInvoiceTitlesViewController.h"

#include <algorithm>
#include <cmath>

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/Strings.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "traveller/KXPassengerListCell.h"

namespace {
// Titles already on a device sit under this key; with another key they would no longer be found.
constexpr const char* kInvoiceTitlesKey = "kInvoiceTitles";
const gfx::Color kTitlesBackground = gfx::Color::rgb255(237, 237, 237);

std::shared_ptr<ui::TableView> invoiceTitlesTable(const gfx::Rect& frame) {
    auto t = ui::TableView::create(frame, ui::TableViewStyle::Plain);
    t->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    // No background colour of its own, so the page's grey shows through.
    t->setBackgroundColor(std::nullopt);
    return t;
}
}  // namespace

namespace invoicetitles {

// A missing entry or one that is not an array yields an empty list. Elements that are not strings
// are dropped, so "A", 5, "B" loads as "A", "B".
std::vector<std::string> load() {
    std::vector<std::string> out;
    auto stored = fnd::UserDefaults::standard().object(kInvoiceTitlesKey);
    if (!stored || !stored->is_array()) return out;
    for (const auto& t : *stored)
        if (t.is_string()) out.push_back(t.get<std::string>());
    return out;
}

// Replaces the whole stored list, so a caller that changes one title must load first and pass the
// rest back. An empty vector is stored as an empty array, which load reads as no titles.
void store(const std::vector<std::string>& titles) {
    fnd::Value list = fnd::Value::array();
    for (const auto& t : titles) list.push_back(t);
    fnd::UserDefaults::standard().setObject(kInvoiceTitlesKey, list);
}

}  // namespace invoicetitles

// ---- List

KXInvoiceTitlesViewController::KXInvoiceTitlesViewController() { pageName = "PageKXInvoiceTitlesViewController"; }

void KXInvoiceTitlesViewController::viewDidLoad() {
    KXCustomNavItemViewController::viewDidLoad();
    setTitle("选择常用发票抬头");
    auto v = view();
    v->setBackgroundColor(kTitlesBackground);
    tableView = invoiceTitlesTable(v->bounds());
    tableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    tableView->setDataSource(weakSelf<KXInvoiceTitlesViewController>());
    tableView->setDelegate(weakSelf<KXInvoiceTitlesViewController>());
    tableView->testId = "hotel.invoiceTitles.table";
    v->addSubview(tableView);
    // Comes after the table exists, because loadInvoiceTitles skips the reload when there is no
    // table.
    loadInvoiceTitles();
}

void KXInvoiceTitlesViewController::loadInvoiceTitles() {
    // The row count comes from this copy, so the table is reloaded straight after it changes;
    // otherwise rows and titles would disagree.
    invoiceTitles = invoicetitles::load();
    if (tableView) tableView->reloadData();
}

std::shared_ptr<ui::TableViewCell> KXInvoiceTitlesViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                        const ui::IndexPath& ip) {
    // Row 0 is the add row, so titles fill rows 1 to size: with three titles, row 3 is the last.
    bool last = ip.row == static_cast<int>(invoiceTitles.size());
    if (ip.row == 0) {
        auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(table.dequeueReusableCell("AddPassengerCellId"));
        if (!cell) {
            cell = KXBaseLineCell::create(ui::TableViewCellStyle::Default, "AddPassengerCellId");
            cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
            cell->textLabel()->setFont(gfx::Font::system(16));
            cell->textLabel()->setTextColor(gfx::Color::whiteLevel(0.4));
            // The arrow is 15 high, so 14.5 centres it in the 44 point row.
            auto arrow = ui::ImageView::create(gfx::Rect{MainScreen::bounds().width() - 20, 14.5, 10, 15});
            arrow->setImage(kitImage("ico_arrow_list"));
            cell->contentView()->addSubview(arrow);
        }
        cell->textLabel()->setText("新增常用发票抬头");
        cell->setSeparatorLeftInset(0);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<KXPassengerListCell>(table.dequeueReusableCell("passengerCellId"));
    if (!cell) {
        cell = KXPassengerListCell::create(ui::TableViewCellStyle::Default, "passengerCellId");
        // The button carries its row's index in its tag, so a reused cell edits its new row.
        cell->eidtBtn->addTarget(
            weakSelf<KXInvoiceTitlesViewController>(),
            [weak = weakSelf<KXInvoiceTitlesViewController>()](ui::Control& c) {
                // The handler is held by a cell of this page's own table, so it keeps a weak
                // pointer; a strong one would form a cycle and keep the page alive.
                if (auto self = weak.lock()) self->editEvent(static_cast<size_t>(c.tag));
            },
            ui::ControlEvent::TouchUpInside);
    }
    // Relies on the row count being the titles plus one, as numberOfRowsInSection returns it: row
    // 1 reads title 0.
    size_t index = static_cast<size_t>(ip.row - 1);
    const std::string& title = invoiceTitles[index];
    cell->textLabel()->setNumberOfLines(0);
    cell->textLabel()->setText(title);
    cell->setShowCheckBox(true);
    // The match is by text, not by position, and with no selectedTitle the boxes stay clear.
    cell->setIsCheck(selectedTitle && *selectedTitle == title);
    // Set on each pass, reused cell or new, because the touch handler was attached once and reads
    // the tag at the moment of the touch.
    cell->eidtBtn->tag = static_cast<int>(index);
    cell->setSeparatorLeftInset(last ? 0 : 16);
    return cell;
}

double KXInvoiceTitlesViewController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // For row 0 the subtraction gives -1, which becomes a huge size_t; the row test below catches
    // it before any title is read.
    const auto index = static_cast<size_t>(ip.row - 1);
    if (ip.row == 0 || index >= invoiceTitles.size()) return 44;
    // A long title wraps: measured in a row laid out as the table lays it, check box shown.
    auto probe = KXPassengerListCell::create(ui::TableViewCellStyle::Default, "probe");
    probe->setShowCheckBox(true);
    probe->setFrame({0, 0, table.bounds().width(), 44});
    // The label's width is read below, so the layout for this table width has to run first.
    probe->layoutIfNeeded();
    auto label = probe->textLabel();
    label->setNumberOfLines(0);
    label->setText(invoiceTitles[index]);
    const double text = label->sizeThatFits({label->frame().width(), 0}).height;
    // Never below 44: a text 19.1 high gives 20 + 20 = 40 and stays at 44, while one of 38.2 gives
    // 39 + 20 = 59.
    return std::max(44.0, std::ceil(text) + 20);
}

void KXInvoiceTitlesViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    auto nav = navigationController();
    if (ip.row == 0) {
        auto add = KXInvoiceTitleAddViewController::create();
        add->titleAction = 0;
        add->navbarTheme = navbarTheme;
        // The new title passed in is ignored; reading the store again also brings the new order.
        add->invoiceAddCallback = [weak = weakSelf<KXInvoiceTitlesViewController>()](const auto&) {
            if (auto self = weak.lock()) self->loadInvoiceTitles();
        };
        if (nav) nav->pushViewController(add, true);
        return;
    }
    size_t index = static_cast<size_t>(ip.row - 1);
    if (index >= invoiceTitles.size()) return;
    // The callback receives a reference into invoiceTitles, so it must not make this page reload
    // while it still uses the text.
    if (invoiceTitlesCallback) invoiceTitlesCallback(invoiceTitles[index]);
    if (nav) nav->popViewController(true);
}

void KXInvoiceTitlesViewController::editEvent(size_t index) {
    if (index >= invoiceTitles.size()) return;
    auto edit = KXInvoiceTitleAddViewController::create();
    // The editor reads invoiceTitle and titleAction in its viewDidLoad, so both are set before the
    // push.
    edit->invoiceTitle = invoiceTitles[index];
    edit->titleAction = 1;
    edit->invoiceAddCallback = [weak = weakSelf<KXInvoiceTitlesViewController>()](const auto&) {
        if (auto self = weak.lock()) self->loadInvoiceTitles();
    };
    if (auto nav = navigationController()) nav->pushViewController(edit, true);
}

// ---- Editor

KXInvoiceTitleAddViewController::KXInvoiceTitleAddViewController() { pageName = "PageKXInvoiceTitleAddViewController"; }

void KXInvoiceTitleAddViewController::viewDidLoad() {
    KXCustomNavItemViewController::viewDidLoad();
    // Only the working text is filled here. invoiceTitle keeps the original wording, by which
    // saving and deleting find the stored entry.
    if (fnd::hasLength(invoiceTitle)) aInvoiceTitle = *invoiceTitle;
    auto v = view();
    double w = MainScreen::bounds().width();
    v->setBackgroundColor(kTitlesBackground);
    tableView = invoiceTitlesTable(v->bounds());
    tableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    auto header = ui::ImageView::create(gfx::Rect{0, 0, w, 1});
    header->setImage(kitImage("line_cell_bottom").stretchable(2, 0));
    tableView->setTableHeaderView(header);
    tableView->setDataSource(weakSelf<KXInvoiceTitleAddViewController>());
    tableView->setDelegate(weakSelf<KXInvoiceTitleAddViewController>());
    v->addSubview(tableView);

    auto done = ui::Button::createWithType(ui::ButtonType::Custom);
    done->setFrame({0, 0, 48, 30});
    done->setTitleForState(localizedString("done"), ui::ControlStateBit::Normal);
    done->setTitleColorForState(navBarTitleColor().value_or(gfx::Color::white()), ui::ControlStateBit::Normal);
    done->testId = "hotel.invoiceTitle.save";
    done->addAction(ui::ControlEvent::TouchUpInside,
                    [weak = weakSelf<KXInvoiceTitleAddViewController>()](ui::Control&) {
                        if (auto self = weak.lock()) self->addNewInvoiceTitle();
                    });
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(done));

    if (titleAction == 1) {
        setTitle("编辑常用发票抬头");
        auto footer = ui::View::create(gfx::Rect{0, 0, w, 60});
        auto del = ui::Button::createWithType(ui::ButtonType::Custom);
        // Scaled from a width of 320, with 80 left on either side of 160: at 375 wide the button
        // starts at 93.75 and is 187.5 wide.
        del->setFrame({w * 80 / 320, 10, w * 160 / 320, 40});
        del->setBackgroundImageForState(kitImage("person_buttom_orange2_normal"), ui::ControlStateBit::Normal);
        del->setBackgroundImageForState(kitImage("person_buttom_orange2_press"), ui::ControlStateBit::Highlighted);
        del->setTitleForState(std::string("删除"), ui::ControlStateBit::Normal);
        del->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
        del->setFont(gfx::Font::boldSystem(19));
        del->testId = "hotel.invoiceTitle.delete";
        del->addAction(ui::ControlEvent::TouchUpInside,
                       [weak = weakSelf<KXInvoiceTitleAddViewController>()](ui::Control&) {
                           if (auto self = weak.lock()) self->deleteInvoiceTitle();
                       });
        footer->addSubview(del);
        tableView->setTableFooterView(footer);
    } else {
        setTitle("新增常用发票抬头");
    }
}

std::shared_ptr<ui::TableViewCell> KXInvoiceTitleAddViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                          const ui::IndexPath&) {
    auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(table.dequeueReusableCell("nameCellId"));
    if (!cell) {
        cell = KXBaseLineCell::create(ui::TableViewCellStyle::Default, "nameCellId");
        cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
        cell->textLabel()->setTextColor(gfx::Color::whiteLevel(0.4));
        cell->textLabel()->setFont(gfx::Font::system(15));
        double w = MainScreen::bounds().width();
        // The page owns the field, so a newly built cell takes the existing one over and its
        // delegate and settings are made once.
        if (!nameField) {
            nameField = ui::TextField::create(gfx::Rect{100, 0, w * 200 / 320, 44});
            nameField->font = gfx::Font::system(16);
            nameField->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
            nameField->returnKeyType = ui::ReturnKeyType::Next;
            nameField->delegate = weakSelf<KXInvoiceTitleAddViewController>();
            nameField->testId = "hotel.invoiceTitle.field";
        }
        cell->contentView()->addSubview(nameField);
    }
    cell->textLabel()->setText("发票抬头");
    // Drawing the row overwrites the field with aInvoiceTitle, which is why the end of editing
    // copies the typed text there.
    nameField->setText(aInvoiceTitle);
    return cell;
}

bool KXInvoiceTitleAddViewController::textFieldShouldReturn(ui::TextField& field) {
    // Closes the keyboard without saving to the store; the text reaches aInvoiceTitle through
    // textFieldDidEndEditing.
    field.resignFirstResponder();
    return true;
}

void KXInvoiceTitleAddViewController::textFieldDidEndEditing(ui::TextField& field) { aInvoiceTitle = field.text(); }

// Serves both adding and editing: the original, if there is one, is removed and the new text goes
// to the front. With A, B, C stored, changing B to D leaves D, A, C.
void KXInvoiceTitleAddViewController::addNewInvoiceTitle() {
    view()->endEditing(true);
    // The field is null until its row has been drawn; then the text set in viewDidLoad stands.
    if (nameField) aInvoiceTitle = nameField->text();
    // An empty title stores nothing and leaves the page open.
    if (aInvoiceTitle.empty()) return;
    auto titles = invoicetitles::load();
    if (invoiceTitle) std::erase(titles, *invoiceTitle);
    titles.insert(titles.begin(), aInvoiceTitle);
    invoicetitles::store(titles);
    if (invoiceAddCallback) invoiceAddCallback(aInvoiceTitle);
    if (auto nav = navigationController()) nav->popViewController(true);
}

void KXInvoiceTitleAddViewController::deleteInvoiceTitle() {
    auto titles = invoicetitles::load();
    // Goes by the original title, not by what has been typed since, and removes all entries equal
    // to it.
    if (invoiceTitle) std::erase(titles, *invoiceTitle);
    invoicetitles::store(titles);
    // Tells the receiver that no title came out of this; the list page just loads again.
    if (invoiceAddCallback) invoiceAddCallback(std::nullopt);
    if (auto nav = navigationController()) nav->popViewController(true);
}

/*
 * Loads the member's travellers, shows them below an "add" row and tracks which ones are picked. A
 * reply goes through getPassengersFinishedWithResult, which either retries or passes the list to
 * didUpdatePassengers. The add and edit forms report back through the same delegate interface, and
 * the inline guest add joins that path by calling didUpdateWithPassenger itself. After a load,
 * selectPassengers holds the same record objects as passengers, so picks are found by pointer,
 * while records from a form or the server are matched by passengerId. Rows are redrawn by
 * reloading the table after each change.
 */
#include "traveller/KXPassengerListViewController.h"

#include <algorithm>

#include "core/KXUserInfo.h"
#include "kit/AppShell.h"
#include "kit/MainScreen.h"
#include "kit/Strings.h"
#include "kit/TabContainer.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "traveller/KXAddPassengerViewController.h"
#include "traveller/KXEidtPassengerViewController.h"
#include "traveller/KXPassengerListCell.h"

namespace {
constexpr const char* kAddCellId = "passengerAddCell";
constexpr const char* kGuestAddCellId = "guestAddCell";
constexpr const char* kPassengerCellId = "passengerListCell";

// Matches by id because a reload or an edit yields a different object for the same traveller. A
// null on either side matches nothing.
bool sameId(const std::shared_ptr<KXPassengers>& a, const std::shared_ptr<KXPassengers>& b) {
    return a && b && a->passengerId.value_or("") == b->passengerId.value_or("");
}
}  // namespace

KXPassengerListViewController::KXPassengerListViewController() {
    navbarTheme = 2;
    pageName = "PageKXPassengerListViewController";
}

// The reply callbacks capture a bare `this`, so both requests are cancelled when the controller
// goes away.
KXPassengerListViewController::~KXPassengerListViewController() {
    if (listRequest_) listRequest_->cancel();
    if (addRequest_) addRequest_->cancel();
}

void KXPassengerListViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(std::nullopt);
    tableView->setDataSource(weakSelf<KXPassengerListViewController>());
    tableView->setDelegate(weakSelf<KXPassengerListViewController>());
    tableView->testId = "passenger-table";
    v->addSubview(tableView);
}

void KXPassengerListViewController::viewDidLoad() {
    KXCustomNavItemViewController::viewDidLoad();
    setTitle(type == 1 ? "常用旅客" : type == 2 ? "选择乘机人" : type == 3 ? "选择入住人" : "");
    // Managing mode has nothing to confirm, so only the two picking modes get a "done" button.
    if (type == 2 || type == 3) {
        auto button = ui::Button::createWithType(ui::ButtonType::Custom);
        button->setFrame({0, 0, 48, 30});
        button->setTitleForState(localizedString("done"), ui::ControlStateBit::Normal);
        button->setTitleColorForState(navBarTitleColor().value_or(gfx::Color::white()), ui::ControlStateBit::Normal);
        button->setFont(gfx::Font::system(15));
        button->testId = "passenger-done";
        // Captured weakly because the controller holds this button through its navigation item,
        // and a strong capture would keep both alive.
        button->addAction(ui::ControlEvent::TouchUpInside,
                          [weak = weakSelf<KXPassengerListViewController>()](ui::Control&) {
                              if (auto self = weak.lock()) self->selectedPassengerComplete();
                          });
        navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(button));
    }
    didGetAllPassenger();
}

void KXPassengerListViewController::viewWillAppear(bool animated) {
    KXCustomNavItemViewController::viewWillAppear(animated);
    if (auto tabs = AppShell::shared().tabContainer()) tabs->setTabbarShow(false);
}

// Starts one load, both for the first showing and for each retry. A fresh request object replaces
// the previous one in listRequest_.
void KXPassengerListViewController::didGetAllPassenger() {
    listRequest_ = KXGetAllPassengerListRequest::create();
    if (auto user = KXUserInfo::getUserInfo()) listRequest_->user_id = user->userId;
    sendBusy(
        listRequest_, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXPassengerListResponse>();
            // A failed or unreadable reply is passed on as an empty list together with the error,
            // so a single place decides whether to retry.
            getPassengersFinishedWithResult(
                !error && reply ? reply->passengerList : std::vector<std::shared_ptr<KXPassengers>>{}, error);
        });
}

// An empty result is retried twice before the user is told. With requesTotal starting at 0, the
// first and second empty replies raise it to 1 and 2 and send again, and the third finds 2 > 1 and
// shows the toast. Error code 1 skips the retries.
void KXPassengerListViewController::getPassengersFinishedWithResult(
    const std::vector<std::shared_ptr<KXPassengers>>& list, const std::optional<fnd::Error>& error) {
    if (!list.empty()) {
        // A non-empty reply is the only thing that resets the count, giving later loads their full
        // set of retries.
        requesTotal = 0;
        didUpdatePassengers(list);
        return;
    }
    if (requesTotal > 1 || (error && error->code == 1)) {
        ui::Hud::showToast("您还没有添加过常用旅客信息哦!", 2);
        return;
    }
    ++requesTotal;
    didGetAllPassenger();
    // Rows from an earlier load are dropped while the retry runs, leaving just the add row.
    passengers.clear();
    tableView->reloadData();
}

// Replaces the rows and moves the existing picks onto the newly loaded objects.
// didSelectRowAtIndexPath and didDeletePassenger look picks up by pointer, so keeping the old
// objects would make a picked row look unpicked to them.
void KXPassengerListViewController::didUpdatePassengers(const std::vector<std::shared_ptr<KXPassengers>>& list) {
    if (!selectPassengers.empty()) {
        // The picks follow the server's order; a pick the server no longer lists is dropped.
        auto old = selectPassengers;
        selectPassengers.clear();
        for (const auto& loaded : list) {
            auto it = std::find_if(old.begin(), old.end(), [&](const auto& p) { return sameId(p, loaded); });
            if (it == old.end()) continue;
            // The new object takes over the pick's flag, since the row's check box is drawn from
            // the record.
            loaded->isSelected = (*it)->isSelected;
            selectPassengers.push_back(loaded);
            // Each old pick is used up by its first match, so it can't be added twice. The
            // iterator is read above, before this erase invalidates it.
            old.erase(it);
        }
    }
    passengers = list;
    tableView->reloadData();
}

// Takes a saved traveller from either form or from the inline add. A known id replaces its row in
// place, and an unknown one goes to the end, unpicked by this method.
void KXPassengerListViewController::didUpdateWithPassenger(const std::shared_ptr<KXPassengers>& passenger) {
    if (!passenger) return;
    auto it = std::find_if(passengers.begin(), passengers.end(), [&](const auto& p) { return sameId(p, passenger); });
    if (it != passengers.end()) {
        // A picked traveller stays picked, with what the server now holds.
        auto pick = std::find(selectPassengers.begin(), selectPassengers.end(), *it);
        if (pick != selectPassengers.end()) {
            // The pick is searched for with the old pointer, so this has to happen before the row
            // itself is overwritten below.
            passenger->isSelected = true;
            *pick = passenger;
        }
        *it = passenger;
    } else {
        passengers.push_back(passenger);
    }
    tableView->reloadData();
}

// The form worked on a copy, so the row is found by id, and the list's own object is then used to
// remove the pick.
void KXPassengerListViewController::didDeletePassenger(const std::shared_ptr<KXPassengers>& passenger) {
    auto it = std::find_if(passengers.begin(), passengers.end(), [&](const auto& p) { return sameId(p, passenger); });
    if (it != passengers.end()) {
        // Has to come before the row is erased, because it still reads the record through `it`.
        std::erase(selectPassengers, *it);
        passengers.erase(it);
    }
    tableView->reloadData();
}

// Reports the picks before popping, while this screen is still in place. If the opener is gone,
// the screen just closes.
void KXPassengerListViewController::selectedPassengerComplete() {
    if (auto d = delegate.lock()) d->didSelectPassengers(selectPassengers);
    if (auto nav = navigationController()) nav->popViewController(true);
}

// Going back confirms the picks just as "done" does; it is not a cancel.
void KXPassengerListViewController::backToRootViewController() { selectedPassengerComplete(); }

void KXPassengerListViewController::showAlertWithMsg(const std::string& msg) {
    ui::AlertView::createWith("", msg, {}, std::string("知道了"))->show();
}

void KXPassengerListViewController::addNewPassenger() {
    // The field exists only once the guest row has been built, and an empty name sends nothing.
    if (!nameField || nameField->text().empty()) return;
    nameField->resignFirstResponder();
    if (!addRequest_) addRequest_ = KXAddPassengerRequest::create();
    if (auto user = KXUserInfo::getUserInfo()) addRequest_->userId = user->userId.value_or("");
    addRequest_->realName = nameField->text();
    // Cleared only after the name has been copied into the request. A second tap then finds an
    // empty field and returns instead of adding the guest twice.
    nameField->setText("");
    sendBusy(
        addRequest_, self(), [](bool) {},
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXPassengerResponse>();
            // A reply without an id counts as a failure, because edits, deletions and reloads find
            // a traveller by passengerId.
            if (!error && reply && reply->passenger && fnd::hasLength(reply->passenger->passengerId)) {
                didUpdateWithPassenger(reply->passenger);
                return;
            }
            ui::Hud::showToast(error ? error->domain : std::string("添加失败, 请稍后再试"), 2);
        },
        BusyOptions{.showLoading = false});
}

void KXPassengerListViewController::editPassenger(size_t index) {
    // The index comes from a button's tag, set when its row was last filled, so it is checked
    // against the current list.
    if (index >= passengers.size()) return;
    auto form = KXEidtPassengerViewController::create();
    form->type = type;
    form->navbarTheme = navbarTheme;
    form->passenger = passengers[index]->copy();
    form->delegate = weakSelf<KXPassengerListViewController>();
    if (auto nav = navigationController()) nav->pushViewController(form, true);
}

std::shared_ptr<ui::TableViewCell> KXPassengerListViewController::guestAddCell() {
    auto cell = tableView->dequeueReusableCell(kGuestAddCellId);
    // A reused cell still contains its field, so nameField is assigned only when a new cell is
    // built.
    if (cell) return cell;
    double w = MainScreen::bounds().width();
    auto made = KXBaseLineCell::create(ui::TableViewCellStyle::Default, kGuestAddCellId);
    made->selectionStyle = ui::TableViewCellSelectionStyle::None;
    auto caption = ui::Label::create(gfx::Rect{16, 6, 200, 24});
    caption->setFont(gfx::Font::system(16));
    caption->setTextColor(gfx::Color::whiteLevel(0.4));
    caption->setText("新增入住人");
    made->contentView()->addSubview(caption);
    auto backdrop = ui::ImageView::create(gfx::Rect{16, 34, w - 112, 38});
    backdrop->setImage(gfx::imageNamed("bg_common_select").stretchable(5, 5));
    made->contentView()->addSubview(backdrop);
    // The field sits 8 points inside the backdrop on both sides. On a 320-wide screen the backdrop
    // spans 16 to 224, the field 24 to 216 and the button 232 to 304.
    nameField = ui::TextField::create(gfx::Rect{24, 34, w - 128, 38});
    nameField->placeholder = "姓名";
    nameField->font = gfx::Font::system(16);
    nameField->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
    nameField->returnKeyType = ui::ReturnKeyType::Done;
    nameField->delegate = weakSelf<KXPassengerListViewController>();
    nameField->testId = "guest-name";
    made->contentView()->addSubview(nameField);
    auto add = ui::Button::createWithType(ui::ButtonType::Custom);
    add->setFrame({w - 88, 34, 72, 38});
    add->setImageForState(gfx::imageNamed("icon_setting_add_normal"), ui::ControlStateBit::Normal);
    add->setTitleForState("添加", ui::ControlStateBit::Normal);
    add->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
    add->setFont(gfx::Font::system(15));
    auto bg = gfx::imageNamed("bg_common_select").stretchable(5, 5);
    add->setBackgroundImageForState(bg, ui::ControlStateBit::Normal);
    add->setBackgroundImageForState(bg, ui::ControlStateBit::Highlighted);
    add->testId = "guest-add";
    add->addAction(ui::ControlEvent::TouchUpInside, [weak = weakSelf<KXPassengerListViewController>()](ui::Control&) {
        if (auto self = weak.lock()) self->addNewPassenger();
    });
    made->contentView()->addSubview(add);
    return made;
}

std::shared_ptr<ui::TableViewCell> KXPassengerListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                        const ui::IndexPath& ip) {
    // Row 0 is the add row, so the last row's number equals the traveller count. With three
    // travellers that is row 3, and with none it is row 0. The last row's separator gets no left
    // inset.
    bool last = ip.row == static_cast<int>(passengers.size());
    if (ip.row == 0) {
        if (type == 3) return guestAddCell();
        auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(table.dequeueReusableCell(kAddCellId));
        if (!cell) {
            cell = KXBaseLineCell::create(ui::TableViewCellStyle::Default, kAddCellId);
            cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
            cell->textLabel()->setFont(gfx::Font::system(16));
            cell->textLabel()->setTextColor(gfx::Color::whiteLevel(0.4));
            auto arrow = ui::ImageView::create(gfx::Rect{0, 0, 8, 13});
            arrow->setImage(gfx::imageNamed("ico_arrow_list"));
            cell->setAccessoryView(arrow);
        }
        cell->textLabel()->setText(type == 1 ? "新增旅客" : "新增乘机人");
        cell->setSeparatorLeftInset(last ? 0 : 16);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<KXPassengerListCell>(table.dequeueReusableCell(kPassengerCellId));
    if (!cell) {
        cell = KXPassengerListCell::create(ui::TableViewCellStyle::Default, kPassengerCellId);
        // Added once, when the cell is created, since adding it on each reuse would open the form
        // several times per tap. The current index is read from the tag, which is refreshed below.
        cell->eidtBtn->addAction(ui::ControlEvent::TouchUpInside,
                                 [weak = weakSelf<KXPassengerListViewController>()](ui::Control& sender) {
                                     if (auto self = weak.lock()) self->editPassenger(static_cast<size_t>(sender.tag));
                                 });
    }
    size_t index = static_cast<size_t>(ip.row - 1);
    cell->setShowCheckBox(type != 1);
    cell->setPassenger(passengers[index]);
    cell->eidtBtn->tag = static_cast<int>(index);
    cell->eidtBtn->testId = "passenger-edit-" + std::to_string(index);
    cell->setSeparatorLeftInset(last ? 0 : 16);
    return cell;
}

double KXPassengerListViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // The taller first row makes room for the guest caption and the input line, which ends at 72.
    return ip.row == 0 && type == 3 ? 80 : 44;
}

void KXPassengerListViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (ip.row == 0) {
        // The guest row has its own field and button, so tapping elsewhere in it does nothing.
        if (type == 3) return;
        auto form = KXAddPassengerViewController::create();
        form->type = type;
        form->navbarTheme = navbarTheme;
        form->delegate = weakSelf<KXPassengerListViewController>();
        if (auto nav = navigationController()) nav->pushViewController(form, true);
        return;
    }
    size_t index = static_cast<size_t>(ip.row - 1);
    // A tap on a row the list no longer backs redraws the table instead of reading past the end.
    if (index >= passengers.size()) {
        tableView->reloadData();
        return;
    }
    if (type == 1) {
        editPassenger(index);
        return;
    }
    auto p = passengers[index];
    // A flight passenger without a card number can't be picked. Hotel guests are exempt from this
    // check.
    if (type == 2 && !fnd::hasLength(p->cardID)) {
        showAlertWithMsg("请填写证件号");
        return;
    }
    auto picked = std::find(selectPassengers.begin(), selectPassengers.end(), p);
    // With max 2 and picks A and B, tapping C unticks and removes B, leaving A and C. Tapping A
    // instead just removes it, leaving B.
    if (static_cast<int64_t>(selectPassengers.size()) >= max) {
        // At the limit a new pick replaces the most recent one.
        if (picked != selectPassengers.end()) {
            selectPassengers.erase(picked);
        } else if (!selectPassengers.empty()) {
            // The flag is cleared while the record can still be reached through back(); otherwise
            // its row would stay ticked after the pick is gone.
            selectPassengers.back()->isSelected = false;
            selectPassengers.pop_back();
            selectPassengers.push_back(p);
        }
        // Serves both cases above, turning a removed pick off and a new one on, which relies on
        // the flag having matched the pick list beforehand.
        p->isSelected = !p->isSelected;
    } else if (picked != selectPassengers.end()) {
        selectPassengers.erase(picked);
        p->isSelected = false;
    } else {
        p->isSelected = true;
        selectPassengers.push_back(p);
    }
    tableView->reloadData();
}

void KXPassengerListViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
    // Dragging the list closes the keyboard. In modes 1 and 2 there is no field to act on.
    if (nameField) nameField->resignFirstResponder();
}

bool KXPassengerListViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

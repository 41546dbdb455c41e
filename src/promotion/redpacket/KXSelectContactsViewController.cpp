/*
 * Turns the phone's address book into a searchable list of mobile numbers and takes a picked or
 * hand-typed number through a membership check to the send form. Loading fills the section titles,
 * the rows per section, the rows by record id and the shared search index together, because a
 * search returns ids that are resolved to rows through the id map. The table methods ask
 * inSearchMode whether to serve the search results or the sections, so counts, cells and taps
 * agree. Both controllers hand their request slot to checkMemberThenSend and cancel it when they
 * leave the navigation stack.
 */
#include "promotion/redpacket/KXSelectContactsViewController.h"

#include <algorithm>
#include <set>

#include "core/PinYin.h"
#include "core/StringValidation.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/widgets/KXSectionIndexView.h"
#include "platform/foundation/Text.h"
#include "platform/services/AddressBook.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "promotion/redpacket/KXRedPacketNormalSendViewController.h"
#include "promotion/redpacket/RedpacketUi.h"

namespace {

// Full pinyin and initials of a name, for the search index.
std::vector<std::string> spellingsOf(std::string_view name) {
    // A space in the long pinyin starts a new syllable, and spaces themselves are dropped: "zhang
    // san" gives "zhangsan" and "zs". An empty conversion gives two empty strings.
    auto info = PinYin::quickConvert(name);
    std::string joined, initials;
    bool start = true;
    for (char c : info->pinyinLong) {
        if (c == ' ') {
            start = true;
            continue;
        }
        joined += c;
        // Only the first character after a space, or at the very start, counts as an initial.
        // Several spaces in a row simply leave the flag set.
        if (start) initials += c;
        start = false;
    }
    return {joined, initials};
}

}  // namespace

void KXAddressBookHelper::addressBook() {
    if (opened_) return;
    // The flag is set before the ask, so one helper asks for access at most once however often it
    // is called.
    opened_ = true;
    if (sdk::AddressBook::authorizationStatus() == sdk::AddressBookAuthorization::NotDetermined)
        sdk::AddressBook::requestAccess(nullptr);
}

// Makes one row for each valid number rather than for each person, so a contact with two mobiles
// yields two rows that share a record id. People without a valid mobile yield none, and an empty
// book gives an empty list.
std::optional<std::vector<std::shared_ptr<KXPerson>>> KXAddressBookHelper::getAllContacts() {
    addressBook();
    auto people = sdk::AddressBook::shared().allPeople();
    std::vector<std::shared_ptr<KXPerson>> rows;
    std::set<std::string> seen;  // raw numbers met anywhere in the book
    for (const auto& person : people) {
        std::string name = person.compositeName;
        if (name.empty() && person.organization) name = *person.organization;
        // Converted once per person, because all rows made from that person's numbers share the
        // same name.
        auto info = PinYin::quickConvert(name);
        for (const auto& raw : person.phones) {
            // The insert reports false for a raw string met before, so a number stored in the same
            // form under two contacts stays with the first one read.
            if (!seen.insert(raw).second) continue;
            std::string mobile = filterInvalidStringToMobile(raw);
            // The check runs on the filtered number, after the raw text has been cleaned, so it is
            // the cleaned form that decides and that the row keeps.
            if (!checkPhoneNumberValid(mobile)) continue;
            auto row = KXPerson::create();
            row->recordId = person.recordId;
            // A contact with neither a name nor an organization is shown by its number and sorts
            // under "#", which comes before the letters in byte order.
            row->name = name.empty() ? mobile : name;
            row->mobile = mobile;
            row->index = info->pinyinIndex;
            row->pinyin = name.empty() ? "#" : info->pinyinLong;
            rows.push_back(row);
        }
    }
    // The stable sort keeps book order among equal keys, so one person's numbers stay in the order
    // they were stored. loadAddressbook appends rows in this order, which is what leaves each
    // section sorted.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->pinyin < b->pinyin; });
    return rows;
}

KXSelectContactCell::KXSelectContactCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::Gray;
    textLabel()->setTextColor(gfx::Color::whiteLevel(0.2));
    textLabel()->setFont(gfx::Font::system(14));
}

void KXSelectContactCell::setPerson(const std::shared_ptr<KXPerson>& person) {
    // Compares pointers, not contents, so a reused cell given the same row skips the work. A row
    // changed in place would therefore not refresh its cell.
    if (person == person_) return;
    person_ = person;
    // A null person clears the text, so a reused cell cannot keep showing its former contact.
    textLabel()->setText(person ? person->name + " (" + person->mobile + ")" : std::string());
}

void KXSelectContactCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    // Set after the base layout, so that this frame is the one that stands.
    textLabel()->setFrame({10, 14, 304, 16});
}

KXSelectContactsViewController::KXSelectContactsViewController() { pageName = "PageKXSelectContactsViewController"; }

KXSelectContactsViewController::~KXSelectContactsViewController() {
    if (checkRequest) checkRequest->cancel();
}

void KXSelectContactsViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(255, 253, 244));
    setView(v);
    searchBar = ui::SearchBar::create(gfx::Rect{0, 0, screen.width(), 44});
    searchBar->setPlaceholder("搜索姓名、拼音或号码");
    searchBar->delegate = weakSelf<KXSelectContactsViewController>();
    searchBar->testId = "contacts.search";
    v->addSubview(searchBar);
    searchBar->setNeedsLayout();  // its field takes its frame in the bar's layout
    tableView =
        ui::TableView::create(gfx::Rect{0, 44, screen.width(), v->bounds().height() - 44}, ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->setDataSource(weakSelf<KXSelectContactsViewController>());
    tableView->setDelegate(weakSelf<KXSelectContactsViewController>());
    tableView->testId = "contacts.table";
    v->addSubview(tableView);
    indexView = KXSectionIndexView::createWithDefault();
    // Added last so that it lies above the table.
    v->addSubview(indexView);
}

void KXSelectContactsViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("选择朋友");
    auto manual = ui::Button::createWithType(ui::ButtonType::Custom);
    manual->setFrame({0, 0, 80, 30});
    manual->setTitleForState("手动输入", ui::ControlStateBit::Normal);
    manual->setTitleColorForState(gfx::Color::whiteLevel(0.5), ui::ControlStateBit::Normal);
    manual->setFont(gfx::Font::system(13));
    auto weak = weakSelf<KXSelectContactsViewController>();
    manual->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->manualInputAccount();
    });
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(manual));
    // Comes after loadView has made the table, since loading ends with a reload of it.
    loadAddressbook();
}

void KXSelectContactsViewController::viewDidDisappear(bool animated) {
    KXMallViewBaseController::viewDidDisappear(animated);
    // Gone for good (popped), not only covered by the send form.
    auto nav = navigationController();
    // While the send form covers this page the controller is still on the stack, so the search
    // index stays filled for the way back. A missing navigation controller counts as gone.
    bool onStack = nav && std::any_of(nav->viewControllers().begin(), nav->viewControllers().end(),
                                      [this](const auto& vc) { return vc.get() == this; });
    if (onStack) return;
    // The index is shared by the whole process, so the contacts are taken out of it once the
    // picker is left.
    sdk::ContactSearchIndex::shared().reset();
    if (checkRequest) checkRequest->cancel();
}

// Rebuilds everything from nothing. The shared index and the local maps are cleared and filled
// together, as an id left in only one of them would no longer lead to the right row.
void KXSelectContactsViewController::loadAddressbook() {
    auto& index = sdk::ContactSearchIndex::shared();
    index.reset();
    index.setSpellings(spellingsOf);
    sectionTitles.clear();
    contacts.clear();
    persons.clear();
    auto rows = helper->getAllContacts();
    if (rows) {
        for (const auto& row : *rows) {
            index.add(row->recordId, row->name, {row->mobile});
            // The lookup creates the section on first use, and an empty section marks its first
            // row. Each title is thus added once: rows under A, A and B give the titles A and B.
            auto& section = contacts[row->index];
            if (section.empty()) sectionTitles.push_back(row->index);
            section.push_back(row);
            persons[row->recordId] = row;
        }
    }
    std::sort(sectionTitles.begin(), sectionTitles.end());
    // "#" sorts ahead of the letters but belongs at the end of the list, so "#", "A", "C" becomes
    // "A", "C", "#".
    if (!sectionTitles.empty() && sectionTitles.front() == "#") {
        sectionTitles.erase(sectionTitles.begin());
        sectionTitles.push_back("#");
    }
    tableView->reloadData();
}

void KXSelectContactsViewController::filterWithSearchString(const std::string& text) {
    // Clearing both values ends search mode. That differs from a search without matches, which
    // keeps the text and stores an empty list, so the table shows no rows.
    if (text.empty()) {
        searchContent.reset();
        searchResults.reset();
        tableView->reloadData();
        return;
    }
    searchContent = text;
    auto matches = sdk::ContactSearchIndex::shared().search(text);
    // The set merges name and phone matches, so a contact found both ways appears once, and
    // results come in ascending id order. Name matches 7 and 3 with phone match 3 give 3, then 7.
    // An id without a row is skipped below.
    std::set<int64_t> ids(matches.byName.begin(), matches.byName.end());
    ids.insert(matches.byPhone.begin(), matches.byPhone.end());
    std::vector<std::shared_ptr<KXPerson>> rows;
    for (auto id : ids)
        if (auto it = persons.find(id); it != persons.end()) rows.push_back(it->second);
    searchResults = std::move(rows);
    tableView->reloadData();
}

void KXSelectContactsViewController::manualInputAccount() {
    if (auto nav = navigationController()) nav->pushViewController(KXRPPersonInsertViewController::create(), true);
}

bool KXSelectContactsViewController::inSearchMode() const {
    // Needs both a typed text and focus in the field. When editing ends with text still there, the
    // full list returns; focusing the field again brings the kept results back.
    return searchContent.has_value() && searchBar->textField()->isFirstResponder();
}

// Resolves a path against the mode in force now, with every index checked, so a path that no
// longer fits gives null instead of reading past the end. Callers must allow for null.
std::shared_ptr<KXPerson> KXSelectContactsViewController::personAt(const ui::IndexPath& ip) const {
    if (inSearchMode()) {
        if (!searchResults || ip.row < 0 || ip.row >= static_cast<int>(searchResults->size())) return nullptr;
        return (*searchResults)[static_cast<size_t>(ip.row)];
    }
    if (ip.section < 0 || ip.section >= static_cast<int>(sectionTitles.size())) return nullptr;
    // Uses find because operator[] would insert a missing section and is not available in a const
    // method.
    auto it = contacts.find(sectionTitles[static_cast<size_t>(ip.section)]);
    if (it == contacts.end() || ip.row < 0 || ip.row >= static_cast<int>(it->second.size())) return nullptr;
    return it->second[static_cast<size_t>(ip.row)];
}

// Must choose by the same mode as personAt; otherwise the table would ask for rows from one list
// by the counts of the other.
int KXSelectContactsViewController::numberOfSectionsInTableView(ui::TableView&) {
    return inSearchMode() ? 1 : static_cast<int>(sectionTitles.size());
}

int KXSelectContactsViewController::numberOfRowsInSection(ui::TableView&, int section) {
    if (inSearchMode()) return searchResults ? static_cast<int>(searchResults->size()) : 0;
    if (section < 0 || section >= static_cast<int>(sectionTitles.size())) return 0;
    auto it = contacts.find(sectionTitles[static_cast<size_t>(section)]);
    return it == contacts.end() ? 0 : static_cast<int>(it->second.size());
}

std::shared_ptr<ui::TableViewCell> KXSelectContactsViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                         const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXSelectContactCell>(table.dequeueReusableCell("selectContactsCellId"));
    if (!cell) cell = KXSelectContactCell::create("selectContactsCellId");
    cell->setPerson(personAt(ip));
    // The section's last row draws its line from the left edge; the others keep the usual inset.
    bool last = ip.row == numberOfRowsInSection(table, ip.section) - 1;
    cell->setSeparatorLeftInset(last ? 0 : 16);
    return cell;
}

std::vector<std::string> KXSelectContactsViewController::sectionIndexTitlesForTableView(ui::TableView&) {
    // Search results form a single section without a header, so there is nothing for an index to
    // jump to.
    return inSearchMode() ? std::vector<std::string>{} : sectionTitles;
}

int KXSelectContactsViewController::sectionForSectionIndexTitle(ui::TableView&, const std::string& title, int index) {
    indexView->setText(title);
    indexView->show();
    // Titles and sections share one order, so the index of a title is already its section number.
    return index;
}

double KXSelectContactsViewController::heightForHeaderInSection(ui::TableView&, int) { return inSearchMode() ? 0 : 20; }

std::shared_ptr<ui::View> KXSelectContactsViewController::viewForHeaderInSection(ui::TableView&, int section) {
    if (inSearchMode() || section < 0 || section >= static_cast<int>(sectionTitles.size())) return nullptr;
    auto header = ui::View::create(gfx::Rect{0, 0, 320, 20});
    header->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    header->addSubview(redpacket::label({12, 0, 60, 20}, sectionTitles[static_cast<size_t>(section)], 15,
                                        gfx::Color::whiteLevel(0.2)));
    return header;
}

void KXSelectContactsViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    auto person = personAt(ip);
    // Null when the path no longer matches the rows, in which case the tap has no further effect.
    if (!person) return;
    redpacket::checkMemberThenSend(*this, checkRequest, person->mobile, person->name);
}

void KXSelectContactsViewController::searchBarTextDidChange(ui::SearchBar&, const std::string& text) {
    filterWithSearchString(text);
}

// Focus is half of the search-mode test and can change without the text changing, so the table has
// to be reloaded when editing begins and again when it ends.
void KXSelectContactsViewController::searchBarTextDidBeginEditing(ui::SearchBar&) { tableView->reloadData(); }

void KXSelectContactsViewController::searchBarTextDidEndEditing(ui::SearchBar&) { tableView->reloadData(); }

// The slot is the calling controller's own field, passed by reference, so the controller can
// cancel the request later. A second pick cancels the first check, which keeps two quick taps from
// running two checks side by side.
void redpacket::checkMemberThenSend(ui::ViewController& from, std::shared_ptr<KXCheckIsMemberReq>& slot,
                                    const std::string& mobile, const std::string& name) {
    if (slot) slot->cancel();
    slot = KXCheckIsMemberReq::create();
    slot->type = "1";
    slot->user_name = mobile;
    // The answer may come after the page is gone; the weak pointer keeps the request from holding
    // the page alive, and a late answer is then dropped.
    auto weak = std::weak_ptr<ui::ViewController>(from.self<ui::ViewController>());
    sendBusy(
        slot, from.self(), [](bool) {},
        [weak, mobile, name](const RequestResult&, const std::optional<fnd::Error>& error) {
            auto self = weak.lock();
            if (!self) return;
            // An error stops here with its domain text as the message. Having no error is what
            // lets the form open; the result itself is not read.
            if (error) {
                redpacket::alert(error->domain);
                return;
            }
            auto form = KXRedPacketNormalSendViewController::create();
            // Both fields are filled before the push, so the form has them by the time it is
            // shown. The name is empty when the number was typed by hand.
            form->mob_phone = mobile;
            form->name = name;
            if (auto nav = self->navigationController()) nav->pushViewController(form, true);
        });
}

KXRPPersonInsertViewController::~KXRPPersonInsertViewController() {
    if (checkRequest) checkRequest->cancel();
}

void KXRPPersonInsertViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(255, 253, 244));
    setView(v);
    auto hint = redpacket::label(redpacket::scaled({20, 24, 280, 20}), "请输入对方在锦葵坊注册的手机号码", 14,
                                 gfx::Color::whiteLevel(0.4));
    v->addSubview(hint);
    nameField = ui::TextField::create(redpacket::scaled({20, 54, 280, 44}));
    nameField->setPlaceholder("对方的手机号码");
    nameField->keyboardType = ui::KeyboardType::NumberPad;
    nameField->setBackgroundColor(gfx::Color::white());
    nameField->font = gfx::Font::system(17);
    nameField->textInsets = {0, 10, 0, 10};
    nameField->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
    nameField->delegate = weakSelf<KXRPPersonInsertViewController>();
    v->addSubview(nameField);
    completeBtn = redpacket::imageButton(redpacket::scaled({20, 122, 280, 44}), "下一步", "redpacket_index_btn.png",
                                         "redpacket_index_btn_d.png", 20);
    auto weak = weakSelf<KXRPPersonInsertViewController>();
    completeBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->completeAction();
    });
    v->addSubview(completeBtn);
}

void KXRPPersonInsertViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("输入手机号码");
}

void KXRPPersonInsertViewController::viewDidDisappear(bool animated) {
    KXMallViewBaseController::viewDidDisappear(animated);
    auto nav = navigationController();
    // The same stack test as in the picker: the check is cancelled only once this page has left
    // the stack.
    bool onStack = nav && std::any_of(nav->viewControllers().begin(), nav->viewControllers().end(),
                                      [this](const auto& vc) { return vc.get() == this; });
    if (!onStack && checkRequest) checkRequest->cancel();
}

bool KXRPPersonInsertViewController::textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                                            const std::string& replacement) {
    // Deletions always pass. Anything else is judged by the length the text would have afterwards,
    // so 11 units are the most allowed: a twelfth digit is refused, while pasting three digits
    // over three selected ones in a full field still passes.
    if (replacement.empty()) return true;
    return fnd::u16len(ui::TextRange::replace(field.text(), range, replacement)) < 12;
}

void KXRPPersonInsertViewController::completeAction() {
    const std::string number = nameField->text();
    // Only an empty field is stopped here; other input goes to the membership check as typed, with
    // no name.
    if (number.empty()) {
        redpacket::alert("请输入对方的手机号码");
        return;
    }
    redpacket::checkMemberThenSend(*this, checkRequest, number, "");
}

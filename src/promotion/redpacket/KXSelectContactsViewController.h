#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Promotion/KXRedpacketRequests.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

class KXSectionIndexView;

// One row of the friend picker: one valid mobile number of a contact.
class KXPerson : public fnd::Object {
    FND_CREATE(KXPerson)
public:
    int32_t recordId = 0;
    std::string name;
    std::string mobile;        // digits only, 11 of them
    std::string index = "#";   // the section letter
    std::string pinyin = "#";  // the sort key
};

// Reads the phone's address book into picker rows.
class KXAddressBookHelper : public fnd::Object {
    FND_CREATE(KXAddressBookHelper)
public:
    // Opens the book on first use, asking for access while it is undecided (the answer is not
    // waited for: the rows come the next time the picker opens).
    void addressBook();
    // The rows sorted by pinyin, or nothing when the book gives no list of people.
    std::optional<std::vector<std::shared_ptr<KXPerson>>> getAllContacts();

private:
    bool opened_ = false;
};

// "name (mobile)".
class KXSelectContactCell : public KXBaseLineCell {
public:
    explicit KXSelectContactCell(std::string reuseIdentifier);
    static std::shared_ptr<KXSelectContactCell> create(std::string reuseIdentifier) {
        return std::make_shared<KXSelectContactCell>(std::move(reuseIdentifier));
    }
    std::shared_ptr<KXPerson> person() const { return person_; }
    void setPerson(const std::shared_ptr<KXPerson>& person);
    void layoutSubviews() override;

private:
    std::shared_ptr<KXPerson> person_;
};

// "选择朋友": the address book's contacts with a mobile number, by pinyin letter, with an index and
// a search; a chosen number is checked for membership before the send form opens.
class KXSelectContactsViewController : public KXMallViewBaseController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public ui::SearchBarDelegate {
    FND_CREATE(KXSelectContactsViewController)
public:
    KXSelectContactsViewController();
    ~KXSelectContactsViewController() override;

    std::vector<std::string> sectionTitles;
    std::map<std::string, std::vector<std::shared_ptr<KXPerson>>> contacts;
    std::map<int64_t, std::shared_ptr<KXPerson>> persons;
    std::optional<std::string> searchContent;
    std::optional<std::vector<std::shared_ptr<KXPerson>>> searchResults;
    std::shared_ptr<KXCheckIsMemberReq> checkRequest;
    std::shared_ptr<KXAddressBookHelper> helper = KXAddressBookHelper::create();
    std::shared_ptr<ui::SearchBar> searchBar;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXSectionIndexView> indexView;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    void loadAddressbook();
    void filterWithSearchString(const std::string& text);
    void manualInputAccount();
    bool inSearchMode() const;
    // The row at an index path of the table as it shows now.
    std::shared_ptr<KXPerson> personAt(const ui::IndexPath& ip) const;

    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView&) override;
    int sectionForSectionIndexTitle(ui::TableView&, const std::string& title, int index) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    double heightForHeaderInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    void searchBarTextDidChange(ui::SearchBar&, const std::string& text) override;
    void searchBarTextDidBeginEditing(ui::SearchBar&) override;
    void searchBarTextDidEndEditing(ui::SearchBar&) override;
};

// "输入手机号码": a number typed by hand, checked for membership before the send form opens.
class KXRPPersonInsertViewController : public KXMallViewBaseController, public ui::TextFieldDelegate {
    FND_CREATE(KXRPPersonInsertViewController)
public:
    std::shared_ptr<ui::TextField> nameField;
    std::shared_ptr<ui::Button> completeBtn;
    std::shared_ptr<KXCheckIsMemberReq> checkRequest;

    ~KXRPPersonInsertViewController() override;
    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    void completeAction();
    bool textFieldShouldChangeCharactersInRange(ui::TextField&, ui::TextRange range,
                                                const std::string& replacement) override;
};

namespace redpacket {
// Checks that a number belongs to a member, then pushes the send form for it.
void checkMemberThenSend(ui::ViewController& from, std::shared_ptr<KXCheckIsMemberReq>& slot, const std::string& mobile,
                         const std::string& name);
}  // namespace redpacket

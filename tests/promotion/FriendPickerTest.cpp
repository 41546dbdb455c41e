/*
 * Tests the contact picker of the red-packet flow, from the address book to the send form. The
 * fixture fills a scripted address book, opens the picker from the home screen and leaves it on
 * top for each test. Tests then read rows through the picker's table methods, search, or choose a
 * number, which goes through a membership request before the form opens. The book must be filled
 * and its access set before the picker opens, since the expected sections come from that state.
 */
#include "platform/ui/SearchBar.h"
#include "promotion/redpacket/KXRedPacketNormalSendViewController.h"
#include "promotion/redpacket/KXSelectContactsViewController.h"
#include "sandbox/lib/Scripted.h"
#include "tests/promotion/RedpacketTestEnv.h"

namespace {

sdk::AddressBookPerson person(int32_t id, std::string name, std::vector<std::string> phones,
                              std::optional<std::string> organization = std::nullopt) {
    sdk::AddressBookPerson p;
    p.recordId = id;
    p.compositeName = std::move(name);
    p.phones = std::move(phones);
    p.organization = std::move(organization);
    return p;
}
}  // namespace

// Each test starts with access granted and the picker open. A failed ASSERT in SetUp keeps the
// test body from running, so the tests use picker without checking it for null first.
class FriendPickerTest : public RedpacketTestEnv {
protected:
    std::shared_ptr<KXSelectContactsViewController> picker;

    void SetUp() override {
        RedpacketTestEnv::SetUp();
        auto& book = sdk::AddressBook::shared();
        // Each entry brings one rule: a country prefix to strip, landlines to drop, two mobiles
        // under one name, a number already taken, a missing name with and without an organisation.
        // The landline 0755 8888 1234 also shares its first digits with a mobile that the search
        // test looks for.
        book.setPeople({
            person(1, "王芳", {"+86 137-0101-2345", "0755 8888 1234"}),
            person(2, "李娜", {"136 0013 6000", "139 1234 5678"}),
            person(3, "周杰", {"136 0013 6000"}),  // the same raw number as 李娜's first
            person(4, "", {"158 0000 1111"}),
            person(5, "", {"0755-83395566", "135 0755 0001"}, "顺丰速运"),
            person(6, "陈晓明", {"186 1234 5678"}),
        });
        book.setAuthorization(sdk::AddressBookAuthorization::Authorized);
        openHome();
        ASSERT_TRUE(tapId("redpacket.normal"));
        picker = waitTop<KXSelectContactsViewController>();
    }

    // Asks the picker for its rows directly, so rows scrolled out of sight count too; a row
    // without a person shows as "?" instead of ending the test.
    std::vector<std::string> rowsOf(int section) {
        std::vector<std::string> out;
        auto& t = *picker->tableView;
        for (int r = 0; r < picker->numberOfRowsInSection(t, section); ++r) {
            auto p = picker->personAt({section, r});
            out.push_back(p ? p->name + " (" + p->mobile + ")" : "?");
        }
        return out;
    }
    // Types into the search field from empty.
    void search(const std::string& text) {
        auto field = picker->searchBar->textField();
        // Tapped only when it lacks focus, so that repeated searches go on in the same editing
        // session. A failed ASSERT here leaves this helper only; the calling test runs on.
        if (!field->isFirstResponder()) ASSERT_TRUE(driver().tap(*field));
        while (field->hasText()) driver().deleteBackward();
        ASSERT_TRUE(driver().typeText(text));
    }
};

TEST_F(FriendPickerTest, ContactsAreRowsOfValidNumbersUnderTheirPinyinLetter) {
    EXPECT_EQ(picker->title(), "选择朋友");
    // There is no Z: 周杰 has only a number that 李娜 already holds, so he gets no row and his letter
    // no section. The contact with neither name nor organisation goes under "#", placed last.
    EXPECT_EQ(picker->sectionTitles, (std::vector<std::string>{"C", "L", "S", "W", "#"}));
    EXPECT_EQ(rowsOf(1), (std::vector<std::string>{"李娜 (13600136000)", "李娜 (13912345678)"}));
    // The organisation stands in for a missing name; the number for both; a landline gives no row.
    EXPECT_EQ(rowsOf(2), (std::vector<std::string>{"顺丰速运 (13507550001)"}));
    EXPECT_EQ(rowsOf(3), (std::vector<std::string>{"王芳 (13701012345)"}));
    EXPECT_EQ(rowsOf(4), (std::vector<std::string>{"15800001111 (15800001111)"}));
    EXPECT_TRUE(shows("李娜 (13600136000)"));
    EXPECT_FALSE(shows("周杰 (13600136000)"));
    EXPECT_EQ(picker->sectionIndexTitlesForTableView(*picker->tableView), picker->sectionTitles);
}

TEST_F(FriendPickerTest, SearchFindsByPinyinOrNumberAndClearingBringsTheSectionsBack) {
    struct Case {
        const char* text;
        std::vector<std::string> rows;
    };
    // The cases cover full pinyin, initials, digits inside a number and no match. "0755" finds
    // 13507550001 but not 王芳, whose landline starts with it, because landlines have no row. No
    // match still leaves one section, with no rows.
    for (const Case& c : {Case{"wangfang", {"王芳 (13701012345)"}}, Case{"cxm", {"陈晓明 (18612345678)"}},
                          Case{"0755", {"顺丰速运 (13507550001)"}}, Case{"zzz", {}}}) {
        SCOPED_TRACE(c.text);
        search(c.text);
        EXPECT_EQ(picker->numberOfSectionsInTableView(*picker->tableView), 1);
        EXPECT_EQ(rowsOf(0), c.rows);
        EXPECT_TRUE(picker->sectionIndexTitlesForTableView(*picker->tableView).empty());
    }
    // A contact with two numbers is found once, as its row built last.
    search("lina");
    EXPECT_EQ(rowsOf(0), (std::vector<std::string>{"李娜 (13912345678)"}));
    // Without the keyboard the full list shows though the text stays.
    picker->searchBar->resignFirstResponder();
    // Three states in turn: text without focus gives the 5 sections, focus with the old text gives
    // the single result section again, and focus with the text deleted gives the 5 sections.
    EXPECT_EQ(picker->numberOfSectionsInTableView(*picker->tableView), 5);
    ASSERT_TRUE(picker->searchBar->textField()->becomeFirstResponder());
    EXPECT_EQ(picker->numberOfSectionsInTableView(*picker->tableView), 1);
    while (picker->searchBar->textField()->hasText()) driver().deleteBackward();
    EXPECT_EQ(picker->numberOfSectionsInTableView(*picker->tableView), 5);
}

TEST_F(FriendPickerTest, AChosenNumberIsCheckedBeforeTheSendFormOpens) {
    // Not a member: the server's word, and the member stays.
    ASSERT_TRUE(tapText("顺丰速运 (13507550001)"));
    // The alert depends on the answer to the check request, so it is waited for rather than
    // expected at once.
    ASSERT_TRUE(untilSettled([&] { return alertShown(); }));
    EXPECT_EQ(alertMessage(), "该手机号码还不是会员");
    EXPECT_EQ(sent(kCheck, "type"), "1");
    EXPECT_EQ(sent(kCheck, "user_name"), "13507550001");
    // A refusal must leave the same picker on top, with the progress display gone, so that another
    // contact can be chosen straight away.
    EXPECT_EQ(top<KXSelectContactsViewController>(), picker);
    EXPECT_FALSE(hubShowing());
    closeAlert();

    ASSERT_TRUE(tapText("陈晓明 (18612345678)"));
    auto form = waitTop<KXRedPacketNormalSendViewController>();
    ASSERT_TRUE(form);
    // The form receives both the number and the name of the chosen row; an unset value would read
    // as "" and fail here.
    EXPECT_EQ(form->mob_phone.value_or(""), "18612345678");
    EXPECT_EQ(form->name.value_or(""), "陈晓明");
    EXPECT_TRUE(shows("普通红包"));
}

TEST_F(FriendPickerTest, ANumberTypedByHandIsCheckedAsTyped) {
    ASSERT_TRUE(tapText("手动输入"));
    auto entry = waitTop<KXRPPersonInsertViewController>();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->title(), "输入手机号码");
    ASSERT_TRUE(tapText("下一步"));
    EXPECT_EQ(alertMessage(), "请输入对方的手机号码");
    // An empty field is refused before any request is made.
    EXPECT_EQ(requestCount(kCheck), 0u);
    closeAlert();
    ASSERT_TRUE(driver().tap(*entry->nameField));
    driver().typeText("136001360001");  // a twelfth digit is refused
    EXPECT_EQ(entry->nameField->text(), "13600136000");
    ASSERT_TRUE(tapText("下一步"));
    auto form = waitTop<KXRedPacketNormalSendViewController>();
    ASSERT_TRUE(form);
    EXPECT_EQ(sent(kCheck, "user_name"), "13600136000");
    EXPECT_EQ(form->mob_phone.value_or(""), "13600136000");
    // The number belongs to 李娜 in the address book, but a typed number is not looked up there: the
    // form gets no name and shows the number in its place.
    EXPECT_FALSE(fnd::hasLength(form->name));
    EXPECT_TRUE(shows("准备发送给13600136000"));
}

TEST_F(FriendPickerTest, WithoutAccessTheListIsEmptyUntilThePickerOpensAgain) {
    // SetUp has already opened a picker with access granted, so it is closed first; the next one
    // then meets the undecided state.
    nav->popViewController(false);
    driver().wait(0.5);
    sdk::AddressBook::shared().setAuthorization(sdk::AddressBookAuthorization::NotDetermined);
    ASSERT_TRUE(tapId("redpacket.normal"));
    picker = waitTop<KXSelectContactsViewController>();
    EXPECT_TRUE(picker->sectionTitles.empty());
    EXPECT_FALSE(alertShown());
    // Opening the picker asks for access once. The test never sets the state back to Authorized,
    // so the full list at the second opening rests on the answer to this request.
    EXPECT_EQ(sdk::AddressBook::shared().requestCount(), 1);
    nav->popViewController(false);
    driver().wait(0.5);
    ASSERT_TRUE(tapId("redpacket.normal"));
    // Fetched again, since the variable still holds the picker that was closed.
    picker = waitTop<KXSelectContactsViewController>();
    EXPECT_EQ(picker->sectionTitles.size(), 5u);
}

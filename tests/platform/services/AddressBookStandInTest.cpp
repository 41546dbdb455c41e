#include <gtest/gtest.h>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/AddressBook.h"
#include "support/TempDir.h"

TEST(AddressBookStandIn, TheDeviceBookIsTheContactsFileWithAccessGiven) {
    fnd::AppFolders::setResourceRoot(testsupport::sourceDir());
    sdk::AddressBook::resetToDevice();
    auto people = sdk::AddressBook::shared().allPeople();
    ASSERT_GE(people.size(), 60u);
    EXPECT_EQ(sdk::AddressBook::authorizationStatus(), sdk::AddressBookAuthorization::Authorized);
    EXPECT_EQ(people.front().recordId, 1);
    EXPECT_EQ(people.front().compositeName, "李娜");
    EXPECT_EQ(people.front().phones, (std::vector<std::string>{"+86 136 0013 6000"}));
    sdk::AddressBook::reset();
}

TEST(AddressBookStandIn, PeopleShowOnlyOnceTheMembersAnswerGaveAccess) {
    fnd::RunLoop::resetMain();
    sdk::AddressBook::reset();
    auto& book = sdk::AddressBook::shared();
    book.setPeople({{7, "王芳", std::nullopt, {"13701012345"}}});
    struct Case {
        bool grant;
        sdk::AddressBookAuthorization after;
        size_t people;
    };
    for (const Case& c : {Case{true, sdk::AddressBookAuthorization::Authorized, 1},
                          Case{false, sdk::AddressBookAuthorization::Denied, 0}}) {
        // Put back for each row, because the answer in the previous row settled the authorization.
        book.setAuthorization(sdk::AddressBookAuthorization::NotDetermined);
        book.grantOnRequest = c.grant;
        std::optional<bool> answer;
        // The answer arrives through the run loop, so nothing may be visible until the loop has
        // run below.
        sdk::AddressBook::requestAccess([&](bool granted) { answer = granted; });
        // Not answered yet: the book is still closed.
        EXPECT_TRUE(book.allPeople().empty());
        fnd::RunLoop::main().runUntil([&] { return answer.has_value(); }, 5);
        // An empty optional equals neither true nor false, so a request that was never answered
        // fails here in both rows.
        EXPECT_EQ(answer, c.grant);
        EXPECT_EQ(sdk::AddressBook::authorizationStatus(), c.after);
        EXPECT_EQ(book.allPeople().size(), c.people);
    }
    sdk::AddressBook::reset();
    fnd::RunLoop::resetMain();
}

TEST(ContactSearchIndex, MatchesNamesBySpellingAndNumbersByDigits) {
    sdk::ContactSearchIndex index;
    // The test supplies its own spellings, so the results do not depend on a real transliteration
    // table.
    index.setSpellings([](std::string_view name) -> std::vector<std::string> {
        if (name == "王芳") return {"wangfang", "wf"};
        return {};
    });
    index.add(1, "王芳", {"137 0101 2345"});
    index.add(2, "Tony", {"13922220000"});
    struct Case {
        const char* text;
        std::vector<int64_t> byName, byPhone;
    };
    // "WF" finds the spelling "wf", so case is ignored, and "fang" matches inside "wangfang".
    // "0101" and "2222" match in the middle of a number. A lone space finds nobody, although the
    // first number contains spaces.
    for (const Case& c : {Case{"王", {1}, {}}, Case{"WF", {1}, {}}, Case{"fang", {1}, {}}, Case{"tony", {2}, {}},
                          Case{"0101", {}, {1}}, Case{"2222", {}, {2}}, Case{"x", {}, {}}, Case{" ", {}, {}}}) {
        SCOPED_TRACE(c.text);
        auto m = index.search(c.text);
        EXPECT_EQ(m.byName, c.byName);
        EXPECT_EQ(m.byPhone, c.byPhone);
    }
    index.reset();
    EXPECT_TRUE(index.search("王").byName.empty());
}

/*
 * Drives the traveller list and its add and edit forms through taps, with the sandbox server
 * answering. A test signs a member in, opens the list in one mode with the opener's earlier picks,
 * waits for loading to settle, then acts on rows or forms. Results are read in up to four places:
 * the rows shown, the list's own picks, the fields sent to the server and what the opener was
 * handed. Replies scripted for a single request make one call fail, after which the sandbox
 * answers again, so a retry in the same test can succeed.
 */
#include <algorithm>

#include "account/membership/KXCardTypeListViewController.h"
#include "account/membership/Screens.h"
#include "core/DVDateFormatrer.h"
#include "flight/Screens.h"
#include "platform/ui/Label.h"
#include "support/AppTestEnv.h"
#include "traveller/KXAddPassengerViewController.h"
#include "traveller/KXEidtPassengerViewController.h"
#include "traveller/KXPassengerListCell.h"
#include "traveller/KXPassengerListViewController.h"
#include "traveller/Screens.h"

namespace {
constexpr const char* kList = "/user/queryContactList.action";
constexpr const char* kAdd = "/user/addContact.action";
constexpr const char* kUpdate = "/user/updateContactDetail.action";
constexpr const char* kDelete = "/user/deleteContact.action";

// What the opener of the list or a form was told.
struct Opener : KXPassengerDelegate {
    // One inner list per call, so comparing the whole vector also proves that the opener was told
    // exactly once.
    std::vector<std::vector<std::string>> handedBack;
    std::vector<std::string> saved;
    void didSelectPassengers(const std::vector<std::shared_ptr<KXPassengers>>& picks) override {
        std::vector<std::string> names;
        // Names are copied out at once, so later changes to the shared records cannot alter what
        // was noted.
        for (const auto& p : picks) names.push_back(p->name.value_or(""));
        handedBack.push_back(names);
    }
    void didUpdateWithPassenger(const std::shared_ptr<KXPassengers>& p) override {
        saved.push_back(p->name.value_or(""));
    }
};

// A pick as an opener would hand it in: id, name and the selected mark, with no certificate
// number.
std::shared_ptr<KXPassengers> traveller(const std::string& id, const std::string& name) {
    auto p = KXPassengers::create();
    p->passengerId = id;
    p->name = name;
    p->isSelected = true;
    return p;
}
}  // namespace

// The traveller list in its three modes and the add and edit forms, against the sandbox's travellers
// of member 100861: 张伟 (7001), 王芳 (7002), 张乐乐 (7003), 陈思远 (7004, passport), 刘洋 (7005, no number).
class TravellerScreensTest : public AppTestEnv {
protected:
    std::shared_ptr<Opener> opener = std::make_shared<Opener>();
    std::shared_ptr<KXPassengerListViewController> list;

    // The add form leads to the card type list, which belongs to the membership screens, so
    // registering the traveller screens alone is not enough.
    void SetUp() override {
        AppTestEnv::SetUp();
        registerTravellerScreens();
        registerMembershipScreens();
        registerFlightScreens();
    }

    // Type 1 manages travellers, 2 picks flight passengers and 3 picks hotel guests. The mode,
    // limit and picks are set before the push, so they are in place when the page loads. A plain
    // controller lies underneath, which is why a stack of one means that the list has closed. The
    // default limit of 1000 is far above the five travellers listed.
    void open(int32_t type, std::vector<std::shared_ptr<KXPassengers>> picks = {}, int64_t max = 1000,
              bool waitLoaded = true) {
        show(KXCustomNavItemViewController::create());
        list = KXPassengerListViewController::create();
        list->type = type;
        list->max = max;
        list->selectPassengers = std::move(picks);
        list->delegate = opener;
        nav->pushViewController(list, false);
        if (waitLoaded) ASSERT_TRUE(untilSettled([&] { return !list->isLoading && loadingDone(); }));
    }
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        // Row 0 is the add row, so travellers start at row 1 and an empty list still has one row.
        // A tick after the name marks a checked cell.
        for (int r = 1; r < list->tableView->numberOfRowsInSection(0); ++r) {
            auto cell = std::dynamic_pointer_cast<KXPassengerListCell>(list->tableView->cellForRowAtIndexPath({0, r}));
            out.push_back(cell->textLabel()->text() + (cell->isCheck() ? "✓" : ""));
        }
        return out;
    }
    // Names in the list's own pick order, which can differ from the order of the rows.
    std::vector<std::string> picks() {
        std::vector<std::string> out;
        for (const auto& p : list->selectPassengers) out.push_back(p->name.value_or(""));
        return out;
    }
    // Counts as the table does: 0 is the add row and 1 the first traveller.
    void tapRow(int r) {
        list->tableView->userSelectRow({0, r});
        driver().wait(0.5);
    }
    // Waits for a form of this type to reach the top. It returns null if none does, so callers
    // assert on the result before using it.
    template <class Form>
    std::shared_ptr<Form> form() {
        EXPECT_TRUE(untilSettled([&] { return top<Form>() != nullptr; }));
        return top<Form>();
    }
    std::string shownValue(const std::string& testId) {
        auto v = std::dynamic_pointer_cast<ui::Label>(driver().findByTestId(testId));
        return v ? v->text() : "<none>";
    }
};

TEST_F(TravellerScreensTest, ManagesTheMembersTravellers) {
    signIn("100861");
    open(1);
    EXPECT_EQ(list->title(), "常用旅客");
    EXPECT_EQ(rows(), (std::vector<std::string>{"张伟", "王芳", "张乐乐", "陈思远", "刘洋"}));
    EXPECT_TRUE(driver().findByText("新增旅客"));
    EXPECT_FALSE(driver().findByTestId("passenger-done"));
    // A row opens its edit form on a copy, in the managing mode with the delete button.
    tapRow(2);
    auto edit = form<KXEidtPassengerViewController>();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->title(), "编辑常用旅客");
    // Row 2 is passengers[1], because the add row shifts the table by one. The form must hold
    // another object, or typing would change the list before a save.
    EXPECT_NE(edit->passenger, list->passengers[1]);
    // An identity card needs three rows; the passport holder's form further down has six.
    EXPECT_EQ(edit->tableView->numberOfRowsInSection(0), 3);
    EXPECT_TRUE(driver().findByTestId("traveller-delete"));
}

TEST_F(TravellerScreensTest, AnEmptyListIsAskedForThreeTimesThenTheMemberIsTold) {
    signIn("100862");
    auto b = traveller("9001", "赵敏");
    open(2, {b});
    // A successful but empty reply is asked for again, up to three requests in all, before the
    // toast appears.
    EXPECT_EQ(requestCount(kList), 3u);
    EXPECT_EQ(toastText(), "您还没有添加过常用旅客信息哦!");
    EXPECT_EQ(list->tableView->numberOfRowsInSection(0), 1);
    EXPECT_FALSE(hubShowing());
    // Handing back returns the opener's picks unchanged.
    ASSERT_TRUE(tapId("passenger-done"));
    ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 1; }));
    // With no list to compare against, the pick is not dropped, although a loaded list would drop
    // a traveller it does not contain.
    EXPECT_EQ(opener->handedBack, (std::vector<std::vector<std::string>>{{"赵敏"}}));
}

TEST_F(TravellerScreensTest, LoadFailuresAreAskedAgainUnlessTheServerSaysThereAreNone) {
    signIn("100861");
    // A failure with code 1 is the server's "none": told at once.
    server->script(kList, sandbox::Scripted::reply("1", "暂无常用旅客"), 1);
    open(1);
    EXPECT_EQ(requestCount(kList), 1u);
    EXPECT_EQ(toastText(), "您还没有添加过常用旅客信息哦!");
    // Clears the toast, so the first load's message does not linger into the second.
    ui::Hud::hideAll();
    // Other failures are asked again; the third try's list is taken.
    server->script(kList, sandbox::Scripted::http(500), 1);
    server->script(kList, sandbox::Scripted::raw("not json"), 1);
    open(1);
    // The count runs on from the first load: 1, then the 500, the unreadable body and the good
    // list make 4.
    EXPECT_EQ(requestCount(kList), 4u);
    EXPECT_EQ(rows().size(), 5u);
    EXPECT_FALSE(hubShowing());
}

TEST_F(TravellerScreensTest, PicksFollowTheServersOrderAndDropTravellersItNoLongerLists) {
    signIn("100861");
    open(2, {traveller("7002", "王芳"), traveller("7001", "张伟"), traveller("7777", "已删除")});
    EXPECT_EQ(list->title(), "选择乘机人");
    // The opener gave 王芳 first, but after loading the picks stand in the server's order and the
    // unknown 7777 is gone.
    EXPECT_EQ(picks(), (std::vector<std::string>{"张伟", "王芳"}));
    EXPECT_EQ(rows(), (std::vector<std::string>{"张伟✓", "王芳✓", "张乐乐", "陈思远", "刘洋"}));
    tapRow(4);  // 陈思远
    // A pick made by tapping goes to the end, and the earlier ones keep their places.
    EXPECT_EQ(picks(), (std::vector<std::string>{"张伟", "王芳", "陈思远"}));
    tapRow(1);  // 张伟 again: unpicked
    EXPECT_EQ(picks(), (std::vector<std::string>{"王芳", "陈思远"}));
    // A traveller without a certificate number cannot fly.
    tapRow(5);
    EXPECT_EQ(alertMessage(), "请填写证件号");
    EXPECT_EQ(picks(), (std::vector<std::string>{"王芳", "陈思远"}));
    driver().answerAlert("知道了");
    // The back item hands the picks back as the bar button does.
    list->backToRootViewController();
    ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 1; }));
    EXPECT_EQ(opener->handedBack, (std::vector<std::vector<std::string>>{{"王芳", "陈思远"}}));
}

TEST_F(TravellerScreensTest, AtTheLimitANewPickReplacesTheMostRecentOne) {
    signIn("100861");
    // The limit of 2 is already reached by the picks handed in.
    open(3, {traveller("7001", "张伟"), traveller("7002", "王芳")}, 2);
    EXPECT_EQ(list->title(), "选择入住人");
    tapRow(3);  // 张乐乐
    // 王芳, the last pick, gives way to 张乐乐, while 张伟 stays. Her row loses its tick as well.
    EXPECT_EQ(picks(), (std::vector<std::string>{"张伟", "张乐乐"}));
    EXPECT_EQ(rows()[1], "王芳");
    tapRow(1);
    // Tapping a picked row at the limit only removes it, which leaves one place free; the next
    // pick therefore replaces nobody.
    EXPECT_EQ(picks(), (std::vector<std::string>{"张乐乐"}));
    // Guests need no certificate number.
    tapRow(5);
    EXPECT_EQ(picks(), (std::vector<std::string>{"张乐乐", "刘洋"}));
}

TEST_F(TravellerScreensTest, AGuestIsAddedByNameAlone) {
    signIn("100861");
    open(3);
    EXPECT_TRUE(driver().findByText("新增入住人"));
    ASSERT_TRUE(tapId("guest-add"));
    // Gives a request time to go out, so the zero below means that the empty name was held back.
    driver().wait(0.5);
    EXPECT_EQ(requestCount(kAdd), 0u);
    fill("姓名", "周杰");
    ASSERT_TRUE(tapId("guest-add"));
    // The field is emptied on the tap itself, without waiting for the server to accept the name.
    EXPECT_EQ(list->nameField->text(), "");
    ASSERT_TRUE(untilSettled([&] { return rows().size() == 6; }));
    EXPECT_EQ(rows().back(), "周杰");
    EXPECT_EQ(sent(kAdd, "realName"), "周杰");
    EXPECT_FALSE(sentHas(kAdd, "certificateCode"));
    // A refused add is told; the list stays as it was.
    server->script(kAdd, sandbox::Scripted::reply("300", "常用旅客最多保存50位"), 1);
    fill("姓名", "林青");
    ASSERT_TRUE(tapId("guest-add"));
    ASSERT_TRUE(untilSettled([&] { return toastText() == "常用旅客最多保存50位"; }));
    EXPECT_EQ(rows().size(), 6u);
}

TEST_F(TravellerScreensTest, TheAddFormChecksBeforeItSaves) {
    signIn("100861");
    open(1);
    tapRow(0);
    auto add = form<KXAddPassengerViewController>();
    ASSERT_TRUE(add);
    EXPECT_EQ(add->tableView->numberOfRowsInSection(0), 3);
    struct Case {
        const char* name;
        const char* number;
        const char* toast;
    };
    // The name is checked before the number: the second case has a full identity number and still
    // hears about the name. The third gets past the name, and "123" fails as an identity number.
    const Case cases[] = {
        {"", "", "请填写姓名"},
        {"", "440304198706210027", "请填写姓名"},
        {"孙丽", "123", "请填写有效身份证"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toast);
        // The first two cases expect the same text, so an old toast left up could pass for a new
        // one.
        ui::Hud::hideAll();
        add->nameField->setText(c.name);
        add->numberField->setText(c.number);
        ASSERT_TRUE(tapId("traveller-save"));
        EXPECT_EQ(toastText(), c.toast);
    }
    // Another document grows the form to six rows and keeps the typed number; it asks for a birth date.
    ASSERT_TRUE(tapId("traveller-cardtype-row"));
    auto types = form<KXCardTypeListViewController>();
    ASSERT_TRUE(types);
    ASSERT_TRUE(untilSettled([&] { return types->cardList.size() > 1 && loadingDone(); }));
    ASSERT_TRUE(tapText("护照"));
    // The same form object must come back, which is what keeps the typed name and number.
    ASSERT_TRUE(untilSettled([&] { return top<KXAddPassengerViewController>() == add; }));
    EXPECT_EQ(add->tableView->numberOfRowsInSection(0), 6);
    EXPECT_EQ(shownValue("traveller-cardtype"), "护照");
    EXPECT_EQ(add->numberField->text(), "123");
    ui::Hud::hideAll();
    ASSERT_TRUE(tapId("traveller-save"));
    // As a passport number "123" is accepted, so the next gap, the birth date, is reported.
    EXPECT_EQ(toastText(), "请填写出生日期");
    add->numberField->setText("");
    ui::Hud::hideAll();
    ASSERT_TRUE(tapId("traveller-save"));
    // With both the number and the birth date missing, the number is reported first.
    EXPECT_EQ(toastText(), "证件号码不能为空");
    EXPECT_EQ(requestCount(kAdd), 0u);
    // With a birth date the save carries sex "M" and nationality "1" unless changed.
    add->numberField->setText("G87654321");
    // Hands the date to the form directly, as its date picker would on a choice.
    add->didSelectDate(*dateFromString(std::string("1992-08-16")));
    ASSERT_TRUE(tapId("traveller-save"));
    ASSERT_TRUE(untilSettled([&] { return top<KXPassengerListViewController>() == list; }));
    EXPECT_EQ(sent(kAdd, "sex"), "M");
    EXPECT_EQ(sent(kAdd, "country"), "1");
    EXPECT_EQ(sent(kAdd, "birthday"), "1992-08-16");
    EXPECT_EQ(sent(kAdd, "certificateCode"), "02");
    EXPECT_EQ(rows().back(), "孙丽");
}

TEST_F(TravellerScreensTest, AFailedAddIsToldAndTheFormKeepsItsEntries) {
    signIn("100861");
    open(2);
    tapRow(0);
    auto add = form<KXAddPassengerViewController>();
    ASSERT_TRUE(add);
    EXPECT_EQ(add->title(), "编辑乘机人");
    add->nameField->setText("孙丽");
    add->numberField->setText("440304198706210027");
    // Only the first save is refused; the second tap below sends the same entries and goes
    // through.
    server->script(kAdd, sandbox::Scripted::reply("300", "身份证号码已存在"), 1);
    ASSERT_TRUE(tapId("traveller-save"));
    ASSERT_TRUE(untilSettled([&] { return alertShown(); }));
    EXPECT_EQ(alertMessage(), "身份证号码已存在");
    EXPECT_EQ(top<KXAddPassengerViewController>(), add);
    EXPECT_EQ(add->nameField->text(), "孙丽");
    // The flag has to drop after a failure, as the form stays open for another try.
    EXPECT_FALSE(add->isAdding);
    // An identity card save leaves sex out, whereas the passport save in the test before sends
    // "M".
    EXPECT_FALSE(sentHas(kAdd, "sex"));
    driver().answerAlert("确定");
    ASSERT_TRUE(tapId("traveller-save"));
    ASSERT_TRUE(untilSettled([&] { return top<KXPassengerListViewController>() == list; }));
    EXPECT_EQ(rows().back(), "孙丽");
}

TEST_F(TravellerScreensTest, AnEditedTravellerReplacesItsRowAndAFailedSaveKeepsTheForm) {
    signIn("100861");
    open(2, {traveller("7002", "王芳")});
    // These ids count travellers from zero without the add row, so 1 is 王芳, who sits in table row
    // 2.
    ASSERT_TRUE(tapId("passenger-edit-1"));
    auto edit = form<KXEidtPassengerViewController>();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->nameField->text(), "王芳");
    edit->nameField->setText("");
    ASSERT_TRUE(tapId("traveller-save"));
    EXPECT_EQ(toastText(), "请填写姓名");
    edit->nameField->setText("王芳芳");
    server->script(kUpdate, sandbox::Scripted::http(500), 1);
    ASSERT_TRUE(tapId("traveller-save"));
    ASSERT_TRUE(untilSettled([&] { return !edit->isSaving && loadingDone(); }));
    EXPECT_EQ(top<KXEidtPassengerViewController>(), edit);
    EXPECT_FALSE(toastText().empty());
    // The failed save leaves the old name in the list, even though the form already holds the new
    // one.
    EXPECT_EQ(rows()[1], "王芳✓");
    ASSERT_TRUE(tapId("traveller-save"));
    ASSERT_TRUE(untilSettled([&] { return top<KXPassengerListViewController>() == list; }));
    EXPECT_EQ(sent(kUpdate, "contactId"), "7002");
    EXPECT_EQ(sent(kUpdate, "realName"), "王芳芳");
    EXPECT_FALSE(sentHas(kUpdate, "sex"));
    // The saved traveller keeps both her place and her tick, and the pick itself takes the new
    // name, so the opener would not be handed the old one.
    EXPECT_EQ(rows(), (std::vector<std::string>{"张伟", "王芳芳✓", "张乐乐", "陈思远", "刘洋"}));
    EXPECT_EQ(picks(), (std::vector<std::string>{"王芳芳"}));
}

TEST_F(TravellerScreensTest, DeletingRemovesTheTravellerAndAFailedDeleteSaysSo) {
    signIn("100861");
    open(1);
    tapRow(4);  // 陈思远, passport: six rows
    auto edit = form<KXEidtPassengerViewController>();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->tableView->numberOfRowsInSection(0), 6);
    // The country appears as a name, although the record holds a code.
    EXPECT_EQ(shownValue("traveller-country"), "中国");
    EXPECT_EQ(shownValue("traveller-birthday"), "1979-11-02");
    server->script(kDelete, sandbox::Scripted::reply("300", "常用旅客不存在"), 1);
    ASSERT_TRUE(tapId("traveller-delete"));
    ASSERT_TRUE(untilSettled([&] { return toastText() == "常用旅客不存在"; }));
    EXPECT_EQ(top<KXEidtPassengerViewController>(), edit);
    // The row goes only after the server agrees; a refusal leaves all five and keeps the form
    // open.
    EXPECT_EQ(rows().size(), 5u);
    ASSERT_TRUE(tapId("traveller-delete"));
    ASSERT_TRUE(untilSettled([&] { return top<KXPassengerListViewController>() == list; }));
    EXPECT_EQ(sent(kDelete, "contactId"), "7004");
    EXPECT_EQ(rows(), (std::vector<std::string>{"张伟", "王芳", "张乐乐", "刘洋"}));
}

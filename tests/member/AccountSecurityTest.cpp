/*
 * Drives three member pages, account security, the personal data form and the profile page,
 * through real taps and typing against a sandbox server whose replies can be scripted per path.
 * Both fixtures build on MemberPagesTestEnv: a test signs a member in, shows a page, waits for it
 * to settle, then compares what is drawn with what the server received and what KXUserInfo holds.
 * Scripts go in before the page or tap that sends the request. Tables of cases share one server
 * and often one page, so each pass clears its alerts, indicators or counts before the next, or
 * counts relative to a value taken first.
 */
#include "member/MemberPagesTestEnv.h"

#include "HttpKit/Login/KXSignoutRequest.h"
#include "HttpKit/User/KXGetPersonRequest.h"
#include "HttpKit/User/KXUserUpdateInfoReq.h"
#include "account/KXLoginV2RadioCell.h"
#include "account/KXRealnameConfirmViewController.h"
#include "address/KXDeliveryAddressViewController.h"
#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "kit/AppShell.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/loading/KXNullView.h"
#include "member/KXAccoutSecurityViewController.h"
#include "member/KXMyInformationViewController.h"
#include "member/KXPersonViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "sandbox/lib/Scripted.h"
#include "traveller/KXPassengerListViewController.h"

namespace {
constexpr const char* kPersonPath = "/user/queryUserInfo.action";
constexpr const char* kUpdatePath = "/user/updateUserInfo.action";

// A row that yields no cell is skipped, so a missing cell shows up as a shorter list when the
// result is compared with the expected titles.
std::vector<std::string> drawnRows(const ui::TableView& table, int section) {
    std::vector<std::string> titles;
    for (int r = 0; r < table.numberOfRowsInSection(section); ++r)
        if (auto cell = table.cellForRowAtIndexPath({section, r})) titles.push_back(cell->textLabel()->text());
    return titles;
}
}  // namespace

class AccountSecurityTest : public MemberPagesTestEnv {
protected:
    std::shared_ptr<KXAccoutSecurityViewController> security;
    // Edits a copy of the server's record and puts it back before signing in, so the session
    // starts with the changed type and verification already on the server. The id must be one the
    // server knows, because the lookup is dereferenced unchecked.
    void setMember(const std::string& id, const std::string& type, const std::string& verified) {
        auto record = *server->member(id);
        record["userType"] = type;
        record["idAuthentication"] = verified;
        server->members().put(record);
        signIn(id);
    }
    // Returns once the first refresh is over, so a test that needs to see the page during that
    // refresh has to create and show it itself. A failed ASSERT leaves this helper, not the
    // calling test.
    void open() {
        security = KXAccoutSecurityViewController::create();
        show(security);
        ASSERT_TRUE(untilSettled(loadingDone));
    }
};

TEST_F(AccountSecurityTest, RowsFollowTypeAndRealName) {
    struct Case {
        const char* type;
        const char* verified;
        std::vector<std::string> rows;
    };
    // The second row depends on the type: "0" has 我的名片, "2" has 我的员工 and "21" has neither, which
    // moves 修改密码 up from index 2 to index 1. Verification alone does not remove 实名登记: the type "0"
    // member with "1" loses the row, the type "21" member with "1" keeps it.
    const Case cases[] = {
        {"0", "1", {"个人资料", "我的名片", "修改密码", "添加旅客", "管理地址"}},
        {"2", "0", {"个人资料", "我的员工", "修改密码", "添加旅客", "管理地址", "实名登记"}},
        {"21", "1", {"个人资料", "修改密码", "添加旅客", "管理地址", "实名登记"}},
    };
    // The page of the last case stays open after the loop and the password check below taps it, so
    // the type "21" case has to remain last.
    for (const Case& c : cases) {
        setMember("100861", c.type, c.verified);
        open();
        EXPECT_EQ(drawnRows(*security->tableview, 0), c.rows) << c.type;
        EXPECT_EQ(drawnRows(*security->tableview, 1), std::vector<std::string>{"退出账号"});
        EXPECT_EQ(driver().drawnTextFault("退出账号"), "");
    }
    // The second row of a type-21 member opens the password change.
    security->tableview->userSelectRow({0, 1});
    // Two controllers on the stack mean the security page plus the one the tap pushed.
    ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 2; }));
    EXPECT_EQ(nav->viewControllers().back()->title(), "修改密码");
}

TEST_F(AccountSecurityTest, EachRowOpensItsPage) {
    // An unverified type "0" member has the longest list, six rows, so one pass reaches each kind
    // of page this type can open.
    setMember("100861", "0", "0");
    open();
    const std::vector<std::string> rows = drawnRows(*security->tableview, 0);
    // An ASSERT, because the loop below picks its checks by row index; with another order it would
    // test the wrong pages.
    ASSERT_EQ(rows, (std::vector<std::string>{"个人资料", "我的名片", "修改密码", "添加旅客", "管理地址", "实名登记"}));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        SCOPED_TRACE(rows[r]);
        security->tableview->userSelectRow({0, r});
        ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 2; }));
        auto page = nav->viewControllers().back();
        if (r == 0) {
            // The cast proves which page was pushed, and the check after it that the stored record
            // was handed over with it.
            auto form = std::dynamic_pointer_cast<KXMyInformationViewController>(page);
            ASSERT_TRUE(form);
            EXPECT_TRUE(form->userInfo);
        } else if (r == 3) {
            auto travellers = std::dynamic_pointer_cast<KXPassengerListViewController>(page);
            ASSERT_TRUE(travellers);
            // The row must open the list in this mode; the page class alone would not show a wrong
            // type.
            EXPECT_EQ(travellers->type, 1);
        } else if (r == 4) {
            auto addresses = std::dynamic_pointer_cast<KXDeliveryAddressViewController>(page);
            ASSERT_TRUE(addresses);
            EXPECT_EQ(addresses->type, 2);
        }
        // The traveller list names itself after what it holds.
        if (r > 1) EXPECT_EQ(page->title(), r == 3 ? std::string("常用旅客") : rows[r]);
        nav->popViewController(false);
        // The next pass waits for a stack of two, so this one has to be back at one first.
        // Otherwise that wait would end at once on the page just left.
        ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 1 && loadingDone(); }));
    }
}

TEST_F(AccountSecurityTest, TheRealNameRowGoesOnceTheServerSaysSo) {
    setMember("100861", "0", "1");
    // Until the first refresh answers, the row shows.
    server->script(kPersonPath, sandbox::Scripted::delayed(std::chrono::milliseconds(300)), 1);
    // Built by hand instead of through open(), which would wait out the 300 ms delay and miss the
    // state before the answer.
    security = KXAccoutSecurityViewController::create();
    show(security);
    // Six rows are the five permanent ones plus 实名登记. The server already holds "1" for this
    // member, so the drop to five further down comes from the refresh answer.
    EXPECT_EQ(security->tableview->numberOfRowsInSection(0), 6);
    ASSERT_TRUE(untilSettled(loadingDone));
    EXPECT_EQ(security->tableview->numberOfRowsInSection(0), 5);

    // A refused refresh tells the server's suggestion and keeps the rows.
    server->script(kPersonPath, sandbox::Scripted::withJson({{"status", "300"}, {"suggestMsg", "请稍后再试"}}), 1);
    // Asks again on the page already showing, so the row count afterwards tells whether a refusal
    // disturbed it.
    security->updateUserInfo();
    ASSERT_TRUE(untilSettled(loadingDone));
    EXPECT_EQ(toastText(), "请稍后再试");
    EXPECT_EQ(security->tableview->numberOfRowsInSection(0), 5);
}

TEST_F(AccountSecurityTest, AFailedRefreshKeepsTheRowsAndSaysOnlyWhatTheServerSaid) {
    setMember("100861", "0", "1");
    open();
    struct Case {
        const char* name;
        sandbox::Scripted script;
        std::string toast;
        // When set, the loop takes its script from timedOut() and the empty one in the table goes
        // unused.
        bool late = false;
    };
    const Case cases[] = {
        {"500", sandbox::Scripted::http(500), ""},
        {"time-out", {}, "", true},
        {"not JSON", sandbox::Scripted::raw("<html>"), ""},
        {"array", sandbox::Scripted::withJson(nlohmann::ordered_json::array({1})), ""},
        {"dropped", sandbox::Scripted::drop(), ""},
        {"status 0", sandbox::Scripted::withJson({{"status", "0"}, {"suggestMsg", "系统繁忙"}}), "系统繁忙"},
        {"-1", sandbox::Scripted::reply("-1", "您的账号已在其他设备登录"), ""},
        {"918", sandbox::Scripted::reply("918", "x"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->script(kPersonPath, c.late ? timedOut(kPersonPath) : c.script, 1);
        // Read from the first character of the case name: "-1" and "918" match, "500" and "status
        // 0" do not. A new case whose name starts with '-' or '9' would be taken as centrally
        // handled too.
        bool central = c.name[0] == '-' || c.name[0] == '9';
        security->updateUserInfo();
        // Central cases are not held to loadingDone() here, since their indicator is checked by
        // centralDismissed() below. The in-flight check applies to both kinds, so the rows are not
        // compared before the reply has been dealt with.
        ASSERT_TRUE(untilSettled([&] { return (central || loadingDone()) && !security->getUserInfoReq->inFlight(); }));
        endTimeOuts();
        // Of these replies only "status 0" has its text shown. The "-1" reply carries a message as
        // well, yet this page must not toast it.
        EXPECT_EQ(toastText(), c.toast);
        EXPECT_EQ(drawnRows(*security->tableview, 0),
                  (std::vector<std::string>{"个人资料", "我的名片", "修改密码", "添加旅客", "管理地址"}));
        if (central)
            EXPECT_TRUE(centralDismissed());
        else
            EXPECT_FALSE(hubShowing());
        // Leaves nothing on screen for the next pass: the 系统繁忙 of "status 0" must not be read as
        // the toast of "-1", which expects none.
        ui::Hud::hideAll();
    }
}

TEST_F(AccountSecurityTest, SignOutEndsSignedOutWhateverTheReply) {
    struct Case {
        const char* name;
        // Without a value nothing is scripted and the server gives its ordinary answer.
        std::optional<sandbox::Scripted> fault;
        // Requests expected from two quick taps, which is one in each case, failed replies
        // included.
        size_t requests;
        bool central = false;  // answered by the app, which takes the indicator down itself
    };
    const Case cases[] = {
        {"answered", std::nullopt, 1},
        {"no network", sandbox::Scripted::drop(), 1},
        {"signed in elsewhere", sandbox::Scripted::reply("-1", "x"), 1, true},
        {"not a paid member", sandbox::Scripted::reply("918", "x"), 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        signIn("100861");
        int signedOut = 0;
        // Stands in for the app's shell: it counts the end of the sign-out and clears the login
        // flag, which the test reads afterwards. The count shows that two taps finish the sign-out
        // once, not twice.
        struct Shell : AppShell {
            int* count;
            explicit Shell(int* n) : count(n) {}
            void logoutFinished() override {
                ++*count;
                fnd::UserDefaults::standard().setBool(kIsLogin, false);
            }
        };
        AppShell::setShared(std::make_shared<Shell>(&signedOut));
        // A page beneath the security page gives the sign-out something to return to; the stack
        // falling from two to one is the signal waited for below.
        auto root = KXMallViewBaseController::create();
        show(root);
        security = KXAccoutSecurityViewController::create();
        nav->pushViewController(security, false);
        ASSERT_TRUE(untilSettled(loadingDone));
        // Requests add up over the cases, so each case is measured from its own starting count.
        size_t before = requestCount("/user/userLogout.action");
        if (c.fault) server->script("/user/userLogout.action", *c.fault, 1);
        security->tableview->userSelectRow({1, 0});
        security->tableview->userSelectRow({1, 0});  // a second tap while the first is on its way
        ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 1; }));
        EXPECT_EQ(signedOut, 1);
        EXPECT_FALSE(fnd::UserDefaults::standard().boolean(kIsLogin));
        EXPECT_EQ(requestCount("/user/userLogout.action"), before + c.requests);
        if (c.central) {
            centralDismissed();  // the app takes the indicator down itself
        } else {
            EXPECT_FALSE(hubShowing());
        }
        // The shell holds a pointer to signedOut, which ends with this pass, so it must be taken
        // out of use before then.
        AppShell::setShared(nullptr);
        ui::Hud::hideAll();
    }
}

class PersonalDataTest : public MemberPagesTestEnv {
protected:
    std::shared_ptr<KXMyInformationViewController> form;
    // Needs a signed-in member, because the stored record is dereferenced for the verification
    // state. The record is handed over before the form is shown, so the fields have values to
    // start from.
    void open() {
        form = KXMyInformationViewController::initWithAuthType(KXUserInfo::getUserInfo()->idAuthentication);
        form->userInfo = KXUserInfo::getUserInfo();
        show(form);
    }
    // Looks the field up afresh on each call and gives null when none with the tag is on screen.
    std::shared_ptr<ui::TextField> nickField() {
        for (auto& f : driver().findAll<ui::TextField>())
            if (f->tag == KXMyInformationViewController::kNickNameTag) return f;
        return nullptr;
    }
    // Replaces the text as a user would: a tap for focus, one backspace at a time until the field
    // is empty, then typing. An empty text leaves the field cleared, and the keyboard is not
    // dismissed here in either case.
    void setNick(const std::string& text) {
        auto field = nickField();
        ASSERT_TRUE(field);
        ASSERT_TRUE(driver().tap(*field));
        while (field->hasText()) field->deleteBackward();
        if (!text.empty()) ASSERT_TRUE(driver().typeText(text));
    }
};

TEST_F(PersonalDataTest, NicknameRule) {
    struct Case {
        std::string nick;
        const char* message;  // "" when accepted
    };
    // The limit counts width, not characters: fifteen Chinese characters pass and sixteen fail,
    // while thirty Latin letters pass and thirty-one fail, so two letters weigh as much as one
    // Chinese character. Blanks count as content, so three spaces are not an empty nickname.
    const Case cases[] = {
        {"", "昵称不能为空"},
        {"一二三四五六七八九十一二三四五", ""},
        {"一二三四五六七八九十一二三四五六", "昵称长度不能超过15位"},
        {std::string(30, 'a'), ""},
        {std::string(31, 'a'), "昵称长度不能超过15位"},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        auto problem = KXMyInformationViewController::nickNameProblem(c.nick);
        EXPECT_EQ(problem.value_or(""), c.message) << c.nick;
    }
}

TEST_F(PersonalDataTest, SavingSendsNicknameAndSexAndStoresThem) {
    signIn("100861");
    open();
    EXPECT_EQ(driver().drawnTextFault("8800100861"), "");
    EXPECT_EQ(driver().drawnTextFault("身份证"), "");
    EXPECT_FALSE(driver().findByTestId("myinfo-realname")) << "a verified member sees no prompt";
    // A blank nickname is sent as typed; 女 sends "0".
    setNick("   ");
    auto radio = driver().find<KXLoginV2RadioCell>();
    ASSERT_TRUE(radio);
    // The right-hand choice is 女, which has to arrive as "0".
    ASSERT_TRUE(driver().tap(*radio->right));
    ASSERT_TRUE(tapText("保  存"));
    ASSERT_TRUE(untilSettled([&] { return requestCount(kUpdatePath) == 1 && loadingDone(); }));
    auto sentReq = server->lastRequest(kUpdatePath);
    EXPECT_EQ(sentReq->field("nickName"), "   ");
    EXPECT_EQ(sentReq->field("sex"), "0");
    EXPECT_EQ(sentReq->field("userId"), "100861");
    EXPECT_FALSE(sentReq->dataIsJson) << "beside the envelope, not in its data";
    // The request calls the value sex, while the stored record and the server's both keep it as
    // gender; all three must agree after one save.
    EXPECT_EQ(KXUserInfo::getUserInfo()->gender, "0");
    EXPECT_EQ(KXUserInfo::getUserInfo()->nickName, "   ");
    EXPECT_EQ(server->member("100861")->value("gender", ""), "0");
}

// The longest nickname the rule takes, fifteen Chinese characters, reads whole on both screens
// once typed: on a second line of its field, the form's other values whole beside it.
TEST_F(PersonalDataTest, TheLongestNicknameReadsWholeOnceTyped) {
    const std::string nick = "王经理华南区采购部副总经理助理";
    // Guards the sample itself: were it over the limit, the layout checks below would say nothing
    // about a nickname the form accepts.
    ASSERT_EQ(KXMyInformationViewController::nickNameProblem(nick), std::nullopt);
    for (const gfx::Size& screen : kScreens) {
        SCOPED_TRACE(screen.width);
        reopenOn(screen);
        signIn("200501");
        open();
        setNick(nick);
        // Ends the typing first, so the text is judged as it stands in the form at rest, with the
        // keyboard gone.
        form->view()->endEditing(true);
        driver().wait(0.5);
        EXPECT_EQ(nickField()->text(), nick);
        EXPECT_EQ(driver().drawnTextFault(nick), "");
        EXPECT_EQ(driver().checkScreenText(), std::vector<std::string>{});
    }
}

// While the nickname is typed, 保存 and the field stand above the keyboard on both screens and take
// the tap there; with the keyboard gone the button is back where it was laid.
TEST_F(PersonalDataTest, SaveStandsAboveTheKeyboardWhileTheNicknameIsTyped) {
    for (const gfx::Size& screen : kScreens) {
        SCOPED_TRACE(screen.width);
        reopenOn(screen);
        signIn("100861");
        open();
        // Converts to window coordinates, because the button, the field and the keyboard can only
        // be compared in one common space.
        auto inWindow = [](const ui::View& v) { return v.convertRectTo(v.bounds(), nullptr); };
        // Taken before any typing, as the resting place the button must return to.
        const gfx::Rect laid = inWindow(*form->saveBtn);
        setNick("小张");
        ASSERT_TRUE(ui::Keyboard::shared().isVisible());
        const double keyboardTop = ui::Keyboard::shared().frame().y();
        EXPECT_DOUBLE_EQ(keyboardTop, screen.height - 216);
        // A precondition: if the button already lay clear of the keyboard, the checks below would
        // pass without it having moved.
        EXPECT_GT(laid.maxY(), keyboardTop) << "laid where the keyboard comes";
        for (const ui::View* v :
             {static_cast<ui::View*>(form->saveBtn.get()), static_cast<ui::View*>(nickField().get())}) {
            gfx::Rect r = inWindow(*v);
            EXPECT_LE(r.maxY(), keyboardTop);
            // The lower bound keeps the views from being pushed too far up while they make room;
            // both must lie between 64 and the keyboard's top edge.
            EXPECT_GE(r.y(), 64);
        }
        // The table has to shrink along with the move, or the raised button would cover its last
        // rows.
        EXPECT_LE(inWindow(*form->tableView).maxY(), inWindow(*form->saveBtn).y());
        EXPECT_EQ(driver().drawnTextFault("保  存"), "");

        form->view()->endEditing(true);
        driver().wait(0.5);
        EXPECT_EQ(inWindow(*form->saveBtn), laid);

        // Typing again brings the keyboard back, so this save is tapped at the raised position.
        setNick("小张");
        ASSERT_TRUE(tapText("保  存"));
        // Waits for either outcome, so a refusal ends the wait at once and its alert text is
        // printed with the failure.
        ASSERT_TRUE(until([&] { return toastText() == "保存成功" || alertShown(); }));
        EXPECT_EQ(toastText(), "保存成功") << alertMessage();
        EXPECT_EQ(server->member("100861")->value("nickName", ""), "小张");
    }
}

// Saved as it opened, the form sends back the sex on record: 王芳's is female.
TEST_F(PersonalDataTest, SavingWithoutTouchingTheSexKeepsTheOneOnRecord) {
    signIn("200501");
    open();
    ASSERT_TRUE(tapText("保  存"));
    ASSERT_TRUE(until([&] { return toastText() == "保存成功" || alertShown(); }));
    EXPECT_EQ(toastText(), "保存成功") << alertMessage();
    // Checks the value sent as well as the one kept: a form that opened with the wrong choice
    // would overwrite the record without the user touching it.
    EXPECT_EQ(server->lastRequest(kUpdatePath)->field("sex"), "0");
    EXPECT_EQ(server->member("200501")->value("gender", ""), "0");
}

TEST_F(PersonalDataTest, RefusalsAndFailuresKeepTheForm) {
    signIn("100861");
    open();
    // Cleared and ended: the rule speaks and nothing is sent.
    setNick("");
    ASSERT_TRUE(tapText("保  存"));
    EXPECT_EQ(alertMessage(), "昵称不能为空");
    closeAlert();
    // The count of zero shows that the form applied the rule itself, before any request.
    EXPECT_EQ(requestCount(kUpdatePath), 0u);

    struct Case {
        const char* name;
        sandbox::Scripted script;
        std::optional<std::string> alert;  // none: handled centrally, nothing shown here
        bool late = false;
    };
    const Case cases[] = {
        {"300", sandbox::Scripted::withJson({{"status", "300"}, {"suggestMsg", "昵称含有敏感词"}}), "昵称含有敏感词"},
        {"status 0", sandbox::Scripted::withJson({{"status", "0"}, {"suggestMsg", "系统繁忙"}}), "系统繁忙"},
        // Without a reply the alert has no text to tell.
        {"dropped", sandbox::Scripted::drop(), ""},
        {"500", sandbox::Scripted::http(500), ""},
        {"not JSON", sandbox::Scripted::raw("<html>"), ""},
        {"array", sandbox::Scripted::withJson(nlohmann::ordered_json::array({1})), ""},
        {"time-out", {}, "", true},
        {"-1", sandbox::Scripted::reply("-1", "您的账号已在其他设备登录"), std::nullopt},
        {"918", sandbox::Scripted::reply("918", "x"), std::nullopt},
    };
    // Typed once for all cases. Each failure must leave the form usable, so later passes save the
    // same text again.
    setNick("新名字");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->script(kUpdatePath, c.late ? timedOut(kUpdatePath) : c.script, 1);
        size_t before = requestCount(kUpdatePath);
        ASSERT_TRUE(tapText("保  存"));
        ASSERT_TRUE(tapText("保  存")) << "a second tap while saving sends nothing";
        // The end of loading alone is not enough where an alert is expected, as the alert is read
        // next. For the central cases there is none to wait for.
        ASSERT_TRUE(untilSettled([&] { return !form->isLoading && (!c.alert || alertShown()); }));
        endTimeOuts();
        EXPECT_EQ(requestCount(kUpdatePath), before + 1);
        if (c.alert) {
            EXPECT_EQ(alertMessage(), *c.alert);
            // The alert must be gone before the next pass, whose wait would otherwise be met by
            // this one.
            closeAlert();
            EXPECT_FALSE(hubShowing());
        } else {
            EXPECT_FALSE(alertShown());
            EXPECT_TRUE(centralDismissed());
        }
        EXPECT_EQ(nav->viewControllers().back(), form) << "the form stays";
        EXPECT_EQ(KXUserInfo::getUserInfo()->nickName, "伟哥爱旅行") << "the stored record is untouched";
    }
}

TEST_F(PersonalDataTest, TheServersOwnRefusalCarriesItsSuggestion) {
    signIn("100861");
    // Sent directly, past the form, whose own rule would stop these sixteen characters. This shows
    // that the server enforces the same limit with the same words.
    auto req = KXUserUpdateInfoReq::create();
    req->nickName = "一二三四五六七八九十一二三四五六";
    req->sex = "1";
    auto out = sendAndWait(req);
    ASSERT_TRUE(out->result.response);
    EXPECT_EQ(out->result.response->status, 300);
    EXPECT_EQ(out->result.response->suggestMsg.value_or(""), "昵称长度不能超过15位");
}

TEST_F(PersonalDataTest, RealNamePromptGoesAfterRegistration) {
    signIn("100862");
    open();
    ASSERT_TRUE(tapId("myinfo-realname"));
    ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 2; }));
    auto realName = std::dynamic_pointer_cast<KXRealnameConfirmViewController>(nav->viewControllers().back());
    ASSERT_TRUE(realName);
    // The two fields are found by tag, 101 for the name and 102 for the number, and each is tapped
    // first so that the typing goes to it.
    for (auto [tag, text] : {std::pair{101, "李娜"}, std::pair{102, "440304198503123214"}}) {
        auto field = std::dynamic_pointer_cast<ui::TextField>(realName->tableview->viewWithTag(tag));
        ASSERT_TRUE(field);
        ASSERT_TRUE(driver().tap(*field));
        ASSERT_TRUE(driver().typeText(text));
    }
    ASSERT_TRUE(tapId("realname-confirm"));
    ASSERT_TRUE(until([&] { return toastText() == "实名登记成功"; }));
    driver().wait(3);
    // No tap leads back: the registration page has to leave by itself after its toast. The user
    // query must also have gone out before the prompt is judged.
    ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 1 && requestCount(kPersonPath) > 0; }));
    ASSERT_TRUE(untilSettled(loadingDone));
    // The label stays in the form and is hidden, so the check reads its flag.
    EXPECT_TRUE(form->toConfrmLabel->isHidden());
}

TEST_F(PersonalDataTest, ProfilePage) {
    // Signed out: the empty view says why and nothing is asked.
    auto page = KXPersonViewController::create();
    show(page);
    EXPECT_EQ(driver().drawnTextFault("登录后才可获取个人信息"), "");
    EXPECT_EQ(requestCount(kPersonPath), 0u);

    signIn("100861");
    // A new page is made after signing in, since the one above was shown without a member.
    page = KXPersonViewController::create();
    page->userInfo = KXUserInfo::getUserInfo();
    show(page);
    ASSERT_TRUE(untilSettled(loadingDone));
    EXPECT_EQ(driver().drawnTextFault("8800100861"), "");
    auto row = page->tableview->cellForRowAtIndexPath({0, 4});
    ASSERT_TRUE(row);
    // The expected sentence is built from the stored policy, so the test does not depend on a
    // fixed number of days.
    auto days = KXUserInfo::getUserInfo()->insurancePolicy->expiredDay.value_or("");
    EXPECT_EQ(driver().drawnTextFault("保险还有" + days + "天到期"), "");
    EXPECT_EQ(driver().drawnTextFault("续 保"), "");

    // A failed read says so; a reply without a record says there is none. The policy read fails too
    // (changing nothing), or its answer would show the stored record.
    struct Case {
        const char* name;
        sandbox::Scripted script;
        const char* text;
    };
    // Whether the connection drops, the server errs or it answers with status 300, the text is the
    // same. A 200 reply without a record is a success with nothing in it and gets its own
    // sentence.
    const Case cases[] = {
        {"dropped", sandbox::Scripted::drop(), "个人信息查询失败，请稍后再试"},
        {"500", sandbox::Scripted::http(500), "个人信息查询失败，请稍后再试"},
        {"status 300", sandbox::Scripted::reply("300", "查询失败"), "个人信息查询失败，请稍后再试"},
        {"no record", sandbox::Scripted::withJson({{"status", "200"}}), "您暂无个人详细信息"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both scripts must be in place before the page is shown, because showing it sends the two
        // queries.
        server->script(kPersonPath, c.script, 1);
        server->script("/user/queryMemberInsurance.action", sandbox::Scripted::http(500), 1);
        page = KXPersonViewController::create();
        page->userInfo = KXUserInfo::getUserInfo();
        show(page);
        // The text is waited for itself: a toast goes after a while, and the two replies come in either order.
        EXPECT_TRUE(driver().waitForText(c.text, 10)) << driver().drawnTextFault(c.text);
        // The policy query must have gone out before this pass ends, or its scripted failure could
        // be left over for the next one.
        ASSERT_TRUE(
            untilSettled([&] { return loadingDone() && requestCount("/user/queryMemberInsurance.action") > 0; }));
        // Resets the counts, so that in the next pass a policy query above zero comes from that
        // pass's own page.
        server->clearRequests();
        EXPECT_FALSE(hubShowing());
    }
}

/*
 * Runs the delivery address book and its edit form against the sandbox server, whose stored
 * addresses the list is loaded from. The fixture pushes the book over an empty root, so a page
 * that closes itself is seen as a change of the top controller. Tests tap views by test id and
 * wait for loading to end, then compare three things: the list on screen, the request that was
 * sent, and in one case the server's stored state. Scripted replies stand in for one request,
 * after which the same tap gets the server's regular answer. The form is reached from the book
 * and, once saved, leads back to it with the list reloaded.
 */
#include "support/AppTestEnv.h"

#include "address/KXAddressEditViewController.h"
#include "address/KXDeliveryAddressViewController.h"
#include "kit/loading/KXNullView.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"
#include "sandbox/lib/Scripted.h"

namespace {

constexpr const char* kAddressListPath = "/user/queryAddresses.action";
constexpr const char* kAddressUpdatePath = "/user/updateAddressDetail.action";
constexpr const char* kAddressDeletePath = "/user/deleteAddress.action";
constexpr const char* kAddressAddPath = "/user/addAddressDetail.action";

// A choosing caller that keeps what it was handed.
class AddressPickRecorder : public DeliverAdreeDelegate {
public:
    // Stays null until the book hands an address over, so it doubles as the signal to wait for.
    std::shared_ptr<KXAddressInfo> picked;
    void getAdress(const std::shared_ptr<KXAddressInfo>& info) override { picked = info; }
};

// Member 100861 has three addresses, the default (张伟, 南山区) first.
class AddressBookTest : public AppTestEnv {
protected:
    std::shared_ptr<KXDeliveryAddressViewController> book;
    void SetUp() override {
        AppTestEnv::SetUp();
        signIn("100861");
    }
    // Type 1 is a caller that wants an address back, type 2 just manages the list. Every call
    // builds a new root and a new book, so a test may open it repeatedly; book then refers to the
    // latest one.
    void open(int64_t type = 2, std::shared_ptr<DeliverAdreeDelegate> delegate = nullptr) {
        auto root = ui::ViewController::create();
        show(root);
        book = KXDeliveryAddressViewController::create();
        book->type = type;
        book->delegate = delegate;
        nav->pushViewController(book, false);
        settled();
    }
    // Both the page's own flag and the loading indicator must be finished before the list is read.
    // As a failed ASSERT leaves this helper alone, the caller carries on after it.
    void settled() {
        ASSERT_TRUE(untilSettled([&] { return !book->isLoading && loadingDone(); }));
    }
    // Keeps the list's order, so comparing two results shows a reordering as well as a missing
    // entry.
    std::vector<std::string> ids() {
        std::vector<std::string> out;
        for (const auto& a : book->addressList) out.push_back(a->addr_id.value_or(""));
        return out;
    }
    sandbox::Json storedBook() {
        // The lambda returns by value, so the test gets a copy of the stored list and cannot
        // change the server's state through it.
        return server->withState([](sandbox::Json& root) { return root["addresses"]["100861"]; });
    }
    // The book opened and its form for a new address.
    void openNewForm(std::shared_ptr<KXAddressEditViewController>& form) {
        open();
        ASSERT_TRUE(tapId("address-add"));
        // The form is assigned inside the wait, since the top controller is of another type until
        // the push is through. It goes out through the reference parameter because ASSERT macros
        // need a function that returns void.
        ASSERT_TRUE(untilSettled([&] { return (form = top<KXAddressEditViewController>()) != nullptr; }));
    }
    // The region chosen on the form's wheels by name, a level at a time, and taken.
    void chooseRegion(KXAddressEditViewController& form, const std::vector<std::string>& names) {
        ASSERT_TRUE(tapId("address-region"));
        auto& picker = *form.pickerView->pickerView();
        for (int level = 0; level < static_cast<int>(names.size()); ++level) {
            // Rows of a level arrive after a choice in the level above, so this waits for them.
            // More than one row is required: a level that offers a single row would time out here.
            ASSERT_TRUE(
                untilSettled([&] { return !form.pickerView->isLoading && picker.numberOfRowsInComponent(level) > 1; }));
            bool found = false;
            // The scan stops once pickRow reports success. A name that is missing and a row that
            // cannot be picked both leave found false and fail the test with that name.
            for (int row = 0; row < picker.numberOfRowsInComponent(level) && !found; ++row)
                if (picker.titleForRow(row, level) == names[static_cast<std::size_t>(level)])
                    found = driver().pickRow(picker, row, level);
            ASSERT_TRUE(found) << names[static_cast<std::size_t>(level)] << " is not offered";
        }
        // Done becomes enabled when the choice is complete, which may be before the third level:
        // for a city without areas two names are enough.
        ASSERT_TRUE(
            untilSettled([&] { return !form.pickerView->isLoading && form.pickerView->doneButton()->isEnabled(); }));
        ASSERT_TRUE(driver().tap(*form.pickerView->doneButton()));
        driver().wait(0.5);
    }
};

TEST_F(AddressBookTest, ListsTheAddressesAndAChoosingCallerGetsTheTappedOne) {
    auto recorder = std::make_shared<AddressPickRecorder>();
    open(1, recorder);
    EXPECT_EQ(book->title(), "管理地址");
    ASSERT_EQ(book->addressList.size(), 3u);
    EXPECT_EQ(driver().drawnTextFault("13800138000"), "");
    EXPECT_EQ(driver().drawnTextFault("设为默认"), "");
    EXPECT_TRUE(
        std::dynamic_pointer_cast<ui::Button>(driver().findByTestId("address-default-" + ids()[0]))->isSelected());
    // Kept before the tap so that the address handed over can be compared by pointer: the caller
    // must get the very object from the list, not an equal copy.
    auto second = book->addressList[1];
    ASSERT_TRUE(tapId("address-" + ids()[1]));
    ASSERT_TRUE(untilSettled([&] { return recorder->picked != nullptr; }));
    EXPECT_EQ(recorder->picked, second);
    // Top and front being the same controller means the book has popped itself and the caller's
    // page is showing again.
    EXPECT_EQ(nav->topViewController(), nav->viewControllers().front());
}

TEST_F(AddressBookTest, ManagingOnlyATapHandsNothingBack) {
    open(2);
    ASSERT_TRUE(tapId("address-" + ids()[1]));
    // Nothing is expected to happen, so there is no condition to wait for; the half second gives a
    // mistaken pop time to show up.
    driver().wait(0.5);
    EXPECT_EQ(top<KXDeliveryAddressViewController>(), book);
}

TEST_F(AddressBookTest, ANewDefaultMovesToTheTopOnlyWhenTheServerStoredIt) {
    open();
    auto before = ids();
    // A refusal changes nothing on screen.
    server->script(kAddressUpdatePath, sandbox::Scripted::reply("300", "收货地址不存在"), 1);
    ASSERT_TRUE(tapId("address-default-" + before[2]));
    settled();
    // The order may change after the server agrees, not at the tap, so a refusal has to leave list
    // and default as they were.
    EXPECT_EQ(ids(), before);
    EXPECT_TRUE(book->addressList[0]->isDefault);

    // The scripted refusal was used up by the first tap, so this identical one is really stored.
    ASSERT_TRUE(tapId("address-default-" + before[2]));
    settled();
    EXPECT_EQ(sent(kAddressUpdatePath, "addrId"), before[2]);
    EXPECT_EQ(sent(kAddressUpdatePath, "isDefault"), "1");
    EXPECT_EQ(ids()[0], before[2]);
    // The flag has to leave the old default too: two defaults would give 2, a lost one 0.
    int defaults = 0;
    for (const auto& a : book->addressList) defaults += a->isDefault ? 1 : 0;
    EXPECT_EQ(defaults, 1);
    // The server's own list must start with the new default as well, otherwise a reload would undo
    // the order seen on screen.
    EXPECT_TRUE(storedBook()[0]["isDefault"].get<bool>());

    // The radio of the default sends nothing.
    size_t sentBefore = requestCount(kAddressUpdatePath);
    ASSERT_TRUE(tapId("address-default-" + before[2]));
    settled();
    EXPECT_EQ(requestCount(kAddressUpdatePath), sentBefore);
}

TEST_F(AddressBookTest, DeletingLeavesTheListAndTheDefaultIsKept) {
    open();
    auto before = ids();
    // The default address is refused in the app itself, which the request count of 0 below
    // confirms.
    ASSERT_TRUE(tapId("address-delete-" + before[0]));
    EXPECT_EQ(alertMessage(), "默认地址不能删除，请先修改为非默认地址");
    closeAlert();
    EXPECT_EQ(requestCount(kAddressDeletePath), 0u);

    server->script(kAddressDeletePath, sandbox::Scripted::reply("300", "收货地址不存在"), 1);
    ASSERT_TRUE(tapId("address-delete-" + before[1]));
    settled();
    EXPECT_EQ(alertMessage(), "收货地址不存在");
    closeAlert();
    EXPECT_EQ(ids(), before);

    ASSERT_TRUE(tapId("address-delete-" + before[1]));
    settled();
    EXPECT_EQ(sent(kAddressDeletePath, "addressId"), before[1]);
    // Of the three ids just the middle one goes; the first, still the default, and the third keep
    // their places.
    EXPECT_EQ(ids(), (std::vector<std::string>{before[0], before[2]}));
    EXPECT_EQ(driver().findByTestId("address-" + before[1]), nullptr);
}

TEST_F(AddressBookTest, LoadFaultsShowTheEmptyViewAndATouchReloads) {
    struct Case {
        const char* name;
        sandbox::Scripted script;
        const char* text;
        bool touchable;
    } cases[] = {
        {"dropped", sandbox::Scripted::drop(), "由于网络原因加载失败，请点击重新加载", true},
        {"refused", sandbox::Scripted::reply("500", "地址服务维护中"), "地址服务维护中", false},
        {"none", sandbox::Scripted::withJson({{"status", "200"}, {"data", sandbox::Json::array()}}),
         "您还没有添加常用收货地址哦，现在就去添加吧～", false},
    };
    for (auto& c : cases) {
        // Has to be set before open, because opening the book is what sends the list request.
        server->script(kAddressListPath, c.script, 1);
        open();
        ASSERT_TRUE(book->nullView) << c.name;
        EXPECT_EQ(driver().drawnTextFault(c.text), "") << c.name;
        // A touch reloads after a network fault alone. A refusal and an empty list show their text
        // without reacting, since both are real answers from the server.
        EXPECT_EQ(book->nullView->needTouch(), c.touchable) << c.name;
        EXPECT_FALSE(hubShowing()) << c.name;
        if (c.touchable) {
            ASSERT_TRUE(driver().tap(*book->nullView)) << c.name;
            settled();
            // The dropped reply was scripted for one request, so the reload gets the member's
            // three stored addresses.
            EXPECT_EQ(book->addressList.size(), 3u) << c.name;
        }
    }
}

TEST_F(AddressBookTest, TheFormChecksTheAddressThenAddsItWithTheRegionPicker) {
    std::shared_ptr<KXAddressEditViewController> form;
    // A failed ASSERT inside openNewForm returns from that helper alone; this wrapper ends the
    // test too, before the null form is used.
    ASSERT_NO_FATAL_FAILURE(openNewForm(form));
    EXPECT_EQ(form->title(), "添加收货地址");
    ASSERT_TRUE(tapId("address-commit"));
    EXPECT_EQ(alertMessage(), "请设置配送区域");
    closeAlert();

    ASSERT_TRUE(tapId("address-region"));
    // Row 0 is taken on province, city and area in turn. Waiting inside the loop matters, as a
    // lower level has no rows to pick from until the one above has been chosen and its data
    // loaded.
    for (int level = 0; level < 3; ++level) {
        ASSERT_TRUE(untilSettled([&] {
            return !form->pickerView->isLoading && form->pickerView->pickerView()->numberOfRowsInComponent(level) > 0;
        }));
        ASSERT_TRUE(driver().pickRow(*form->pickerView->pickerView(), 0, level));
    }
    ASSERT_TRUE(untilSettled([&] { return form->pickerView->doneButton()->isEnabled(); }));
    ASSERT_TRUE(driver().tap(*form->pickerView->doneButton()));
    driver().wait(0.5);
    std::string region = form->addressInfo->fullRegion();
    // Guards the next check, which would say nothing about the region if the text were empty.
    ASSERT_FALSE(region.empty());
    EXPECT_EQ(driver().drawnTextFault(region), "");

    // With the region set, the next commit stops at the receiver and the one after at the phone,
    // so one message at a time leads through the form.
    ASSERT_TRUE(tapId("address-commit"));
    EXPECT_EQ(alertMessage(), "请完善收货人");
    closeAlert();
    fill("请输入收货人", "赵敏");
    fill("请输入详细地址", "文三路90号 东部软件园1号楼");
    ASSERT_TRUE(tapId("address-commit"));
    EXPECT_EQ(alertMessage(), "请输入正确的电话号码");
    closeAlert();
    fill("请输入电话号码", "13912340000");
    ASSERT_TRUE(tapId("address-commit"));
    ASSERT_TRUE(untilSettled([&] { return top<KXDeliveryAddressViewController>() == book && !book->isLoading; }));
    // The area, the lowest level picked, is what identifies the region to the server.
    EXPECT_EQ(sent(kAddressAddPath, "regionId"), *form->addressInfo->areaId);
    // Optional fields left blank are omitted from the request, not sent as empty strings.
    EXPECT_FALSE(sentHas(kAddressAddPath, "zipcode"));
    EXPECT_FALSE(sentHas(kAddressAddPath, "phoneTel"));
    // Three stored addresses plus the new one; it is added at the end, behind the default.
    EXPECT_EQ(book->addressList.size(), 4u);
    EXPECT_EQ(*book->addressList.back()->consignee, "赵敏");
}

TEST_F(AddressBookTest, ACityWithoutAreasIsSavedAsItsOwnRegionAndARefusalSaysWhy) {
    std::shared_ptr<KXAddressEditViewController> form;
    ASSERT_NO_FATAL_FAILURE(openNewForm(form));
    // Two names are the whole choice, as this city has no areas below it.
    ASSERT_NO_FATAL_FAILURE(chooseRegion(*form, {"广东省", "东莞市"}));
    EXPECT_EQ(form->addressInfo->fullRegion(), "广东省东莞市");
    EXPECT_EQ(driver().drawnTextFault("广东省东莞市"), "");
    fill("请输入收货人", "赵敏");
    fill("请输入详细地址", "鸿福路99号");
    fill("请输入电话号码", "13912340000");

    // Refused: the server's reason, and the form keeps what was typed.
    server->script(kAddressAddPath, sandbox::Scripted::reply("500", "收货地址最多保存20个"), 1);
    ASSERT_TRUE(tapId("address-commit"));
    ASSERT_TRUE(untilSettled([&] { return toastText() == "收货地址最多保存20个"; }));
    // A refused save must keep the same form on top, so that the user can correct it or try again
    // without typing everything anew.
    EXPECT_EQ(top<KXAddressEditViewController>(), form);
    EXPECT_EQ(form->addressInfo->consignee, "赵敏");
    EXPECT_FALSE(hubShowing());

    ASSERT_TRUE(tapId("address-commit"));
    ASSERT_TRUE(untilSettled([&] { return top<KXDeliveryAddressViewController>() == book && !book->isLoading; }));
    // With no area to send, the city's own code and name take its place.
    EXPECT_EQ(sent(kAddressAddPath, "regionId"), "441900");
    EXPECT_EQ(sent(kAddressAddPath, "regionName"), "东莞市");
    ASSERT_EQ(book->addressList.size(), 4u);
    EXPECT_EQ(book->addressList.back()->fullRegion(), "广东省东莞市");
}

TEST_F(AddressBookTest, ARefusalNamesWhatTheFieldTakesAndBringsTheFieldIntoView) {
    std::shared_ptr<KXAddressEditViewController> form;
    ASSERT_NO_FATAL_FAILURE(openNewForm(form));
    ASSERT_NO_FATAL_FAILURE(chooseRegion(*form, {"广东省", "东莞市"}));
    // 22 characters, and a landline where a mobile is asked for.
    fill("请输入收货人", "欧阳慕容雪晴代收转交前台值班室保安大叔叔们好");
    fill("请输入详细地址", "鸿福路99号");
    fill("请输入电话号码", "0755-86013388");
    // The form scrolled down to the phone, the receiver's row out of sight.
    form->tableview->setContentOffset({0, 100});
    // A fault is wanted here: it proves that the receiver's label is out of sight, without which
    // the later check for its return would pass by itself.
    ASSERT_TRUE(untilSettled([&] { return driver().drawnTextFault("收货人") != ""; }));

    ASSERT_TRUE(tapId("address-commit"));
    // Name and phone are both wrong at this point; the name is reported first, and its row scrolls
    // back into view.
    ASSERT_TRUE(untilSettled([&] { return toastText() == "收货人姓名最多20个字"; }));
    ASSERT_TRUE(untilSettled([&] { return driver().drawnTextFault("收货人") == ""; }))
        << driver().drawnTextFault("收货人");
    EXPECT_EQ(top<KXAddressEditViewController>(), form);

    // The long name shows whole, wrapped; a touch on it brings its field back to type in.
    EXPECT_EQ(driver().drawnTextFault("欧阳慕容雪晴代收转交前台值班室保安大叔叔们好"), "");
    ASSERT_TRUE(tapId("address-value-1"));
    // 22 characters less 2 are exactly 20, the longest name allowed.
    ASSERT_TRUE(driver().deleteBackward(2));
    fill("请输入电话号码", "0755-86013388");
    ASSERT_TRUE(tapId("address-commit"));
    // With the name now within its limit, the landline is the one fault left, so this message has
    // to come from the phone check.
    ASSERT_TRUE(untilSettled([&] { return toastText() == "联系电话请填写11位手机号码"; }));
    ASSERT_TRUE(untilSettled([&] { return driver().drawnTextFault("联系电话") == ""; }))
        << driver().drawnTextFault("联系电话");
    EXPECT_EQ(top<KXAddressEditViewController>(), form);

    // Twenty characters and a mobile are stored.
    fill("请输入电话号码", "13912340000");
    ASSERT_TRUE(tapId("address-commit"));
    ASSERT_TRUE(untilSettled([&] { return top<KXDeliveryAddressViewController>() == book && !book->isLoading; }));
    ASSERT_EQ(book->addressList.size(), 4u);
    // The shortened name is stored whole, which shows that the limit of 20 includes 20 itself.
    EXPECT_EQ(*book->addressList.back()->consignee, "欧阳慕容雪晴代收转交前台值班室保安大叔叔");
}

}  // namespace

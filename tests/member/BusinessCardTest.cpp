#include <filesystem>

#include "member/MemberPagesTestEnv.h"

#include "kit/widgets/KXTextField.h"
#include "member/KXBusinessCardInfo.h"
#include "member/KXMineCardMobileCell.h"
#include "member/KXMineCardViewController.h"
#include "member/KXMobileTypeSelectViewController.h"
#include "platform/foundation/AppFolders.h"
#include "platform/gfx/QRCode.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace fs = std::filesystem;

namespace {
std::shared_ptr<KXTelNumberInfo> tel(int64_t type, const std::string& number) {
    auto t = std::make_shared<KXTelNumberInfo>();
    t->setType(type);
    t->number = number;
    return t;
}
}  // namespace

class BusinessCardTest : public MemberPagesTestEnv {
protected:
    std::shared_ptr<KXMineCardViewController> screen;
    void open() {
        screen = KXMineCardViewController::create();
        show(screen);
    }
    int rows() { return screen->tableView->numberOfRowsInSection(0); }
    // Taps the form's field by its name and types after what it holds.
    void typeAfter(const std::string& name, const std::string& text) {
        auto field = driver().findByTestId("card-field-" + name);
        ASSERT_TRUE(field) << name;
        ASSERT_TRUE(driver().tap(*field));
        ASSERT_TRUE(driver().typeText(text));
    }
};

TEST_F(BusinessCardTest, RecordFromMemberThenFileRoundTrip) {
    signIn("100861");
    auto card = KXBusinessCardInfo::initWithDiskCache();
    EXPECT_FALSE(card->hasCache);
    EXPECT_EQ(card->name, "张伟");
    EXPECT_EQ(card->email, "zhangwei88@vantoria.invalid");
    ASSERT_EQ(card->numberList.size(), 1u);
    EXPECT_EQ(card->numberList[0]->desc(), "手机");
    EXPECT_EQ(card->numberList[0]->number, "13800138000");

    card->org = "锦葵坊科技";
    card->numberList.push_back(tel(4, "0755-86001234"));
    card->numberList.push_back(tel(2, ""));  // an empty number is not written
    ASSERT_FALSE(card->saveToDisk().has_value());
    EXPECT_TRUE(card->hasCache);
    auto file = fs::path(KXBusinessCardInfo::cacheFile());
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    auto again = KXBusinessCardInfo::initWithDiskCache();
    EXPECT_TRUE(again->hasCache);
    EXPECT_EQ(again->org, "锦葵坊科技");
    EXPECT_EQ(again->title, "");
    ASSERT_EQ(again->numberList.size(), 2u);
    EXPECT_EQ(again->numberList[1]->desc(), "传真");
    EXPECT_EQ(again->QRDesctription(),
              "BEGIN:VCARD\r\nVERSION:2.1\r\nN:张伟\r\nEMAIL:zhangwei88@vantoria.invalid\r\nORG:锦葵坊科技\r\n"
              "TEL;CELL:13800138000\r\nTEL;FAX:0755-86001234\r\nEND:VCARD\r\n");

    KXBusinessCardInfo::cleanCache();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(KXBusinessCardInfo::initWithDiskCache()->hasCache);
}

TEST_F(BusinessCardTest, RecordEdgeCases) {
    // A name with blanks is written without them, and the card keeps the cleaned name.
    KXBusinessCardInfo card;
    card.name = "张 三 丰";
    card.numberList.push_back(tel(1, ""));
    EXPECT_EQ(card.QRDesctription(), "BEGIN:VCARD\r\nVERSION:2.1\r\nN:张三丰\r\nEND:VCARD\r\n");
    EXPECT_EQ(card.name, "张三丰");

    // Only empty numbers: no phone key, so nothing comes back.
    ASSERT_FALSE(card.saveToDisk().has_value());
    EXPECT_TRUE(KXBusinessCardInfo::initWithDiskCache()->numberList.empty());

    // Five entries end the adding; a kind change changes the shown name.
    for (int i = 1; i < 5; ++i) card.numberList.push_back(tel(i + 1, "1"));
    EXPECT_FALSE(card.canAddNumber());
    card.numberList.pop_back();
    EXPECT_TRUE(card.canAddNumber());
    auto entry = tel(1, "1");
    EXPECT_EQ(entry->desc(), "手机");
    entry->setType(3);
    EXPECT_EQ(entry->desc(), "住宅");

    // No name: refused, nothing written, the cache flag untouched.
    KXBusinessCardInfo nameless;
    auto error = nameless.saveToDisk();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->domain, "姓名不能为空");
    EXPECT_EQ(error->code, 100000);
    EXPECT_FALSE(nameless.hasCache);

    // A damaged file counts as no card.
    fnd::files::writeAtomically(KXBusinessCardInfo::cacheFile(), "not an archive");
    EXPECT_FALSE(KXBusinessCardInfo::initWithDiskCache()->hasCache);
}

TEST_F(BusinessCardTest, AFailedWriteIsReportedAndNotCountedAsSaved) {
    // The documents folder cannot take the file: a folder stands where the file goes.
    fs::create_directories(fs::path(KXBusinessCardInfo::cacheFile()) / "blocked");
    KXBusinessCardInfo card;
    card.name = "张伟";
    auto error = card.saveToDisk();
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(card.hasCache);

    open();
    ASSERT_TRUE(screen->tableView);
    typeInto("填写姓名", "李四");
    ASSERT_TRUE(tapText("生成二维码名片"));
    EXPECT_EQ(alertMessage(), "名片保存失败，请稍后再试");
    closeAlert();
    EXPECT_TRUE(screen->tableView) << "the form stays";
    EXPECT_EQ(driver().drawnTextFault("李四"), "");
    EXPECT_EQ(driver().drawnTextFault("生成二维码名片"), "");
}

TEST_F(BusinessCardTest, FormPhonesAndKinds) {
    signIn("100861");
    open();
    // First visit: the form at once, filled from the member, with the add row.
    ASSERT_TRUE(screen->tableView);
    EXPECT_EQ(driver().drawnTextFault("添加电话"), "");
    EXPECT_EQ(driver().drawnTextFault("手机"), "");
    EXPECT_EQ(rows(), 1 + 1 + 1 + 4);

    // Adding until five removes the add row; the k-th phone starts as the k-th kind.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(tapText("添加电话"));
    driver().wait(0.5);
    EXPECT_EQ(screen->cardsInfo->numberList.size(), 5u);
    EXPECT_EQ(screen->cardsInfo->numberList[1]->desc(), "工作");
    EXPECT_EQ(screen->cardsInfo->numberList[4]->desc(), "其他");
    EXPECT_EQ(rows(), 1 + 5 + 4);
    EXPECT_FALSE(driver().findByText("添加电话"));

    // Deleting one through its delete control brings the add row back.
    auto cell = std::dynamic_pointer_cast<KXMineCardMobileCell>(screen->tableView->cellForRowAtIndexPath({0, 5}));
    ASSERT_TRUE(cell && cell->editingControl());
    ASSERT_TRUE(driver().tap(*cell->editingControl()));
    ASSERT_TRUE(tapId("tablecell.delete"));
    driver().wait(0.5);
    EXPECT_EQ(screen->cardsInfo->numberList.size(), 4u);
    EXPECT_EQ(driver().drawnTextFault("添加电话"), "");

    // The kind picker: "传真" for the first phone shows on its button and in the code.
    auto first = std::dynamic_pointer_cast<KXMineCardMobileCell>(screen->tableView->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(first);
    ASSERT_TRUE(driver().tap(*first->setTypeBtn));
    driver().wait(0.5);
    ASSERT_TRUE(untilSettled([&] { return driver().findByText("标签") != nullptr; }));
    ASSERT_TRUE(tapText("传真"));
    ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 1; }));
    first = std::dynamic_pointer_cast<KXMineCardMobileCell>(screen->tableView->cellForRowAtIndexPath({0, 1}));
    EXPECT_EQ(first->setTypeBtn->currentTitle(), "传真");
    EXPECT_NE(screen->cardsInfo->QRDesctription().find("TEL;FAX:13800138000\r\n"), std::string::npos);
}

TEST_F(BusinessCardTest, SavingShowsAReadableCodeAndKeepsTheFieldBeingTyped) {
    signIn("100861");
    open();
    // The company is still being typed when the bar is tapped: its text is saved all the same.
    typeAfter("姓名", " 王 五");
    typeInto("填写公司名称", "锦葵坊");
    ASSERT_TRUE(tapText("生成二维码名片"));
    ASSERT_TRUE(untilSettled([&] { return screen->QRImageView != nullptr; }));
    EXPECT_EQ(screen->title(), "我的名片");
    EXPECT_EQ(driver().drawnTextFault("张伟王五的名片"), "");
    EXPECT_EQ(driver().drawnTextFault("修改名片"), "");
    auto nfc = std::dynamic_pointer_cast<ui::Button>(driver().findByTestId("card-bar-nfc"));
    ASSERT_TRUE(nfc);
    EXPECT_FALSE(nfc->isEnabled());

    // The code reads back as the card's vCard text (level H survives the picture over its centre).
    auto texts = gfx::readQRCodes(screen->QRImageView->image());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], screen->cardsInfo->QRDesctription());
    EXPECT_NE(texts[0].find("ORG:锦葵坊\r\n"), std::string::npos);

    // Back to the form with the saved values; the title says so.
    ASSERT_TRUE(tapText("修改名片"));
    EXPECT_EQ(screen->title(), "填写我的名片");
    EXPECT_EQ(driver().drawnTextFault("锦葵坊"), "");
}

TEST_F(BusinessCardTest, AnEmptyNameKeepsTheFormWithItsValues) {
    open();  // signed out: nothing to start from
    typeInto("填写职位名称", "店长");
    ASSERT_TRUE(tapText("生成二维码名片"));
    EXPECT_EQ(alertMessage(), "姓名不能为空");
    closeAlert();
    EXPECT_TRUE(screen->tableView);
    EXPECT_EQ(driver().drawnTextFault("店长"), "");
    EXPECT_FALSE(fs::exists(KXBusinessCardInfo::cacheFile()));
}

TEST_F(BusinessCardTest, TheEditingControlsFileTheFieldBeingTypedFirst) {
    signIn("100861");
    open();
    // The company is still being typed when the add row's control is tapped.
    typeInto("填写公司名称", "锦葵坊");
    auto add = screen->tableView->cellForRowAtIndexPath({0, 2});
    ASSERT_TRUE(add && add->editingControl());
    ASSERT_TRUE(driver().tap(*add->editingControl()));
    driver().wait(0.5);
    ASSERT_EQ(screen->cardsInfo->numberList.size(), 2u);
    EXPECT_EQ(screen->cardsInfo->name, "张伟");
    EXPECT_EQ(screen->cardsInfo->org, "锦葵坊");

    // The second phone is being typed when the first is deleted: the number stays with its phone.
    typeInto("填写电话号码", "075586001234");
    auto first = std::dynamic_pointer_cast<KXMineCardMobileCell>(screen->tableView->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(first && first->editingControl());
    ASSERT_TRUE(driver().tap(*first->editingControl()));
    ASSERT_TRUE(tapId("tablecell.delete"));
    driver().wait(0.5);
    ASSERT_EQ(screen->cardsInfo->numberList.size(), 1u);
    EXPECT_EQ(screen->cardsInfo->numberList[0]->number, "0755 8600 1234");  // grouped as typed
    EXPECT_EQ(screen->cardsInfo->name, "张伟");
    EXPECT_EQ(screen->cardsInfo->org, "锦葵坊");
}

// The caption under the code is the whole name, on both screens: fourteen characters on one line
// as wide as the code, a longer name over more lines above the bar.
TEST_F(BusinessCardTest, TheCaptionShowsTheWholeNameUnderTheCode) {
    for (const gfx::Size& size : kScreens) {
        SCOPED_TRACE(size.width);
        reopenOn(size);
        for (const std::string name :
             {"欧阳陈静雯丽莎白安娜玛格丽特", "欧阳陈静雯丽莎白安娜玛格丽特娜阿依古丽买买提艾力"}) {
            SCOPED_TRACE(name);
            auto card = KXBusinessCardInfo::initWithDiskCache();
            card->name = name;
            ASSERT_FALSE(card->saveToDisk().has_value());
            open();
            ASSERT_TRUE(screen->desLabel);
            const std::string caption = name + "的名片";
            EXPECT_EQ(screen->desLabel->text(), caption);
            EXPECT_EQ(driver().drawnTextFault(caption), "");
            EXPECT_EQ(driver().checkScreenText(), std::vector<std::string>{});
            EXPECT_LE(screen->desLabel->frame().maxY(), screen->toolView->frame().y()) << "above the bar";
        }
    }
}

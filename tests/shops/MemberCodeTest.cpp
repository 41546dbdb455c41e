// The member's QR code page: the code's text, its escaping, the sign-in alert and the bottom link.
#include "ShopsTestEnv.h"
#include "platform/foundation/Crypto.h"
#include "platform/gfx/QRCode.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "shops/KXAroundMallListViewController.h"
#include "shops/KXQRCodeEncoderViewController.h"

// Checks the QR code a member shows to a shop, both as text and as the page that draws it.
// storeMember() saves a user, and the static createQRCodeString() then builds base64 text from
// that saved user, so storing must come before building the code or opening the page. decoded()
// turns the result back into readable text for comparison, while open() pushes the page onto the
// navigation stack and gives it half a second to settle.
class MemberCodeTest : public ShopsTestEnv {
protected:
    void storeMember(std::optional<std::string> realName, std::optional<std::string> card,
                     std::optional<std::string> phone) {
        auto user = KXUserInfo::create();
        user->userId = "100861";
        user->realName = std::move(realName);
        user->number = std::move(card);
        user->mobilePhone = std::move(phone);
        user->token = "t-100861";
        user->saveData();
    }
    static std::string decoded(const std::optional<std::string>& base64) {
        if (!base64) return "<none>";
        return fnd::crypto::base64Decode(*base64).value_or("<not base64>");
    }
    std::shared_ptr<KXQRCodeEncoderViewController> open(bool showBottom) {
        auto root = ui::ViewController::create();
        show(root);
        auto page = KXQRCodeEncoderViewController::create();
        page->setShowBottom(showBottom);
        nav->pushViewController(page, false);
        driver().wait(0.5);
        return page;
    }
};

// The name is optional: empty or null, its whole piece is left out. The card and phone are both
// required, and without either there is no code at all. Inside a name &, = and % are
// percent-escaped, so "A&b" would become "A%26b", while Chinese characters stay as they are.
TEST_F(MemberCodeTest, CodeTextPiecesInOrder) {
    struct Case {
        std::optional<std::string> name, card, phone;
        const char* text;
    } cases[] = {
        {"张伟", "8800100861", "13800138000", "vantoria&name=张伟&card_no=8800100861&phone_no=13800138000"},
        {"", "8800100861", "13800138000", "vantoria&card_no=8800100861&phone_no=13800138000"},
        {std::nullopt, "8800100861", "13800138000", "vantoria&card_no=8800100861&phone_no=13800138000"},
        // A name cannot add pieces of its own to the code.
        {"A&phone_no=1=2%", "8800100861", "13800138000",
         "vantoria&name=A%26phone_no%3D1%3D2%25&card_no=8800100861&phone_no=13800138000"},
        {"张伟", "", "13800138000", "<none>"},
        {"张伟", "8800100861", "", "<none>"},
        {"张伟", std::nullopt, std::nullopt, "<none>"},
    };
    for (const auto& c : cases) {
        storeMember(c.name, c.card, c.phone);
        EXPECT_EQ(decoded(KXQRCodeEncoderViewController::createQRCodeString()), c.text) << c.name.value_or("<none>");
    }
    storeMember("张伟", "8800100861", "13800138000");
    // Compares the raw base64 too, since decoded() alone would not pin the exact encoded form.
    EXPECT_EQ(KXQRCodeEncoderViewController::createQRCodeString(),
              "dmFudG9yaWEmbmFtZT3lvKDkvJ8mY2FyZF9ubz04ODAwMTAwODYxJnBob25lX25vPTEzODAwMTM4MDAw");
}

TEST_F(MemberCodeTest, TheDrawnCodeReadsBackAndTheIconSitsAPointOffCentre) {
    storeMember("张伟", "8800100861", "13800138000");
    auto page = open(true);
    EXPECT_EQ(page->title(), "我的二维码 ");
    auto image = page->QRImageView->image();
    ASSERT_FALSE(image.isNull());
    auto read = gfx::readQRCodes(image);
    ASSERT_EQ(read.size(), 1u);
    // Dereferencing is fine here because the stored member has both card and phone.
    EXPECT_EQ(read.front(), *KXQRCodeEncoderViewController::createQRCodeString());
    ASSERT_TRUE(page->iconView);
    auto b = page->QRImageView->bounds();
    // A centred 56-point icon would start 28 points before the middle; 27 puts it one point right
    // and down. In a view 200 wide, x is 73, not 72.
    EXPECT_EQ(page->iconView->frame(), (gfx::Rect{b.width() / 2 - 27, b.height() / 2 - 27, 56, 56}));
    EXPECT_TRUE(shows("请将此二维码提供给商户扫描"));
    EXPECT_TRUE(shows("＊该功能目前在部分城市试运营"));
    EXPECT_TRUE(shows("查看合作商户"));
    shot("member-code.png");
    ASSERT_TRUE(tapText("查看合作商户"));
    EXPECT_TRUE(untilSettled([&] { return top<KXAroundMallListViewController>() && idle(); }));
}

// An empty phone yields no code, so the image stays null and the alert appears instead. The
// missing link has a separate cause, setShowBottom(false).
TEST_F(MemberCodeTest, WithoutAPhoneItAsksForSignInAndFromTheListHasNoLink) {
    storeMember("张伟", "8800100861", "");
    auto page = open(false);
    EXPECT_EQ(alertMessage(), "用户登录信息不完整，请重新登录");
    EXPECT_TRUE(page->QRImageView->image().isNull());
    EXPECT_FALSE(page->bottomButton);
    EXPECT_FALSE(driver().findByText("查看合作商户"));
    driver().answerAlert("取消");
    EXPECT_FALSE(alertShown());
}

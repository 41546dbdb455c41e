/*
 * Checks the membership forms below their screens: the validation messages, and the fields each
 * form writes into its request. MembershipForm holds the personal data, and the same object is
 * checked and sent in different ways for activation, card purchase and upgrade. The request tests
 * fill a request from a form, strip the common envelope with businessFields() and compare what
 * remains, order included. AccountFormChecks covers the sign-in, recovery, password and card steps
 * as plain functions that return the first message that applies, or nothing when the input passes.
 */
#include <algorithm>
#include <vector>

#include "HttpKit/Member/KXActivateInfo.h"
#include "HttpKit/Member/KXCardActiveFourFiveRequest.h"
#include "HttpKit/Member/KXCardType.h"
#include "HttpKit/Member/KXOnlineBuycardReq.h"
#include "HttpKit/Member/KXUserUpgradeRequest.h"
#include "account/MembershipForm.h"
#include "support/AppTestEnv.h"

namespace {

// Both numbers carry the same birthday, 19491231 in the long form and 491231 in the short one, so
// either must give 1949-12-31 in the requests.
const char* const kValidId18 = "11010519491231002X";
const char* const kValidId15 = "110105491231002";

// The code is what appears in the requests, as certificateCode or idCardType.
KXCardType passport() {
    KXCardType t;
    t.certifacateCode = "02";
    t.certifacateName = "护照";
    return t;
}

// The business fields of a request's envelope, as "key=value" in the order sent.
std::vector<std::string> businessFields(RWBaseRequest& r) {
    // Matching names are skipped wherever they occur. A new common envelope field has to be added
    // here, or it shows up in every comparison of this file.
    static const std::vector<std::string> envelopeKeys = {
        "version", "clientType", "clientVersion", "businessType", "imei", "token", "userId", "timestamp", "signature"};
    std::vector<std::string> out;
    for (auto& [k, v] : r.getJsonDictionary()->items()) {
        // Text is taken as it is and other values are dumped as JSON, so a number 1 and the text
        // "1" look the same here and the comparison does not tell their types apart.
        if (std::find(envelopeKeys.begin(), envelopeKeys.end(), k) != envelopeKeys.end()) continue;
        out.push_back(k + "=" + (v.is_string() ? v.get<std::string>() : v.dump()));
    }
    return out;
}

}  // namespace

class MembershipFormTest : public AppTestEnv {};

TEST_F(MembershipFormTest, PersonalDataChecksStopAtTheFirstFailure) {
    // An expected value of nullopt means the check passes; otherwise it is the exact message for
    // the first rule broken.
    struct Case {
        const char* name;
        MembershipForm form;
        std::optional<std::string> activation, purchase, upgrade;
    };
    // The birthday is left empty and the complete form still passes, since a resident number
    // contains the date.
    MembershipForm good{"孙丽", kValidId18, "", KXCardType::residentIdCard(), 1, "PA001", "平安意外险"};
    // Changes a copy, so each case differs from the good form only in what its own lambda touches.
    auto with = [&](auto change) {
        MembershipForm f = good;
        change(f);
        return f;
    };
    // The three checks are not equally strict. Activation ignores a missing insurance type and
    // accepts a name of two spaces, and only the upgrade asks for a document type. The bad
    // resident number is the valid one with its last character X turned into 1, so length and date
    // are fine and only that character is wrong. A passport number as short as E1 passes
    // everywhere.
    std::vector<Case> cases = {
        {"complete", good, std::nullopt, std::nullopt, std::nullopt},
        {"no insurance type", with([](auto& f) { f.insuranceTypeName.clear(); }), std::nullopt, "请选择保险类型",
         "请选择保险类型"},
        {"blank name", with([](auto& f) { f.userName = "  "; }), std::nullopt, "真实姓名不能为空", "真实姓名不能为空"},
        {"no name", with([](auto& f) { f.userName.clear(); }), "真实姓名不能为空", "真实姓名不能为空",
         "真实姓名不能为空"},
        {"no document type", with([](auto& f) { f.cardInfo = KXCardType(); }), std::nullopt, std::nullopt,
         "请选择证件类型"},
        {"no number", with([](auto& f) { f.idNum.clear(); }), "证件号码不能为空", "证件号码不能为空",
         "证件号码不能为空"},
        {"bad resident number", with([](auto& f) { f.idNum = "110105194912310021"; }), "身份证号码不正确",
         "身份证号码不正确", "身份证号码不正确"},
        {"any passport number", with([](auto& f) { f.cardInfo = passport(), f.idNum = "E1"; }), std::nullopt,
         std::nullopt, std::nullopt},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.form.activationCheck(), c.activation) << c.name;
        EXPECT_EQ(c.form.cardPurchaseCheck(), c.purchase) << c.name;
        EXPECT_EQ(c.form.upgradeCheck(), c.upgrade) << c.name;
    }
}

TEST_F(MembershipFormTest, EachFormSendsSexAndBirthdayItsWay) {
    // Activation takes its policy type from this card record: the insured cases send 0 there,
    // while purchase and upgrade send the form's PA001.
    KXActivateInfo info;
    info.memberCardNumber = "880012345601";
    info.memberCardPassword = "card123456";
    info.policyType = "0";
    struct Case {
        const char* name;
        KXCardType type;
        std::string idNum, birthday;
        int sex;
        bool insured;
        std::vector<std::string> activation, purchase, upgrade;
    };
    // Sex 1 goes out as M in an activation and as 1 in an upgrade. A purchase sends it only for
    // the passport, and then as M. The resident cases leave the birthday empty and get it from the
    // number, while the passport sends the picked date. Declining insurance drops the policy
    // fields from an activation, sets both hasPolicy and policyType to 0 in a purchase, and
    // shortens an upgrade to two fields.
    std::vector<Case> cases = {
        {"resident card, 男, insured",
         KXCardType::residentIdCard(),
         kValidId18,
         "",
         1,
         true,
         {"memberCardNumber=880012345601", "realName=孙丽", "gender=M", "certificateCode=01", "birthday=1949-12-31",
          "activeType=0", "certificateNumber=11010519491231002X", "password=card123456", "isBuyPolicy=1",
          "policyType=0"},
         {"cardPrice=100", "productSkuCode=CARD0000001", "birthday=1949-12-31", "hasPolicy=1",
          "idCardNum=11010519491231002X", "idCardType=01", "invitationCode=VT2026", "name=孙丽", "phone=13655556666",
          "policyType=PA001"},
         {"orderType=4", "isBuyPolicy=1", "policyType=PA001", "realName=孙丽", "certificateCode=01",
          "certificateNumber=11010519491231002X", "sex=1", "birthday=1949-12-31", "mobilephone=13655556666"}},
        {"15-digit resident card, 女, insured",
         KXCardType::residentIdCard(),
         kValidId15,
         "",
         0,
         true,
         {"memberCardNumber=880012345601", "realName=孙丽", "gender=F", "certificateCode=01", "birthday=1949-12-31",
          "activeType=0", "certificateNumber=110105491231002", "password=card123456", "isBuyPolicy=1", "policyType=0"},
         {"cardPrice=100", "productSkuCode=CARD0000001", "birthday=1949-12-31", "hasPolicy=1",
          "idCardNum=110105491231002", "idCardType=01", "invitationCode=VT2026", "name=孙丽", "phone=13655556666",
          "policyType=PA001"},
         {"orderType=4", "isBuyPolicy=1", "policyType=PA001", "realName=孙丽", "certificateCode=01",
          "certificateNumber=110105491231002", "sex=0", "birthday=1949-12-31", "mobilephone=13655556666"}},
        {"passport, 男, picked birthday, declined",
         passport(),
         "E12345678",
         "1990-01-18",
         1,
         false,
         {"memberCardNumber=880012345601", "realName=孙丽", "gender=M", "certificateCode=02", "birthday=1990-01-18",
          "activeType=0", "certificateNumber=E12345678", "password=card123456"},
         {"cardPrice=100", "productSkuCode=CARD0000001", "birthday=1990-01-18", "hasPolicy=0", "idCardNum=E12345678",
          "idCardType=02", "invitationCode=VT2026", "name=孙丽", "phone=13655556666", "policyType=0", "sex=M"},
         {"orderType=4", "isBuyPolicy=0"}},
        {"resident card declined: no sex or birthday in the purchase",
         KXCardType::residentIdCard(),
         kValidId18,
         "",
         0,
         false,
         {"memberCardNumber=880012345601", "realName=孙丽", "gender=F", "certificateCode=01", "birthday=1949-12-31",
          "activeType=0", "certificateNumber=11010519491231002X", "password=card123456"},
         {"cardPrice=100", "productSkuCode=CARD0000001", "hasPolicy=0", "idCardNum=11010519491231002X", "idCardType=01",
          "invitationCode=VT2026", "name=孙丽", "phone=13655556666", "policyType=0"},
         {"orderType=4", "isBuyPolicy=0"}},
    };
    // The order of the cases matters because of this sharing. The passport case writes sex and
    // birthday, and the declined resident case after it expects neither, so filling the request
    // has to clear what an earlier purchase left behind.
    auto purchase = KXOnlineBuycardReq::create();  // reused between purchases, as the form does
    for (auto& c : cases) {
        MembershipForm form{"孙丽", c.idNum, c.birthday, c.type, c.sex, "PA001", "平安意外险"};
        // Activation and upgrade requests are created anew for each case, so they can hold no
        // leftovers.
        auto activation = KXCardActiveFourFiveRequest::create();
        form.fillActivation(*activation, info, c.insured);
        EXPECT_EQ(businessFields(*activation), c.activation) << c.name;
        form.fillCardPurchase(*purchase, "13655556666", "VT2026", c.insured);
        EXPECT_EQ(businessFields(*purchase), c.purchase) << c.name;
        auto upgrade = KXUserUpgradeRequest::create();
        form.fillUpgrade(*upgrade, "13655556666", c.insured);
        EXPECT_EQ(businessFields(*upgrade), c.upgrade) << c.name;
    }
    // The single-page form codes the sex the same way.
    MembershipForm single{"孙丽", "E1", "1980-01-01", passport(), 0, "", ""};
    // A fresh request, so the expected list shows what the single-page form sets by itself: no
    // product, price or policy fields, and sex 0 as F.
    auto req = KXOnlineBuycardReq::create();
    single.fillSinglePagePurchase(*req, "13655556666", "VT2026");
    EXPECT_EQ(businessFields(*req),
              (std::vector<std::string>{"birthday=1980-01-01", "idCardNum=E1", "idCardType=02", "invitationCode=VT2026",
                                        "name=孙丽", "phone=13655556666", "sex=F"}));
}

TEST_F(MembershipFormTest, SignInFormChecksInTheirOrder) {
    using C = AccountFormChecks;
    using M = std::optional<std::string>;
    // The checks run while the table is being built, so got already holds the outcome and the loop
    // only compares.
    struct Case {
        const char* name;
        M got, want;
    };
    // In the quick sign-in rows the number before the invitation decides whether one is needed: 0
    // asks for it, while 1 and -1 do not. A recovery code must have exactly six characters and a
    // new password 6 to 20, so 5 and 21 fail and 20 passes. A change reports the short old
    // password before the empty new one. For a card, an untouched field and an emptied one give
    // different messages, and twelve letters pass although the message speaks of digits.
    std::vector<Case> cases = {
        {"quick: bad phone", C::quickSignIn("1380013800", true, "1", 1, ""), "请输入正确的手机号码"},
        {"quick: no code sent", C::quickSignIn("13800138000", false, "123456", 1, ""), "请先发送验证码"},
        {"quick: no code", C::quickSignIn("13800138000", true, "", 1, ""), "请输入验证码"},
        {"quick: new phone needs invitation", C::quickSignIn("13800138000", true, "1", 0, ""), "请输入邀请码"},
        {"quick: unknown phone does not", C::quickSignIn("13800138000", true, "1", -1, ""), M()},
        {"binding: registered", C::binding(true, "1", 1, ""), M()},
        {"password: no name", C::passwordSignIn("", "x"), "手机号码或卡号不能为空"},
        {"password: no password", C::passwordSignIn("8800100861", ""), "密码不能为空"},
        {"recovery: phone", C::recoveryPhone("12345"), "请填写正确的手机号码"},
        {"recovery: 5-char code", C::recoveryPassword("12345", "abcdef", "abcdef"), "验证码不正确"},
        {"recovery: 7-char code", C::recoveryPassword("1234567", "abcdef", "abcdef"), "验证码不正确"},
        {"recovery: empty", C::recoveryPassword("123456", "", ""), "新密码不能为空"},
        {"recovery: 5 chars", C::recoveryPassword("123456", "abcde", "abcde"), "密码格式不符号要求"},
        {"recovery: 21 chars", C::recoveryPassword("123456", std::string(21, 'a'), std::string(21, 'a')),
         "密码格式不符号要求"},
        {"recovery: 20 chars", C::recoveryPassword("123456", std::string(20, 'a'), std::string(20, 'a')), M()},
        {"recovery: mismatch", C::recoveryPassword("123456", "abcdef", "abcdeg"), "两次密码不一致"},
        {"change: short old first", C::passwordChange("abcde", "", ""), "密码长度不低于6位不超过20位"},
        {"change: empty new", C::passwordChange("abcdef", "", ""), "密码不能为空"},
        {"change: case differs", C::passwordChange("abcdef", "Secret1", "secret1"), "俩次密码不一致,请重新输入"},
        {"change: 6 and 20", C::passwordChange("abcdef", std::string(20, 'x'), std::string(20, 'x')), M()},
        {"real name", C::realName("赵敏", ""), "证件号码不能为空"},
        {"card: untouched", C::activationCard(std::nullopt, std::nullopt), "请输入卡号"},
        {"card: emptied", C::activationCard(std::string(), std::string("card123456")), "会员卡号必须是12位数字"},
        {"card: 12 letters pass", C::activationCard(std::string(12, 'A'), std::string("abcdef")), M()},
        {"card: 21-char password", C::activationCard(std::string("880012345601"), std::string(21, 'p')),
         "会员密码长度不低于6位不超过20位"},
        {"purchase: invitation required", C::purchasePhoneStep("13800138000", "1", ""), "请输入邀请码"},
    };
    // The wording differs between forms even for the same rule, so whole messages are compared.
    for (auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;

    // The personal data is valid, so the messages below come from the one argument that is wrong
    // in each call.
    MembershipForm form{"孙丽", kValidId18, "", KXCardType::residentIdCard(), 1, "", ""};
    // Five characters are too few for the code, as in password recovery.
    EXPECT_EQ(C::singlePagePurchase("13800138000", "12345", form, "VT"), "验证码不正确");
    EXPECT_EQ(C::singlePagePurchase("13800138000", "123456", form, ""), "邀请码不能为空");
    // An empty phone gets its own message, not the one about a malformed number.
    EXPECT_EQ(C::singlePagePurchase("", "123456", form, "VT"), "手机号码不能为空");
}

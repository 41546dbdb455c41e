/*
 * Checks the insurance requests and replies below the screens: which JSON each request writes, and
 * how each reply is sorted into lists and fields. Some tests send through sendAndWait() and look
 * at what the server received; others feed literal JSON to a reply object or read the request's
 * data without sending. The helpers in the unnamed namespace build those records and replies.
 * Expected JSON is compared as text, so key order, quoting and empty values all count.
 */
#include <memory>
#include <string>
#include <vector>

#include "CarInsuranceTestEnv.h"
#include "HttpKit/Insurance/KXCICarInfo.h"
#include "HttpKit/Insurance/KXCIGetCarFillInfoListReq.h"
#include "HttpKit/Insurance/KXCIGetCityListReq.h"
#include "HttpKit/Insurance/KXCIOwnerInfo.h"
#include "HttpKit/Insurance/KXCIQueryCarTypeListReq.h"
#include "HttpKit/Insurance/KXCIQuoteCalculateRequest.h"
#include "HttpKit/Insurance/KXCIQuoteRequest.h"

namespace {

// The result is dereferenced at once, so the literal passed in must be valid JSON.
fnd::Value parsed(const std::string& text) { return *fnd::json::parseNumbersAsText(text); }

// A null name leaves the record's name unset and nullopt leaves it without a value; tests use both
// to see what a request drops.
std::shared_ptr<KXCICarInfoFillType> field(const char* name, std::optional<std::string> value,
                                           const char* type = "10") {
    auto f = KXCICarInfoFillType::create();
    if (name) f->name = name;
    f->value = std::move(value);
    f->inputType = type;
    return f;
}

std::vector<std::string> names(const KXCIFillTypeList& list) {
    std::vector<std::string> out;
    // "?" marks a record without a name, so it would still show up in a comparison.
    for (const auto& f : list) out.push_back(f->name.value_or("?"));
    return out;
}

// Wraps the data in a successful envelope and runs the reader directly, with no request involved.
// The data may be any JSON value, not just an object.
KXCIGetCarFillInfoListResp inputList(const std::string& data) {
    KXCIGetCarFillInfoListResp reply;
    reply.initWithJsonDictionary(parsed(R"({"status":"200","data":)" + data + "}"));
    return reply;
}

}  // namespace

class CarInsuranceRequestsTest : public CarInsuranceTestEnv {
protected:
    nlohmann::ordered_json sentData(const std::string& path) {
        auto r = server->lastRequest(path);
        return r ? r->data : nlohmann::ordered_json("<no request>");
    }
};

// Whether the data key is sent depends on the record being there, not on its having content: no
// record means no key, an empty record means {}.
TEST_F(CarInsuranceRequestsTest, AParameterRecordIsTheDataEvenEmptyAndNoRecordSendsNone) {
    auto none = KXCIGetCityListReq::create();
    sendAndWait(none);
    EXPECT_FALSE(sentHas(kRegionPath, "data"));

    auto empty = KXCIGetCityListReq::create();
    empty->reqParam = KXCIGetCityListParam::create();
    auto out = sendAndWait(empty);
    EXPECT_EQ(sent(kRegionPath, "data"), "{}");
    // No parent asks for the provinces.
    auto reply = out->result.as<KXCIGetCityListResp>();
    ASSERT_TRUE(reply);
    ASSERT_FALSE(reply->cityList.empty());
    EXPECT_EQ(reply->cityList.front()->regionName.value_or(""), "广东省");
    EXPECT_EQ(reply->cityList.front()->cId.value_or(""), "440000");
}

TEST_F(CarInsuranceRequestsTest, TheOwnerRecordSendsWhatWasTypedAndTheNewCarFlagAsANumber) {
    auto owner = KXCIOwnerInfo::create();
    owner->cityId = "440304";
    owner->ownerName = "张伟";
    // An empty text is kept and sent as "", which differs from a field never set.
    owner->plateNumber = "";
    owner->ownerMobilephone = "13800138000";
    owner->ownerIdNo = "11010519491231002X";
    owner->email = "zhangwei@example.com";
    owner->isNewCar = 1;
    auto request = KXCIGetCarFillInfoListReq::create();
    request->reqParam = owner;
    auto out = sendAndWait(request);
    // The message after << is evaluated only when the assertion fails, so error is not
    // dereferenced when it is absent.
    ASSERT_FALSE(out->error) << out->error->domain;
    // The order of the keys belongs to the record, not to the assignments above: the mobile number
    // is set before the id number but written after the email. isNewCar is a bare 1 without
    // quotes.
    EXPECT_EQ(sent(kInputListPath, "data"),
              R"({"cityId":"440304","ownerName":"张伟","plateNumber":"","ownerIdNo":"11010519491231002X",)"
              R"("email":"zhangwei@example.com","ownerMobilephone":"13800138000","isNewCar":1})");
    auto reply = out->result.as<KXCIGetCarFillInfoListResp>();
    ASSERT_TRUE(reply && reply->sessionId);
    EXPECT_EQ(reply->infoKey.value_or(""), "vehicleInfo");
    EXPECT_TRUE(reply->packageTypeMap && reply->packageTypeMap->contains("luxury"));
}

TEST_F(CarInsuranceRequestsTest, TheShownInputsFollowTheFixedOrderWithoutHiddenOnes) {
    auto reply = inputList(R"({"sessionId":"S1","inputCategoryList":[{"inputCategoryValue":"vehicleInfo","inputList":[
        {"name":"seats","inputType":"21","value":"5"},
        {"name":"specialCarDate","inputType":"40"},
        {"name":"vehicleId","inputType":"30","value":""},
        {"name":"vehicleModelName","inputType":"10","value":"朗逸"},
        {"name":"engineNo","inputType":"10","value":"A1"},
        {"name":"engineNo","inputType":"10","value":"A2"},
        {"name":"plateColour","inputType":"10"},
        {"name":"vehicleFrameNo","inputType":"10"}]}]})");
    EXPECT_EQ(reply.carInfoAllList.size(), 8u);
    // Three of the eight inputs do not show: specialCarDate, vehicleId and plateColour. The last
    // has the same type "10" as shown ones, so the type alone does not decide. Both engineNo
    // records stay, in the order they arrived.
    EXPECT_EQ(names(reply.carInfoShowList),
              (std::vector<std::string>{"vehicleFrameNo", "vehicleModelName", "engineNo", "engineNo", "seats"}));
    // No model code: the suggested name becomes the search word and the model row starts empty.
    EXPECT_EQ(reply.vichelSearchKey.value_or("<none>"), "朗逸");
    // The reader rewrites the model row's type from "10" to "100" and clears its value, after
    // moving 朗逸 into the search word.
    EXPECT_EQ(reply.carInfoShowList[1]->inputType.value_or(""), "100");
    EXPECT_FALSE(reply.carInfoShowList[1]->value);
    // The shown inputs are the records of the whole list, so an edit reaches both.
    EXPECT_EQ(reply.carInfoShowList[0], reply.carInfoAllList[7]);
    // The car record is filled by name from the whole list. With a repeated name the later one
    // wins, so engineNo is A2, and a name that never came stays unset.
    auto car = KXCICarInfo::carInfoWithInputFillTypes(reply.carInfoAllList);
    EXPECT_EQ(car->engineNo.value_or(""), "A2");
    EXPECT_FALSE(car->owner);
}

TEST_F(CarInsuranceRequestsTest, AModelCodeKeepsTheModelNameAndAnEmptyAdditionalListHidesTheInputs) {
    // With a model code present the name is left in its row and no search word is made. These
    // records carry no inputType, and here vehicleId shows as well, after the model name.
    auto known = inputList(R"({"inputCategoryList":[{"inputCategoryValue":"vehicleInfo","inputList":[
        {"name":"vehicleId","value":"SVW7167B"},{"name":"vehicleModelName","value":"大众朗逸"}]}]})");
    EXPECT_FALSE(known.vichelSearchKey);
    ASSERT_EQ(known.carInfoShowList.size(), 2u);
    EXPECT_EQ(known.carInfoShowList[0]->value.value_or(""), "大众朗逸");

    // An additional list that is present but empty is enough for the reader to pass over
    // inputCategoryList, so even infoKey stays unset.
    auto none = inputList(R"({"additionalInputCategoryList":[],"inputCategoryList":[{"inputCategoryValue":"vehicleInfo",
        "inputList":[{"name":"engineNo"}]}]})");
    EXPECT_TRUE(none.carInfoAllList.empty());
    EXPECT_FALSE(none.infoKey);

    // Data that is text instead of an object is read as nothing, and the reply is left with its
    // empty defaults.
    auto wrong = inputList(R"("text")");
    EXPECT_FALSE(wrong.sessionId);
    EXPECT_TRUE(wrong.carInfoAllList.empty());
}

TEST_F(CarInsuranceRequestsTest, TheQuoteDataIsBuiltWhenTheListIsSetAfterTheThreeTexts) {
    // One record has no name, one has no value, and seats comes twice. The first two are left out
    // of the data and the later seats value, 7, replaces 5.
    KXCIFillTypeList list = {field("vehicleFrameNo", "LSV1"), field(nullptr, "lost"), field("engineNo", std::nullopt),
                             field("seats", "5"), field("seats", "7")};
    auto early = KXCIQuoteRequest::create();
    // setCarInfoList() builds reqData on the spot. With the three texts still missing it builds
    // nothing, and setting them afterwards does not make up for it, so callers must set the list
    // last.
    early->setCarInfoList(list);
    early->sessionId = "S1";
    early->packageType = "luxury";
    early->keyName = "vehicleInfo";
    EXPECT_FALSE(early->reqData);

    auto request = KXCIQuoteRequest::create();
    request->sessionId = "S1";
    request->packageType = "luxury";
    request->keyName = "vehicleInfo";
    request->setCarInfoList(list);
    ASSERT_TRUE(request->reqData);
    EXPECT_EQ(fnd::json::write(*request->reqData),
              R"({"vehicleInfo":{"vehicleFrameNo":"LSV1","seats":"7"},"sessionId":"S1","packageType":"luxury"})");
}

TEST_F(CarInsuranceRequestsTest, AQuoteReplyIsReadByCategory) {
    KXCIQuoteResponse reply;
    reply.initWithJsonDictionary(parsed(R"({"status":"200","data":{"points":"12.5","inputCategoryList":[
        {"inputCategoryValue":"luxury","inputList":[{"name":"cov_200"}]},
        {"inputCategoryValue":"null","inputList":[{"name":"cov_600"},{"name":"totalPremium"}]},
        {"inputCategoryValue":"deadline","inputList":[{"name":"bizBeginDate","value":"2026-01-02"}]},
        {"inputCategoryValue":"runAreaType","inputList":[{"name":"isRunAreaFlag","value":"1"},
            {"name":"runArea","value":"0"},{"name":"runArea","value":"1"}]},
        {"inputCategoryValue":"driverInfoFlag","inputList":[]},
        "not a category"]}})"));
    // The quoted items come from the category whose value is the text "null"; the luxury
    // category's cov_200 does not get in. The plain string at the end of the list is skipped.
    EXPECT_EQ(names(reply.quoteList), (std::vector<std::string>{"cov_600", "totalPremium"}));
    EXPECT_EQ(reply.dateList.size(), 1u);
    // The flag comes from the isRunAreaFlag record with value "1", while the area itself is the
    // last runArea record, so "1" replaces "0". An empty driver category leaves driverFlag false.
    EXPECT_TRUE(reply.runAreaFlag);
    ASSERT_TRUE(reply.runAreaInfo);
    EXPECT_EQ(reply.runAreaInfo->value.value_or(""), "1");
    EXPECT_FALSE(reply.driverFlag);
    // Points are read as an amount with two decimals, so 12.5 becomes 12.50; text that is no
    // number, as in the next reply, gives 0.00.
    EXPECT_EQ(reply.points.text(), "12.50");
    EXPECT_TRUE(reply.additionList.empty());

    KXCIQuoteResponse odd;
    odd.initWithJsonDictionary(parsed(R"({"status":"200","data":{"points":"abc",
        "additionalInputCategoryList":[{"inputList":[{"name":"carUseNature","inputType":"21"}]},{"inputList":[{"name":"x"}]}]}})"));
    EXPECT_EQ(odd.points.text(), "0.00");
    // Just the first additional category is read; x from the second is dropped.
    EXPECT_EQ(names(odd.additionList), (std::vector<std::string>{"carUseNature"}));
}

TEST_F(CarInsuranceRequestsTest, AChoiceFieldWithoutChoicesHasNoLists) {
    auto bare = KXCICarInfoFillType::fromDictionary(parsed(R"({"name":"cov_200","selectValueList":[]})"));
    ASSERT_TRUE(bare);
    // An empty choice list gives no list at all rather than an empty one, so callers must test the
    // result before dereferencing it.
    EXPECT_FALSE(bare->inputValueList());
    EXPECT_FALSE(bare->inputKeyList());
    auto full = KXCICarInfoFillType::fromDictionary(
        parsed(R"({"selectValueList":[{"key":"5万","value":"50000"},{"key":"10万","value":"100000"}]})"));
    // Both lists keep the order of the reply, so one row index finds the label and its value: row
    // 1 is 10万 and 100000.
    EXPECT_EQ(*full->inputKeyList(), (std::vector<std::string>{"5万", "10万"}));
    EXPECT_EQ(*full->inputValueList(), (std::vector<std::string>{"50000", "100000"}));
}

// What the premium calculation sends for the area and driver answers.
TEST_F(CarInsuranceRequestsTest, TheCalculationSendsTheDriverAnswersOnlyWhenAsked) {
    // runArea and driverFlag say whether the insurer asked; assign is the member's answer about
    // naming a driver.
    struct Case {
        const char* what;
        bool runArea, driverFlag, assign;
        const char* expected;
    };
    // agreedDriver is written whenever the driver question was asked, and the name, date and
    // number only if the answer was yes as well. In the first case assign is true but the question
    // was not asked, so nothing about the driver is sent.
    const Case cases[] = {
        {"no driver question", false, false, true,
         R"({"sessionId":"S1","packageType":"optional","optional":{"cov_600":"100000","forceFlag":"0"},"deadline":{}})"},
        {"driver not wanted", false, true, false,
         R"({"sessionId":"S1","packageType":"optional","optional":{"cov_600":"100000","forceFlag":"0"},"deadline":{},"agreedDriver":false})"},
        {"driver named", false, true, true,
         R"({"sessionId":"S1","packageType":"optional","optional":{"cov_600":"100000","forceFlag":"0"},"deadline":{},"agreedDriver":true,"driverName":"李娜","drivateDate":"2010-05-01","driverNum":"440301198001011234"})"},
        {"area chosen", true, false, false,
         R"({"sessionId":"S1","packageType":"optional","optional":{"cov_600":"100000","forceFlag":"0"},"deadline":{},"runArea":"1"})"},
    };
    for (const auto& c : cases) {
        auto info = KXCIAreaAndDriverInfo::create();
        info->runAreaFlag = c.runArea;
        // Area and driver details are filled in for every case, so a key absent from the result is
        // absent because of the flags.
        info->runAreaInfo = field("runArea", "1", "21");
        info->driverFlag = c.driverFlag;
        info->isAssignDriver = c.assign;
        info->driverName = "李娜";
        info->drivateDate = "2010-05-01";
        info->driverNum = "440301198001011234";
        auto request = KXCIQuoteCalculateRequest::create();
        request->sessionId = "S1";
        request->fillTypeKey = "optional";
        // cov_701 has no value and is left out of the optional object, while forceFlag is added to
        // it as the text "0".
        request->fillTypeList = {field("cov_600", "100000", "21"), field("cov_701", std::nullopt, "21")};
        request->forceFlag = false;
        request->areaAndDriverInfo = info;
        EXPECT_EQ(fnd::json::write(*request->businessData()), c.expected) << c.what;
    }
    auto noSession = KXCIQuoteCalculateRequest::create();
    noSession->fillTypeKey = "optional";
    // Without a session there is no data to send, even though the key for the items is set.
    EXPECT_FALSE(noSession->businessData());
    // The path keeps its own slash after the base's.
    EXPECT_EQ(noSession->interfaceURL, server->baseUrl() + "//insurance/car/calculateInsuranceFee.action");
}

TEST_F(CarInsuranceRequestsTest, TheAreaAndDriverCheckAsksInItsOrder) {
    struct Case {
        // An empty expected text means the check finds nothing to complain about.
        bool runArea, hasArea, driverFlag, assign;
        std::optional<std::string> name, date, number;
        const char* expected;
    };
    // The area question comes first and settles the check: once it is asked and answered, an empty
    // driver is not reported, as the second case shows. Otherwise a wanted driver is checked for
    // name, date and number in that order, and an empty text counts as missing just like an unset
    // one.
    const Case cases[] = {
        {true, false, true, true, std::nullopt, std::nullopt, std::nullopt, "请指定驾驶区域"},
        {true, true, true, true, std::nullopt, std::nullopt, std::nullopt, ""},
        {false, false, true, false, std::nullopt, std::nullopt, std::nullopt, ""},
        {false, false, true, true, "", "2010-05-01", "44", "请输入驾驶员"},
        {false, false, true, true, "李娜", std::nullopt, "44", "请选择初次领证时间"},
        {false, false, true, true, "李娜", "2010-05-01", "", "请输入驾驶证号"},
        {false, false, true, true, "李娜", "2010-05-01", "44", ""},
    };
    for (const auto& c : cases) {
        KXCIAreaAndDriverInfo info;
        info.runAreaFlag = c.runArea;
        if (c.hasArea) info.runAreaInfo = field("runArea", "0", "21");
        info.driverFlag = c.driverFlag;
        info.isAssignDriver = c.assign;
        info.driverName = c.name;
        info.drivateDate = c.date;
        info.driverNum = c.number;
        EXPECT_EQ(info.checkError().value_or(""), c.expected);
    }
}

TEST_F(CarInsuranceRequestsTest, TheModelSearchPagesTwentyAtATime) {
    auto page = [&](const char* keyword, int64_t pageNo) {
        auto request = KXCIQueryCarTypeListReq::create();
        auto param = KXCIQueryCarTypeListParam::create();
        param->keyword = keyword;
        param->pageNo = pageNo;
        param->pageSize = 20;
        request->reqParam = param;
        auto out = sendAndWait(request);
        auto reply = out->result.as<KXCIQueryCarTypeListResp>();
        // 999 stands for a reply of the wrong kind or none, so it cannot be mistaken for the
        // legitimate empty page.
        return reply ? reply->typeList.size() : size_t{999};
    };
    EXPECT_EQ(sent(kModelPath, "data"), "<no request>");
    EXPECT_EQ(page("", 1), 20u);
    EXPECT_EQ(sent(kModelPath, "data"), R"({"keyword":"","pageSize":20,"pageNo":1})");
    EXPECT_EQ(page("", 3), 12u);
    // Page 3 starts after 40 models and holds 12, so there are 52 in all. A page past the end is
    // an empty list and not an error.
    EXPECT_EQ(page("", 4), 0u);
    EXPECT_EQ(page("丰田", 1), 6u);
}

TEST_F(CarInsuranceRequestsTest, ASessionServesOnlyTheMemberWhoOpenedIt) {
    auto owner = KXCIOwnerInfo::create();
    owner->cityId = "440304";
    owner->ownerName = "张伟";
    owner->ownerMobilephone = "13800138000";
    owner->ownerIdNo = "11010519491231002X";
    owner->email = "zhangwei@example.com";
    auto open = KXCIGetCarFillInfoListReq::create();
    open->reqParam = owner;
    auto opened = sendAndWait(open)->result.as<KXCIGetCarFillInfoListResp>();
    ASSERT_TRUE(opened && opened->sessionId);

    // Builds the same request from the same session on each call, so the signed-in member is the
    // only thing that differs between the two quotes.
    auto quoteFor = [&] {
        auto request = KXCIQuoteRequest::create();
        request->sessionId = opened->sessionId;
        request->packageType = "luxury";
        request->keyName = "vehicleInfo";
        request->setCarInfoList({field("vehicleFrameNo", "LSVAU033512345678"), field("engineNo", "CSS123456"),
                                 field("vehicleModelName", "大众朗逸"), field("vehicleId", "SVW7167B"),
                                 field("seats", "5"), field("firstRegisterDate", "2024-03-18")});
        return sendAndWait(request);
    };
    auto own = quoteFor();
    ASSERT_FALSE(own->error) << own->error->domain;
    // The owner's quote goes through and asks for additional inputs, which proves the session
    // valid before the member changes.
    EXPECT_FALSE(own->result.as<KXCIQuoteResponse>()->additionList.empty());

    signIn("100861");
    auto other = quoteFor();
    ASSERT_TRUE(other->error);
    // Another member gets the message for an expired quote, not one that says the session belongs
    // to someone else.
    EXPECT_EQ(other->error->domain, "报价已失效，请重新填写车辆信息");
}

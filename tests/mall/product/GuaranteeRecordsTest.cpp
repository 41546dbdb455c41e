/*
 * Checks how three kinds of price guarantee records are read from replies: which promise picture
 * is chosen, what a claim holds when parts are missing, and how an audit step keeps its texts. The
 * picture tests go through the sandbox, because the request also publishes its record as the
 * shared one. The claim and step tests feed dictionaries straight to the records.
 */
#include <memory>
#include <string>

#include "HttpKit/Product/KXExpensiveExplainRequest.h"
#include "HttpKit/Product/KXIndemnityProgress.h"
#include "HttpKit/Product/KXIndemnityinfo.h"
#include "core/DVDateFormatrer.h"
#include "platform/foundation/Date.h"
#include "sandbox/lib/Scripted.h"
#include "support/AppTestEnv.h"

// The records of the price guarantee: the promise pictures' reply, a claim's detail and its audit steps.
namespace {

constexpr const char* kExplainPath = "/mall/v2/api/default/get_official_img";

class GuaranteeRecordsTest : public AppTestEnv {
protected:
    // Sends the key exactly as given, absent or empty included. It gives null when the result is
    // not the expected reply, and leaves it to the caller to assert on that, as it returns a
    // value.
    std::shared_ptr<KXExpensiveInfo> explain(const std::optional<std::string>& key) {
        auto req = KXExpensiveExplainRequest::create();
        req->img_key = key;
        auto out = sendAndWait(req);
        auto reply = out->result.as<KXExpensiveExplainResponse>();
        return reply ? reply->expensiveInfo : nullptr;
    }
};

// The keys have a fixed rank that decides between several pictures: "guijiupei" goes before
// "fake", and "lightning" before "guarantee". In both mixed cases below the winner is written
// second, so the order in the reply does not matter.
TEST_F(GuaranteeRecordsTest, ThePictureOfAReplyIsTheFirstPromiseItNames) {
    // The sandbox's own answer for one key.
    auto own = explain(std::string("guarantee"));
    ASSERT_TRUE(own);
    EXPECT_EQ(sent(kExplainPath, "img_key"), "guarantee");
    EXPECT_NE(own->img_key1().find("/img/sv/guarantee"), std::string::npos) << own->img_key1();
    EXPECT_EQ(KXExpensiveInfo::sharedInfo(), own);

    struct Case {
        const char* name;
        fnd::Value data;
        const char* picture;
    };
    const Case cases[] = {
        {"price and fake", fnd::Value{{"fake", "http://p/fake.jpg"}, {"guijiupei", "http://p/gjp.jpg"}},
         "http://p/gjp.jpg"},
        {"guarantee only", fnd::Value{{"guarantee", "http://p/zp.jpg"}}, "http://p/zp.jpg"},
        {"lightning before guarantee", fnd::Value{{"guarantee", "http://p/zp.jpg"}, {"lightning", "http://p/sd.jpg"}},
         "http://p/sd.jpg"},
        {"nothing", fnd::Value::object(), ""},
        {"data not a dictionary", fnd::Value::array({"http://p/x.jpg"}), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->script(kExplainPath,
                       sandbox::Scripted::withJson({{"status", 200}, {"code", 0}, {"msg", "成功"}, {"data", c.data}}),
                       1);
        // The key asked for is the same in every case while the data differ. The "guarantee only"
        // case still yields its picture, so the choice rests on the reply and not on the request.
        auto info = explain(std::string("guijiupei"));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->img_key1(), c.picture);
        // Compares the objects themselves: each reply replaces the shared record, even one that
        // names no picture.
        EXPECT_EQ(KXExpensiveInfo::sharedInfo(), info);
    }

    // No key: no "img_key" field at all (the portal then refuses, and the record stays empty).
    for (const auto& key : {std::optional<std::string>(), std::optional<std::string>("")}) {
        // An empty key is treated like an absent one. The caller still gets a record, with an
        // empty picture address, not null.
        auto info = explain(key);
        EXPECT_FALSE(sentHas(kExplainPath, "img_key"));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->img_key1(), "");
    }
}

// Lists missing from the reply become empty vectors, so they can be walked without a check. The
// claim's text comes from "description" but is kept in `desc`.
TEST(GuaranteeRecords, AClaimDetailWithoutListsHasEmptyOnes) {
    auto bare = KXIndemnityinfo::fromDictionary(fnd::Value{{"indId", "77"}, {"description", "贵了20元"}});
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->indId, "77");
    EXPECT_EQ(bare->desc, "贵了20元");
    EXPECT_TRUE(bare->imgs.empty());
    EXPECT_TRUE(bare->progressList.empty());

    // The second dictionary has no id or description, and a record is made from it all the same.
    auto full = KXIndemnityinfo::fromDictionary(
        fnd::Value{{"imageUrlList", fnd::Value::array({"http://p/1.jpg", "http://p/2.jpg"})},
                   {"orderLogPOList", fnd::Value::array({fnd::Value{{"content", "已受理"}}})}});
    ASSERT_TRUE(full);
    EXPECT_EQ(full->imgs, (std::vector<std::string>{"http://p/1.jpg", "http://p/2.jpg"}));
    EXPECT_EQ(full->progressList.size(), 1u);
}

TEST(GuaranteeRecords, AnAuditStepKeepsItsFirstTimeTextAndOnlyTextDescriptions) {
    // As the reply reader delivers them: a number arrives as its decimal text and is kept like one.
    struct Case {
        const char* reply;
        std::optional<std::string> desc, time;
    };
    const Case cases[] = {
        {R"({"audit_desc":"审核通过","audit_time":"0"})", std::string("审核通过"), std::string("0")},
        {R"({"audit_desc":2,"audit_time":86400})", std::string("2"), std::string("86400")},
        {R"({"audit_desc":12.5,"audit_time":"86400"})", std::string("12.5"), std::string("86400")},
        {R"({"audit_desc":null,"audit_time":null})", std::nullopt, std::nullopt},
        {R"({"audit_desc":["a"],"audit_time":{"t":1}})", std::nullopt, std::nullopt},
        {R"({})", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // This reader turns numbers into text before the record sees them, so 2 arrives as "2" and
        // 12.5 as "12.5". An array, an object or null is no text and leaves the field unset.
        auto info = fnd::json::parseNumbersAsText(c.reply);
        ASSERT_TRUE(info);
        // A new step for each case is needed, because a step keeps the first date text it has
        // made.
        auto step = KXIndemnityProgress::create();
        step->initWithDataInfo(*info);
        EXPECT_EQ(step->desc, c.desc);
        EXPECT_EQ(step->time, c.time);
        // A step without its time has no date text.
        EXPECT_EQ(step->timeDesc().has_value(), c.time.has_value());
        // The time is read back only when there is one, as an empty optional must not be
        // dereferenced.
        if (c.time) {
            EXPECT_EQ(step->timeDesc(), timeDescriptionFull(fnd::Date(std::stod(*c.time))));
        }
    }
    auto step = KXIndemnityProgress::create();
    step->initWithDataInfo(fnd::Value{{"audit_time", "0"}});
    // The first call fixes the date text. Changing `time` to "86400" afterwards has no effect on
    // it, so `timeDesc` still gives the text for 0.
    const std::string first = step->timeDesc().value_or("");
    EXPECT_EQ(first, timeDescriptionFull(fnd::Date(0)));
    step->time = "86400";
    EXPECT_EQ(step->timeDesc(), first);
}

}  // namespace

/*
 * Sends one request to each of five local services under each of nine scripted faults, 45
 * exchanges in all, and counts how each one ends. An exchange ends either through the completion
 * block or through endedSilently, and the test adds up both counters. The tables say what to
 * expect: hosts know how to build a request and judge its success, faults know the ending and the
 * error domain. After its faults, each service is asked once more without a script.
 */
#include <functional>

#include "HttpKit/Local/CommentListRequest.h"
#include "HttpKit/Local/DrinksListRequest.h"
#include "HttpKit/Local/GetOrderListRequest.h"
#include "HttpKit/Local/LocalReply.h"
#include "HttpKit/Local/MapMerchantRequest.h"
#include "HttpKit/Local/TravelSightRequest.h"
#include "LocalTestEnv.h"

namespace {

class LocalFaults : public LocalTestEnv {};

// Whatever goes wrong, the exchange ends exactly once, and no fault reads as a success.
TEST_F(LocalFaults, EveryFaultEndsOnceAndNeverReadsAsSuccess) {
    signInHere("100861");
    // make builds a new request each time, so no state is carried from one fault to the next.
    // succeeded is the rule that fits the service's reply format: envelopeSucceeded or
    // resultSucceeded.
    struct Host {
        const char* name;
        const char* path;
        std::function<std::shared_ptr<RWBaseRequest>()> make;
        std::function<bool(const fnd::Value&)> succeeded;
    };
    const Host hosts[] = {
        {"merchant envelope", "/o2o/merchant/v3/Merchants/GetNearMerchants",
         [] {
             auto r = MapMerchantRequest::create();
             r->City = "深圳", r->PageIndex = 1, r->PageSize = 500;
             local::prepareEnvelope(*r, MapMerchantRequest::url());
             return r;
         },
         local::envelopeSucceeded},
        {"merchant query", "/o2o/merchant/Merchants/Comments",
         [] {
             auto r = CommentListRequest::create();
             r->MerId = "1001", r->PageIndex = 1, r->PageSize = 20;
             local::prepareMerchantQuery(*r, CommentListRequest::kPath);
             return r;
         },
         local::resultSucceeded},
        {"order centre", "/o2o/ordercentre/vtrorder/OrderList",
         [] {
             auto r = GetOrderListRequest::create();
             r->PageIndex = 1, r->PageSize = 20;
             local::prepareOrderCentreForm(*r, GetOrderListRequest::kPath);
             return r;
         },
         local::resultSucceeded},
        {"billiards", "/o2o/billiards/Share/GetGoodsList",
         [] {
             auto r = DrinksListRequest::create();
             r->merId = "9001", r->pageSize = 20, r->pageIndex = 1;
             local::prepareEnvelope(*r, DrinksListRequest::url());
             return r;
         },
         local::envelopeSucceeded},
        {"travel", "/o2o/travel/v2/travel/GetTickets",
         [] {
             auto r = TravelSightRequest::create();
             r->sId = "7001", r->type = "1";
             local::prepareEnvelope(*r, TravelSightRequest::url());
             return r;
         },
         local::envelopeSucceeded},
    };
    // NoReply calls the block with a null response, Reply calls it with a response that must not
    // count as success, and Silent calls endedSilently instead of the block.
    enum class End { NoReply, Reply, Silent };
    struct Fault {
        const char* name;
        // A function and not a ready value, because timedOut needs the path and should run only
        // when its fault is due.
        std::function<sandbox::Scripted(const std::string&)> script;
        End end;
        // No reply does not always mean an error: the array gives a null response with no error at
        // all, so callers cannot rely on the error alone.
        const char* errorDomain;  // "" for none
    };
    const Fault faults[] = {
        {"HTTP 500", [](const std::string&) { return sandbox::Scripted::http(500); }, End::NoReply, "服务器请求异常"},
        {"time-out", [this](const std::string& p) { return timedOut(p); }, End::NoReply, "网络请求出现异常"},
        {"not JSON", [](const std::string&) { return sandbox::Scripted::raw("<html>维护中</html>"); }, End::NoReply,
         "服务器请求异常"},
        {"an array",
         [](const std::string&) {
             return sandbox::Scripted::withJson({1, 2});
         },
         End::NoReply, ""},
        {"status 0 with a message", [](const std::string&) { return sandbox::Scripted::reply("0", "系统繁忙"); },
         End::Reply, ""},
        {"an empty object",
         [](const std::string&) { return sandbox::Scripted::withJson(nlohmann::ordered_json::object()); }, End::Reply,
         ""},
        {"-1", [](const std::string&) { return sandbox::Scripted::reply("-1", "您的账号已在其他设备登录"); },
         End::Silent, ""},
        {"918", [](const std::string&) { return sandbox::Scripted::reply("918", "升级会员"); }, End::Silent, ""},
        {"dropped connection", [](const std::string&) { return sandbox::Scripted::drop(); }, End::NoReply,
         "网络请求出现异常"},
    };
    for (const auto& h : hosts) {
        for (const auto& f : faults) {
            SCOPED_TRACE(std::string(h.name) + ": " + f.name);
            // Limited to one request, which leaves the path working again for the request after
            // the loop.
            server->script(h.path, f.script(h.path), 1);
            auto req = h.make();
            int blocks = 0, silent = 0;
            RequestResult result;
            std::optional<fnd::Error> error;
            // Set before sending, so that an early silent ending is counted too.
            req->endedSilently = [&](SilentEnd, int64_t) { ++silent; };
            req->sendReuqest([&](const RequestResult& r, const std::optional<fnd::Error>& e) {
                ++blocks;
                result = r;
                error = e;
            });
            // Waits for the first ending of either kind; waiting for the block alone would run out
            // on -1 and 918.
            ASSERT_TRUE(runUntil([&] { return blocks + silent > 0; }));
            // Leaves time for a second ending to arrive. Without this pause the check for exactly
            // one could pass too early.
            driver().wait(0.1);
            EXPECT_EQ(blocks + silent, 1);
            // Stands before the silent branch, whose continue would otherwise skip it.
            endTimeOuts();
            if (f.end == End::Silent) {
                // Together with the sum of 1 above, this also proves that the block was not
                // called.
                EXPECT_EQ(silent, 1);
                continue;
            }
            EXPECT_EQ(blocks, 1);
            EXPECT_EQ(result.response != nullptr, f.end == End::Reply);
            // A reply that arrives whole can still be a failure: status 0 and the empty object
            // both have to be turned down by the service's own rule.
            if (result.response) EXPECT_FALSE(h.succeeded(result.response->jsonDic));
            // A missing error reads as "", which is how the table writes none.
            EXPECT_EQ(error ? error->domain : std::string(), f.errorDomain);
        }
        // And the same request works again once the fault has passed.
        auto again = h.make();
        auto reply = replyOf(again);
        EXPECT_TRUE(h.succeeded(reply)) << h.name << ": " << reply.dump();
    }
}

}  // namespace

#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/CoreTestEnv.h"
#include "core/RWBaseRequest.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/QQAuth.h"
#include "platform/services/WeChatAuth.h"
#include "sandbox/lib/routes/Account.h"

// What one send's result block saw.
struct SentOutcome {
    int calls = 0;
    RequestResult result;
    std::optional<fnd::Error> error;
};

// The core fixture plus fresh QQ/WeChat stand-ins and notifications.
class AccountTestEnv : public CoreTestEnv {
protected:
    void SetUp() override {
        CoreTestEnv::SetUp();
        fnd::NotificationCenter::defaultCenter().reset();
        sdk::TencentOAuth::resetStandIn();
        sdk::WeChatAuth::resetStandIn();
    }
    void TearDown() override {
        sdk::TencentOAuth::resetStandIn();
        sdk::WeChatAuth::resetStandIn();
        fnd::NotificationCenter::defaultCenter().reset();
        CoreTestEnv::TearDown();
    }

    std::shared_ptr<SentOutcome> sendAndWait(const std::shared_ptr<RWBaseRequest>& req) {
        auto out = std::make_shared<SentOutcome>();
        req->sendReuqest([out](const RequestResult& r, const std::optional<fnd::Error>& e) {
            ++out->calls;
            out->result = r;
            out->error = e;
        });
        EXPECT_TRUE(runUntil([&] { return out->calls > 0; })) << req->interfaceURL;
        return out;
    }

    std::string smsCode(const std::string& phone) {
        auto code = sandbox::lastSmsCode(*server, phone);
        EXPECT_TRUE(code.has_value()) << "no SMS to " << phone;
        return code.value_or("");
    }

    // The envelope field of the latest request to a path.
    std::string sentField(const std::string& path, const std::string& key) {
        auto rec = server->lastRequest(path);
        EXPECT_TRUE(rec.has_value()) << path;
        return rec ? rec->field(key) : std::string();
    }
    bool sentHas(const std::string& path, const std::string& key) {
        auto rec = server->lastRequest(path);
        return rec && rec->hasField(key);
    }
};

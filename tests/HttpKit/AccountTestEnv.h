#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/QQAuth.h"
#include "platform/services/WeChatAuth.h"
#include "sandbox/lib/routes/Account.h"
#include "support/AppTestEnv.h"

// The core fixture plus fresh QQ/WeChat stand-ins and notifications.
class AccountTestEnv : public AppTestEnv {
protected:
    void SetUp() override {
        AppTestEnv::SetUp();
        fnd::NotificationCenter::defaultCenter().reset();
        sdk::TencentOAuth::resetStandIn();
        sdk::WeChatAuth::resetStandIn();
    }
    void TearDown() override {
        sdk::TencentOAuth::resetStandIn();
        sdk::WeChatAuth::resetStandIn();
        fnd::NotificationCenter::defaultCenter().reset();
        AppTestEnv::TearDown();
    }
};

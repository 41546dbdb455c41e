#pragma once
#include <memory>
#include <string>

#include "HttpKit/Local/LocalHosts.h"
#include "support/AppTestEnv.h"

#include <httplib.h>

// The app fixture with a member signed in on this installation, as the app's sign-in makes the
// session: the local hosts know the member by the installation key their signature headers are
// made with.
class LocalTestEnv : public AppTestEnv {
protected:
    std::shared_ptr<KXUserInfo> signInHere(const std::string& userId) {
        auto record = server->member(userId);
        EXPECT_TRUE(record.has_value()) << userId;
        auto user = KXUserInfo::initWithDictionary(*record);
        user->token = server->members().createSession(userId, DVHttpManager::getInstantane().appKey(), server->now());
        user->saveData();
        return user;
    }

    // Sends and gives the reply dictionary; null when the block got no reply object.
    fnd::Value replyOf(const std::shared_ptr<RWBaseRequest>& req) {
        auto out = sendAndWait(req);
        return out->result.response ? out->result.response->jsonDic : fnd::Value();
    }

    // Posts to one of the sandbox's own tool paths (standing in for what happens elsewhere).
    bool sendPost(const std::string& target) {
        httplib::Client c("127.0.0.1", server->port());
        c.set_read_timeout(60, 0);  // a loaded machine may take longer than the client's 5 s
        auto res = c.Post(target.c_str());
        return res && res->status == 200;
    }

    static std::string text(const fnd::Value& v, const char* key) {
        if (!v.is_object() || !v.contains(key)) return "<none>";
        const auto& x = v.at(key);
        return x.is_string() ? x.get<std::string>() : x.dump();
    }
};

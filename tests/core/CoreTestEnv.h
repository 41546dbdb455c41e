#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/DVHttpManager.h"
#include "core/KXAppSeam.h"
#include "core/KXUserInfo.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpClient.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/Settings.h"
#include "support/TempDir.h"

// Records what core asked of the application shell.
struct RecordingSeam : KXAppSeam {
    std::vector<std::string> calls;
    void loginOther(bool show) override { calls.push_back(show ? "loginOther:YES" : "loginOther:NO"); }
    void showUpGrade() override { calls.push_back("showUpGrade"); }
    void dismissLoadHub() override { calls.push_back("dismiss"); }
};

// A fresh app data folder, the in-process sandbox on loopback, the
// development settings pointing at it and a manual clock that both read.
class CoreTestEnv : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    std::shared_ptr<fnd::ManualClock> clock = std::make_shared<fnd::ManualClock>(1767225600.0);
    std::unique_ptr<sandbox::Server> server;
    std::shared_ptr<RecordingSeam> seam = std::make_shared<RecordingSeam>();

    void SetUp() override {
        fnd::RunLoop::resetMain();
        fnd::RunLoop::main().setClock(clock);
        fnd::AppFolders::setRoot(dir.path());
        fnd::AppFolders::setResourceRoot(testsupport::sourceDir());
        fnd::UserDefaults::resetStandard();
        fnd::Keychain::resetShared();
        auto file = testsupport::sourceDir() / "config" / "development.json";
        server = std::make_unique<sandbox::Server>(sandbox::loadSettings(file),
                                                   sandbox::defaultDataDir(testsupport::sourceDir()));
        server->start(0);
        // The sandbox reads the test's clock, so code lifetimes move with it.
        server->setClock([c = clock] { return static_cast<std::int64_t>(std::llround(c->now() * 1000)); });
        fnd::Settings::shared().load(file, server->baseUrl());
        DVHttpManager::clean();
        KXAppSeam::setShared(seam);
    }

    void TearDown() override {
        DVHttpManager::getInstantane().cancelAll();
        DVHttpManager::clean();
        KXAppSeam::setShared(nullptr);
        // Idle connections would hold the server's workers until their keep-alive ends.
        net::HttpClient::shared().closeIdleConnections();
        server->stop();
        fnd::RunLoop::resetMain();
    }

    // Signs a sandbox member in locally, as the sign-in flows do.
    std::shared_ptr<KXUserInfo> signIn(const std::string& userId) {
        auto record = server->member(userId);
        EXPECT_TRUE(record.has_value());
        auto user = KXUserInfo::initWithDictionary(*record);
        user->token = server->createSession(userId);
        user->saveData();
        return user;
    }

    bool runUntil(const std::function<bool()>& done, double seconds = 10) {
        return fnd::RunLoop::main().runUntil(done, seconds);
    }

    std::string setting(const char* key) { return fnd::Settings::shared().text(key); }
};

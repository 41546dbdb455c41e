#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/LaunchServices.h"

// The chat opens on the number the link names in its "uin" field, whatever field before it ends
// in the same letters.
TEST(QQChatStandIn, TheChatOpensOnTheLinksOwnNumber) {
    auto& qq = sdk::QQService::shared();
    const bool wasInstalled = qq.installed;
    qq.installed = true;
    std::vector<std::string> opened;
    sdk::QQService::setChatViewer([&](const std::string& uin) { opened.push_back(uin); });
    EXPECT_TRUE(qq.openChat("mqqwpa://im/chat?chat_type=wpa&uin=800012345&version=1"));
    EXPECT_TRUE(qq.openChat("mqqwpa://im/chat?touin=1&uin=800067890"));
    EXPECT_TRUE(qq.openChat("mqqwpa://im/chat?chat_type=wpa"));
    EXPECT_EQ(opened, (std::vector<std::string>{"800012345", "800067890", ""}));
    qq.installed = false;
    EXPECT_FALSE(qq.openChat("mqqwpa://im/chat?uin=800012345"));
    EXPECT_EQ(opened.size(), 3u);
    sdk::QQService::setChatViewer(nullptr);
    qq.installed = wasInstalled;
}

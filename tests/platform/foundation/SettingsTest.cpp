/*
 * Checks that settings read from JSON have their {sandbox} marks replaced by a root address and
 * can then be looked up by dotted key. Loading has to come first, because it is what fixes the
 * root and fills in the marks. A load that fails must leave the earlier values and root in use.
 */
#include <gtest/gtest.h>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Settings.h"
#include "support/TempDir.h"

using namespace fnd;

TEST(SettingsValues, DevelopmentFileTakesTheSandboxRoot) {
    AppFolders::setResourceRoot(testsupport::sourceDir());
    EXPECT_EQ(Settings::developmentFile(), testsupport::sourceDir() / "config" / "development.json");
    Settings s;
    ASSERT_TRUE(s.load(Settings::developmentFile(), "http://127.0.0.1:18080"));
    EXPECT_EQ(s.text("gatewayBase"), "http://127.0.0.1:18080");
    EXPECT_EQ(s.text("mallPortalBase"), "http://127.0.0.1:18080/mall/v2");
    EXPECT_EQ(s.text("customerServiceQQ.mine"), "800012306");
    EXPECT_TRUE(s.text("shareText").ends_with("猛戳:http://127.0.0.1:18080/download"));
    // Searching the dump of the whole tree also catches marks left under keys this test does not
    // name.
    EXPECT_EQ(s.values().dump().find("{sandbox}"), std::string::npos);
    EXPECT_EQ(s.sandboxRoot(), "http://127.0.0.1:18080");
}

TEST(SettingsValues, SubstitutesEverywhereAndReachesNestedKeys) {
    Settings s;
    s.loadValue(Value{{"base", "{sandbox}"},
                      {"twice", "{sandbox}/a?next={sandbox}/b"},
                      {"plain", "no mark"},
                      {"qq", {{"mine", "800"}, {"deep", {{"url", "{sandbox}/x"}}}}},
                      {"list", {"{sandbox}/1", {{"u", "{sandbox}/2"}}}},
                      {"a.b", "dotted key"},
                      {"a", {{"b", "nested"}}},
                      {"port", 8080},
                      {"on", true}},
                "http://h:1/");
    // Numbers and booleans are found as text. Dictionaries, lists, absent keys and paths that try
    // to step through a text, such as plain.x, give nothing.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"base", "http://h:1"},
        {"twice", "http://h:1/a?next=http://h:1/b"},
        {"plain", "no mark"},
        {"qq.mine", "800"},
        {"qq.deep.url", "http://h:1/x"},
        {"a.b", "dotted key"},  // a key that holds a dot wins
        {"port", "8080"},
        {"on", "true"},
        {"qq", std::nullopt},
        {"list", std::nullopt},
        {"qq.none", std::nullopt},
        {"plain.x", std::nullopt},
        {"", std::nullopt},
        {"missing", std::nullopt},
    };
    for (const auto& [key, want] : cases) {
        EXPECT_EQ(s.find(key), want) << key;
        // text() turns an absent key into an empty string, so find() is the call that can tell the
        // two apart.
        EXPECT_EQ(s.text(key), want.value_or("")) << key;
    }
    EXPECT_EQ(s.values()["list"], Value({"http://h:1/1", {{"u", "http://h:1/2"}}}));
}

TEST(SettingsValues, AFileThatCannotBeReadKeepsTheOldValues) {
    testsupport::TempDir tmp;
    Settings s;
    s.loadValue(Value{{"gatewayBase", "{sandbox}"}}, "http://old");
    // One file is cut-off JSON; the other is valid JSON but a list where a dictionary is needed.
    // Together with the absent file they cover three separate ways to fail.
    ASSERT_TRUE(files::writeAtomically(tmp.path() / "broken.json", "{\"gatewayBase\": "));
    ASSERT_TRUE(files::writeAtomically(tmp.path() / "list.json", "[1]"));
    EXPECT_FALSE(s.load(tmp.path() / "missing.json", "http://new"));
    EXPECT_FALSE(s.load(tmp.path() / "broken.json", "http://new"));
    EXPECT_FALSE(s.load(tmp.path() / "list.json", "http://new"));
    EXPECT_EQ(s.text("gatewayBase"), "http://old");

    Settings::resetShared();
    EXPECT_EQ(Settings::shared().text("gatewayBase"), "");
}

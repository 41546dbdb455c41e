/*
 * Exercises the small free functions and helper classes of the core layer, from edit distance and
 * timers to object-attached values, device info, text helpers and required settings. Each test
 * stands alone, but several change process-wide state: the main run loop's clock, the pretended
 * app version and the shared settings. They put it back in their own closing lines, not in a
 * fixture. Those tests use EXPECT checks, which carry on after a failure, so the restoring lines
 * are still reached.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>

#include "core/AppInfo.h"
#include "core/Constants.h"
#include "core/DVSimilarUtils.h"
#include "core/DeviceInfo.h"
#include "core/Item.h"
#include "core/StringCommon.h"
#include "core/TextSizing.h"
#include "core/TimerCommon.h"
#include "core/URLCommon.h"
#include "core/ZXObject.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "support/TempDir.h"

namespace {
// A bare object to hang blocks and values on; two instances are enough to show that nothing leaks
// between owners.
class CoreUtilitiesOwner : public fnd::Object {
    FND_CREATE(CoreUtilitiesOwner)
};
}  // namespace

TEST(CoreUtilitiesSimilar, DistanceSimilarityAndCuts) {
    auto s = DVSimilarUtils::create();
    // Dropping the f and appending an n makes two edits.
    EXPECT_EQ(s->ldStr2("flaw", "lawn"), 2);
    EXPECT_EQ(s->ldStr2("", "abc"), 3);
    // The second characters differ in all three of their UTF-8 bytes, so counting bytes would give
    // 3.
    EXPECT_EQ(s->ldStr2("北京", "北方"), 1);  // code units, not bytes
    // Similarity is one minus the distance over the longer length: one edit in three characters
    // here, three in six on the next line. Dividing by the shorter length would turn that second
    // result into 0.
    EXPECT_FLOAT_EQ(s->simStr2("abc", "abd"), 1.0f - 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(s->simStr2("abc", "abcdef"), 0.5f);
    // Two empty strings count as identical, where the plain formula would divide zero by zero.
    EXPECT_FLOAT_EQ(s->simStr2("", ""), 1.0f);
    // Pieces come longest first down to the given size, left to right within a length: one of 4,
    // two of 3, three of 2.
    EXPECT_EQ(s->cutStringWithStepStepSize("abcd", 2),
              (std::vector<std::string>{"abcd", "abc", "bcd", "ab", "bc", "cd"}));
    // A size equal to the length, beyond it or negative gives back the whole string as the single
    // piece.
    EXPECT_EQ(s->cutStringWithStepStepSize("abcd", 4), (std::vector<std::string>{"abcd"}));
    EXPECT_EQ(s->cutStringWithStepStepSize("abcd", 9), (std::vector<std::string>{"abcd"}));
    EXPECT_EQ(s->cutStringWithStepStepSize("abcd", -1), (std::vector<std::string>{"abcd"}));
}

TEST(CoreUtilitiesTimer, PauseResumeOnTheManualClock) {
    // Time now moves through advance() alone, so the counts below do not depend on how fast the
    // test runs.
    fnd::RunLoop::main().setClock(std::make_shared<fnd::ManualClock>());
    int fired = 0;
    auto timer = scheduledTimerWithTimeIntervalBlockRepeats(
        10, [&] { ++fired; }, true);
    fnd::RunLoop::main().advance(10);
    EXPECT_EQ(fired, 1);
    pauseTimer(*timer);
    // Ten periods pass here, and none of them may be made up for later.
    fnd::RunLoop::main().advance(100);
    EXPECT_EQ(fired, 1);
    resumeTimer(*timer);  // fires at once
    // Advancing by zero gives the loop a turn without moving the clock.
    fnd::RunLoop::main().advance(0);
    EXPECT_EQ(fired, 2);
    pauseTimer(*timer);
    // The delay replaces the 10 second period for the next firing: nothing at 2.5, then a hit at
    // exactly 3.
    resumeTimerAfterTimeInterval(*timer, 3);
    fnd::RunLoop::main().advance(2.5);
    EXPECT_EQ(fired, 2);
    fnd::RunLoop::main().advance(0.5);
    EXPECT_EQ(fired, 3);
    // Runs the timer's block directly, so the count rises without a turn of the loop.
    blockInvoke(*timer);
    EXPECT_EQ(fired, 4);
    // Invalidation is final: resuming must not revive the timer, although five periods follow.
    timer->invalidate();
    resumeTimer(*timer);  // left alone
    fnd::RunLoop::main().advance(50);
    EXPECT_EQ(fired, 4);
    // The main loop is shared by the whole process, so the manual clock must not outlive this
    // test.
    fnd::RunLoop::resetMain();
}

TEST(CoreUtilitiesObject, EventAndReceiveBlocksAndRowHeight) {
    auto owner = CoreUtilitiesOwner::create();
    // Minus one is the answer for a height that was never set.
    EXPECT_FLOAT_EQ(zxRowHeight(*owner), -1.0f);
    setZXRowHeight(*owner, 44.5f);
    EXPECT_FLOAT_EQ(zxRowHeight(*owner), 44.5f);

    std::string chosen;
    handlerDefaultEventWithBlock(*owner, [&](const std::any& v) { chosen = std::any_cast<std::string>(v); });
    ASSERT_TRUE(blockForDefaultEvent(*owner));
    // The argument must be a std::string: a bare literal would be held as const char*, and the
    // any_cast in the block would throw.
    blockForDefaultEvent (*owner)(std::string("女"));
    EXPECT_EQ(chosen, "女");
    // An unknown identifier gives an empty block; it does not fall back to the default one.
    EXPECT_FALSE(blockForEventWithIdentifier(*owner, "other"));

    int received = 0;
    receiveObject(*owner, [&](const std::any& v) { received = std::any_cast<int>(v); });
    sendObject(*owner, 7);
    // No receiver has this identifier, so the 9 is dropped and does not reach the default
    // receiver.
    sendObjectWithIdentifier(*owner, 9, "nobody");
    EXPECT_EQ(received, 7);

    setZXObject(*owner, std::string("payload"));
    EXPECT_EQ(std::any_cast<std::string>(getZXObject(*owner)), "payload");
    // Another object sees none of it.
    auto other = CoreUtilitiesOwner::create();
    EXPECT_FLOAT_EQ(zxRowHeight(*other), -1.0f);
    EXPECT_FALSE(getZXObject(*other).has_value());
}

TEST(CoreUtilitiesObject, PerformRunsWorkInTheBackgroundAndCompletionOnTheLoop) {
    bool worked = false, done = false;
    // The completion copies the flag set by the work, so done turns true only if the work ran
    // first.
    performWithCompletionHandler([&] { worked = true; }, [&] { done = worked; });
    EXPECT_TRUE(fnd::RunLoop::main().runUntil([&] { return done; }));
}

TEST(CoreUtilitiesDevice, ModelTableAndInfo) {
    EXPECT_EQ(deviceNameForMachine("iPhone7,2"), "iPhone 6");
    EXPECT_EQ(deviceNameForMachine("iPod3,1"), "iPod Touch 3G");
    EXPECT_EQ(deviceNameForMachine("iPad2,6"), "iPad mini");
    // A model outside the table gives an empty name, not the raw identifier.
    EXPECT_EQ(deviceNameForMachine("iPhone9,9"), "");
    // The info follows a pretended version, and the build number stays the installed one's.
    EXPECT_EQ(systemInfoDict().value("appVersion", ""), AppInfo::shortVersion());
    AppInfo::overrideShortVersion("9.8.7");
    EXPECT_EQ(systemInfoDict().value("appVersion", ""), "9.8.7");
    EXPECT_EQ(systemInfoDict().value("appBuildVersion", ""), AppInfo::buildNumber());
    // The agent string carries the build number, so the pretended 9.8.7 does not show up in it.
    EXPECT_NE(userAgentStr(2).find("vantoria/" + AppInfo::buildNumber() + " ("), std::string::npos) << userAgentStr(2);
    AppInfo::overrideShortVersion(std::nullopt);
    EXPECT_NE(systemInfoDict().value("appVersion", ""), "9.8.7");
    // The subtitle is a number, and a value that is not text leaves the field empty instead of
    // becoming "3".
    auto item = Item::initWithDictionary({{"latitude", "22.5"}, {"title", "店"}, {"subtitle", 3}});
    EXPECT_EQ(item->latitude, "22.5");
    EXPECT_EQ(item->title, "店");
    EXPECT_EQ(item->subtitle, "");
}

TEST(CoreUtilitiesText, SizesNilAndNumbers) {
    // Units change at 1024, so 1023 still counts as bytes, with two decimals all the same.
    EXPECT_EQ(sizeDisplayWithByte(1023), "1023.00 bytes");
    EXPECT_EQ(sizeDisplayWithByte(1536), "1.50 KB");
    EXPECT_EQ(sizeDisplayWithByte(5.5 * 1024 * 1024), "5.50 M");
    EXPECT_EQ(sizeDisplayWithByte(3.0 * 1024 * 1024 * 1024), "3.00 G");
    // The word "null" counts as nil in lower case only.
    EXPECT_TRUE(isNil(std::optional<std::string>("null")));
    EXPECT_FALSE(isNil(std::optional<std::string>("NULL")));
    EXPECT_TRUE(isNil(std::optional<std::string>()));
    fnd::Value null;
    EXPECT_TRUE(isNil(&null));
    EXPECT_FALSE(isPureInt("12a"));
    EXPECT_TRUE(isPureInt("-12"));
    EXPECT_TRUE(isPureFloat("3.25"));
    EXPECT_FALSE(isPureFloat("."));
    EXPECT_TRUE(isEmpty(" \t\u3000"));
    // U+FFFC, the object replacement character, makes the text count as empty despite the letter
    // before it.
    EXPECT_TRUE(isEmptyOrListening("a\uFFFC"));
    EXPECT_EQ(trimWhitespace("  中 文 "), "中 文");
    auto isX = [](char32_t c) { return c == 'x'; };
    EXPECT_EQ(stringByTrimmingLeftCharactersInSet("xx中x", isX), "中x");
    EXPECT_EQ(stringByTrimmingRightCharactersInSet("xx中x", isX), "xx中");
    // Ranges count UTF-16 units: two x are skipped, and the emoji that remains is a surrogate pair
    // of length 2.
    EXPECT_EQ(rangeByTrimmingLeftCharactersInSet("xx😀", isX), (StringRange{2, 2}));
    std::string appended = "会员";
    saveAppendString(appended, std::nullopt);
    saveAppendString(appended, std::string());
    saveAppendString(appended, std::string("卡"));
    EXPECT_EQ(appended, "会员卡");
}

TEST(CoreUtilitiesText, PinyinEmojiAndEmojiNames) {
    EXPECT_EQ(transformToPinyin("北京"), "BEIJING");
    EXPECT_EQ(transformToPinyin(" 深 圳 Café"), "SHENZHENCAFE");
    EXPECT_EQ(transformToPinyin(""), "");
    // Other scripts and full-width forms come out as Latin letters too.
    const std::pair<const char*, const char*> others[] = {{"Ｖｉｐ１２", "VIP12"},
                                                          {"Москва", "MOSKVA"},
                                                          {"Ελλάδα", "ELLADA"},
                                                          {"とうきょう", "TOUKYOU"},
                                                          {"Straße", "STRASSE"}};
    for (const auto& [in, out] : others) EXPECT_EQ(transformToPinyin(in), out) << in;
    EXPECT_FALSE(containsEmoji(std::string("纯中文文本")));
    EXPECT_TRUE(containsEmoji(std::string("版权\u00A9")));
    EXPECT_TRUE(containsEmoji(std::string("笑😀")));
    // The combining keycap mark after a plain digit is enough to count as an emoji.
    EXPECT_TRUE(containsEmoji(std::string("1\u20E3")));
    EXPECT_FALSE(containsEmoji(std::nullopt));
    EXPECT_EQ(emotion_monkey_dict().size(), 42u);
    EXPECT_EQ(emotionMonkeyName("coding_emoji_43"), std::optional<std::string>("新年快乐"));
    // The numbering has a gap: 43 has a name and 37 has none.
    EXPECT_EQ(emotionMonkeyName("coding_emoji_37"), std::nullopt);
    std::string ua = userAgentStr(2);
    EXPECT_EQ(ua.rfind("vantoria/", 0), 0u);
    EXPECT_NE(ua.find("; Scale/2.00)"), std::string::npos);
}

TEST(CoreUtilitiesText, QueryParameters) {
    // A part without an equals sign is skipped, a value ends at a second equals sign, a later
    // duplicate wins, and percent escapes stay undecoded.
    auto d = urlParamToDic("a=1&b&c=2=3&a=4&e=%20");
    EXPECT_EQ(d, (fnd::Value{{"a", "4"}, {"c", "2"}, {"e", "%20"}}));
    EXPECT_EQ(queryParams("https://m.example.cn/p?id=7&from=push"), (fnd::Value{{"id", "7"}, {"from", "push"}}));
    testsupport::TempDir dir;
    EXPECT_FALSE(addSkipBackupAttributeToItemAtURL(dir.path() / "missing"));
}

TEST(CoreUtilitiesText, LabelSizesStayWithinTheConstraint) {
    EXPECT_EQ(getSizeWithFontConstrainedToSize("", gfx::Font::system(14), {100, 100}), gfx::Size());
    gfx::Size one = getSizeWithFontConstrainedToSize("会员", gfx::Font::system(14), {200, 100});
    EXPECT_GT(one.width, 0);
    EXPECT_EQ(one.width, std::ceil(one.width));
    std::string longText(400, 'a');
    gfx::Size capped = getSizeWithFontConstrainedToSize(longText, gfx::Font::system(14), {120, 40});
    EXPECT_LE(capped.width, 120);
    EXPECT_LE(capped.height, 40);
    // At 120 wide the 400 letters wrap, and the generous height leaves room for the extra lines.
    EXPECT_GT(getHeightWithFontConstrainedToSize(longText, gfx::Font::system(14), {120, 1000}), one.height);
}

// A settings file without a signing key (or with an empty one) must not start the app signing
// with an empty key: every required setting that is missing is named.
TEST(CoreUtilitiesSettings, RequiredSettingsAreNamedWhenMissingOrEmpty) {
    auto file = testsupport::sourceDir() / "config" / "development.json";
    auto values = fnd::Value::parse(*fnd::files::read(file));
    fnd::Settings::shared().loadValue(values, "http://127.0.0.1:1");
    EXPECT_TRUE(missingRequiredSettings().empty());
    // Looks in the file itself, so a key filled in from elsewhere would not hide a gap.
    for (const auto& key : requiredSettingKeys()) EXPECT_TRUE(values.contains(key)) << key;

    values.erase("envelopeSigningKey");
    // A value of blanks counts as missing, just like the erased key.
    values["memberSigningKey"] = " ";
    fnd::Settings::shared().loadValue(values, "http://127.0.0.1:1");
    EXPECT_EQ(missingRequiredSettings(), (std::vector<std::string>{"envelopeSigningKey", "memberSigningKey"}));
    fnd::Settings::resetShared();
    // With nothing loaded, every required key is reported.
    EXPECT_EQ(missingRequiredSettings().size(), requiredSettingKeys().size());
}

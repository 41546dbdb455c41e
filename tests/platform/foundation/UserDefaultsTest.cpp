/*
 * Checks a key-value store that answers reads from memory and registered fallbacks and writes its
 * stored values to a JSON file. Tests change values through the shared store, then read the file
 * directly or reset the store to force a fresh load, which plays the part of a restart. The
 * fixture moves the app folder into a temporary directory first, so nothing outside it is touched.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/UserDefaults.h"
#include "support/TempDir.h"

using namespace fnd;
namespace fs = std::filesystem;

// The root is set before the reset so that the store loads from the temporary folder. The reset at
// the end drops the values in memory before that folder goes away.
struct UserDefaultsStore : ::testing::Test {
    testsupport::TempDir tmp;
    void SetUp() override {
        AppFolders::setRoot(tmp.path() / "app");
        UserDefaults::resetStandard();
    }
    void TearDown() override { UserDefaults::resetStandard(); }

    // Reads the file itself, past the store's memory, so a test sees what was really written. A
    // file that cannot be read gives a null value, which differs from an empty dictionary.
    static Value onDisk() {
        auto text = files::read(UserDefaults::standard().filePath());
        return text ? Value::parse(*text) : Value();
    }
};

TEST_F(UserDefaultsStore, RegisteredFallbacksAnswerReadsButAreNeverStored) {
    UserDefaults& d = UserDefaults::standard();
    d.registerDefaults({{"CurrentCity", "深圳"}, {"kIsShowRedpacket", true}});
    EXPECT_EQ(d.string("CurrentCity"), "深圳");
    EXPECT_TRUE(d.boolean("kIsShowRedpacket"));
    EXPECT_TRUE(d.has("CurrentCity"));

    d.setString("PhoneNumber", "13800138000");
    Value disk = onDisk();
    // Comparing the whole file shows that the setter wrote at once, without synchronize(), and
    // that neither fallback came along.
    EXPECT_EQ(disk, Value({{"PhoneNumber", "13800138000"}}));
    EXPECT_FALSE(d.storedValues().contains("CurrentCity"));

    // A stored value hides the fallback; removing it shows the fallback again.
    d.setString("CurrentCity", "北京");
    EXPECT_EQ(d.string("CurrentCity"), "北京");
    d.remove("CurrentCity");
    EXPECT_EQ(d.string("CurrentCity"), "深圳");
    EXPECT_FALSE(onDisk().contains("CurrentCity"));

    // Registration lives only for the run.
    UserDefaults::resetStandard();
    // The reference taken before the reset is used again here, so a reset has to refresh the same
    // object in place rather than replace it.
    EXPECT_FALSE(d.has("CurrentCity"));
    EXPECT_EQ(d.string("PhoneNumber"), "13800138000");
}

TEST_F(UserDefaultsStore, ValuesSurviveARestartInAPrivateFile) {
    // The length is passed because the text starts with a zero byte, where a plain C string would
    // end: 4 raw bytes plus 9 characters make 13.
    const std::string bytes("\x00\x01\xfe\xff archived", 13);
    {
        UserDefaults& d = UserDefaults::standard();
        d.setString("Token", "tk-1");
        d.setBool("isLogin", true);
        // This is 2^53 + 1, which a double cannot hold, so it survives only if integers are stored
        // as integers.
        d.setInteger("kRedpacketCount", 9007199254740993LL);
        d.setNumber("HomeDataUpdateTime", 1462861205.5);
        d.setData("UserInfo", bytes);
        d.setObject("addrInfo", Value{{"city", "深圳"}, {"lat", 22.5}, {"tags", {1, 2}}});
        EXPECT_TRUE(d.synchronize());
    }
    UserDefaults::resetStandard();
    UserDefaults& d = UserDefaults::standard();
    EXPECT_EQ(d.string("Token"), "tk-1");
    EXPECT_TRUE(d.boolean("isLogin"));
    EXPECT_EQ(d.integer("kRedpacketCount"), 9007199254740993LL);
    EXPECT_DOUBLE_EQ(d.number("HomeDataUpdateTime"), 1462861205.5);
    EXPECT_EQ(d.data("UserInfo"), bytes);
    EXPECT_EQ(d.object("addrInfo"), (Value{{"city", "深圳"}, {"lat", 22.5}, {"tags", {1, 2}}}));

    fs::path file = d.filePath();
    EXPECT_EQ(file, tmp.path() / "app" / "Library" / "Preferences" / "defaults.json");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits. What is left must give access to the owner alone: read
    // and write on the file, plus search on the folder.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(file.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Every write replaced the file whole: no temporary file is left beside it.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(file.parent_path())) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"defaults.json"});
}

TEST_F(UserDefaultsStore, DataIsTaggedAndKeptApartFromTexts) {
    UserDefaults& d = UserDefaults::standard();
    // The byte 0xFF is /w== in base64. Data is stored under a $data tag, so the same four
    // characters set as a string stay a string, and reading either one as the other type gives
    // nothing.
    d.setData("blob", std::string("\xff", 1));
    d.setData("empty", "");
    d.setString("text", "/w==");
    EXPECT_EQ(onDisk()["blob"], Value({{"$data", "/w=="}}));
    EXPECT_EQ(d.data("blob"), std::string("\xff", 1));
    // Empty data is still a value and reads differently from an absent key.
    EXPECT_EQ(d.data("empty"), "");
    EXPECT_EQ(d.string("blob"), std::nullopt);
    EXPECT_EQ(d.data("text"), std::nullopt);
    EXPECT_EQ(d.data("missing"), std::nullopt);
    // A dictionary that merely looks like tagged data is refused when its content does not decode.
    d.setObject("forged", Value{{"$data", "not base64!"}});
    EXPECT_EQ(d.data("forged"), std::nullopt);
}

// One row gives a stored value and what the four typed getters make of it. Under a getter that
// does not fit, the result is false, zero or nothing rather than an error.
TEST_F(UserDefaultsStore, TypedReadsAreLenient) {
    struct Case {
        const char* name;
        Value stored;
        bool boolean;
        int64_t integer;
        double number;
        std::optional<std::string> text;
    };
    // Texts are read as numbers from their leading digits and fractions are cut, so "3.75" is 3 as
    // an integer. "YES" is true yet counts as 0. The conversion goes one way: numbers and booleans
    // are not handed out as strings.
    const Case cases[] = {
        {"yes text", "YES", true, 0, 0, "YES"},
        {"zero text", "0", false, 0, 0, "0"},
        {"digits text", "42", true, 42, 42, "42"},
        {"decimal text", "3.75", true, 3, 3.75, "3.75"},
        {"true", true, true, 1, 1, std::nullopt},
        {"false", false, false, 0, 0, std::nullopt},
        {"zero", 0, false, 0, 0, std::nullopt},
        {"fraction", 2.5, true, 2, 2.5, std::nullopt},
        {"negative", -7, true, -7, -7, std::nullopt},
        {"dictionary", Value{{"a", 1}}, false, 0, 0, std::nullopt},
        {"list", Value::array({1}), false, 0, 0, std::nullopt},
    };
    UserDefaults& d = UserDefaults::standard();
    for (const Case& c : cases) {
        // The same key is overwritten for each row, so a change of type must leave nothing of the
        // earlier value behind.
        d.setObject("k", c.stored);
        EXPECT_EQ(d.boolean("k"), c.boolean) << c.name;
        EXPECT_EQ(d.integer("k"), c.integer) << c.name;
        EXPECT_DOUBLE_EQ(d.number("k"), c.number) << c.name;
        EXPECT_EQ(d.string("k"), c.text) << c.name;
    }
    EXPECT_FALSE(d.boolean("missing"));
    EXPECT_EQ(d.integer("missing"), 0);
    EXPECT_EQ(d.number("missing"), 0);
    EXPECT_EQ(d.object("missing"), std::nullopt);
}

TEST_F(UserDefaultsStore, NullRemovesAndADamagedFileReadsAsEmpty) {
    UserDefaults& d = UserDefaults::standard();
    d.setString("Token", "t");
    // Storing null acts as a removal. The file is still rewritten and holds an empty dictionary,
    // not a null entry.
    d.setObject("Token", nullptr);
    EXPECT_FALSE(d.has("Token"));
    EXPECT_EQ(onDisk(), Value::object());

    ASSERT_TRUE(files::writeAtomically(d.filePath(), "{\"Token\": \"t\""));  // cut short
    UserDefaults::resetStandard();
    EXPECT_EQ(d.storedValues(), Value::object());
    // The next write replaces the damaged file with a complete one, so the store recovers without
    // help.
    d.setString("PhoneNumber", "1");
    EXPECT_EQ(onDisk(), Value({{"PhoneNumber", "1"}}));
}

TEST_F(UserDefaultsStore, TextThatIsNotUtf8DoesNotBlockWriting) {
    UserDefaults& d = UserDefaults::standard();
    // The byte 0xFF cannot occur in UTF-8, and a strict JSON writer would refuse the whole
    // document because of it. Later values must still reach the disk. For the bad entry just its
    // presence is checked, not its exact text.
    d.setString("bad", std::string("a\xff", 2));
    d.setString("good", "好");
    UserDefaults::resetStandard();
    EXPECT_EQ(d.string("good"), "好");
    EXPECT_TRUE(d.has("bad"));
}

TEST_F(UserDefaultsStore, SynchronizeReportsAFailedWrite) {
    UserDefaults& d = UserDefaults::standard();
    fs::path prefs = d.filePath().parent_path();
    // A plain file takes the place of the folder, so nothing can be created beneath it. Unlike
    // removed permissions, this also stops a process running as root.
    fs::remove_all(prefs);
    ASSERT_TRUE(files::writeAtomically(prefs, "not a folder"));
    d.setString("Token", "t");  // kept in memory even though the file cannot be written
    EXPECT_EQ(d.string("Token"), "t");
    EXPECT_FALSE(d.synchronize());
}

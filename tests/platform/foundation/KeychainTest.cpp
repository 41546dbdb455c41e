/*
 * Tests the keychain through its shared instance and through the JSON file that holds its
 * passwords. Each test works in a temporary app folder, and resetShared stands in for a restart:
 * what is read after it must have come from the file. The tests also cover failed writes, an
 * unavailable keychain and a damaged file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Keychain.h"
#include "support/TempDir.h"

using namespace fnd;
namespace fs = std::filesystem;

struct KeychainStore : ::testing::Test {
    testsupport::TempDir tmp;
    void SetUp() override {
        // The root is set before the reset, so whatever the keychain loads afterwards comes from
        // this test's folder.
        AppFolders::setRoot(tmp.path() / "app");
        Keychain::resetShared();
    }
    void TearDown() override { Keychain::resetShared(); }
};

// An item is found by both names together, so changing either one addresses another item.
TEST_F(KeychainStore, PasswordsSurviveARestartInAPrivateFile) {
    Keychain& k = Keychain::shared();
    EXPECT_EQ(k.password("vantoria", "GKTO459"), std::nullopt);
    ASSERT_TRUE(k.setPassword("vantoria", "GKTO459", "first"));
    ASSERT_TRUE(k.setPassword("vantoria", "GKTO459", "0f3c9a"));  // replaces
    ASSERT_TRUE(k.setPassword("vantoria", "other", "x"));
    ASSERT_TRUE(k.setPassword("someone", "GKTO459", "y"));

    Keychain::resetShared();
    // k was taken before the reset and is still used, so the reset must clear the same object and
    // not replace it.
    EXPECT_EQ(k.password("vantoria", "GKTO459"), "0f3c9a");
    EXPECT_EQ(k.password("vantoria", "other"), "x");
    EXPECT_EQ(k.password("someone", "GKTO459"), "y");
    EXPECT_EQ(k.password("someone", "other"), std::nullopt);

    fs::path file = Keychain::filePath();
    EXPECT_EQ(file, tmp.path() / "app" / "Library" / "Keychain" / "keychain.json");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: owner only, for file and
    // folder alike.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(file.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(file.parent_path())) names.push_back(e.path().filename().string());
    // A single name in the folder shows that the writes left no temporary file behind.
    EXPECT_EQ(names, std::vector<std::string>{"keychain.json"});
}

TEST_F(KeychainStore, RemoveIsPersistentAndReportsAMissingItem) {
    Keychain& k = Keychain::shared();
    ASSERT_TRUE(k.setPassword("vantoria", "GKTO459", "key"));
    EXPECT_FALSE(k.remove("vantoria", "nothing"));
    EXPECT_TRUE(k.remove("vantoria", "GKTO459"));
    EXPECT_FALSE(k.remove("vantoria", "GKTO459"));
    // Without this reset the check below would pass even if the removal had not reached the file.
    Keychain::resetShared();
    EXPECT_EQ(k.password("vantoria", "GKTO459"), std::nullopt);
}

TEST_F(KeychainStore, UnavailableReadsNothingAndWritesFail) {
    Keychain& k = Keychain::shared();
    ASSERT_TRUE(k.setPassword("vantoria", "GKTO459", "kept"));
    // Kept to prove that the refused calls leave the file's content unchanged.
    auto before = files::read(Keychain::filePath());

    k.setUnavailable(true);
    EXPECT_TRUE(k.unavailable());
    EXPECT_EQ(k.password("vantoria", "GKTO459"), std::nullopt);
    EXPECT_FALSE(k.setPassword("vantoria", "GKTO459", "new"));
    EXPECT_FALSE(k.remove("vantoria", "GKTO459"));
    EXPECT_EQ(files::read(Keychain::filePath()), before);

    k.setUnavailable(false);
    EXPECT_EQ(k.password("vantoria", "GKTO459"), "kept");
}

TEST_F(KeychainStore, AFailedWriteChangesNothing) {
    Keychain& k = Keychain::shared();
    // A file where the keychain folder should be makes every write fail.
    ASSERT_TRUE(files::writeAtomically(AppFolders::root() / "Library" / "Keychain", "blocker"));
    EXPECT_FALSE(k.setPassword("vantoria", "GKTO459", "lost"));
    // The refused password must not linger in memory either, or it would seem stored until the
    // next restart.
    EXPECT_EQ(k.password("vantoria", "GKTO459"), std::nullopt);
}

TEST_F(KeychainStore, ADamagedFileReadsAsEmpty) {
    // The text breaks off inside its list, so it is not valid JSON. It must not block later
    // writes: a new password replaces it and survives the reset.
    ASSERT_TRUE(files::writeAtomically(Keychain::filePath(), "{\"items\": [{\"account\": 1}, \"x\""));
    Keychain& k = Keychain::shared();
    EXPECT_EQ(k.password("vantoria", "GKTO459"), std::nullopt);
    EXPECT_TRUE(k.setPassword("vantoria", "GKTO459", "fresh"));
    Keychain::resetShared();
    EXPECT_EQ(k.password("vantoria", "GKTO459"), "fresh");
}

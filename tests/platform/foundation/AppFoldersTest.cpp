#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "platform/foundation/AppFolders.h"
#include "support/TempDir.h"

using namespace fnd;
namespace fs = std::filesystem;

static unsigned appFoldersTestMode(const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

static std::vector<std::string> appFoldersTestListing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct AppFoldersFiles : ::testing::Test {
    testsupport::TempDir tmp;
    fs::path root = tmp.path() / "data";
    void SetUp() override { AppFolders::setRoot(root); }
};

TEST_F(AppFoldersFiles, FoldersAreMadePrivateOnFirstUse) {
    EXPECT_FALSE(fs::exists(root));
    const std::pair<fs::path, fs::path> cases[] = {
        {AppFolders::documents(), root / "Documents"},
        {AppFolders::caches(), root / "Library" / "Caches"},
        {AppFolders::preferences(), root / "Library" / "Preferences"},
        {AppFolders::tmp(), root / "tmp"},
    };
    for (const auto& [got, want] : cases) {
        EXPECT_EQ(got, want);
        EXPECT_TRUE(fs::is_directory(want)) << want;
        EXPECT_EQ(appFoldersTestMode(want), 0700u) << want;
    }
    EXPECT_EQ(appFoldersTestMode(root), 0700u);
    EXPECT_EQ(appFoldersTestMode(root / "Library"), 0700u);

    EXPECT_TRUE(files::makePrivateFolder(root / "x" / "y" / ""));
    EXPECT_EQ(appFoldersTestMode(root / "x"), 0700u);
    EXPECT_EQ(appFoldersTestMode(root / "x" / "y"), 0700u);
    EXPECT_TRUE(files::makePrivateFolder(root / "x" / "y"));  // already there
}

TEST_F(AppFoldersFiles, AtomicWriteReplacesContentPrivatelyAndLeavesNoTempFile) {
    fs::path file = AppFolders::caches() / "deep" / "er" / "homecache.dat";
    ASSERT_TRUE(files::writeAtomically(file, "first"));
    std::string binary("\x00\xff second\n", 10);
    ASSERT_TRUE(files::writeAtomically(file, binary));
    EXPECT_EQ(files::read(file), binary);
    EXPECT_EQ(appFoldersTestMode(file), 0600u);
    EXPECT_EQ(appFoldersTestMode(file.parent_path()), 0700u);
    EXPECT_EQ(appFoldersTestMode(file.parent_path().parent_path()), 0700u);
    EXPECT_EQ(appFoldersTestListing(file.parent_path()), std::vector<std::string>{"homecache.dat"});

    ASSERT_TRUE(files::writeAtomically(file, ""));
    EXPECT_EQ(files::read(file), "");
}

static size_t appFoldersTestOpenFiles() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// The disk takes the writes on a thread of their own: what was written reads back at once, the
// last write of a file wins, and each written file's handle is let go once the disk has it.
TEST_F(AppFoldersFiles, WritesReadBackAtOnceAndTheDiskTakesThemWithoutKeepingHandles) {
    files::waitUntilOnDisk();
    size_t before = appFoldersTestOpenFiles();
    fs::path settings = AppFolders::preferences() / "settings.json";
    fs::path card = AppFolders::documents() / "card";
    for (int i = 1; i <= 50; ++i) {
        ASSERT_TRUE(files::writeAtomically(settings, "{\"n\": " + std::to_string(i) + "}"));
        ASSERT_TRUE(files::writeAtomically(card, std::string(static_cast<size_t>(i), 'c')));
        ASSERT_EQ(files::read(settings), "{\"n\": " + std::to_string(i) + "}");
    }
    files::waitUntilOnDisk();
    EXPECT_EQ(appFoldersTestOpenFiles(), before);
    EXPECT_EQ(files::read(settings), "{\"n\": 50}");
    EXPECT_EQ(files::read(card), std::string(50, 'c'));
    EXPECT_EQ(appFoldersTestListing(settings.parent_path()), std::vector<std::string>{"settings.json"});
    EXPECT_EQ(appFoldersTestListing(card.parent_path()), std::vector<std::string>{"card"});
}

TEST_F(AppFoldersFiles, WriteFailsWhereTheFolderCannotBeMade) {
    fs::path blocker = AppFolders::documents() / "card";
    ASSERT_TRUE(files::writeAtomically(blocker, "x"));
    EXPECT_FALSE(files::writeAtomically(blocker / "inside.txt", "y"));
    EXPECT_FALSE(files::makePrivateFolder(blocker / "sub"));
    EXPECT_FALSE(files::writeAtomically(AppFolders::documents(), "a folder is not a file"));
    EXPECT_TRUE(fs::is_directory(AppFolders::documents()));
    EXPECT_EQ(appFoldersTestListing(AppFolders::documents()), std::vector<std::string>{"card"});
}

TEST_F(AppFoldersFiles, ReadRemoveAndSize) {
    fs::path caches = AppFolders::caches();
    EXPECT_EQ(files::read(caches / "missing"), std::nullopt);
    EXPECT_EQ(files::read(caches), std::nullopt);  // a folder has no bytes
    EXPECT_FALSE(files::exists(caches / "missing"));
    EXPECT_FALSE(files::remove(caches / "missing"));
    EXPECT_EQ(files::folderSize(caches / "missing"), 0u);

    ASSERT_TRUE(files::writeAtomically(caches / "images" / "a", std::string(1000, 'a')));
    ASSERT_TRUE(files::writeAtomically(caches / "images" / "b" / "c", std::string(24, 'c')));
    ASSERT_TRUE(files::writeAtomically(caches / "d", "dd"));
    EXPECT_EQ(files::folderSize(caches), 1026u);
    EXPECT_EQ(files::folderSize(caches / "d"), 2u);

    EXPECT_TRUE(files::remove(caches / "images"));
    EXPECT_FALSE(files::exists(caches / "images"));
    EXPECT_EQ(files::folderSize(caches), 2u);
    EXPECT_TRUE(files::remove(caches / "d"));
    EXPECT_FALSE(files::exists(caches / "d"));
}

TEST(AppFoldersResources, DefaultsToTheSourceTreeUntilSet) {
    testsupport::TempDir tmp;
    AppFolders::setResourceRoot(tmp.path());
    EXPECT_EQ(AppFolders::resourceRoot(), tmp.path());
    AppFolders::setResourceRoot({});
    EXPECT_TRUE(fs::equivalent(AppFolders::resourceRoot(), testsupport::sourceDir()));
    EXPECT_TRUE(fs::exists(AppFolders::resourceRoot() / "config" / "development.json"));
}

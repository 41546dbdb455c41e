/*
 * Exercises the shared reply cache: lookup by full URL, file permissions, expiry, clearing,
 * damaged files and size limits. The tests work on the one process-wide cache, which the fixture
 * empties before and after each of them. Age is measured on the fixture's manual clock, so a day
 * passes by setting or advancing that clock. Some tests also look into the cache folder directly,
 * to check what store() left on disk.
 */
#include <sys/stat.h>

#include <fstream>

#include "NetTestSupport.h"

using namespace nettest;
using net::ReplyCache;

struct ReplyCacheTest : NetFixture {
    ReplyCache& cache = ReplyCache::shared();
    const std::string url = "http://127.0.0.1:9/api/list?data=%7B%22page%22:1%7D&sign=abc";
};

TEST_F(ReplyCacheTest, StoresByFullUrlUnderCachesInPrivateFiles) {
    EXPECT_EQ(cache.folder(), fnd::AppFolders::caches() / "replies");
    cache.store(url, "{\"list\":[\"你好\"]}");
    EXPECT_EQ(cache.lookup(url), "{\"list\":[\"你好\"]}");
    EXPECT_EQ(cache.lookup(url + "&x=1"), std::nullopt);
    EXPECT_EQ(cache.lookup("http://127.0.0.1:9/api/list"), std::nullopt);

    std::vector<std::filesystem::path> files;
    for (auto& e : std::filesystem::directory_iterator(cache.folder())) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    std::string name = files[0].filename().string();
    // The file name must not reveal parts of the URL, which here includes a signature parameter.
    EXPECT_EQ(name.find("api"), std::string::npos);
    EXPECT_EQ(name.find("sign"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(files[0].c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(cache.folder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    cache.store(url, "newer");
    EXPECT_EQ(cache.lookup(url), "newer");
}

TEST_F(ReplyCacheTest, RepliesExpireAfterTheirLifetimeOnTheLoopsClock) {
    struct Case {
        double lifetime, age;
        bool present;
    };
    // The boundary is exclusive: with a lifetime of 86400, a reply aged 86399 is present and one
    // aged exactly 86400 is gone.
    const Case cases[] = {
        {86400, 0, true}, {86400, 86399, true}, {86400, 86400, false}, {86400, 86401, false}, {60, 61, false},
    };
    for (const Case& c : cases) {
        cache.lifetime = c.lifetime;
        cache.store(url, "body");
        // The clock keeps moving forward from row to row. Since the reply was stored just before,
        // its age is c.age whatever the earlier rows added.
        clock->set(clock->now() + c.age);
        EXPECT_EQ(cache.lookup(url).has_value(), c.present) << c.lifetime << " " << c.age;
        cache.clear();
    }
}

TEST_F(ReplyCacheTest, ExpiryFollowsTheLoopAdvancingItsManualClock) {
    cache.store(url, "body");
    fnd::RunLoop::main().advance(86399);
    EXPECT_EQ(cache.lookup(url), "body");
    fnd::RunLoop::main().advance(1);
    EXPECT_EQ(cache.lookup(url), std::nullopt);
    // The expired reply stays gone even when the clock is turned back.
    clock->set(clock->now() - 1000);
    // The reply would now be 86400 - 1000 = 85400 old, within its lifetime, so it can be missing
    // only because the expired lookup or the passing time removed it for good.
    EXPECT_EQ(cache.lookup(url), std::nullopt);
}

TEST_F(ReplyCacheTest, ClearRemovesEveryReply) {
    for (int i = 0; i < 3; ++i) cache.store(url + std::to_string(i), "b" + std::to_string(i));
    EXPECT_EQ(cache.lookup(url + "1"), "b1");
    cache.clear();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cache.lookup(url + std::to_string(i)), std::nullopt);
    cache.store(url, "again");
    EXPECT_EQ(cache.lookup(url), "again");
}

TEST_F(ReplyCacheTest, DamagedFilesReadAsNothing) {
    cache.store(url, "body");
    for (auto& e : std::filesystem::directory_iterator(cache.folder())) {
        // Overwrites the contents but keeps the file name, so the lookup still has a file to find
        // and must reject what is in it.
        std::ofstream(e.path(), std::ios::trunc) << "garbage";
    }
    EXPECT_EQ(cache.lookup(url), std::nullopt);
}

TEST_F(ReplyCacheTest, TheFolderStaysWithinItsLimitsByDroppingTheOldest) {
    fnd::Settings::shared().loadValue(
        fnd::Value{{"limits", {{"replyCacheMaxEntries", 5}, {"replyCacheMaxBytes", 4000}}}}, "");
    auto count = [&] {
        size_t n = 0;
        for (auto& e : std::filesystem::directory_iterator(cache.folder())) n += e.is_regular_file();
        return n;
    };
    // The test does not move the manual clock between stores, so the order of storing has to
    // decide which replies are oldest. Twelve stores with room for five leave n=7 to n=11, which
    // makes 7 the oldest survivor and 6 the last one dropped.
    for (int i = 0; i < 12; ++i) cache.store(url + "&n=" + std::to_string(i), "reply " + std::to_string(i));
    EXPECT_EQ(count(), 5u);
    EXPECT_EQ(cache.lookup(url + "&n=11"), "reply 11");
    EXPECT_EQ(cache.lookup(url + "&n=7"), "reply 7");
    EXPECT_EQ(cache.lookup(url + "&n=6"), std::nullopt) << "the oldest went first";

    cache.store(url + "&big=1", std::string(3000, 'b'));
    // This tests the byte limit rather than the entry limit: two bodies of 3000 exceed 4000
    // together, while one alone fits.
    cache.store(url + "&big=2", std::string(3000, 'c'));
    EXPECT_EQ(cache.lookup(url + "&big=2"), std::string(3000, 'c')) << "the newest reply always stays";
    EXPECT_EQ(cache.lookup(url + "&big=1"), std::nullopt);
    fnd::Settings::resetShared();
}

/*
 * Runs the shared database manager on a real SQLite file in a temporary folder. Each test starts
 * without a manager, so the first use of the shared instance opens the file and makes the tables;
 * resetting it in the middle of a test plays a relaunch. Statements go through the manager's
 * queue, and the tests then read back rows, file permissions and the autoincrement counter.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/RWDBManager.h"
#include "platform/foundation/AppFolders.h"
#include "support/TempDir.h"

class RWDBManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root has to point at the temporary folder before the shared instance is next used,
        // because that first use creates the file.
        fnd::AppFolders::setRoot(dir_.path());
        RWDBManager::reset();
    }
    // Lets go of the manager while the temporary folder still exists; the folder member is
    // destroyed only after this runs.
    void TearDown() override { RWDBManager::reset(); }
    static int64_t rwdbCount(const std::string& table) {
        // Stays -1 when the query fails, so a missing table cannot pass for an empty one.
        int64_t n = -1;
        RWDBManager::sharedInstance().queue().inDatabase([&](Database& db) {
            // A table name cannot be a bound parameter, so it is joined into the text; pass only
            // names written in the tests.
            auto rows = db.executeQuery("select count(*) as n from " + table);
            if (rows && !rows->empty()) n = (*rows)[0]["n"].get<int64_t>();
        });
        return n;
    }
    testsupport::TempDir dir_;
};

TEST_F(RWDBManagerTest, FirstUseCreatesPrivateFileAndTablesAndSecondLaunchKeepsData) {
    auto& db = RWDBManager::sharedInstance();
    auto file = fnd::AppFolders::documents() / "comeToMe.sqlite";
    ASSERT_TRUE(std::filesystem::exists(file));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // Read and write for the owner alone; the mask drops the file type bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    db.queue().inDatabase([](Database& d) {
        EXPECT_TRUE(d.tableExists("city_hotel"));
        EXPECT_TRUE(d.tableExists("city_hotel_district"));
        EXPECT_TRUE(d.tableExists("city_hotel_downtown"));
        // A value with a quote travels as a bound parameter.
        EXPECT_TRUE(d.executeUpdate("insert into city_hotel (city_id, city_name) values (?, ?)",
                                    {"0755", "深圳'); drop table city_hotel; --"}));
    });
    RWDBManager::reset();  // the next launch
    EXPECT_EQ(rwdbCount("city_hotel"), 1);
    RWDBManager::sharedInstance().queue().inDatabase([](Database& d) {
        auto rows = d.executeQuery("select city_name from city_hotel where city_id = ?", {"0755"});
        ASSERT_TRUE(rows && rows->size() == 1);
        EXPECT_EQ((*rows)[0]["city_name"], "深圳'); drop table city_hotel; --");
    });
}

TEST_F(RWDBManagerTest, CleanDataEmptiesTheCartTableAndResetsItsCounter) {
    auto& db = RWDBManager::sharedInstance();
    EXPECT_TRUE(db.cleanData());  // no such table: nothing changes
    EXPECT_EQ(rwdbCount("city_hotel"), 0);

    db.queue().inDatabase([](Database& d) {
        // The autoincrement keyword makes SQLite keep the last number in sqlite_sequence, where it
        // outlives the deletion of the rows.
        ASSERT_TRUE(d.executeUpdate("create table but_car_table (row_id integer primary key autoincrement, v text)"));
        ASSERT_TRUE(d.executeUpdate("insert into but_car_table (v) values (?), (?)", {"a", "b"}));
    });
    EXPECT_TRUE(db.cleanData());
    EXPECT_EQ(rwdbCount("but_car_table"), 0);
    db.queue().inDatabase([](Database& d) {
        auto rows = d.executeQuery("select seq from sqlite_sequence where name = ?", {"but_car_table"});
        ASSERT_TRUE(rows && rows->size() == 1);
        EXPECT_EQ((*rows)[0]["seq"], 0);
        ASSERT_TRUE(d.executeUpdate("insert into but_car_table (v) values (?)", {"c"}));
        auto again = d.executeQuery("select row_id from but_car_table");
        ASSERT_TRUE(again && again->size() == 1);
        // The two deleted rows had numbers 1 and 2, so without the reset this row would be 3.
        EXPECT_EQ((*again)[0]["row_id"], 1);
    });
}

/*
 * Checks how the hotel city list is installed, read, built from dictionaries and refreshed from
 * the server. The state under test is a pair: the city file and the data version kept in the user
 * defaults. An update sends the stored version; a reply with a list replaces the file and then the
 * version, and any other outcome must leave both as they were, or the next update would ask with a
 * version that does not match the file. The fixture's update() runs one refresh to its callback,
 * and the tests then look at the file, the defaults and the request that was sent.
 */
#include <sys/resource.h>

#include <csignal>

#include "HotelTestEnv.h"
#include "HttpKit/Hotel/KXHotelCityListRequest.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// The calls are counted apart from the two flags because both flags may rightly be false, so they
// could not tell that the callback ran.
struct UpdateSeen {
    int calls = 0;
    bool done = false;
    bool replaced = false;
};

// Reads through the store at each call, so a check sees the file as it is at that moment.
std::vector<std::string> cityNames() {
    std::vector<std::string> names;
    for (const auto& c : KXHotelCityInfo::getAllAttCityInfo()) names.push_back(c->cityName);
    return names;
}

bool hasCity(const std::string& name) {
    auto names = cityNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Lets no file of this process grow beyond a size while it lives, as a full disk would.
struct FileSizeLimit {
    // Holds the limits found at construction, so that the destructor can put them back.
    rlimit old{};
    explicit FileSizeLimit(rlim_t bytes) {
        // Writing past the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored the write fails with an error instead, which the code under test can
        // handle.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        // Only the soft limit is lowered. The hard limit stays, so the old soft limit can be
        // restored without extra rights.
        rlimit small{bytes, old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old); }
};

}  // namespace

class HotelCityStoreTest : public HotelTestEnv {
protected:
    // Runs one refresh and waits for its callback. A timeout is reported with EXPECT, so the
    // caller still gets a record, with calls at 0.
    std::shared_ptr<UpdateSeen> update() {
        auto seen = std::make_shared<UpdateSeen>();
        // The block holds its own share of the record, so a callback that comes after a timeout
        // still writes to live memory.
        KXHotelCityInfo::updateHotelCityWithCallback([seen](bool done, bool replaced) {
            ++seen->calls;
            seen->done = done;
            seen->replaced = replaced;
        });
        EXPECT_TRUE(until([&] { return seen->calls > 0; }));
        return seen;
    }
};

TEST_F(HotelCityStoreTest, FirstStartInstallsTheBundledListOnceOnly) {
    EXPECT_EQ(defaults().integer("hotelCityVersion"), 20150910);
    auto cities = KXHotelCityInfo::getAllAttCityInfo();
    ASSERT_GT(cities.size(), 20u);
    EXPECT_EQ(cities.front()->cityName, "北京");  // provinces in file order
    EXPECT_FALSE(hasCity("拉萨"));

    // A later start keeps what is there, even a deleted file.
    fnd::files::remove(cityFile());
    // Whether the file exists does not decide about installing: it was just removed and is not
    // written again.
    KXHotelCityInfo::registerDefaultCitys();
    EXPECT_FALSE(fnd::files::exists(cityFile()));
    EXPECT_TRUE(KXHotelCityInfo::getAllAttCityInfo().empty());
}

TEST_F(HotelCityStoreTest, CitiesAreBuiltFromTheirDictionaries) {
    // The two counts include the "不限" head that is put before the dictionary's own entries: 广州 has
    // one district and two areas, giving 2 and 3. In a pinyin made from the Chinese name a space
    // follows each syllable, the last one too.
    struct Row {
        const char* json;
        const char* name;
        int64_t hot;
        const char* pinyin;
        const char* index;
        size_t districts, areas;
    };
    const Row rows[] = {
        // No lists: only the "不限" heads.
        {R"({"id":"9","name":"拉萨","hot":"3","english_name":"lasa"})", "拉萨", 3, "lasa", "L", 1, 1},
        // No Latin name: both from the Chinese name.
        {R"({"id":"9","name":"香港","hot":"0","english_name":""})", "香港", 0, "xiang gang ", "X", 1, 1},
        // A name without any letter gives the index "#"; a rank that is a number, not a text, counts as none.
        {R"({"id":"9","name":"123","hot":5})", "123", 0, "123", "#", 1, 1},
        {R"({"id":"9","name":"广州","hot":"8","english_name":"guangzhou",
             "districList":[{"id":"1","city_id":"9","name":"天河区"}],
             "commercialList":[{"id":"2","city_id":"9","name":"天河城","desc":"d"},{"id":3,"name":"北京路"}]})",
         "广州", 8, "guangzhou", "G", 2, 3},
    };
    for (const Row& row : rows) {
        auto city = KXHotelCityInfo::withDataInfo(*fnd::json::parse(row.json));
        SCOPED_TRACE(row.json);
        EXPECT_EQ(city->cityName, row.name);
        EXPECT_EQ(city->hot, row.hot);
        EXPECT_EQ(city->pinyin, row.pinyin);
        EXPECT_EQ(city->pinyinIndex, row.index);
        // The sizes are asserted, not just expected, because the lines below index into the lists.
        ASSERT_EQ(city->districtList.size(), row.districts);
        ASSERT_EQ(city->commercialList.size(), row.areas);
        EXPECT_EQ(city->districtList[0]->name, "不限");
        EXPECT_EQ(city->districtList[0]->districtId, "");
        EXPECT_EQ(city->commercialList[0]->name, "不限");
    }
    auto gz = KXHotelCityInfo::withDataInfo(*fnd::json::parse(rows[3].json));
    EXPECT_EQ(gz->districtList[1]->name, "天河区");
    EXPECT_EQ(gz->commercialList[1]->desc, "d");
    EXPECT_EQ(gz->commercialList[2]->downtownId, "");  // an id that is no text counts as absent
}

TEST_F(HotelCityStoreTest, UpdateInfoTakesTheFilesCityByName) {
    auto unknown = KXHotelCityInfo::create();
    unknown->cityName = "无名城";
    unknown->cityId = "77";
    // A name the file does not have leaves the object as it was: the id stays and no "不限" head is
    // added.
    unknown->updateInfo();
    EXPECT_EQ(unknown->cityId, "77");
    EXPECT_TRUE(unknown->districtList.empty());

    auto gz = KXHotelCityInfo::create();
    gz->cityName = "广州";
    // Only the name was set before; id, index letter and both lists come from the file's entry.
    gz->updateInfo();
    EXPECT_EQ(gz->cityId, kGuangzhouId);
    EXPECT_EQ(gz->pinyinIndex, "G");
    ASSERT_EQ(gz->districtList.size(), 5u);
    EXPECT_EQ(gz->districtList[1]->name, "天河区");
    ASSERT_EQ(gz->commercialList.size(), 6u);
    EXPECT_EQ(KXHotelCityInfo::getWithCityName("广州")->cityId, kGuangzhouId);
    EXPECT_EQ(KXHotelCityInfo::getWithCityName("无名城"), nullptr);
}

TEST_F(HotelCityStoreTest, ANewerListReplacesTheFileAndThenTheVersion) {
    auto first = update();
    EXPECT_TRUE(first->done);
    EXPECT_TRUE(first->replaced);
    // The stored data version travels in the envelope's "version", signed as sent.
    EXPECT_EQ(sent(kCityListPath, "version"), "20150910");
    EXPECT_TRUE(hasCity("拉萨"));
    EXPECT_EQ(defaults().string("hotelCityVersion").value_or(""), "20161201");

    // Now current: an empty list changes nothing, though the reply names its version.
    auto second = update();
    EXPECT_EQ(sent(kCityListPath, "version"), "20161201");
    EXPECT_TRUE(second->done);
    // The first flag says the update has ended, the second that the file was replaced.
    EXPECT_FALSE(second->replaced);
    EXPECT_TRUE(hasCity("拉萨"));
}

TEST_F(HotelCityStoreTest, AReplyWithoutAListKeepsFileAndVersion) {
    // The first row matters most: if its version were stored without a list, later requests would
    // claim data the file does not hold.
    const std::pair<const char*, sandbox::Scripted> faults[] = {
        {"empty list, other version",
         sandbox::Scripted::withJson(
             {{"status", "200"},
              {"data", {{"version", "20990101"}, {"provinceList", nlohmann::ordered_json::array()}}}})},
        {"no data", sandbox::Scripted::withJson({{"status", "200"}})},
        {"null data", sandbox::Scripted::withJson({{"status", "200"}, {"data", nullptr}})},
        {"server error", sandbox::Scripted::http(500)},
        {"not JSON", sandbox::Scripted::raw("<html>")},
        {"dropped", sandbox::Scripted::drop()},
    };
    // Each row starts from the bundled list because the one before left it untouched, which the
    // checks at the end of the loop confirm.
    for (const auto& [name, fault] : faults) {
        SCOPED_TRACE(name);
        server->script(kCityListPath, fault, 1);
        auto seen = update();
        // A failed request also reports true here; the second flag alone tells that nothing was
        // taken over.
        EXPECT_TRUE(seen->done);
        EXPECT_FALSE(seen->replaced);
        EXPECT_EQ(defaults().integer("hotelCityVersion"), 20150910);
        EXPECT_FALSE(hasCity("拉萨"));
        EXPECT_TRUE(hasCity("深圳"));
    }
}

TEST_F(HotelCityStoreTest, AListThatCannotBeWrittenLeavesTheOldFileAndVersion) {
    auto before = fnd::files::read(cityFile());
    ASSERT_TRUE(before);
    std::shared_ptr<UpdateSeen> seen;
    {
        // Room for the old list, not for the newer, longer one.
        FileSizeLimit limit(before->size() + 16);
        // The limit covers the whole process, so it is held just for this update and lifted before
        // the file is checked.
        seen = update();
    }
    EXPECT_TRUE(seen->done);
    EXPECT_FALSE(seen->replaced);
    // Comparing the whole contents also catches a file that was cut short or partly overwritten.
    EXPECT_EQ(fnd::files::read(cityFile()), before);
    EXPECT_EQ(defaults().integer("hotelCityVersion"), 20150910);

    // Asked again with the old version, the list comes and is kept.
    auto again = update();
    EXPECT_EQ(sent(kCityListPath, "version"), "20150910");
    EXPECT_TRUE(again->replaced);
    EXPECT_TRUE(hasCity("拉萨"));
}

TEST_F(HotelCityStoreTest, ACentrallyHandledReplyCallsNoBlock) {
    server->script(kCityListPath, sandbox::Scripted::reply("918", "请升级会员"), 1);
    int calls = 0;
    // update() cannot serve here, as it would report the missing callback as a failure.
    KXHotelCityInfo::updateHotelCityWithCallback([&calls](bool, bool) { ++calls; });
    ASSERT_TRUE(until([&] { return !seam->calls.empty(); }));
    // The central handler has already run; this pause gives a block that is wrongly called
    // afterwards time to show up.
    driver().wait(0.5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(seam->calls.front(), "showUpGrade");
}

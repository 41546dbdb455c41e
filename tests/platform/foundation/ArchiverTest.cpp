#include <gtest/gtest.h>

#include "platform/foundation/Archiver.h"

using namespace fnd;

TEST(ArchiverBytes, RoundTripsKeyedValues) {
    const Value cases[] = {
        Value::object(),
        Value{{"userInfo", {{"userId", "10086"}, {"realName", "张三"}, {"userLevel", "1"}}}},
        Value{{"n", 1.25}, {"big", 9007199254740993LL}, {"flag", false}, {"none", nullptr}, {"list", {1, "二", 3.5}}},
        Value{{"nested", {{"a", {{"b", {{"c", "深"}}}}}}}},
    };
    for (const Value& v : cases) {
        std::string bytes = archiver::archive(v);
        ASSERT_FALSE(bytes.empty()) << v.dump();
        EXPECT_EQ(archiver::unarchive(bytes), v) << bytes;
    }
    // Key order is kept as written.
    Value ordered{{"z", 1}, {"a", 2}};
    EXPECT_EQ(archiver::unarchive(archiver::archive(ordered))->begin().key(), "z");
}

TEST(ArchiverBytes, RejectsWhatIsNotAnArchive) {
    const std::string archive = archiver::archive(Value{{"k", "v"}});
    const std::string cases[] = {
        "",
        "not json",
        "{}",
        "[1,2]",
        "\"text\"",
        R"({"root":{"k":"v"}})",
        R"({"$archive":1})",
        R"({"$archive":2,"root":{}})",
        R"({"$archive":"1","root":{}})",
        R"({"$archive":1,"root":{},"extra":0})",
        archive.substr(0, archive.size() - 1),
        archive + "x",
        std::string("\x89PNG\r\n\x1a\n\0\0", 10),
    };
    for (const std::string& bytes : cases) EXPECT_EQ(archiver::unarchive(bytes), std::nullopt) << bytes;
}

TEST(ArchiverBytes, TextThatIsNotUtf8CannotBeArchived) {
    EXPECT_EQ(archiver::archive(Value{{"name", std::string("\xc3", 1)}}), "");
}

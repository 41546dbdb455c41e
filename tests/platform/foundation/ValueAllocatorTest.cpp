#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/foundation/Value.h"

using namespace fnd;

namespace {

std::string listReply(int records, int salt) {
    std::string s = R"({"status":200,"data":{"list":[)";
    for (int i = 0; i < records; ++i) {
        if (i > 0) s += ',';
        s += R"({"goodsId":)" + std::to_string(salt * 1000 + i) + R"(,"goodsName":"五常稻花香大米 5kg 第)" +
             std::to_string(i) +
             R"(批","price":199.90,"tags":["包邮","正品保障"],"skus":[{"id":1,"attrs":{"颜色":"红色"}}]})";
    }
    return s + "]}}";
}

// Replies read on worker threads, handed to this thread and dropped here, as
// the request layer does; each round uses new threads, whose free blocks go
// back when they end.
void readRounds(int rounds) {
    constexpr int kWorkers = 4;
    constexpr int kRecords = 200;
    for (int round = 0; round < rounds; ++round) {
        std::vector<Value> replies(kWorkers);
        std::vector<std::thread> workers;
        for (int w = 0; w < kWorkers; ++w)
            workers.emplace_back([&replies, w, salt = round * 10 + w] {
                if (auto v = json::parseNumbersAsText(listReply(kRecords, salt))) replies[size_t(w)] = std::move(*v);
            });
        for (auto& worker : workers) worker.join();
        for (int w = 0; w < kWorkers; ++w) {
            const Value& list = replies[size_t(w)]["data"]["list"];
            ASSERT_EQ(list.size(), size_t(kRecords));
            EXPECT_EQ(list[kRecords - 1]["goodsId"], std::to_string((round * 10 + w) * 1000 + kRecords - 1));
            EXPECT_EQ(list[5]["goodsName"], "五常稻花香大米 5kg 第5批");
            EXPECT_EQ(list[5]["skus"][0]["attrs"]["颜色"], "红色");
        }
    }
}

}  // namespace

TEST(ValuePool, RepliesMadeOnWorkersAndDroppedHereReuseTheirMemory) {
    readRounds(5);
    size_t warm = value_pool::stats().slabBytes;
    ASSERT_GT(warm, 0u);
    readRounds(25);
    // Without reuse across threads every round would add its four trees.
    EXPECT_LT(value_pool::stats().slabBytes, 2 * warm) << "after warming up: " << warm;
}

TEST(ValuePool, ValuesOutliveTheThreadThatMadeThem) {
    Value kept;
    std::thread([&] {
        Value made = Value::object();
        made["list"] = Value::array({"甲", "乙"});
        made["name"] = std::string(200, 'x');
        kept = std::move(made);
    }).join();
    // Blocks the ended thread had free went to the depot; making more here
    // takes them or fresh ones, without disturbing the kept value.
    std::vector<Value> more(1000, Value::array({"a", "b", "c"}));
    EXPECT_EQ(json::write(kept["list"]), R"(["甲","乙"])");
    EXPECT_EQ(kept["name"].get_ref<const std::string&>().size(), 200u);
    EXPECT_EQ(more.back()[2], "c");
}

// Reply reading speed: the numbers-as-text reader against nlohmann's own
// parser and against simdjson alone (no tree of ours) on the same
// product-list reply of about 1 MB.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdio>
#include <map>

#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"

namespace {

// The record builder indexes these tables with fixed remainders: eight names, four shops, four
// colours, and one size for each of the three SKUs. Shortening a table without changing its
// remainder would read past its end.
const char* const kNames[] = {"西湖龙井明前特级绿茶礼盒装",  "云南普洱熟茶饼 357克",     "五常稻花香大米 5kg",
                              "新疆阿克苏冰糖心苹果 10斤装", "景德镇手绘青花瓷茶具套装", "蚕丝被 春秋款 200×230cm",
                              "智能空气净化器 家用静音",     "宁夏中宁枸杞 特级 500g"};
const char* const kShops[] = {"杭州茗香茶行", "昆明古树茶庄", "黑龙江农垦直营店", "景德镇陶瓷馆"};
const char* const kColours[] = {"红色", "蓝色", "米白", "深灰"};
const char* const kSizes[] = {"标准装", "礼盒装", "家庭装"};

// A mall list reply: records with ids, prices such as 199.90, flags, texts
// with escapes, and nested SKUs, grown to the wanted size.
std::string makeReply(size_t targetBytes) {
    std::string s = R"({"status":200,"rspDesc":"成功","code":0,"data":{"pageNo":1,"pageSize":20,"list":[)";
    // The size is tested before each record, so the last one is finished whole and the text ends
    // somewhat over targetBytes.
    for (int i = 0; s.size() < targetBytes; ++i) {
        if (i > 0) s += ',';
        // Record 0 costs 10.80 and record 1 costs 47.80, with a market price of 59.75. Two
        // decimals are always written, so trailing zeros occur.
        double price = 9.9 + (i * 37 % 2000) + 0.9;
        // In these raw strings the backslashes reach the reply as they are, so \/, \n, \" and \t
        // are JSON escapes that a parser has to decode.
        s += fnd::format(
            R"({"goodsId":%d,"goodsCode":"KX%08d","goodsName":"%s","shopName":"%s","price":%.2f,)"
            R"("marketPrice":%.2f,"cashCoupon":%d.50,"sales":%d,"score":4.%d,"isFreeShipping":%s,)"
            R"("imageUrl":"https:\/\/img.example.com\/goods\/%d\/main.jpg","tags":["包邮","正品保障","七天退换"],)"
            R"("desc":"产地直发\n\"限时\"优惠\t第%d批","skus":[)",
            100000 + i, i, kNames[i % 8], kShops[i % 4], price, price * 1.25, i % 30, i * 13 % 9999, i % 10,
            i % 3 == 0 ? "true" : "false", 100000 + i, i % 50);
        for (int k = 0; k < 3; ++k) {
            if (k > 0) s += ',';
            // SKU ids extend the goods id by one digit: record 2 with k 1 gives 1000021. The
            // weight is written with an exponent to cover that number form too.
            s +=
                fnd::format(R"({"skuId":%d,"attrs":{"颜色":"%s","规格":"%s"},"price":%.2f,"stock":%d,"weight":1.5e-1})",
                            (100000 + i) * 10 + k, kColours[(i + k) % 4], kSizes[k], price + k * 10, (i * 7 + k) % 500);
        }
        s += "]}";
    }
    // The total doesn't fit in 32 bits. The closing brackets end the list, then data, then the
    // whole reply.
    s += R"(],"total":12345678901234}})";
    return s;
}

const std::string& reply() {
    // Built once, on the first call. main makes that call before the benchmarks run, so the
    // building isn't timed.
    static const std::string text = makeReply(1 << 20);
    return text;
}

void BM_ParseNumbersAsText(benchmark::State& state) {
    const std::string& text = reply();
    for (auto _ : state) {
        auto v = fnd::json::parseNumbersAsText(text);
        if (!v) state.SkipWithError("reply did not parse");
        benchmark::DoNotOptimize(v);
    }
    // The byte count makes the library report bytes_per_second, the counter that RateReporter
    // collects for the ratios.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseNumbersAsText)->Unit(benchmark::kMillisecond);

void BM_Parse(benchmark::State& state) {
    const std::string& text = reply();
    for (auto _ : state) {
        auto v = fnd::json::parse(text);
        if (!v) state.SkipWithError("reply did not parse");
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

void BM_NlohmannParse(benchmark::State& state) {
    const std::string& text = reply();
    for (auto _ : state) {
        // nlohmann's parse throws on bad input instead of returning an empty result, so there is
        // nothing to test here.
        auto v = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond);

void BM_NlohmannParseOrdered(benchmark::State& state) {
    const std::string& text = reply();
    for (auto _ : state) {
        auto v = fnd::Value::parse(text);
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_NlohmannParseOrdered)->Unit(benchmark::kMillisecond);

// simdjson's DOM parse: the floor of reading without building our tree.
void BM_SimdjsonDom(benchmark::State& state) {
    const std::string& text = reply();
    simdjson::dom::parser parser;
    // simdjson reads a little past the end of its input, so the text is copied into a padded
    // buffer. That copy is made before the timed loop, and the parser is kept across iterations so
    // that its buffers are reused.
    simdjson::padded_string padded(text);
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root)) state.SkipWithError("reply did not parse");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_SimdjsonDom)->Unit(benchmark::kMillisecond);

void BM_Write(benchmark::State& state) {
    // The tree is built once, outside the timed loop; only writing is measured.
    const fnd::Value value = *fnd::json::parseNumbersAsText(reply());
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = fnd::json::write(value);
        // The rate counts the bytes written, since the output's length need not equal the reply's.
        bytes += text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's rate so the ratio can be printed after the table.
class RateReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> bytesPerSecond;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            auto it = run.counters.find("bytes_per_second");
            // Only plain runs are kept, not the mean or median rows that repetitions add. With
            // repetitions, the last run of a name wins.
            if (it != run.counters.end() && run.run_type == Run::RT_Iteration)
                bytesPerSecond[run.benchmark_name()] = double(it->second);
        }
        // The base class prints the table; without this call the results would be collected but
        // not shown.
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv, so whatever is left is a mistake and stops
    // the program.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("reply text: %zu bytes\n", reply().size());
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ours = reporter.bytesPerSecond.find("BM_ParseNumbersAsText");
    auto theirs = reporter.bytesPerSecond.find("BM_NlohmannParse");
    auto simd = reporter.bytesPerSecond.find("BM_SimdjsonDom");
    // A benchmark left out by a filter has no entry, so its ratio is skipped. These are rates, so
    // higher is faster: 400 against 80 MB/s prints 5.00.
    if (ours != reporter.bytesPerSecond.end() && theirs != reporter.bytesPerSecond.end() && theirs->second > 0) {
        std::printf("parseNumbersAsText %.1f MB/s, nlohmann::json::parse %.1f MB/s, ratio %.2f (goal >= 4)\n",
                    ours->second / 1e6, theirs->second / 1e6, ours->second / theirs->second);
    }
    // Below 1 means that reading with our tree is slower than simdjson's parse alone.
    if (ours != reporter.bytesPerSecond.end() && simd != reporter.bytesPerSecond.end() && simd->second > 0)
        std::printf("parseNumbersAsText / simdjson DOM: %.2f\n", ours->second / simd->second);
    benchmark::Shutdown();
    return 0;
}

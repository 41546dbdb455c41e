// Pinyin conversion and Chinese sorting of city and contact lists.
#include <benchmark/benchmark.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/ChineseString.h"
#include "core/PinYin.h"

namespace {

// City names and made-up contact names (surname + one or two given characters),
// with a few Latin and digit names as contact lists have them.
std::vector<std::string> benchNames(size_t count) {
    static const char* const cities[] = {"北京",   "上海",     "广州",   "深圳",     "重庆",     "成都",
                                         "杭州",   "南京",     "武汉",   "西安",     "长沙",     "厦门",
                                         "青岛",   "大连",     "苏州",   "天津",     "郑州",     "昆明",
                                         "哈尔滨", "乌鲁木齐", "石家庄", "呼和浩特", "齐齐哈尔", "张家界"};
    // Includes two-character surnames and characters read differently as surnames, such as 单
    // (Shàn, otherwise usually dān).
    static const char* const surnames[] = {"王", "李", "张", "刘", "陈", "杨",   "黄",   "赵",  "吴", "周",
                                           "徐", "孙", "马", "朱", "胡", "郭",   "何",   "高",  "林", "曾",
                                           "单", "翟", "仇", "查", "乐", "欧阳", "司马", "诸葛"};
    // 行, 长, 重, 朝 and 乐 each have more than one common reading.
    static const char* const given[] = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳",
                                        "杰", "娟", "涛", "明", "超", "秀", "霞", "平", "刚", "桂", "英", "华",
                                        "行", "长", "重", "朝", "乐", "宁", "晨", "曦", "梓", "涵", "浩", "然"};
    static const char* const latin[] = {"Alice", "bob", "7天酒店", "3M", "Zoe陈", "KFC"};
    std::mt19937 rng(20160510);  // fixed: the same names every run
    // Taking the table by reference keeps its array type, so std::size works; the distribution
    // includes both ends, hence the minus one. The standard fixes the generator's output but not
    // the distribution's, so another standard library may pick other names from the same seed.
    auto pick = [&](auto& table) { return table[std::uniform_int_distribution<size_t>(0, std::size(table) - 1)(rng)]; };
    std::vector<std::string> names;
    names.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // The remainder sets a fixed mix: 0 to 2 are cities, 9 is a Latin or digit name, 3 to 8
        // are contacts. 10000 names hold 3000 cities, 1000 Latin or digit names and 6000 contacts.
        unsigned kind = static_cast<unsigned>(i % 10);
        if (kind < 3) {
            names.emplace_back(pick(cities));
        } else if (kind == 9) {
            names.emplace_back(pick(latin));
        } else {
            std::string n = pick(surnames);
            n += pick(given);
            // Only 3, 5 and 7 get here as odd kinds, since 9 was taken above, so half of the
            // contacts have two given characters.
            if (kind % 2) n += pick(given);
            names.push_back(std::move(n));
        }
    }
    return names;
}

void BM_QuickConvert10000(benchmark::State& state) {
    const auto names = benchNames(10000);
    for (auto _ : state) {
        // DoNotOptimize keeps the compiler from dropping a conversion whose result is unused.
        for (const auto& n : names) benchmark::DoNotOptimize(PinYin::quickConvert(n));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(names.size()));
    state.SetLabel("names");
}
BENCHMARK(BM_QuickConvert10000)->Unit(benchmark::kMillisecond);

// The optional-wrapped list is built before the timed loop, so only the sorting is measured.
void BM_ChineseSort5000(benchmark::State& state) {
    std::vector<std::optional<std::string>> names;
    for (auto& n : benchNames(5000)) names.emplace_back(std::move(n));
    for (auto _ : state) benchmark::DoNotOptimize(ChineseString::ReturnSortChineseArrar(names));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_ChineseSort5000)->Unit(benchmark::kMillisecond);

// benchNames seeds its generator afresh on each call, so this gets the same 5000 names as the sort
// benchmark and the two times can be compared.
void BM_LetterSections5000(benchmark::State& state) {
    std::vector<std::optional<std::string>> names;
    for (auto& n : benchNames(5000)) names.emplace_back(std::move(n));
    for (auto _ : state) benchmark::DoNotOptimize(ChineseString::LetterSortArray(names));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_LetterSections5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

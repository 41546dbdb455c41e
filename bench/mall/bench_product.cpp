// A large product: a 1 MB detail reply with a 20×20 SKU matrix (400 SKUs, eight pictures each, a
// long description). Reading the reply into the detail record (the reply reader, then the record
// building), the reader alone for its share, and choosing every SKU once in the SKU sheet as a
// member taps the options: a first value, then each of its second values, with the sheet laid out
// after each choice (and, in the second figure, its frame drawn).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "HttpKit/Product/KXMallGoodDetailRequest.h"
#include "MedianReporter.h"
#include "mall/product/KXMallParamItemView.h"
#include "mall/product/KXMallParamView.h"
#include "mall/product/KXProductParamInfoCell.h"
#include "mall/product/KXProductSKUSelectView.h"
#include "platform/ca/CA.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/App.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace {

// Values per attribute, so kValues * kValues SKUs. versionName has texts for 0 to 19 only (four
// memory sizes by five storage sizes), and its index i / 5 would run past the memory table at 20,
// so raising this means extending both tables there or here.
constexpr int kValues = 20;
// Upper bound for the whole reply text, 1,048,576 bytes; the description is grown in whole
// paragraphs until one more would pass it.
constexpr size_t kReplyBytes = 1 << 20;

const char* const kColours[kValues] = {"松柏绿", "曜石黑", "冰川银", "晨雾白", "星河蓝", "落日橙", "樱花粉",
                                       "薄荷青", "琥珀金", "深空灰", "珊瑚红", "雾霾蓝", "香槟色", "墨玉青",
                                       "烟雨紫", "极光绿", "象牙白", "酒红色", "钛金灰", "湖水蓝"};

// Counts through storage first, then memory: 7 gives memory[1] and storage[2], "12GB+512GB". The
// index must stay within 0 to 19.
std::string versionName(int i) {
    static const char* const memory[] = {"8GB", "12GB", "16GB", "24GB"};
    static const char* const storage[] = {"128GB", "256GB", "512GB", "1TB", "2TB"};
    return std::string(memory[i / 5]) + "+" + storage[i % 5];
}

// The reply text as the gateway sends it: 400 SKUs, then a description long enough for 1 MB.
std::string benchDetailReply() {
    fnd::Value skus = fnd::Value::array();
    for (int a = 0; a < kValues; ++a)
        for (int b = 0; b < kValues; ++b) {
            // Row-major number of the SKU, 0 to 399, from which the id (100001001 to 100001400),
            // the stock and the one major SKU, n == 0, are derived.
            const int n = a * kValues + b;
            std::string id = std::to_string(100001001 + n);
            fnd::Value pictures = fnd::Value::array();
            for (int p = 0; p < 8; ++p) {
                // The name depends on the first value and the position, not on the version, so the
                // 20 SKUs of one colour list the same eight pictures.
                std::string name = "100001-" + std::to_string(a + 1) + "-" + std::to_string(p + 1);
                pictures.push_back({{"index", std::to_string(p)},
                                    {"imageUrl", "http://127.0.0.1:8/img/p/" + name},
                                    {"imageName", name},
                                    {"imageFileType", ".jpg"}});
            }
            // Whole cents keep the price free of floating-point rounding. For a = 1 and b = 2 the
            // sum is 650200, written as "6502" + "." + "0" + "0". The last digit is a literal
            // zero, which holds while every term is a multiple of ten cents.
            const int cents = 639900 + 5000 * b + 300 * a;
            std::string price = std::to_string(cents / 100) + "." + std::to_string(cents % 100 / 10) + "0";
            // The stock steps by 37 modulo 250: n = 7 gives 259 % 250 = 9, while n = 0 and n = 250
            // give 0, so the major SKU is one of the two without stock.
            skus.push_back({{"productSKUId", id},
                            {"attributeValue1", kColours[a]},
                            {"attributeValue2", versionName(b)},
                            {"productSKUImagArray", std::move(pictures)},
                            {"isMajor", n == 0 ? "1" : "0"},
                            {"currencyCode", "CNY"},
                            {"marketPrice", "8446.00"},
                            {"price", price},
                            {"points", std::to_string(191 + b)},
                            {"returnAmount", "0.00"},
                            {"stock", std::to_string((n * 37) % 250)}});
        }
    // The description stays empty at first, so that the size of everything else can be measured
    // before the filler is added.
    fnd::Value data = {{"productId", "100001"},
                       {"productCode", "VT100001"},
                       {"businessType", "01"},
                       {"productName", "极客派 K9 Pro 游戏电竞手机"},
                       {"productEnName", "Geekpai Mobile Phones"},
                       {"attributeName1", "颜色"},
                       {"attributeName2", "版本"},
                       {"storeId", "2004"},
                       {"storeName", "极客派旗舰店"},
                       {"storeEnName", "Geekpai Flagship"},
                       {"storePhone", "400-804-1148"},
                       {"brandId", "3003"},
                       {"brandName", "极客派"},
                       {"categoryId", "110101"},
                       {"categoryName", "手机"},
                       {"categoryEnName", "Mobile Phones"},
                       {"builtPlaceId", "370200"},
                       {"builtPlaceName", "山东青岛"},
                       {"builtPlaceEnName", ""},
                       {"score", "4.6"},
                       {"commentCount", "29"},
                       {"saleCount", "100"},
                       {"viewCount", "893"},
                       {"praiseCount", "23"},
                       {"collectCount", "17"},
                       {"favorCount", "17"},
                       {"isSupportExpensive", "1"},
                       {"productVideoUrl", "http://127.0.0.1:8/media/v/100001.mjpeg"},
                       {"productVideoUrlThumbnail", "http://127.0.0.1:8/img/v/100001.jpg"},
                       {"productSKUArray", std::move(skus)},
                       {"productDescription", ""}};
    fnd::Value reply = {{"status", "200"}, {"msg", "成功"}, {"data", std::move(data)}};
    // The size with an empty description. Adding the raw length of the filler gives the final size
    // as long as the writer has nothing to escape in it.
    const size_t bare = fnd::json::write(reply).size();
    std::string description;
    const std::string paragraph =
        "<p>120W超级快充，IP68防尘防水，5000mAh大电池。正品保障，支持七天无理由退换（特殊商品除外）。</p>";
    while (bare + description.size() + paragraph.size() <= kReplyBytes) description += paragraph;
    reply["data"]["productDescription"] = description;
    return fnd::json::write(reply);
}

// The text has to parse, because the result is dereferenced directly. The detail is a shared
// pointer and outlives the response it is taken from; callers that need it mapped test it for
// null.
std::shared_ptr<KXMallGoodsDetail> benchReadDetail(const std::string& text) {
    auto reply = RWBaseResponse::withJsonDictionary<KXMallGoodDetailResponse>(*fnd::json::parseNumbersAsText(text));
    return reply->goodDetailInfo;
}

void BM_DetailReadReply(benchmark::State& state) {
    const std::string text = benchDetailReply();
    // Checked once before timing, so that a reply that maps to nothing or to too few SKUs is
    // reported instead of giving a fast but meaningless figure. After SkipWithError the loop below
    // runs zero times.
    if (auto detail = benchReadDetail(text); !detail || detail->productSKUArray.size() != kValues * kValues)
        state.SkipWithError("the reply did not map to 400 SKUs");
    for (auto _ : state) {
        // Declared inside the loop, so letting go of the detail is part of each timed pass as
        // well.
        auto detail = benchReadDetail(text);
        benchmark::DoNotOptimize(detail);
    }
    // The division rounds down: a text just under 1 << 20 bytes is labelled 1023 KiB.
    state.SetLabel(std::to_string(text.size() / 1024) + " KiB, 400 SKUs");
}
// main looks this result up by the function's name, so a rename has to be made there too.
BENCHMARK(BM_DetailReadReply)->Unit(benchmark::kMillisecond);

// The reply reader alone: the text into the value tree the records are built from.
void BM_DetailReplyReader(benchmark::State& state) {
    // The same text as in BM_DetailReadReply, which is what lets main divide one time by the
    // other.
    const std::string text = benchDetailReply();
    for (auto _ : state) {
        auto tree = fnd::json::parseNumbersAsText(text);
        benchmark::DoNotOptimize(tree);
    }
}
BENCHMARK(BM_DetailReplyReader)->Unit(benchmark::kMillisecond);

// The sheet over a plain screen, shown, with the detail of the large reply.
struct SheetFixture {
    // Declared first and therefore destroyed last, after the sheet and the detail.
    testing::App app;
    std::shared_ptr<KXProductSKUSelectView> sheet;
    // The same object the sheet is given; the benchmark reads the current choice from it.
    std::shared_ptr<KXMallGoodsDetail> detail;

    // The sheet gets its detail before it is shown, and a layout pass follows, so that there are
    // visible cells by the time cell() asks for one.
    SheetFixture() {
        app.setRoot(ui::ViewController::create());
        app.wait(0.5);
        detail = benchReadDetail(benchDetailReply());
        sheet = KXProductSKUSelectView::initWithFrame({});
        sheet->setGoodsDetail(detail);
        sheet->showWithAnimation(false);
        app.window().layoutIfNeeded();
        // The process's first frame loads the fonts; no measured frame should.
        ca::renderToImage(*app.window().layer(), 2);
    }
    // The first visible cell, or null when there is none or it is of another type. It is looked up
    // anew before each tap rather than kept, since a choice and the layout after it may replace
    // the cell.
    std::shared_ptr<KXProductParamInfoCell> cell() const {
        auto cells = sheet->skuTableView->visibleCells();
        return cells.empty() ? nullptr : std::dynamic_pointer_cast<KXProductParamInfoCell>(cells.front());
    }
    // What a tap on an option does.
    static bool tap(KXMallParamView& grid, size_t index) {
        auto items = grid.items();
        // A missing option ends in false, which chooseEverySKU hands on and the benchmark reports
        // as an error.
        if (index >= items.size()) return false;
        grid.didSelectItem(*items[index]);
        return true;
    }
    // Every SKU once: each first value, then each second value of it. False when an option is missing.
    template <class AfterChoice>
    bool chooseEverySKU(AfterChoice after) {
        // The callback runs after the first-value taps too, so one full pass makes 20 + 400 = 420
        // taps and layouts for 400 SKUs.
        for (size_t a = 0; a < kValues; ++a) {
            auto c = cell();
            if (!c || !tap(*c->param1View(), a)) return false;
            after();
            for (size_t b = 0; b < kValues; ++b) {
                c = cell();
                if (!c || !tap(*c->param2View(), b)) return false;
                after();
            }
        }
        return true;
    }
};

void BM_SheetChooseEverySKU(benchmark::State& state) {
    SheetFixture f;
    const bool draw = state.range(0) != 0;
    gfx::Image frame;
    // Runs inside the timed loop. The last image is moved into the renderer and the result stored
    // back, so one image is carried from choice to choice.
    auto after = [&] {
        f.app.window().layoutIfNeeded();
        if (draw) frame = ca::renderToImage(*f.app.window().layer(), 2, std::move(frame));
    };
    int chosen = 0;
    for (auto _ : state) {
        if (!f.chooseEverySKU(after)) {
            state.SkipWithError("an option of the sheet is missing");
            // SkipWithError does not leave a range-based loop by itself, so the break is needed.
            break;
        }
        // Counts SKUs, not taps: the cost of the 20 first-value taps is spread over the 400
        // choices.
        chosen += kValues * kValues;
        benchmark::DoNotOptimize(f.detail->currentsSUK);
    }
    // A rate turned over is time per choice: 400 choices in 0.2 s are 2,000 a second, inverted
    // 0.0005 s, or 500 us.
    state.counters["per_choice_us"] = benchmark::Counter(
        chosen, benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    state.SetLabel(draw ? "400 SKUs, a frame after each choice" : "400 SKUs, laid out after each choice");
}
BENCHMARK(BM_SheetChooseEverySKU)->ArgName("frames")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    auto root = std::filesystem::temp_directory_path() / "vantoria-bench-product";
    std::filesystem::create_directories(root);
    // The folders and defaults are set before any benchmark runs, because the fixture's app is
    // created only then.
    fnd::AppFolders::setRoot(root);
    fnd::AppFolders::setResourceRoot(VT_SOURCE_DIR_DEFAULT);
    fnd::UserDefaults::resetStandard();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double all = reporter.seconds("BM_DetailReadReply"), reader = reporter.seconds("BM_DetailReplyReader");
    // Both times must be positive, which also rules out a division by zero. With 40 ms in all and
    // 10 ms for the reader it prints 25% and 75%.
    if (all > 0 && reader > 0)
        std::printf("reply reader's share of reading the detail: %.0f%% (record building %.0f%%)\n", 100 * reader / all,
                    100 * (1 - reader / all));
    benchmark::Shutdown();
    return 0;
}

// A large cart: 50 stores of 10 lines. Reading the cart reply into store groups, ticking one line
// and recomputing the footer (the work of every tap in the cart), and building the order
// submission from every ticked line.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "HttpKit/Cart/KXGetShoppingCarRequest.h"
#include "HttpKit/Order/KXMallSubmitOrderRequest.h"
#include "mall/order/KXMallCartModel.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// The two sizes make 500 lines, a figure the label of BM_CartReadReply spells out as text.
// BM_CartTickAndFooter addresses row 3 of a store, so kLinesPerStore has to stay above 3.
constexpr int kStores = 50;
constexpr int kLinesPerStore = 10;

// The reply text of the cart, as the gateway sends it.
std::string benchCartReply() {
    fnd::Value stores = fnd::Value::array();
    for (int s = 0; s < kStores; ++s) {
        fnd::Value lines = fnd::Value::array();
        for (int l = 0; l < kLinesPerStore; ++l) {
            std::string sku = std::to_string(100000001 + s * 1000 + l);
            // The product is reduced before 990 is added, so prices run from 9.90 up to at most
            // 409.89. The last line, number 499, has 68363 % 40000 = 28363, plus 990, hence
            // 293.53.
            int cents = 990 + 137 * (s * kLinesPerStore + l) % 40000;
            std::string price =
                std::to_string(cents / 100) + "." + std::to_string(cents % 100 / 10) + std::to_string(cents % 10);
            lines.push_back({{"userId", "100861"},
                             {"businessType", "01"},
                             {"productId", std::to_string(1000 + s * kLinesPerStore + l)},
                             {"productName", "原装进口天然矿泉水 550ml×24瓶 整箱"},
                             {"productSKUPicUrl", "http://127.0.0.1/img/p/" + sku + "_300X300.jpg"},
                             {"productSKUId", sku},
                             {"productSKUSpecification", "规格:整箱 口味:原味"},
                             {"salePrice", price},
                             {"salePoints", std::to_string(l * 5)},
                             {"quantity", std::to_string(1 + l % 3)},
                             {"subTotal", price},
                             {"subTotalPoints", std::to_string(l * 5)},
                             {"subPromotionAmount", price},
                             {"subPromotionSpareAmount", "0.00"},
                             {"subPromotionPoints", std::to_string(l * 5)}});
        }
        // The store's amount, points and quantity are fixed texts, not sums of its lines; do not
        // check totals against them.
        stores.push_back({{"storeName", "京华优选旗舰店" + std::to_string(s)},
                          {"subAmount", "1234.50"},
                          {"subPoints", "120"},
                          {"subQuantity", "20"},
                          {"storeId", std::to_string(5000 + s)},
                          {"productSKUArray", std::move(lines)}});
    }
    fnd::Value reply = {{"status", "200"}, {"msg", "成功"}, {"data", {{"productStoreArray", std::move(stores)}}}};
    return fnd::json::write(reply);
}

std::shared_ptr<KXMallCartModel> benchLoadedModel(const std::string& text) {
    // Both dereferences count on a well-formed reply that has a store array, which
    // benchCartReply() supplies.
    auto reply = RWBaseResponse::withJsonDictionary<KXMallCartShopResponse>(*fnd::json::parseNumbersAsText(text));
    auto model = KXMallCartModel::create();
    model->updateWithNewShopList(*reply->productsArray);
    return model;
}

void BM_CartReadReply(benchmark::State& state) {
    // Built once ahead of the loop, so that only parsing the text and reading it into records is
    // timed.
    const std::string text = benchCartReply();
    for (auto _ : state) {
        auto reply = RWBaseResponse::withJsonDictionary<KXMallCartShopResponse>(*fnd::json::parseNumbersAsText(text));
        benchmark::DoNotOptimize(reply);
    }
    state.SetLabel(std::to_string(text.size() / 1024) + " KiB, 500 lines");
}
BENCHMARK(BM_CartReadReply)->Unit(benchmark::kMillisecond);

void BM_CartTickAndFooter(benchmark::State& state) {
    auto model = benchLoadedModel(benchCartReply());
    // Every line starts ticked and flag starts false, so the first pass clears row 3 of store 0.
    model->setAllProductIsSelect(true);
    bool flag = false;
    int64_t store = 0;
    for (auto _ : state) {
        model->setGoodsAtPathIsSelect(store, 3, flag);
        Money price;
        int64_t point = 0, spare = 0;
        model->getPricePointSpare(&price, &point, &spare);
        benchmark::DoNotOptimize(price);
        flag = !flag;
        // Steps of 7 through 50 stores go 0, 7, 14 ... 49, 6 and so on; 7 and 50 share no factor,
        // so each store is visited once before the walk returns to 0.
        store = (store + 7) % kStores;
    }
}
BENCHMARK(BM_CartTickAndFooter)->Unit(benchmark::kMicrosecond);

void BM_CartBuildSubmission(benchmark::State& state) {
    auto model = benchLoadedModel(benchCartReply());
    // The submission takes only selected goods, so all are ticked to give it the full 500 lines.
    model->setAllProductIsSelect(true);
    for (auto _ : state) {
        auto groups = model->getSelectedShopListToOrder();
        // The groups are fetched anew in each pass, so each needs its delivery choice set again
        // before the request is built; that small cost is part of the time.
        for (auto& g : groups)
            g->expressInfo = KXExpressInfo::initWithDictionary({{"id", "1"}, {"deliveryFee", "12.00"}});
        bool chosen = false;
        auto req = KXMallSubmitOrderRequest::requestWithStoreListIsSelectExpress(groups, &chosen);
        benchmark::DoNotOptimize(req);
    }
}
BENCHMARK(BM_CartBuildSubmission)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    auto root = std::filesystem::temp_directory_path() / "vantoria-bench-cart";
    // A folder left by an earlier run is no error here, so the benchmark can be run again and
    // again.
    std::filesystem::create_directories(root);
    fnd::AppFolders::setRoot(root);
    fnd::UserDefaults::resetStandard();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

/*
 * Gives mall order tests a sandbox in which orders can be placed for a member and moved to a
 * wanted status without going through the screens. placeOrder groups the lines by store, has the
 * sandbox price them, places the order and then changes its status. An event recorder is installed
 * as the shared social service after the base set-up and removed before the base tear-down, so it
 * sees only the running test's events.
 */
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/LaunchServices.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "sandbox/lib/mall/MallState.h"
#include "support/AppTestEnv.h"

// Records the analytics events the screens send.
class OrdersEventLog : public sdk::SocialService {
public:
    // Event ids in order of arrival; the parameters that come with them are dropped.
    std::vector<std::string> events;
    void event(const std::string& eventId, const std::vector<std::pair<std::string, std::string>>&) override {
        events.push_back(eventId);
    }
};

// A member's mall orders in the sandbox's state, placed as the order confirmation places them.
class MallOrdersTestEnv : public AppTestEnv {
protected:
    static constexpr const char* kMember = "100861";
    static constexpr const char* kOther = "100862";
    // 99.90 a piece; a store of its own each.
    static constexpr const char* kSkuA = "100001001";
    static constexpr const char* kSkuB = "100003003";
    std::shared_ptr<OrdersEventLog> events = std::make_shared<OrdersEventLog>();

    void SetUp() override {
        AppTestEnv::SetUp();
        sdk::SocialService::setShared(events);
    }
    void TearDown() override {
        sdk::SocialService::setShared(nullptr);
        AppTestEnv::TearDown();
    }

    // An order of the given lines (SKU, quantity), one store order per store, moved to `status`.
    sandbox::OrderRow placeOrder(const std::vector<std::pair<std::string, int64_t>>& lines, int status = 10,
                                 const std::string& member = kMember) {
        auto& state = server->mallState();
        const auto& c = server->catalogue();
        std::vector<sandbox::OrderRequestStore> stores;
        for (const auto& [sku, quantity] : lines) {
            // Every SKU must exist in the catalogue, since the lookup result is used unchecked.
            const auto* s = c.store(c.skuById(sku)->goods->storeId);
            auto it = std::find_if(stores.begin(), stores.end(), [&](auto& e) { return e.storeId == s->storeId; });
            // The first line of a store opens its entry and later ones join it: kSkuA and kSkuB
            // give two entries of one line each, while two SKUs of one store give one entry of two
            // lines. The iterator is taken from insert because growing the vector invalidates the
            // old one.
            if (it == stores.end())
                it = stores.insert(stores.end(), sandbox::OrderRequestStore{s->storeId, s->majorOption()->id, {}, {}});
            it->lines.push_back({sku, quantity});
        }
        auto priced = state.price(stores);
        EXPECT_TRUE(priced.refusal.empty()) << priced.refusal;
        auto order = state.place(member, priced,
                                 {{"consignee", "张伟"},
                                  {"provinceName", "广东"},
                                  {"cityName", "深圳市"},
                                  {"regionName", "南山区"},
                                  {"address", "科技园南路88号"},
                                  {"phoneMobile", "13800001111"}});
        if (status != 10) {
            // Shipped orders go through payment and shipping, so they carry what those steps
            // record; other statuses are simply forced.
            if (status == 40) {
                EXPECT_TRUE(state.markPaid(order.orderCode));
                EXPECT_TRUE(state.ship(order.orderCode));
            } else {
                EXPECT_TRUE(state.forceStatus(order.orderCode, status));
            }
        }
        // Read again, because the local copy was taken before the status changed.
        return *state.orderOf(member, order.orderCode);
    }

    // Drawn whole and not covered.
    bool seen(const std::string& text) {
        auto v = driver().findByText(text);
        // Finding the text is not enough: it must also be visible and drawn without a fault, which
        // an empty result stands for.
        return v && driver().isVisible(*v) && driver().checkDrawnText(*v).empty();
    }
    bool settledUntil(const std::function<bool()>& cond) { return untilSettled(cond); }
};

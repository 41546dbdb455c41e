#pragma once
#include <httplib.h>

#include <memory>
#include <string>
#include <vector>

#include "HttpKit/AfterSale/KXApplyAfterSaleServiceReq.h"
#include "HttpKit/AfterSale/KXMallAfterSaleDetailRequest.h"
#include "platform/gfx/Image.h"
#include "platform/ui/CodeCamera.h"
#include "platform/ui/ImageLoader.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "sandbox/lib/mall/MallState.h"
#include "support/AppTestEnv.h"

// Member 100861 with one received order of two stores (two pieces of SKU 100001001 in the first
// child order, one of 100003003 in the second), and helpers that file and move cases through the
// sandbox as the app and the merchant would.
class AfterSaleTestEnv : public AppTestEnv {
protected:
    static constexpr const char* kMember = "100861";
    sandbox::OrderRow order;
    std::string childCode, lineId, secondLineId;

    void SetUp() override {
        AppTestEnv::SetUp();
        ui::CodeCamera::reset();
        ui::ImageLoader::reset();
        signIn(kMember);
        order = placeOrder(kMember);
        childCode = order.children[0].orderCode;
        lineId = std::to_string(order.children[0].lines[0].lineId);
        secondLineId = std::to_string(order.children[1].lines[0].lineId);
    }
    void TearDown() override {
        ui::CodeCamera::reset();
        AppTestEnv::TearDown();
    }

    // An order of two stores, paid, shipped and received (or only paid: awaiting shipment).
    sandbox::OrderRow placeOrder(const std::string& member, bool receive = true) {
        auto& state = server->mallState();
        const auto& catalogue = server->catalogue();
        std::vector<sandbox::OrderRequestStore> stores;
        for (auto [sku, quantity] : {std::pair<const char*, int>{"100001001", 2}, {"100003003", 1}}) {
            const auto* s = catalogue.skuById(sku);
            const auto* store = catalogue.store(s->goods->storeId);
            stores.push_back({store->storeId, store->majorOption()->id, std::nullopt, {{sku, quantity}}});
        }
        auto priced = state.price(stores);
        EXPECT_TRUE(priced.refusal.empty()) << priced.refusal;
        auto placed = state.place(member, priced, {{"consignee", "张伟"}});
        EXPECT_TRUE(state.markPaid(placed.orderCode));
        if (receive)
            for (const auto& c : placed.children) {
                EXPECT_TRUE(state.ship(c.orderCode));
                EXPECT_TRUE(state.confirmReceipt(member, c.orderCode).done());
            }
        return *state.orderOf(member, placed.orderCode);
    }

    // A picture as a phone takes it: a coloured field, encoded as JPEG.
    static gfx::Image photo(int shade) {
        return gfx::Image::filled({120, 90}, gfx::Color::rgb255(40 * shade % 255, 120, 200), 1);
    }

    // Files a case through the application request, as the form does.
    std::string apply(int kind, int quantity = 1, int photos = 2, const std::string& line = "",
                      const std::string& contact = "张伟") {
        auto req = KXApplyAfterSaleServiceReq::create();
        req->orderCode = childCode;
        req->orderItemId = line.empty() ? lineId : line;
        req->operationType = kind;
        req->quantity = quantity;
        req->remark = "外包装破损，商品有划痕";
        req->contactName = contact;
        req->contactMobile = "13800138000";
        req->contactProvinceCode = "110000";
        req->contactCityCode = "110100";
        req->contactRegionCode = "110101";
        req->contactAddress = "东长安街1号";
        for (int i = 0; i < photos; ++i) req->thumbPicArray.push_back(photo(i + 1));
        auto out = sendAndWait(req);
        EXPECT_FALSE(out->error) << (out->error ? out->error->domain : "");
        auto reply = out->result.response;
        if (!reply || reply->status != 200) return {};
        const fnd::Value* data = fnd::child(reply->jsonDic, "data");
        return data ? fnd::stringValue(*data, "returnFlowCode") : std::string();
    }

    // The case as the detail request reads it.
    std::shared_ptr<KXMallAfterSaleInfo> fetch(const std::string& code) {
        auto req = KXMallAfterSaleDetailRequest::create();
        req->flowCode = code;
        auto out = sendAndWait(req);
        auto reply = out->result.as<KXMallAfterSaleDetailResponse>();
        return reply ? reply->afterSaleInfo : nullptr;
    }

    // What the merchant does: approve, refuse, receive, refund, complete, service.
    bool move(const std::string& code, const std::string& step) {
        httplib::Client client(server->baseUrl());
        auto res = client.Post("/sandbox/aftersale/move?returnFlowCode=" + code + "&step=" + step);
        return res && res->status == 200 && res->body.find("\"200\"") != std::string::npos;
    }
};

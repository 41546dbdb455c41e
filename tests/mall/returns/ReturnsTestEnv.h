#pragma once
#include <httplib.h>

#include <memory>
#include <string>

#include "HttpKit/Returns/KXMallOrderReturnRequest.h"
#include "HttpKit/Returns/KXOrderReturnDetailRequest.h"
#include "mall/aftersale/AfterSaleTestEnv.h"
#include "platform/services/ImagePickerStandIn.h"
#include "platform/ui/Hud.h"

// The after-sale fixture's received order, with older return cases filed and moved on through the
// portal routes as the app and the seller would.
class ReturnsTestEnv : public AfterSaleTestEnv {
protected:
    std::string lineOrderId;  // the child order of lineId

    void SetUp() override {
        AfterSaleTestEnv::SetUp();
        lineOrderId = std::to_string(order.children[0].orderId);
        sdk::PhotoDevice::reset();
        sdk::PhotoDevice::shared().folder = dir.path();
        for (int i = 1; i <= 4; ++i) photo(i).writeJPEG(dir.path() / ("photo" + std::to_string(i) + ".jpg"));
    }
    void TearDown() override {
        sdk::PhotoDevice::reset();
        AfterSaleTestEnv::TearDown();
    }

    // Files a return (1) or exchange (2) of one piece of a line; its id, or "" when refused.
    std::string applyReturn(int type, const std::string& line = "", int photos = 1) {
        auto req = KXMallOrderReturnRequest::create();
        req->order_id = lineOrderId;
        req->refund_type = type;
        req->goods_id = line.empty() ? lineId : line;
        req->return_number = 1;
        req->refund_desc = "屏幕有坏点";
        for (int i = 0; i < photos; ++i) req->attachments.push_back(photo(i + 1));
        auto out = sendAndWait(req);
        auto reply = out->result.response;
        if (out->error || !reply || reply->status != 200) return {};
        const fnd::Value* data = fnd::child(reply->jsonDic, "data");
        return data ? fnd::stringValue(*data, "return_id") : std::string();
    }

    // What the seller and the portal do: any status.
    bool moveReturn(const std::string& id, int status, const std::string& remark = "") {
        httplib::Client client(server->baseUrl());
        auto res = client.Post("/sandbox/returns/move?return_id=" + id + "&status=" + std::to_string(status) +
                               (remark.empty() ? "" : "&remark=" + remark));
        return res && res->status == 200 && res->body.find("\"status\":200") != std::string::npos;
    }

    // The case as the portal reads it.
    std::shared_ptr<KXMallReturnsInfo> fetchReturn(const std::string& id) {
        auto req = KXOrderReturnDetailRequest::create();
        req->return_id = id;
        auto reply = sendAndWait(req)->result.as<KXOrderReturnDetailResponse>();
        return reply ? reply->retInfo : nullptr;
    }
};

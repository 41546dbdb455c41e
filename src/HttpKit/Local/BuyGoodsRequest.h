#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "HttpKit/Local/LocalEnvelopeRequest.h"

// Buys drinks on the member's open table order.
class BuyGoodsRequest : public LocalEnvelopeRequest {
public:
    FND_CREATE(BuyGoodsRequest)
    BuyGoodsRequest() : LocalEnvelopeRequest(local::LocalHost::Billiards) {}
    std::string merId;
    std::string uId;
    std::string orderId;
    struct BuyLine {
        std::string goId;  // the drink's Gid
        int64_t num = 0;
    };
    std::vector<BuyLine> buyList;

    // The address the screen sends it to.
    static std::string url();
    fnd::Value businessData() const override;
};

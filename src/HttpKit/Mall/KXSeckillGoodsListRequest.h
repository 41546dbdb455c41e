/*
 * Declares the paged product query of a flash-sale activity and its reply, which holds both the
 * activity and that page's products.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Mall/KXSeckillActivityModel.h"
#include "HttpKit/Mall/KXSeckillGoodsListModel.h"
#include "core/RWBaseRequest.h"

// A page of an activity's goods: "data" is the activity itself, its goods under
// "seckillActivityProductPOList"."items".
class KXSeckillGoodsListResponse : public RWBaseResponse {
public:
    FND_CREATE(KXSeckillGoodsListResponse)
    std::shared_ptr<KXSeckillActivityModel> activity;
    // Not filled when the reply lacks the page dictionary, even if activity is set.
    std::vector<std::shared_ptr<KXSeckillGoodsListModel>> dataList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXSeckillGoodsListRequest : public RWBaseRequest {
public:
    FND_CREATE(KXSeckillGoodsListRequest)
    KXSeckillGoodsListRequest();
    // Page number and size are texts as well; each one left unset is omitted from the request.
    std::optional<std::string> activityId, pageNo, pageSize;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

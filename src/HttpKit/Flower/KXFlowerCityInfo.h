#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RWBaseRequest.h"

// One area of the flower service's delivery tree: a province, a city or a district.
class KXFlowerCityInfo : public fnd::Object, public RWResponseResolve {
    FND_CREATE(KXFlowerCityInfo)
public:
    std::optional<std::string> adressid, name, parent_id, updated;
    void initWithDataInfo(const fnd::Value& info) override;
};

// A receiver as the receiver page hands it to the order form.
class KXFlowerAddressInfo : public fnd::Object {
    FND_CREATE(KXFlowerAddressInfo)
public:
    std::shared_ptr<KXFlowerCityInfo> province, city, area;
    std::optional<std::string> userName, mobile, detaillInfo;
    // The area names and the street run together; worked out on the first read and kept.
    const std::string& fullAddress();
    void setFullAddress(std::string text) { fullAddress_ = std::move(text); }

private:
    std::string fullAddress_;
};

// The areas of a reply's "data" list, in order; empty when there is none.
std::vector<std::shared_ptr<KXFlowerCityInfo>> flowerAreasOf(const fnd::Value& reply);

class KXFlowerGetProAdressResponse : public RWBaseResponse {
public:
    FND_CREATE(KXFlowerGetProAdressResponse)
    std::vector<std::shared_ptr<KXFlowerCityInfo>> ProList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The provinces the flower service delivers to, through the gateway proxy.
class KXFlowerGetProAdressResquest : public RWBaseRequest {
public:
    FND_CREATE(KXFlowerGetProAdressResquest)
    KXFlowerGetProAdressResquest();
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

class KXFlowerGetAreaResponse : public RWBaseResponse {
public:
    FND_CREATE(KXFlowerGetAreaResponse)
    std::vector<std::shared_ptr<KXFlowerCityInfo>> AreaList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The areas inside one area (a province's cities, a city's districts), through the gateway proxy.
class KXFlowerGetAreaResquest : public RWBaseRequest {
public:
    FND_CREATE(KXFlowerGetAreaResquest)
    KXFlowerGetAreaResquest();
    std::optional<std::string> ParentID;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

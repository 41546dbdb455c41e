#include "hotel/KXHotelCommercialInfo.h"

#include "HttpKit/Hotel/KXHotelCityDowntownRequest.h"
#include "HttpKit/HttpKitSupport.h"
#include "hotel/HotelFiles.h"

std::shared_ptr<KXHotelCommercialInfo> KXHotelCommercialInfo::unrestricted() {
    auto c = create();
    c->name = "不限";
    return c;
}

std::shared_ptr<KXHotelCommercialInfo> KXHotelCommercialInfo::withDataInfo(const fnd::Value& info) {
    auto c = create();
    c->initWithDataInfo(info);
    return c;
}

void KXHotelCommercialInfo::initWithDataInfo(const fnd::Value& info) {
    if (!info.is_object()) return;
    downtownId = httpkit::textAt(info, "id").value_or("");
    cityId = httpkit::textAt(info, "city_id").value_or("");
    name = httpkit::textAt(info, "name").value_or("");
    enName = httpkit::textAt(info, "english_name").value_or("");
    desc = httpkit::textAt(info, "desc").value_or("");
}

std::optional<std::vector<std::shared_ptr<KXHotelCommercialInfo>>> KXHotelCommercialInfo::getAllCityDowntownInfo() {
    auto file = hotelfiles::readDocument("hotelCDownList.plist");
    if (!file) return std::nullopt;
    std::vector<std::shared_ptr<KXHotelCommercialInfo>> out{unrestricted()};
    for (const auto& e : hotelfiles::resultList(*file)) out.push_back(withDataInfo(e));
    return out;
}

std::optional<std::vector<std::shared_ptr<KXHotelCommercialInfo>>> KXHotelCommercialInfo::getCityDowntownListWithCityId(
    const std::string& id) {
    auto file = hotelfiles::readResource("hotelCDownList.plist");
    if (!file) return std::nullopt;
    std::vector<std::shared_ptr<KXHotelCommercialInfo>> out{unrestricted()};
    for (const auto& e : hotelfiles::resultList(*file))
        if (auto c = withDataInfo(e); c->cityId == id) out.push_back(c);
    return out;
}

void KXHotelCommercialInfo::updateHotelCityDowntown() {
    auto request = KXHotelCityDowntownRequest::create();
    request->sendReuqest([](const RequestResult& r, const std::optional<fnd::Error>&) {
        if (r.response) hotelfiles::writeDocument("hotelCDownList.plist", r.response->jsonDic);
    });
    hotelfiles::keepUntilEnded(request);
}

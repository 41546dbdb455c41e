#include "hotel/KXHotelCityInfo.h"

#include <cctype>

#include "HttpKit/Hotel/KXHotelCityListRequest.h"
#include "HttpKit/HttpKitSupport.h"
#include "core/PinYin.h"
#include "hotel/HotelFiles.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/UserDefaults.h"

std::shared_ptr<KXHotelCityInfo> KXHotelCityInfo::withDataInfo(const fnd::Value& info) {
    auto c = create();
    c->initWithDataInfo(info);
    return c;
}

void KXHotelCityInfo::initWithDataInfo(const fnd::Value& info) {
    districtList = {KXHotelDistrictInfo::unrestricted()};
    commercialList = {KXHotelCommercialInfo::unrestricted()};
    if (!info.is_object()) return;
    cityId = httpkit::textAt(info, "id").value_or("");
    cityName = httpkit::textAt(info, "name").value_or("");
    hot = 0;
    if (auto h = httpkit::textAt(info, "hot")) hot = std::strtoll(h->c_str(), nullptr, 10);
    pinyin = httpkit::textAt(info, "english_name").value_or("");
    if (!pinyin.empty()) {
        pinyinIndex = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(pinyin[0]))));
    } else {
        auto converted = PinYin::quickConvert(cityName);
        pinyin = converted->pinyinLong;
        pinyinIndex = converted->pinyinIndex;
    }
    if (auto it = info.find("districList"); it != info.end() && it->is_array())
        for (const auto& d : *it) districtList.push_back(KXHotelDistrictInfo::withDataInfo(d));
    if (auto it = info.find("commercialList"); it != info.end() && it->is_array())
        for (const auto& c : *it) commercialList.push_back(KXHotelCommercialInfo::withDataInfo(c));
}

void KXHotelCityInfo::updateInfo() {
    auto match = getWithCityName(cityName);
    if (!match) return;
    cityId = match->cityId;
    cityName = match->cityName;
    pinyin = match->pinyin;
    pinyinIndex = match->pinyinIndex;
    countryId = match->countryId;
    provinceId = match->provinceId;
    hot = match->hot;
    districtList = match->districtList;
    commercialList = match->commercialList;
}

void KXHotelCityInfo::registerDefaultCitys() {
    auto& defaults = fnd::UserDefaults::standard();
    if (defaults.object(kVersionKey)) return;
    defaults.setInteger(kVersionKey, kBundledVersion);
    auto target = fnd::AppFolders::documents() / kFileName;
    fnd::files::remove(target);
    if (auto bundled = hotelfiles::readResource(kFileName)) hotelfiles::writeDocument(kFileName, *bundled);
}

std::vector<std::shared_ptr<KXHotelCityInfo>> KXHotelCityInfo::getAllAttCityInfo() {
    std::vector<std::shared_ptr<KXHotelCityInfo>> out;
    auto file = hotelfiles::readDocument(kFileName);
    if (!file || !file->is_array()) return out;
    for (const auto& province : *file) {
        if (!province.is_object()) continue;
        auto it = province.find("cityList");
        if (it == province.end() || !it->is_array()) continue;
        for (const auto& city : *it) out.push_back(withDataInfo(city));
    }
    return out;
}

std::shared_ptr<KXHotelCityInfo> KXHotelCityInfo::getWithCityName(const std::string& name) {
    for (auto& c : getAllAttCityInfo())
        if (c->cityName == name) return c;
    return nullptr;
}

bool KXHotelCityInfo::storeCityList(const fnd::Value& reply, bool syncDefaults) {
    const fnd::Value* data = httpkit::dataDictionary(reply);
    if (!data || !data->is_object()) return false;
    auto list = data->find("provinceList");
    if (list == data->end() || !list->is_array() || list->empty()) return false;
    // The version follows the file: a list that could not be written is asked for again.
    if (!hotelfiles::writeDocument(kFileName, *list)) return false;
    auto& defaults = fnd::UserDefaults::standard();
    auto version = data->find("version");
    defaults.setObject(kVersionKey, version == data->end() ? fnd::Value() : *version);
    if (syncDefaults) defaults.synchronize();
    return true;
}

void KXHotelCityInfo::updateHotelCityWithCallback(std::function<void(bool done, bool replaced)> callback) {
    auto request = KXHotelCityListRequest::create();
    request->dataVersion = fnd::UserDefaults::standard().integer(kVersionKey);
    request->sendReuqest([callback = std::move(callback)](const RequestResult& r, const std::optional<fnd::Error>&) {
        bool replaced = r.response && storeCityList(r.response->jsonDic, true);
        if (callback) callback(true, replaced);
    });
    hotelfiles::keepUntilEnded(request);
}

/*
 * Holds the search choices and translates between them, the lists on the condition screens and the
 * texts shown for them. A screen asks getConditionListWithType for titles and
 * getSubConditionListWithType for options, then passes the chosen row to selectConditionType.
 * Areas and districts are kept as positions in the current city's lists, so they have a meaning
 * only together with cityInfo_.
 */
#include "hotel/search/KXHotelCondition.h"

void KXHotelCondition::setCityInfo(std::shared_ptr<KXHotelCityInfo> city) {
    // Two missing cities do not count as the same, so setting null also resets both positions. An
    // equal city in a new object keeps them; should its lists be shorter, commercialInfo and
    // districtInfo return null for a position past the end.
    bool same = city && cityInfo_ && city->cityName == cityInfo_->cityName && city->cityId == cityInfo_->cityId;
    if (!same) commercialIndex = districtIndex = 0;
    cityInfo_ = std::move(city);
}

// Not const, because the first read creates the default and stores it; later reads return that
// same object until it is replaced or cleared.
const std::shared_ptr<KXHotelDistance>& KXHotelCondition::distance() {
    if (!distance_) distance_ = KXHotelDistance::hotelDistanceWithIndex(3);
    return distance_;
}

std::shared_ptr<KXHotelCommercialInfo> KXHotelCondition::commercialInfo() const {
    // Position 0 stands for no restriction and gives null like a missing city, so callers need
    // only one check.
    if (!cityInfo_ || commercialIndex <= 0) return nullptr;
    const auto& list = cityInfo_->commercialList;
    return commercialIndex < static_cast<int64_t>(list.size()) ? list[static_cast<size_t>(commercialIndex)] : nullptr;
}

std::shared_ptr<KXHotelDistrictInfo> KXHotelCondition::districtInfo() const {
    if (!cityInfo_ || districtIndex <= 0) return nullptr;
    const auto& list = cityInfo_->districtList;
    return districtIndex < static_cast<int64_t>(list.size()) ? list[static_cast<size_t>(districtIndex)] : nullptr;
}

std::string KXHotelCondition::showPriceLevel() const { return hotelPrice ? hotelPrice->priceDesc() : std::string(); }

std::string KXHotelCondition::showStar() const {
    std::string out;
    for (const auto& s : hotelStars) {
        if (!out.empty()) out += "、";
        out += s->starDesc;
    }
    return out;
}

std::string KXHotelCondition::showPriceAndStar() const {
    std::string out;
    // Price level 0 is left out here, although showPriceLevel would return its text. With a price
    // above 0 and two stars the result is the price, then both stars, joined by "、".
    if (hotelPrice && hotelPrice->priceLevel() > 0) out = showPriceLevel();
    if (!hotelStars.empty()) {
        if (!out.empty()) out += "、";
        out += showStar();
    }
    return out;
}

// One star choice can stand for several codes, so the result may be longer than hotelStars.
std::vector<std::string> KXHotelCondition::hotelTypes() const {
    std::vector<std::string> out;
    for (const auto& s : hotelStars)
        for (auto& code : KXHotelStar::hotelTypeCodes(s->star)) out.push_back(code);
    return out;
}

std::vector<std::string> KXHotelCondition::getConditionListWithType(int64_t mask) const {
    // The order of this table decides the order of the titles, not the bit values: a mask of 28 (4
    // + 8 + 16) gives distance, price, star. Bits not listed here are ignored.
    static const std::pair<int64_t, const char*> order[] = {{Commercial, "商业区"}, {District, "行政区"},
                                                            {Distance, "距离"},     {Service, "服务"},
                                                            {Price, "价格"},        {Star, "星级"}};
    std::vector<std::string> out;
    for (const auto& [type, title] : order)
        if (mask & type) out.emplace_back(title);
    return out;
}

// Takes exactly one type, so a combined mask such as 3 gives nullopt. A missing city is different:
// areas and districts then give an empty list.
std::optional<std::vector<KXHotelConditionOption>> KXHotelCondition::getSubConditionListWithType(int64_t type) const {
    std::vector<KXHotelConditionOption> out;
    switch (type) {
        case Commercial:
            if (cityInfo_)
                for (const auto& c : cityInfo_->commercialList) out.emplace_back(c);
            return out;
        case District:
            if (cityInfo_)
                for (const auto& d : cityInfo_->districtList) out.emplace_back(d);
            return out;
        case Price:
            for (const auto& t : KXHotelPrice::priceMapping()) out.emplace_back(t);
            return out;
        case Star:
            for (const auto& t : KXHotelStar::starShowMapping()) out.emplace_back(t);
            return out;
        case Distance:
            for (auto& d : KXHotelDistance::hotelDistanceSource()) out.emplace_back(d);
            return out;
        case Service:
            for (const char* t : {"不限", "WIFI无线上网", "停车场"}) out.emplace_back(std::string(t));
            return out;
        default:
            return std::nullopt;
    }
}

// Takes the row number in the list from getSubConditionListWithType. An index out of range changes
// nothing.
void KXHotelCondition::selectConditionType(int64_t type, int64_t index) {
    if (index < 0) return;
    switch (type) {
        case Commercial:
            if (cityInfo_ && index < static_cast<int64_t>(cityInfo_->commercialList.size())) {
                commercialIndex = index;
                // Area and district exclude each other: with area 4 set, choosing district 2
                // leaves district 2 and area 0. Choosing row 0 of either one therefore clears
                // both.
                districtIndex = 0;
            }
            return;
        case District:
            if (cityInfo_ && index < static_cast<int64_t>(cityInfo_->districtList.size())) {
                districtIndex = index;
                commercialIndex = 0;
            }
            return;
        case Price:
            if (index <= 6) hotelPrice = KXHotelPrice::hotelPriceWithPriceLevel(index);
            return;
        case Distance:
            if (index <= 6) distance_ = KXHotelDistance::hotelDistanceWithIndex(index);
            return;
        default:
            return;  // stars are chosen in the price and star sheet; services are not searched by
    }
}

/*
 * Checks the search condition without any screen: its option tables, the summary and type codes
 * made from price and stars, and the rules that bind city, area, district and distance together.
 * Index 0 of an area or district list is "不限", for which the matching info is null. Choices go in
 * by type and index, and one out of range is ignored. Changing one part can reset another, so the
 * order of the calls in a test decides what is left at its end.
 */
#include "HotelTestEnv.h"
#include "hotel/search/KXHotelService.h"

class HotelConditionTest : public HotelTestEnv {};

TEST_F(HotelConditionTest, OptionTablesReadAsTheMemberSeesThem) {
    // A low of -1 means no lower bound and kOpen no upper one; level 0 has both, level 6 just the
    // second.
    struct PriceRow {
        int64_t level;
        const char* text;
        int64_t low, high;
    };
    for (const PriceRow& row :
         {PriceRow{0, "不限", -1, KXHotelPrice::kOpen}, PriceRow{1, "¥150以下", 0, 150},
          PriceRow{2, "¥150-¥300", 150, 300}, PriceRow{3, "¥301-¥450", 301, 450}, PriceRow{4, "¥451-¥600", 451, 600},
          PriceRow{5, "¥601-¥1000", 600, 1000}, PriceRow{6, "¥1000以上", 1000, KXHotelPrice::kOpen}}) {
        auto p = KXHotelPrice::hotelPriceWithPriceLevel(row.level);
        EXPECT_EQ(p->priceDesc(), row.text);
        EXPECT_EQ(p->lPrice(), row.low) << row.level;
        EXPECT_EQ(p->hPrice(), row.high) << row.level;
    }
    EXPECT_EQ(KXHotelPrice::priceDescWithLevel(7), std::nullopt);
    auto p = KXHotelPrice::hotelPriceWithPriceLevel(3);
    // The levels run from 0 to 6, so 7 and -1 fall just outside on either side; both are ignored,
    // not clamped.
    p->setPriceLevel(7);
    p->setPriceLevel(-1);
    EXPECT_EQ(p->priceLevel(), 3);
    EXPECT_EQ(p->priceDesc(), "¥301-¥450");

    auto d = KXHotelDistance::hotelDistanceWithIndex(1);
    EXPECT_EQ(d->distanceDesc(), "500米内");
    // The distance is in kilometres: 500 metres read as 0.5.
    EXPECT_FLOAT_EQ(d->distance(), 0.5F);
    d->setIndex(9);
    EXPECT_EQ(d->index(), 1);
    EXPECT_EQ(KXHotelStar::hotelStarWithIndex(3)->starDesc, "四星级/高档");
}

TEST_F(HotelConditionTest, SummariesAndTypeCodesFollowTheChosenStars) {
    auto c = KXHotelCondition::create();
    EXPECT_EQ(c->showPriceAndStar(), "");
    EXPECT_TRUE(c->hotelTypes().empty());
    c->hotelPrice = KXHotelPrice::hotelPriceWithPriceLevel(0);
    EXPECT_EQ(c->showPriceAndStar(), "");  // "不限" is not summed up
    // Chosen in falling order on purpose: the type codes come out sorted, while the summary keeps
    // the order of choice.
    c->hotelStars = {KXHotelStar::hotelStarWithIndex(4), KXHotelStar::hotelStarWithIndex(1)};
    EXPECT_EQ(c->hotelTypes(), (std::vector<std::string>{"10", "11", "40", "41"}));
    EXPECT_EQ(c->showPriceAndStar(), "五星/豪华、二星以及以下/经济");
    c->hotelPrice = KXHotelPrice::hotelPriceWithPriceLevel(2);
    c->hotelStars = {KXHotelStar::hotelStarWithIndex(3), KXHotelStar::hotelStarWithIndex(4)};
    // The price comes first and "、" joins all parts, with no separator left over when the price is
    // missing.
    EXPECT_EQ(c->showPriceAndStar(), "¥150-¥300、四星级/高档、五星/豪华");
}

TEST_F(HotelConditionTest, ConditionTypesAndTheirOptions) {
    auto c = conditionIn("深圳");
    // The type is a set of bits: 19 is 16 + 2 + 1 and gives three names, 63 has six bits and gives
    // all six.
    EXPECT_EQ(c->getConditionListWithType(19), (std::vector<std::string>{"商业区", "行政区", "距离"}));
    EXPECT_EQ(c->getConditionListWithType(63),
              (std::vector<std::string>{"商业区", "行政区", "距离", "服务", "价格", "星级"}));
    // Options exist for a single known type. 3 has two bits set, and 64 lies above the six in use.
    EXPECT_EQ(c->getSubConditionListWithType(3), std::nullopt);
    EXPECT_EQ(c->getSubConditionListWithType(64), std::nullopt);
    EXPECT_EQ(c->getSubConditionListWithType(KXHotelCondition::Commercial)->size(), 7u);
    EXPECT_EQ(c->getSubConditionListWithType(KXHotelCondition::Distance)->size(), 7u);

    // A new condition reads "2公里内" and keeps it; clearing the location brings it back.
    EXPECT_EQ(c->distance()->index(), 3);
    c->selectConditionType(KXHotelCondition::Distance, 5);
    EXPECT_EQ(c->distance()->distanceDesc(), "8公里内");
    c->clearLocationInfos();
    EXPECT_EQ(c->distance()->distanceDesc(), "2公里内");
}

TEST_F(HotelConditionTest, CommercialAreaAndDistrictExcludeEachOther) {
    auto c = conditionIn("深圳");
    c->selectConditionType(KXHotelCondition::Commercial, 2);
    EXPECT_EQ(c->commercialInfo()->name, "会展中心");
    // Choosing a district puts the area back to index 0, so at most one of the two narrows the
    // search.
    c->selectConditionType(KXHotelCondition::District, 3);
    EXPECT_EQ(c->commercialIndex, 0);
    EXPECT_EQ(c->commercialInfo(), nullptr);
    EXPECT_EQ(c->districtInfo()->name, "南山区");
    // An index past the list changes nothing.
    c->selectConditionType(KXHotelCondition::Commercial, 7);
    EXPECT_EQ(c->districtInfo()->name, "南山区");
    c->selectConditionType(KXHotelCondition::District, 0);
    EXPECT_EQ(c->districtInfo(), nullptr);
    EXPECT_EQ(c->commercialInfo(), nullptr);
}

TEST_F(HotelConditionTest, AnotherCityClearsTheAreaAndDistrict) {
    auto c = conditionIn("深圳");
    c->selectConditionType(KXHotelCondition::District, 4);
    // This choice already clears district 4, so the area is what the city changes below act on.
    c->selectConditionType(KXHotelCondition::Commercial, 3);
    auto sameCity = KXHotelCityInfo::getWithCityName("深圳");
    c->setCityInfo(sameCity);
    EXPECT_EQ(c->commercialInfo()->name, "东门商业区");  // the same city keeps the choice

    // The old indexes point into the lists of 深圳; kept, they would pick unrelated entries of the
    // new city.
    c->setCityInfo(KXHotelCityInfo::getWithCityName("北京"));
    EXPECT_EQ(c->commercialIndex, 0);
    EXPECT_EQ(c->districtIndex, 0);
    EXPECT_EQ(c->commercialInfo(), nullptr);
    EXPECT_EQ(c->districtInfo(), nullptr);
}

TEST_F(HotelConditionTest, AFacilityTakesTextsOnly) {
    auto facility = KXHotelService::create();
    auto& s = *facility;
    s.initWithDataInfo(
        *fnd::json::parse(R"({"HotelID":"300001","Facility":7,"FTypeName":"网络","FacilityName":"免费WiFi"})"));
    EXPECT_EQ(s.HotelID, "300001");
    // The reply has the number 7 here. It is not turned into a text, and reads just like the
    // missing FacilityNameEN.
    EXPECT_EQ(s.Facility, "");
    EXPECT_EQ(s.FTypeName, "网络");
    EXPECT_EQ(s.FacilityName, "免费WiFi");
    EXPECT_EQ(s.FacilityNameEN, "");
}

/*
 * Loads countries from a bundled file and flight cities from a stored file, and gives them the
 * pinyin and index letter used as keys. City records are built from JSON by one function and then
 * numbered by their position, both for a fresh reply and for the stored file, so the same array
 * gives the same ids either way. Nothing is cached here: each lookup reads and parses its file
 * again and returns new objects. Saving a new list therefore takes effect at the next lookup.
 */
#include "HttpKit/Flight/KXFlightCity.h"

#include <fstream>
#include <sstream>

#include "HttpKit/Flight/FlightCityFile.h"
#include "HttpKit/HttpKitSupport.h"
#include "core/PinYin.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"

namespace {

// Nothing is returned only when the file cannot be opened; an empty file gives an empty text,
// which the callers pass on to their parser. Binary mode keeps the bytes as they are stored.
std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

std::optional<std::vector<std::shared_ptr<KXCountryInfo>>> KXCountryInfo::getAllCountries() {
    auto text = readWholeFile(fnd::AppFolders::resourceRoot() / "assets" / "countries.txt");
    if (!text) return std::nullopt;
    auto parsed = fnd::json::parse(*text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    std::vector<std::shared_ptr<KXCountryInfo>> list;
    for (auto it = parsed->begin(); it != parsed->end(); ++it) {
        // An entry whose name is not a text is skipped, and the rest of the list is kept.
        if (!it.value().is_string()) continue;
        auto country = KXCountryInfo::create();
        country->countryId = it.key();
        country->countryName = it.value().get<std::string>();
        auto py = PinYin::quickConvert(*country->countryName);
        country->pinyin = py->pinyinLong;
        country->pinyinIndex = py->pinyinIndex;
        list.push_back(country);
    }
    return list;
}

// Looks the id up directly as a key of the JSON object, which spares the pinyin conversion of the
// whole list; pinyin and pinyinIndex therefore stay empty.
std::shared_ptr<KXCountryInfo> KXCountryInfo::countryWithId(const std::string& countryId) {
    auto text = readWholeFile(fnd::AppFolders::resourceRoot() / "assets" / "countries.txt");
    if (!text) return nullptr;
    auto parsed = fnd::json::parse(*text);
    if (!parsed || !parsed->is_object()) return nullptr;
    auto it = parsed->find(countryId);
    if (it == parsed->end() || !it->is_string()) return nullptr;
    auto country = KXCountryInfo::create();
    country->countryId = countryId;
    country->countryName = it->get<std::string>();
    return country;
}

// Never returns null: a value that is no dictionary gives a city without code or name.
// numberedCities relies on this when it fills in the ids.
std::shared_ptr<KXFlightCity> KXFlightCity::initWithJSON(const fnd::Value& dict) {
    auto city = KXFlightCity::create();
    if (dict.is_object()) {
        city->code = httpkit::textAt(dict, "code");
        city->cityName = httpkit::textAt(dict, "name");
        city->pinyin = httpkit::textAt(dict, "pinyin");
        city->shortName = httpkit::textAt(dict, "short_code");
        if (auto hit = httpkit::textAt(dict, "hit")) city->hot = fnd::longLongValue(*hit);
    }
    // Pinyin from the list wins, and its first byte becomes the index letter in upper case, so
    // "beijing" gives "B". A first byte outside a to z is kept unchanged. Only without pinyin is
    // it worked out from the name.
    if (city->pinyin && !city->pinyin->empty()) {
        char first = (*city->pinyin)[0];
        if (first >= 'a' && first <= 'z') first = static_cast<char>(first - 'a' + 'A');
        city->pinyinIndex = std::string(1, first);
    } else {
        auto py = PinYin::quickConvert(city->cityName.value_or(""));
        city->pinyin = py->pinyinLong;
        city->pinyinIndex = py->pinyinIndex;
    }
    return city;
}

// The ids and the country name are not carried over, so a copy has no cityId until one is set.
std::shared_ptr<KXFlightCity> KXFlightCity::copy() const {
    auto c = KXFlightCity::create();
    c->code = code;
    c->pinyin = pinyin;
    c->cityName = cityName;
    c->hot = hot;
    c->pinyinIndex = pinyinIndex;
    return c;
}

std::vector<std::shared_ptr<KXFlightCity>> KXFlightCity::numberedCities(const fnd::Value& array) {
    std::vector<std::shared_ptr<KXFlightCity>> list;
    if (!array.is_array()) return list;
    long i = 0;
    // Each element takes a number, even one that is no dictionary, so the id is always 100 plus
    // the index: the third element gets "102". Ids follow the order of the list and may name
    // another city once that order changes.
    for (const auto& element : array) {
        auto city = initWithJSON(element);
        std::string id = std::to_string(100 + i);
        city->cityId = id;
        city->countryId = id;
        city->countryName = city->cityName;
        list.push_back(city);
        ++i;
    }
    return list;
}

std::optional<std::vector<std::shared_ptr<KXFlightCity>>> KXFlightCity::getAllCityflight() {
    auto text = readWholeFile(flightcityfile::path());
    if (!text) return std::nullopt;
    auto array = flightcityfile::read(*text);
    if (!array || !array->is_array()) return std::nullopt;
    return numberedCities(*array);
}

// This is a prefix match in file order, so a short text can match several cities and the earliest
// one wins. A city without a name is compared as an empty text.
std::shared_ptr<KXFlightCity> KXFlightCity::getWithCityName(const std::string& name) {
    auto all = getAllCityflight();
    if (!all) return nullptr;
    for (const auto& city : *all)
        if (fnd::startsWith(city->cityName.value_or(""), name)) return city;
    return nullptr;
}

std::shared_ptr<KXFlightCity> KXFlightCity::getWithCityCode(const std::string& code) {
    auto all = getAllCityflight();
    if (!all) return nullptr;
    for (const auto& city : *all)
        if (city->code && *city->code == code) return city;
    return nullptr;
}

bool KXFlightCity::storyFlightCities(const fnd::Value& array) {
    // The text is made before the disk is touched, so a list that cannot be written as text leaves
    // the stored file alone.
    auto text = flightcityfile::write(array);
    if (!text) return false;
    std::error_code ec;
    // The error code is not looked at, because a folder that could not be made shows up as a
    // failed write below.
    std::filesystem::create_directories(flightcityfile::path().parent_path(), ec);
    return fnd::files::writeAtomically(flightcityfile::path(), *text);
}

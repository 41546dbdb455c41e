#include "hotel/KXHotelCityInfo.h"

#include <filesystem>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/UserDefaults.h"

void KXHotelCityInfo::registerDefaultCitys() {
    auto& defaults = fnd::UserDefaults::standard();
    if (defaults.object("hotelCityVersion")) return;
    defaults.setInteger("hotelCityVersion", 20150910);
    std::error_code ec;
    auto bundled = fnd::AppFolders::resourceRoot() / "hotel_city.plist";
    if (std::filesystem::exists(bundled, ec))
        std::filesystem::copy_file(bundled, fnd::AppFolders::documents() / "hotel_city.plist",
                                   std::filesystem::copy_options::overwrite_existing, ec);
}

#pragma once
#include <fstream>
#include <memory>
#include <string>

#include "HttpKit/Flight/KXFlightCity.h"
#include "flight/Screens.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Value.h"
#include "support/AppTestEnv.h"

// The flight screens' fixture: the app's clock stands at 2026-01-01 08:00 Beijing time (Thursday);
// the sandbox serves the flight fixtures. Helpers store the city list as a download would.
class FlightTestEnv : public AppTestEnv {
protected:
    static constexpr const char* kVersion = "/flight/v3/api/city_version";
    static constexpr const char* kCityList = "/flight/v3/api/city/lists";
    static constexpr const char* kSearch = "/product/searchProduct.action";
    static constexpr const char* kDetail = "/product/getProductInfo.action";
    static constexpr const char* kCopy = "/mall/v2/api/default/get_copywriting";

    // The sandbox's own city list, as the service hands it out.
    fnd::Value sandboxCities() {
        std::ifstream in(testsupport::sourceDir() / "sandbox" / "data" / "flight" / "cities.json");
        auto all = fnd::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
        return (*all)["cities"];
    }
    // Stores the list on disk as the picker does after a download.
    void storeSandboxCities() { ASSERT_TRUE(KXFlightCity::storyFlightCities(sandboxCities())); }

    std::shared_ptr<KXFlightCity> city(const std::string& name) {
        auto c = KXFlightCity::getWithCityName(name);
        EXPECT_TRUE(c) << name;
        return c;
    }

    // A flight-service reply of the version.
    static sandbox::Scripted versionReply(const std::string& version) {
        return sandbox::Scripted::withJson({{"status", 200}, {"data", {{"version", version}}}});
    }

    // Whether the app was asked to take the loading indicator down after a reply it handled itself
    // (-1, 918); the indicator and the record start afresh.
    bool askedToDismiss() const {
        return std::find(seam->calls.begin(), seam->calls.end(), "dismiss") != seam->calls.end();
    }
    bool centralDismissed() {
        bool asked = askedToDismiss();
        KXLoadHubView::reset();
        seam->calls.clear();
        return asked;
    }

    // A text shown on screen, drawn whole.
    bool seen(const std::string& text) {
        auto v = driver().findByText(text);
        return v && driver().isVisible(*v) && driver().checkDrawnText(*v).empty();
    }
    std::string labelText(const std::string& testId) {
        auto v = driver().findByTestId(testId);
        if (!v) return "<none>";
        return testing::Driver::textOf(*v).value_or("<no text>");
    }
};

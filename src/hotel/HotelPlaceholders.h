#pragma once
#include <memory>
#include <string>

#include "HttpKit/Hotel/KXHotelInfoDetail.h"
#include "HttpKit/Hotel/KXHotelOrderBase.h"

#include "kit/PlaceholderScreen.h"
#include "platform/foundation/Value.h"

// Hotel screens still to come; each shows what it was opened with.
class HotelPendingScreen : public PlaceholderScreen {
public:
    HotelPendingScreen(std::string title, fnd::Value params)
        : PlaceholderScreen(std::move(title)), params_(std::move(params)) {}

protected:
    std::string openedWith() const override {
        std::string out;
        if (!params_.is_object()) return out;
        for (auto it = params_.begin(); it != params_.end(); ++it) {
            if (it.key() == "navbarTheme") continue;
            if (!out.empty()) out += "\n";
            out += it.key() + "=" + (it->is_string() ? it->get<std::string>() : it->dump());
        }
        return out;
    }

private:
    fnd::Value params_;
};

// The hotel's reviews.
class KXHotelReviewViewController : public HotelPendingScreen {
    FND_CREATE(KXHotelReviewViewController)
public:
    explicit KXHotelReviewViewController(fnd::Value params = fnd::Value::object())
        : HotelPendingScreen("酒店点评", std::move(params)) {}
};

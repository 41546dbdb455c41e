#pragma once
#include <memory>
#include <optional>

#include "HttpKit/Member/KXCardType.h"
#include "traveller/TravellerPickers.h"

namespace ui {
class ViewController;
}

namespace travellerform {
// Pushes the certificate-type list, with `selected` ticked, and the country list, both made by name.
void openCardTypes(ui::ViewController& from, uint64_t navbarTheme, const std::optional<KXCardType>& selected,
                   const std::weak_ptr<KXTravellerPickListener>& listener);
void openCountries(ui::ViewController& from, uint64_t navbarTheme,
                   const std::weak_ptr<KXTravellerPickListener>& listener);
}  // namespace travellerform

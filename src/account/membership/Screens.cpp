/*
 * Registers three membership screens under names, so other features can open them through
 * ScreenRegistry without their classes. The registration has to run before the first such opening.
 * Two screens are made plain; the certificate list comes from a factory that reads its parameters.
 */
#include "account/membership/Screens.h"

#include "account/membership/KXActivateV2ViewController.h"
#include "account/membership/KXCardTypeListViewController.h"
#include "account/membership/KXOnlineBuyCardFirstStepViewController.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "traveller/TravellerPickers.h"

namespace {
// The certificate-type list as the traveller forms open it by name: the pick goes to their listener.
class TravellerCardTypeList : public KXCardTypeListViewController,
                              public KXCardTypeListViewControllerDelegate,
                              public KXTravellerPickScreen {
    FND_CREATE(TravellerCardTypeList)
public:
    void didSelectCardtype(const KXCardType& type) override {
        // The listener is held weakly; once it is gone, the pick is dropped.
        if (auto listener = pickListener.lock()) listener->didSelectCardtype(type);
    }
};
}  // namespace

void registerMembershipScreens() {
    auto& registry = ScreenRegistry::shared();
    registry.add(screens::kActivateV2, ScreenRegistry::plain<KXActivateV2ViewController>());
    registry.add(screens::kOnlineBuyCardFirstStep, ScreenRegistry::plain<KXOnlineBuyCardFirstStepViewController>());
    registry.add(screens::kCardTypeList, [](const fnd::Value& params) {
        auto list = TravellerCardTypeList::create();
        // The list listens to itself and passes the pick on; delegate is weak, so this makes no
        // ownership cycle.
        list->delegate = list;
        list->navbarTheme = params.value("navbarTheme", list->navbarTheme);
        // Only a string is taken: "A1" yields a selected card with just certifacateCode filled in.
        // Otherwise selectedCard stays untouched.
        if (params.contains("selectedCode") && params["selectedCode"].is_string()) {
            KXCardType selected;
            selected.certifacateCode = params["selectedCode"].get<std::string>();
            list->selectedCard = selected;
        }
        return list;
    });
}

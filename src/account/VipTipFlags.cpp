/*
 * Keeps one boolean per business type in the user defaults, telling whether its tip flag was set.
 */
#include "account/VipTipFlags.h"

#include "platform/foundation/UserDefaults.h"

namespace {

// Stored flags are found by these exact spellings; changing one would lose the flags already
// saved. Type 3, for example, gives null, so it reads as false and updates nothing.
const char* vipTipKey(int type) {
    switch (type) {
        case 1:
            return "tips_airTikcets";
        case 2:
            return "tips_hotel";
        case 5:
            return "tips_carIndsurance";
        default:
            return nullptr;
    }
}

}  // namespace

bool VipTipFlags::isShowWithBusnessType(int type) {
    const char* key = vipTipKey(type);
    return key && fnd::UserDefaults::standard().boolean(key);
}

void VipTipFlags::updateTipsShowStatus(int type) {
    const char* key = vipTipKey(type);
    if (!key) return;
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setBool(key, true);
    defaults.synchronize();
}

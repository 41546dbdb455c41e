/*
 * Keeps the one registered seam in a static slot that is never null: registering null restores a
 * do-nothing one.
 */
#include "core/AppSeam.h"

namespace {
std::shared_ptr<AppSeam>& appSeamSlot() {
    static std::shared_ptr<AppSeam> seam = std::make_shared<AppSeam>();
    return seam;
}
}  // namespace

void AppSeam::setShared(std::shared_ptr<AppSeam> seam) {
    appSeamSlot() = seam ? std::move(seam) : std::make_shared<AppSeam>();
}

AppSeam& AppSeam::shared() { return *appSeamSlot(); }

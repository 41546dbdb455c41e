/*
 * Keeps one process-wide KXAppSeam, built on first use. Setting null installs a fresh default, so
 * the slot stays filled.
 */
#include "core/KXAppSeam.h"

namespace {
std::shared_ptr<KXAppSeam>& appSeamSlot() {
    static std::shared_ptr<KXAppSeam> seam = std::make_shared<KXAppSeam>();
    return seam;
}
}  // namespace

void KXAppSeam::setShared(std::shared_ptr<KXAppSeam> seam) {
    appSeamSlot() = seam ? std::move(seam) : std::make_shared<KXAppSeam>();
}

KXAppSeam& KXAppSeam::shared() { return *appSeamSlot(); }

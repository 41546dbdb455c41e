/*
 * Makes the back item on first request and returns it from then on.
 */
#include "kit/KXMallViewBaseController.h"

std::shared_ptr<ui::BarButtonItem> KXMallViewBaseController::backItemBar() {
    if (!backItemBar_) backItemBar_ = makeBackItem("nav_back_itembar", nullptr);
    return backItemBar_;
}

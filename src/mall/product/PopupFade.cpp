/*
 * Animates the view's alpha to 0 and detaches it in the completion step, holding it only weakly.
 */
#include "mall/product/PopupFade.h"

void fadeOutAndRemove(const std::shared_ptr<ui::View>& view) {
    std::weak_ptr<ui::View> weak = view;
    ui::View::animate(
        0.3,
        [weak] {
            if (auto s = weak.lock()) s->setAlpha(0);
        },
        [weak](bool) {
            if (auto s = weak.lock()) s->removeFromSuperview();
        });
}

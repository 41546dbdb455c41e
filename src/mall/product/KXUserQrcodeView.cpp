/*
 * Builds a full-screen pop-up from the shared layout helper and closes it on a tap, which runs
 * from the recogniser through tapAction and dismiss to the common fade-out.
 */
#include "mall/product/KXUserQrcodeView.h"

#include "mall/product/PopupFade.h"

#include "kit/MainScreen.h"
#include "mall/product/KXProductQrcodeView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"

KXUserQrcodeView::KXUserQrcodeView() : ui::View(MainScreen::bounds()) {
    testId = "userQrcode";
    loadQrcodePopupLayout(*this);
}

std::shared_ptr<KXUserQrcodeView> KXUserQrcodeView::instanceView() {
    auto v = std::make_shared<KXUserQrcodeView>();
    // A weak self needs an owning shared_ptr, so the tap is wired here and not in the constructor.
    auto weak = v->weakSelf<KXUserQrcodeView>();
    auto tap = ui::TapGestureRecognizer::create();
    tap->addAction([weak](ui::GestureRecognizer&) {
        if (auto s = weak.lock()) s->tapAction();
    });
    v->addGestureRecognizer(tap);
    return v;
}

void KXUserQrcodeView::dismiss() { fadeOutAndRemove(self<KXUserQrcodeView>()); }

void KXUserQrcodeView::tapAction() { dismiss(); }

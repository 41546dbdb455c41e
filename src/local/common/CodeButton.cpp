/*
 * Builds an image view that acts as a button through a tap recognizer; the caller places it in a
 * view.
 */
#include "local/common/CodeButton.h"

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace local {

std::shared_ptr<ui::ImageView> payCodeButton(const gfx::Rect& frame, const std::string& testId,
                                             std::function<void()> tapped) {
    auto button = ui::ImageView::create(frame);
    button->setImage(gfx::imageNamed("QRImage"));
    button->userInteractionEnabled = true;
    button->testId = testId;
    auto tap = ui::TapGestureRecognizer::create();
    tap->addAction([tapped = std::move(tapped)](ui::GestureRecognizer& g) {
        // Only the Ended state runs the action. tapped is called without a check, so it must hold
        // a function.
        if (g.state() == ui::GestureState::Ended) tapped();
    });
    button->addGestureRecognizer(tap);
    return button;
}

}  // namespace local

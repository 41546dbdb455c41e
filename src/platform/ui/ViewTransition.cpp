/*
 * Chains two View::animate calls of half the duration each: the completion of the first applies
 * the changes and starts the second, whose completion reports to the caller.
 */
#include "platform/ui/ViewTransition.h"

#include "platform/ui/View.h"

namespace ui {

void transitionFlipFromRight(const std::shared_ptr<View>& view, double duration, int options,
                             const std::function<void()>& changes, std::function<void(bool finished)> completion) {
    // With no view, neither the changes nor the completion runs.
    if (!view) return;
    const gfx::AffineTransform start = view->transform();
    // Edge-on is a sliver rather than zero: a singular transform cannot be inverted for hit tests.
    const gfx::AffineTransform edgeOn = start.scaled(0.01, 1);
    std::weak_ptr<View> weak = view;
    View::animate(
        duration / 2, 0, options, [view, edgeOn] { view->setTransform(edgeOn); },
        [weak, duration, options, start, changes, completion](bool firstFinished) {
            auto v = weak.lock();
            // The view went away during the first half: the changes are skipped, but the caller
            // still hears false.
            if (!v) {
                if (completion) completion(false);
                return;
            }
            // Runs even when the first half was cut short; firstFinished then makes the final
            // result false.
            if (changes) changes();
            View::animate(
                duration / 2, 0, options, [v, start] { v->setTransform(start); },
                [firstFinished, completion](bool finished) {
                    if (completion) completion(firstFinished && finished);
                });
        });
}

}  // namespace ui

/*
 * Declares the strip below the comment form that holds the anonymity choice.
 */
#pragma once
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Switch;
}

// The first comment's form foot: the anonymous switch.
class KXCommentAddSecondStepFooterView : public ui::View {
    FND_CREATE(KXCommentAddSecondStepFooterView)
public:
    explicit KXCommentAddSecondStepFooterView(const gfx::Rect& frame = {});
    static std::shared_ptr<KXCommentAddSecondStepFooterView> initMyNib();
    // Public, so that the form's owner can read the choice from the switch itself.
    std::shared_ptr<ui::Switch> isAnonymousSwitch;
};

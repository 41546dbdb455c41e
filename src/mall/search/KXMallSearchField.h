#pragma once
#include <memory>

#include "platform/ui/TextField.h"

// The mall's keyword field: a magnifier on the left, rounded corners.
class KXMallSearchField : public ui::TextField {
public:
    explicit KXMallSearchField(const gfx::Rect& frame = {});
    static std::shared_ptr<KXMallSearchField> create(const gfx::Rect& frame = {}) {
        auto f = std::make_shared<KXMallSearchField>(frame);
        f->awakeFromNib();
        return f;
    }
    // Installs the icon and the rounding.
    void awakeFromNib();
    gfx::Rect leftViewRectForBounds(const gfx::Rect& bounds) const { return {0, 0, 30, bounds.height()}; }
};

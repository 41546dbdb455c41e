#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

// A reduced twin of the product code pop-up: the same layout, the same tap-to-close and fade, but no
// showing of its own and no code drawn. Nothing opens it.
class KXUserQrcodeView : public ui::View {
public:
    static std::shared_ptr<KXUserQrcodeView> instanceView();
    KXUserQrcodeView();

    std::optional<std::string> productId;
    gfx::Image qrcodeImage;

    void dismiss();
    void tapAction();
};

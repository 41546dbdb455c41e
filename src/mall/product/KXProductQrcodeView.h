#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

namespace ui {
class ImageView;
}

// "vantoria&type=1&product_id=<id>": the product code's text, which the camera reader routes.
std::string productQRText(const std::string& productId);
// What the symbol carries: the text above in standard Base64.
std::string productQRPayload(const std::string& productId);

// The pop-up's layout (its interface file), built into view: a dimmed screen with a white card, the
// code's image view and the caption under it. Answers the image view.
std::shared_ptr<ui::ImageView> loadQrcodePopupLayout(ui::View& view);

// The full-screen pop-up with a product's QR code; a tap anywhere closes it.
class KXProductQrcodeView : public ui::View {
public:
    static std::shared_ptr<KXProductQrcodeView> instanceView();
    KXProductQrcodeView();

    std::optional<std::string> productId;
    std::shared_ptr<ui::ImageView> qrcodeImageV;
    gfx::Image qrcodeImage;  // declared for the layout; never set

    void show();
    void dismiss();
    void tapAction();
};

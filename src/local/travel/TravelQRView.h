#pragma once
#include <memory>

#include <optional>

#include "HttpKit/Local/TravelOrderInfo.h"
#include "platform/foundation/Error.h"
#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

namespace ui {
class Control;
class ImageView;
class Label;
}  // namespace ui

// A travel order's ticket code shown large over the whole window for checking at the gate: a dimmed
// backdrop with a white card (title, hint, code, sight and ticket name, amount) and a button that
// saves the code to the album. A tap anywhere else takes it away.
class TravelQRView : public ui::View {
public:
    explicit TravelQRView(const gfx::Rect& frame);
    static std::shared_ptr<TravelQRView> create(const gfx::Rect& frame);

    std::shared_ptr<TravelOrderInfo> travelOrderInfo;
    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::View> bgView;
    std::shared_ptr<ui::Label> titleLabel, subTitleLabel, tiketNameLabel, priceLabel, desLabel;
    std::shared_ptr<ui::View> downloadButton;

    void setTravelOrderInfo(std::shared_ptr<TravelOrderInfo> info) { travelOrderInfo = std::move(info); }
    void setText();
    void show();
    void creatQRCodeImage();
    void dismiss();
    void tapAction();
    void downloadBtnAction(ui::Control&);
    static gfx::Image reSizeImage(const gfx::Image& image, gfx::Size size);
    void saveImageToPhotos(const gfx::Image& image);
    void imageDidFinishSavingWithError(const std::optional<fnd::Error>& error);

    void layoutSubviews() override;
};

#pragma once
#include <functional>
#include <memory>

#include "kit/CCNibLoadView.h"
#include "platform/ui/Control.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// The taxi alert over the whole window: a picture, a message and two buttons, each running its
// callback before the alert fades away. Its interface file gives the unfinished-order texts.
class KXTaxiAlertView : public CCNibLoadView {
    FND_CREATE(KXTaxiAlertView)
public:
    explicit KXTaxiAlertView(const gfx::Rect& frame = {});

    std::shared_ptr<ui::Label> mainTitleLabel;
    std::shared_ptr<ui::ImageView> mainImgView;
    std::shared_ptr<ui::Button> firstBtn, secondBtn;
    std::function<void()> firstBlock, secondBlock;

    // The first top-level object of the interface file "KXTaxiAlertView", or nothing.
    static std::shared_ptr<KXTaxiAlertView> instanceView();

    void awakeFromNib();
    void show();
    void dismiss();
    void fisrtBtnClick(ui::Control&);
    void secondBtnClick(ui::Control&);
    void layoutSubviews() override;

    std::shared_ptr<ui::View> boxView;  // the white box the layout centres
};

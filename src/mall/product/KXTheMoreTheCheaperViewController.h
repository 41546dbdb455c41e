#pragma once
#include <memory>

#include "kit/KXMallViewBaseController.h"
#include "platform/gfx/Image.h"

namespace ui {
class ImageView;
class ScrollView;
}  // namespace ui

// "越买越省": a scrolling picture that explains the quantity discount. It sends nothing; each time it
// comes on view it takes down the loading indicator an opening screen may have left up.
class KXTheMoreTheCheaperViewController : public KXMallViewBaseController {
    FND_CREATE(KXTheMoreTheCheaperViewController)
public:
    KXTheMoreTheCheaperViewController();
    // The page as its layout makes it.
    static std::shared_ptr<KXTheMoreTheCheaperViewController> initWithNibName() { return create(); }

    std::weak_ptr<ui::ScrollView> scrollView;
    std::weak_ptr<ui::ImageView> imgView;

    void loadView() override;
    void viewWillAppear(bool animated) override;

    // The explanation picture at a width in points.
    static gfx::Image explanationPicture(double width);
};

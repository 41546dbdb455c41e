#pragma once
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
}

// A full-size overlay whose ring turns while the mascot fades out and in: a
// chain of short linear steps that ends once stopped or out of the tree.
class EaseLoadingView : public ui::View {
    FND_CREATE(EaseLoadingView)
public:
    explicit EaseLoadingView(const gfx::Rect& frame = {});

    std::shared_ptr<ui::ImageView> loopView;
    std::shared_ptr<ui::ImageView> monkeyView;
    bool isLoading() const { return isLoading_; }
    double loopAngle = 0;
    double monkeyAlpha = 1;
    double angleStep = 120;
    double alphaStep = 1.0 / 3;

    void startAnimating();
    void stopAnimating();
    // One step of the chain.
    void loadingAnimation();

    void layoutSubviews() override;

private:
    bool isLoading_ = false;
};

#pragma once
#include <functional>
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// Page types of the blank page.
namespace EaseBlankPageType {
inline constexpr int NoData = 0, NoNetwork = 1, NoLocation = 2, LocateFailed = 3, TableDisabled = 5, TableInUse = 6,
                     TableCodeExpired = 7, NoMerchant = 8, NoOrder = 9;
}

// The full-size page laid over a list or detail with nothing to show: a
// picture, a tip and, after a failed load, a reload button.
class EaseBlankPageView : public ui::View {
    FND_CREATE(EaseBlankPageView)
public:
    using ReloadBlock = std::function<void(ui::View& sender)>;

    explicit EaseBlankPageView(const gfx::Rect& frame = {});

    std::shared_ptr<ui::ImageView> monkeyView;
    std::shared_ptr<ui::Label> tipLabel;
    std::shared_ptr<ui::Button> reloadButton;
    ReloadBlock reloadButtonBlock;

    void configWithTypeHasDataHasErrorReloadButtonBlock(int type, bool hasData, bool hasError, ReloadBlock block);
    void reloadButtonClicked(ui::View& sender);

    void layoutSubviews() override;
};

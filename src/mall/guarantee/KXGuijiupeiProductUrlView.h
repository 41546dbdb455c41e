#pragma once
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class TextView;
}  // namespace ui

// The link row's help: which shops' links a claim accepts.
class KXGuijiupeiProductUrlView : public ui::View {
    FND_CREATE(KXGuijiupeiProductUrlView)
public:
    static constexpr const char* kHelpText =
        "请填写同款商品在天猫或京东的商品页链接：在天猫或京东打开该商品，点击“分享”中的“复制链接”，再粘贴到这里。"
        "其他网站的链接不予受理。";

    explicit KXGuijiupeiProductUrlView(const gfx::Rect& frame = {});
    static std::shared_ptr<KXGuijiupeiProductUrlView> initMyNib();

    std::shared_ptr<ui::TextView> contentView;
    std::shared_ptr<ui::Button> closeBtn;
    void close();
};

/*
 * Declares a scrolling picture panel that is made by instance, added to a view by the caller and
 * filled through showWithImage.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Product/KXExpensiveExplainRequest.h"
#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Label;
class ScrollView;
}  // namespace ui

// A panel showing one service promise's explanation picture; a tap removes it.
class KXExpensiveExplainView : public ui::View {
    FND_CREATE(KXExpensiveExplainView)
public:
    explicit KXExpensiveExplainView(const gfx::Rect& frame = {});
    // Attaches the tap that closes the panel; one built through the constructor alone has none.
    static std::shared_ptr<KXExpensiveExplainView> instance();

    std::optional<std::string> img_key;
    std::shared_ptr<KXExpensiveExplainRequest> expensiveRequest;
    std::shared_ptr<ui::ScrollView> scrollView;
    // From the outside in: containView, scrollView, contentView, bannerView.
    std::shared_ptr<ui::View> contentView, containView;
    std::shared_ptr<ui::ImageView> bannerView;
    std::shared_ptr<ui::Label> fakeLab, guiLab, shanLab;

    void showWithImage(const gfx::Image& image);
    void dismiss();
};

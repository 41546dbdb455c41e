#pragma once
#include <memory>
#include <vector>

#include "platform/ui/View.h"
#include "shell/KXTabbarItem.h"

class KXTabbarBaseViewDelegate {
public:
    virtual ~KXTabbarBaseViewDelegate() = default;
    virtual void didChangeTabbarItem(const std::shared_ptr<KXTabbarItem>&) {}
    virtual void updateWithDoubleClick(const std::shared_ptr<KXTabbarItem>&) {}
};

// The tab bar: no view per item; background, pictures, titles and dots are
// drawn in one pass, and a selection or dot change only asks for a redraw.
class KXTabbarBaseView : public ui::View {
    FND_CREATE(KXTabbarBaseView)
public:
    explicit KXTabbarBaseView(const gfx::Rect& frame = {});

    std::vector<std::shared_ptr<KXTabbarItem>> items;
    std::weak_ptr<KXTabbarBaseViewDelegate> delegate;
    gfx::Color normalColor = gfx::Color::gray();
    gfx::Color selectedColor = gfx::Color::black();
    gfx::Image backgroudImage;
    int64_t currentIndex = 0;

    void setItems(const std::vector<std::shared_ptr<KXTabbarItem>>& list);
    void setSelectedItemIndex(int64_t index) { setSelectedItemIndexSendChangeEvent(index, false); }
    void setSelectedItemIndexSendChangeEvent(int64_t index, bool send);
    void doubleClickItemIndex(int64_t index);
    // The slot a touch at x falls in: whole part of (x - 5) / item width, 0 left of that.
    int64_t indexForX(double x) const;

    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;
    // The items as a tab bar draws them: picture above title, selected by index, with red dots.
    static void drawItems(gfx::Context& ctx, const std::vector<std::shared_ptr<KXTabbarItem>>& items, double barWidth,
                          int64_t currentIndex, const gfx::Color& normalColor, const gfx::Color& selectedColor,
                          bool dots);
    // The titles drawItems paints, for what reads the drawn screen.
    static std::vector<PaintedText> paintedItems(const std::vector<std::shared_ptr<KXTabbarItem>>& items,
                                                 double barWidth, int64_t currentIndex);
    std::vector<PaintedText> paintedTexts() const override {
        return paintedItems(items, bounds().width(), currentIndex);
    }
    void touchesEnded(const ui::Touches& touches, const ui::Event& event) override;
    void touchesBegan(const ui::Touches&, const ui::Event&) override {}
    void touchesMoved(const ui::Touches&, const ui::Event&) override {}
};

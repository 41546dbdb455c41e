#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gfx/TextLayout.h"
#include "platform/ui/View.h"

class KXMallCategoryInfo;
namespace ui {
class GestureRecognizer;
}

// Told the position of the tapped tile.
class KXCategorySubContentViewDelegate {
public:
    virtual ~KXCategorySubContentViewDelegate() = default;
    virtual void contentViewDidSelectAtIndex(int64_t index) = 0;
};

// Category names drawn as a grid of framed tiles, three a row; neighbouring tiles share their
// one-point borders. A tap selects the tile drawn under the finger.
class KXCategorySubContentView : public ui::View {
public:
    static std::shared_ptr<KXCategorySubContentView> create(const gfx::Rect& frame);
    explicit KXCategorySubContentView(const gfx::Rect& frame);

    static constexpr double kTileHeight = 40;

    std::vector<std::shared_ptr<KXMallCategoryInfo>> items;
    std::weak_ptr<KXCategorySubContentViewDelegate> delegate;
    gfx::Point point;  // kept for the owner
    double height = 0;

    // Stores another list and redraws; the same list again does nothing.
    void setItems(const std::vector<std::shared_ptr<KXMallCategoryInfo>>& list);
    void setDelegate(const std::weak_ptr<KXCategorySubContentViewDelegate>& d) { delegate = d; }
    void setPoint(gfx::Point p) { point = p; }
    void setHeight(double h) { height = h; }

    // Where tile i is drawn in a view of the given width: the one geometry of drawing and tapping.
    static gfx::Rect tileRect(int64_t index, double width);
    // The tile drawn at a point of the view, or -1.
    int64_t indexAtPoint(gfx::Point p) const;
    // The height the drawn grid of n tiles takes.
    static double gridHeight(int64_t count);

    void tapAction(ui::GestureRecognizer& tap);
    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;
    std::vector<PaintedText> paintedTexts() const override;

private:
    // Tile i's name as drawn, with its top-left.
    std::pair<gfx::TextLayout, gfx::Point> tileName(size_t i) const;
};

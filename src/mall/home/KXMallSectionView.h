#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/TextLayout.h"
#include "platform/ui/View.h"

// A centred section title between two thin lines, drawn by the view itself.
class KXMallSectionView : public ui::View {
    FND_CREATE(KXMallSectionView)
public:
    explicit KXMallSectionView(const gfx::Rect& frame = {});

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);

    // Where the title and the two lines go in the current bounds.
    gfx::Rect titleRect() const;
    std::pair<gfx::Point, gfx::Point> leftLine() const;
    std::pair<gfx::Point, gfx::Point> rightLine() const;

    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;
    std::vector<PaintedText> paintedTexts() const override;

private:
    gfx::TextLayout titleLayout() const;
    std::string title_;
};

#pragma once
#include <memory>

#include "platform/gfx/Image.h"
#include "platform/ui/SearchBar.h"

namespace ui {
class ImageView;
}

// A search bar with a replaceable background picture and a view left of the text.
class DVSearchBar : public ui::SearchBar {
    FND_CREATE(DVSearchBar)
public:
    using ui::SearchBar::SearchBar;

    // Only systems before 5.0 needed the bar's background replaced by hand; this platform never does.
    bool needCustom = false;
    void setNeedCustom(bool n) { needCustom = n; }
    // Stored for the caller.
    gfx::Image bgImage;
    void setBgImage(const gfx::Image& image) { bgImage = image; }

    void setCustomBackgroundImage(const gfx::Image& image);
    // Nothing for a null view.
    void setSearchBarLeftView(const std::shared_ptr<ui::View>& view);
    const std::shared_ptr<ui::ImageView>& backgroundImageView() const { return background_; }

private:
    std::shared_ptr<ui::ImageView> background_;
};

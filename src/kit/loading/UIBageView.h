#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/Font.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/View.h"

// The count bubble over an icon: a white-ringed red capsule or circle with
// white text, sized to its text. The value "badgeTip" is a plain dot.
class UIBageView : public ui::View {
    FND_CREATE(UIBageView)
public:
    static constexpr const char* kBadgeTip = "badgeTip";

    explicit UIBageView(const gfx::Rect& frame = {});

    // Nothing for a missing or empty text.
    static std::shared_ptr<UIBageView> viewWithBadgeTip(const std::optional<std::string>& text);
    // The content size of the text (zero when empty, 4 x 4 for the dot),
    // measured within 100 x 20 with the width raised to the height.
    static gfx::Size badgeSizeWithStrFont(const std::optional<std::string>& text, const std::optional<gfx::Font>& font);
    // 12 pt on 750 x 1334 and 1242 x 2208 pixel screens, 11 pt elsewhere.
    static gfx::Font defaultFont();

    gfx::Size badgeSizeWithStr(const std::optional<std::string>& text) const;
    gfx::Rect badgeFrameWithStr(const std::optional<std::string>& text) const;

    const std::optional<std::string>& badgeValue() const { return badgeValue_; }
    // Resizes the badge to the text; its origin returns to (0, 0).
    void setBadgeValue(const std::optional<std::string>& value);
    std::optional<gfx::Color> badgeBackgroundColor = gfx::Color::rgb255(0xB8, 0, 0);
    gfx::Color badgeTextColor = gfx::Color::white();
    gfx::Font badgeTextFont = defaultFont();

    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;
    std::vector<PaintedText> paintedTexts() const override;

private:
    // The count as drawn (none for the dot).
    std::optional<gfx::TextLayout> countText() const;
    std::optional<std::string> badgeValue_;
};

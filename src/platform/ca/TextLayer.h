#pragma once
#include "platform/ca/Layer.h"
#include "platform/gfx/TextLayout.h"

namespace ca {

// Draws text in its bounds from the top, wrapped or truncated to the width.
class TextLayer : public Layer {
public:
    TextLayer() = default;
    static std::shared_ptr<TextLayer> create() { return std::make_shared<TextLayer>(); }
    std::shared_ptr<Layer> copyProperties() const override;

    std::string string;
    // Used instead of string when set.
    std::optional<gfx::AttributedString> attributedString;
    gfx::Font font = gfx::Font::system(17);
    gfx::Color foregroundColor = gfx::Color::white();
    gfx::TextAlignment alignment = gfx::TextAlignment::Left;
    bool wrapped = false;
    // Tail truncation when not wrapped.
    bool truncated = true;

    // The layout drawInContext uses for the current bounds.
    gfx::TextLayout layout() const;
    void drawInContext(gfx::Context& ctx) const override;
    void addDrawnState(DrawDigest& d) const override;

protected:
    TextLayer(const TextLayer&) = default;
};

}  // namespace ca

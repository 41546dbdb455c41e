#pragma once
#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

// A text view that shows a grey placeholder while it holds no text.
class KXPlaceholderTextView : public ui::TextView {
    FND_CREATE(KXPlaceholderTextView)
public:
    explicit KXPlaceholderTextView(const gfx::Rect& frame = {});
    void setPlaceholder(const std::string& text);
    const std::string& placeholder() const { return placeholder_; }
    // Shows or hides the placeholder after the text changed.
    void refreshPlaceholder();
    bool placeholderShown() const;
    void layoutSubviews() override;

private:
    std::string placeholder_;
    std::shared_ptr<ui::Label> label_;
};

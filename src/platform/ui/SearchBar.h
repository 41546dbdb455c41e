/*
 * Declares the search bar and the delegate that hears about editing, searching and cancelling.
 * Each delegate method has a default body, so an implementer overrides just what it needs. The bar
 * holds its delegate weakly, so someone else must keep that object alive.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {

class SearchBar;
class TextField;
class Button;

class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(SearchBar&) { return true; }
    virtual void searchBarTextDidBeginEditing(SearchBar&) {}
    virtual void searchBarTextDidEndEditing(SearchBar&) {}
    virtual void searchBarTextDidChange(SearchBar&, const std::string& text) {}
    // The range comes unchanged from the field's TextRange, and the returned answer goes straight
    // back to the field.
    virtual bool searchBarShouldChangeTextInRange(SearchBar&, size_t location, size_t length, const std::string& text) {
        return true;
    }
    virtual void searchBarSearchButtonClicked(SearchBar&) {}
    virtual void searchBarCancelButtonClicked(SearchBar&) {}
};

// A rounded search field with an optional cancel button; the return key is
// the search button.
class SearchBar : public View {
    FND_CREATE(SearchBar)
public:
    explicit SearchBar(const gfx::Rect& frame = {});

    std::string text() const;
    void setText(const std::string& text);
    void setPlaceholder(const std::string& placeholder);
    std::weak_ptr<SearchBarDelegate> delegate;
    bool showsCancelButton() const { return showsCancel_; }
    void setShowsCancelButton(bool shows, bool animated = false);
    // Read in layoutSubviews(), so a new colour shows after the next layout pass.
    std::optional<gfx::Color> barTintColor;
    const std::shared_ptr<TextField>& textField();
    const std::shared_ptr<Button>& cancelButton() const { return cancel_; }

    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void layoutSubviews() override;
    // The constructor has finished by now, so the bar can hand out pointers to itself.
    void didMoveToSuperview() override { wire(); }
    gfx::Size sizeThatFits(gfx::Size size) const override { return {size.width, 44}; }

private:
    class FieldDelegate;
    void wire();
    std::shared_ptr<TextField> field_;
    std::shared_ptr<Button> cancel_;
    std::shared_ptr<FieldDelegate> fieldDelegate_;
    // Must agree with the hidden state of cancel_: layout reads this flag, not the button, so
    // change both through setShowsCancelButton().
    bool showsCancel_ = false;
};

}  // namespace ui

#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

class ActionSheet;
class Button;
class Label;

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(ActionSheet&, int index) {}
    virtual void actionSheetWillDismissWithButtonIndex(ActionSheet&, int index) {}
    virtual void actionSheetDidDismissWithButtonIndex(ActionSheet&, int index) {}
    virtual void actionSheetCancel(ActionSheet&) {}
};

// A list of choices rising from the bottom of the key window over a dimmed
// screen. Buttons are numbered in the order added and listed so; the destructive
// one is drawn red and the cancel one stands apart at the bottom. A tap on the
// dimmed area counts as the cancel button.
class ActionSheet : public View {
    FND_CREATE(ActionSheet)
public:
    using Completion = std::function<void(ActionSheet&, int buttonIndex)>;

    ActionSheet();
    // The destructive button first (at 0), then the others, then the cancel button.
    static std::shared_ptr<ActionSheet> createWith(const std::string& title,
                                                   const std::weak_ptr<ActionSheetDelegate>& delegate,
                                                   const std::optional<std::string>& cancelButtonTitle,
                                                   const std::optional<std::string>& destructiveButtonTitle,
                                                   const std::vector<std::string>& otherButtonTitles = {});

    std::string title;
    std::weak_ptr<ActionSheetDelegate> delegate;
    int cancelButtonIndex = -1;
    int destructiveButtonIndex = -1;
    Completion completion;

    int addButtonWithTitle(const std::string& title);
    int numberOfButtons() const { return static_cast<int>(titles_.size()); }
    std::string buttonTitleAtIndex(int index) const;
    int firstOtherButtonIndex() const;

    void showInView(const std::shared_ptr<View>& view);
    void show();
    void dismissWithClickedButtonIndex(int index, bool animated);
    bool isVisible() const { return visible_; }
    static std::vector<std::shared_ptr<ActionSheet>> visibleSheets();
    static void removeAll();

    const std::vector<std::shared_ptr<Button>>& buttons() const { return buttons_; }
    void layoutSubviews() override;
    void touchesEnded(const Touches& touches, const Event& event) override;

private:
    void tapped(int index);
    std::vector<std::string> titles_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::shared_ptr<View> panel_, titleGround_;
    std::shared_ptr<Label> titleLabel_;
    bool visible_ = false;
};

}  // namespace ui

#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

class AlertView;
class TextField;
class Button;
class Label;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView&, int index) {}
    virtual void alertViewWillDismissWithButtonIndex(AlertView&, int index) {}
    virtual void alertViewDidDismissWithButtonIndex(AlertView&, int index) {}
    virtual void willPresentAlertView(AlertView&) {}
    virtual void didPresentAlertView(AlertView&) {}
};

enum class AlertViewStyle { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };

// A centred box with a title, a message, optional text fields and buttons,
// over a dimmed key window. Buttons are numbered in the order added (the
// cancel button first when given at creation). A tap on a button tells the
// delegate, then the completion block, then dismisses.
class AlertView : public View {
    FND_CREATE(AlertView)
public:
    using Completion = std::function<void(AlertView&, int buttonIndex)>;

    AlertView();
    static std::shared_ptr<AlertView> createWith(const std::string& title, const std::string& message,
                                                 const std::weak_ptr<AlertViewDelegate>& delegate,
                                                 const std::optional<std::string>& cancelButtonTitle,
                                                 const std::vector<std::string>& otherButtonTitles = {});

    std::string title;
    std::string message;
    std::weak_ptr<AlertViewDelegate> delegate;
    AlertViewStyle alertViewStyle = AlertViewStyle::Default;
    int cancelButtonIndex = -1;

    int addButtonWithTitle(const std::string& title);
    int numberOfButtons() const { return static_cast<int>(titles_.size()); }
    std::string buttonTitleAtIndex(int index) const;
    int firstOtherButtonIndex() const;
    // Text fields of the input styles (made on first use).
    std::shared_ptr<TextField> textFieldAtIndex(int index);

    void show();
    void showWithCompletion(Completion completion);
    Completion completion;
    void dismissWithClickedButtonIndex(int index, bool animated);
    bool isVisible() const { return visible_; }
    // Alerts currently shown, oldest first.
    static std::vector<std::shared_ptr<AlertView>> visibleAlerts();
    // Takes every alert away without telling anyone (tests).
    static void removeAll();

    // The views of the box (for tests and the driver).
    const std::vector<std::shared_ptr<Button>>& buttons() const { return buttons_; }
    const std::shared_ptr<View>& box() const { return box_; }
    void layoutSubviews() override;

private:
    void build();
    void tapped(int index);
    std::vector<std::string> titles_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::vector<std::shared_ptr<TextField>> fields_;
    std::shared_ptr<View> box_;
    std::shared_ptr<Label> titleLabel_, messageLabel_;
    bool visible_ = false;
};

}  // namespace ui

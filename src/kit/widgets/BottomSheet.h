#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// The shared shape of the picker sheets: full width, screen height - 64 unless
// its user gives it another frame, a cancel / done toolbar above a 216-pt wheel
// at the foot of that frame, a caption, sliding in from below the screen in 0.3 s.
class BottomSheet : public ui::View {
public:
    static constexpr double kWheelHeight = 216;
    static constexpr double kToolbarHeight = 44;

    // titleX: the caption's x, or nothing to centre it.
    explicit BottomSheet(std::optional<double> titleX);

    std::optional<std::string> title;
    void setTitle(const std::optional<std::string>& t);
    const std::shared_ptr<ui::Label>& titleLabel();

    const std::shared_ptr<ui::View>& toolbar() const { return toolbar_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<ui::Button>& doneButton() const { return doneButton_; }
    // The toolbar's texts by string key ("cancel", "done"); an unknown key shows itself.
    static std::string localizedText(const std::string& key);
    // Where the wheel goes.
    gfx::Rect wheelFrame() const;

    // Told when the sheet starts to leave the screen (a form that made room for it gives the room back).
    std::function<void()> onHide;

    // Toolbar actions.
    virtual void cancel() {}
    virtual void editDone() {}

    void layoutSubviews() override;

protected:
    // Connects the toolbar buttons; called by the factories once the sheet is shared.
    void connectToolbar();
    void slideIn(bool animated);
    void slideOut(bool animated);

private:
    std::optional<double> titleX_;
    std::shared_ptr<ui::View> panel_, toolbar_;
    std::shared_ptr<ui::Button> cancelButton_, doneButton_;
    std::shared_ptr<ui::Label> titleLabel_;
    int slides_ = 0;
};

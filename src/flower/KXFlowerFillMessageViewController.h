#pragma once
#include <memory>
#include <string>

#include "flower/KXFolwerViewBaseController.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TextView.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

class KXFlowerFillMessageViewControllerDelegate {
public:
    virtual ~KXFlowerFillMessageViewControllerDelegate() = default;
    virtual void didFinishedMessage(const std::string& message, bool needSig) {}
};

// "填写留言": the card message of at most 250 counted characters and whether the sender signs it.
class KXFlowerFillMessageViewController : public KXFolwerViewBaseController, public ui::TextViewDelegate {
    FND_CREATE(KXFlowerFillMessageViewController)
public:
    static constexpr int kLimit = 250;
    KXFlowerFillMessageViewController();

    std::weak_ptr<KXFlowerFillMessageViewControllerDelegate> delegate;
    std::string message;
    bool needSig = true;  // the member's choice, kept by the form between visits
    std::shared_ptr<ui::Button> checkBtn;
    std::shared_ptr<ui::TextView> textView;
    std::shared_ptr<ui::Label> countLabel, placeholderLabel;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void textViewDidChange(ui::TextView& view) override;
    void finish();
    void toggleSignature();

    // The text kept within the limit: cut at a whole character once it counts more than 250.
    static std::string limited(const std::string& text, int& count);

private:
    void showCount(int count);
    // The count and "署名" under the text, lifted above the keyboard while it would cover them.
    void placeControls();
    double rowTop_ = 0;  // where they stand with no keyboard
    fnd::NotificationCenter::Token keyboardToken_;
};

// The form's card-message row: the text over as many lines as 80 points hold, a longer one ending in "…".
class KXFlowerMessageTableViewCell : public KXBaseLineCell {
public:
    static constexpr const char* kReuseIdentifier = "MessageCellId";
    explicit KXFlowerMessageTableViewCell(const std::string& reuseIdentifier = kReuseIdentifier);
    static std::shared_ptr<KXFlowerMessageTableViewCell> create() {
        return std::make_shared<KXFlowerMessageTableViewCell>();
    }
    void layoutSubviews() override;
};

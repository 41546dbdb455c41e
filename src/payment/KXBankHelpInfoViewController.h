#pragma once
#include <cstdint>
#include <memory>

#include "kit/KXCustomNavItemViewController.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// Where two fields of a credit card are: the CVV2 code on the back (type 2) or the expiry
// date on the front (any other type).
class KXBankHelpInfoViewController : public KXCustomNavItemViewController {
    FND_CREATE(KXBankHelpInfoViewController)
public:
    // The blue bar of the hotel screens it is opened from.
    KXBankHelpInfoViewController() { navbarTheme = 2; }
    int64_t type = 0;

    std::shared_ptr<ui::ImageView> picture;
    std::shared_ptr<ui::Label> firstLabel, secondLabel;

    void loadView() override;
    void viewDidLoad() override;
};

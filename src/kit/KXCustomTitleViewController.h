#pragma once
#include <memory>
#include <string>

#include "platform/ui/ViewController.h"

namespace ui {
class Label;
}

// Marks the interface-file initialiser, which leaves canDragBack off.
struct NibInit {};

// Base of the app's screens: a white title label as the navigation item's title view.
class KXCustomTitleViewController : public ui::ViewController {
    FND_CREATE(KXCustomTitleViewController)
public:
    KXCustomTitleViewController() = default;
    explicit KXCustomTitleViewController(NibInit) {}

    bool needCustomTitle = true;
    // The name the analytics service records this screen's views under; none is recorded when empty.
    std::string pageName;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void setTitle(const std::string& t) override;
    // The label in the title view, when there is one.
    std::shared_ptr<ui::Label> titleLabel() const;
    // The title label is one line of 160 points: a title longer than that ends in "…" there, as laid
    // out; one that fits 160 points must show whole.
    static void markLongTitle(ui::Label& label);
};

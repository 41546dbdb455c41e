#pragma once
#include <string>

#include "kit/KXMallViewBaseController.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// Stands in for a screen of a feature that has not landed: its title and a
// centred label naming it, so walks and tests can see where they arrived.
class PlaceholderScreen : public KXMallViewBaseController {
public:
    explicit PlaceholderScreen(std::string screenTitle) : screenTitle_(std::move(screenTitle)) {}

    void viewDidLoad() override {
        KXMallViewBaseController::viewDidLoad();
        if (title().empty()) setTitle(screenTitle_);
        auto v = view();
        v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
        auto label = ui::Label::create(gfx::Rect{0, v->bounds().height() / 2 - 20, v->bounds().width(), 40});
        label->setTextAlignment(gfx::TextAlignment::Center);
        label->setTextColor(gfx::Color::whiteLevel(0.5));
        label->setFont(gfx::Font::system(15));
        label->setText(screenTitle_);
        label->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin |
                                  ui::Autoresizing::FlexibleBottomMargin;
        v->addSubview(label);
        std::string detail = openedWith();
        if (detail.empty()) return;
        auto detailLabel =
            ui::Label::create(gfx::Rect{20, v->bounds().height() / 2 + 24, v->bounds().width() - 40, 120});
        detailLabel->setTextAlignment(gfx::TextAlignment::Center);
        detailLabel->setTextColor(gfx::Color::whiteLevel(0.4));
        detailLabel->setFont(gfx::Font::system(13));
        detailLabel->setNumberOfLines(0);
        detailLabel->setText(detail);
        detailLabel->sizeToFit();
        auto f = detailLabel->frame();
        detailLabel->setFrame({20, f.y(), v->bounds().width() - 40, f.height()});
        detailLabel->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin |
                                        ui::Autoresizing::FlexibleBottomMargin;
        detailLabel->testId = "placeholder-detail";
        v->addSubview(detailLabel);
    }

protected:
    // What the screen was opened with, one "name=value" a line, shown under its name.
    virtual std::string openedWith() const { return {}; }

private:
    std::string screenTitle_;
};

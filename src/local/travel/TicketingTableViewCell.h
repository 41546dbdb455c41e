#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "HttpKit/Local/GNTicketCountModel.h"
#include "HttpKit/Local/TravelSightInfo.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// A count from 0 to 100 between a minus and a plus button; a tap that changes it calls onChange.
class TicketStepper : public ui::View {
public:
    static constexpr double kMaximum = 100;
    explicit TicketStepper(const gfx::Rect& frame = {});
    static std::shared_ptr<TicketStepper> create(const gfx::Rect& frame);

    int64_t value() const { return value_; }
    // Shows the value; calls nothing.
    void setValue(int64_t v);
    std::function<void()> onChange;

    std::shared_ptr<ui::Button> minusButton, plusButton;
    std::shared_ptr<ui::Label> countLabel;

    void layoutSubviews() override;

private:
    void step(int64_t by);
    void placeParts();
    int64_t value_ = 0;
};

// One ticket kind of the ticket page: its name and days, member and regular prices for adults and
// children, a stepper for each and the chosen mark.
class TicketingTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseId = "TicketingTableViewCell";
    explicit TicketingTableViewCell(std::string reuseIdentifier = kReuseId);
    static std::shared_ptr<TicketingTableViewCell> create(std::string reuseIdentifier = kReuseId);

    ui::IndexPath indexPath{0, 0};
    std::function<void(const ui::IndexPath&, int64_t adults, int64_t children)> stepperChanged;
    std::shared_ptr<ui::Label> lblTicketName, lblDays, lblPriceAdult, lblPriceChild, lblPriceAdultOriginal,
        lblPriceChildOriginal;
    std::shared_ptr<TicketStepper> stepperAdult, stepperChild;
    std::shared_ptr<ui::ImageView> imgSelected;
    std::shared_ptr<ui::View> viewBackground;

    void setStepperChanged(std::function<void(const ui::IndexPath&, int64_t, int64_t)> block) {
        stepperChanged = std::move(block);
    }
    void configureCell(const TravelSightInfo& ticket, const std::map<std::string, GNTicketCountModel>& counts,
                       const ui::IndexPath& ip);
    // The orange frame of the table's selected row, the thin grey one otherwise.
    void setChosenFrame(bool chosen);
    void layoutSubviews() override;

private:
    void countsChanged();
};

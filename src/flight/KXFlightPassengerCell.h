#pragma once
#include <memory>
#include <string>

#include "HttpKit/Traveller/KXPassengers.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/ui/TableView.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class KXFlightPassengerCellDelegate {
public:
    virtual ~KXFlightPassengerCellDelegate() = default;
    virtual void deletePassengerCellForIndexPath(const ui::IndexPath&) {}
    virtual void childUpdateBuyTicketType(const std::shared_ptr<KXPassengers>&) {}
};

// A full-screen message over a dimmed screen; any touch fades it out.
class KXFlightWarningView : public ui::View {
    FND_CREATE(KXFlightWarningView)
public:
    explicit KXFlightWarningView(const gfx::Rect& frame);
    static std::shared_ptr<KXFlightWarningView> initWithFrame(const gfx::Rect& frame);

    const std::string& msg() const { return msg_; }
    void setMsg(const std::string& m);
    std::shared_ptr<ui::Label> label;
    void show();
    void dismiss();
    void touchesEnded(const ui::Touches& touches, const ui::Event& event) override;

private:
    std::string msg_;
};

// One chosen passenger of the flight order form: name, certificate, a delete button, and for a child
// or infant either the child-ticket strip with its fare (the cabin sells that ticket) or a warning
// button (it does not).
class KXFlightPassengerCell : public KXBaseLineCell {
public:
    explicit KXFlightPassengerCell(std::string reuseIdentifier);
    static std::shared_ptr<KXFlightPassengerCell> create(std::string reuseIdentifier) {
        auto cell = std::make_shared<KXFlightPassengerCell>(std::move(reuseIdentifier));
        cell->build();
        return cell;
    }

    std::weak_ptr<KXFlightPassengerCellDelegate> delegate;
    std::shared_ptr<KXPassengers> passenger;
    ui::IndexPath indexPath{0, 0};
    bool supportChild = false;
    std::shared_ptr<ui::ImageView> childrenView;
    std::shared_ptr<ui::Button> infoBtn, deleteBtn, childCheckBtn;
    std::shared_ptr<ui::Label> nameLab, cardNameLab, cardIdLab, childDescLab, childPriceLab;

    void updateWithPassenger(const std::shared_ptr<KXPassengers>& p, const std::string& price, bool support);
    void setchildrenEvent();
    void checkFlightBoardWarning();
    void layoutSubviews() override;

private:
    void build();
};

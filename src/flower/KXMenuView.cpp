#include "flower/KXMenuView.h"

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/Window.h"

namespace {
constexpr double kMenuWidth = 120, kMenuTop = 64, kMenuHeight = 200;
}

KXMenuView::KXMenuView(const gfx::Rect& frame) : ui::Control(frame) {}

std::shared_ptr<KXMenuView> KXMenuView::createWithFrame(const gfx::Rect& frame) {
    auto menu = std::make_shared<KXMenuView>(frame);
    menu->build();
    return menu;
}

void KXMenuView::build() {
    setBackgroundColor(std::nullopt);
    tableView_ = ui::TableView::create(gfx::Rect{bounds().width() - kMenuWidth, kMenuTop, kMenuWidth, 0},
                                       ui::TableViewStyle::Plain);
    auto bg = ui::ImageView::create(gfx::imageNamed("menu_bg").stretchable(1, 1));
    tableView_->setBackgroundView(bg);
    tableView_->setBackgroundColor(std::nullopt);
    tableView_->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView_->setDataSource(weakSelf<KXMenuView>());
    tableView_->setDelegate(weakSelf<KXMenuView>());
    tableView_->testId = "flower.menu";
    addSubview(tableView_);
    // A touch outside the list closes it.
    addTarget(
        weakSelf<KXMenuView>(),
        [weak = weakSelf<KXMenuView>()](ui::Control&) {
            if (auto self = weak.lock()) self->setMenuViewShow(false, true);
        },
        ui::ControlEvent::TouchUpInside);
}

void KXMenuView::setDataSource(const std::vector<std::shared_ptr<KXFlowerTypeInfo>>& list) {
    if (list == dataSource_) return;
    dataSource_ = list;
    if (currentIndex_ >= static_cast<int>(dataSource_.size())) currentIndex_ = 0;
    if (tableView_) tableView_->reloadData();
}

void KXMenuView::setCurrentIndex(int index) {
    if (index == currentIndex_ || index < 0 || index >= static_cast<int>(dataSource_.size())) return;
    currentIndex_ = index;
    if (tableView_) tableView_->reloadData();
}

void KXMenuView::setMenuViewShow(bool show, bool animation) {
    if (show == shown_) return;
    shown_ = show;
    auto frameWith = [this](double height) {
        return gfx::Rect{bounds().width() - kMenuWidth, kMenuTop, kMenuWidth, height};
    };
    if (show) {
        if (!superview())
            if (auto window = ui::Application::shared().keyWindow()) {
                window->addSubview(self<ui::View>());
                ui::addOverlayToShownScreen(self<ui::View>(), [weak = weakSelf<KXMenuView>()] {
                    if (auto s = weak.lock()) s->setMenuViewShow(false, true);
                });
            }
        if (animation)
            ui::View::animate(0.5, [this, frameWith] { tableView_->setFrame(frameWith(kMenuHeight)); });
        else
            tableView_->setFrame(frameWith(kMenuHeight));
        return;
    }
    if (!superview()) return;
    if (!animation) {
        tableView_->setFrame(frameWith(0));
        removeFromSuperview();
        return;
    }
    auto weak = weakSelf<KXMenuView>();
    ui::View::animate(
        0.5, [this, frameWith] { tableView_->setFrame(frameWith(0)); },
        [weak](bool) {
            auto self = weak.lock();
            // Shown again meanwhile: it stays.
            if (self && !self->shown_) self->removeFromSuperview();
        });
}

std::shared_ptr<ui::TableViewCell> KXMenuView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = table.dequeueReusableCell("Cell");
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "Cell");
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    cell->setBackgroundColor(std::nullopt);
    auto label = cell->textLabel();
    label->setFont(gfx::Font::system(15));
    label->setTextColor(gfx::Color::white());
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setBackgroundColor(std::nullopt);
    std::string text;
    if (ip.row >= 0 && ip.row < static_cast<int>(dataSource_.size()) && dataSource_[static_cast<size_t>(ip.row)])
        text = dataSource_[static_cast<size_t>(ip.row)]->categoryName.value_or("");
    label->setText(text);
    return cell;
}

void KXMenuView::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath& ip) {
    if (ip.row == currentIndex_)
        cell.contentView()->setBackgroundColor(gfx::Color::rgb255(218, 80, 94));
    else
        cell.contentView()->setBackgroundColor(std::nullopt);
}

void KXMenuView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (ip.row != currentIndex_ && ip.row >= 0 && ip.row < static_cast<int>(dataSource_.size())) {
        currentIndex_ = ip.row;
        table.reloadData();
        if (auto d = delegate.lock()) d->didSelectedMenuItem(dataSource_[static_cast<size_t>(ip.row)]);
    }
    setMenuViewShow(false, true);
}

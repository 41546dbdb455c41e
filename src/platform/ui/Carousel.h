#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

namespace ui {

class Carousel;

class CarouselDataSource {
public:
    virtual ~CarouselDataSource() = default;
    virtual int numberOfItemsInCarousel(Carousel&) = 0;
    virtual std::shared_ptr<View> viewForItemAtIndex(Carousel&, int index) = 0;
};

class CarouselDelegate {
public:
    virtual ~CarouselDelegate() = default;
    virtual void didSelectItemAtIndex(Carousel&, int index) {}
    virtual void currentItemIndexDidChange(Carousel&) {}
};

// Item views side by side around a centre, moved by a drag one item at a time (paging) and
// optionally wrapping from the last to the first. Where an item stands is a function of its
// offset from the centre in items (0 is centred, 1 the next to the right): `itemTransform`, a
// sideways move by offset times the item width unless set.
class Carousel : public View, public GestureRecognizerDelegate {
public:
    static std::shared_ptr<Carousel> create(const gfx::Rect& frame);
    explicit Carousel(const gfx::Rect& frame);

    void setDataSource(const std::weak_ptr<CarouselDataSource>& ds) { dataSource_ = ds; }
    void setDelegate(const std::weak_ptr<CarouselDelegate>& d) { delegate_ = d; }
    bool wrap = false;
    std::function<gfx::AffineTransform(double offset, double itemWidth)> itemTransform;

    void reloadData();
    int numberOfItems() const { return static_cast<int>(items_.size()); }
    int currentItemIndex() const;
    void scrollToItemAtIndex(int index);
    // The item's offset from the centre, wrapped to the nearer side when wrapping.
    double offsetForItemAtIndex(int index) const;
    const std::vector<std::shared_ptr<View>>& itemViews() const { return items_; }

    void layoutSubviews() override;
    // Only a sideways drag moves the items; an upright one is left to the scroll view around.
    bool gestureRecognizerShouldBegin(GestureRecognizer& g) override;

private:
    void pan(GestureRecognizer& g);
    void tap(GestureRecognizer& g);
    double itemWidth() const;
    double clampedScroll(double offset) const;
    std::weak_ptr<CarouselDataSource> dataSource_;
    std::weak_ptr<CarouselDelegate> delegate_;
    std::vector<std::shared_ptr<View>> items_;
    double scrollOffset_ = 0;  // in items
    double panStart_ = 0;
};

}  // namespace ui

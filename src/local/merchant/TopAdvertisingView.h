#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"

class TopAdvertisingView;

class TopAdvertisingViewDelegate {
public:
    virtual ~TopAdvertisingViewDelegate() = default;
    // Pages are counted from 1.
    virtual void topAdvertisingViewCallBackDidSelectImageView(TopAdvertisingView&, uint64_t page) {}
    virtual void topAdvertisingViewCallBackDidScrollImageView(TopAdvertisingView&, uint64_t page) {}
};

// The merchant's pictures as an endless banner: three pages (previous, current, next) in a paging
// scroll view, rebuilt around the middle one whenever a drag reaches a neighbour. It moves only
// when dragged.
class TopAdvertisingView : public ui::View, public ui::ScrollViewDelegate {
public:
    explicit TopAdvertisingView(const gfx::Rect& frame);
    static std::shared_ptr<TopAdvertisingView> create(const gfx::Rect& frame);

    std::shared_ptr<ui::ScrollView> scrollView;
    std::vector<std::string> imagesArray;
    uint64_t totalPage = 0;
    uint64_t curPage = 1;
    std::vector<std::string> curImages;
    std::weak_ptr<TopAdvertisingViewDelegate> delegate;
    // The banner's height on the merchant page, whose double the pictures are asked for at.
    double pictureHeight = 0;

    // An empty list leaves one page showing the placeholder picture.
    void setImagesArray(const std::vector<std::string>& list);
    // 0 stands for the last page, totalPage + 1 for the first.
    uint64_t validPageValue(int64_t value) const;
    void refreshScrollView();
    void handleTap(uint64_t page);

    void scrollViewDidScroll(ui::ScrollView& scroll) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scroll) override;

private:
    void wire();
};

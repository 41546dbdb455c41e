#pragma once
#include <memory>
#include <vector>

#include "kit/KXAdsScrollView.h"
#include "mall/home/KXMallProductListCellDelegate.h"
#include "platform/ui/View.h"

// The picture banner at the top of the mall home (and of a channel page):
// one page per entry with a picture; a tap hands the entry to the delegate.
class KXMallHomeHeaderView : public ui::View, public KXAdsScrollViewDataSource, public KXAdsScrollViewDelegate {
public:
    explicit KXMallHomeHeaderView(const gfx::Rect& frame);
    ~KXMallHomeHeaderView() override;
    static std::shared_ptr<KXMallHomeHeaderView> create(const gfx::Rect& frame);

    std::weak_ptr<KXMallProductListCellDelegate> delegate;
    std::shared_ptr<KXAdsScrollView> adsView;
    const std::vector<std::shared_ptr<fnd::Object>>& adsData() const { return adsData_; }
    void setAdsData(const std::vector<std::shared_ptr<fnd::Object>>& data);
    bool supportCarInsurance() const { return supportCarInsurance_; }
    void setSupportCarInsurance(bool support) { supportCarInsurance_ = support; }

    std::vector<std::string> adsContents() override;
    void didClickAdsIndex(int64_t index) override;
    void layoutSubviews() override;

private:
    std::vector<std::shared_ptr<fnd::Object>> adsData_;
    bool supportCarInsurance_ = true;
};

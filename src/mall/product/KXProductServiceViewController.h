#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "HttpKit/Product/KXExpensiveExplainRequest.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Control.h"

class KXKXMallOrderListFilterView;
namespace ui {
class ImageView;
class ScrollView;
}  // namespace ui

// "商品服务": the club's service promises as pictures, one tab each ("正品保障", "假1赔13", "闪电退"
// and, for a product under the price guarantee, "贵就赔"). Each promise's picture address is asked
// for once per page; the picture itself comes through the image loader's cache.
class KXProductServiceViewController : public KXMallViewBaseController {
    FND_CREATE(KXProductServiceViewController)
public:
    KXProductServiceViewController();
    ~KXProductServiceViewController() override;

    // Set by the opener before the page loads: whether "贵就赔" is offered.
    bool showGuijiupei = false;
    std::shared_ptr<KXKXMallOrderListFilterView> filterView;
    std::shared_ptr<KXExpensiveExplainRequest> expensiveRequest;
    int64_t filterType = 0;

    // The promise key of a tab (empty outside the table).
    static std::string promiseKey(int64_t index);

    void loadView() override;
    void viewDidLoad() override;

    void filterOrder(ui::Control& sender);
    void sendRequestWithKey(const std::string& key);
    void cacheURL(const std::string& url, const std::string& key);
    void loadImageWithURL(const std::string& url);
    void showWithImage(const gfx::Image& image);

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::map<std::string, std::string>& urlCache() const { return urlCache_; }

private:
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::map<std::string, std::string> urlCache_;
    // The picture last asked for: a slower download of an earlier tab must not cover it.
    std::string wantedURL_;
};

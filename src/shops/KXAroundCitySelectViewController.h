#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "HttpKit/Shops/KXCityForQRCode.h"
#include "HttpKit/Shops/KXQRCodeGetCityListRequest.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"

class KXNullView;

// "选择城市": the cities with partner shops; a tap hands the city to the opener and goes back.
class KXAroundCitySelectViewController : public KXMallViewBaseController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate {
    FND_CREATE(KXAroundCitySelectViewController)
public:
    ~KXAroundCitySelectViewController() override;

    std::shared_ptr<ui::TableView> tableView;
    std::function<void(const std::shared_ptr<KXCityForQRCode>&)> callback;
    std::shared_ptr<KXQRCodeGetCityListRequest> request;
    std::vector<std::shared_ptr<KXCityForQRCode>> cityArr;
    // Says that the list could not be had, and asks again when touched.
    std::shared_ptr<KXNullView> failureView;
    bool isLoading = false;

    void setCallback(std::function<void(const std::shared_ptr<KXCityForQRCode>&)> block) {
        callback = std::move(block);
    }
    void loadCities();

    void loadView() override;
    void viewDidLoad() override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
};

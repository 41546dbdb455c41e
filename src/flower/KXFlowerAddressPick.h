#pragma once
#include <memory>
#include <vector>

#include "HttpKit/Flower/KXFlowerCityInfo.h"
#include "kit/widgets/BottomSheet.h"
#include "platform/ui/PickerView.h"

class KXFlowerAddressPick;

class KXFlowerAddressDelegate {
public:
    virtual ~KXFlowerAddressDelegate() = default;
    virtual void pickerCancel() {}
    virtual void selectComplete(KXFlowerAddressPick& sheet) {}
};

// The delivery area sheet: provinces, the cities of the chosen province and the districts of the
// chosen city, each column loaded from the flower service as the one before it changes.
class KXFlowerAddressPick : public BottomSheet, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    static std::shared_ptr<KXFlowerAddressPick> create();
    KXFlowerAddressPick();
    ~KXFlowerAddressPick() override;

    std::weak_ptr<KXFlowerAddressDelegate> delegate;
    std::vector<std::shared_ptr<KXFlowerCityInfo>> proArray, cityArray, areaArray;
    std::shared_ptr<KXFlowerCityInfo> proInfo, cityInfo, areaInfo;
    int type = 1;  // 1 nothing loaded, 2 provinces loaded (next: cities), 3 cities loaded (next: districts)
    bool isShow = false;
    // "done" was tapped while an answer was still out: the choice is reported once it is in.
    bool doneWaiting = false;
    std::shared_ptr<KXFlowerGetProAdressResquest> proRequest;
    std::shared_ptr<KXFlowerGetAreaResquest> areaRequest;
    const std::shared_ptr<ui::PickerView>& pickerView() const { return pickerView_; }

    void showWithAnimation(bool animated);
    void dismissWithAnimation(bool animated);
    void cancel() override;
    void editDone() override;
    // Whether an area answer is still out.
    bool loading() const;

    int numberOfComponentsInPickerView(ui::PickerView&) override { return 3; }
    int numberOfRowsInComponent(ui::PickerView&, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView&, int row, int component) override;
    double rowHeightForComponent(ui::PickerView&, int) override { return 40; }
    void didSelectRow(ui::PickerView&, int row, int component) override;

private:
    void loadProvinces();
    void loadChildren();
    void finishDone();
    const std::vector<std::shared_ptr<KXFlowerCityInfo>>& column(int component) const;
    std::shared_ptr<ui::PickerView> pickerView_;
    bool childLoading_ = false, provinceLoading_ = false;
};

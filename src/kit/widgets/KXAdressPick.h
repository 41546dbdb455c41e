#pragma once
#include <memory>
#include <vector>

#include "kit/widgets/BottomSheet.h"
#include "platform/ui/PickerView.h"

class KXAdressPick;
class KXMslselectionInfo;
class KXGetMslselectionRequest;

class KXAdressDelegate {
public:
    virtual ~KXAdressDelegate() = default;
    virtual void pickerCancel() {}
    // Reads proInfo, cityInfo and regionInfo of the sheet.
    virtual void selectComplete(KXAdressPick& sheet) {}
};

// The province / city / area sheet. Each showing loads the provinces, then
// the cities of the chosen province, then the areas of the chosen city; done
// works once an area level has loaded. A failed load can be retried. Shown, it takes the screen's
// size less the 64-pt bar area whatever frame it was given, so the form beneath takes no touch.
class KXAdressPick : public BottomSheet, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    using Info = std::shared_ptr<KXMslselectionInfo>;

    static std::shared_ptr<KXAdressPick> create();
    KXAdressPick();
    ~KXAdressPick() override;

    std::weak_ptr<KXAdressDelegate> delegate;
    std::vector<Info> proArray, cityArray, regionArray;
    Info proInfo, cityInfo, regionInfo;
    bool isLoading = false;

    const std::shared_ptr<ui::PickerView>& pickerView() const { return pickerView_; }
    void showWithAnimation(bool animated);
    void dismissWithAnimation(bool animated);
    // Requests the regions of level 0, 1 or 2.
    void setDataSouceWithRow(int level);
    void cancel() override;
    void editDone() override;
    void layoutSubviews() override;

    int numberOfComponentsInPickerView(ui::PickerView&) override { return 3; }
    int numberOfRowsInComponent(ui::PickerView&, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView&, int row, int component) override;
    double rowHeightForComponent(ui::PickerView&, int) override { return 40; }
    void didSelectRow(ui::PickerView&, int row, int component) override;

private:
    std::vector<Info>* listOf(int level);
    void handleReply(int level, const std::vector<Info>& regions);
    std::shared_ptr<ui::PickerView> pickerView_;
    std::shared_ptr<KXGetMslselectionRequest> request_;
};

/*
 * Declares the region sheet and the interface that reports its outcome. The sheet is data source
 * and delegate of its own wheel, and its three lists and three choices are matching pairs, one for
 * each wheel column. Confirming passes the sheet to the delegate, which reads the choices from its
 * public fields. Create it through the factory method, which connects the toolbar and the wheel.
 */
#pragma once
#include <memory>
#include <vector>

#include "HttpKit/Insurance/KXCICityInfo.h"
#include "HttpKit/Insurance/KXCIGetCityListReq.h"
#include "kit/widgets/BottomSheet.h"
#include "platform/ui/PickerView.h"

class KXCICityPickerView;

class KXCICityPickerViewDelegate {
public:
    virtual ~KXCICityPickerViewDelegate() = default;
    // Both callbacks have empty bodies, so a delegate implements only what it needs.
    virtual void pickerCancel() {}
    virtual void selectComplete(KXCICityPickerView& picker) {}
};

// The province, city and district sheet "选择城市", filled level by level from the insurer's region
// list; the choices stay between showings.
class KXCICityPickerView : public BottomSheet, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    static std::shared_ptr<KXCICityPickerView> createWithFrame(const gfx::Rect& frame = {});
    KXCICityPickerView();
    ~KXCICityPickerView() override;

    // Not owned by the sheet; if the delegate is gone, the sheet simply closes.
    std::weak_ptr<KXCICityPickerViewDelegate> delegate;
    void setDelegate(const std::weak_ptr<KXCICityPickerViewDelegate>& d) { delegate = d; }
    // Null means nothing is chosen at that level. A city belongs to the chosen province and a
    // district to the chosen city, so changing an upper one has to reset those below.
    std::shared_ptr<KXCICityInfo> provinceInfo, cityInfo, areaInfo;
    std::vector<std::shared_ptr<KXCICityInfo>> provinceArray, cityArray, areaArray;
    // Set only while a level is loading; replies are matched against it.
    std::shared_ptr<KXCIGetCityListReq> cityRequest;

    const std::shared_ptr<ui::PickerView>& pickerView() const { return pickerView_; }
    // Derived from being attached to a parent view, so there is no separate flag to keep in step.
    bool isShowing() const { return superview() != nullptr; }

    void showWithAnimation(bool animated);
    void dismissWithAnimation(bool animated);
    // Loads the level under the deepest choice (the provinces when nothing is chosen).
    void loadCityInfo();

    void cancel() override;
    void editDone() override;

    int numberOfComponentsInPickerView(ui::PickerView&) override { return 3; }
    int numberOfRowsInComponent(ui::PickerView&, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView&, int row, int component) override;
    double rowHeightForComponent(ui::PickerView&, int) override { return 40; }
    void didSelectRow(ui::PickerView&, int row, int component) override;

private:
    void received(const std::vector<std::shared_ptr<KXCICityInfo>>& list);
    const std::vector<std::shared_ptr<KXCICityInfo>>& column(int component) const;
    std::shared_ptr<ui::PickerView> pickerView_;
};

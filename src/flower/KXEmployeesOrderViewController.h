#pragma once
#include <memory>

#include "HttpKit/Member/KXEmployee.h"
#include "flower/KXEmployeeFilghtOrderView.h"
#include "flower/KXEmployeeFlowersOrderView.h"
#include "flower/KXEmployeeHotelOrderView.h"
#include "kit/KXMallViewBaseController.h"

namespace ui {
class SegmentedControl;
}

// "%@的订单": an enterprise account's view of one employee's flight, hotel and flower orders.
class KXEmployeesOrderViewController : public KXMallViewBaseController {
    FND_CREATE(KXEmployeesOrderViewController)
public:
    KXEmployeesOrderViewController() = default;
    KXEmployee employee;
    std::shared_ptr<ui::SegmentedControl> segmentedControl;
    std::shared_ptr<ui::View> indicator;

    void setEmployee(const KXEmployee& e) { employee = e; }
    void loadView() override;
    void viewDidLoad() override;
    void segmentedControlChangedValue(ui::SegmentedControl& control);

    // Made on first use and kept: a hidden tab keeps its rows and paging.
    const std::shared_ptr<KXEmployeeFilghtOrderView>& flightOrderView();
    const std::shared_ptr<KXEmployeeHotelOrderView>& hotelOrderView();
    const std::shared_ptr<KXEmployeeFlowersOrderView>& flowersOrderView();

private:
    gfx::Rect tabFrame() const;
    // Gives a new tab its employee and asks its first page.
    void start(EmployeeOrderTabView& tab);
    std::shared_ptr<KXEmployeeFilghtOrderView> flightView_;
    std::shared_ptr<KXEmployeeHotelOrderView> hotelView_;
    std::shared_ptr<KXEmployeeFlowersOrderView> flowersView_;
};

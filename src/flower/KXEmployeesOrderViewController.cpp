/*
 * Shows an employee's orders under three tabs, with one tab in the view at a time. viewDidLoad
 * builds the segmented control and indicator and then selects the flight tab; later changes go
 * through segmentedControlChangedValue. That method gets the chosen tab from its accessor, which
 * creates it and starts its first request when needed, then swaps it in for the others. The
 * employee must be set before the view loads, since the title and the first request use it.
 */
#include "flower/KXEmployeesOrderViewController.h"

#include "kit/MainScreen.h"
#include "platform/ui/SegmentedControl.h"

void KXEmployeesOrderViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void KXEmployeesOrderViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = "PageKXEmployeesOrderViewController";
    setTitle(employee.real_name + "的订单");
    double w = view()->bounds().width();
    segmentedControl = ui::SegmentedControl::create(std::vector<std::string>{"机票", "酒店", "鲜花"});
    segmentedControl->setFrame({0, 0, w, 40});
    segmentedControl->tag = 1;
    segmentedControl->setBackgroundColor(gfx::Color::whiteLevel(237 / 255.0));
    segmentedControl->tintColor = gfx::Color::whiteLevel(0.45);
    segmentedControl->selectedTextColor = gfx::Color::white();
    segmentedControl->testId = "employeeOrders.tabs";
    segmentedControl->setSelectedSegmentIndex(0);
    // The handler holds the controller weakly: the controller owns the control, and a strong
    // capture would keep both alive in a cycle.
    segmentedControl->addTarget(
        weakSelf<KXEmployeesOrderViewController>(),
        [weak = weakSelf<KXEmployeesOrderViewController>()](ui::Control& c) {
            if (auto self = weak.lock()) self->segmentedControlChangedValue(static_cast<ui::SegmentedControl&>(c));
        },
        ui::ControlEvent::ValueChanged);
    view()->addSubview(segmentedControl);
    indicator = ui::View::create(gfx::Rect{0, 36, w / 3, 4});
    indicator->setBackgroundColor(gfx::Color::rgb255(226, 60, 60));
    view()->addSubview(indicator);
    segmentedControlChangedValue(*segmentedControl);
}

gfx::Rect KXEmployeesOrderViewController::tabFrame() const {
    auto screen = MainScreen::bounds();
    // Starts under the 40-point control and ends with the view: on a 667-point screen the view is
    // 603 high and the tab takes 563 from 40.
    return {0, 40, screen.width(), screen.height() - 104};
}

void KXEmployeesOrderViewController::start(EmployeeOrderTabView& tab) {
    // The employee goes in first, because makeRequest reads its user_id when the reload asks for a
    // page.
    tab.setEmployee(employee);
    tab.relaodData();
}

const std::shared_ptr<KXEmployeeFilghtOrderView>& KXEmployeesOrderViewController::flightOrderView() {
    if (!flightView_) {
        flightView_ = KXEmployeeFilghtOrderView::createWithFrame(tabFrame());
        start(*flightView_);
    }
    return flightView_;
}

const std::shared_ptr<KXEmployeeHotelOrderView>& KXEmployeesOrderViewController::hotelOrderView() {
    if (!hotelView_) {
        hotelView_ = KXEmployeeHotelOrderView::createWithFrame(tabFrame());
        start(*hotelView_);
    }
    return hotelView_;
}

const std::shared_ptr<KXEmployeeFlowersOrderView>& KXEmployeesOrderViewController::flowersOrderView() {
    if (!flowersView_) {
        flowersView_ = KXEmployeeFlowersOrderView::createWithFrame(tabFrame());
        start(*flowersView_);
    }
    return flowersView_;
}

void KXEmployeesOrderViewController::segmentedControlChangedValue(ui::SegmentedControl& control) {
    int index = control.selectedSegmentIndex();
    if (index < 0 || index > 2) return;
    std::shared_ptr<ui::View> chosen = index == 0   ? std::static_pointer_cast<ui::View>(flightOrderView())
                                       : index == 1 ? std::static_pointer_cast<ui::View>(hotelOrderView())
                                                    : std::static_pointer_cast<ui::View>(flowersOrderView());
    // Uses the fields, not the accessors, which would create and load tabs the user has not
    // opened.
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{flightView_, hotelView_, flowersView_})
        if (v && v != chosen) v->removeFromSuperview();
    if (!chosen->superview()) view()->addSubview(chosen);
    double w = view()->bounds().width();
    // On a 375-point view, index 1 puts the bar at 125, 125 wide.
    indicator->setFrame({w / 3 * index, 36, w / 3, 4});
    // A tab just added lies in front, so the bar is raised again.
    view()->bringSubviewToFront(indicator.get());
}

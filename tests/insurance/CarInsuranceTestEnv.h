#pragma once
#include <memory>
#include <string>

#include "insurance/KXCIBaseInfoViewController.h"
#include "insurance/KXCICityPickerView.h"
#include "insurance/KXCIFillCarInfoViewController.h"
#include "insurance/KXCIQuoteViewController.h"
#include "insurance/Screens.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"
#include "support/AppTestEnv.h"

// The car-insurance screens' fixture: a signed-in member on a navigation stack, the insurance
// screens registered by name, and the steps a member takes through the forms.
class CarInsuranceTestEnv : public AppTestEnv {
protected:
    static constexpr const char* kMember = "100862";
    static constexpr const char* kInputListPath = "/insurance/car/getCarInfoInputList.action";
    static constexpr const char* kRegionPath = "/insurance/car/getRegionList.action";
    static constexpr const char* kModelPath = "/insurance/car/queryCarTypeList.action";
    static constexpr const char* kQuotePath = "/insurance/car/queryInsuranceTypeInputList.action";
    static constexpr const char* kCalculatePath = "//insurance/car/calculateInsuranceFee.action";

    void SetUp() override {
        AppTestEnv::SetUp();
        signIn(kMember);
        registerInsuranceScreens();
    }

    // The basic information form on top of a root screen.
    std::shared_ptr<KXCIBaseInfoViewController> openBaseInfo() {
        show(KXMallViewBaseController::create());
        auto form = KXCIBaseInfoViewController::create();
        nav->pushViewController(form, false);
        driver().wait(0.5);
        return form;
    }
    std::shared_ptr<KXCICityPickerView> picker() {
        auto form = top<KXCIBaseInfoViewController>();
        return form ? form->cityPicker : nullptr;
    }
    // Opens the region sheet and waits until the levels it loads have come.
    std::shared_ptr<KXCICityPickerView> openCityPicker(size_t levels) {
        size_t before = requestCount(kRegionPath);
        EXPECT_TRUE(tapId("ci.cityRow"));
        EXPECT_TRUE(until([&] { return requestCount(kRegionPath) >= before + levels && loadingDone(); }));
        driver().wait(0.5);
        return picker();
    }
    void pickerDone() {
        auto p = picker();
        ASSERT_TRUE(p);
        ASSERT_TRUE(driver().tap(*p->doneButton()));
        driver().wait(0.5);
    }
    // Turns a column of the region sheet as a person does and waits for the levels below.
    void turn(int component, int row, size_t levels) {
        size_t before = requestCount(kRegionPath);
        ASSERT_TRUE(driver().pickRow(*picker()->pickerView(), row, component));
        ASSERT_TRUE(until([&] { return requestCount(kRegionPath) >= before + levels && loadingDone(); }));
        driver().wait(0.3);
    }
    // 广东省深圳市福田区, then the owner's data as typed.
    void fillOwner(const std::string& plate = "粤B12345") {
        openCityPicker(3);
        pickerDone();
        if (!plate.empty()) fill("请输入车牌号", plate);
        fill("请输入车主姓名", "张伟");
        fill("请输入联系人手机号", "13800138000");
        fill("请输入身份证号码", "11010519491231002X");
        fill("请输入邮箱", "zhangwei@example.com");
        dismissKeyboard();
    }
    // A tap on the form away from the fields puts the keyboard away, as it would cover the button.
    void dismissKeyboard() {
        EXPECT_TRUE(tapText("车主姓名:"));
        driver().wait(0.5);
    }
    // Submits the basic form and waits for the vehicle form.
    std::shared_ptr<KXCIFillCarInfoViewController> submitOwner() {
        EXPECT_TRUE(tapId("ci.baseNext"));
        EXPECT_TRUE(untilSettled([&] { return top<KXCIFillCarInfoViewController>() != nullptr; }));
        return top<KXCIFillCarInfoViewController>();
    }
    // The vehicle inputs filled as a member would, the model chosen from the search.
    void fillVehicle(const std::shared_ptr<KXCIFillCarInfoViewController>& form) {
        for (const auto& input : form->carInfoAllList) {
            if (input->hasName("vehicleFrameNo")) input->value = "LSVAU033512345678";
            if (input->hasName("engineNo")) input->value = "CSS123456";
            if (input->hasName("seats")) input->value = "5";
            if (input->hasName("firstRegisterDate")) input->value = "2024-03-18";
            if (input->hasName("vehicleModelName")) input->value = "大众朗逸 1.6L 自动 舒适版 2014款";
            if (input->hasName("vehicleId")) input->value = "SVW7167B";
        }
        form->tableView->reloadData();
        driver().wait(0.3);
    }
    // From an empty stack to the quote screen's first answer (the additional inputs).
    std::shared_ptr<KXCIQuoteViewController> openQuote() {
        openBaseInfo();
        fillOwner();
        auto form = submitOwner();
        if (!form) return nullptr;
        fillVehicle(form);
        EXPECT_TRUE(tapId("ci.vehicleNext"));
        EXPECT_TRUE(untilSettled([&] { return top<KXCIQuoteViewController>() != nullptr; }));
        return top<KXCIQuoteViewController>();
    }
    bool shows(const std::string& text) { return driver().drawnTextFault(text).empty(); }
    // The business data of the last request to a path.
    nlohmann::ordered_json sentData(const std::string& path) {
        auto r = server->lastRequest(path);
        return r ? r->data : nlohmann::ordered_json("<no request>");
    }
    // The button's current title.
    static std::string titleOf(const ui::Button& b) {
        return b.titleForState(ui::ControlStateBit::Normal).value_or("");
    }
};

#include "local/merchant/BusinessMapViewController.h"

#include "local/merchant/BusinessDetailViewController.h"
#include "local/merchant/LocalCityManager.h"
#include "local/merchant/SelectCityViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

void BusinessMapViewController::viewDidLoad() {
    PlaceholderScreen::viewDidLoad();
    const double w = view()->bounds().width();
    merchantField = ui::TextField::create(gfx::Rect{20, 60, w - 140, 36});
    merchantField->setPlaceholder("商户编号");
    merchantField->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    merchantField->testId = "localentry.merchant";
    view()->addSubview(merchantField);
    auto open = ui::Button::createWithType(ui::ButtonType::System);
    open->setFrame({w - 110, 60, 90, 36});
    open->setTitleForState(std::string("查看商家"), ui::ControlStateBit::Normal);
    open->testId = "localentry.open";
    std::weak_ptr<BusinessMapViewController> weak = weakSelf<BusinessMapViewController>();
    open->addTarget(
        weak,
        [weak](ui::Control&) {
            if (auto me = weak.lock()) me->openMerchant();
        },
        ui::ControlEvent::TouchUpInside);
    view()->addSubview(open);
    cityLabel = ui::Label::create(gfx::Rect{20, 110, w - 140, 36});
    cityLabel->setFont(gfx::Font::system(15));
    view()->addSubview(cityLabel);
    auto city = ui::Button::createWithType(ui::ButtonType::System);
    city->setFrame({w - 110, 110, 90, 36});
    city->setTitleForState(std::string("选择城市"), ui::ControlStateBit::Normal);
    city->testId = "localentry.city";
    city->addTarget(
        weak,
        [weak](ui::Control&) {
            if (auto me = weak.lock()) me->openCityChoice();
        },
        ui::ControlEvent::TouchUpInside);
    view()->addSubview(city);
}

void BusinessMapViewController::viewWillAppear(bool animated) {
    PlaceholderScreen::viewWillAppear(animated);
    if (auto b = baseViewController.lock()) b->setTabbarShow(true);
    if (isNormalLeakViewController) {
        isNormalLeakViewController = false;
        if (auto b = baseViewController.lock()) b->setCurrentSelectIndex(2);
    }
    if (auto nav = std::dynamic_pointer_cast<KXNavigationController>(navigationController())) nav->setEnableSwip(false);
    if (cityLabel) cityLabel->setText("当前城市：" + LocalCityManager::sharedManager().city().value_or("深圳"));
}

void BusinessMapViewController::viewWillDisappear(bool animated) {
    PlaceholderScreen::viewWillDisappear(animated);
    if (auto nav = std::dynamic_pointer_cast<KXNavigationController>(navigationController())) nav->setEnableSwip(true);
}

void BusinessMapViewController::openMerchant() {
    if (!merchantField || merchantField->text().empty()) return;
    openedMerchant = std::make_shared<BusinessListInfo>();
    openedMerchant->MerId = merchantField->text();
    auto detail = BusinessDetailViewController::create();
    detail->setBusinessInfo(openedMerchant);
    if (auto b = baseViewController.lock()) b->setTabbarShow(false);
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}

void BusinessMapViewController::openCityChoice() {
    auto picker = SelectCityViewController::create();
    picker->currentCity = LocalCityManager::sharedManager().city().value_or("深圳");
    picker->callback = [](const std::string& name) { LocalCityManager::sharedManager().setCity(name); };
    if (auto b = baseViewController.lock()) b->setTabbarShow(false);
    if (auto nav = navigationController()) nav->pushViewController(picker, true);
}

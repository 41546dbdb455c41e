/*
 * Shows a single text field in a one-row table with a save button below it, and returns the typed
 * text through handler. Text travels from the field to result when editing ends, and from result
 * to handler when the user saves. The table is fed by the controller itself, which keeps the one
 * cell it builds. Whoever opens the form sets title and handler before pushing it, because the
 * title also becomes the placeholder.
 */
#include "insurance/KXInsuranceFillingInfoController.h"

#include "account/KXLoginV2TextCell.h"
#include "kit/MainScreen.h"
#include "kit/widgets/UITextFieldEx.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"

void KXInsuranceFillingInfoController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::whiteLevel(0.91));
    setView(v);
}

void KXInsuranceFillingInfoController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    auto v = view();
    double W = v->bounds().width();
    auto weak = weakSelf<KXInsuranceFillingInfoController>();
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setTableHeaderView(ui::View::create(gfx::Rect{0, 0, W, 10}));
    auto footer = ui::View::create(gfx::Rect{0, 0, W, 110});
    auto save = ui::Button::createWithType(ui::ButtonType::Custom);
    save->setFrame({24, 15, W - 48, 44});
    save->setBackgroundImageForState(gfx::imageNamed("btn_login_new").stretchable(3, 5), ui::ControlStateBit::Normal);
    save->setBackgroundImageForState(gfx::imageNamed("btn_login_new_disable").stretchable(3, 5),
                                     ui::ControlStateBit::Disabled);
    save->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    save->setTitleForState(std::string("保存"), ui::ControlStateBit::Normal);
    save->testId = "renewal.save";
    save->addTarget(
        weak,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->saveAction();
        },
        ui::ControlEvent::TouchUpInside);
    footer->addSubview(save);
    tableView->setTableFooterView(footer);
    tableView->setDataSource(weak);
    tableView->setDelegate(weak);
    v->addSubview(tableView);
}

std::shared_ptr<ui::TableViewCell> KXInsuranceFillingInfoController::cellForRowAtIndexPath(ui::TableView&,
                                                                                           const ui::IndexPath&) {
    // Built once and held by the controller, so the field keeps its delegate and settings over
    // reloads.
    if (!textCell) {
        textCell = KXLoginV2TextCell::create("phoneCell");
        textCell->selectionStyle = ui::TableViewCellSelectionStyle::None;
        textCell->textField->returnKeyType = ui::ReturnKeyType::Next;
        textCell->textField->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
        textCell->textField->tag = 101;
        textCell->textField->setPlaceholder(title());
        textCell->textField->delegate = weakSelf<KXInsuranceFillingInfoController>();
        textCell->textField->testId = "renewal.field";
    }
    // A reload puts the last committed text back, so whatever is still being typed must first
    // reach result through textFieldDidEndEditing.
    textCell->textField->setText(result);
    return textCell;
}

void KXInsuranceFillingInfoController::textFieldDidBeginEditing(ui::TextField& field) {
    if (auto* ex = dynamic_cast<UITextFieldEx*>(&field)) ex->setIsActive(true);
}

void KXInsuranceFillingInfoController::textFieldDidEndEditing(ui::TextField& field) {
    if (auto* ex = dynamic_cast<UITextFieldEx*>(&field)) ex->setIsActive(false);
    result = field.text();
}

void KXInsuranceFillingInfoController::saveAction() {
    // Must come before the check: ending the edit is what makes textFieldDidEndEditing copy the
    // field into result. Without it, text typed just before the tap would be missed.
    view()->endEditing(true);
    if (result.empty()) {
        ui::AlertView::createWith("提示", "请输入正确的信息", {}, std::string("确定"))->show();
        return;
    }
    // With no handler there is nobody to take the text, so the form stays open.
    if (!handler) return;
    // Called before the pop, so the page underneath already holds the new text when it slides back
    // into view.
    handler(result);
    if (auto nav = navigationController()) nav->popViewController(true);
}

/*
 * Shows one order as a table of two sections, the insured person and then the vehicle, each with a
 * title row and four caption and value rows. The table asks this controller for cells and heights,
 * and both answers take their texts from detailRow, so a row is measured with the same words it
 * displays. The order is read whenever the table asks and nothing here reloads the table, so it
 * has to be set before the rows are first built.
 */
#include "insurance/KXCIOrderDetailViewController.h"

#include <algorithm>

#include "insurance/KXCITableViewConfirmDetailCell.h"
#include "insurance/KXCITableViewConfirmExpandCell.h"
#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXCIOrderDetailViewController::KXCIOrderDetailViewController() {
    pageName = "PageKXCIOrderDetailViewController";
    setTitle("投保确认");
}

void KXCIOrderDetailViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::whiteLevel(0.97));
    setView(v);
}

void KXCIOrderDetailViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    // The controller owns the table, so the table gets only a weak reference back; a strong one
    // would keep both alive.
    auto weak = weakSelf<KXCIOrderDetailViewController>();
    tableView = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Plain);
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->allowsSelection = false;
    // Both identifiers are registered before the data source is set, because cellForRowAtIndexPath
    // relies on the dequeue giving a cell of the matching class.
    tableView->registerCell(KXCITableViewConfirmExpandCell::kReuseIdentifier,
                            [] { return KXCITableViewConfirmExpandCell::create(); });
    tableView->registerCell(KXCITableViewConfirmDetailCell::kReuseIdentifier,
                            [] { return KXCITableViewConfirmDetailCell::create(); });
    tableView->setDataSource(weak);
    tableView->setDelegate(weak);
    tableView->testId = "ci.orderDetail";
    view()->addSubview(tableView);
}

std::shared_ptr<ui::View> KXCIOrderDetailViewController::viewForHeaderInSection(ui::TableView&, int) {
    double W = view()->bounds().width();
    auto header = ui::View::create(gfx::Rect{0, 0, W, 5});
    auto line = ui::ImageView::create(gfx::imageNamed("line_cell_top").stretchable(2, 0));
    // The line fills the last point of the 5 high header (4 to 5), so it touches the top of the
    // title row.
    line->setFrame({0, 4, W, 1});
    header->addSubview(line);
    return header;
}

std::shared_ptr<ui::TableViewCell> KXCIOrderDetailViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                        const ui::IndexPath& ip) {
    // Row 0 is the title of its section and rows 1 to 4 are details.
    if (ip.row == 0) {
        auto cell = std::dynamic_pointer_cast<KXCITableViewConfirmExpandCell>(
            table.dequeueReusableCell(KXCITableViewConfirmExpandCell::kReuseIdentifier));
        cell->nameLab->setText(ip.section == 0 ? "被保人信息" : "车辆信息");
        cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<KXCITableViewConfirmDetailCell>(
        table.dequeueReusableCell(KXCITableViewConfirmDetailCell::kReuseIdentifier));
    auto [caption, value] = detailRow(ip);
    cell->show(caption, value);
    return cell;
}

double KXCIOrderDetailViewController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (ip.row == 0) return 55;
    // Measured from the row's own texts and the table's width, so the height follows the value
    // that cellForRowAtIndexPath will show.
    auto [caption, value] = detailRow(ip);
    return KXCITableViewConfirmDetailCell::heightFor(caption, value, table.bounds().width());
}

std::pair<std::string, std::string> KXCIOrderDetailViewController::detailRow(const ui::IndexPath& ip) const {
    std::string value;
    // Rows 1 to 4 become indexes 0 to 3. The clamp keeps other rows inside the arrays: row 0 gives
    // -1 and then 0, row 9 gives 8 and then 3.
    int i = std::clamp(ip.row - 1, 0, 3);
    if (ip.section == 0) {
        static const char* const kInsuredCaptions[] = {"姓名:", "手机号:", "证件类型:", "证件号码:"};
        // Without an order or a person the captions still appear, with empty values beside them.
        auto person = order ? order->insuredInfo : nullptr;
        // The document type is a fixed text, not read from the order, so it appears even when
        // there is no person.
        if (i == 2) value = "身份证";
        if (person && i == 0) value = person->name.value_or("");
        if (person && i == 1) value = person->mobilephone.value_or("");
        if (person && i == 3) value = person->idCardNo.value_or("");
        return {kInsuredCaptions[i], value};
    }
    static const char* const kCarCaptions[] = {"车牌号:", "登记日期:", "发动机号:", "厂牌型号:"};
    auto car = order ? order->carInfo : nullptr;
    if (car) {
        // The fields stand in the order of kCarCaptions, and the two must change together: row 3
        // gives i = 2, which pairs "发动机号:" with engineNo. The array is built only when there is a
        // car, as it points into that object.
        const std::optional<std::string>* values[] = {&car->licenseNo, &car->firstRegisterDate, &car->engineNo,
                                                      &car->vehicleModelName};
        value = values[i]->value_or("");
    }
    return {kCarCaptions[i], value};
}

#pragma once
#include <memory>
#include <string>

#include "HttpKit/Local/KXBilliardsCity.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

// A price-choice row of the table order payment: its text and its choice mark on the right.
class KXPayTypeTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseId = "PayTypeID";
    explicit KXPayTypeTableViewCell(std::string reuseIdentifier = kReuseId);
    static std::shared_ptr<KXPayTypeTableViewCell> initPayTypeTableView(ui::TableView& tableView);

    std::shared_ptr<KXBilliardsCity> billCity;
    std::shared_ptr<ui::Label> typeLable;
    std::shared_ptr<ui::ImageView> selectImg;

    // Fills the row the first time only.
    void setBillCity(const std::shared_ptr<KXBilliardsCity>& item);
    void layoutSubviews() override;
};

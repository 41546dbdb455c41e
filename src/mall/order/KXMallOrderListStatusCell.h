#pragma once
#include <memory>
#include <optional>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

// The first row of an order in the mall order list: the shop icon, "主订单号：…" and the server's
// status text on the right.
class KXMallOrderListStatusCell : public KXBaseLineCell {
public:
    explicit KXMallOrderListStatusCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXMallOrderListStatusCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXMallOrderListStatusCell>(std::move(reuseIdentifier));
    }
    const std::optional<std::string>& mainOrderTitle() const { return mainOrderTitle_; }
    const std::optional<std::string>& statusDesc() const { return statusDesc_; }
    void setMainOrderTitle(const std::optional<std::string>& code);
    void setStatusDesc(const std::optional<std::string>& text);
    void layoutSubviews() override;

private:
    std::optional<std::string> mainOrderTitle_, statusDesc_;
    bool titleSet_ = false, statusSet_ = false;
};

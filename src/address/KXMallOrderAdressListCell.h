/*
 * Pairs a table row for one address with the interface it reports button taps to; each callback
 * receives the cell, and the receiver takes the address from its addressInfo.
 */
#pragma once
#include <memory>

#include "HttpKit/User/KXAddressInfo.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Button;
class Label;
}  // namespace ui
class KXMallOrderAdressListCell;

class KXMallOrderAddressListCellDelegate {
public:
    virtual ~KXMallOrderAddressListCellDelegate() = default;
    // The empty bodies let a receiver override only the taps it handles.
    virtual void addressCellDidClickEdit(KXMallOrderAdressListCell& cell) {}
    virtual void addressCellDidClickDelete(KXMallOrderAdressListCell& cell) {}
    virtual void addressCellDidClickDefaultBtn(KXMallOrderAdressListCell& cell) {}
};

// One address of the address book: receiver, phone, full address, and "设为默认", "删除", "编辑".
class KXMallOrderAdressListCell : public KXBaseLineCell {
public:
    explicit KXMallOrderAdressListCell(const std::string& reuseIdentifier);
    std::shared_ptr<ui::Label> nameLab, numLab, adressLab;
    std::shared_ptr<KXAddressInfo> addressInfo;
    // Looked up at each tap; once the receiver is gone, the tap does nothing.
    std::weak_ptr<KXMallOrderAddressListCellDelegate> delegate;
    std::shared_ptr<ui::Button> defaultBtn, deleteBtn, editBtn;

    void setAddressInfo(const std::shared_ptr<KXAddressInfo>& info);

private:
    void wire();
    bool wired_ = false;
};

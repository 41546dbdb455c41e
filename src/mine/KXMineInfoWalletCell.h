/*
 * Declares a wallet row for a table and the interface through which it reports taps on its two
 * buttons. Create the cell first, then set its delegate and its two texts.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TableViewCell.h"

class KXImageButton;

class KXMineInfoWalletCellDelegate {
public:
    virtual ~KXMineInfoWalletCellDelegate() = default;
    virtual void didClickBalanceButton() = 0;
    virtual void didClickPointsButton() = 0;
};

// The mine tab's wallet row: the cash coupons and the balance, each a button.
class KXMineInfoWalletCell : public ui::TableViewCell {
public:
    explicit KXMineInfoWalletCell(std::string reuseIdentifier = "pocketCell");
    // The constructor alone leaves both buttons null, and the setters dereference them. Setup runs
    // here because it needs a weak pointer to a cell already owned by a shared_ptr.
    static std::shared_ptr<KXMineInfoWalletCell> create(std::string reuseIdentifier = "pocketCell") {
        auto c = std::make_shared<KXMineInfoWalletCell>(std::move(reuseIdentifier));
        c->setUp();
        return c;
    }

    std::shared_ptr<KXImageButton> balanceBtn, pointBtn;
    std::weak_ptr<KXMineInfoWalletCellDelegate> delegate;
    std::optional<std::string> virtualBalance, cashBalance;

    void setVirtualBalance(const std::optional<std::string>& text);
    void setCashBalance(const std::optional<std::string>& text);
    void balanceAction();
    void pointsAction();

private:
    void setUp();
};

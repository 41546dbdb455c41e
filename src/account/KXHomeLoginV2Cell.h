#pragma once
#include <memory>
#include <string>

#include "account/KXLoginV2TextCell.h"
#include "platform/ui/AlertView.h"

class KXGetWebLinkRequest;
class KXGetRandomInviteCodeRequest;
namespace ui {
class Button;
}

// The invitation-code row: a bordered text row with a help button that
// explains the code and offers a random one from the server.
class KXHomeLoginV2Cell : public KXLoginV2TextCell, public ui::AlertViewDelegate {
public:
    KXHomeLoginV2Cell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~KXHomeLoginV2Cell() override;
    static std::shared_ptr<KXHomeLoginV2Cell> create(const std::string& reuseIdentifier) {
        return std::make_shared<KXHomeLoginV2Cell>(ui::TableViewCellStyle::Default, reuseIdentifier);
    }

    std::shared_ptr<ui::Button> helpButton;
    std::shared_ptr<KXGetWebLinkRequest> linkRequest;
    std::shared_ptr<KXGetRandomInviteCodeRequest> randomRequest;

    void btnClick();
    void getRandomInviteCode();
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;

    static constexpr const char* kHelpTitle = "邀请码是加入锦葵坊的凭证";
};

#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/TableViewCell.h"

class KXUserInfo;
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class KXMineInfoHeadCellDelegate {
public:
    virtual ~KXMineInfoHeadCellDelegate() = default;
    virtual void headCellDidClickWithMenuType(int64_t tag) {}
    virtual void headCellDidClickLogin() {}
    virtual void headCellDidClickPhoto() {}
    virtual void headCellDidClickUserName() {}
};

// The mine tab's member header: sign-in button while signed out; avatar, greeting, level and
// real-name badges and the member menu while signed in.
class KXMineInfoHeadCell : public ui::TableViewCell {
public:
    explicit KXMineInfoHeadCell(std::string reuseIdentifier = "headCell");
    static std::shared_ptr<KXMineInfoHeadCell> create(std::string reuseIdentifier = "headCell") {
        auto c = std::make_shared<KXMineInfoHeadCell>(std::move(reuseIdentifier));
        c->awakeFromNib();
        return c;
    }

    static constexpr double kHeight = 145;

    bool isLogin() const { return isLogin_; }
    void setIsLogin(bool isLogin);
    const std::shared_ptr<KXUserInfo>& userinfo() const { return userinfo_; }
    void setUserinfo(const std::shared_ptr<KXUserInfo>& info);
    std::weak_ptr<KXMineInfoHeadCellDelegate> delegate;

    std::shared_ptr<ui::Label> nameLab, pointLab;
    std::shared_ptr<ui::ImageView> photoV, photoBgV, levelIcon, levelIconTwo, levelIconThree, card;
    std::shared_ptr<ui::ImageView> headBackground;
    std::shared_ptr<ui::Button> loginBtn;
    std::shared_ptr<ui::View> menuView;

    // The menu's tags for a member record, by level, type and the "reviewed" flag.
    static std::vector<int64_t> menuTags(const KXUserInfo& info);

    void btnAction(ui::Button& sender);
    void loginAction();
    void photoAction();
    void nameAction();

private:
    void awakeFromNib();
    void layOut();
    bool isLogin_ = false;
    std::shared_ptr<KXUserInfo> userinfo_;
};

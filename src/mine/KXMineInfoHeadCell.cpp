#include "mine/KXMineInfoHeadCell.h"

#include "core/Constants.h"
#include "core/KXImageInfo.h"
#include "core/KXUserInfo.h"
#include "kit/MainScreen.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {
struct MenuEntry {
    int64_t tag;
    const char* title;
    const char* image;
};
constexpr MenuEntry kMenu[] = {{1000, "我的名片", "icon_mingpian"},
                               {1001, "会员续费", "icon_xubao"},
                               {1002, "会员权益", "icon_fuli"},
                               {1003, "升级会员", "icon_upgrade"},
                               {1004, "我的员工", "icon_yuangong"}};
constexpr double kMenuHeight = 40;

bool filled(const std::optional<std::string>& s) { return s && !s->empty(); }
}  // namespace

KXMineInfoHeadCell::KXMineInfoHeadCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

void KXMineInfoHeadCell::awakeFromNib() {
    double w = MainScreen::bounds().width();
    setFrame({0, 0, w, kHeight});
    auto content = contentView();
    // The red ground stays in both looks: the sign-in button is drawn white on it, and the member
    // menu covers its foot while signed in.
    headBackground = ui::ImageView::create(gfx::imageNamed("mine_head_bg").stretchable(2, 2));
    headBackground->setFrame({0, 0, w, kHeight});
    content->addSubview(headBackground);
    // A pale ring behind the avatar.
    photoBgV = ui::ImageView::create(gfx::Rect{14, 16, 72, 72});
    photoBgV->setBackgroundColor(gfx::Color::white().withAlpha(0.35));
    photoBgV->setCornerRadius(36);
    photoBgV->setClipsToBounds(true);
    content->addSubview(photoBgV);
    photoV = ui::ImageView::create(gfx::imageNamed("mine_default"));
    photoV->setFrame({18, 20, 64, 64});
    photoV->testId = "mine-avatar";
    content->addSubview(photoV);
    nameLab = ui::Label::create(gfx::Rect{96, 26, w - 110, 22});
    nameLab->setFont(gfx::Font::system(16));
    nameLab->setTextColor(gfx::Color::white());
    nameLab->testId = "mine-greeting";
    // One line beside the photo: a nickname longer than it ends in "…".
    nameLab->truncatesOnPurpose = true;
    content->addSubview(nameLab);
    pointLab = ui::Label::create(gfx::Rect{96, 80, w - 110, 0});
    content->addSubview(pointLab);
    levelIcon = ui::ImageView::create(gfx::Rect{96, 56, 20, 20});
    levelIconTwo = ui::ImageView::create(gfx::Rect{120, 56, 20, 20});
    levelIconThree = ui::ImageView::create(gfx::imageNamed("mineLevel_gray"));
    levelIconThree->setFrame({144, 56, 20, 20});
    card = ui::ImageView::create(gfx::Rect{172, 58, 46, 16});
    for (const auto& v : {levelIcon, levelIconTwo, levelIconThree, card}) content->addSubview(v);
    menuView = ui::View::create(gfx::Rect{0, kHeight - kMenuHeight, w, kMenuHeight});
    menuView->setBackgroundColor(gfx::Color::whiteLevel(0.9));
    content->addSubview(menuView);
    loginBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    loginBtn->setFrame({(w - 120) / 2, (kHeight - 36) / 2, 120, 36});
    loginBtn->setTitleForState(std::string("登录/注册"), ui::ControlStateBit::Normal);
    loginBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    loginBtn->setFont(gfx::Font::system(16));
    loginBtn->testId = "mine-login";
    auto weak = weakSelf<KXMineInfoHeadCell>();
    loginBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->loginAction();
    });
    content->addSubview(loginBtn);

    // As the designed cell starts.
    pointLab->setText("");
    loginBtn->setBackgroundImageForState(gfx::imageNamed("mine_login").stretchable(10, 10),
                                         ui::ControlStateBit::Normal);
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    auto photoTap = ui::TapGestureRecognizer::create();
    photoTap->addAction([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->photoAction();
    });
    photoV->addGestureRecognizer(photoTap);
    photoV->userInteractionEnabled = true;
    auto nameTap = ui::TapGestureRecognizer::create();
    nameTap->addAction([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->nameAction();
    });
    nameLab->addGestureRecognizer(nameTap);
    nameLab->userInteractionEnabled = true;
    photoV->setCornerRadius(photoV->frame().width() / 2);
    photoV->setClipsToBounds(true);
    // The designed cell starts signed out: this shows the signed-in look.
    isLogin_ = false;
    loginBtn->setHidden(false);
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
             photoBgV, photoV, nameLab, pointLab, menuView, levelIcon, levelIconTwo, levelIconThree, card})
        v->setHidden(true);
    setIsLogin(true);
}

void KXMineInfoHeadCell::setIsLogin(bool v) {
    if (v == isLogin_) return;
    isLogin_ = v;
    loginBtn->setHidden(v);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             photoBgV, photoV, nameLab, pointLab, menuView, levelIcon, levelIconTwo, levelIconThree, card})
        view->setHidden(!v);
}

std::vector<int64_t> KXMineInfoHeadCell::menuTags(const KXUserInfo& info) {
    if (info.userLevel == 0) return {1000, 1002, 1003};
    bool reviewed = fnd::UserDefaults::standard().boolean(kReviewed);
    if (info.userType == 0 || info.userType == 21)
        return reviewed ? std::vector<int64_t>{1000, 1001} : std::vector<int64_t>{1000};
    if (info.userType == 2) return reviewed ? std::vector<int64_t>{1000, 1001} : std::vector<int64_t>{};
    return {};
}

void KXMineInfoHeadCell::setUserinfo(const std::shared_ptr<KXUserInfo>& info) {
    if (info == userinfo_) return;
    userinfo_ = info;
    if (!info) {
        menuView->setHidden(true);
        for (const auto& v : {levelIcon, levelIconTwo, levelIconThree}) v->setHidden(true);
        return;
    }
    const std::string& name = filled(info->nickName)   ? *info->nickName
                              : filled(info->realName) ? *info->realName
                                                       : info->mobilePhone.value_or("");
    nameLab->setText("您好，" + name);
    if (info->userLogo)
        ui::ImageLoader::shared().setImage(photoV, info->userLogo->defaultURL(), gfx::imageNamed("mine_default"));

    menuView->setHidden(!isLogin_);
    std::vector<std::shared_ptr<ui::View>> old;
    for (const auto& v : menuView->subviews())
        if (v->tag > 0) old.push_back(v);
    for (const auto& v : old) v->removeFromSuperview();
    auto tags = menuTags(*info);
    double n = static_cast<double>(tags.size());
    double width = (MainScreen::bounds().width() - n - 1) / n;
    auto weak = weakSelf<KXMineInfoHeadCell>();
    for (size_t i = 0; i < tags.size(); ++i) {
        const MenuEntry* entry = nullptr;
        for (const auto& e : kMenu)
            if (e.tag == tags[i]) entry = &e;
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->setFrame({static_cast<double>(i) * (width + 1), 0, width, menuView->bounds().height()});
        b->setBackgroundColor(gfx::Color::white());
        b->setTitleForState(std::string(entry->title), ui::ControlStateBit::Normal);
        b->setTitleColorForState(gfx::Color::whiteLevel(0.2), ui::ControlStateBit::Normal);
        b->setImageForState(gfx::imageNamed(entry->image), ui::ControlStateBit::Normal);
        b->setFont(gfx::Font::system(14));
        b->titleEdgeInsets = {0, 5, 0, 0};
        b->tag = static_cast<int>(tags[i]);
        b->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control& c) {
            if (auto self = weak.lock()) self->btnAction(static_cast<ui::Button&>(c));
        });
        menuView->addSubview(b);
    }

    card->setImage(
        gfx::imageNamed(info->idAuthentication.value_or("") == "1" ? "mine_cardConfirm" : "mine_cardUnConfirm"));
    if (info->userLevel >= 1) {
        levelIcon->setImage(gfx::imageNamed("mineLevel_yellow_on"));
        levelIconTwo->setImage(gfx::imageNamed("mineLevel_white"));
    } else if (info->userLevel == 0) {
        levelIcon->setImage(gfx::imageNamed("mineLevel_yellow"));
        levelIconTwo->setImage(gfx::imageNamed("mineLevel_white_on"));
    } else {
        levelIcon->setImage(gfx::imageNamed("mineLevel_yellow"));
        levelIconTwo->setImage(gfx::imageNamed("mineLevel_white"));
    }
    for (const auto& v : {levelIcon, levelIconTwo, levelIconThree}) v->setHidden(!isLogin_);
}

void KXMineInfoHeadCell::btnAction(ui::Button& sender) {
    if (auto d = delegate.lock()) d->headCellDidClickWithMenuType(sender.tag);
}
void KXMineInfoHeadCell::loginAction() {
    if (auto d = delegate.lock()) d->headCellDidClickLogin();
}
void KXMineInfoHeadCell::photoAction() {
    if (auto d = delegate.lock()) d->headCellDidClickPhoto();
}
void KXMineInfoHeadCell::nameAction() {
    if (auto d = delegate.lock()) d->headCellDidClickUserName();
}

#pragma once
#include <memory>

#include "HttpKit/Cart/KXMallCartShopInfo.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui
class KXMallCartTableHeader;

// What a store header reports; both optional.
class kxMallCartTableHeaderDelegate {
public:
    virtual ~kxMallCartTableHeaderDelegate() = default;
    virtual void cartHeaderDidClickCheckButton(KXMallCartTableHeader& header) {}
    virtual void cartHeaderDidClickEditButton(KXMallCartTableHeader& header) {}
};

// The head of a store in the cart: a tick for the whole store, "name(pieces)" and edit/done.
class KXMallCartTableHeader : public ui::View {
public:
    static std::shared_ptr<KXMallCartTableHeader> initWithFrame(const gfx::Rect& frame);
    explicit KXMallCartTableHeader(const gfx::Rect& frame);

    bool edit = false;
    std::shared_ptr<KXMallCartShopInfo> shopInfo;
    std::weak_ptr<kxMallCartTableHeaderDelegate> delegate;
    int64_t section = 0;
    std::shared_ptr<ui::Button> checkBtn;
    std::shared_ptr<ui::Label> nameLab;
    std::weak_ptr<ui::Button> editBtn;

    void setShopInfo(const std::shared_ptr<KXMallCartShopInfo>& shop);
    void setSection(int64_t s) { section = s; }
    void setEdit(bool value);
    void setDelegate(std::weak_ptr<kxMallCartTableHeaderDelegate> d) { delegate = std::move(d); }
    void layoutSubviews() override;

private:
    void wire();
    bool wired_ = false;
};

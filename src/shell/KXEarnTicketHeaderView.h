#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class LinkLabel;
}

// The invitation line for experience members: one centred line of grey text with its red,
// underlined "立即升级" link.
class KXEarnTicketHeaderView : public ui::View {
    FND_CREATE(KXEarnTicketHeaderView)
public:
    explicit KXEarnTicketHeaderView(const gfx::Rect& frame);
    static constexpr const char* kText = "升级为付费会员即可获得等额现金券 <a href='update'>立即升级</a>";
    std::shared_ptr<ui::LinkLabel> content;
    std::function<void()> didClickUpdate;
    void didSelectLinkWithURL(const std::string& url);
};

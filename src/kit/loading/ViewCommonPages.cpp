/*
 * Manages the views laid over a host: a blank page, a loading animation and a badge. The first two
 * are stored as attachments on the host, so later calls find the same object even when it is out
 * of the view tree; the badge is found again by its tag. Configuring the blank page adds or
 * removes it, beginLoading checks for a visible page before it starts, and endLoading only stops
 * the animation.
 */
#include "kit/loading/ViewCommonPages.h"

#include "core/views/ViewAttachments.h"
#include "core/views/ViewCommon.h"
#include "kit/loading/EaseLoadingView.h"
#include "kit/loading/UIBageView.h"
#include "platform/ui/TableView.h"

namespace {
// The getter and setter of a view must use the same key, or the stored view would not be found.
constexpr const char* kLoadingViewKey = "LoadingViewKey";
constexpr const char* kBlankPageViewKey = "BlankPageViewKey";

// Without a center the badge goes to the top-right corner. The text is known to be non-empty past
// the first check, so viewWithBadgeTip cannot return null below.
void placeBadge(ui::View& host, const std::optional<std::string>& text, const std::optional<gfx::Point>& center) {
    if (!text || text->empty()) {
        removeBadgeTips(host);
        return;
    }
    std::shared_ptr<UIBageView> badge =
        std::dynamic_pointer_cast<UIBageView>(host.viewWithTag(ViewCommonTag::BadgeTip));
    if (badge) {
        badge->setBadgeValue(text);
        // removeBadgeTips hides badges without removing them, so a reused one may still be hidden.
        badge->setHidden(false);
    } else {
        badge = UIBageView::viewWithBadgeTip(text);
        badge->tag = ViewCommonTag::BadgeTip;
        host.addSubview(badge);
    }
    // Read after the value is set, since that resizes the badge and moves it to the origin. In a
    // host 100 wide, a 22 x 22 badge gets its centre at (87, 13), so it ends at x = 98 and starts
    // at y = 2.
    auto s = badge->frame().size;
    badge->setCenter(center ? *center : gfx::Point{host.frame().width() - s.width / 2 - 2, s.height / 2 + 2});
}
}  // namespace

void configBlankPageHasDataHasErrorReloadButtonBlock(ui::View& host, int type, bool hasData,
                                                     const std::optional<fnd::Error>& error,
                                                     EaseBlankPageView::ReloadBlock block) {
    if (hasData) {
        if (auto page = blankPageView(host)) {
            page->setHidden(true);
            // The attachment still holds the page, so the next call without data reuses it.
            page->removeFromSuperview();
        }
        return;
    }
    auto page = blankPageView(host);
    if (!page) {
        page = EaseBlankPageView::create(host.bounds());
        setBlankPageView(host, page);
    }
    page->setHidden(false);
    // Adding again brings it in front.
    host.addSubview(page);
    // hasData is false by now, and only the presence of the error is passed on, not its content.
    page->configWithTypeHasDataHasErrorReloadButtonBlock(type, false, error.has_value(), std::move(block));
}

void beginLoading(ui::View& host) {
    auto container = blankPageContainer(host);
    for (auto& sub : container->subviews())
        if (auto page = std::dynamic_pointer_cast<EaseBlankPageView>(sub); page && !page->isHidden()) return;
    auto lv = loadingView(host);
    if (!lv) {
        lv = EaseLoadingView::create(host.bounds());
        setLoadingView(host, lv);
    }
    host.addSubview(lv);
    // A reused view may have been made for an older size of the host, so its frame is brought up
    // to date on each start.
    lv->setFrame(host.bounds());
    lv->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    lv->startAnimating();
}

void endLoading(ui::View& host) {
    if (auto lv = loadingView(host)) lv->stopAnimating();
}

std::shared_ptr<ui::View> blankPageContainer(ui::View& host) {
    // Searched from the back, so with several table views the one added on top is chosen.
    auto& subs = host.subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (std::dynamic_pointer_cast<ui::TableView>(*it)) return *it;
    return host.self<ui::View>();
}

std::shared_ptr<EaseLoadingView> loadingView(const ui::View& host) {
    return attached<EaseLoadingView>(host, kLoadingViewKey);
}

void setLoadingView(ui::View& host, std::shared_ptr<EaseLoadingView> view) {
    setAttachedObject(host, kLoadingViewKey, std::move(view));
}

std::shared_ptr<EaseBlankPageView> blankPageView(const ui::View& host) {
    return attached<EaseBlankPageView>(host, kBlankPageViewKey);
}

void setBlankPageView(ui::View& host, std::shared_ptr<EaseBlankPageView> view) {
    setAttachedObject(host, kBlankPageViewKey, std::move(view));
}

void addBadgeTipWithCenterPosition(ui::View& host, const std::optional<std::string>& text, gfx::Point center) {
    placeBadge(host, text, center);
}

void addBadgeTip(ui::View& host, const std::optional<std::string>& text) { placeBadge(host, text, std::nullopt); }

void removeBadgeTips(ui::View& host) {
    for (auto& sub : host.subviews())
        if (sub->tag == ViewCommonTag::BadgeTip)
            if (auto badge = std::dynamic_pointer_cast<UIBageView>(sub)) badge->setHidden(true);
}

#pragma once
#include <memory>
#include <optional>
#include <string>

#include "kit/loading/EaseBlankPageView.h"
#include "platform/foundation/Error.h"

class EaseLoadingView;
class UIBageView;

// The state views a host view carries over its content (one blank page and
// one loading view per host, made on first use and kept for the host's
// life) and its badge tips.

// Shows the blank page (made with the host's bounds on first use) when there
// is no data, or takes it away.
void configBlankPageHasDataHasErrorReloadButtonBlock(ui::View& host, int type, bool hasData,
                                                     const std::optional<fnd::Error>& error,
                                                     EaseBlankPageView::ReloadBlock block);
// Shows and starts the loading animation unless a blank page is showing.
void beginLoading(ui::View& host);
void endLoading(ui::View& host);
// The last direct subview that is a table view, else the host itself.
std::shared_ptr<ui::View> blankPageContainer(ui::View& host);

std::shared_ptr<EaseLoadingView> loadingView(const ui::View& host);
void setLoadingView(ui::View& host, std::shared_ptr<EaseLoadingView> view);
std::shared_ptr<EaseBlankPageView> blankPageView(const ui::View& host);
void setBlankPageView(ui::View& host, std::shared_ptr<EaseBlankPageView> view);

// A badge (tag 1000, reused while it exists) centred at the point; an empty
// text hides the badges instead.
void addBadgeTipWithCenterPosition(ui::View& host, const std::optional<std::string>& text, gfx::Point center);
// The same in the top-right corner, 2 points in from both edges.
void addBadgeTip(ui::View& host, const std::optional<std::string>& text);
// Hides (keeps) every direct subview badge tagged 1000.
void removeBadgeTips(ui::View& host);

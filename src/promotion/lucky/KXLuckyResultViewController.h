#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Lucky/KXLuckyRequests.h"
#include "kit/KXMallViewBaseController.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// "抓一把好牌" once the draws are spent: the deck with the member's cards taken out and shown face up,
// the take time, and the lottery's state (its drawing time, no prize, or the prize won).
class KXLuckyResultViewController : public KXMallViewBaseController {
    FND_CREATE(KXLuckyResultViewController)
public:
    KXLuckyResultViewController() = default;
    ~KXLuckyResultViewController() override;

    std::shared_ptr<KXLuckyStatusInfo> selectCards;
    std::shared_ptr<KXLuckyInfo> luckyInfo;
    std::vector<std::string> cardsSet;
    std::shared_ptr<ui::ImageView> bgView, cardsBgView, timeBgView, timeView;
    std::shared_ptr<ui::Label> createTimeLab;
    std::shared_ptr<KXLuckyCheckOtherReq> checkReq;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void initView();
    void updateView();
    void loadCardData();
    void updateViewWithCheckResultError(const RequestResult& result, const std::optional<fnd::Error>& error);

    // The hand row's face-up cards, left to right.
    const std::vector<std::shared_ptr<ui::ImageView>>& handViews() const { return hand_; }
    const std::vector<std::shared_ptr<ui::ImageView>>& backViews() const { return backs_; }

private:
    void removeTimeLabels();
    std::vector<std::shared_ptr<ui::ImageView>> hand_, backs_;
};

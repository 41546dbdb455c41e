#pragma once
#include <cstdint>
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

// What the card-dealing screen tells its opener.
class KXLuckyDrawViewControllerDelegate {
public:
    virtual ~KXLuckyDrawViewControllerDelegate() = default;
    // A hand was dealt: its take time and cards only.
    virtual void didRecvCard(const std::shared_ptr<KXLuckyStatusInfo>& hand) {}
    // The deal failed, or may have been dealt unseen: the opener asks for the member's status again.
    virtual void didUpdateLuckyStatus() {}
};

// "抓一把好牌": lays the deck face down, fans it, has the host deal five cards, moves them into their
// slots with the dealing sound and turns each face up on a tap with the turning sound.
class KXLuckyDrawViewController : public KXMallViewBaseController {
    FND_CREATE(KXLuckyDrawViewController)
public:
    KXLuckyDrawViewController() = default;
    ~KXLuckyDrawViewController() override;

    std::weak_ptr<KXLuckyDrawViewControllerDelegate> delegate;
    std::shared_ptr<KXLuckyInfo> curLukcy;
    std::vector<std::shared_ptr<ui::ImageView>> animationViews;  // deck positions 51 down to 0
    std::vector<std::shared_ptr<ui::ImageView>> selectViews;     // the dealt cards, in moving order
    std::vector<std::shared_ptr<ui::Label>> timeLabs;
    std::vector<std::string> cardsSet;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void initView();
    void sendCards();
    void aniForsendcards(const std::shared_ptr<ui::ImageView>& card);
    void selectCards();
    void updateWithCardsInfoError(const RequestResult& result, const std::optional<fnd::Error>& error);
    void showSelectCards(const std::vector<std::shared_ptr<KXLuckyCards>>& cards);
    void selectCardsAnimation(const std::shared_ptr<ui::ImageView>& card);
    void animationFinished();
    void didTapView(const std::shared_ptr<ui::ImageView>& card);
    void playSendSound();
    void playOpenSound();

    std::shared_ptr<ui::Label> dealTimeLabel() const { return createTimeLab_; }
    // How many of the chosen cards have started to move.
    size_t movesStarted() const { return moveCount_; }

private:
    void playSound(const char* resource);
    std::shared_ptr<KXLuckySendCardsReq> dealReq_;
    std::shared_ptr<ui::ImageView> bgView_, cardsBgView_, timeBgView_, timeView_;
    std::shared_ptr<ui::Label> createTimeLab_;
    size_t moveCount_ = 0;
    unsigned soundId_ = 0;
};

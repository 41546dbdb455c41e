/*
 * Declares the lottery's home screen and the tile that stands for one prize on it. The screen
 * holds the prizes, the member's status and the lottery as shared pointers, and keeps a separate
 * request pointer for each of its three fetches. It is also the draw screen's delegate, so a
 * received hand or a change of status comes back to it through the two overridden callbacks.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Lucky/KXLuckyRequests.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/View.h"
#include "promotion/lucky/KXLuckyDrawViewController.h"

namespace ui {
// Names are enough here because the header only holds shared pointers to these types; a source
// that calls their methods must include the full headers.
class Button;
class ImageView;
class Label;
class ScrollView;
}  // namespace ui

// One prize tile: grade badge, picture, name and price.
class KXLuckyPrizeView : public ui::View {
    FND_CREATE(KXLuckyPrizeView)
public:
    explicit KXLuckyPrizeView(const gfx::Rect& frame);
    // Returns a reference to the tile's own pointer, so copy it to keep the prize beyond the
    // tile's life.
    const std::shared_ptr<KXLuckyPrize>& prize() const { return prize_; }
    void setPrize(const std::shared_ptr<KXLuckyPrize>& prize);
    std::shared_ptr<ui::ImageView> gradeView, pictureView;
    std::shared_ptr<ui::Label> nameLab, priceLab;

private:
    std::shared_ptr<KXLuckyPrize> prize_;
};

// "抓一票大的": the lottery's prizes, the member's draws and the four ways on (my cards, rules,
// other players, winners).
class KXLuckyHomeViewController : public KXMallViewBaseController, public KXLuckyDrawViewControllerDelegate {
    FND_CREATE(KXLuckyHomeViewController)
public:
    KXLuckyHomeViewController();
    ~KXLuckyHomeViewController() override;

    // Starts at 1 while useLuckyCount starts at 0, so the two differ until something writes them.
    int64_t luckyCount = 1;
    int64_t useLuckyCount = 0;
    std::string alertMsg;
    std::shared_ptr<KXLuckyStatusInfo> currLuckyResult;
    std::vector<std::shared_ptr<KXLuckyPrize>> prizesList;
    std::shared_ptr<KXLuckyInfo> curLukcy;
    std::shared_ptr<ui::Button> myCardBtn;

    void loadView() override;
    void viewDidLoad() override;

    void loadPrize();
    void updatePrizeWithResultError(const RequestResult& result, const std::optional<fnd::Error>& error);
    void checkCurrentLuckyStatus();
    // The completion is taken by value, so it can be stored past the end of the call.
    void loadLuckyList(std::function<void()> completion);
    void checkMyCardAction();
    void checkMyCard();
    void checkGameRule();
    void checkOtherPlayer();
    void checkWinner();
    void didRecvCard(const std::shared_ptr<KXLuckyStatusInfo>& hand) override;
    void didUpdateLuckyStatus() override;
    void checkMyCardImage();
    void updatePrizeViews();

    // The tiles now shown, in order (tests read them).
    const std::vector<std::shared_ptr<KXLuckyPrizeView>>& prizeViews() const { return tiles_; }
    std::shared_ptr<ui::ScrollView> scrollView() const { return scroll_; }
    std::shared_ptr<ui::ImageView> bottomBand() const { return bottom_; }

private:
    std::shared_ptr<ui::ScrollView> scroll_;
    std::shared_ptr<ui::ImageView> top_, bottom_;
    std::vector<std::shared_ptr<KXLuckyPrizeView>> tiles_;
    // One pointer for each kind of request, so that one can be replaced without touching the other
    // two.
    std::shared_ptr<KXLuckyCheckStatusReq> statusReq_;
    std::shared_ptr<KXLuckyPrizeReq> prizeReq_;
    std::shared_ptr<KXLuckyListReq> listReq_;
};

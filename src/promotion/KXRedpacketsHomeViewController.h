#pragma once
#include <memory>

#include "kit/KXMallViewBaseController.h"

namespace ui {
class Button;
class ScrollView;
class View;
}  // namespace ui

// The red-packet home: make a group packet, send one to a friend, open one by its password, and
// the member's records from the bar.
class KXRedpacketsHomeViewController : public KXMallViewBaseController {
    FND_CREATE(KXRedpacketsHomeViewController)
public:
    KXRedpacketsHomeViewController();

    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::View> contentView;
    std::shared_ptr<ui::Button> luckPacketBtn, normalPacketBtn, tokenPacketBtn;

    void loadView() override;
    void viewDidLoad() override;

    void luckBtnAction();
    void sendNormalRedpacket();
    void orderPacketAction();
    void packetListAction();
};

/*
 * Declares the pages a group packet goes through: entry form, confirmation and password card. The
 * packet is handed from page to page through a public KXRedpacketInfo field, which the pushing
 * page sets before the view of the next one loads.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Promotion/KXRedpacketRequests.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/ScrollView.h"
#include "promotion/redpacket/KXRedpacketSendForm.h"

namespace ui {
class Button;
class Label;
class ImageView;
}  // namespace ui

// "特令红包": a group packet of cash coupons in up to 50 shares, opened by its password.
class KXLuckPacketCreateViewController : public KXRedpacketSendForm {
    FND_CREATE(KXLuckPacketCreateViewController)
public:
    KXLuckPacketCreateViewController();

    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::TextField> numField;
    // Set by updateWithRespone after a send without error, and shared with the confirmation page.
    std::shared_ptr<KXRedpacketInfo> sendedPacketInfo;

    void loadView() override;
    void viewDidLoad() override;

    void createPacket();
    bool checkIsFilled() const override;
    void updateWithRespone(const RequestResult& result, const std::optional<fnd::Error>& error);

    // Returning false leaves the field as it was.
    bool textFieldShouldChangeCharactersInRange(ui::TextField&, ui::TextRange range,
                                                const std::string& replacement) override;
    void textFieldDidBeginEditing(ui::TextField&) override;
    void textViewDidBeginEditing(ui::TextView&) override;
    void scrollViewDidEndDragging(ui::ScrollView&, bool decelerate) override;

    // Enabled exactly while 1 ≤ total ≤ balance and 1 ≤ count ≤ 50.
    void updateCommitButton(int64_t total, int64_t count);

protected:
    void balanceRefreshed() override;
};

// "给朋友发红包": the group packet is made; on to its password card.
class KXSendLuckPacketViewController : public KXMallViewBaseController {
    FND_CREATE(KXSendLuckPacketViewController)
public:
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::Button> sendBtn;
    // Set from outside before the push; generateCode passes it on unchanged.
    std::shared_ptr<KXRedpacketInfo> sendedPacketInfo;

    void loadView() override;
    void viewDidLoad() override;
    void generateCode();
    void backToRootViewController() override;
};

// "群红包": the packet's password on a card that is shared as a picture.
class KXRPCodeGenerateViewController : public KXMallViewBaseController, public sdk::ShareServiceDelegate {
    FND_CREATE(KXRPCodeGenerateViewController)
public:
    KXRPCodeGenerateViewController();
    // Read once in viewDidLoad, so a later change does not reach the labels.
    std::shared_ptr<KXRedpacketInfo> packetInfo;
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::View> contentView;
    std::shared_ptr<ui::ImageView> frameView;
    std::shared_ptr<ui::Label> codeLab, totalLab;
    std::shared_ptr<ui::Button> shareBtn;
    // True from the tap on share until didCloseShareSheet; a tap in between is ignored.
    bool isShare = false;

    void loadView() override;
    void viewDidLoad() override;
    void shareAction();
    // Reopens sharing after the sheet has closed; without it the button would work once per page.
    void didCloseShareSheet() override { isShare = false; }
};

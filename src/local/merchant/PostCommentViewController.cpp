/*
 * Runs the form on which a member rates an order, writes a comment and adds photos. Committing
 * checks the input, then goes straight to sendComment when there are no photos; otherwise it gets
 * an upload token, makes a key per photo, uploads them and sends the comment once the last upload
 * has reported success. The submitting flag holds off a second commit, and the submission_ number
 * travels with the token and upload callbacks so that late answers are ignored. A successful
 * comment notifies the order lists and pushes the page that shows it.
 */
#include "local/merchant/PostCommentViewController.h"

#include <algorithm>

#include "HttpKit/Local/LocalHosts.h"
#include "HttpKit/Local/LocalReply.h"
#include "core/KXUserInfo.h"
#include "core/views/ImageAddition.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "local/common/HexColor.h"
#include "local/merchant/GetCommentViewController.h"
#include "local/merchant/PostSendImageTableCell.h"
#include "local/order/LocalOrderSupport.h"
#include "platform/ca/Layer.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/TextLayout.h"
#include "platform/net/CloudUpload.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StarRatingView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"

namespace {

constexpr int kCommentTextTag = 100;

// Counts UTF-16 units in UTF-8 text by reading the length of each character from its first byte. A
// four-byte character needs a surrogate pair and counts as 2, so "评a" plus one emoji gives 1 + 1 +
// 2 = 4. The text is expected to be valid UTF-8.
size_t utf16Units(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        n += len == 4 ? 2 : 1;
        i += len;
    }
    return n;
}

// Matches ASCII blanks alone. Bytes of multi-byte UTF-8 characters are 0x80 or higher, so trimming
// byte by byte cannot cut a character apart; a full-width space is kept.
bool isBlankByte(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

// Chooses the form by which of the two parsed values is non-zero: money 15 with 30 coupons falls
// through the first two tests and gives "￥15 + 30现金券". The fallback text is reached when both are
// zero.
std::string PostCommentViewController::amountText(const std::string& money, const std::string& coupon) {
    const Money m = paidMoney(money);
    const int64_t c = paidCoupons(coupon);
    const std::string coupons = std::to_string(c) + "现金券";
    if (c == 0 && !m.isZero()) return "￥" + m.text();
    if (c != 0 && m.isZero()) return coupons;
    if (c != 0 && !m.isZero()) return "￥" + m.text() + " + " + coupons;
    return "没有金额哦";
}

namespace {

// Gives an empty string when there is no user or no user id, so the callers need no null check.
std::string memberIdNow() {
    auto user = KXUserInfo::getUserInfo();
    return user && user->userId ? *user->userId : std::string();
}

}  // namespace

PostCommentCell::PostCommentCell(const std::string& reuseIdentifier)
    : BaseCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    contentView()->setBackgroundColor(gfx::Color::white());
    const double w = MainScreen::bounds().width();
    textView = ui::TextView::create(gfx::Rect{10, 10, w - 20, 100});
    textView->setBackgroundColor(gfx::Color::clear());
    textView->returnKeyType = ui::ReturnKeyType::Done;
    textView->font = gfx::Font::system(13);
    textView->layer()->setBorderWidth(1);
    textView->layer()->setBorderColor(colorFromHexText("F0F0F0"));
    textView->tag = kCommentTextTag;
    textView->testId = "comment.text";
    contentView()->addSubview(textView);
    placeholder = ui::Label::create(gfx::Rect{15, 16, w - 30, 16});
    placeholder->setFont(gfx::Font::system(13));
    placeholder->setTextColor(gfx::Color::whiteLevel(0.7));
    placeholder->setText("请输入您对商家的评价");
    // The label lies over the text view; without this it could take the taps meant for typing.
    placeholder->userInteractionEnabled = false;
    contentView()->addSubview(placeholder);
}

void PostCommentCell::textChanged() { placeholder->setHidden(!textView->text().empty()); }

PostCommentViewController::PostCommentViewController() { pageName = "PagePostCommentViewController"; }

// Ends what could outlive the form: the token request, the uploads and the shared loading
// indicator, which would otherwise stay on screen. The table is detached from the controller last.
PostCommentViewController::~PostCommentViewController() {
    if (qiNiuTokenRequest) qiNiuTokenRequest->cancel();
    qiNiuTokenRequest.reset();
    for (auto& u : uploads) u->cancel();
    hideUploadHub();
    if (baseTableView) {
        baseTableView->setDelegate({});
        baseTableView->setDataSource({});
    }
}

void PostCommentViewController::viewDidLoad() {
    CommentShareBase::viewDidLoad();
    setTitle("评价&分享");
    view()->setBackgroundColor(gfx::Color::white());
    // Five stars are preset here, before the table exists, because the section header copies
    // starValue into the star view.
    starValue = 5.0;
    imageKeyArray.clear();
    photosArray.clear();
    // The photo row's height and content are read from curPost, so it has to exist before the
    // table gets its data source.
    curPost = std::make_shared<CommentInfo>();
    const auto bounds = view()->bounds();
    commitButton = ui::Button::createWithType(ui::ButtonType::Custom);
    commitButton->setFrame({0, bounds.height() - 49, bounds.width(), 49});
    commitButton->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin;
    commitButton->setTitleForState("提交评价", ui::ControlStateBit::Normal);
    commitButton->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    commitButton->setFont(gfx::Font::system(14));
    commitButton->setBackgroundImageForState(imageWithColor(colorFromHexText("b80000")), ui::ControlStateBit::Normal);
    commitButton->addTarget(self<PostCommentViewController>(), &PostCommentViewController::commitBtnClick,
                            ui::ControlEvent::TouchUpInside);
    commitButton->testId = "comment.commit";
    view()->addSubview(commitButton);
    baseTableView =
        ui::TableView::create(gfx::Rect{0, 0, bounds.width(), bounds.height() - 49}, ui::TableViewStyle::Grouped);
    baseTableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    baseTableView->setBackgroundColor(gfx::Color::white());
    baseTableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    // Weak references, since the controller holds the table and a strong one back would keep both
    // alive.
    baseTableView->setDataSource(weakSelf<PostCommentViewController>());
    baseTableView->setDelegate(weakSelf<PostCommentViewController>());
    baseTableView->testId = "comment.table";
    baseTableView->setTableHeaderView(headerView(amountText(money, coupon)));
    view()->addSubview(baseTableView);
    auto keyboardTap = ui::TapGestureRecognizer::create();
    keyboardTap->addTarget(self<PostCommentViewController>(), &PostCommentViewController::tap);
    keyboardTap->delegate = weakSelf<PostCommentViewController>();
    view()->addGestureRecognizer(keyboardTap);
    // Asked for early, so that the token is usually there by the time the member commits;
    // commitBtnClick asks again if it is not.
    getTokenForQiNiu();
}

// Accepts a touch only when it lands directly on a cell's content view. For a touch elsewhere,
// such as on a button or the stars, the keyboard is closed here and the gesture declined, leaving
// the touch to the view under it.
bool PostCommentViewController::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
    auto touched = touch.view.lock();
    auto cell = touched ? std::dynamic_pointer_cast<ui::TableViewCell>(touched->superview()) : nullptr;
    if (cell && cell->contentView() == touched) return true;
    view()->endEditing(true);
    return false;
}

void PostCommentViewController::viewWillDisappear(bool animated) {
    CommentShareBase::viewWillDisappear(animated);
    view()->endEditing(true);
}

void PostCommentViewController::willMoveToParentViewController(ui::ViewController* parent) {
    CommentShareBase::willMoveToParentViewController(parent);
    // The form goes while its photos are on their way: they are given up with their indicator, so
    // neither it nor their comment turns up over the next screen.
    if (parent || !submitting || (postCommentRequest && postCommentRequest->inFlight())) return;
    // Raised before the cancel, so that callbacks of the abandoned submission already find a
    // different number and do nothing.
    ++submission_;
    if (qiNiuTokenRequest) qiNiuTokenRequest->cancel();
    // The empty message resets the form without a toast.
    failSubmission("");
}

// The flag records that this form put up the shared indicator. Together with hideUploadHub it
// pairs one show with one dismiss, although success, failure, leaving and the destructor may each
// ask to hide it.
void PostCommentViewController::showUploadHub() {
    if (uploadHub_) return;
    uploadHub_ = true;
    KXLoadHubView::show();
}

void PostCommentViewController::hideUploadHub() {
    if (!uploadHub_) return;
    uploadHub_ = false;
    KXLoadHubView::dismiss();
}

// A failure here is silent: qiNiuToken is simply left as it was. The callback holds the controller
// weakly because the reply may come after the form is gone.
void PostCommentViewController::getTokenForQiNiu() {
    if (qiNiuTokenRequest) qiNiuTokenRequest->cancel();
    qiNiuTokenRequest = QiNiuTokenRequest::create();
    local::prepareMerchantQuery(*qiNiuTokenRequest, QiNiuTokenRequest::kPath);
    std::weak_ptr<PostCommentViewController> weak = weakSelf<PostCommentViewController>();
    qiNiuTokenRequest->sendReuqest([weak](const RequestResult& r, const std::optional<fnd::Error>&) {
        auto me = weak.lock();
        if (!me || !r.response || !local::resultSucceeded(r.response->jsonDic)) return;
        if (auto token = local::textOf(r.response->jsonDic, "Data"); token && !token->empty()) me->qiNiuToken = token;
    });
}

// Reads the field through the kept text cell, so before the table has asked for that row the
// result is empty. Blanks are cut at both ends and inner ones stay: "  很 好\n" becomes "很 好".
std::string PostCommentViewController::commentText() const {
    std::string text = textCell_ ? textCell_->textView->text() : std::string();
    while (!text.empty() && isBlankByte(text.back())) text.pop_back();
    size_t start = 0;
    while (start < text.size() && isBlankByte(text[start])) ++start;
    return text.substr(start);
}

// Gives a JPEG quality only above 1000 KB, which is 1,024,000 bytes; at exactly that size there is
// none. The quality shrinks in proportion to the excess: 2,048,000 bytes give 0.5. It is therefore
// below 1 whenever it is given.
std::optional<double> PostCommentViewController::reencodingQuality(size_t length) {
    const float kilobytes = static_cast<float>(length) / 1024.0f;
    if (kilobytes > 1000.0f) return 1024000.0 / static_cast<double>(length);
    return std::nullopt;
}

// Encodes at full quality first, because the size of that result decides whether a second pass is
// needed. If the second encoding fails, the first one is used.
std::string PostCommentViewController::uploadData(const gfx::Image& image) {
    std::string data = image.encodeJPEG(1.0).value_or("");
    // Once only: the second encoding is sent even when it is still above 1000 KB.
    if (auto quality = reencodingQuality(data.size())) data = image.encodeJPEG(*quality).value_or(data);
    return data;
}

// The index keeps the photos of one submission apart, while the time and twelve random hex digits
// separate submissions, even two within the same second.
std::string PostCommentViewController::imageKey(const std::string& member, size_t index) {
    const std::string time = fnd::DateFormatter("yyyyMMddHHmmss").stringFromDate(fnd::Date::now());
    std::string random;
    for (unsigned char c : fnd::crypto::randomBytes(6)) {
        static const char kHex[] = "0123456789abcdef";
        // Each byte becomes two digits, high half first: 0xAF gives "af".
        random += kHex[c >> 4];
        random += kHex[c & 15];
    }
    return "userComment_" + member + "_image" + std::to_string(index) + "_" + time + "_" + random;
}

void PostCommentViewController::commitBtnClick(ui::Button&) {
    // One submission at a time: its uploads and its comment run to their end first.
    if (submitting) return;
    // Checks run on the trimmed text, and submitting is set only after the last of them, so a
    // rejected form can be committed again.
    const std::string text = commentText();
    if (utf16Units(text) > kMaxTextLength) {
        ui::Hud::showToast("字数超过限制,请重新输入");
        return;
    }
    if (text.empty()) {
        ui::Hud::showToast("请输入内容");
        return;
    }
    // The star view holds the current rating; starValue is just a copy that has to be refreshed
    // before it is tested and sent.
    if (starView) starValue = starView->rating();
    if (starValue == 0) {
        ui::Hud::showToast("请选择评分");
        return;
    }
    view()->endEditing(true);
    submitting = true;
    // From here on, callbacks carrying an earlier number no longer match.
    ++submission_;
    imageKeyArray.clear();
    photosArray.clear();
    // Without photos neither a token nor the upload indicator is needed.
    if (curPost->tweetImages.empty()) {
        sendComment();
        return;
    }
    showUploadHub();
    if (qiNiuToken) {
        bindImageData();
        return;
    }
    // No token yet (the first ask failed or is slow): ask once more before the uploads.
    if (qiNiuTokenRequest) qiNiuTokenRequest->cancel();
    qiNiuTokenRequest = QiNiuTokenRequest::create();
    local::prepareMerchantQuery(*qiNiuTokenRequest, QiNiuTokenRequest::kPath);
    std::weak_ptr<PostCommentViewController> weak = weakSelf<PostCommentViewController>();
    const uint64_t gen = submission_;
    // Covers a request that ends without calling the reply handler; otherwise the form would stay
    // locked under its indicator. A cancel is passed over, since the code that cancels settles the
    // form's state itself.
    qiNiuTokenRequest->endedSilently = [weak, gen](SilentEnd why, int64_t) {
        auto me = weak.lock();
        if (!me || gen != me->submission_ || !me->submitting) return;
        if (why == SilentEnd::Cancelled) return;
        me->failSubmission("");
    };
    qiNiuTokenRequest->sendReuqest([weak, gen](const RequestResult& r, const std::optional<fnd::Error>&) {
        auto me = weak.lock();
        if (!me || gen != me->submission_) return;
        if (r.response && local::resultSucceeded(r.response->jsonDic))
            if (auto token = local::textOf(r.response->jsonDic, "Data"); token && !token->empty())
                me->qiNiuToken = token;
        // Tests the stored token, not the reply, so a refused or empty answer ends the submission
        // here with a toast.
        if (!me->qiNiuToken) return me->failSubmission("上传图片失败");
        me->bindImageData();
    });
}

// Makes fresh keys in the order of the photos; startUploads relies on key i belonging to photo i.
void PostCommentViewController::bindImageData() {
    imageKeyArray.clear();
    const std::string member = memberIdNow();
    for (size_t i = 0; i < curPost->tweetImages.size(); ++i) imageKeyArray.push_back(imageKey(member, i));
    startUploads();
}

// Starts one upload per key after dropping the earlier batch. The handles stay in uploads so that
// a failure, a new batch or the destructor can cancel them.
void PostCommentViewController::startUploads() {
    for (auto& u : uploads) u->cancel();
    uploads.clear();
    uploadFailed_ = false;
    // Set to the full count before the first upload starts, so an early reply cannot make the
    // batch look finished.
    uploadsLeft_ = imageKeyArray.size();
    const uint64_t gen = submission_;
    std::weak_ptr<PostCommentViewController> weak = weakSelf<PostCommentViewController>();
    for (size_t i = 0; i < imageKeyArray.size(); ++i) {
        auto client = net::CloudUploadManager::create();
        uploads.push_back(client);
        const std::string key = imageKeyArray[i];
        client->putData(uploadData(curPost->tweetImages[i]->image), key, qiNiuToken.value_or(""),
                        [weak, gen, key](const fnd::Value& reply) {
                            auto me = weak.lock();
                            if (!me) return;
                            // A photo counts as stored only if the reply names the key it was sent
                            // under; a reply without a key compares as empty and fails.
                            me->uploadFinished(gen, local::textOf(reply, "key").value_or("") == key);
                        });
    }
}

// Collects one result per upload. With three photos the counter goes 2, 1, 0, and the outcome is
// decided at 0; a failure on the way is only remembered until then. Results of another submission,
// or after a failure has reset the form, are dropped.
void PostCommentViewController::uploadFinished(uint64_t generation, bool stored) {
    if (generation != submission_ || !submitting) return;
    if (!stored) uploadFailed_ = true;
    // The test keeps the counter from running below zero.
    if (uploadsLeft_ > 0) --uploadsLeft_;
    if (uploadsLeft_ > 0) return;
    if (uploadFailed_) return failSubmission("上传图片失败");
    // The keys reach the comment only now, when each of them is known to be stored.
    photosArray = imageKeyArray;
    hideUploadHub();
    sendComment();
}

// Returns the form to a state in which it can be committed again; the text, the stars and the
// picked photos are left alone.
void PostCommentViewController::failSubmission(const std::string& message) {
    hideUploadHub();
    // Cleared before the cancels, so an upload callback set off by them stops at the check in
    // uploadFinished.
    submitting = false;
    for (auto& u : uploads) u->cancel();
    uploads.clear();
    if (!message.empty()) ui::Hud::showToast(message);
}

// Builds the request from the form's present state. photosArray must be settled by now: it is
// empty for a comment without photos and otherwise holds the uploaded keys.
void PostCommentViewController::sendComment() {
    auto user = KXUserInfo::getUserInfo();
    postCommentRequest = PostCommentRequest::create();
    local::prepareEnvelope(*postCommentRequest, PostCommentRequest::url());
    if (user) {
        postCommentRequest->userName =
            user->number && !user->number->empty() ? *user->number : user->mobilePhone.value_or("");
        postCommentRequest->uId = user->userId.value_or("");
        if (user->userLogo)
            postCommentRequest->headPic =
                user->userLogo->imageUrl.value_or("") + user->userLogo->imageFileType.value_or("");
    }
    char stars[16];
    // Prints the rating without decimals, so 5.0 is sent as "5".
    std::snprintf(stars, sizeof stars, "%.0f", starValue);
    postCommentRequest->stars = stars;
    postCommentRequest->content = commentText();
    postCommentRequest->merId = MerId;
    postCommentRequest->orderId = orderId;
    postCommentRequest->orderType = orderType;
    postCommentRequest->photos = photosArray;
    // Text and stars are captured at sending time, so the next page shows what was sent even if
    // the field changes before the reply.
    const std::string text = commentText();
    const int64_t starNum = static_cast<int64_t>(starValue);
    std::weak_ptr<PostCommentViewController> weak = weakSelf<PostCommentViewController>();
    sendBusy(
        postCommentRequest, self(),
        [weak](bool busy) {
            // Unlocks the commit button when the request stops being busy, whatever its outcome;
            // the form is then ready for another try.
            if (auto me = weak.lock(); me && !busy) me->submitting = false;
        },
        [weak, text, starNum](const RequestResult& r, const std::optional<fnd::Error>&) {
            auto me = weak.lock();
            if (!me) return;
            // No reply at all gets a fixed message; a refusal shows the server's own message when
            // it has one.
            if (!r.response) {
                ui::Hud::showToast("评论失败");
                return;
            }
            if (!local::envelopeSucceeded(r.response->jsonDic)) {
                ui::Hud::showToast(local::envelopeMessage(r.response->jsonDic).value_or("评论失败"));
                return;
            }
            ui::Hud::showToast(std::string(22, ' ') + "评论成功 \n  马上分享优惠，赚取更多现金券！");
            // The page gets its data through its fields before it is pushed. It shares the photo
            // objects with the form.
            auto page = GetCommentViewController::create();
            page->MerId = me->MerId;
            page->MerName = me->MerName;
            page->money = me->money;
            page->coupon = me->coupon;
            page->orderDate = me->orderDate;
            page->starNum = starNum;
            page->commentText = text;
            page->images = me->curPost->tweetImages;
            page->orderType = me->orderType;
            auto& centre = fnd::NotificationCenter::defaultCenter();
            // The order type's amount picks the list to refresh: 100 cents means the ordinary
            // order list, anything else the travel list.
            if (localorders::amountOf(me->orderType) == Money::fromCents(100)) {
                centre.post(localorders::kOrderListCommentChanged);
            } else {
                centre.post(localorders::kTravelOrderListCommentChanged);
                // A billiards order's row changes too: its list asks the server again.
                if (me->orderType == "3") centre.post(localorders::kBilliardsOrderListChanged);
            }
            // If the form has already left its navigation controller, nothing is pushed and the
            // page is released.
            if (auto nav = me->navigationController()) nav->pushViewController(page, false);
        });
}

void PostCommentViewController::showPhotoSources() {
    view()->endEditing(true);
    // The order of the titles matters: the handler below takes index 0 as the album and 1 as the
    // camera.
    auto sheet = ui::ActionSheet::createWith("", {}, "取消", std::nullopt, {"从手机相册选择", "拍照"});
    std::weak_ptr<PostCommentViewController> weak = weakSelf<PostCommentViewController>();
    sheet->completion = [weak](ui::ActionSheet&, int index) {
        if (auto me = weak.lock()) me->actionSheetDidDismissWithButtonIndex(index);
    };
    sheet->showInView(view());
}

void PostCommentViewController::actionSheetDidDismissWithButtonIndex(int index) {
    // Other indexes, such as the cancel button's, do nothing.
    if (index != 0 && index != 1) return;
    const auto source = index == 1 ? sdk::ImagePickerSourceType::Camera : sdk::ImagePickerSourceType::PhotoLibrary;
    if (index == 1 && !sdk::ImagePicker::isSourceTypeAvailable(source)) {
        ui::Hud::showToast("您的设备没有摄像头，请从手机相册选择");
        return;
    }
    // Closes an earlier picker first, so one at most is held; picker keeps the new one alive while
    // it is showing.
    if (picker) picker->dismiss();
    picker = sdk::ImagePicker::make();
    picker->sourceType = source;
    picker->allowsEditing = false;
    std::weak_ptr<PostCommentViewController> weak = weakSelf<PostCommentViewController>();
    picker->present(
        [weak](const sdk::PickedMedia& media) {
            auto me = weak.lock();
            if (!me) return;
            // The picker is let go before the media is looked at, so a choice that is not an image
            // closes it as well.
            if (me->picker) me->picker->dismiss();
            me->picker.reset();
            if (media.mediaType != sdk::kMediaTypeImage) return;
            // The file is tried first and the bytes are decoded when it is missing or unreadable.
            // If both fail, no photo is added.
            gfx::Image image = media.file.empty() ? gfx::Image() : gfx::Image::fromFile(media.file);
            if (image.isNull()) image = gfx::Image::decode(media.editedImageBytes);
            if (!image.isNull()) me->addPickedImage(image);
        },
        [weak] {
            auto me = weak.lock();
            if (!me) return;
            if (me->picker) me->picker->dismiss();
            me->picker.reset();
        });
}

void PostCommentViewController::addPickedImage(const gfx::Image& image) {
    // Photos beyond the limit are ignored without a message.
    if (curPost->tweetImages.size() >= PostSendImageTableCell::kMaxPhotos) return;
    // High quality already doubles the screen's size: the photo is kept at twice the screen, not four times.
    curPost->tweetImages.push_back(
        TweetImage::tweetImageWithImage(scaledToSizeHighQuality(image, MainScreen::bounds().size, true)));
    // Row 1 holds the photos. The text row is left out of the reload, so typing is not disturbed.
    baseTableView->reloadRowsAtIndexPaths({ui::IndexPath{0, 1}}, ui::TableViewRowAnimation::None);
}

std::shared_ptr<ui::TableViewCell> PostCommentViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& ip) {
    if (ip.row == 0) {
        // The text cell is made once and kept instead of being queued for reuse, because it holds
        // what the member typed and commentText reads it from there.
        if (!textCell_) {
            textCell_ = PostCommentCell::create("CommentCell");
            textCell_->textView->setDelegate(weakSelf<PostCommentViewController>());
        }
        return textCell_;
    }
    auto cell = std::dynamic_pointer_cast<PostSendImageTableCell>(table.dequeueReusableCell("PostSendImageTableCell"));
    if (!cell) cell = PostSendImageTableCell::create("PostSendImageTableCell");
    cell->contentView()->setBackgroundColor(gfx::Color::white());
    cell->loadMediaView(curPost);
    std::weak_ptr<PostCommentViewController> weak = weakSelf<PostCommentViewController>();
    // Set each time the cell is handed out, since a dequeued cell may have been set up before.
    cell->setCallBack([weak] {
        if (auto me = weak.lock()) me->showPhotoSources();
    });
    return cell;
}

double PostCommentViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // The text view starts at 10 and is 100 high, so the row ends at its lower edge.
    if (ip.row == 0) return 110;
    return PostSendImageTableCell::cellHeightWithObj(curPost.get()) + 15;
}

// Builds a new header, with a new star view, whenever the table asks for one.
std::shared_ptr<ui::View> PostCommentViewController::viewForHeaderInSection(ui::TableView& table, int) {
    auto head = ui::View::create(gfx::Rect{0, 0, table.bounds().width(), 40});
    head->setBackgroundColor(gfx::Color::white());
    auto caption = ui::Label::create(gfx::Rect{15, 0, 30, 40});
    caption->setText("评价");
    caption->setFont(gfx::Font::system(14));
    caption->setTextColor(colorFromHexText("343434"));
    caption->sizeToFit();
    // Centres the caption in the 40 points: a height of 18 gives y = 20 - 9 = 11.
    caption->setFrame({15, 20 - caption->frame().height() / 2, caption->frame().width(), caption->frame().height()});
    head->addSubview(caption);
    // Saves the rating before the old star view is replaced; without this, a choice of 3 stars
    // would jump back to the earlier value when the header is rebuilt.
    if (starView) starValue = starView->rating();
    starView = ui::StarRatingView::create(gfx::Rect{caption->frame().maxX() + 5, 10, 130, 20},
                                          gfx::imageNamed("star_n"), gfx::imageNamed("star_h"), 5, 5);
    starView->setBackgroundColor(gfx::Color::clear());
    // Whole stars only, which keeps the rounded rating that is sent equal to the truncated one
    // shown on the next page.
    starView->allowsFraction = false;
    starView->inputEnabled = true;
    starView->setRating(starValue);
    starView->testId = "comment.stars";
    head->addSubview(starView);
    return head;
}

// The controller is the text view's delegate, so it passes the change on to the cell, which shows
// or hides the placeholder.
void PostCommentViewController::textViewDidChange(ui::TextView&) {
    if (textCell_) textCell_->textChanged();
}

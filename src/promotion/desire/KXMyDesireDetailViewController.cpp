/*
 * Shows one wish in a table whose header view holds the wish and whose footer view holds the reply
 * with a QR code per product, and lets the user delete the wish or contact customer service.
 * loadView builds the views empty; viewDidLoad then requests the wish, and the reply goes to
 * showWish, which measures the texts, sizes header and footer and has them filled. Heights come
 * from the controller and positions from the two views, so their numbers have to agree. A long
 * press on a code goes through the footer's weak delegate to the controller, which opens the
 * product.
 */
#include "promotion/desire/KXMyDesireDetailViewController.h"

#include <algorithm>
#include <cmath>

#include "core/Constants.h"
#include "core/KXImageInfo.h"
#include "core/KXUserInfo.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/widgets/KXZoomImage.h"
#include "mall/product/KXProductDetailViewController.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/QRCode.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "promotion/desire/DesireUi.h"

namespace {
constexpr double kCodeSide = 80;
const gfx::Color kDetailGrey = gfx::Color::rgb255(100, 100, 100);
const gfx::Color kDetailLine = gfx::Color::rgb255(220, 220, 220);

// The wish's title, on as many lines as it takes (the form takes 25 characters: two lines).
std::shared_ptr<ui::Label> titleLabel(const std::string& text) {
    // The visible title and the throwaway label that titleGrowth measures both come from here, so
    // they share font and wrapping. Styling the visible one elsewhere would make the measured
    // height wrong.
    auto l = desire::label({}, text, 16, gfx::Color::black(), true);
    l->setNumberOfLines(0);
    l->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    return l;
}

// A rule one point high, inset 10 on both sides: on a screen 320 wide it runs from 10 to 310.
std::shared_ptr<ui::View> line(double y) {
    auto v = ui::View::create(gfx::Rect{10, y, MainScreen::bounds().width() - 20, 1});
    v->setBackgroundColor(kDetailLine);
    return v;
}

// A picture that zooms full screen on a tap.
void zoomOnTap(const std::shared_ptr<ui::ImageView>& view) {
    view->userInteractionEnabled = true;
    // The view holds the recognizer and the recognizer holds this closure, so a strong pointer
    // here would keep the picture alive for good.
    std::weak_ptr<ui::ImageView> weak = view;
    view->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
        if (auto v = weak.lock()) KXZoomImage::showImage(*v);
    }));
}

// A missing code and one that is not a string both give an empty string, so callers get text in
// either case and need no null check.
std::string productCodeOf(const fnd::Value& product) {
    const fnd::Value* code = fnd::child(product, "productCode");
    return code && code->is_string() ? code->get<std::string>() : std::string();
}
}  // namespace

KXMyDesireDetailHeaderView::KXMyDesireDetailHeaderView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::white());
    const double w = MainScreen::bounds().width();
    userHeaderImageView = ui::ImageView::create(gfx::Rect{10, 8, 40, 40});
    // A corner radius of 20 is half the side of 40, which makes the picture a circle once clipping
    // is on.
    userHeaderImageView->setCornerRadius(20);
    userHeaderImageView->setClipsToBounds(true);
    userNameLab = desire::label({58, 8, w - 68, 20}, "", 15);
    dateLab = desire::label({58, 30, w - 68, 18}, "", 12, kDetailGrey);
    dateLab->testId = "wish.date";
    topLineView = line(56);
    auto titleCaption = desire::label({10, 62, 80, 20}, "心愿标题", 13, kDetailGrey);
    titleLab = titleLabel("");
    titleLab->setFrame({10, 84, w - 20, 24});
    bottomLineView = line(115);
    descCaptionLab = desire::label({10, 118, 80, 18}, "心愿描述", 13, kDetailGrey);
    // Starts with no height; the width of w - 20 is the one showWish measures the description at,
    // so the two must change together.
    descLab = desire::label({14, 136, w - 20, 0}, "", 14);
    descLab->setNumberOfLines(0);
    descLab->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    for (auto& v :
         std::vector<std::shared_ptr<ui::View>>{userHeaderImageView, userNameLab, dateLab, topLineView, titleCaption,
                                                titleLab, bottomLineView, descCaptionLab, descLab})
        addSubview(v);
}

// The height a title needs beyond the 24 points laid out for one line. A measured 38.2 rounds up
// to 39 and gives 15, while 19.1 rounds to 20 and is held at 0, so a short title does not pull the
// rest upwards. showWish adds the same result to the header's height.
double KXMyDesireDetailHeaderView::titleGrowth(const std::string& title) {
    const double w = MainScreen::bounds().width();
    const double lines = std::ceil(titleLabel(title)->sizeThatFits({w - 20, 0}).height);
    return std::max(0.0, lines - 24);
}

// descHeight must be the height of this wish's description at a width of w - 20, as measured by
// the caller. The method can run again for another wish: texts and frames are overwritten and the
// photo views rebuilt.
void KXMyDesireDetailHeaderView::setHeaderViewWithModel(const KXMyDesireDetailModel& m, double descHeight) {
    const double w = MainScreen::bounds().width(), f = MainScreen::factor();
    auto user = KXUserInfo::getUserInfo();
    // The picture comes from the current user's info, unlike the name and mobile, which come from
    // the wish. With no user or no logo the address is empty.
    const std::string avatar = user && user->userLogo ? user->userLogo->defaultURL() : std::string();
    ui::ImageLoader::shared().setImage(userHeaderImageView, avatar, gfx::imageNamed("mine_default"));
    const std::string mobile = m.contactMobile.value_or("");
    userNameLab->setText(m.contactName ? *m.contactName + " (" + mobile + ")" : mobile);
    dateLab->setText(desire::datePart(m.wishTime.value_or("")));
    titleLab->setText(m.wishTitle.value_or(""));
    // Everything under the title moves down by this amount: with a growth of 15 the line goes from
    // 115 to 130, the caption from 118 to 133 and the description from 136 to 151.
    const double grown = titleGrowth(titleLab->text());
    titleLab->setFrame({10, 84, w - 20, 24 + grown});
    bottomLineView->setFrame({10, 115 + grown, w - 20, 1});
    descCaptionLab->setFrame({10, 118 + grown, 80, 18});
    descLab->setText(m.wishContent.value_or(""));
    // Has to be set before the photos are placed, since their top is taken from this frame.
    descLab->setFrame({14, 136 + grown, w - 20, descHeight});
    // Photos of an earlier call are still subviews, so they are taken out before the list that
    // tracks them is emptied.
    for (auto& p : photoViews) p->removeFromSuperview();
    photoViews.clear();
    for (size_t i = 0; i < m.wishPicList.size(); ++i) {
        // The photos stand in one row without wrapping. With a factor of 1 they start at 5, 110
        // and 215, and the third ends at 315.
        auto photo = ui::ImageView::create(
            gfx::Rect{5 * f + static_cast<double>(i) * 105 * f, descLab->frame().maxY() + 16, 100 * f, 100 * f});
        photo->contentMode = ui::ContentMode::ScaleAspectFill;
        photo->setClipsToBounds(true);
        photo->testId = "wish.photo." + std::to_string(i);
        ui::ImageLoader::shared().setImage(photo, m.wishPicList[i], gfx::imageNamed("url_image_loading"));
        zoomOnTap(photo);
        addSubview(photo);
        photoViews.push_back(photo);
    }
}

KXMyDesireDetailFooterView::KXMyDesireDetailFooterView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::white());
    const double w = MainScreen::bounds().width();
    topView = ui::View::create(gfx::Rect{0, 0, w, 10});
    // The same grey as the page behind the table, so this strip looks like a gap between the wish
    // and the reply.
    topView->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    auto caption = desire::label({10, 22, 150, 22}, "锦葵坊回复", 15, gfx::Color::rgb255(229, 57, 53), true);
    replyTimeLab = desire::label({10, 48, w - 20, 20}, "", 12, kDetailGrey);
    replyTimeLab->testId = "wish.replyTime";
    lineView = line(75);
    replyContentLab = desire::label({10, 85, w - 20, 0}, "", 14);
    replyContentLab->setNumberOfLines(0);
    replyContentLab->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    replyContentLab->testId = "wish.reply";
    for (auto& v : std::vector<std::shared_ptr<ui::View>>{topView, caption, replyTimeLab, lineView, replyContentLab})
        addSubview(v);
}

// If no code can be made the result is an empty image, which the scaling step below hands back
// unchanged.
gfx::Image KXMyDesireDetailFooterView::createQRForString(const std::string& text) {
    // Two device pixels a point: the code is drawn at its final pixel size, module edges on pixels.
    return gfx::qrCodeImage(text, static_cast<int>(kCodeSide * 2), gfx::QRLevel::H).value_or(gfx::Image{});
}

// Changes the scale and leaves the pixels alone, so nothing is resampled and the module edges stay
// sharp. A code of 160 pixels at a size of 80 gets scale 2. The guard returns early for an empty
// image and also keeps the division away from zero.
gfx::Image KXMyDesireDetailFooterView::createNonInterpolatedUIImageFormCIImageWithSize(const gfx::Image& code,
                                                                                       double size) {
    if (!code || size <= 0) return code;
    const double pixels = std::min(code.pixelWidth(), code.pixelHeight());
    return code.withScale(pixels / size);
}

// The model is kept because the long press reads the product from it later. Old codes go before
// the null check, so passing null still clears them, though it leaves the texts as they were.
void KXMyDesireDetailFooterView::setFooterViewWithModel(const std::shared_ptr<KXMyDesireDetailModel>& m) {
    model = m;
    for (auto& c : codeViews) c->removeFromSuperview();
    codeViews.clear();
    if (!m) return;
    const double w = MainScreen::bounds().width();
    replyTimeLab->setText(m->replyTime.value_or(""));
    const auto& products = m->wishDetailPOList;
    const std::string reply = m->replyContent.value_or("");
    if (products.empty()) {
        // The label's frame is not touched on this path; showWish has already set it for a reply
        // without products.
        replyContentLab->setText(reply);
        return;
    }
    const std::string text = reply + " (PS:长按二维码就可以直接找到商品哦)";
    replyContentLab->setText(text);
    // Measured with the hint included, because the codes below are placed from the bottom of this
    // label.
    replyContentLab->setFrame({10, 85, w - 20, desire::textHeight(text, w - 20) + 20});
    // Products are known to be non-empty here, so columns is at least 1 and the divisions in the
    // loop are valid.
    const size_t columns = std::min<size_t>(products.size(), 3);
    auto weak = weakSelf<KXMyDesireDetailFooterView>();
    for (size_t k = 0; k < products.size(); ++k) {
        // Fills row by row: with three columns, k = 4 gives row 1, column 1.
        const size_t i = k / columns, j = k % columns;
        const std::string code = productCodeOf(products[k]);
        auto image = createNonInterpolatedUIImageFormCIImageWithSize(
            createQRForString("vantoria&type=3&product_id=" + code), kCodeSide);
        // The gap is a quarter of what three codes of 80 leave free. At a width of 320 that is 20,
        // so the columns start at 20, 120 and 220. It stays the same for one or two products,
        // which therefore sit to the left.
        const double x = static_cast<double>(j) * kCodeSide + static_cast<double>(j + 1) * (w - 240) / 4;
        // Rows are 90 apart, 80 for the code and 10 of space; showWish counts the same 90 per row
        // in the footer's height.
        const double y = replyContentLab->frame().maxY() + 10 + static_cast<double>(i) * (kCodeSide + 10);
        auto view = ui::ImageView::create(gfx::Rect{x, y, kCodeSide, kCodeSide});
        view->setImage(image);
        view->tag = static_cast<int>(k);
        view->testId = "wish.code." + std::to_string(k);
        zoomOnTap(view);
        // Holds the index rather than the product, and looks it up when pressed. The model may
        // have been replaced by then, hence the check of k against the current list.
        auto press = ui::LongPressGestureRecognizer::create([weak, k](ui::GestureRecognizer& g) {
            // A long press reports several states as it goes on; acting on the end alone opens the
            // product once, when the finger lifts.
            if (g.state() != ui::GestureState::Ended) return;
            auto self = weak.lock();
            if (!self || !self->model || k >= self->model->wishDetailPOList.size()) return;
            if (auto d = self->delegate.lock()) d->goToGoodsDetailView(productCodeOf(self->model->wishDetailPOList[k]));
        });
        view->addGestureRecognizer(press);
        addSubview(view);
        codeViews.push_back(view);
    }
}

KXMyDesireDetailViewController::KXMyDesireDetailViewController() { pageName = "PageKXMyDesireDetailViewController"; }

// Both requests are created on first use, so either may still be null here.
KXMyDesireDetailViewController::~KXMyDesireDetailViewController() {
    if (desireDetailReq) desireDetailReq->cancel();
    if (desireDeleteReq) desireDeleteReq->cancel();
}

// Builds every view that showWish and the reply handler use, so it has to finish before the
// request is sent. On a screen 568 high, h is 504, the table takes 454 and the button bar the last
// 50.
void KXMyDesireDetailViewController::loadView() {
    auto screen = MainScreen::bounds();
    const double w = screen.width(), h = screen.height() - 64, f = MainScreen::factor();
    auto v = ui::View::create(gfx::Rect{0, 0, w, h});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
    tableView = ui::TableView::create(gfx::Rect{0, 0, w, h - 50}, ui::TableViewStyle::Plain);
    tableView->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setDataSource(weakSelf<KXMyDesireDetailViewController>());
    tableView->setDelegate(weakSelf<KXMyDesireDetailViewController>());
    tableView->testId = "wish.detail";
    v->addSubview(tableView);
    headerView = KXMyDesireDetailHeaderView::create(gfx::Rect{0, 0, w, 156});
    footerView = KXMyDesireDetailFooterView::create(gfx::Rect{0, 0, w, 115});
    footerView->delegate = weakSelf<KXMyDesireDetailViewController>();
    auto bar = ui::View::create(gfx::Rect{0, h - 50, w, 50});
    bar->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    auto weak = weakSelf<KXMyDesireDetailViewController>();
    // The outer lambda captures by reference, which is fine as it is called just inside loadView.
    // The click handler outlives that call, so it copies the weak pointer and the method pointer.
    auto makeButton = [&](double x, const char* title, const char* picture,
                          void (KXMyDesireDetailViewController::*act)()) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->setFrame({x, 5, 145 * f, 40});
        b->setBackgroundColor(gfx::Color::white());
        b->setTitleForState(std::string(title), ui::ControlStateBit::Normal);
        b->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
        b->setFont(gfx::Font::system(15));
        b->setImageForState(gfx::imageNamed(picture), ui::ControlStateBit::Normal);
        b->addAction(ui::ControlEvent::TouchUpInside, [weak, act](ui::Control&) {
            if (auto self = weak.lock()) ((*self).*act)();
        });
        bar->addSubview(b);
    };
    // With a factor of 1 the two buttons cover 10 to 155 and 165 to 310.
    makeButton(10 * f, "  客服电话", "icon_mine_kefu", &KXMyDesireDetailViewController::callHotline);
    makeButton(10 * f + 145 * f + 10 * f, "  客服QQ", "icon_mine_qq", &KXMyDesireDetailViewController::chatByQQ);
    v->addSubview(bar);
    // Added after the table so that it lies on top of it, and hidden until a reply leaves nothing
    // to show.
    emptyLab_ = desire::label({0, 120, w, 24}, "", 15, kDetailGrey, false, gfx::TextAlignment::Center);
    emptyLab_->setHidden(true);
    v->addSubview(emptyLab_);
}

void KXMyDesireDetailViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("许愿池");
    auto remove = ui::Button::createWithType(ui::ButtonType::Custom);
    remove->setFrame({0, 0, 60, 20});
    remove->setTitleForState(std::string("删除"), ui::ControlStateBit::Normal);
    remove->setTitleColorForState(kDetailGrey, ui::ControlStateBit::Normal);
    remove->setFont(gfx::Font::system(15));
    remove->testId = "wish.delete";
    auto weak = weakSelf<KXMyDesireDetailViewController>();
    remove->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->deleteDesire();
    });
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(remove));
    // Sent last, once the page is set up. desireId must be set before the view loads, as the
    // request takes it from there.
    getDesireDetailInfo();
}

// This also runs when a product page is pushed on top, not just when the user leaves, so a load or
// delete still under way is dropped then too.
void KXMyDesireDetailViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    if (desireDetailReq) desireDetailReq->cancel();
    if (desireDeleteReq) desireDeleteReq->cancel();
    KXLoadHubView::dismiss();
}

// The request object is made once and reused, with its fields written again on each call. Without
// a current user, userId keeps the value it had.
void KXMyDesireDetailViewController::getDesireDetailInfo() {
    if (!desireDetailReq) desireDetailReq = KXMyDesireDetailRequest::create();
    if (auto user = KXUserInfo::getUserInfo()) desireDetailReq->userId = user->userId.value_or("");
    desireDetailReq->desire_id = desireId;
    auto weak = weakSelf<KXMyDesireDetailViewController>();
    sendBusy(
        desireDetailReq, self(), [](bool) {},
        [weak](const RequestResult& r, const std::optional<fnd::Error>& e) {
            // The page may be gone by the time the answer arrives; the weak pointer lets the
            // handler stop there instead of keeping the page alive.
            auto self = weak.lock();
            if (!self) return;
            auto reply = r.as<KXMyDesireDetailResponse>();
            // Appends rather than replaces, so after a second load the wish shown would still be
            // the first one received.
            if (reply) self->dataList.insert(self->dataList.end(), reply->data.begin(), reply->data.end());
            // A failed request and a reply with no wish in it both end here; an error supplies its
            // own text, otherwise the fixed sentence is used.
            if (self->dataList.empty()) {
                // No wish to show: say so rather than leave a blank page.
                self->emptyLab_->setText(e ? e->domain : std::string("没有找到这个心愿"));
                self->emptyLab_->setHidden(false);
                return;
            }
            self->showWish(self->dataList.front());
        });
}

// Measures first, then sets a view's frame, fills it and hands it to the table last, so that the
// table is given a header and footer of final height.
void KXMyDesireDetailViewController::showWish(const std::shared_ptr<KXMyDesireDetailModel>& m) {
    const double w = MainScreen::bounds().width(), f = MainScreen::factor();
    const double descHeight = desire::textHeight(m->wishContent.value_or(""), w - 20);
    // Matches the header's own layout. With no title growth, a factor of 1 and a description of
    // 40, the photos run from 192 to 292 and the header is 306 high, 14 points more. Without
    // photos it is 196, which leaves 20 under the description.
    const double headerHeight = KXMyDesireDetailHeaderView::titleGrowth(m->wishTitle.value_or("")) +
                                (m->wishPicList.empty() ? descHeight + 156 : descHeight + 166 + 100 * f);
    headerView->setFrame({0, 0, w, headerHeight});
    headerView->setHeaderViewWithModel(*m, descHeight);
    tableView->setTableHeaderView(headerView);
    const double replyHeight = desire::textHeight(m->replyContent.value_or(""), w - 20) + 20;
    const size_t n = m->wishDetailPOList.size();
    if (n > 0) {
        // Rounds the division up: 4 products make 3 columns and (4 + 2) / 3 = 2 rows, while 2
        // products make 2 columns and one row.
        const size_t columns = std::min<size_t>(n, 3), rows = (n + columns - 1) / columns;
        footerView->setHidden(false);
        // replyHeight is measured without the hint the footer appends. The sum leaves 40 points
        // under the last row of codes, less the height the hint adds, so a longer hint needs a
        // larger constant.
        footerView->setFrame({0, 0, w, replyHeight + 10 + static_cast<double>(rows) * 90 + 115});
    } else if (m->replyContent) {
        // Set here because the footer leaves this frame alone when there are no products. The
        // label ends at 95 + replyHeight, 20 above the footer's end. A reply that is present but
        // empty still shows the footer.
        footerView->replyContentLab->setFrame({10, 95, 300, replyHeight});
        footerView->setHidden(false);
        footerView->setFrame({0, 0, w, replyHeight + 115});
    } else {
        footerView->setHidden(true);
    }
    // Called even when the footer is hidden, so that codes and model of an earlier wish do not
    // linger.
    footerView->setFooterViewWithModel(m);
    // A hidden view would still take up its height in the table, so null is passed to remove the
    // footer altogether.
    tableView->setTableFooterView(footerView->isHidden() ? nullptr : footerView);
}

// Called by the footer with the code of the pressed product; outside a navigation controller
// nothing is opened.
void KXMyDesireDetailViewController::goToGoodsDetailView(const std::string& productCode) {
    auto detail = KXProductDetailViewController::create();
    detail->goodsId = productCode;
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}

void KXMyDesireDetailViewController::deleteDesire() {
    auto weak = weakSelf<KXMyDesireDetailViewController>();
    auto alert = ui::AlertView::createWith("", "是否删除", {}, std::string("取消"), {"确定"});
    alert->showWithCompletion([weak](ui::AlertView& a, int index) {
        auto self = weak.lock();
        // Any index other than cancel counts as consent, which holds while 确定 is the one other
        // button. Adding a further button needs a check of its index here.
        if (!self || index == a.cancelButtonIndex) return;
        if (!self->desireDeleteReq) self->desireDeleteReq = KXMyDesireDeleteRequest::create();
        self->desireDeleteReq->delete_id = self->desireId;
        if (auto user = KXUserInfo::getUserInfo()) self->desireDeleteReq->userId = user->userId.value_or("");
        sendBusy(
            self->desireDeleteReq, self, [](bool) {},
            [weak](const RequestResult& r, const std::optional<fnd::Error>&) {
                auto self = weak.lock();
                if (!self) return;
                // The message is stored for success and failure alike, and becomes empty when
                // there is no response or the field is not a string.
                const fnd::Value* message = r.response ? fnd::child(r.response->jsonDic, "message") : nullptr;
                self->deleteReturnMessage = message && message->is_string() ? message->get<std::string>() : "";
                if (wishReplySucceeded(r.response.get())) {
                    // The page closes on success alone; after a failure it stays open, so the user
                    // can try again. Popping leads to viewWillDisappear, which cancels this same
                    // request, by then already answered.
                    if (auto nav = self->navigationController()) nav->popViewController(true);
                } else {
                    desire::note("删除失败", "取消");
                }
            });
    });
}

void KXMyDesireDetailViewController::callHotline() {
    const std::string hotline = kCustomerServiceHotline();
    auto sheet = ui::ActionSheet::createWith("锦葵坊客服竭诚为您服务", {}, std::string("取消"), "拨打电话" + hotline);
    // The closure takes its own copy of the number because it runs after this method has returned,
    // and it uses nothing of the page, so no weak pointer is needed.
    sheet->completion = [hotline](ui::ActionSheet& s, int index) {
        // Dialling hangs on the destructive button, the one that carries the number; cancelling
        // does nothing.
        if (index == s.destructiveButtonIndex) ui::Application::shared().openURL("telprompt://" + hotline);
    };
    sheet->show();
}

// The number is joined into the address as it is, so it must not contain characters with a meaning
// in a URL, such as an ampersand.
void KXMyDesireDetailViewController::chatByQQ() {
    // A chat request handed to the QQ app with the customer-service number.
    ui::Application::shared().openURL("mqqwpa://im/chat?chat_type=wpa&uin=" + kCustomerServiceQQMine() +
                                      "&version=1&src_type=web");
}

/*
 * Runs the form that submits a wish: a header with title and description boxes, a cell of photo
 * slots, and a footer with name, phone and the confirm button. Edits lead to confirmBtnSetting,
 * which enables the button once title, description and phone are filled. photos holds a
 * placeholder picture at index 0, whose slot opens the picker, then the member's pictures in the
 * order added; the cell and the browser show them newest first and convert their indexes.
 * Confirming checks the phone number and sends the texts and pictures, and a successful reply
 * closes the form.
 */
#include "promotion/desire/KXMakeWishPoolViewController.h"

#include <algorithm>
#include <cmath>

#include "core/KXUserInfo.h"
#include "core/StringValidation.h"
#include "core/views/ImageAddition.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "platform/foundation/Text.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/services/ImagePicker.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "promotion/desire/DesireUi.h"

namespace {
// Lengths are in UTF-16 units, as fnd::u16len counts them, so a character outside the basic plane
// takes two. The counters spell out /25 and /200 in their texts, and those have to change together
// with these limits.
constexpr size_t kTitleMost = 25, kDescMost = 200, kNameMost = 9;
const gfx::Color kWishFormGrey = gfx::Color::rgb255(150, 150, 150);
const gfx::Color kBorder = gfx::Color::rgb255(220, 220, 220);
const gfx::Color kRed = gfx::Color::rgb255(229, 57, 53);
// The header height is only a starting value; build() replaces it with the height its contents
// need.
constexpr double kHeaderHeight = 250, kFooterHeight = 190;
}  // namespace

KXMakeWishHeaderView::KXMakeWishHeaderView(const gfx::Rect& frame) : ui::View(frame) {}

// Separate from the constructor because weakSelf needs an object that a shared_ptr already owns.
// Call it once, before the header goes into the table.
void KXMakeWishHeaderView::build() {
    setBackgroundColor(gfx::Color::white());
    const double w = bounds().width();
    // Makes one captioned box with its hint and counter and returns the three views the callbacks
    // need later. The hint is a label of its own laid over the box, so the text view's text stays
    // empty until something is entered.
    auto makeArea = [&](double y, double height, const std::string& caption, const std::string& hint,
                        const std::string& counter, const char* id) {
        addSubview(desire::label({10, y, 120, 20}, caption, 14));
        auto count = desire::label({w - 90, y, 80, 20}, counter, 14, kWishFormGrey, false, gfx::TextAlignment::Right);
        addSubview(count);
        auto text = ui::TextView::create(gfx::Rect{10, y + 24, w - 20, height});
        text->font = gfx::Font::system(14);
        text->setBorder(1, kBorder);
        text->testId = id;
        text->setDelegate(weakSelf<KXMakeWishHeaderView>());
        addSubview(text);
        auto placeholder = desire::label({16, y + 30, w - 32, 20}, hint, 14, kWishFormGrey);
        // A hint wider than the box goes on over its next lines.
        placeholder->setNumberOfLines(0);
        placeholder->setLineBreakMode(gfx::LineBreakMode::CharWrap);
        placeholder->setFrame(
            {16, y + 30, w - 32, std::max(20.0, std::ceil(placeholder->sizeThatFits({w - 32, 0}).height))});
        // The hint lies on top of the box; without this it would take the tap meant to start
        // editing.
        placeholder->userInteractionEnabled = false;
        addSubview(placeholder);
        return std::make_tuple(text, placeholder, count);
    };
    // The title box holds the longest title whole: 25 characters of the widest.
    std::string longest;
    for (size_t i = 0; i < kTitleMost; ++i) longest += "国";
    gfx::TextLayout title(longest, gfx::Font::system(14));
    title.setLineBreakMode(gfx::LineBreakMode::CharWrap);
    title.setMaxWidth(w - 20 - 10);
    // The box is at least 40 points high and grows when the longest title needs more lines at this
    // width.
    const double titleHeight = std::max(40.0, std::ceil(title.size().height) + 16);
    std::tie(nameTextView, namePlaceholder, nameCount) =
        makeArea(10, titleHeight, "心愿标题", "一句话说说你想要什么", "0/25", "wish.title");
    // The title area starts at 10 and its box 24 lower, so the box ends at 34 + titleHeight, and
    // 10 more is the gap. With a titleHeight of 40 the description's caption starts at 84 and its
    // box at 108.
    std::tie(descTextView, descPlaceholder, descCount) = makeArea(
        34 + titleHeight + 10, 130, "心愿描述", "描述一下商品的品牌、型号、颜色等，越详细越好哦", "0/200", "wish.desc");
    setFrame({frame().x(), frame().y(), w, descTextView->frame().maxY() + 12});
}

bool KXMakeWishHeaderView::textViewShouldChangeTextInRange(ui::TextView& view, ui::TextRange range,
                                                           const std::string& text) {
    // Refuses an insertion that is exactly one blank, as the space key makes; blanks within a
    // longer insertion pass.
    if (text == " ") return false;
    // A deletion passes before the limit is looked at, as it can only shorten the text.
    if (text.empty()) return true;
    const size_t most = &view == nameTextView.get() ? kTitleMost : kDescMost;
    // Current length less the replaced part plus the new part. With 24 units in the title and 3 of
    // them selected, inserting 4 gives 25 and passes, while inserting 5 gives 26 and is refused.
    const size_t result = fnd::u16len(view.text()) - range.length + fnd::u16len(text);
    // A paste that would pass the limit goes whole or not at all.
    return result <= most;
}

void KXMakeWishHeaderView::textViewDidChange(ui::TextView& view) {
    if (&view == nameTextView.get())
        nameCount->setText(std::to_string(fnd::u16len(view.text())) + "/25");
    else
        descCount->setText(std::to_string(fnd::u16len(view.text())) + "/200");
    // The button depends on both boxes, so the controller is told after each change, once the view
    // holds the new text.
    if (auto d = delegate.lock()) d->confirmBtnSetting();
}

// The hint goes as soon as editing begins, not at the first character; textViewDidEndEditing
// brings it back if the box is still empty.
void KXMakeWishHeaderView::textViewDidBeginEditing(ui::TextView& view) {
    (&view == nameTextView.get() ? namePlaceholder : descPlaceholder)->setHidden(true);
}

void KXMakeWishHeaderView::textViewDidEndEditing(ui::TextView& view) {
    if (view.text().empty()) (&view == nameTextView.get() ? namePlaceholder : descPlaceholder)->setHidden(false);
}

// The four buttons are made once and reused for whatever photos the cell gets later. Tags 100 to
// 103 carry the slot number, and the action reads lastIndex at the time of the tap, so it fits the
// photos shown then.
KXMakeWishPoolThumbPhotosCell::KXMakeWishPoolThumbPhotosCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    contentView()->addSubview(desire::label({10, 10, 100, 20}, "照片", 14));
    for (int k = 0; k < 4; ++k) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->tag = 100 + k;
        b->testId = "wish.photoSlot." + std::to_string(k);
        b->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control& c) {
            auto d = delegate.lock();
            if (!d) return;
            // The placeholder is the oldest entry and so the last one in newest-first order; its
            // slot adds a picture, and the others open the browser.
            if (static_cast<size_t>(c.tag - 100) == lastIndex)
                d->imageBtnSelected();
            else
                d->photoBrowserAndPhotoIndex(static_cast<size_t>(c.tag - 100));
        });
        b->setHidden(true);
        contentView()->addSubview(b);
        imageBtns.push_back(b);
    }
}

void KXMakeWishPoolThumbPhotosCell::setImageToImageBtnWithImage(const std::vector<gfx::Image>& photos) {
    // The slots are cleared first because the new list may be shorter than the last one, as after
    // a deletion.
    for (auto& b : imageBtns) {
        b->setFrame({});
        b->setHidden(true);
    }
    // With photos {P, a, b}, P being the placeholder, this gives {b, a, P} and lastIndex 2: slots
    // 0 and 1 open the browser and slot 2 opens the sheet for adding a picture.
    std::vector<gfx::Image> newestFirst(photos.rbegin(), photos.rend());
    lastIndex = newestFirst.empty() ? 0 : newestFirst.size() - 1;
    const double side = 60 * MainScreen::factor();
    for (size_t k = 0; k < newestFirst.size() && k < imageBtns.size(); ++k) {
        auto& b = imageBtns[k];
        // Three slots show at most. With three pictures added the placeholder falls to slot 3 and
        // stays hidden, so the row then offers no way to add a fourth.
        if (k >= 3) continue;
        // Each slot is one side and a gap of 10 further right: with a side of 60 they start at 10,
        // 80 and 150.
        b->setFrame({10 + static_cast<double>(k) * (10 + side), 40, side, side});
        b->setBackgroundImageForState(newestFirst[k], ui::ControlStateBit::Normal);
        b->setHidden(false);
    }
}

KXMakeWishPoolViewController::KXMakeWishPoolViewController() { pageName = "PageKXMakeWishPoolViewController"; }

// A request or a picker still open would otherwise go on for a form that no longer exists.
KXMakeWishPoolViewController::~KXMakeWishPoolViewController() {
    if (makeWishCommitReq) makeWishCommitReq->cancel();
    if (picker_) picker_->dismiss();
}

void KXMakeWishPoolViewController::loadView() {
    auto screen = MainScreen::bounds();
    const double w = screen.width(), h = screen.height() - 64;
    auto v = ui::View::create(gfx::Rect{0, 0, w, h});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
    tableView = ui::TableView::create(gfx::Rect{0, 0, w, h}, ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setDataSource(weakSelf<KXMakeWishPoolViewController>());
    tableView->setDelegate(weakSelf<KXMakeWishPoolViewController>());
    tableView->testId = "wish.form";
    v->addSubview(tableView);
}

void KXMakeWishPoolViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("许愿池");
    const double w = view()->bounds().width();
    // The placeholder must stay at index 0 for the life of the form: sendRequest skips one entry
    // unconditionally, and the browser's count and the deletion both leave this one out.
    photos = {gfx::imageNamed("makeWishThumbPhoto")};
    auto user = KXUserInfo::getUserInfo();
    // Name and phone start from the member's data, or empty when there is no user or the value is
    // not set.
    phoneTextFieldResult = user ? user->mobilePhone.value_or("") : "";
    nameTextFieldResult = user ? user->realName.value_or("") : "";

    headerView = KXMakeWishHeaderView::create(gfx::Rect{0, 0, w, kHeaderHeight});
    // build() settles the header's height, so it runs before the table receives the view.
    headerView->build();
    headerView->delegate = weakSelf<KXMakeWishPoolViewController>();
    tableView->setTableHeaderView(headerView);

    auto footer = ui::View::create(gfx::Rect{0, 0, w, kFooterHeight});
    footer->setBackgroundColor(gfx::Color::white());
    footer->addSubview(desire::label({10, 10, w - 20, 20}, "联系方式(便于联系你)", 14));
    // The stored results are passed in as the first texts, so field and result agree from the
    // start.
    auto makeField = [&](double y, const std::string& placeholder, const std::string& text) {
        auto f = ui::TextField::create(gfx::Rect{10, y, w - 20, 36});
        f->setPlaceholder(placeholder);
        f->setText(text);
        f->font = gfx::Font::system(14);
        f->setBorder(1, kBorder);
        f->clearButtonMode = ui::TextFieldViewMode::Always;
        f->delegate = weakSelf<KXMakeWishPoolViewController>();
        f->addAction(ui::ControlEvent::EditingChanged, [this](ui::Control& c) {
            // The name is cut to its first nine characters after each change.
            if (&c == nameField.get() && fnd::u16len(nameField->text()) > kNameMost)
                nameField->setText(fnd::u16substr(nameField->text(), 0, kNameMost));
            // Taken after the cut, so it replaces the uncut text that
            // textFieldShouldChangeCharactersInRange has stored. The phone has no limit and needs
            // no such step.
            if (&c == nameField.get()) nameTextFieldResult = nameField->text();
        });
        footer->addSubview(f);
        return f;
    };
    nameField = makeField(38, "请输入姓名", nameTextFieldResult);
    phoneField = makeField(84, "请输入联系电话", phoneTextFieldResult);
    confirmBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    confirmBtn->setFrame({10, 134, w - 20, 40});
    confirmBtn->setTitleForState(std::string("确定"), ui::ControlStateBit::Normal);
    confirmBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    confirmBtn->testId = "wish.confirm";
    // The button is owned by the form, so a strong capture in its action would keep the two alive
    // through each other.
    auto weak = weakSelf<KXMakeWishPoolViewController>();
    confirmBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->confirmBtnDidClicked();
    });
    footer->addSubview(confirmBtn);
    tableView->setTableFooterView(footer);
    // Title and description are still empty here, so the button starts out disabled even with the
    // phone filled in.
    confirmBtnSetting();

    // A tap anywhere on the form ends editing and brings it back to the top.
    auto tap = ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& g) {
        auto self = weak.lock();
        if (!self) return;
        // A tap on a field or a button is theirs.
        auto hit = self->tableView->hitTest(g.locationInView(self->tableView.get()));
        // The hit may be a part inside a field or button, so its superviews are checked too, as
        // far as the table.
        for (auto v = hit; v && v != self->tableView; v = v->superview())
            if (std::dynamic_pointer_cast<ui::Control>(v) || std::dynamic_pointer_cast<ui::TextView>(v)) return;
        self->view()->endEditing(true);
        self->tableView->setContentOffsetAnimated({0, 0}, true);
    });
    // Leaves the touch with the view under the finger, so the photo buttons and fields still
    // respond to it.
    tap->cancelsTouchesInView = false;
    tableView->addGestureRecognizer(tap);
}

void KXMakeWishPoolViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    // Pushing the photo browser over the form also brings control here, not just leaving the form
    // for good.
    if (makeWishCommitReq && makeWishCommitReq->inFlight()) makeWishCommitReq->cancel();
    KXLoadHubView::dismiss();
}

// Reads the phone from phoneTextFieldResult and not from the field, because it is also called
// before a change has reached the field. The name is not required. Until viewDidLoad has made both
// the header and the button there is nothing to set, and it returns.
void KXMakeWishPoolViewController::confirmBtnSetting() {
    if (!confirmBtn || !headerView) return;
    const bool ready = !headerView->nameTextView->text().empty() && !headerView->descTextView->text().empty() &&
                       !phoneTextFieldResult.empty();
    confirmBtn->setEnabled(ready);
    confirmBtn->setBackgroundColor(ready ? kRed : gfx::Color::rgb255(190, 190, 190));
}

// Brings both results in line with what the fields hold at this moment, overwriting any
// prospective text stored before.
void KXMakeWishPoolViewController::storeFieldTexts() {
    nameTextFieldResult = nameField->text();
    phoneTextFieldResult = phoneField->text();
}

void KXMakeWishPoolViewController::textFieldDidBeginEditing(ui::TextField&) {
    storeFieldTexts();
    confirmBtnSetting();
    const double h = MainScreen::bounds().height();
    // Shorter screens scroll further to bring the footer's fields up: a height of 736 gives 290,
    // 667 gives 330, 568 gives 430 and 480 gives 500.
    const double offset = h > 667 ? 290 : h > 568 ? 330 : h > 480 ? 430 : 500;
    tableView->setContentOffsetAnimated({0, offset}, true);
}

void KXMakeWishPoolViewController::textFieldDidEndEditing(ui::TextField&) {
    storeFieldTexts();
    confirmBtnSetting();
}

bool KXMakeWishPoolViewController::textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                                          const std::string& replacement) {
    // The field still holds the old text here, so the coming one is put together by hand from the
    // part before the range, the replacement and the part after it. "138" with "0" inserted at 3
    // gives "1380". Deleting the only digit of a phone number gives an empty result, which
    // disables the button at once.
    const std::string& text = field.text();
    const std::string prospective =
        fnd::u16substr(text, 0, range.location) + replacement + fnd::u16substr(text, range.end());
    (&field == nameField.get() ? nameTextFieldResult : phoneTextFieldResult) = prospective;
    confirmBtnSetting();
    return true;
}

bool KXMakeWishPoolViewController::textFieldShouldClear(ui::TextField& field) {
    // The field being cleared still holds its text when asked. Storing both first and then
    // emptying its result is the order that works; the other way round the old text would come
    // back.
    storeFieldTexts();
    (&field == nameField.get() ? nameTextFieldResult : phoneTextFieldResult).clear();
    confirmBtnSetting();
    return true;
}

bool KXMakeWishPoolViewController::textFieldShouldReturn(ui::TextField&) {
    storeFieldTexts();
    confirmBtnSetting();
    return true;
}

std::shared_ptr<ui::TableViewCell> KXMakeWishPoolViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath&) {
    auto cell =
        std::dynamic_pointer_cast<KXMakeWishPoolThumbPhotosCell>(table.dequeueReusableCell("ThumbPhotosCellID"));
    if (!cell) cell = KXMakeWishPoolThumbPhotosCell::create("ThumbPhotosCellID");
    // Set on new and reused cells alike, so a reused one does not keep its earlier photos.
    cell->delegate = weakSelf<KXMakeWishPoolViewController>();
    cell->setImageToImageBtnWithImage(photos);
    return cell;
}

void KXMakeWishPoolViewController::imageBtnSelected() {
    view()->endEditing(true);
    auto weak = weakSelf<KXMakeWishPoolViewController>();
    // The camera takes the sheet's destructive place and the album is its one other button, so the
    // completion tells them apart by destructiveButtonIndex.
    auto sheet = ui::ActionSheet::createWith("", {}, std::string("取消"), std::string("照相机"), {"相册"});
    sheet->completion = [weak](ui::ActionSheet& s, int index) {
        auto self = weak.lock();
        if (!self || index == s.cancelButtonIndex) return;
        self->openPicker(index == s.destructiveButtonIndex);
    };
    sheet->show();
}

void KXMakeWishPoolViewController::openPicker(bool camera) {
    const auto type = camera ? sdk::ImagePickerSourceType::Camera : sdk::ImagePickerSourceType::SavedPhotosAlbum;
    // A device without a camera offers it all the same; nothing opens.
    if (!sdk::ImagePicker::isSourceTypeAvailable(type)) return;
    // picker_ keeps the picker alive while it is open; both callbacks below dismiss it and let it
    // go.
    picker_ = sdk::ImagePicker::make();
    picker_->sourceType = type;
    picker_->allowsEditing = true;
    auto weak = weakSelf<KXMakeWishPoolViewController>();
    picker_->present(
        [weak](const sdk::PickedMedia& media) {
            auto self = weak.lock();
            if (!self) return;
            // Editing is allowed, so the edited picture is the one used. Bytes that do not decode
            // add nothing, and the picker closes all the same.
            auto picture = gfx::Image::decode(media.editedImageBytes);
            if (picture) self->photos.push_back(picture);
            self->tableView->reloadData();
            if (self->picker_) self->picker_->dismiss();
            self->picker_.reset();
        },
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            if (self->picker_) self->picker_->dismiss();
            self->picker_.reset();
        });
}

// The index counts newest first, as the cell's slots and the browser's pages do, not by position
// in photos.
void KXMakeWishPoolViewController::photoBrowserAndPhotoIndex(size_t index) {
    selectedPhotoIndex = index;
    deletePhotoIndex = index;
    auto browser = PhotoBrowser::createWithDelegate(weakSelf<KXMakeWishPoolViewController>());
    browser->displayActionButton = false;
    browser->displayNavArrows = false;
    browser->displaySelectionButtons = false;
    browser->zoomPhotosToFill = true;
    browser->alwaysShowControls = true;
    browser->enableGrid = true;
    browser->startOnGrid = false;
    browser->setCurrentPhotoIndex(index);
    auto remove = ui::Button::createWithType(ui::ButtonType::Custom);
    remove->setFrame({0, 0, 40, 30});
    remove->setTitleForState(std::string("删除"), ui::ControlStateBit::Normal);
    remove->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    remove->testId = "wish.browser.delete";
    auto weak = weakSelf<KXMakeWishPoolViewController>();
    // The delete button sits in the browser's own bar, so a strong reference in its action would
    // keep the browser alive.
    std::weak_ptr<PhotoBrowser> weakBrowser = browser;
    remove->addAction(ui::ControlEvent::TouchUpInside, [weak, weakBrowser](ui::Control&) {
        auto self = weak.lock();
        auto b = weakBrowser.lock();
        if (!self || !b) return;
        // Asked at the time of the tap, since the browser may have moved on from the photo it was
        // opened at.
        self->deletePhotoIndex = b->currentIndex();
        auto sheet = ui::ActionSheet::createWith("", {}, std::string("取消"), std::string("删除照片"));
        // The sheet answers later, when the form or the browser may be gone, so both are locked
        // again.
        sheet->completion = [weak, weakBrowser](ui::ActionSheet& s, int index) {
            auto self = weak.lock();
            auto b = weakBrowser.lock();
            if (self && b && index == s.destructiveButtonIndex) self->deleteShownPhoto(b);
        };
        sheet->show();
    });
    browser->navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(remove));
    if (auto nav = navigationController()) nav->pushViewController(browser, true);
}

void KXMakeWishPoolViewController::deleteShownPhoto(const std::shared_ptr<PhotoBrowser>&) {
    const size_t count = photos.size();
    // Keeps the placeholder from being deleted and also stops an index past the end.
    if (deletePhotoIndex + 1 >= count) return;
    // Turns the newest-first index into a position in photos. With {P, a, b, c} the count is 4:
    // index 0 removes position 3, which is c, index 2 removes position 1, which is a, and index 3
    // was turned away above.
    photos.erase(photos.begin() + static_cast<std::ptrdiff_t>(count - 1 - deletePhotoIndex));
    tableView->reloadData();
    if (auto nav = navigationController()) nav->popViewController(true);
}

size_t KXMakeWishPoolViewController::numberOfPhotosInPhotoBrowser(PhotoBrowser&) {
    // The placeholder is not a page of the browser. The check for an empty list keeps the unsigned
    // subtraction from wrapping round.
    return photos.empty() ? 0 : photos.size() - 1;
}

BrowserPhoto KXMakeWishPoolViewController::photoBrowserPhotoAtIndex(PhotoBrowser&, size_t index) {
    BrowserPhoto p;
    // The same conversion as in deleteShownPhoto; the two must agree, or a deletion would remove
    // another photo than the one shown. An index out of range gives a BrowserPhoto with no image
    // set here.
    if (index + 1 < photos.size()) p.image = photos[photos.size() - 1 - index];
    return p;
}

void KXMakeWishPoolViewController::confirmBtnDidClicked() {
    // The button only asks for a phone that is not empty; whether the number is valid is checked
    // here, on the field's own text.
    if (!checkPhoneNumberValid(phoneField->text())) {
        desire::note("手机号码不正确", "确定");
        return;
    }
    if (isLoading) return;
    sendRequest();
}

void KXMakeWishPoolViewController::sendRequest() {
    // One request object serves repeated submissions, so an earlier run is cancelled before its
    // fields are filled again.
    if (!makeWishCommitReq) makeWishCommitReq = KXMakeWishCommitRequest::create();
    makeWishCommitReq->cancel();
    if (auto user = KXUserInfo::getUserInfo()) makeWishCommitReq->userId = user->userId.value_or("");
    makeWishCommitReq->contactName = nameField->text();
    makeWishCommitReq->contactMobile = phoneField->text();
    makeWishCommitReq->wishTitle = headerView->nameTextView->text();
    makeWishCommitReq->wishContent = headerView->descTextView->text();
    // Exactly the photos the form holds now, in the order they were added.
    makeWishCommitReq->uploadfile.assign(photos.begin() + 1, photos.end());
    auto weak = weakSelf<KXMakeWishPoolViewController>();
    // Both callbacks hold the form weakly, so a form closed in the meantime is neither kept alive
    // nor touched. The first follows the busy state; when it ends, confirmBtnSetting decides anew
    // whether the button is enabled.
    sendBusy(
        makeWishCommitReq, self(),
        [weak](bool busy) {
            if (auto self = weak.lock()) {
                self->isLoading = busy;
                // No second submission while one is on its way.
                if (busy)
                    self->confirmBtn->setEnabled(false);
                else
                    self->confirmBtnSetting();
            }
        },
        [weak](const RequestResult& r, const std::optional<fnd::Error>&) {
            auto self = weak.lock();
            if (!self) return;
            // The reply alone decides, and the error passed along is not read. After a failure the
            // form stays open with its texts and photos, ready to be sent again.
            if (wishReplySucceeded(r.response.get())) {
                desire::note("提交成功", "确定");
                if (auto nav = self->navigationController()) nav->popViewController(true);
            } else {
                desire::note("提交失败", "确定");
            }
        });
}

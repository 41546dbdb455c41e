#include "kit/widgets/KXAdressPick.h"

#include "HttpKit/User/KXGetMslselectionRequest.h"
#include "HttpKit/User/KXMslselectionInfo.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "platform/ui/Button.h"

std::shared_ptr<KXAdressPick> KXAdressPick::create() {
    auto v = std::make_shared<KXAdressPick>();
    v->connectToolbar();
    v->pickerView_->setDataSource(v);
    v->pickerView_->setDelegate(v);
    return v;
}

KXAdressPick::KXAdressPick() : BottomSheet(std::nullopt) {
    pickerView_ = ui::PickerView::create(wheelFrame());
    pickerView_->setBackgroundColor(gfx::Color::white());
    pickerView_->showsSelectionIndicator = true;
    addSubview(pickerView_);
}

KXAdressPick::~KXAdressPick() {
    if (request_) request_->cancel();
}

std::vector<KXAdressPick::Info>* KXAdressPick::listOf(int level) {
    switch (level) {
        case 0:
            return &proArray;
        case 1:
            return &cityArray;
        case 2:
            return &regionArray;
        default:
            return nullptr;
    }
}

void KXAdressPick::showWithAnimation(bool animated) {
    if (!superview()) {
        // Whatever frame its form gave it, the sheet covers the screen below the bar area (clear
        // above its toolbar), so nothing beneath takes a touch while it is up.
        const gfx::Rect screen = MainScreen::bounds();
        setFrame({0, screen.height(), screen.width(), screen.height() - 64});
    }
    slideIn(animated);
    proInfo.reset(), cityInfo.reset(), regionInfo.reset();
    // The choices are none again: done waits for an area level, even when nothing can be loaded.
    doneButton()->setEnabled(false);
    pickerView_->reloadAllComponents();
    setDataSouceWithRow(0);
}

void KXAdressPick::dismissWithAnimation(bool animated) { slideOut(animated); }

void KXAdressPick::setDataSouceWithRow(int level) {
    pickerView_->userInteractionEnabled = false;
    if (isLoading) return;
    std::optional<std::string> parent;
    if (level == 0)
        parent = "0";
    else if (level == 1 && proInfo)
        parent = proInfo->region_id;
    else if (level == 2 && cityInfo)
        parent = cityInfo->region_id;
    if (!parent) return;
    if (request_) request_->cancel();
    request_ = KXGetMslselectionRequest::create();
    // Nobody signed in: nothing can be loaded; a later showing tries again.
    if (!request_) return;
    request_->pid = parent;
    // Busy until the exchange ends, however it ends (a failure, a reply the app handles itself, a
    // sign-out cancelling it): then the wheel takes touches again and a later showing can load.
    sendBusy(
        request_, self(),
        [this](bool busy) {
            isLoading = busy;
            if (busy)
                doneButton()->setEnabled(false);
            else
                pickerView_->userInteractionEnabled = true;
        },
        [this, level](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXGetMslselectionResponse>();
            if (error || !reply || reply->status != 200) return;
            handleReply(level, reply->selectionArray);
        },
        BusyOptions{.showLoading = false});
}

void KXAdressPick::handleReply(int level, const std::vector<Info>& regions) {
    auto keep = self<KXAdressPick>();
    std::vector<Info>* list = listOf(level);
    *list = regions;
    Info first = list->empty() ? nullptr : list->front();
    if (level == 0)
        proInfo = first;
    else if (level == 1)
        cityInfo = first;
    else
        regionInfo = first;
    pickerView_->reloadComponent(level);
    pickerView_->userInteractionEnabled = true;
    pickerView_->selectRow(0, level, false);
    // Row 0 counts as chosen: that clears the deeper levels and requests the next one.
    if (first)
        didSelectRow(*pickerView_, 0, level);
    else if (level < 2)
        pickerView_->userInteractionEnabled = false;  // nothing to load below an empty level
    if (level == 2) doneButton()->setEnabled(true);
}

int KXAdressPick::numberOfRowsInComponent(ui::PickerView&, int component) {
    std::vector<Info>* list = listOf(component);
    return list && !list->empty() ? static_cast<int>(list->size()) : 1;
}

std::optional<std::string> KXAdressPick::titleForRow(ui::PickerView&, int row, int component) {
    std::vector<Info>* list = listOf(component);
    if (!list || row < 0 || row >= static_cast<int>(list->size())) return std::nullopt;
    return (*list)[static_cast<size_t>(row)]->region_name;
}

void KXAdressPick::didSelectRow(ui::PickerView&, int row, int component) {
    std::vector<Info>* list = listOf(component);
    if (!list || row < 0 || row >= static_cast<int>(list->size())) return;
    Info chosen = (*list)[static_cast<size_t>(row)];
    if (component == 0) {
        proInfo = chosen;
        cityInfo.reset(), regionInfo.reset();
        cityArray.clear(), regionArray.clear();
        pickerView_->reloadComponent(1);
        pickerView_->reloadComponent(2);
        setDataSouceWithRow(1);
    } else if (component == 1) {
        cityInfo = chosen;
        regionInfo.reset();
        regionArray.clear();
        pickerView_->reloadComponent(2);
        setDataSouceWithRow(2);
    } else {
        regionInfo = chosen;
    }
}

void KXAdressPick::layoutSubviews() {
    BottomSheet::layoutSubviews();
    pickerView_->setFrame(wheelFrame());
}

void KXAdressPick::cancel() {
    auto keep = self<KXAdressPick>();
    if (auto d = delegate.lock()) d->pickerCancel();
    dismissWithAnimation(true);
}

void KXAdressPick::editDone() {
    auto keep = self<KXAdressPick>();
    if (auto d = delegate.lock()) d->selectComplete(*this);
    dismissWithAnimation(true);
}

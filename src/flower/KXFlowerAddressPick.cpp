/*
 * Lets the user choose a province, city and district on three wheels and reports the choice to the
 * delegate. Showing the sheet clears the old choice and loads provinces; the first province then
 * leads to its cities and the first city to its districts, through the same loadChildren. type
 * tells which level the next reply fills, so it is set before loadChildren runs. The two loading
 * flags cover the answers still out, and doneWaiting carries an early tap on done to the reply
 * that ends the chain.
 */
#include "flower/KXFlowerAddressPick.h"

#include "kit/loading/KXLoadHubView.h"
#include "platform/ui/Hud.h"

// Needed in place of the bare constructor: the wheels' data source and delegate are set with the
// shared_ptr, which does not exist while the constructor runs.
std::shared_ptr<KXFlowerAddressPick> KXFlowerAddressPick::create() {
    auto v = std::make_shared<KXFlowerAddressPick>();
    v->connectToolbar();
    v->pickerView_->setDataSource(v);
    v->pickerView_->setDelegate(v);
    return v;
}

KXFlowerAddressPick::KXFlowerAddressPick() : BottomSheet(std::nullopt) {
    pickerView_ = ui::PickerView::create(wheelFrame());
    pickerView_->setBackgroundColor(gfx::Color::white());
    pickerView_->showsSelectionIndicator = true;
    pickerView_->testId = "flower.areaWheels";
    addSubview(pickerView_);
}

KXFlowerAddressPick::~KXFlowerAddressPick() {
    // The handlers hold only weak references, so one that runs from here finds no sheet to touch.
    if (proRequest) proRequest->cancel();
    if (areaRequest) areaRequest->cancel();
}

bool KXFlowerAddressPick::loading() const { return childLoading_ || provinceLoading_; }

void KXFlowerAddressPick::showWithAnimation(bool animated) {
    if (isShow) return;
    isShow = true;
    doneWaiting = false;
    type = 1;
    proArray.clear();
    cityArray.clear();
    areaArray.clear();
    proInfo.reset();
    cityInfo.reset();
    areaInfo.reset();
    pickerView_->reloadAllComponents();
    slideIn(animated);
    loadProvinces();
}

void KXFlowerAddressPick::dismissWithAnimation(bool animated) {
    if (!isShow) return;
    isShow = false;
    type = 1;
    // Cleared before the cancels: an endedSilently handler that finds doneWaiting set would report
    // a choice from a sheet being dismissed.
    doneWaiting = false;
    if (proRequest) proRequest->cancel();
    if (areaRequest) areaRequest->cancel();
    slideOut(animated);
}

void KXFlowerAddressPick::loadProvinces() {
    if (!proRequest) proRequest = KXFlowerGetProAdressResquest::create();
    proRequest->cancel();
    // Raised after cancel(), so a handler run during the cancel cannot lower the flag of the new
    // request.
    provinceLoading_ = true;
    auto weak = weakSelf<KXFlowerAddressPick>();
    proRequest->endedSilently = [weak](SilentEnd, int64_t) {
        if (auto self = weak.lock()) {
            self->provinceLoading_ = false;
            if (self->doneWaiting) self->finishDone();
        }
    };
    proRequest->sendReuqest([weak](const RequestResult& result, const std::optional<fnd::Error>&) {
        auto self = weak.lock();
        if (!self) return;
        self->provinceLoading_ = false;
        auto reply = result.as<KXFlowerGetProAdressResponse>();
        if (reply && reply->status == 200) {
            self->type = 2;
            self->proArray = reply->ProList;
            self->proInfo = self->proArray.empty() ? nullptr : self->proArray.front();
            self->pickerView_->reloadComponent(0);
            // loadChildren raises childLoading_ at once, so loading() is true again when it
            // returns; the return below leaves a waiting done to the later replies.
            self->loadChildren();
            return;
        }
        if (self->doneWaiting) self->finishDone();
    });
}

void KXFlowerAddressPick::loadChildren() {
    if (!areaRequest) areaRequest = KXFlowerGetAreaResquest::create();
    // The newest wheel movement wins: an answer still out for an earlier one is dropped.
    areaRequest->cancel();
    // With type 2 the province's id asks for cities; with type 3 the city's id asks for districts.
    const auto& parent = type == 2 ? proInfo : cityInfo;
    areaRequest->ParentID = parent ? parent->adressid : std::nullopt;
    childLoading_ = true;
    KXLoadHubView::show();
    auto weak = weakSelf<KXFlowerAddressPick>();
    areaRequest->endedSilently = [weak](SilentEnd why, int64_t) {
        if (why != SilentEnd::CentrallyHandled) KXLoadHubView::dismiss();
        if (auto self = weak.lock()) {
            self->childLoading_ = false;
            if (self->doneWaiting) self->finishDone();
        }
    };
    areaRequest->sendReuqest([weak](const RequestResult& result, const std::optional<fnd::Error>&) {
        KXLoadHubView::dismiss();
        auto self = weak.lock();
        if (!self) return;
        self->childLoading_ = false;
        auto reply = result.as<KXFlowerGetAreaResponse>();
        if (reply && reply->status == 200 && self->type == 2) {
            // Moved on before the nested call, so that it takes cityInfo as the parent and its
            // reply lands in areaArray.
            self->type = 3;
            self->cityArray = reply->AreaList;
            self->cityInfo = self->cityArray.empty() ? nullptr : self->cityArray.front();
            self->areaArray.clear();
            self->areaInfo.reset();
            self->pickerView_->reloadComponent(1);
            // The wheel goes back to row 0 to match cityInfo, which has just been set to the first
            // city.
            self->pickerView_->selectRow(0, 1, false);
            self->pickerView_->reloadComponent(2);
            // A province without cities ends the chain here, with cityInfo and areaInfo both null.
            if (self->cityInfo) {
                self->loadChildren();
                return;
            }
        } else if (reply && reply->status == 200 && self->type == 3) {
            self->areaArray = reply->AreaList;
            self->areaInfo = self->areaArray.empty() ? nullptr : self->areaArray.front();
            self->pickerView_->reloadComponent(2);
            self->pickerView_->selectRow(0, 2, false);
        } else if (reply) {
            // Another status: the lists stay as they were. A transport failure says nothing.
            ui::Hud::showToast("配送区域加载出错");
        }
        if (self->doneWaiting && !self->loading()) self->finishDone();
    });
}

const std::vector<std::shared_ptr<KXFlowerCityInfo>>& KXFlowerAddressPick::column(int component) const {
    return component == 0 ? proArray : component == 1 ? cityArray : areaArray;
}

int KXFlowerAddressPick::numberOfRowsInComponent(ui::PickerView&, int component) {
    return static_cast<int>(column(component).size());
}

std::optional<std::string> KXFlowerAddressPick::titleForRow(ui::PickerView&, int row, int component) {
    const auto& list = column(component);
    if (row < 0 || row >= static_cast<int>(list.size())) return std::nullopt;
    return list[static_cast<size_t>(row)]->name.value_or("");
}

void KXFlowerAddressPick::didSelectRow(ui::PickerView&, int row, int component) {
    const auto& list = column(component);
    if (row < 0 || row >= static_cast<int>(list.size())) return;
    auto picked = list[static_cast<size_t>(row)];
    if (component == 0) {
        type = 2;
        proInfo = picked;
        // The lower columns belong to the earlier province until the new answers arrive.
        cityArray.clear();
        cityInfo.reset();
        areaArray.clear();
        areaInfo.reset();
        pickerView_->reloadComponent(1);
        pickerView_->reloadComponent(2);
        loadChildren();
    } else if (component == 1) {
        type = 3;
        cityInfo = picked;
        areaArray.clear();
        areaInfo.reset();
        pickerView_->reloadComponent(2);
        loadChildren();
    } else {
        // No column depends on the district, so type and the requests stay as they are.
        areaInfo = picked;
    }
}

void KXFlowerAddressPick::cancel() {
    // Here and in finishDone, this keeps the sheet alive if the delegate lets go of its last owner
    // during the callback.
    auto keep = self<KXFlowerAddressPick>();
    if (auto d = delegate.lock()) d->pickerCancel();
    dismissWithAnimation(true);
}

void KXFlowerAddressPick::editDone() {
    // The province, city and district reported always belong together: wait for answers still out.
    if (loading()) {
        // If done is tapped just after a new province is picked, it waits for the cities, then for
        // the first city's districts, and reports when both have arrived.
        doneWaiting = true;
        return;
    }
    finishDone();
}

void KXFlowerAddressPick::finishDone() {
    auto keep = self<KXFlowerAddressPick>();
    doneWaiting = false;
    // Runs before the dismissal; cityInfo and areaInfo can be null here, so the delegate has to
    // check them.
    if (auto d = delegate.lock()) d->selectComplete(*this);
    dismissWithAnimation(true);
}

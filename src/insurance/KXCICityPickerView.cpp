/*
 * Fills three dependent wheels by asking for one level of regions at a time. Each reply selects
 * its first entry and, for the two upper levels, starts the request for the level below, so
 * opening the sheet with nothing chosen leads to up to three requests in a row. The same choices
 * decide both the parent to ask for and the wheel that receives the reply, so a change at one
 * level must clear the levels below it before loading. One request is current at a time, and a
 * reply from any other is ignored.
 */
#include "insurance/KXCICityPickerView.h"

#include "kit/loading/KXLoadHubView.h"

// The frame argument is not used; the wheel takes its place from the sheet. The data source and
// delegate are connected here because they need the shared pointer, which does not exist yet
// inside the constructor.
std::shared_ptr<KXCICityPickerView> KXCICityPickerView::createWithFrame(const gfx::Rect&) {
    auto v = std::make_shared<KXCICityPickerView>();
    v->connectToolbar();
    v->pickerView_->setDataSource(v);
    v->pickerView_->setDelegate(v);
    return v;
}

KXCICityPickerView::KXCICityPickerView() : BottomSheet(std::nullopt) {
    setTitle(std::string("选择城市"));
    pickerView_ = ui::PickerView::create(wheelFrame());
    pickerView_->setBackgroundColor(gfx::Color::white());
    addSubview(pickerView_);
}

KXCICityPickerView::~KXCICityPickerView() {
    if (cityRequest) cityRequest->cancel();
}

const std::vector<std::shared_ptr<KXCICityInfo>>& KXCICityPickerView::column(int component) const {
    // Any component other than 0 and 1 gives the district list.
    return component == 0 ? provinceArray : component == 1 ? cityArray : areaArray;
}

int KXCICityPickerView::numberOfRowsInComponent(ui::PickerView&, int component) {
    return static_cast<int>(column(component).size());
}

std::optional<std::string> KXCICityPickerView::titleForRow(ui::PickerView&, int row, int component) {
    const auto& list = column(component);
    // Picking a province empties the lower lists while only its own wheel is reloaded, so a wheel
    // can still ask for a row that no longer exists.
    if (row < 0 || row >= static_cast<int>(list.size())) return std::nullopt;
    return list[static_cast<size_t>(row)]->regionName.value_or("");
}

void KXCICityPickerView::showWithAnimation(bool animated) {
    slideIn(animated);
    pickerView_->reloadAllComponents();
    loadCityInfo();
}

void KXCICityPickerView::dismissWithAnimation(bool animated) {
    if (cityRequest) {
        // Its reply must never arrive: the next showing loads the level again. The cancel's silent
        // end takes its indicator down.
        cityRequest->cancel();
        cityRequest.reset();
    }
    slideOut(animated);
}

void KXCICityPickerView::loadCityInfo() {
    if (cityRequest) cityRequest->cancel();
    cityRequest = KXCIGetCityListReq::create();
    auto param = KXCIGetCityListParam::create();
    // The deepest choice wins: with a city chosen its districts are requested, with only a
    // province its cities, and with neither the parameter keeps its default parent.
    if (cityInfo)
        param->parentId = cityInfo->cId;
    else if (provinceInfo)
        param->parentId = provinceInfo->cId;
    cityRequest->reqParam = param;
    KXLoadHubView::show();
    auto weak = weakSelf<KXCICityPickerView>();
    std::weak_ptr<KXCIGetCityListReq> request = cityRequest;
    cityRequest->endedSilently = [](SilentEnd why, int64_t) {
        if (why != SilentEnd::CentrallyHandled) KXLoadHubView::dismiss();
    };
    cityRequest->sendReuqest([weak, request](const RequestResult& result, const std::optional<fnd::Error>& error) {
        KXLoadHubView::dismiss();
        auto self = weak.lock();
        // Drops a reply whose request was replaced or given up in the meantime, because it would
        // be filed under the choices made since.
        if (!self || self->cityRequest != request.lock()) return;
        // Cleared before received() runs, since that may start the next level and store a new
        // request here; clearing it afterwards would lose that one.
        self->cityRequest.reset();
        auto reply = result.as<KXCIGetCityListResp>();
        // A refused or failed level changes nothing.
        if (error || !reply || reply->status != 200) return;
        self->received(reply->cityList);
    });
}

// Decides from the current choices, not from the reply, which level has arrived. After provinces
// it picks the first, loads its cities, then picks the first city and loads its districts.
void KXCICityPickerView::received(const std::vector<std::shared_ptr<KXCICityInfo>>& list) {
    if (cityInfo) {
        areaArray = list;
        areaInfo = list.empty() ? nullptr : list.front();
        pickerView_->reloadComponent(2);
        pickerView_->selectRow(0, 2, false);
    } else if (provinceInfo) {
        cityArray = list;
        // Has to be set before loadCityInfo(), which reads it to ask for districts. An empty list
        // leaves it null and the chain stops here.
        cityInfo = list.empty() ? nullptr : list.front();
        if (cityInfo) loadCityInfo();
        pickerView_->reloadComponent(1);
        pickerView_->selectRow(0, 1, false);
    } else {
        // Without provinces there is no first entry to take, so the wheels stay as they are.
        if (list.empty()) return;
        provinceArray = list;
        provinceInfo = list.front();
        loadCityInfo();
        pickerView_->reloadComponent(0);
        pickerView_->selectRow(0, 0, false);
    }
}

void KXCICityPickerView::didSelectRow(ui::PickerView&, int row, int component) {
    const auto& list = column(component);
    if (row < 0 || row >= static_cast<int>(list.size())) return;
    auto picked = list[static_cast<size_t>(row)];
    if (component == 0) {
        provinceInfo = picked;
        cityArray.clear();
        areaArray.clear();
        // Must be cleared before the load below; a city left from the former province would make
        // loadCityInfo() ask for that city's districts.
        cityInfo.reset();
        areaInfo.reset();
        pickerView_->reloadComponent(0);
        loadCityInfo();
    } else if (component == 1) {
        cityInfo = picked;
        areaArray.clear();
        areaInfo.reset();
        pickerView_->reloadComponent(1);
        loadCityInfo();
    } else {
        areaInfo = picked;
        pickerView_->reloadComponent(2);
    }
}

void KXCICityPickerView::cancel() {
    // The delegate may let go of its reference to the sheet during the call; this one keeps the
    // object alive until the dismissal has run.
    auto keep = self<KXCICityPickerView>();
    if (auto d = delegate.lock()) d->pickerCancel();
    dismissWithAnimation(true);
}

void KXCICityPickerView::editDone() {
    auto keep = self<KXCICityPickerView>();
    // Called before the dismissal with the sheet itself, so the delegate can read the chosen
    // regions from it. They can still be null if their level has not loaded.
    if (auto d = delegate.lock()) d->selectComplete(*this);
    dismissWithAnimation(true);
}

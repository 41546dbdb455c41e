/*
 * Runs the cart's server operations, turning replies into plain results for the caller's block.
 * Apart from the product detail, an operation cancels what its slot still holds, fills a new
 * request, keeps it in the slot and sends it. Pricing the ticked lines also writes into the shared
 * cart model, totals and lines together, so the footer and the rows come from one answer. The
 * reply handlers capture the block, and for that pricing the model, but never the service, so they
 * do not depend on it being alive.
 */
#include "mall/order/KXMallCartService.h"

#include <string>
#include <unordered_map>

#include "core/KXUserInfo.h"
#include "kit/loading/KXLoadHubView.h"

namespace {

// Gives an empty string when there is no user or the user has no id, so callers can assign the
// result without a check.
std::string cartServiceMemberId() {
    auto user = KXUserInfo::getUserInfo();
    return user && user->userId ? *user->userId : std::string();
}

}  // namespace

// Requests still held in the slots are cancelled with the service, so a screen that drops it stops
// waiting for them.
KXMallCartService::~KXMallCartService() { cancel(); }

void KXMallCartService::getProductList(ListBlock block) {
    // The cancel must come before the slot is overwritten, since afterwards the service has no
    // pointer to the old request.
    cancelSlot(shopcarListRequest);
    shopcarListRequest = KXGetShoppingCarRequest::create();
    shopcarListRequest->userId = cartServiceMemberId();
    shopcarListRequest->sendReuqest([block](const RequestResult& r, const std::optional<fnd::Error>& error) {
        // Takes down an indicator that this method did not raise; showing it is up to the caller.
        // It goes down before the block runs, so the block may show a new one.
        KXLoadHubView::dismiss();
        std::optional<ShopList> stores;
        if (auto reply = r.as<KXMallCartShopResponse>(); reply && !error) stores = reply->productsArray;
        if (block) block(std::move(stores), error);
    });
}

void KXMallCartService::getSpareInfoWithProductListCallback(const std::shared_ptr<KXMallCartModel>& model,
                                                            ResultBlock block) {
    // Cancelled even when nothing turns out to be ticked; otherwise a late answer for the earlier
    // ticks could write its totals back over the cleared ones.
    cancelSlot(promoteRequest);
    promoteRequest = KXPromoteSellingRequest::create();
    auto ticked = model->getSelectedProductList();
    // Nothing is sent in this case: the new request just sits in the slot, and the block runs
    // before this method returns.
    if (ticked.empty()) {
        model->clearSpare();
        if (block) block(true, std::nullopt);
        return;
    }
    fnd::Value skus = fnd::Value::array();
    for (const auto& line : ticked) {
        // A line lacking its SKU id or quantity cannot be priced, so it is left out of the request
        // while the others still go.
        if (!line->productSKUId || !line->quantity) continue;
        // The quantity travels as the line's text, a JSON string.
        skus.push_back({{"productSKUId", *line->productSKUId}, {"quantity", *line->quantity}});
    }
    promoteRequest->productSKUInfos = std::move(skus);
    promoteRequest->settleType = 2;
    // Capturing the model keeps it alive until the answer is written, even if the screen has let
    // go of it.
    promoteRequest->sendReuqest([model, block](const RequestResult& r, const std::optional<fnd::Error>&) {
        auto reply = r.as<KXPromoteSellingResponse>();
        // Failure is judged by the reply alone: a missing one gives no message, while one with a
        // status other than 200 passes on its suggestMsg.
        if (!reply || reply->status != 200) {
            // The totals go with the lines' values: a footer never shows the answer for other ticks.
            model->clearSpare();
            if (block) block(false, reply ? reply->suggestMsg : std::nullopt);
            return;
        }
        std::shared_ptr<KXProductSpareAmount> spare = reply->spareAmount;
        // A good reply without a spareAmount object empties the three totals, and
        // getPricePointSpare then adds up the lines itself.
        model->spareAmount = spare ? spare->totalSpareAmount : std::nullopt;
        model->amountAfterSpare = spare ? spare->totalAmount : std::nullopt;
        model->pointAfterSpare = spare ? spare->totalPoints : std::nullopt;
        // By SKU id, the last entry of an id winning.
        std::unordered_map<std::string, std::shared_ptr<KXSpareItem>> bySKU;
        if (spare)
            for (const auto& item : spare->productSKUArray)
                if (item->productSKUId) bySKU[*item->productSKUId] = item;
        // Goes through the unticked lines too, so that a line priced earlier and since unticked
        // loses its old values when the answer has no entry for its SKU. Two lines with the same
        // SKU id receive the same values.
        for (const auto& line : model->getProductList()) {
            std::shared_ptr<KXSpareItem> match;
            if (line->productSKUId)
                if (auto it = bySKU.find(*line->productSKUId); it != bySKU.end()) match = it->second;
            if (match) {
                line->spareAmount = match->spareAmount;
                line->amountAfterSpare = match->amount;
                line->pointAterSpare = match->points;
            } else {
                line->clearSpare();
            }
        }
        if (block) block(true, std::nullopt);
    });
}

void KXMallCartService::updateProductWithQuantityNewSKUCallback(const std::shared_ptr<KXMallCartProduct>& line,
                                                                int64_t quantity,
                                                                const std::optional<std::string>& newSKU,
                                                                ResultBlock block) {
    cancelSlot(updateQuantityRequest);
    updateQuantityRequest = KXMallCartShopUpdateRequest::create();
    updateQuantityRequest->productSKUId = line->productSKUId;
    updateQuantityRequest->quantity = std::to_string(quantity);
    updateQuantityRequest->userId = cartServiceMemberId();
    // With a new SKU the line's present SKU still names what to change and anotherSKUId names its
    // replacement. Without one, both fields keep the request's own defaults.
    if (newSKU) {
        updateQuantityRequest->editType = "02";
        updateQuantityRequest->anotherSKUId = newSKU;
    }
    updateQuantityRequest->sendReuqest([block](const RequestResult& r, const std::optional<fnd::Error>& error) {
        if (!block) return;
        // Success means a reply of the expected type and no error; otherwise the message is the
        // error's domain, or nothing if there was no error.
        if (!error && r.as<KXMallCartShopUpdateResponse>())
            block(true, std::nullopt);
        else
            block(false, error ? std::optional<std::string>(error->domain) : std::nullopt);
    });
}

void KXMallCartService::dropProductCallback(const std::shared_ptr<KXMallCartProduct>& line, ResultBlock block) {
    cancelSlot(dropShopcarRequest);
    dropShopcarRequest = KXMallCartShopDropRequest::create();
    dropShopcarRequest->productSKUId = line->productSKUId;
    dropShopcarRequest->userId = cartServiceMemberId();
    dropShopcarRequest->sendReuqest([block](const RequestResult& r, const std::optional<fnd::Error>& error) {
        // Done before the block is tested, so the indicator goes down even for a caller that
        // passed no block.
        KXLoadHubView::dismiss();
        if (!block) return;
        if (auto reply = r.as<KXMallCartShopDropResponse>()) {
            // The server's message is handed over on success as well as on refusal, so the caller
            // must go by the flag and not by whether a message is present.
            block(reply->status == 200, reply->suggestMsg);
            return;
        }
        // No reply at all (a transport failure): the screen still hears of it, with the reason.
        block(false, error ? std::optional<std::string>(error->domain) : std::nullopt);
    });
}

void KXMallCartService::getProductDetailCartProductCallback(const std::shared_ptr<KXMallCartProduct>& line,
                                                            DetailBlock block) {
    KXLoadHubView::show();
    // An earlier detail request keeps running and still answers.
    getGoodDetailReq = KXMallGoodDetailRequest::create();
    // Looks up the product by productId, not by the line's SKU id, which the other line operations
    // send.
    getGoodDetailReq->productId = line->productId;
    getGoodDetailReq->userId = cartServiceMemberId();
    getGoodDetailReq->sendReuqest([block](const RequestResult& r, const std::optional<fnd::Error>& error) {
        KXLoadHubView::dismiss();
        if (!block) return;
        auto reply = r.as<KXMallGoodDetailResponse>();
        if (!error && reply)
            block(reply->goodDetailInfo, std::nullopt);
        else
            block(nullptr, error ? std::optional<std::string>(error->domain) : std::nullopt);
    });
    // The indicator is shown here, so it goes down here on every end.
    getGoodDetailReq->endedSilently = [](SilentEnd why, int64_t) {
        // Covers a request ended by cancel(), where the reply handler above does not get to
        // dismiss the indicator.
        if (why == SilentEnd::Cancelled) KXLoadHubView::dismiss();
    };
}

void KXMallCartService::getPromotionInfoWithSKUQuantityCallback(const std::optional<std::string>& skuId,
                                                                int64_t quantity, SpareBlock block) {
    // Tested before the cancel, so an empty id leaves a running pricing request alone.
    if (!fnd::hasLength(skuId)) return;
    // The slot is shared with the pricing of the ticked lines, so this call also stops that one
    // and its block will not run.
    cancelSlot(promoteRequest);
    promoteRequest = KXPromoteSellingRequest::create();
    // The quantity goes out as a number here, so two pieces are sent as 2, whereas the cart
    // pricing sends the line's text "2".
    promoteRequest->productSKUInfos = fnd::Value::array({{{"productSKUId", *skuId}, {"quantity", quantity}}});
    promoteRequest->settleType = 2;
    promoteRequest->sendReuqest([block](const RequestResult& r, const std::optional<fnd::Error>&) {
        if (!block) return;
        auto reply = r.as<KXPromoteSellingResponse>();
        block(reply ? reply->spareAmount : nullptr);
    });
}

void KXMallCartService::getPromotionInfoWithProductListCallback(const KXMallCartModel::LineList&, ResultBlock) {}

void KXMallCartService::getCartCount(CountBlock block) {
    cancelSlot(countRequest);
    countRequest = KXGetCartGoodsAmountRequest::create();
    countRequest->sendReuqest([block](const RequestResult& r, const std::optional<fnd::Error>&) {
        if (!block) return;
        auto reply = r.as<KXGetCartGoodsAmountResponse>();
        // A missing reply and a status other than 200 both answer 0, so the block still runs and
        // the caller cannot tell them from an empty cart.
        block(reply && reply->status == 200 ? reply->amount : 0);
    });
}

// Cancelling comes before the reset, because the reset only drops the service's own pointer. The
// detail and count slots keep their cancelled requests until the next call replaces them. An
// earlier detail request that has already been replaced in its slot is not reached from here.
void KXMallCartService::cancel() {
    cancelSlot(updateQuantityRequest);
    cancelSlot(shopcarListRequest);
    cancelSlot(dropShopcarRequest);
    cancelSlot(promoteRequest);
    updateQuantityRequest.reset();
    shopcarListRequest.reset();
    dropShopcarRequest.reset();
    promoteRequest.reset();
    cancelSlot(getGoodDetailReq);
    cancelSlot(countRequest);
}

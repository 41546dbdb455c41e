/*
 * Maps one product dictionary to a model through a ModelReader, all or nothing.
 */
#include "HttpKit/Mall/KXSeckillGoodsListModel.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXSeckillGoodsListModel> KXSeckillGoodsListModel::fromDictionary(const fnd::Value& dict) {
    httpkit::ModelReader r(dict);
    auto m = create();
    r.text("productCode", m->productCode);
    r.text("productName", m->productName);
    r.text("marketPrice", m->marketPrice);
    r.text("seckillPrice", m->seckillPrice);
    r.text("productPicUrl", m->productPicUrl);
    r.text("totalRemindNum", m->totalRemindNum);
    r.text("isShowSeckillIcon", m->isShowSeckillIcon);
    r.integer("point", m->point);
    r.integer("totalStock", m->totalStock);
    r.integer("stock", m->stock);
    r.integer("isHaveReminded", m->isHaveReminded);
    r.integer("remindId", m->remindId);
    // The reader is asked once, after the last field: when it is not ok the whole model is
    // dropped, including the fields already filled, and the caller gets null.
    return r.ok() ? m : nullptr;
}

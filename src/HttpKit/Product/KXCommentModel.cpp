/*
 * Turns an order's lines into comment form models and decides when each may be sent. The line's
 * isEvaluable value, copied to the model, selects both what is prefilled and which rule canApply()
 * uses.
 */
#include "HttpKit/Product/KXCommentModel.h"

#include "HttpKit/Order/KXMallOrderSummary.h"

std::vector<std::shared_ptr<KXCommentModel>> KXCommentModel::modelsWithOrderInfo(const KXMallOrderSummary& order) {
    std::vector<std::shared_ptr<KXCommentModel>> models;
    // Every store group's lines: an order of several stores has commentable lines in each.
    for (const auto& group : order.orderItem) {
        if (!group) continue;
        for (const auto& line : group->orderItemPOList) {
            // Only states 1 and 2 get a model, so the result can be shorter than the order's line
            // list, or empty.
            if (!line || (line->isEvaluable != 1 && line->isEvaluable != 2)) continue;
            auto model = create();
            // Shares the order's line object, so a change to it shows in both.
            model->goods = line;
            if (line->isEvaluable == 2 && line->commentInfo) {
                model->preComment = line->commentInfo->comment;
                model->creatTime = line->commentInfo->created;
                if (line->commentInfo->pics && line->commentInfo->pics->is_array())
                    for (const auto& pic : *line->commentInfo->pics) model->photos.emplace_back(pic);
            }
            model->evaluable = line->isEvaluable;
            models.push_back(model);
        }
    }
    return models;
}

bool KXCommentModel::canApply() const {
    // The levels start at 5, so an untouched first comment can already be sent, even without text.
    if (evaluable == 1) return desctiptionLevel > 0 && serviceLevel > 0 && deliverLevel > 0;
    if (evaluable == 2) return comment && !comment->empty();
    return false;
}

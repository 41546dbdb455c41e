/*
 * Adds the merchant and member ids to the caller's query.
 */
#include "HttpKit/Local/CheckUserCommentRequest.h"

void CheckUserCommentRequest::putQueryFields(fnd::Value& query) const {
    query["MerId"] = MerId;
    query["UserId"] = UserId;
}

/*
 * Puts the member's and the comment's ids into the query.
 */
#include "HttpKit/Local/PraiseRequest.h"

void PraiseRequest::putQueryFields(fnd::Value& query) const {
    query["UserId"] = UserId;
    query["CommentId"] = std::to_string(CommentId);
}

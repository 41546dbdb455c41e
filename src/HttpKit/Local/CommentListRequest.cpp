/*
 * Supplies the query of one comment page, with the numbers as decimal text.
 */
#include "HttpKit/Local/CommentListRequest.h"

void CommentListRequest::putQueryFields(fnd::Value& query) const {
    query["UserId"] = UserId;
    query["MerId"] = MerId;
    query["Type"] = std::to_string(Type);
    // The paging keys begin in lower case, unlike the three above.
    query["pageIndex"] = std::to_string(PageIndex);
    query["pageSize"] = std::to_string(PageSize);
}

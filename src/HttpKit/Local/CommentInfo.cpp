/*
 * Turns a reply dictionary into a comment record, its photos included, and an array of
 * dictionaries into a list of such records.
 */
#include "HttpKit/Local/CommentInfo.h"

#include "HttpKit/Local/LocalModel.h"

std::shared_ptr<CommentInfo> CommentInfo::fromDictionary(const fnd::Value& dict) {
    auto r = std::make_shared<CommentInfo>();
    local::FieldReader in(dict);
    in.integer("com_id", r->com_id);
    in.integer("likes", r->likes);
    in.integer("is_favorite", r->is_favorite);
    // Read as text and then converted; a missing or null key leaves 0.
    in.decimal("stars", r->stars);
    in.text("content", r->content);
    in.text("createdon", r->createdon);
    in.text("head_pic", r->head_pic);
    in.text("user_name", r->user_name);
    in.records<CommentPhotoInfo>("pics", r->pics);
    // One refused field drops the whole comment.
    return in.ok() ? r : nullptr;
}

std::vector<std::shared_ptr<CommentInfo>> CommentInfo::listFrom(const fnd::Value* array) {
    return local::mapList<CommentInfo>(array);
}

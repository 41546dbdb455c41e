/*
 * Reads a comment's photo from its dictionary, keeping both ids as optional text.
 */
#include "HttpKit/Local/CommentPhotoInfo.h"

#include "HttpKit/Local/LocalModel.h"

std::shared_ptr<CommentPhotoInfo> CommentPhotoInfo::fromDictionary(const fnd::Value& dict) {
    auto r = std::make_shared<CommentPhotoInfo>();
    local::FieldReader in(dict);
    in.text("ph_id", r->ph_id);
    in.text("Url", r->Url);
    in.text("com_id", r->com_id);
    // A missing key still yields a record with that field empty; only a refused value yields null.
    return in.ok() ? r : nullptr;
}

std::vector<std::shared_ptr<CommentPhotoInfo>> CommentPhotoInfo::listFrom(const fnd::Value* array) {
    return local::mapList<CommentPhotoInfo>(array);
}

/*
 * Wraps a picture for a new comment, with its upload state at 0.
 */
#include "HttpKit/Local/TweetImage.h"

std::shared_ptr<TweetImage> TweetImage::tweetImageWithImage(const gfx::Image& image) {
    auto t = std::make_shared<TweetImage>();
    t->image = image;
    t->uploadState = 0;
    return t;
}

/*
 * Presents an image picker and hands its outcome to done: an image, or nothing when the pick is
 * cancelled, is of another media type or cannot be decoded.
 */
#include "mall/comment/PhotoPick.h"

void pickFullImage(sdk::ImagePickerSourceType source, bool allowsEditing, std::shared_ptr<sdk::ImagePicker>& holder,
                   std::function<void(std::optional<gfx::Image>)> done) {
    // A picker still held from an earlier call is dismissed before the new one replaces it.
    if (holder) holder->dismiss();
    auto picker = sdk::ImagePicker::make();
    picker->sourceType = source;
    picker->allowsEditing = allowsEditing;
    holder = picker;
    // The callbacks get a weak pointer, so the picker does not own itself through them; holder
    // keeps it alive.
    std::weak_ptr<sdk::ImagePicker> weak = picker;
    picker->present(
        [weak, done](const sdk::PickedMedia& media) {
            if (auto p = weak.lock()) p->dismiss();
            if (media.mediaType != sdk::kMediaTypeImage) return done(std::nullopt);
            gfx::Image image;
            if (!media.file.empty()) image = gfx::Image::fromFile(media.file);
            // Falls back to the edited bytes when there is no file or it does not load.
            if (image.isNull()) image = gfx::Image::decode(media.editedImageBytes);
            done(image.isNull() ? std::nullopt : std::optional<gfx::Image>(image));
        },
        [weak, done] {
            if (auto p = weak.lock()) p->dismiss();
            done(std::nullopt);
        });
}

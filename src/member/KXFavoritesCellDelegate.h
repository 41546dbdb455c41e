#pragma once
#include <memory>

class KXMallFavouriteItem;

// What a favourite row reports to its list; both optional.
class KXFavoritesCellDelegate {
public:
    virtual ~KXFavoritesCellDelegate() = default;
    virtual void didDeleteFavoriteWithGoods(const std::shared_ptr<KXMallFavouriteItem>&) {}
    virtual void didSelectStoreWithGoods(const std::shared_ptr<KXMallFavouriteItem>&) {}
};

#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Mall/KXSeckillActivityModel.h"
#include "platform/foundation/Object.h"

class KXSeckillActivityListReq;

// Loads the current flash-sale activities; a new load cancels the one in flight, and the service
// cancels its request when it goes away with its screen.
class KXSeckillService : public fnd::Object {
    FND_CREATE(KXSeckillService)
public:
    using Block = std::function<void(const std::optional<std::vector<std::shared_ptr<KXSeckillActivityModel>>>& list,
                                     const std::optional<std::string>& error)>;
    ~KXSeckillService() override;
    std::shared_ptr<KXSeckillActivityListReq> activityListReq;
    // `ended` runs when the exchange ends without the block (cancelled, or handled centrally).
    void getSeckillActivities(Block block, std::function<void()> ended = nullptr);
};

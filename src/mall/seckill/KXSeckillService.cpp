#include "mall/seckill/KXSeckillService.h"

#include "HttpKit/Mall/KXSeckillActivityListReq.h"

KXSeckillService::~KXSeckillService() {
    if (activityListReq) activityListReq->cancel();
}

void KXSeckillService::getSeckillActivities(Block block, std::function<void()> ended) {
    // The older load ends only once this one is out, so its ending sees a newer load in flight and
    // leaves the busy state to it.
    auto older = std::move(activityListReq);
    activityListReq = KXSeckillActivityListReq::create();
    activityListReq->endedSilently = [ended](SilentEnd, int64_t) {
        if (ended) ended();
    };
    activityListReq->sendReuqest([block](const RequestResult& r, const std::optional<fnd::Error>& error) {
        auto reply = r.as<KXSeckillActivityListResp>();
        if (reply && reply->status == 200) {
            block(reply->activityList, std::nullopt);
            return;
        }
        std::optional<std::string> text;
        if (error) text = error->domain;
        block(std::nullopt, text ? text : std::optional<std::string>("请求失败, 请稍后再试"));
    });
    if (older) older->cancel();
}

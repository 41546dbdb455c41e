#include "mall/seckill/KXSeckillService.h"

#include "HttpKit/Mall/KXSeckillActivityListReq.h"

KXSeckillService::~KXSeckillService() {
    if (activityListReq) activityListReq->cancel();
}

void KXSeckillService::getSeckillActivities(Block block, std::function<void()> ended) {
    if (activityListReq) activityListReq->cancel();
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
}

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/RWBaseRequest.h"
#include "platform/ui/MapView.h"

// One place the map service's nearby search found.
struct MapPlaceInfo {
    std::string name, address;
    ui::MapCoordinate pt;  // the map's own coordinates
};

struct MapNearbyResult {
    std::vector<MapPlaceInfo> poiInfoList;
};

class MapNearbySearch;

class MapNearbySearchDelegate {
public:
    virtual ~MapNearbySearchDelegate() = default;
    // errorCode 0: found (possibly nothing); any other: the search failed.
    virtual void onGetPoiResult(MapNearbySearch& search, const MapNearbyResult& result, int errorCode) = 0;
};

// The map service's search for places by keyword around a point, asked of its server. A search whose
// delegate was cleared delivers nothing.
class MapNearbySearch : public fnd::Object {
    FND_CREATE(MapNearbySearch)
public:
    MapNearbySearch() = default;
    ~MapNearbySearch() override;

    std::weak_ptr<MapNearbySearchDelegate> delegate;

    // False when a search is already running.
    bool poiSearchNearBy(const std::string& keyword, const ui::MapCoordinate& center, int radiusMetres, int pageIndex,
                         int pageCapacity);
    void cancel();
    bool isRunning() const { return request_ != nullptr; }

    // Error codes: 0 found, 1 not found or refused, 2 no answer.
    static constexpr int kFound = 0, kRefused = 1, kNoAnswer = 2;

private:
    std::shared_ptr<RWBaseRequest> request_;
};

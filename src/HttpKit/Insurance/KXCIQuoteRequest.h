#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Insurance/KXCIBaseReq.h"
#include "HttpKit/Insurance/KXCICarInfoFillType.h"
#include "core/Money.h"

// The package items, the compulsory rows, the start dates and the cash coupons of a quotation: what
// the quote reply and the premium recalculation's reply share.
class KXCIQuoteLists {
public:
    KXCIFillTypeList quoteList, forceList, dateList;
    Money points;  // cash coupons the order earns

protected:
    // Reads "inputCategoryList" of the reply's "data" by category key; `more` gets the categories
    // that are none of the package's, "force" or "deadline".
    void readCategories(const fnd::Value& reply,
                        const std::function<void(const std::string& key, const KXCIFillTypeList& list)>& more);
};

class KXCIQuoteResponse : public RWBaseResponse, public KXCIQuoteLists {
public:
    FND_CREATE(KXCIQuoteResponse)
    bool runAreaFlag = false;
    bool driverFlag = false;
    std::shared_ptr<KXCICarInfoFillType> runAreaInfo;
    // What the insurer needs before it can quote; empty when it quoted.
    KXCIFillTypeList additionList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The quotation of one package for the vehicle inputs of the session.
class KXCIQuoteRequest : public KXCIBaseReq {
public:
    FND_CREATE(KXCIQuoteRequest)
    KXCIQuoteRequest();
    std::optional<std::string> sessionId, packageType, keyName;
    KXCIFillTypeList carInfoList;
    std::optional<fnd::Value> reqData;
    // Keeps the list and, when the three texts are set, builds the business data from it now.
    void setCarInfoList(const KXCIFillTypeList& list);
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

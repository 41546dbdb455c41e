#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Traveller/KXPassengers.h"
#include "core/RWBaseRequest.h"

// The member's travellers, in the server's order; empty when "data" holds none.
class KXPassengerListResponse : public RWBaseResponse {
    FND_CREATE(KXPassengerListResponse)
public:
    std::vector<std::shared_ptr<KXPassengers>> passengerList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// One traveller as the server stored it (an empty record when "data" is no dictionary).
class KXPassengerResponse : public RWBaseResponse {
    FND_CREATE(KXPassengerResponse)
public:
    std::shared_ptr<KXPassengers> passenger;
    std::vector<std::shared_ptr<KXPassengers>> passengerList;  // never filled
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Lists the member's frequent travellers.
class KXGetAllPassengerListRequest : public RWBaseRequest {
    FND_CREATE(KXGetAllPassengerListRequest)
public:
    KXGetAllPassengerListRequest();
    std::optional<std::string> user_id;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

// Saves a new traveller; nothing but the envelope while nobody is signed in.
class KXAddPassengerRequest : public RWBaseRequest {
    FND_CREATE(KXAddPassengerRequest)
public:
    KXAddPassengerRequest();
    std::optional<std::string> realName, certificateCode, certifacateNumber, sex, phone, country, birthday, email;
    std::optional<std::string> is_adult;  // never sent
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;

protected:
    explicit KXAddPassengerRequest(const char* path);
};

// Changes a saved traveller: the add request's fields and its id.
class KXModifyPassengerRequest : public KXAddPassengerRequest {
    FND_CREATE(KXModifyPassengerRequest)
public:
    KXModifyPassengerRequest();
    std::optional<std::string> passengerId;
    fnd::Value* getJsonDictionary() override;
};

// Deletes a saved traveller.
class KXDeletePassengerRequest : public RWBaseRequest {
    FND_CREATE(KXDeletePassengerRequest)
public:
    KXDeletePassengerRequest();
    std::optional<std::string> user_id, passenger_id;
    void setUser_id(const std::optional<std::string>& id) { user_id = id; }
    void setPassenger_id(const std::optional<std::string>& id) { passenger_id = id; }
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

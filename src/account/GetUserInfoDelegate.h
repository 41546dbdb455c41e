#pragma once

// Told to read the member record again from the server (after a real-name registration).
class GetUserInfoDelegate {
public:
    virtual ~GetUserInfoDelegate() = default;
    virtual void updateUserInfo() {}
};

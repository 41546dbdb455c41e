#pragma once
#include <algorithm>
#include <memory>
#include <string>

#include "HttpKit/Local/BilliardsTableInfo.h"
#include "HttpKit/Local/BilliardsTableInfoRequest.h"
#include "HttpKit/Local/LocalHosts.h"
#include "HttpKit/Local/LocalReply.h"
#include "HttpKit/Local/QiNiuTokenRequest.h"
#include "platform/gfx/Image.h"
#include "support/AppTestEnv.h"

#include <httplib.h>

// The app fixture with a member signed in on this installation, as the app's sign-in makes the
// session: the local hosts know the member by the installation key their signature headers are
// made with.
class LocalTestEnv : public AppTestEnv {
protected:
    std::shared_ptr<KXUserInfo> signInHere(const std::string& userId) {
        auto record = server->member(userId);
        EXPECT_TRUE(record.has_value()) << userId;
        auto user = KXUserInfo::initWithDictionary(*record);
        user->token = server->members().createSession(userId, DVHttpManager::getInstantane().appKey(), server->now());
        user->saveData();
        return user;
    }

    // Sends and gives the reply dictionary; null when the block got no reply object.
    fnd::Value replyOf(const std::shared_ptr<RWBaseRequest>& req) {
        auto out = sendAndWait(req);
        return out->result.response ? out->result.response->jsonDic : fnd::Value();
    }

    // Table `btId` of the club 9001 as member 100861's table page asks for it; null without a record.
    std::shared_ptr<BilliardsTableInfo> tableInfo(const std::string& btId) {
        auto req = BilliardsTableInfoRequest::create();
        local::prepareEnvelope(*req, BilliardsTableInfoRequest::url());
        req->UId = "100861";
        req->merId = "9001";
        req->btId = btId;
        auto reply = replyOf(req);
        auto data = local::objectAt(reply, "data");
        return data ? BilliardsTableInfo::fromDictionary(*data) : nullptr;
    }

    // Posts to one of the sandbox's own tool paths (standing in for what happens elsewhere).
    bool sendPost(const std::string& target) {
        httplib::Client c("127.0.0.1", server->port());
        c.set_read_timeout(60, 0);  // a loaded machine may take longer than the client's 5 s
        auto res = c.Post(target.c_str());
        return res && res->status == 200;
    }

    // Stores a small JPEG for the signed-in member's comment as the form's upload does; the key it
    // was stored under, or "" when the store refused it.
    std::string uploadCommentPhoto(const std::string& member, const std::string& tail) {
        auto ask = QiNiuTokenRequest::create();
        local::prepareMerchantQuery(*ask, QiNiuTokenRequest::kPath);
        const std::string token = text(replyOf(ask), "Data");
        const std::string key = "userComment_" + member + "_image0_20260101080000_" + tail;
        const std::string jpeg =
            gfx::Image::filled({40, 30}, gfx::Color::rgb255(200, 40, 40), 1).encodeJPEG(0.9).value_or("");
        httplib::Client c("127.0.0.1", server->port());
        httplib::MultipartFormDataItems items = {
            {"token", token, "", ""}, {"key", key, "", ""}, {"file", jpeg, key, "image/jpeg"}};
        auto r = c.Post("/o2o/upload", items);
        return r && r->status == 200 ? key : std::string();
    }

    // Whether a drawn QR code keeps `quiet` modules of white around it, measured: the finder's first
    // dark run is seven modules, so the module's pixels and the symbol's modules follow; the module
    // must be the largest whole number of pixels at which symbol and quiet zone fit, the symbol
    // centred, so the white on every side is at least `quiet` modules.
    static bool keepsQuietZone(const gfx::Image& img, int quiet) {
        const int w = img.pixelWidth(), h = img.pixelHeight();
        if (w <= 0 || w != h) return false;
        auto dark = [&](int x, int y) { return img.pixel(x, y).r < 0.5; };
        int left = w, top = h, right = -1, bottom = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (dark(x, y))
                    left = std::min(left, x), top = std::min(top, y), right = std::max(right, x),
                    bottom = std::max(bottom, y);
        int finder = 0;
        while (left + finder < w && dark(left + finder, top)) ++finder;
        if (finder == 0 || finder % 7 != 0) return false;
        const int unit = finder / 7, symbol = right - left + 1;
        if (symbol % unit != 0 || bottom - top + 1 != symbol) return false;
        const int before = (w - symbol) / 2, after = w - symbol - before;
        return w / (symbol / unit + 2 * quiet) == unit && left == before && top == before && w - 1 - right == after &&
               h - 1 - bottom == after && before >= quiet * unit;
    }

    static std::string text(const fnd::Value& v, const char* key) {
        if (!v.is_object() || !v.contains(key)) return "<none>";
        const auto& x = v.at(key);
        return x.is_string() ? x.get<std::string>() : x.dump();
    }
};

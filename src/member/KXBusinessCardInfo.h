#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "member/KXTelNumberInfo.h"
#include "platform/foundation/Error.h"

// The member's business card, kept as one file ("userinfo" in the documents folder) and shown
// to others as a vCard 2.1 QR code.
class KXBusinessCardInfo {
public:
    static constexpr size_t kMaxNumbers = 5;

    std::optional<std::string> name, org, title, email, address;
    std::vector<std::shared_ptr<KXTelNumberInfo>> numberList;
    bool hasCache = false;

    // The card from the file when there is a readable one, else from the signed-in member record.
    static std::shared_ptr<KXBusinessCardInfo> initWithDiskCache();
    // Deletes the stored card; failures are ignored.
    static void cleanCache();
    static std::string cacheFile();

    // Writes the card; the error says why it was not saved ("姓名不能为空", or the failed write).
    std::optional<fnd::Error> saveToDisk();

    bool canAddNumber() const { return numberList.size() < kMaxNumbers; }
    // The vCard text; blanks are taken out of the name first, and the card keeps that name.
    std::string QRDesctription();
};

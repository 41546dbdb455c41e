/*
 * Moves the card between memory, one archived dictionary on disk and vCard text. Loading starts
 * from the signed-in member's details and lets a readable file replace them; saving writes only
 * the filled fields, and loading turns the absent ones back into empty strings. The Chinese keys
 * and the one-pair phone entries are the file format, so saveToDisk and initWithDiskCache have to
 * change together.
 */
#include "member/KXBusinessCardInfo.h"

#include <algorithm>
#include <filesystem>

#include "core/KXUserInfo.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Value.h"

namespace {
bool filled(const std::optional<std::string>& s) { return s && !s->empty(); }

// A missing key gives an empty field.
std::string textOf(const fnd::Value& dict, const char* key) {
    // A value that is not a string counts as missing too.
    auto it = dict.find(key);
    return it != dict.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

std::string KXBusinessCardInfo::cacheFile() { return (fnd::AppFolders::documents() / "userinfo").string(); }

std::shared_ptr<KXBusinessCardInfo> KXBusinessCardInfo::initWithDiskCache() {
    auto card = std::make_shared<KXBusinessCardInfo>();
    // Filled in first, so that each early return below still hands back a usable card with
    // hasCache false.
    if (auto member = KXUserInfo::getUserInfo()) {
        if (filled(member->mobilePhone)) {
            auto tel = std::make_shared<KXTelNumberInfo>();
            tel->setType(1);
            tel->number = member->mobilePhone;
            card->numberList.push_back(tel);
        }
        card->name = member->realName;
        card->email = member->email;
    }
    auto bytes = fnd::files::read(cacheFile());
    if (!bytes) return card;
    // A file that is not the archive of a dictionary counts as no card.
    auto dict = fnd::archiver::unarchive(*bytes);
    if (!dict || !dict->is_object()) return card;
    // From here the file wins outright: a field it lacks becomes empty and does not fall back on
    // the member's value.
    card->name = textOf(*dict, "姓名");
    card->title = textOf(*dict, "职位");
    card->email = textOf(*dict, "邮箱");
    card->address = textOf(*dict, "地址");
    card->org = textOf(*dict, "公司");
    card->hasCache = true;
    card->numberList.clear();
    if (auto phones = dict->find("电话"); phones != dict->end() && phones->is_array()) {
        for (const auto& entry : *phones) {
            if (!entry.is_object() || entry.empty()) continue;
            // saveToDisk writes type 1 with number 12345 as {"1": "12345"}, so the last pair is
            // the whole entry: its key is the type, its value the number.
            auto last = std::prev(entry.end());
            auto tel = std::make_shared<KXTelNumberInfo>();
            tel->setType(fnd::intValue(last.key()));
            if (last.value().is_string()) tel->number = last.value().get<std::string>();
            card->numberList.push_back(tel);
        }
    }
    return card;
}

void KXBusinessCardInfo::cleanCache() {
    // With an error_code these calls report a failure instead of throwing, which keeps a failed
    // delete silent.
    std::error_code ec;
    std::filesystem::path file = cacheFile();
    if (std::filesystem::exists(file, ec)) std::filesystem::remove(file, ec);
}

std::optional<fnd::Error> KXBusinessCardInfo::saveToDisk() {
    // Checked before anything is written, so a card without a name leaves the stored file as it
    // was.
    if (!filled(name)) return fnd::Error{"姓名不能为空", 100000};
    fnd::Value dict = fnd::Value::object();
    dict["姓名"] = *name;
    if (filled(title)) dict["职位"] = *title;
    if (filled(email)) dict["邮箱"] = *email;
    if (filled(address)) dict["地址"] = *address;
    if (filled(org)) dict["公司"] = *org;
    fnd::Value phones = fnd::Value::array();
    for (const auto& tel : numberList)
        if (tel && filled(tel->number)) phones.push_back(fnd::Value{{std::to_string(tel->type()), *tel->number}});
    if (!phones.empty()) dict["电话"] = phones;
    std::string bytes = fnd::archiver::archive(dict);
    // The card holds personal data: written whole and private, and only a written card counts as saved.
    if (bytes.empty()) return fnd::Error{"名片保存失败，请稍后再试", 100001};
    std::filesystem::path file = cacheFile();
    fnd::files::makePrivateFolder(file.parent_path());
    if (!fnd::files::writeAtomically(file, bytes)) return fnd::Error{"名片保存失败，请稍后再试", 100001};
    hasCache = true;
    return std::nullopt;
}

std::string KXBusinessCardInfo::QRDesctription() {
    std::string cleaned = name.value_or("");
    // remove moves the kept characters forward and erase cuts off the leftover tail: "Li Lei"
    // becomes "LiLei".
    cleaned.erase(std::remove(cleaned.begin(), cleaned.end(), ' '), cleaned.end());
    // An absent name stays absent and does not turn into an empty one.
    if (name) name = cleaned;
    std::string text = "BEGIN:VCARD\r\nVERSION:2.1\r\n";
    auto line = [&text](const char* key, const std::optional<std::string>& v) {
        if (filled(v)) text += std::string(key) + ":" + *v + "\r\n";
    };
    line("N", name);
    line("TITLE", title);
    line("EMAIL", email);
    line("ADR", address);
    line("ORG", org);
    for (const auto& tel : numberList)
        if (tel && filled(tel->number)) text += "TEL;" + tel->vCardLabel() + ":" + *tel->number + "\r\n";
    text += "END:VCARD\r\n";
    return text;
}

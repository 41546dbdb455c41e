/*
 * Holds a traveller's details and sorts travellers by age into type 0, 1 or 2. The type is worked
 * out lazily: 3 in type_ means not yet known, filling the record or changing the birthday or trip
 * date goes back to it, and type() replaces it and sets both child flags. Code that changes either
 * day must therefore reset type_, and the flags must be read through their getters, which call
 * type() first.
 */
#include "HttpKit/Traveller/KXPassengers.h"

#include <array>

#include "HttpKit/HttpKitSupport.h"
#include "core/DVDateFormatrer.h"
#include "platform/foundation/Date.h"

namespace {

struct Day {
    int y = 0, m = 0, d = 0;
};

// A strict "yyyy-MM-dd" calendar day.
std::optional<Day> parseDay(const std::optional<std::string>& text) {
    if (!text || text->size() != 10 || (*text)[4] != '-' || (*text)[7] != '-') return std::nullopt;
    // Digits are checked before std::stoi, which would throw on other text or accept a sign.
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if ((*text)[i] < '0' || (*text)[i] > '9') return std::nullopt;
    Day day{std::stoi(text->substr(0, 4)), std::stoi(text->substr(5, 2)), std::stoi(text->substr(8, 2))};
    // February has 29 days here and the leap test below narrows it: 2000-02-29 passes, 1900-02-29
    // does not.
    static constexpr std::array<int, 12> kDays{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (day.m < 1 || day.m > 12 || day.d < 1 || day.d > kDays[static_cast<size_t>(day.m - 1)]) return std::nullopt;
    bool leap = (day.y % 4 == 0 && day.y % 100 != 0) || day.y % 400 == 0;
    if (day.m == 2 && day.d == 29 && !leap) return std::nullopt;
    return day;
}

}  // namespace

std::shared_ptr<KXPassengers> KXPassengers::withDataInfo(const fnd::Value& info) {
    auto p = create();
    p->initWithDataInfo(info);
    return p;
}

void KXPassengers::initWithDataInfo(const fnd::Value& info) {
    isSelected = false;
    isChildren_ = false;
    buyChildren_ = false;
    type_ = 3;
    // A named local, because dict refers to it when info is no dictionary.
    const fnd::Value empty = fnd::Value::object();
    const fnd::Value& dict = info.is_object() ? info : empty;
    name = httpkit::textAt(dict, "realName");
    cardID = httpkit::textAt(dict, "certificateNumber");
    if (!cardID) cardID = httpkit::textAt(dict, "idcard");
    passengerId = httpkit::textAt(dict, "contactId");
    id_card_type_id = httpkit::textAt(dict, "certificateCode");
    cardName = httpkit::textAt(dict, "certificateName");
    sex = httpkit::textAt(dict, "sex");
    is_adult = httpkit::textAt(dict, "is_adult");
    phone = httpkit::textAt(dict, "phone");
    country = httpkit::textAt(dict, "country");
    if (!country || *country == "0") country = "1";
    birthday_ = httpkit::textAt(dict, "birthday");
    email = httpkit::textAt(dict, "email");
    // The birthday is written in the number of a resident identity card only; another document's
    // number of the same length says nothing about it.
    bool idCard = id_card_type_id && fnd::intValue(*id_card_type_id) == 1;
    // In 18 characters the date starts at offset 6, so 19900307 gives 1990-03-07; in 15 it is
    // 900307 and 19 is put in front. The characters are not checked here, but parseDay refuses a
    // bad date later and the type is then 0.
    if ((!birthday_ || birthday_->empty()) && cardID && idCard) {
        const std::string& n = *cardID;
        if (n.size() == 18)
            birthday_ = n.substr(6, 4) + "-" + n.substr(10, 2) + "-" + n.substr(12, 2);
        else if (n.size() == 15)
            birthday_ = "19" + n.substr(6, 2) + "-" + n.substr(8, 2) + "-" + n.substr(10, 2);
    }
}

void KXPassengers::setBirthday(const std::optional<std::string>& day) {
    if (day == birthday_) return;
    birthday_ = day;
    type_ = 3;
}

void KXPassengers::setTripDate(const std::optional<std::string>& day) {
    if (day == tripDate_) return;
    tripDate_ = day;
    type_ = 3;
}

// Age is taken on the trip date, or today when that is unset or malformed. The result is 2 up to
// and including the second birthday, 1 until the day before the twelfth, and 0 after that or when
// the birthday cannot be read.
int64_t KXPassengers::checkTypeWithBirthday(const std::optional<std::string>& day) const {
    auto born = parseDay(day);
    if (!born) return 0;
    auto at = parseDay(tripDate_);
    if (!at) at = parseDay(timeDescription(fnd::Date::now()));
    if (!at) return 0;
    // Whole years, months and days from the birthday to the reference day.
    int years = at->y - born->y, months = at->m - born->m, days = at->d - born->d;
    // Born 2010-05-20, travelling 2022-05-19: 12 years, 0 months and -1 days borrow down to 11
    // years and 11 months, type 1. A day later it is 12 years, type 0.
    if (days < 0) --months;
    if (months < 0) {
        --years;
        months += 12;
    }
    bool before = at->y < born->y || (at->y == born->y && (at->m < born->m || (at->m == born->m && at->d < born->d)));
    if (before) return 2;
    // Born 2020-05-20, a traveller is type 2 on 2022-05-20 and type 1 the day after.
    bool exactlyTwo = years == 2 && at->m == born->m && at->d == born->d;
    if (years < 2 || exactlyTwo) return 2;
    if (years < 12) return 1;
    return 0;
}

int64_t KXPassengers::type() {
    if (type_ == 3) {
        type_ = checkTypeWithBirthday(birthday_);
        isChildren_ = type_ != 0;
        buyChildren_ = isChildren_;
    }
    return type_;
}

bool KXPassengers::isChildren() {
    type();
    return isChildren_;
}

bool KXPassengers::buyChildren() {
    type();
    return buyChildren_;
}

// Not const, because type() settles a pending 3 in the source too and so can change its cached
// type and flags.
std::shared_ptr<KXPassengers> KXPassengers::copy() {
    auto c = create();
    c->isSelected = isSelected;
    c->isChildren_ = isChildren_;
    c->buyChildren_ = buyChildren_;
    c->type_ = type();
    c->name = name;
    c->cardID = cardID;
    c->passengerId = passengerId;
    c->id_card_type_id = id_card_type_id;
    c->cardName = cardName;
    c->sex = sex;
    c->is_adult = is_adult;
    c->phone = phone;
    c->country = country;
    c->setBirthday(birthday_);
    c->email = email;
    c->ticketNO = ticketNO;
    c->setTripDate(tripDate_);
    return c;
}

#include "insurance/KXCIRecipiViewController.h"

std::string KXCIRecipiViewController::openedWith() const {
    auto text = [this](const char* key) {
        auto it = params.find(key);
        return it != params.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    auto count = [this](const char* key) {
        auto it = params.find(key);
        return it != params.end() && it->is_array() ? it->size() : 0;
    };
    std::string plate;
    if (auto owner = params.find("ownerInfo"); owner != params.end() && owner->is_object())
        plate = owner->value("plateNumber", "");
    return "totalAmount=" + text("totalAmount") + "\npoints=" + text("points") + "\nsessionid=" + text("sessionid") +
           "\ncommercialInsureInfos=" + std::to_string(count("commercialInsureInfos")) +
           "\nforceInsureInfos=" + std::to_string(count("forceInsureInfos")) + "\nplateNumber=" + plate;
}

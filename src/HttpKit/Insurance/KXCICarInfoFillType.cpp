/*
 * Reads the inputs the insurance server defines and writes them back under the same keys. Reading
 * is strict: a wrong kind in a field, a choice or the range refuses the whole input, and
 * listFromArray then leaves that input out while keeping the others. The records are shared by
 * pointer, so toDictionary writes the values as they stand after edits.
 */
#include "HttpKit/Insurance/KXCICarInfoFillType.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/RecordList.h"
#include "core/RWBaseRequest.h"
#include "platform/foundation/Text.h"

// A choice without a value still adds an empty text, so position i here and in inputKeyList
// belongs to the same choice. Skipping it would pair shown texts with the wrong codes.
std::optional<std::vector<std::string>> KXCICarInfoFillType::inputValueList() const {
    if (!selectValueList || selectValueList->empty()) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& v : *selectValueList) out.push_back(v.value.value_or(""));
    return out;
}

std::optional<std::vector<std::string>> KXCICarInfoFillType::inputKeyList() const {
    if (!selectValueList || selectValueList->empty()) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& v : *selectValueList) out.push_back(v.key.value_or(""));
    return out;
}

int KXCICarInfoFillType::kind() const { return inputType ? fnd::intValue(*inputType) : 0; }

std::shared_ptr<KXCICarInfoFillType> KXCICarInfoFillType::fromDictionary(const fnd::Value& dict) {
    if (!dict.is_object()) return nullptr;
    auto f = create();
    httpkit::ModelReader r(dict);
    r.text("name", f->name);
    r.text("inputShowName", f->inputShowName);
    r.text("inputType", f->inputType);
    r.text("isEditable", f->isEditable);
    r.text("value", f->value);
    r.text("showValue", f->showValue);
    r.text("serverValue", f->serverValue);
    r.text("status", f->status);
    r.list("selectValueList", [&](const fnd::Value& item) {
        // The reader is built only for a dictionary; another kind of element is refused, which
        // fails the input as a whole.
        if (!item.is_object()) return false;
        KXCICarInfoValue choice;
        httpkit::ModelReader c(item);
        c.text("key", choice.key);
        c.text("value", choice.value);
        if (!c.ok()) return false;
        // The vector is made with the first choice, so an empty list from the server leaves
        // selectValueList unset, and toDictionary then writes no such key.
        if (!f->selectValueList) f->selectValueList.emplace();
        f->selectValueList->push_back(std::move(choice));
        return true;
    });
    r.object("rangeValue", [&](const fnd::Value& item) {
        KXCICarInfoRangeValue range;
        httpkit::ModelReader c(item);
        c.text("minimum", range.minimum);
        c.text("maximum", range.maximum);
        // The range is stored only once both bounds were read without a failure; a missing bound
        // is no failure and stays unset.
        if (!c.ok()) return false;
        f->rangeValue = range;
        return true;
    });
    // Checked after the last read because the reader gathers failures from the texts, the choices
    // and the range alike.
    if (!r.ok()) return nullptr;
    return f;
}

KXCIFillTypeList KXCICarInfoFillType::listFromArray(const fnd::Value* array) {
    return httpkit::recordsOf(array, &KXCICarInfoFillType::fromDictionary);
}

fnd::Value KXCICarInfoFillType::toDictionary() const {
    fnd::Value d = fnd::Value::object();
    putIfSet(d, "name", name);
    putIfSet(d, "inputShowName", inputShowName);
    putIfSet(d, "inputType", inputType);
    putIfSet(d, "isEditable", isEditable);
    // Tests whether the list is set, not whether it has elements: a list set but empty is written
    // as an empty array.
    if (selectValueList) {
        fnd::Value choices = fnd::Value::array();
        for (const auto& c : *selectValueList) {
            fnd::Value choice = fnd::Value::object();
            putIfSet(choice, "key", c.key);
            putIfSet(choice, "value", c.value);
            choices.push_back(std::move(choice));
        }
        d["selectValueList"] = std::move(choices);
    }
    putIfSet(d, "value", value);
    putIfSet(d, "showValue", showValue);
    putIfSet(d, "serverValue", serverValue);
    putIfSet(d, "status", status);
    if (rangeValue) {
        fnd::Value range = fnd::Value::object();
        putIfSet(range, "minimum", rangeValue->minimum);
        putIfSet(range, "maximum", rangeValue->maximum);
        d["rangeValue"] = std::move(range);
    }
    return d;
}

fnd::Value KXCICarInfoFillType::listToArray(const KXCIFillTypeList& list) {
    fnd::Value out = fnd::Value::array();
    // Null entries are skipped, so the array can be shorter than the list and positions need not
    // match.
    for (const auto& f : list)
        if (f) out.push_back(f->toDictionary());
    return out;
}

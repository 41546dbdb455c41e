/*
 * Writes a value as an XML property list and reads such text back. write() wraps what writeValue()
 * appends recursively, and read() runs a PlistReader whose single position moves on as tags are
 * taken. A failure at any depth ends the whole call with nothing, so no partial result gets out.
 * Numbers come back as texts: 5 is written as an integer element and read as "5". Neither function
 * opens the file; path() only gives its place.
 */
#include "HttpKit/Flight/FlightCityFile.h"

#include <string_view>

#include "platform/foundation/AppFolders.h"

namespace flightcityfile {

namespace {

// One pass over the input, so the ampersand of an added entity is not escaped again: a<b&c becomes
// a&lt;b&amp;c. Quotes can stay, as the text stands between tags and not in attributes.
void escapeInto(std::string& out, std::string_view text) {
    for (char ch : text) {
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += ch;
        }
    }
}

// On false, out still holds the part written so far; write() throws it away.
bool writeValue(std::string& out, const fnd::Value& v) {
    if (v.is_string()) {
        out += "<string>";
        escapeInto(out, v.get_ref<const std::string&>());
        out += "</string>";
    } else if (v.is_boolean()) {
        out += v.get<bool>() ? "<true/>" : "<false/>";
    } else if (v.is_number_integer()) {
        // Tested before is_number(), which also holds for whole numbers and would write them as
        // reals.
        out += "<integer>" + v.dump() + "</integer>";
    } else if (v.is_number()) {
        out += "<real>" + v.dump() + "</real>";
    } else if (v.is_array()) {
        out += "<array>";
        for (const auto& e : v)
            if (!writeValue(out, e)) return false;
        out += "</array>";
    } else if (v.is_object()) {
        out += "<dict>";
        for (auto it = v.begin(); it != v.end(); ++it) {
            out += "<key>";
            escapeInto(out, it.key());
            out += "</key>";
            if (!writeValue(out, it.value())) return false;
        }
        out += "</dict>";
    } else {
        return false;  // a null has no property-list form
    }
    return true;
}

// A small reader of what writeValue writes (and of property lists written by hand in that form).
class PlistReader {
public:
    // Keeps only a view, so the text must outlive the reader; read() uses the reader up within one
    // expression.
    explicit PlistReader(std::string_view text) : s_(text) {}

    // The list must hold exactly one value: a second one before the closing tag gives nothing.
    std::optional<fnd::Value> document() {
        skipProlog();
        if (!takeTag("plist", true)) return std::nullopt;
        auto v = value();
        if (!v) return std::nullopt;
        skipBlanks();
        if (!takeLiteral("</plist>")) return std::nullopt;
        return v;
    }

private:
    void skipBlanks() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t')) ++i_;
    }
    // Passes any run of "<?" and "<!" parts, each up to its first '>'. An unclosed one moves to
    // the end of the text, where the empty substr() ends the loop.
    void skipProlog() {
        for (;;) {
            skipBlanks();
            if (s_.substr(i_, 2) == "<?" || s_.substr(i_, 2) == "<!") {
                auto end = s_.find('>', i_);
                i_ = end == std::string_view::npos ? s_.size() : end + 1;
            } else {
                return;
            }
        }
    }
    bool takeLiteral(std::string_view lit) {
        if (s_.substr(i_, lit.size()) != lit) return false;
        i_ += lit.size();
        return true;
    }
    // "<name>" or "<name attributes>" when open; the tag must close with '>'.
    bool takeTag(std::string_view name, bool attributes = false) {
        skipBlanks();
        // A tag that does not match puts the position back here, so value() can try one name after
        // another at the same place.
        size_t start = i_;
        if (!takeLiteral("<") || !takeLiteral(name)) {
            i_ = start;
            return false;
        }
        if (attributes) {
            auto end = s_.find('>', i_);
            if (end == std::string_view::npos) return false;
            i_ = end + 1;
            return true;
        }
        if (!takeLiteral(">")) {
            i_ = start;
            return false;
        }
        return true;
    }
    // Takes the text up to the closing tag, moves past that tag, then decodes the five named
    // entities. An unknown or unended entity, such as &#38;, gives nothing.
    std::optional<std::string> textUntil(std::string_view closing) {
        auto end = s_.find(closing, i_);
        if (end == std::string_view::npos) return std::nullopt;
        std::string_view raw = s_.substr(i_, end - i_);
        i_ = end + closing.size();
        std::string out;
        for (size_t k = 0; k < raw.size(); ++k) {
            if (raw[k] != '&') {
                out += raw[k];
                continue;
            }
            auto semi = raw.find(';', k);
            if (semi == std::string_view::npos) return std::nullopt;
            std::string_view entity = raw.substr(k + 1, semi - k - 1);
            if (entity == "amp")
                out += '&';
            else if (entity == "lt")
                out += '<';
            else if (entity == "gt")
                out += '>';
            else if (entity == "quot")
                out += '"';
            else if (entity == "apos")
                out += '\'';
            else
                return std::nullopt;
            // Goes on after the semicolon: in a&lt;b, k jumps from 1 to 4 and the loop's ++k lands
            // on b.
            k = semi;
        }
        return out;
    }
    std::optional<fnd::Value> value() {
        // The outermost value is level 1, so 64 nested levels are read and a 65th gives nothing,
        // which bounds the recursion. This return leaves depth_ raised, which has no effect
        // because the whole read has failed by then.
        if (++depth_ > 64) return std::nullopt;
        // Lowers the depth on every return below, so neighbours in a list do not add up as if they
        // were nested.
        struct Leave {
            int& d;
            ~Leave() { --d; }
        } leave{depth_};
        skipBlanks();
        if (takeLiteral("<string/>")) return fnd::Value("");
        if (takeLiteral("<true/>")) return fnd::Value(true);
        if (takeLiteral("<false/>")) return fnd::Value(false);
        if (takeLiteral("<array/>")) return fnd::Value::array();
        if (takeLiteral("<dict/>")) return fnd::Value::object();
        for (const char* tag : {"string", "integer", "real"}) {
            if (takeTag(tag)) {
                auto t = textUntil(std::string("</") + tag + ">");
                if (!t) return std::nullopt;
                return fnd::Value(*t);
            }
        }
        if (takeTag("array")) {
            fnd::Value arr = fnd::Value::array();
            for (;;) {
                skipBlanks();
                if (takeLiteral("</array>")) return arr;
                auto e = value();
                if (!e) return std::nullopt;
                arr.push_back(std::move(*e));
            }
        }
        if (takeTag("dict")) {
            fnd::Value dict = fnd::Value::object();
            for (;;) {
                skipBlanks();
                if (takeLiteral("</dict>")) return dict;
                if (!takeTag("key")) return std::nullopt;
                auto key = textUntil("</key>");
                if (!key) return std::nullopt;
                auto e = value();
                if (!e) return std::nullopt;
                // A key that occurs twice keeps its last value.
                dict[*key] = std::move(*e);
            }
        }
        return std::nullopt;
    }

    std::string_view s_;
    size_t i_ = 0;
    int depth_ = 0;
};

}  // namespace

std::filesystem::path path() { return fnd::AppFolders::documents() / "flight_city.plist"; }

std::optional<std::string> write(const fnd::Value& value) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n";
    if (!writeValue(out, value)) return std::nullopt;
    out += "\n</plist>\n";
    return out;
}

std::optional<fnd::Value> read(std::string_view text) { return PlistReader(text).document(); }

}  // namespace flightcityfile

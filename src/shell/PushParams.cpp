/*
 * Finds where known pairs start, then cuts the text between those places. Text before the first
 * known pair is dropped, and an unknown pair after it stays in the preceding value.
 */
#include "shell/PushParams.h"

namespace {

// The "=" must follow the key directly, so "urls=" does not match "url".
bool startsPair(std::string_view text, size_t at, const std::vector<std::string>& keys) {
    for (const auto& k : keys)
        if (text.substr(at, k.size()) == k && at + k.size() < text.size() && text[at + k.size()] == '=') return true;
    return false;
}

}  // namespace

fnd::Value pushParamsFromContent(std::string_view content, const std::vector<std::string>& knownKeys) {
    fnd::Value out = fnd::Value::object();
    // Boundaries: positions where a known pair starts.
    std::vector<size_t> starts;
    for (size_t i = 0; i < content.size(); ++i) {
        if ((i == 0 || content[i - 1] == '&') && startsPair(content, i, knownKeys)) starts.push_back(i);
    }
    // For "title=A&url=p?a=1&b=2" the starts are 0 and 8, giving "title=A" and "url=p?a=1&b=2".
    for (size_t n = 0; n < starts.size(); ++n) {
        size_t begin = starts[n];
        size_t end = n + 1 < starts.size() ? starts[n + 1] - 1 : content.size();  // drop the separating "&"
        std::string_view pair = content.substr(begin, end - begin);
        // Splits at the first "=", which startsPair has guaranteed; later ones stay in the value.
        // A repeated key keeps its last value.
        size_t eq = pair.find('=');
        out[std::string(pair.substr(0, eq))] = std::string(pair.substr(eq + 1));
    }
    return out;
}

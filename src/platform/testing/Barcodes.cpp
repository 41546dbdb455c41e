/*
 * Turns digit strings and ASCII text into barcode pictures. Each public image function first
 * rejects input it cannot encode with nullopt, then builds a string of '1' (bar) and '0' (space)
 * modules and hands it to draw, which alone deals in pixels. The two EAN functions share the digit
 * patterns and the check digit; Code 128 goes through a list of symbol values and a width table
 * instead.
 */
#include "platform/testing/Barcodes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace testing {

namespace {

constexpr int kModulePixels = 3;
constexpr int kBarHeight = 150;
// Counted in modules, not pixels, and left blank on all four sides: 12 * 3 = 36 pixels each.
constexpr int kQuietModules = 12;

// Left-hand odd (L) patterns of EAN digits; R is L inverted, G is R reversed.
constexpr std::array<const char*, 10> kEanL{"0001101", "0011001", "0010011", "0111101", "0100011",
                                            "0110001", "0101111", "0111011", "0110111", "0001011"};
// Which of the first six digits use G, by the EAN-13 lead digit.
constexpr std::array<const char*, 10> kEanParity{"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                                 "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};

// Digit 0 is "0001101" in L, so "1110010" here and "0100111" from eanG. d must be 0 to 9, as it
// indexes the table unchecked.
std::string eanR(int d) {
    std::string r = kEanL[static_cast<size_t>(d)];
    for (char& c : r) c = c == '0' ? '1' : '0';
    return r;
}
std::string eanG(int d) {
    std::string r = eanR(d);
    return std::string(r.rbegin(), r.rend());
}

bool allDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    // Empty input fails too, though the loop finds nothing wrong in it.
    return !s.empty();
}

// Bars of '1' modules drawn black.
gfx::Image draw(const std::string& modules) {
    // The 95 modules of an EAN-13 give (95 + 24) * 3 = 357 pixels across, and the height is 150 +
    // 72 = 222.
    const int width = (static_cast<int>(modules.size()) + 2 * kQuietModules) * kModulePixels;
    const int height = kBarHeight + 2 * kQuietModules * kModulePixels;
    // Starting from opaque white means only bars need painting, and their alpha byte can be left
    // alone.
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4, 0xFF);
    for (int y = kQuietModules * kModulePixels; y < height - kQuietModules * kModulePixels; ++y)
        for (size_t m = 0; m < modules.size(); ++m) {
            if (modules[m] != '1') continue;
            for (int dx = 0; dx < kModulePixels; ++dx) {
                const int x = (kQuietModules + static_cast<int>(m)) * kModulePixels + dx;
                unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                p[0] = p[1] = p[2] = 0;
            }
        }
    return gfx::Image::fromRGBA(rgba.data(), width, height, 1);
}

// Bar and space widths of every Code 128 value (the stop is 106).
constexpr std::array<const char*, 107> kCode128{
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};
constexpr int kStartB = 104;
constexpr int kStop = 106;

// Widths alternate bar and space, so "212222" becomes 11011001100. Six widths end on a space,
// letting the next symbol start with a bar; the stop's seventh width closes the code with a bar.
void appendWidths(std::string& modules, const char* widths) {
    bool bar = true;
    for (const char* w = widths; *w; ++w) {
        modules.append(static_cast<size_t>(*w - '0'), bar ? '1' : '0');
        bar = !bar;
    }
}

}  // namespace

char eanCheckDigit(std::string_view digits) {
    // Weights 3 and 1 alternate from the digit next to the check digit.
    int sum = 0;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) sum += (digits[n - 1 - i] - '0') * (i % 2 == 0 ? 3 : 1);
    // "1234567" sums to 60, and the outer % 10 turns the resulting 10 into 0; without it the
    // character would be ':'.
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

std::optional<gfx::Image> ean13Image(std::string_view digits) {
    if (!allDigits(digits) || (digits.size() != 12 && digits.size() != 13)) return std::nullopt;
    std::string d(digits);
    if (d.size() == 12) d += eanCheckDigit(d);
    const int lead = d[0] - '0';
    std::string modules = "101";
    for (int i = 1; i <= 6; ++i) {
        const int v = d[static_cast<size_t>(i)] - '0';
        // The lead digit has no bars of its own and shows only in this L/G choice: lead 4 is
        // "LGLLGG", so digits 2, 5 and 6 use G.
        modules += kEanParity[static_cast<size_t>(lead)][i - 1] == 'L' ? kEanL[static_cast<size_t>(v)] : eanG(v);
    }
    modules += "01010";
    for (int i = 7; i <= 12; ++i) modules += eanR(d[static_cast<size_t>(i)] - '0');
    modules += "101";
    return draw(modules);
}

std::optional<gfx::Image> ean8Image(std::string_view digits) {
    if (!allDigits(digits) || (digits.size() != 7 && digits.size() != 8)) return std::nullopt;
    std::string d(digits);
    if (d.size() == 7) d += eanCheckDigit(d);
    std::string modules = "101";
    // No digit is implied by parity here, so all eight are drawn, the first four always in L.
    for (int i = 0; i < 4; ++i) modules += kEanL[static_cast<size_t>(d[static_cast<size_t>(i)] - '0')];
    modules += "01010";
    for (int i = 4; i < 8; ++i) modules += eanR(d[static_cast<size_t>(i)] - '0');
    modules += "101";
    return draw(modules);
}

std::optional<gfx::Image> code128Image(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::vector<int> values{kStartB};
    for (char c : text) {
        // Bytes of non-ASCII text fail here whether char is signed (negative) or unsigned (above
        // 126).
        if (c < 32 || c > 126) return std::nullopt;
        values.push_back(c - 32);
    }
    // The start value counts once and each character by its position from 1: "A" is 33, so 104 +
    // 33 = 137, and 137 % 103 = 34.
    int sum = kStartB;
    for (size_t i = 1; i < values.size(); ++i) sum += static_cast<int>(i) * values[i];
    values.push_back(sum % 103);
    values.push_back(kStop);
    std::string modules;
    for (int v : values) appendWidths(modules, kCode128[static_cast<size_t>(v)]);
    return draw(modules);
}

}  // namespace testing

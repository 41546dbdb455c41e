// fuzz-libs: vt_core
// Amounts as servers write them through the money reader, and the figures of a reply through the
// check every reply passes: an amount read is exact (its own text reads back to it), and checked
// arithmetic on any two readings never overflows. Input: the text; its first 16 bytes also give
// two factors for the arithmetic.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Money.h"
#include "core/ReplyFigures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto read = Money::fromServer(text);
    if (read) {
        auto again = Money::fromServer(read->text());
        if (!again || *again != *read) std::abort();
        if (!Money::parse(read->text()) || *Money::parse(read->text()) != *read) std::abort();
        if (!reply_figures::fits(reply_figures::Kind::Amount, text)) std::abort();
        if (read->cents() < 0 && reply_figures::fits(reply_figures::Kind::Price, text)) std::abort();
    } else if (!text.empty() && reply_figures::fits(reply_figures::Kind::Amount, text)) {
        std::abort();  // the reply check takes only what the reader reads
    }
    (void)Money::parse(text);
    Money lead = Money::leading(text);
    int64_t a = 0, b = 0;
    if (size >= 16) {
        std::memcpy(&a, data, 8);
        std::memcpy(&b, data + 8, 8);
    }
    Money x = Money::fromCents(a), y = Money::fromCents(b);
    (void)x.times(b), (void)x.plus(y), (void)x.minus(y);
    (void)(x * b), (void)(x + y), (void)(x - y), (void)(lead * b);
    Money sum = x;
    sum += y;
    sum -= lead;
    (void)sum.text(), (void)sum.plainText(), (void)sum.roundedUnits();
    (void)reply_figures::fits(reply_figures::Kind::Count, text);
    return 0;
}

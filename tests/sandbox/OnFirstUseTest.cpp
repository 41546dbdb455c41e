#include "sandbox/lib/OnFirstUse.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace sandboxtest {

TEST(OnFirstUse, IsMadeOnceForEveryThreadAndEveryCopy) {
    std::atomic<int> made{0};
    std::atomic<bool> go{false};
    sandbox::OnFirstUse<std::string> text([&made] {
        ++made;
        std::this_thread::yield();
        return std::string("上海市");
    });
    const auto copy = text;
    EXPECT_EQ(made.load(), 0);  // nothing is made before it is read

    std::vector<const std::string*> seen(8, nullptr);
    std::vector<std::thread> readers;
    for (std::size_t i = 0; i < seen.size(); ++i)
        readers.emplace_back([&, i] {
            while (!go) std::this_thread::yield();
            seen[i] = &*(i % 2 ? copy : text);
        });
    go = true;
    for (auto& t : readers) t.join();

    EXPECT_EQ(made.load(), 1);
    for (const auto* s : seen) {
        ASSERT_EQ(s, seen[0]);
        EXPECT_EQ(*s, "上海市");
    }
}

TEST(OnFirstUse, AFailedMakeIsTriedAgainAtTheNextRead) {
    int calls = 0;
    sandbox::OnFirstUse<int> value([&calls] {
        if (++calls == 1) throw std::runtime_error("the file is not there yet");
        return 7;
    });
    EXPECT_THROW(*value, std::runtime_error);
    EXPECT_EQ(*value, 7);
    EXPECT_EQ(*value, 7);
    EXPECT_EQ(calls, 2);
}

}  // namespace sandboxtest

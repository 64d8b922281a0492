/*
 * Checks that equal text gives equal names and ids however the text is supplied, that a lookup
 * does not intern, and that threads interning the same texts at once agree on the ids.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/core/Name.h"

using engine::Name;

TEST(Names, InternOnceCompareAsNumbersAndKeepTheirText) {
    const std::string text = "MovementSpeed";
    struct Case {
        Name a, b;
        bool same;
    } const cases[] = {
        {Name("Run"), Name(std::string("Run")), true},
        {Name("Run"), Name(std::string_view("Runner").substr(0, 3)), true},
        {Name("Run"), Name("run"), false},
        {Name(""), Name(), true},
        {Name(text), Name("MovementSpeed"), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.same) << c.a.str() << " / " << c.b.str();
        EXPECT_EQ(c.a.id() == c.b.id(), c.same);
    }
    EXPECT_TRUE(Name().empty());
    EXPECT_EQ(Name("Jump").str(), "Jump");
    // Looking a name up does not add it.
    EXPECT_TRUE(Name::Existing("never interned anywhere").empty());
    EXPECT_EQ(Name::Existing("Jump"), Name("Jump"));
}

TEST(Names, InterningFromSeveralThreadsAgrees) {
    // One vector per thread, sized before the first thread starts: the references the lambdas hold
    // stay valid and no two threads write to the same vector.
    std::vector<std::vector<uint32_t>> ids(4);
    std::vector<std::thread> threads;
    for (auto& out : ids)
        threads.emplace_back([&out] {
            for (int i = 0; i < 200; ++i) out.push_back(Name("thread name " + std::to_string(i)).id());
        });
    // Join before comparing, as the threads may still be filling the vectors.
    for (auto& t : threads) t.join();
    for (const auto& out : ids) EXPECT_EQ(out, ids[0]);
    EXPECT_EQ(Name::Existing("thread name 7").str(), "thread name 7");
}

/*
 * Checks how the default data folder follows from XDG_DATA_HOME and HOME, and that an explicitly
 * chosen folder overrides it. The environment belongs to the whole process, so each test changes
 * it through scoped EnvVar objects that put the earlier values back.
 */
#include "platform/store/DataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Sets (or unsets) an environment variable for one scope.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied into a string, because the setenv below may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvVar() {
        // An empty optional means the variable was unset, which is kept distinct from set but
        // empty.
        if (saved_) setenv(name_, saved_->c_str(), 1);
        else unsetenv(name_);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // Not copied, so the name must outlive the object; string literals do.
    const char* name_;
    std::optional<std::string> saved_;
};

struct Case {
    // Null unsets the variable, while "" sets it to nothing; both lead to the folder under HOME.
    const char* xdgDataHome;
    const char* home;
    const char* expected;
};

TEST(DataDir, FollowsTheBaseDirectoryRules) {
    const Case cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/freezebrawl"},
        {"/data/xdg/", "/home/p", "/data/xdg/freezebrawl"},
        {nullptr, "/home/p", "/home/p/.local/share/freezebrawl"},
        {"", "/home/p", "/home/p/.local/share/freezebrawl"},
        {"relative/xdg", "/home/p", "/home/p/.local/share/freezebrawl"},  // relative: ignored
    };
    for (const Case& c : cases) {
        EnvVar xdg("XDG_DATA_HOME", c.xdgDataHome);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(engine::DefaultDataDir().lexically_normal(), fs::path(c.expected))
            << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
    }
}

TEST(DataDir, WithoutHomeTheAccountsHomeIsUsed) {
    EnvVar xdg("XDG_DATA_HOME", nullptr);
    EnvVar home("HOME", nullptr);
    fs::path dir = engine::DefaultDataDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(dir.is_absolute());
    EXPECT_EQ(dir.filename(), "freezebrawl");
    EXPECT_EQ(dir.parent_path().filename(), "share");
}

TEST(DataDir, AChosenFolderWins) {
    EnvVar xdg("XDG_DATA_HOME", "/data/xdg");
    EXPECT_EQ(engine::ResolveDataDir("some/dir"), fs::path("some/dir"));
    EXPECT_EQ(engine::ResolveDataDir(""), fs::path("/data/xdg/freezebrawl"));
}

}  // namespace

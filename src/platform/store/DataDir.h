#pragma once
// Where the game keeps its saved data.

#include <filesystem>
#include <string_view>

namespace engine {

// The per-user data folder: $XDG_DATA_HOME/freezebrawl when that variable holds an absolute
// path, else ~/.local/share/freezebrawl (home from $HOME, else the password database). Empty
// when no home can be found. Nothing is created here: Prefs::Open creates the folder on demand.
std::filesystem::path DefaultDataDir();

// The folder to use: `chosen` when not empty (the runner's --data-dir), else DefaultDataDir().
std::filesystem::path ResolveDataDir(std::string_view chosen);

}  // namespace engine

// The world the program plays when its working folder holds no game data: a full-size world of the
// project's own generator, written once into the user's data folder and played from there after.
#pragma once
#include <cstdint>
#include <filesystem>

namespace engine {

// The generated world's seed and size.
struct default_world {
	uint64_t seed = 7;
	double scale = 1.0; // the full size
};

// A game folder holds "common", found as the content file system finds names: as written, else
// with ASCII letter case ignored.
[[nodiscard]] bool is_game_folder(std::filesystem::path const& folder);

// "generated_world_seed<seed>" in the user's data folder (where the settings are); empty when there
// is no data folder.
[[nodiscard]] std::filesystem::path default_world_folder(default_world const& world = {});

// Makes the working folder a game folder: it stays when it is one; else it becomes the generated
// world's folder, which is first written when it does not exist yet or was written from other
// interface files than the program's (into a side folder that is
// renamed into place once complete, so that an interrupted start leaves no half world behind). The
// choice and the generation are told on standard output. False, with the reason on standard error,
// when no world could be had.
[[nodiscard]] bool enter_game_folder(default_world const& world = {});

} // namespace engine

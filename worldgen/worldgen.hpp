// The world generator: a complete game data folder at the scale of a full game, for tests and
// benchmarks, and the world the engine plays when it is started without game data.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace worldgen {

struct options {
	uint64_t seed = 1;
	// 1 is the full size; smaller values shrink every count (each keeps a small floor).
	double scale = 1.0;
	// Pop types weighed as a large mod weighs them (some 13,500 condition-weighted blocks), for the
	// benchmarks of the demographic weighing; the other files stay those of the same seed.
	bool mod_shaped_pops = false;
};

// What a scale gives: the generator writes these many of each (provinces: about as many, a
// whole grid of them).
struct sizes {
	uint32_t provinces = 0; // land and sea
	uint32_t nations = 0;   // besides the rebel tag
	uint32_t pops = 0;
	uint32_t events = 0;
	uint32_t decisions = 0;
	uint32_t technologies = 0;
	uint32_t inventions = 0;
};
sizes sizes_for(double scale);

// The program's own interface files for the worlds it writes: `world_interface/` of the program's
// assets folder, found as the program finds its assets (empty when there is none).
[[nodiscard]] std::filesystem::path interface_folder();

// Writes the data folder below `folder` (created when missing), with the interface, gfx and
// localisation files of `interface_files` (a folder like the program's world_interface/). The same
// options and interface files give the same bytes. False with a message when a file could not be
// read or written.
[[nodiscard]] bool generate(options const& o, std::filesystem::path const& interface_files, std::filesystem::path const& folder,
	std::string& error);
// The same with the program's own interface files (interface_folder()).
[[nodiscard]] bool generate(options const& o, std::filesystem::path const& folder, std::string& error);

// A digest of the files that a generated world copies from an interface folder (its interface, gfx
// and localisation folders): a world written from other files has other interface files. Empty
// when they cannot be read.
[[nodiscard]] std::string interface_files_digest(std::filesystem::path const& folder);
// A digest of the generator's own code: other code may write another world from the same files.
[[nodiscard]] std::string_view code_digest() noexcept;

} // namespace worldgen

// The textures the interface loads on first use: one slot per texture the interface definitions
// name, then the flag slots, and the flag-type tables that place a flag in its slot.
// Plain handles only, so the world never includes a GL header.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ogl {

struct texture_slot {
	uint32_t handle = 0; // GL texture, 0 when none
	std::vector<uint8_t> data; // RGBA pixels, kept only when the loader was asked to keep them
	int32_t width = 0;
	int32_t height = 0;
	int32_t channels = 4;
	uint8_t loaded = 0; // 1 once loading was tried, whether it succeeded or not
	uint8_t unreadable = 0; // 1 when the file could not be read: the handle is a neutral stand-in
};

// Flag types run from 0 (the plain flag) to 38.
inline constexpr size_t flag_type_count = 39;
inline constexpr uint8_t no_flag_position = 0xFF;

struct texture_tables {
	// The interface's textures (texture id k uses slot k - 1), then per national identity, its
	// stored id (index + 1) first, one slot per entry of flag_types.
	std::vector<texture_slot> slots;
	uint32_t asset_count = 0;
	// 1 for each interface texture whose file was reported unreadable: the report is not repeated
	// when the slots load again after a load (kept while the definitions keep their length).
	std::vector<uint8_t> reported_unreadable;
	// The flag types in use, ascending: 0, every government type's and every identity's override.
	std::vector<uint8_t> flag_types;
	// Position of each flag type in flag_types; no_flag_position for a type in no use.
	std::array<uint8_t, flag_type_count> flag_type_map{};
	// What the tables were built for: a state of another scenario, or with more identities or
	// governments (a client joining a larger game), rebuilds them.
	std::array<uint8_t, 64> built_scenario{};
	uint32_t built_identities = 0;
	uint32_t built_governments = 0;
	uint8_t built = 0;
};

} // namespace ogl

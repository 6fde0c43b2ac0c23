// The small game that the game file fuzz target loads first and whose files seed it: built the
// same way everywhere, so that the seeds' saves carry the checksum of the scenario the target loads.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/state.hpp"
#include "serialization/game_files.hpp"
#include "tests/serialization/stream_fixture.hpp"

namespace fuzz_world {

inline constexpr uint32_t world_rows = 3;

// `seed` chooses the content; the counts and widths are the same for every seed, so the save of
// one world reads over the scenario of another.
inline void fill(sys::state& s, uint64_t seed) {
	stream_test::populate(s.container, seed, world_rows);
	s.trigger_data = { 1, uint16_t(seed), 3 };
	s.effect_data = { 4, 5 };
	s.key_buffer = { 'a', 0, 'B', 'c', 0 };
	s.key_lookup.insert(dcon::text_key(1));
	s.key_lookup.insert(dcon::text_key(3));
	s.start_date = 700;
	s.end_date = 9000;
	ui::gfx_object sprite;
	sprite.number_of_frames = 2;
	s.ui_definitions.gfx.push_back(sprite);
	s.current_date = sys::date(uint32_t(10 + seed));
	s.game_seed = uint32_t(seed);
	s.national_definitions.flag_variable_names.assign(3, dcon::text_key(1));
	s.national_definitions.variable_names.assign(3, dcon::text_key(3));
	s.province_definitions.flag_variable_names.assign(3, dcon::text_key(3));
	s.local_player_nation = dcon::nation_id(1);
	s.unit_names.text = { 'x', 0 };
	s.unit_names.offsets = { 0 };
	(void)s.file_roots.add_root(".");
}

// The file bytes as the target reads them: a first byte choosing the form, then the file.
enum form : uint8_t {
	as_written = 0, // the file itself
	raw_sections = 1, // each compressed section replaced by [u32 r][r raw bytes]; the target compresses them
};

// A file in the raw-sections form. `sections` are the raw sections in file order; `prefix` is
// everything before the first section (header length, header, and for a scenario the mod path).
inline std::vector<uint8_t> raw_form(std::vector<uint8_t> const& prefix, std::vector<std::vector<uint8_t>> const& sections) {
	std::vector<uint8_t> out{ raw_sections };
	out.insert(out.end(), prefix.begin(), prefix.end());
	for(auto const& s : sections) {
		uint32_t const n = uint32_t(s.size());
		uint8_t size[4];
		std::memcpy(size, &n, 4);
		out.insert(out.end(), size, size + 4);
		out.insert(out.end(), s.begin(), s.end());
	}
	return out;
}

} // namespace fuzz_world

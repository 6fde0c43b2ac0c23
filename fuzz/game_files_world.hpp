// The small game that the game file fuzz target loads first and whose files seed it: built the
// same way everywhere, so that the seeds' saves carry the checksum of the scenario the target loads.
#pragma once
#include <cstdint>
#include "core/interface/ui_definitions.hpp"
#include "platform/file_system.hpp"
#include <cstring>
#include <string_view>
#include <vector>

#include "core/state.hpp"
#include "script/effect/codes.hpp"
#include "script/trigger/codes.hpp"
#include "serialization/game_files.hpp"
#include "tests/serialization/records_in_range.hpp"
#include "tests/serialization/stream_fixture.hpp"

namespace fuzz_world {

inline constexpr uint32_t world_rows = 3;

// The filled rows hold arbitrary bytes; their condition, effect and value modifier keys (columns,
// arrays and event options) are cleared, so that small stores pass the load-time check.
inline void clear_keys(sys::state& s) {
	auto const& cat = dcon::container_catalogue();
	void* const c = &s.container;
	auto const is_key = [](char const* type) {
		if(!type)
			return false;
		std::string_view const t(type);
		return t.find("trigger_key") != t.npos || t.find("effect_key") != t.npos || t.find("value_modifier_key") != t.npos;
	};
	for(uint32_t r = 0; r < cat.record_count; ++r) {
		auto const& rec = cat.records[r];
		size_t const bytes = size_t(cat.kinds[rec.kind].size(c)) * rec.width;
		if(rec.what == dcon::stream::record_kind::column && is_key(rec.type_name))
			std::memset(rec.cells(c), 0, bytes);
		else if(rec.what == dcon::stream::record_kind::array && is_key(rec.element_name))
			for(uint32_t col = 0; col < rec.array_width(c); ++col)
				std::memset(rec.array_cells(c, col), 0, bytes);
	}
	auto const clear_options = [](auto& rows, uint32_t count, auto id_of) {
		for(uint32_t i = 0; i < count; ++i)
			for(auto& o : rows.options[id_of(i)]) {
				o.ai_chance = {};
				o.effect = {};
			}
	};
	auto& dc = s.container;
	clear_options(dc.national_event, dc.national_event_size(), [](uint32_t i) { return dcon::national_event_id::from_index(int32_t(i)); });
	clear_options(dc.provincial_event, dc.provincial_event_size(), [](uint32_t i) { return dcon::provincial_event_id::from_index(int32_t(i)); });
	clear_options(dc.free_national_event, dc.free_national_event_size(),
		[](uint32_t i) { return dcon::free_national_event_id::from_index(int32_t(i)); });
	clear_options(dc.free_provincial_event, dc.free_provincial_event_size(),
		[](uint32_t i) { return dcon::free_provincial_event_id::from_index(int32_t(i)); });
}

// `seed` chooses the content; the counts and widths are the same for every seed, so the save of
// one world reads over the scenario of another.
inline void fill(sys::state& s, uint64_t seed) {
	stream_test::populate(s.container, seed, world_rows);
	stream_test::keep_records_in_range(s);
	clear_keys(s);
	// The condition store: the sentinel word and one condition that always holds, then a word that
	// no key reaches; the effect store: its sentinel.
	s.trigger_data = { trigger::never_true_placeholder, uint16_t(trigger::always_code | trigger::no_payload | trigger::association_eq),
		uint16_t(seed) };
	s.trigger_data_indices = { 0, 1 };
	s.effect_data = { effect::no_effect_sentinel };
	s.effect_data_indices = { 0 };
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

// The part of a game state that scenario and save files reach, as bytes: for checking that a
// refused file changed nothing.
#pragma once
#include <array>
#include "platform/file_system.hpp"
#include <cstdint>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "serialization/sections.hpp"

namespace state_test {

struct state_image {
	std::vector<uint8_t> scenario_section; // members and the record stream under the scenario mask
	std::vector<uint8_t> save_section;     // members and the record stream under the save mask
	std::vector<uint8_t> unsaved_records;  // derived records that no file holds
	std::string roots;
	std::array<uint8_t, 64> checksum = {};
	int64_t timestamp = 0;
	uint32_t counter = 0;
	native_string scenario_file;
	native_string save_file;
	uint32_t seed = 0;

	bool operator==(state_image const&) const = default;
};

inline state_image image_of(sys::state& s) {
	state_image m;
	m.scenario_section.resize(size_t(sys::sizeof_scenario_section(s).total));
	sys::write_scenario_section(m.scenario_section.data(), s);
	m.save_section.resize(size_t(sys::sizeof_save_section(s).total));
	sys::write_save_section(m.save_section.data(), s);
	dcon::property_mask unsaved;
	dcon::make_unsaved_mask(unsaved);
	m.unsaved_records = sys::write_record_stream(s, unsaved);
	m.roots = s.file_roots.roots_to_utf16le();
	m.checksum = s.scenario_checksum;
	m.timestamp = s.scenario_time_stamp;
	m.counter = s.scenario_counter;
	m.scenario_file = s.loaded_scenario_file;
	m.save_file = s.loaded_save_file;
	m.seed = s.game_seed;
	return m;
}

} // namespace state_test

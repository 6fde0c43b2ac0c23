// The effects that rename provinces and state regions and change a province's terrain, run as stored
// effects on the war services' world.
#include <gtest/gtest.h>

#include <vector>

#include "gamerules/effects/interpreter.hpp"
#include "script/effect/store.hpp"
#include "tests/gamerules/military/war_world.hpp"

namespace effects_names_and_terrain_test {

namespace {

using namespace war_test;
namespace ec = effect;
using words = std::vector<uint16_t>;

uint32_t run(sys::state& s, words const& w, int32_t primary, int32_t this_slot, int32_t from_slot) {
	return ec::execute(s, sys::commit_effect_data(s, w), primary, this_slot, from_slot, 0, 0);
}

// The raw key of every province's name and of every state definition's name, null rows first.
std::vector<uint32_t> province_names(dcon::data_container const& c) {
	std::vector<uint32_t> out;
	for(uint32_t id = 0; id <= c.province_size(); ++id)
		out.push_back(c.province.name.values()[id].value);
	return out;
}
std::vector<uint32_t> region_names(dcon::data_container const& c) {
	std::vector<uint32_t> out;
	for(uint32_t id = 0; id <= c.state_definition_size(); ++id)
		out.push_back(c.state_definition.name.values()[id].value);
	return out;
}

// The world with a province that belongs to no state definition (province 14) and a pop in province 7.
struct naming_world : world {
	int32_t loose_province = 0;
	int32_t pop = 0;
	naming_world() {
		auto& c = con();
		loose_province = c.create_province().index();
		auto const q = c.create_pop();
		c.pop_location_set_province(q, prov(7));
		pop = q.index();
		ws->province_labels_dirty.store(0);
	}
};

// A name value of 0x0001'2345 (the key less one), low word first: the stored key is 0x12346.
words named(uint16_t code) {
	return {code, 0x2345, 0x0001};
}
constexpr uint32_t stored_key = 0x12346;

TEST(name_effects, provinces_and_regions_by_each_code) {
	struct row {
		char const* what;
		words effect;
		int32_t primary;
		int32_t renamed_province; // -1: none
		int32_t renamed_region;   // -1: none
	};
	auto const with_province = [](uint16_t province_word) {
		auto w = named(ec::change_province_name_of_number);
		w.push_back(province_word);
		return w;
	};
	std::vector<row> const rows = {
		{"province", named(ec::change_province_name), 4, 4, -1},
		{"province: empty slot", named(ec::change_province_name), -1, -1, -1},
		{"province: beyond the provinces", named(ec::change_province_name), 900, -1, -1},
		{"province by id, any primary", with_province(prov(9).value), -1, 9, -1},
		{"province by id 0", with_province(0), 3, -1, -1},
		{"province by id beyond the provinces", with_province(900), 3, -1, -1},
		{"region of a state", named(ec::change_region_name_state), 3, -1, 2},
		{"region of a state: empty slot", named(ec::change_region_name_state), -1, -1, -1},
		{"region of a province", named(ec::change_region_name_province), 7, -1, 3},
		{"region of a province without definition", named(ec::change_region_name_province), 14, -1, -1},
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.what);
		naming_world w;
		auto& c = w.con();
		auto expected_provinces = province_names(c);
		auto expected_regions = region_names(c);
		if(r.renamed_province >= 0)
			expected_provinces[size_t(r.renamed_province + 1)] = stored_key;
		if(r.renamed_region >= 0)
			expected_regions[size_t(r.renamed_region + 1)] = stored_key;
		EXPECT_EQ(run(w.state(), r.effect, r.primary, -1, -1), 0u);
		EXPECT_EQ(province_names(c), expected_provinces);
		EXPECT_EQ(region_names(c), expected_regions);
		// Only a renamed province asks for new map labels.
		EXPECT_EQ(w.state().province_labels_dirty.load(), r.renamed_province >= 0 ? 1 : 0);
	}
}

TEST(terrain_effects, the_province_or_the_pop_province_gets_the_terrain) {
	naming_world w;
	auto& c = w.con();
	auto& s = w.state();
	auto const plains = c.create_modifier();
	auto const hills = c.create_modifier();
	run(s, {ec::change_terrain_province, plains.value}, 4, -1, -1);
	run(s, {ec::change_terrain_pop, hills.value}, w.pop, -1, -1);
	// Empty slots, a terrain of 0 or beyond the modifiers: nothing.
	run(s, {ec::change_terrain_province, hills.value}, -1, -1, -1);
	run(s, {ec::change_terrain_province, 0}, 4, -1, -1);
	run(s, {ec::change_terrain_province, 900}, 4, -1, -1);
	run(s, {ec::change_terrain_pop, plains.value}, w.pop + 1, -1, -1);
	for(uint32_t id = 0; id <= c.province_size(); ++id) {
		auto const terrain = c.province.terrain.values()[id];
		if(id == prov(4).value)
			EXPECT_EQ(terrain, plains);
		else if(id == prov(7).value)
			EXPECT_EQ(terrain, hills);
		else
			EXPECT_FALSE(bool(terrain)) << "province id " << id;
	}
}

} // namespace

} // namespace effects_names_and_terrain_test

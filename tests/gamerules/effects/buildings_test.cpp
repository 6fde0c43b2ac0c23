// The effects on province buildings, run on the condition tests' world. Each case names the levels,
// sizes and marks it must change; every other level of every province (the null row included), every
// resource size and every state's naval base mark must keep its value.
#include <gtest/gtest.h>
#include <memory>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/container_sizing.hpp"
#include "core/definitions/game_definitions.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "script/effect/store.hpp"
#include "tests/script/trigger/eval/eval_fixture.hpp"

namespace effects_buildings_test {

namespace {

using words = std::vector<uint16_t>;
namespace ec = effect;
using eval_test::nth;
using building = economy::province_building_type;

// The number of building types, and the length of the level arrays below. These list eight values
// each, so a smaller count would not compile, and with a larger one the added types would start at
// 0.
constexpr int32_t building_count = int32_t(economy::max_building_types);

// Building keys count from 1, one above the enumerator. The building with enumerator 0 has key 1,
// and since read stores key k at position k - 1, its levels end up at levels[0], so a building can
// index a snapshot directly.
dcon::province_building_type_key key_of(building b) {
	return dcon::province_building_type_key(uint8_t(uint32_t(b) + 1));
}
// Returns a reference into the world's own column, so that setups can assign through it. Such a
// write passes no effect: no highest level is applied, and neither a state's naval base mark nor
// railroads_changed follows it.
uint8_t& level(sys::state& ws, int32_t province, building b) {
	return ws.container.province.building_level.get(nth<dcon::province_id>(province), key_of(b));
}
// The offset serves as the key just as it is, unlike key_of, which adds 1. A value stays in force
// until put restores the column.
void set_modifier(sys::state& ws, int32_t province, sys::provincial_mod_offsets m, float v) {
	auto const key = dcon::provincial_modifier_value_key(uint8_t(m));
	ws.container.province.modifier_values.get(nth<dcon::province_id>(province), key) = v;
}
// Payload words are unsigned, so a negative amount travels as its two's complement bits:
// amount(-7) is the word 65529, which the effect must read back as -7.
uint16_t amount(int16_t v) {
	return uint16_t(v);
}
// An effect made of its code alone must carry the no_payload bit. The capital effects below are
// such single words, while the others are followed by an amount.
uint16_t without_payload(ec::code c) {
	return uint16_t(ec::no_payload | c);
}

// The world. Highest levels: nation 0 railroad 5, fort 3, naval base 2, bank 2, university 1; nation 1
// allows nothing; nations 2 to 4 allow 4 of everything. Every province: railroad 1, fort 2, naval base
// 0, bank 1, university 0, resource size 5. Gates: railroads forbidden in province 1 (2), banks in
// province 0 (1.5); province 7's bank gate of 1 allows.
// Capitals: nation 0 province 0 (state 0: provinces 0, 1, 7), nation 2 province 4 (state 2: 4, 5),
// nation 3 province 6 (state 3: province 6; province 8 of its definition is nation 4's); nations 4
// and 5 have none.
std::unique_ptr<sys::state> make_world() {
	auto ws = eval_test::make_world();
	auto& c = ws->container;
	// Indexed by the enumerator through building(b), so the values must stand in the order of the
	// enum: railroad, fort, naval base, bank, university.
	uint8_t const nation_0[building_count] = {5, 3, 2, 2, 1, 0, 0, 0};
	for(int32_t n = 0; n < eval_test::nation_count; ++n)
		for(int32_t b = 0; b < building_count; ++b)
			c.nation.max_building_level.get(nth<dcon::nation_id>(n), key_of(building(b))) =
				n == 0 ? nation_0[b] : n == 1 ? uint8_t(0) : uint8_t(4);
	// The starting levels, in the same enum order. They lie below nation 0's highest levels for
	// all five buildings used here, so a raise by 1 is never cut off there unless a setup changes
	// the start.
	uint8_t const levels[building_count] = {1, 2, 0, 1, 0, 0, 0, 0};
	for(int32_t p = 0; p < eval_test::province_count; ++p) {
		for(int32_t b = 0; b < building_count; ++b)
			level(*ws, p, building(b)) = levels[b];
		c.province.rgo_size[nth<dcon::province_id>(p)] = 5.0f;
	}
	// A gate above 1 forbids the building in the capital effects. The other effects do not look at
	// it: the plain bank effect still raises the bank in province 0 in spite of its 1.5.
	set_modifier(*ws, 1, sys::provincial_mod_offsets::min_build_railroad, 2.0f);
	set_modifier(*ws, 0, sys::provincial_mod_offsets::min_build_bank, 1.5f);
	set_modifier(*ws, 7, sys::provincial_mod_offsets::min_build_bank, 1.0f);
	ws->railroads_changed = 0;
	return ws;
}

// What these effects and the cases' setups write: every building level, resource size, state's naval
// base mark and provincial modifier value, by raw id (0 is the null row).
struct written {
	// The inner index is the raw id, so province p stands at p + 1 and position 0 is the null row.
	std::vector<std::vector<uint8_t>> levels; // by building
	std::vector<float> sizes;
	// Unlike the levels and sizes, the marks have no null row: state s stands at position s.
	std::vector<bool> marks; // by state index
	std::vector<std::vector<float>> gates; // by modifier value
};
// Copies the values out instead of keeping pointers, so a snapshot stays the same while an effect
// changes the world.
written read(sys::state const& ws) {
	auto const& c = ws.container;
	// One row more than there are provinces, because the columns begin with the null row. Without
	// the extra one the last province would go unchecked.
	uint32_t const rows = c.province_size() + 1;
	written w;
	for(uint32_t k = 1; k <= c.province.building_level.key_count(); ++k)
		w.levels.emplace_back(c.province.building_level.values(k), c.province.building_level.values(k) + rows);
	w.sizes.assign(c.province.rgo_size.values(), c.province.rgo_size.values() + rows);
	for(int32_t s = 0; s < int32_t(c.state_instance_size()); ++s)
		w.marks.push_back(c.state_instance.naval_base_is_taken.get(nth<dcon::state_instance_id>(s)));
	for(uint32_t k = 1; k <= c.province.modifier_values.key_count(); ++k)
		w.gates.emplace_back(c.province.modifier_values.values(k), c.province.modifier_values.values(k) + rows);
	return w;
}
// The reverse of read. It copies as many values as the snapshot holds, so the world must still
// have the provinces and states it had when the snapshot was taken.
void put(sys::state& ws, written const& w) {
	auto& c = ws.container;
	for(uint32_t k = 1; k <= c.province.building_level.key_count(); ++k)
		std::copy(w.levels[k - 1].begin(), w.levels[k - 1].end(), c.province.building_level.values(k));
	std::copy(w.sizes.begin(), w.sizes.end(), c.province.rgo_size.values());
	for(int32_t s = 0; s < int32_t(c.state_instance_size()); ++s)
		c.state_instance.naval_base_is_taken.set(nth<dcon::state_instance_id>(s), w.marks[size_t(s)]);
	// Setups raise gates, and these must not reach later cases. A gate of 3 left in province 0,
	// for example, would stop the later case that expects its railroad to go from 1 to 2.
	for(uint32_t k = 1; k <= c.province.modifier_values.key_count(); ++k)
		std::copy(w.gates[k - 1].begin(), w.gates[k - 1].end(), c.province.modifier_values.values(k));
	// Not part of the snapshot, so it is cleared here. Otherwise a 1 from an earlier railroad case
	// would fail the next case that expects 0.
	ws.railroads_changed = 0;
}

// The level a province must have afterwards, not the difference: a fort of 2 raised by 1 is
// written as 3.
struct level_change {
	int32_t province;
	building b;
	uint8_t value;
};
struct building_case {
	std::string what;
	words effect;
	// What the number means depends on the effect code: 2 is province 2 for fort_province, state 2
	// for bank_state and nation 2 for the capital effects. -1 leaves the slot empty.
	int32_t primary;
	// An empty list does not skip the check; it demands that no level changes at all.
	std::vector<level_change> levels;
	std::vector<std::pair<int32_t, float>> sizes = {};
	std::vector<int32_t> naval_marks = {}; // states marked afterwards (before: none unless set up)
	// Whether railroads_changed must be 1 afterwards. This can be true without any new level: an
	// infrastructure effect on the unowned province 9 sets it too.
	bool railroads = false;
	// Runs after the world is restored and before the expected values are read, so whatever it
	// writes counts as the starting point and need not be listed as a change.
	std::function<void(sys::state&)> setup = nullptr;
};

TEST(building_effects, each_code_changes_exactly_its_cells) {
	using enum economy::province_building_type;
	// The returned function outlives this call, so it must hold the province, building and level
	// by copy; references to the parameters would dangle.
	auto const at_max = [](int32_t province, building b, uint8_t v) {
		return [=](sys::state& ws) { level(ws, province, b) = v; };
	};
	// Levels written directly set no mark, so the mark is set by hand to match the three bases.
	// The case that lowers them to 0 then shows that the mark survives.
	auto const naval_bases_in_state_0 = [](sys::state& ws) {
		for(int32_t p : {0, 1, 7})
			level(ws, p, naval_base) = 1;
		ws.container.state_instance.naval_base_is_taken.set(nth<dcon::state_instance_id>(0), true);
	};
	// Fields left out at the end of a case are expectations as well: no size change, no new mark
	// and railroads_changed at 0. Amounts add to the starting values and stop at the limits: a
	// size of 5 lowered by 7 would be -2 and becomes 0, a railroad of 1 raised by 9 would be 10
	// and becomes nation 0's 5.
	std::vector<building_case> const cases = {
		{"rgo_size: added", {ec::rgo_size, 3}, 0, {}, {{0, 8.0f}}},
		{"rgo_size: lowered below 0 stops at 0, in a province without owner too", {ec::rgo_size, amount(-7)}, 9, {},
			{{9, 0.0f}}},
		{"rgo_size: no province in the slot", {ec::rgo_size, 3}, -1, {}},
		{"infrastructure: 1 raised by 3 within nation 0's 5", {ec::infrastructure_province, 3}, 0, {{0, railroad, 4}}, {}, {},
			true},
		{"infrastructure: raised by 9 stops at nation 0's 5", {ec::infrastructure_province, 9}, 7, {{7, railroad, 5}}, {}, {},
			true},
		{"infrastructure: lowered by 10 stops at 0", {ec::infrastructure_province, amount(-10)}, 0, {{0, railroad, 0}}, {}, {},
			true},
		{"infrastructure: a province without owner keeps its level", {ec::infrastructure_province, 2}, 9, {}, {}, {}, true},
		{"infrastructure: no province in the slot", {ec::infrastructure_province, 2}, -1, {}},
		{"infrastructure (state): the state's provinces, within nation 2's 4", {ec::infrastructure_state, 5}, 2,
			{{4, railroad, 4}, {5, railroad, 4}}, {}, {}, true},
		{"infrastructure (state): no state in the slot", {ec::infrastructure_state, 5}, -1, {}},
		{"fort: 2 raised by 5 stops at the owner's 3", {ec::fort_province, 5}, 0, {{0, fort, 3}}},
		{"fort: 2 lowered by 5 stops at 0", {ec::fort_province, amount(-5)}, 0, {{0, fort, 0}}},
		{"fort: an owner that allows nothing", {ec::fort_province, 1}, 2, {{2, fort, 0}}},
		{"fort: a province without owner keeps its level", {ec::fort_province, 1}, 9, {}},
		{"fort: a slot beyond the provinces", {ec::fort_province, 1}, 1000, {}},
		{"fort (state): only the provinces the state's owner owns", {ec::fort_state, 1}, 3, {{6, fort, 3}}},
		{"fort (state): no state in the slot", {ec::fort_state, 1}, -1, {}},
		{"bank", {ec::bank_province, 4}, 0, {{0, bank, 2}}},
		{"bank (state)", {ec::bank_state, 2}, 2, {{4, bank, 3}, {5, bank, 3}}},
		{"university", {ec::university_province, 4}, 7, {{7, university, 1}}},
		{"university (state)", {ec::university_state, 1}, 1, {}}, // nation 1 allows no university
		{"naval_base: a base marks the province's state", {ec::naval_base_province, 1}, 1, {{1, naval_base, 1}}, {}, {0}},
		{"naval_base: no base, no mark", {ec::naval_base_province, amount(-1)}, 1, {}},
		{"naval_base (state): bases in every province and the mark", {ec::naval_base_state, 5}, 0,
			{{0, naval_base, 2}, {1, naval_base, 2}, {7, naval_base, 2}}, {}, {0}},
		{"naval_base (state): lowering every base keeps the mark", {ec::naval_base_state, amount(-5)}, 0,
			{{0, naval_base, 0}, {1, naval_base, 0}, {7, naval_base, 0}}, {}, {0}, false, naval_bases_in_state_0},
		{"naval_base (state): an owner that allows none", {ec::naval_base_state, 1}, 1, {}},
		{"railroad in the capital state, where the gate allows",
			{without_payload(ec::build_railway_in_capital_yes_whole_state_yes_limit)},
			0, {{0, railroad, 2}, {7, railroad, 2}}, {}, {}, true},
		{"railroad in the capital state marks the map even when every gate forbids",
			{without_payload(ec::build_railway_in_capital_yes_whole_state_no_limit)}, 0, {}, {}, {}, true,
			[](sys::state& ws) {
				// Province 1 is already closed by the gate of 2 from make_world, so closing
				// provinces 0 and 7 leaves no province of state 0 that may build.
				for(int32_t p : {0, 7})
					set_modifier(ws, p, sys::provincial_mod_offsets::min_build_railroad, 3.0f);
			}},
		{"railroad in the capital state: no capital",
			{without_payload(ec::build_railway_in_capital_yes_whole_state_no_limit)}, 5, {}},
		{"railroad in the capital", {without_payload(ec::build_railway_in_capital_no_whole_state_yes_limit)}, 0,
			{{0, railroad, 2}}, {}, {}, true},
		{"railroad in a capital whose gate forbids",
			{without_payload(ec::build_railway_in_capital_no_whole_state_no_limit)}, 0,
			{}, {}, {}, false,
			[](sys::state& ws) { set_modifier(ws, 0, sys::provincial_mod_offsets::min_build_railroad, 2.0f); }},
		{"railroad in the capital: no nation in the slot",
			{without_payload(ec::build_railway_in_capital_no_whole_state_yes_limit)}, -1, {}},
		{"fort in the capital state, past the owner's highest level",
			{without_payload(ec::build_fort_in_capital_yes_whole_state_yes_limit)}, 0,
			{{0, fort, 4}, {1, fort, 3}, {7, fort, 3}}, {}, {}, false, at_max(0, fort, 3)},
		{"fort in the capital state: a province of the definition owned by another nation is left",
			{without_payload(ec::build_fort_in_capital_yes_whole_state_no_limit)}, 3, {{6, fort, 3}}},
		{"fort in the capital", {without_payload(ec::build_fort_in_capital_no_whole_state_yes_limit)}, 2, {{4, fort, 3}}},
		{"fort in the capital: a level of 255 stays", {without_payload(ec::build_fort_in_capital_no_whole_state_no_limit)}, 0,
			{{0, fort, 255}}, {}, {}, false, at_max(0, fort, 255)},
		{"fort in the capital: no capital", {without_payload(ec::build_fort_in_capital_no_whole_state_no_limit)}, 4, {}},
		{"bank in the capital state: a gate above 1 forbids, a gate of 1 allows",
			{without_payload(ec::build_bank_in_capital_yes_whole_state_yes_limit)}, 0, {{1, bank, 2}, {7, bank, 2}}},
		{"bank in the capital state", {without_payload(ec::build_bank_in_capital_yes_whole_state_no_limit)}, 2,
			{{4, bank, 2}, {5, bank, 2}}},
		{"bank in a capital whose gate forbids", {without_payload(ec::build_bank_in_capital_no_whole_state_yes_limit)}, 0, {}},
		{"bank in the capital", {without_payload(ec::build_bank_in_capital_no_whole_state_no_limit)}, 3, {{6, bank, 2}}},
		{"university in the capital state, past the owner's highest level",
			{without_payload(ec::build_university_in_capital_yes_whole_state_yes_limit)}, 0,
			{{0, university, 2}, {1, university, 1}, {7, university, 1}}, {}, {}, false, at_max(0, university, 1)},
		{"university in the capital state: the gate",
			{without_payload(ec::build_university_in_capital_yes_whole_state_no_limit)}, 2, {{5, university, 1}}, {}, {},
			false,
			[](sys::state& ws) { set_modifier(ws, 4, sys::provincial_mod_offsets::min_build_university, 1.25f); }},
		{"university in the capital", {without_payload(ec::build_university_in_capital_no_whole_state_yes_limit)}, 0,
			{{0, university, 1}}},
		{"university in a capital whose gate forbids",
			{without_payload(ec::build_university_in_capital_no_whole_state_no_limit)}, 0, {}, {}, {}, false,
			[](sys::state& ws) { set_modifier(ws, 0, sys::provincial_mod_offsets::min_build_university, 1.25f); }},
	};
	// One world for every case: each case starts from the values the world was made with.
	auto ws = make_world();
	// Taken before the first case runs, since every later case is put back to exactly these
	// values.
	auto const made = read(*ws);
	// The expected changes below index the levels by enumerator, so a different number of keys has
	// to end the test here.
	ASSERT_EQ(made.levels.size(), size_t(building_count));
	for(auto const& c : cases) {
		SCOPED_TRACE(c.what);
		put(*ws, made);
		if(c.setup)
			c.setup(*ws);
		// What every value must hold afterwards: what it holds now, but for the expected changes.
		auto expected = read(*ws);
		// The + 1 steps over the null row. The marks further down need no such step.
		for(auto const& e : c.levels)
			expected.levels[size_t(e.b)][size_t(e.province) + 1] = e.value;
		for(auto [p, v] : c.sizes)
			expected.sizes[size_t(p) + 1] = v;
		for(int32_t s : c.naval_marks)
			expected.marks[size_t(s)] = true;

		// The this slot (2) and the from slot (0) hold valid numbers in every case, so an effect
		// that took its target from one of them could show up as a change in the cases whose
		// primary slot is -1.
		EXPECT_EQ(ec::execute(*ws, sys::commit_effect_data(*ws, c.effect), c.primary, 2, 0, 7, 11), 0u);
		auto const after = read(*ws);
		// Compares every cell, not just the listed ones, so a write to a wrong province or
		// building is caught. The levels are widened because gtest prints a uint8_t as a
		// character, and a failure in the null row is reported as province -1.
		for(size_t k = 0; k < after.levels.size(); ++k)
			for(size_t id = 0; id < after.levels[k].size(); ++id)
				EXPECT_EQ(int32_t(after.levels[k][id]), int32_t(expected.levels[k][id]))
					<< "building " << k << ", province " << int32_t(id) - 1;
		for(size_t id = 0; id < after.sizes.size(); ++id)
			EXPECT_EQ(after.sizes[id], expected.sizes[id]) << "province " << int32_t(id) - 1;
		for(size_t s = 0; s < after.marks.size(); ++s)
			EXPECT_EQ(after.marks[s], expected.marks[s]) << "state " << s;
		// No case lists a gate change: the effects may read the gates but must leave them as the
		// setup made them.
		EXPECT_EQ(after.gates, expected.gates);
		// The value must be exactly 1, also after an effect that covers several provinces of a
		// state.
		EXPECT_EQ(ws->railroads_changed.load(), c.railroads ? 1 : 0);
	}
}

} // namespace

} // namespace effects_buildings_test

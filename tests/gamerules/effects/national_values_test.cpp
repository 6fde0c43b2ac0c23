// The effects on single national, provincial and world values, run on the condition tests' world.
// Each case says how the values must change; every other value these effects write (the null rows
// included) must keep its value.
#include <gtest/gtest.h>
#include <memory>

#include <algorithm>
#include <bit>
#include <functional>
#include <string>
#include <vector>

#include "core/container_sizing.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "script/effect/store.hpp"
#include "tests/script/trigger/eval/eval_fixture.hpp"

namespace effects_national_values_test {

namespace {

using words = std::vector<uint16_t>;
namespace ec = effect;
using eval_test::nth;

// The float payload travels as its raw bits in two 16-bit words, low half first. For 30.0f the
// bits are 0x41F00000, so the effect becomes {code, 0x0000, 0x41F0}.
words with_float(uint16_t code, float v) {
	uint32_t const bits = std::bit_cast<uint32_t>(v);
	return {code, uint16_t(bits & 0xFFFF), uint16_t(bits >> 16)};
}
// Keeps the bit pattern, so -30 becomes 0xFFE2 (65506). The explicit cast is needed because a
// braced list of uint16_t rejects a narrowing conversion from a signed value.
uint16_t signed_word(int16_t v) {
	return uint16_t(v);
}
// Takes the zero-based slot number that the cases use as primary. Its column row is one higher:
// nation(2) is row 3 in the snapshots, because row 0 is the null row.
dcon::nation_id nation(int32_t i) {
	return nth<dcon::nation_id>(i);
}
// The offset is used as the key's raw value as it stands, with no one added, unlike the zero-based
// numbers passed to nth.
dcon::national_modifier_value_key national_key(sys::national_mod_offsets m) {
	return dcon::national_modifier_value_key(uint8_t(m));
}

// Every value these effects write, by raw id value (index 0 is the null row).
struct values {
	// Each vector holds one entry more than there are objects, so the nation in slot n is entry n
	// + 1.
	std::vector<float> research, leadership, war_exhaustion, plurality, infamy, prestige, tension;
	// The outer vector leaves out the null key, so stockpiles[0] is the first commodity, money.
	// The inner vectors do keep the null row: stockpiles[0][3] is the money of nation 2.
	std::vector<std::vector<float>> stockpiles; // by commodity
	std::vector<uint16_t> tech_school, national_value;
	// The expiration sits in the upper 16 bits and the modifier in the lower 16. The order of the
	// entries is kept, since the removal cases depend on it.
	std::vector<std::vector<uint32_t>> modifiers; // per nation: expiration and modifier, packed
	// Entry 0 is a filler that is always false, so that the index still equals the raw id.
	std::vector<bool> ideology_enabled;
	std::vector<uint8_t> adjacency_type, crime;
	float temperature = 0.0f;
};
// Copies rows + 1 entries, from the null row up to the last object. A stray write through an empty
// slot would land in row 0, and it shows only because that row is copied too.
template<typename Column>
auto column_values(Column const& column, uint32_t rows) {
	using T = std::remove_cvref_t<decltype(column.values()[0])>;
	// T has its const and reference stripped above, since a vector can't hold the reference type
	// that indexing yields.
	return std::vector<T>(column.values(), column.values() + rows + 1);
}
// Takes the snapshot used on both sides of the comparison. A value that an effect writes must be
// handled here, in put and in expect_same; if one of them lacks it, a change goes unnoticed or
// leaks into the next case.
values read(sys::state const& ws) {
	auto const& c = ws.container;
	values v;
	uint32_t const nations = c.nation_size();
	v.research = column_values(c.nation.research_points, nations);
	v.leadership = column_values(c.nation.leadership_points, nations);
	v.war_exhaustion = column_values(c.nation.war_exhaustion, nations);
	v.plurality = column_values(c.nation.plurality, nations);
	v.infamy = column_values(c.nation.infamy, nations);
	v.prestige = column_values(c.nation.prestige, nations);
	v.tension = column_values(c.state_instance.flashpoint_tension, c.state_instance_size());
	// Keys run from 1 to key_count inclusive, and key k is stored at stockpiles[k - 1]. put uses
	// the same shift.
	for(uint32_t k = 1; k <= c.nation.stockpiles.key_count(); ++k)
		v.stockpiles.emplace_back(c.nation.stockpiles.values(k), c.nation.stockpiles.values(k) + nations + 1);
	// Starts at 0 to take in the null nation. Ids are stored as plain integers, so whole vectors
	// can be compared and printed.
	for(uint32_t id = 0; id <= nations; ++id) {
		v.tech_school.push_back(c.nation.tech_school.values()[id].value);
		v.national_value.push_back(c.nation.national_value.values()[id].value);
		auto& list = v.modifiers.emplace_back();
		for(auto m : c.nation.current_modifiers.get(dcon::nation_id(uint16_t(id))))
			list.push_back(uint32_t(m.expiration.value) << 16 | m.mod_id);
	}
	// For id 0 the test short-circuits and stores false without reading the container.
	for(uint32_t id = 0; id <= c.ideology_size(); ++id)
		v.ideology_enabled.push_back(id != 0 && c.ideology.enabled.get(dcon::ideology_id(uint8_t(id))));
	v.adjacency_type = column_values(c.province_adjacency.type, c.province_adjacency_size());
	for(uint32_t id = 0; id <= c.province_size(); ++id)
		v.crime.push_back(c.province.crime.values()[id].value);
	v.temperature = ws.crisis_state.temperature;
	return v;
}
// Overwrites from the null row on, for as many entries as the snapshot has. The column must be at
// least as long as when it was read, so no objects may be removed between read and put.
template<typename Column, typename T>
void put_column(Column& column, std::vector<T> const& v) {
	std::copy(v.begin(), v.end(), column.values());
}
// The inverse of read: it undoes whatever the previous case or its setup did, which lets all cases
// share one world.
void put(sys::state& ws, values const& v) {
	auto& c = ws.container;
	put_column(c.nation.research_points, v.research);
	put_column(c.nation.leadership_points, v.leadership);
	put_column(c.nation.war_exhaustion, v.war_exhaustion);
	put_column(c.nation.plurality, v.plurality);
	put_column(c.nation.infamy, v.infamy);
	put_column(c.nation.prestige, v.prestige);
	put_column(c.state_instance.flashpoint_tension, v.tension);
	for(uint32_t k = 1; k <= c.nation.stockpiles.key_count(); ++k)
		std::copy(v.stockpiles[k - 1].begin(), v.stockpiles[k - 1].end(), c.nation.stockpiles.values(k));
	for(uint32_t id = 0; id < v.tech_school.size(); ++id) {
		c.nation.tech_school.values()[id] = dcon::modifier_id(v.tech_school[id]);
		c.nation.national_value.values()[id] = dcon::modifier_id(v.national_value[id]);
	}
	// Starts at 1, so the null nation's list is compared by expect_same but not written here.
	for(uint32_t id = 1; id < v.modifiers.size(); ++id) {
		std::vector<sys::dated_modifier> list;
		for(uint32_t m : v.modifiers[id])
			list.push_back(sys::dated_modifier{sys::date(m >> 16), uint16_t(m & 0xFFFF), 0});
		// The list is replaced as a whole and in its stored order. Entries are unpacked the way
		// read packed them: 0x00320005 gives expiration 50 and modifier 5.
		c.nation.current_modifiers.assign(dcon::nation_id(uint16_t(id)), list);
	}
	// Entry 0 is skipped because read made it up.
	for(uint32_t id = 1; id < v.ideology_enabled.size(); ++id)
		c.ideology.enabled.set(dcon::ideology_id(uint8_t(id)), v.ideology_enabled[id]);
	put_column(c.province_adjacency.type, v.adjacency_type);
	for(uint32_t id = 0; id < v.crime.size(); ++id)
		c.province.crime.values()[id] = dcon::crime_id(v.crime[id]);
	ws.crisis_state.temperature = v.temperature;
}
// A failed size check leaves this helper at once, so the loop can't run past the shorter vector.
// The reported row is the slot number, with -1 for the null row.
void expect_floats(std::vector<float> const& actual, std::vector<float> const& expected, char const* what) {
	ASSERT_EQ(actual.size(), expected.size()) << what;
	for(size_t i = 0; i < actual.size(); ++i)
		EXPECT_FLOAT_EQ(actual[i], expected[i]) << what << ", row " << int32_t(i) - 1;
}
// Floats are compared with gtest's tolerance of 4 units in the last place, because the expected
// values are worked out by hand. Ids, flags and packed modifiers must match exactly.
void expect_same(values const& a, values const& e) {
	expect_floats(a.research, e.research, "research points");
	expect_floats(a.leadership, e.leadership, "leadership points");
	expect_floats(a.war_exhaustion, e.war_exhaustion, "war exhaustion");
	expect_floats(a.plurality, e.plurality, "plurality");
	expect_floats(a.infamy, e.infamy, "infamy");
	expect_floats(a.prestige, e.prestige, "prestige");
	expect_floats(a.tension, e.tension, "flashpoint tension");
	// Stops here on a differing number of commodities, since the loop below indexes both sides by
	// the same k.
	ASSERT_EQ(a.stockpiles.size(), e.stockpiles.size());
	for(size_t k = 0; k < a.stockpiles.size(); ++k)
		expect_floats(a.stockpiles[k], e.stockpiles[k], "stockpile");
	EXPECT_EQ(a.tech_school, e.tech_school);
	EXPECT_EQ(a.national_value, e.national_value);
	EXPECT_EQ(a.modifiers, e.modifiers);
	EXPECT_EQ(a.ideology_enabled, e.ideology_enabled);
	EXPECT_EQ(a.adjacency_type, e.adjacency_type);
	EXPECT_EQ(a.crime, e.crime);
	EXPECT_FLOAT_EQ(a.temperature, e.temperature);
}

// The world: two ideologies; every nation has 10 research and 5 leadership points, war exhaustion 90,
// plurality 10, infamy 3, prestige 40 with a permanent prestige of 10 and a prestige modifier of 0.1,
// money 200 (7 of the other goods), incomes 10, 20 and 30 by strata; nation 1 is the player's. States
// have tension 80, the crisis a temperature of 90. Nation 0 carries modifiers 5, 7, 5 and 9; canal 1
// is adjacency 2, impassable with another bit set; canal 2 names no adjacency.
std::unique_ptr<sys::state> make_world() {
	// Starts from the condition tests' world and adds starting values that lie near the limits, so
	// that small payloads are enough to reach them.
	auto ws = eval_test::make_world();
	auto& c = ws->container;
	// With two ideologies, raw id 2 is the last one that exists and 3 the first that does not; the
	// enable_ideology cases use exactly these.
	for(int32_t i = 0; i < 2; ++i)
		(void)c.create_ideology();
	// Comes after the ideologies are created and before any value below is written.
	dcon::size_all_arrays(*ws);
	for(int32_t n = 0; n < eval_test::nation_count; ++n) {
		auto const id = nation(n);
		c.nation.research_points[id] = 10.0f;
		c.nation.leadership_points[id] = 5.0f;
		c.nation.war_exhaustion[id] = 90.0f;
		c.nation.plurality[id] = 10.0f;
		c.nation.infamy[id] = 3.0f;
		c.nation.prestige[id] = 40.0f;
		// Together with the 0.1 below this gives the positive prestige_factor case: 1.1 x (40 +
		// 10) x 0.5 = 27.5, added to 40 makes 67.5. The negative case leaves out the 1.1: 40 - 50
		// x 0.5 = 15.
		c.nation.modifier_values.get(id, national_key(sys::national_mod_offsets::permanent_prestige)) = 10.0f;
		c.nation.modifier_values.get(id, national_key(sys::national_mod_offsets::prestige)) = 0.1f;
		// Commodity 0 is money. The others get a different amount, so a treasury effect that hit
		// the wrong commodity would show.
		for(int32_t g = 0; g < eval_test::commodity_count; ++g)
			c.nation.stockpiles.get(id, nth<dcon::commodity_id>(g)) = g == 0 ? 200.0f : 7.0f;
		c.nation.total_rich_income[id] = 10.0f;
		c.nation.total_middle_income[id] = 20.0f;
		c.nation.total_poor_income[id] = 30.0f;
	}
	// Only this nation may fall below 0 money: 200 - 500 leaves it at -300, while nation 0 stops
	// at 0.
	c.nation.is_player_controlled.set(nation(1), true);
	for(int32_t s = 0; s < eval_test::state_count; ++s)
		c.state_instance.flashpoint_tension[nth<dcon::state_instance_id>(s)] = 80.0f;
	ws->crisis_state.temperature = 90.0f;
	// The expiration is ten times the modifier, which lets the test rebuild an entry from the
	// modifier alone. Modifier 5 comes twice to tell which one is removed: taking the later gives
	// 5, 7, 9, while taking the first and filling its place with the last would give 9, 7, 5.
	for(uint16_t m : {5, 7, 5, 9})
		(void)c.nation.current_modifiers.push_back(nation(0), sys::dated_modifier{sys::date(uint32_t(m) * 10u), m, 0});
	// The value is 9. Clearing the impassable bit, 8, must leave 1.
	c.province_adjacency.type[nth<dcon::province_adjacency_id>(2)] = 8 | 1;
	// Canal numbers in the effect count from 1: 1 is adjacency 2 (row 3), 2 is the null id and 3
	// lies past the end of the list.
	ws->province_definitions.canals = {nth<dcon::province_adjacency_id>(2), dcon::province_adjacency_id{}};
	return ws;
}

// One effect, the slot it runs on (-1 for an empty one) and the difference it must make.
struct value_case {
	std::string what;
	words effect;
	int32_t primary;
	// Works on snapshot rows, not slots: an effect on nation 2 edits entry 3.
	std::function<void(values&)> change; // what the effect must change, from the values before it
	// Runs after the reset but before the expected values are read, so what it alters counts as
	// the starting point and not as a change by the effect.
	std::function<void(sys::state&)> setup = nullptr;
};

TEST(national_value_effects, each_code_changes_exactly_its_values) {
	// For effects that must leave every value as it was.
	auto const none = [](values&) {};
	// Matches the entries made in make_world: packed(5) is 50 << 16 | 5.
	auto const packed = [](uint16_t m) { return uint32_t(m * 10) << 16 | m; };
	// Payload ids are raw values, while primaries are zero-based slots. The tax cases use the
	// income sum 10 + 20 + 30 = 60: 200 + 0.5 x 60 = 230, and 200 - 4 x 60 = -40, which is stored
	// as 0. The province forms change another object's row: province 4 belongs to nation 2, hence
	// row 3, and province 3 lies in state 1, hence row 2.
	std::vector<value_case> const cases = {
		{"research_points", {ec::research_points, signed_word(-30)}, 2, [](values& v) { v.research[3] = -20.0f; }},
		{"research_points: no nation in the slot", {ec::research_points, 30}, -1, none},
		{"research_points: a slot beyond the nations", {ec::research_points, 30}, 1000, none},
		{"leadership", {ec::leadership, 4}, 0, [](values& v) { v.leadership[1] = 9.0f; }},
		{"tech_school", {ec::tech_school, 2}, 4, [](values& v) { v.tech_school[5] = 2; }},
		{"nationalvalue (nation)", {ec::nationalvalue_nation, 3}, 5, [](values& v) { v.national_value[6] = 3; }},
		{"nationalvalue (province): the owner's", {ec::nationalvalue_province, 3}, 4,
			[](values& v) { v.national_value[3] = 3; }},
		{"nationalvalue (province): a province without owner", {ec::nationalvalue_province, 3}, 9, none},
		{"treasury: a nation no player controls keeps at least 0", with_float(ec::treasury_nation, -500.0f), 0,
			[](values& v) { v.stockpiles[0][1] = 0.0f; }},
		{"treasury: the player's nation may go into debt", with_float(ec::treasury_nation, -500.0f), 1,
			[](values& v) { v.stockpiles[0][2] = -300.0f; }},
		{"treasury: no nation in the slot", with_float(ec::treasury_nation, 50.0f), -1, none},
		{"add_tax_relative_income: a share of 60 of income", with_float(ec::add_tax_relative_income, 0.5f), 2,
			[](values& v) { v.stockpiles[0][3] = 230.0f; }},
		{"add_tax_relative_income: a loss, kept at 0 or more", with_float(ec::add_tax_relative_income, -4.0f), 3,
			[](values& v) { v.stockpiles[0][4] = 0.0f; }},
		{"war_exhaustion: 90 raised by 30 stops at 100", with_float(ec::war_exhaustion, 30.0f), 3,
			[](values& v) { v.war_exhaustion[4] = 100.0f; }},
		{"war_exhaustion: lowered below 0 stops at 0", with_float(ec::war_exhaustion, -95.0f), 3,
			[](values& v) { v.war_exhaustion[4] = 0.0f; }},
		{"plurality: 10 lowered by 20 stops at 0", with_float(ec::plurality, -20.0f), 2,
			[](values& v) { v.plurality[3] = 0.0f; }},
		{"plurality: 10 raised by 95 stops at 100", with_float(ec::plurality, 95.0f), 2,
			[](values& v) { v.plurality[3] = 100.0f; }},
		{"badboy: 3 lowered by 5 stops at 0", with_float(ec::badboy, -5.0f), 1, [](values& v) { v.infamy[2] = 0.0f; }},
		{"badboy: no upper limit", with_float(ec::badboy, 250.0f), 1, [](values& v) { v.infamy[2] = 253.0f; }},
		{"prestige_factor 0.5: 1.1 x (40 + 10) x 0.5 added", with_float(ec::prestige_factor_positive, 0.5f), 0,
			[](values& v) { v.prestige[1] = 67.5f; }},
		{"prestige_factor 0.5 of a negative base adds nothing", with_float(ec::prestige_factor_positive, 0.5f), 0, none,
			[](sys::state& ws) { ws.container.nation.prestige[nation(0)] = -20.0f; }},
		{"prestige_factor -0.5: (40 + 10) x 0.5 removed", with_float(ec::prestige_factor_negative, -0.5f), 0,
			[](values& v) { v.prestige[1] = 15.0f; }},
		{"prestige_factor -2 stops at 0", with_float(ec::prestige_factor_negative, -2.0f), 0,
			[](values& v) { v.prestige[1] = 0.0f; }},
		{"remove_country_modifier: the later of two entries, the last entry taking its place",
			{ec::remove_country_modifier, 5}, 0,
			[&](values& v) { v.modifiers[1] = {packed(5), packed(7), packed(9)}; }},
		{"remove_country_modifier: the last entry", {ec::remove_country_modifier, 9}, 0,
			[&](values& v) { v.modifiers[1] = {packed(5), packed(7), packed(5)}; }},
		{"remove_country_modifier: a modifier the nation does not carry", {ec::remove_country_modifier, 8}, 0, none},
		{"remove_country_modifier: a nation without modifiers", {ec::remove_country_modifier, 5}, 1, none},
		{"enable_ideology", {ec::enable_ideology, 2}, -1, [](values& v) { v.ideology_enabled[2] = true; }},
		{"enable_ideology: an ideology that does not exist", {ec::enable_ideology, 3}, -1, none},
		{"enable_canal: the impassable bit goes, the other stays", {ec::enable_canal, 1}, -1,
			[](values& v) { v.adjacency_type[3] = 1; }},
		{"enable_canal: a canal without adjacency", {ec::enable_canal, 2}, -1, none},
		{"enable_canal: a canal number beyond the list", {ec::enable_canal, 3}, -1, none},
		{"add_crime", {ec::add_crime_name, 3}, 2, [](values& v) { v.crime[3] = 3; }},
		{"add_crime = none", {uint16_t(ec::no_payload | ec::add_crime_none)}, 5, [](values& v) { v.crime[6] = 0; },
			[](sys::state& ws) { ws.container.province.crime[nth<dcon::province_id>(5)] = dcon::crime_id(uint8_t(2)); }},
		{"add_crime: no province in the slot", {ec::add_crime_name, 3}, -1, none},
		{"flashpoint_tension (state): 80 raised by 30 stops at 100", with_float(ec::flashpoint_tension_state, 30.0f), 2,
			[](values& v) { v.tension[3] = 100.0f; }},
		{"flashpoint_tension (province): its state's, stopping at 0", with_float(ec::flashpoint_tension_province, -100.0f), 3,
			[](values& v) { v.tension[2] = 0.0f; }},
		{"flashpoint_tension (province): a province without state", with_float(ec::flashpoint_tension_province, 5.0f), 9,
			none},
		{"add_crisis_temperature: 90 raised by 15 stops at 100", with_float(ec::add_crisis_temperature, 15.0f), -1,
			[](values& v) { v.temperature = 100.0f; }},
		{"add_crisis_temperature: lowered", with_float(ec::add_crisis_temperature, -5.0f), -1,
			[](values& v) { v.temperature = 85.0f; }},
	};
	// One world for every case: each case starts from the values the world was made with.
	auto ws = make_world();
	// Must be taken before the first effect runs, as every later reset goes back to it.
	auto const made = read(*ws);
	for(auto const& c : cases) {
		SCOPED_TRACE(c.what);
		put(*ws, made);
		if(c.setup)
			c.setup(*ws);
		// Read back from the world rather than copied from the first snapshot, so that it includes
		// the setup.
		values expected = read(*ws);
		c.change(expected);
		// The this slot 2 and the from slot 0 are real nations. A nation effect that fell back on
		// them when its primary is -1 would change a row and fail. The result 0 says that no
		// random draws were used.
		EXPECT_EQ(ec::execute(*ws, sys::commit_effect_data(*ws, c.effect), c.primary, 2, 0, 7, 11), 0u);
		expect_same(read(*ws), expected);
	}
}

} // namespace

} // namespace effects_national_values_test

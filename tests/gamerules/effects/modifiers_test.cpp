// The effects that add and remove modifiers, run on the condition tests' world: each case says how the
// timed-modifier lists of nations and provinces must change; every other list must keep its entries.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gamerules/effects/interpreter.hpp"
#include "script/effect/store.hpp"
#include "tests/script/trigger/eval/eval_fixture.hpp"

namespace effects_modifiers_test {

namespace {

using words = std::vector<uint16_t>;
namespace ec = effect;
using eval_test::nth;
using entry = std::pair<uint32_t, uint16_t>; // expiration, modifier
using lists = std::vector<std::vector<entry>>;

struct all_lists {
	lists nations, provinces; // by row
	bool operator==(all_lists const&) const = default;
};

template<typename Id, typename Column>
lists read_lists(Column const& column, uint32_t rows) {
	lists out(rows);
	for(uint32_t i = 0; i < rows; ++i)
		for(auto const& e : column.get(Id::from_index(int32_t(i))))
			out[i].emplace_back(e.expiration.value, e.mod_id);
	return out;
}
all_lists read(sys::state const& ws) {
	auto const& c = ws.container;
	return {read_lists<dcon::nation_id>(c.nation.current_modifiers, c.nation_size()),
		read_lists<dcon::province_id>(c.province.current_modifiers, c.province_size())};
}
template<typename Id, typename Column>
void write_lists(Column& column, lists const& l) {
	for(uint32_t i = 0; i < l.size(); ++i) {
		std::vector<sys::dated_modifier> items;
		for(auto [expiration, m] : l[i])
			items.push_back(sys::dated_modifier{sys::date(expiration), m, 0});
		column.assign(Id::from_index(int32_t(i)), items);
	}
}

constexpr uint16_t m5 = 5;
uint16_t days(int16_t d) {
	return uint16_t(d);
}

struct modifier_case {
	std::string what;
	words effect;
	int32_t primary;
	std::function<void(all_lists&, uint32_t today)> change;
	std::function<void(all_lists&)> held = nullptr; // entries present before the effect
	uint32_t today = 0;                            // 0: the world's date
};

TEST(modifier_effects, each_code_changes_exactly_its_lists) {
	auto ws = eval_test::make_world();
	auto& c = ws->container;
	for(int32_t i = 0; i < 8; ++i)
		(void)c.create_modifier();
	all_lists const empty = read(*ws);
	uint32_t const world_today = ws->current_date.value;
	auto const none = [](all_lists&, uint32_t) {};

	// State 0 is definition 0 (provinces 0, 1, 7, all its owner's); state 3 is definition 3, of whose
	// provinces 6, 8 and 9 only 6 belongs to the state's owner.
	std::vector<modifier_case> const cases = {
		{"add_province_modifier", {ec::add_province_modifier_province, m5}, 2,
			[](all_lists& l, uint32_t) { l.provinces[2] = {{0, m5}}; }},
		{"add_province_modifier for days", {ec::add_province_modifier_timed_province, m5, days(30)}, 2,
			[](all_lists& l, uint32_t t) { l.provinces[2] = {{t + 30, m5}}; }},
		{"for days, already permanent: stays permanent", {ec::add_province_modifier_timed_province, m5, days(30)}, 2,
			none, [](all_lists& l) { l.provinces[2] = {{0, m5}}; }},
		{"for days, held until earlier: extended", {ec::add_province_modifier_timed_province, m5, days(30)}, 2,
			[](all_lists& l, uint32_t t) { l.provinces[2] = {{7, 6}, {t + 30, m5}}; },
			[=](all_lists& l) { l.provinces[2] = {{7, 6}, {world_today + 10, m5}}; }},
		{"for days, held until later: kept", {ec::add_province_modifier_timed_province, m5, days(3)}, 2, none,
			[=](all_lists& l) { l.provinces[2] = {{world_today + 10, m5}}; }},
		{"a day count reaching before the first day stays timed",
			{ec::add_province_modifier_timed_province, m5, days(-200)}, 4,
			[](all_lists& l, uint32_t) { l.provinces[4] = {{1, m5}}; }, nullptr, 100},
		{"add_province_modifier for days in a state", {ec::add_province_modifier_timed_state, m5, days(7)}, 0,
			[](all_lists& l, uint32_t t) {
				for(int32_t p : {0, 1, 7})
					l.provinces[p] = {{t + 7, m5}};
			}},
		{"add_province_modifier in a state skips provinces of other owners", {ec::add_province_modifier_state, m5}, 3,
			[](all_lists& l, uint32_t) { l.provinces[6] = {{0, m5}}; }},
		{"add_country_modifier", {ec::add_country_modifier_nation, m5}, 3,
			[](all_lists& l, uint32_t) { l.nations[3] = {{0, m5}}; }},
		{"add_country_modifier for days", {ec::add_country_modifier_timed_nation, m5, days(365)}, 5,
			[](all_lists& l, uint32_t t) { l.nations[5] = {{t + 365, m5}}; }},
		{"add_country_modifier from a province: its owner", {ec::add_country_modifier_timed_province, m5, days(9)}, 4,
			[](all_lists& l, uint32_t t) { l.nations[2] = {{t + 9, m5}}; }},
		{"add_country_modifier from a province: its owner, permanently", {ec::add_country_modifier_province, m5}, 8,
			[](all_lists& l, uint32_t) { l.nations[4] = {{0, m5}}; }},
		{"add_country_modifier from an unowned province", {ec::add_country_modifier_province, m5}, 9, none},
		{"add_country_modifier with no nation in the slot", {ec::add_country_modifier_nation, m5}, -1, none},
		{"remove_province_modifier: the last entry fills the hole", {ec::remove_province_modifier_province, m5}, 2,
			[](all_lists& l, uint32_t) { l.provinces[2] = {{20, 7}, {10, 6}}; },
			[](all_lists& l) { l.provinces[2] = {{0, m5}, {10, 6}, {20, 7}}; }},
		{"remove_province_modifier in a state", {ec::remove_province_modifier_state, m5}, 0,
			[](all_lists& l, uint32_t) {
				l.provinces[0] = {};
				l.provinces[7] = {{3, 6}};
			},
			[](all_lists& l) {
				for(int32_t p : {0, 7, 9})
					l.provinces[p] = {{0, m5}};
				l.provinces[7].push_back({3, 6});
			}},
	};
	for(auto const& tc : cases) {
		SCOPED_TRACE(tc.what);
		all_lists before = empty;
		if(tc.held)
			tc.held(before);
		write_lists<dcon::nation_id>(c.nation.current_modifiers, before.nations);
		write_lists<dcon::province_id>(c.province.current_modifiers, before.provinces);
		ws->current_date = sys::date(tc.today ? tc.today : world_today);
		all_lists expected = before;
		tc.change(expected, ws->current_date.value);
		EXPECT_EQ(ec::execute(*ws, sys::commit_effect_data(*ws, tc.effect), tc.primary, 2, 0, 7, 11), 0u);
		EXPECT_TRUE(read(*ws) == expected);
	}
}

} // namespace

} // namespace effects_modifiers_test

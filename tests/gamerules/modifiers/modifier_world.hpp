// A small world for the modifier tests: six nations (two in the last group of four), ten land and four
// sea provinces with owners, and helpers that make modifiers, conditions and read the value tables.
#pragma once
#include <cstdint>
#include "core/make_state.hpp"
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "gamerules/modifiers/modifiers.hpp"
#include "script/trigger/codes.hpp"
#include "tests/support/ids.hpp"

namespace modifier_test {

inline constexpr int32_t nation_count = 6;
inline constexpr int32_t province_count = 14; // land 0-9, sea 10-13
inline constexpr int32_t first_sea = 10;
// Owners of the land provinces (-1: unowned).
inline constexpr int32_t owner_of[first_sea] = {0, 0, 0, 1, 2, 2, 3, 0, 4, -1};

using entries = std::initializer_list<std::pair<uint8_t, float>>;

inline constexpr auto nid = &test_ids::nation;
inline constexpr auto pid = &test_ids::prov;
inline uint8_t slot(sys::national_value_slot s) {
	return uint8_t(s);
}
inline uint8_t slot(sys::provincial_value_slot s) {
	return uint8_t(s);
}

// A new modifier with the given (slot, value) lists, in order.
inline dcon::modifier_id make_modifier(sys::state& ws, entries national, entries provincial = {}) {
	auto const m = ws.container.create_modifier();
	auto& n = ws.container.modifier.national_values[m];
	auto& p = ws.container.modifier.province_values[m];
	uint32_t i = 0;
	for(auto [s, v] : national) {
		n.offsets[i] = s;
		n.values[i++] = v;
	}
	i = 0;
	for(auto [s, v] : provincial) {
		p.offsets[i] = s;
		p.values[i++] = v;
	}
	return m;
}

// Stores a condition of the given words; its key.
inline dcon::trigger_key add_condition(sys::state& ws, std::vector<uint16_t> const& words) {
	if(ws.trigger_data_indices.empty()) {
		ws.trigger_data.push_back(trigger::never_true_placeholder);
		ws.trigger_data_indices.push_back(0);
	}
	ws.trigger_data_indices.push_back(int32_t(ws.trigger_data.size()));
	ws.trigger_data.insert(ws.trigger_data.end(), words.begin(), words.end());
	return dcon::trigger_key(uint16_t(ws.trigger_data_indices.size() - 1));
}

inline float& national(sys::state& ws, dcon::nation_id n, uint8_t s) {
	return ws.container.nation.modifier_values.values(s)[n.value];
}
inline float& provincial(sys::state& ws, dcon::province_id p, uint8_t s) {
	return ws.container.province.modifier_values.values(s)[p.value];
}

// Nations, provinces with owners and controllers (equal to the owners), two technologies, two
// inventions, two issues (the first a party issue) and a reform with two options each; arrays sized.
inline std::unique_ptr<sys::state> make_world() {
	auto ws = sys::make_state();
	auto& c = ws->container;
	for(int32_t i = 0; i < nation_count; ++i)
		(void)c.create_nation();
	for(int32_t i = 0; i < province_count; ++i)
		(void)c.create_province();
	for(int32_t i = 0; i < 2; ++i) {
		(void)c.create_technology();
		(void)c.create_invention();
		(void)c.create_issue();
	}
	(void)c.create_reform();
	for(int32_t i = 0; i < 4; ++i)
		(void)c.create_issue_option();
	for(int32_t i = 0; i < 2; ++i)
		(void)c.create_reform_option();
	c.issue.issue_type[dcon::issue_id::from_index(0)] = 0;
	c.issue.issue_type[dcon::issue_id::from_index(1)] = 1;
	dcon::size_all_arrays(*ws);

	ws->province_definitions.first_sea_province = pid(first_sea);
	ws->current_date = sys::date(100);
	for(int32_t p = 0; p < first_sea; ++p) {
		if(owner_of[p] >= 0) {
			c.province_ownership_set_nation(pid(p), nid(owner_of[p]));
			c.province_control_set_nation(pid(p), nid(owner_of[p]));
		}
	}
	return ws;
}

} // namespace modifier_test

// The building steps the hand-made worlds of the laws share: issues and reforms with their options,
// owned states, pops' opinions and constant value modifiers. A world derives from law_builder<world>
// and holds its game as `s` and its container as `c`.
#pragma once
#include <vector>

#include "core/state.hpp"
#include "gamerules/culture/reforms.hpp"
#include "queries/demographics.hpp"

namespace laws_test {

template<typename world>
struct law_builder {
	sys::state& game() {
		return static_cast<world*>(this)->s;
	}
	dcon::data_container& con() {
		return game().container;
	}

	dcon::issue_id add_issue(culture::issue_category category, int32_t count, std::vector<dcon::issue_option_id>& out) {
		auto& c = con();
		auto const i = c.create_issue();
		c.issue.issue_type[i] = uint8_t(category);
		for(int32_t k = 0; k < count; ++k) {
			auto const o = c.create_issue_option();
			c.issue.options[i][size_t(k)] = o;
			c.issue_option.parent_issue[o] = i;
			out.push_back(o);
		}
		return i;
	}
	dcon::reform_id add_reform(culture::issue_category category, int32_t count, std::vector<dcon::reform_option_id>& out) {
		auto& c = con();
		auto const r = c.create_reform();
		c.reform.reform_type[r] = uint8_t(category);
		for(int32_t k = 0; k < count; ++k) {
			auto const o = c.create_reform_option();
			c.reform.options[r][size_t(k)] = o;
			c.reform_option.parent_reform[o] = r;
			out.push_back(o);
		}
		return r;
	}
	// A state of nation n on the given state definition, owning and controlling the provinces; the
	// first is its capital.
	dcon::state_instance_id add_state(int32_t n, int32_t definition, std::vector<int32_t> const& provinces) {
		auto& c = con();
		auto const owner = dcon::nation_id::from_index(n);
		auto const st = c.create_state_instance();
		c.state_instance_set_nation(st, owner);
		c.state_instance.definition[st] = dcon::state_definition_id::from_index(definition);
		c.state_instance.capital[st] = dcon::province_id::from_index(provinces.front());
		for(int32_t q : provinces) {
			auto const p = dcon::province_id::from_index(q);
			c.province_ownership_set_nation(p, owner);
			c.province_control_set_nation(p, owner);
			c.province.state_membership[p] = st;
			++c.nation.owned_province_count[owner];
		}
		return st;
	}
	float& support(dcon::pop_id q, dcon::ideology_id i) {
		return con().pop.demographics.get(q, demographics::pop_key(game(), i));
	}
	float& support(dcon::pop_id q, dcon::issue_option_id o) {
		return con().pop.demographics.get(q, demographics::pop_key(game(), o));
	}
	// A value modifier of factor f with no segments: it evaluates to f in either form.
	dcon::value_modifier_key constant(float f) {
		auto& s = game();
		sys::value_modifier_description d;
		d.factor = f;
		d.base = 1.0f;
		d.first_segment_offset = uint16_t(s.value_modifier_segments.size());
		d.segments_count = 0;
		s.value_modifiers.push_back(d);
		return dcon::value_modifier_key(uint16_t(s.value_modifiers.size()));
	}
};

} // namespace laws_test

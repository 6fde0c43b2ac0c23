// The tables technologies and inventions feed, the nations' rule bits and the pops' reform desires,
// rebuilt from the saved facts after a load: the holder bits of each technology and invention are
// swept column by column (a technology costs one pass over each column it touches), and give the
// same integers and bits as applying them one by one.
//
// Every nation slot takes part, deleted ones included: they are cleared like the others and then
// receive the column-wise effects of whatever bits they still hold. Unit statistics reach existing
// nations only.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>

#include "core/state.hpp"
#include "core/ve/ve.hpp"
#include "gamerules/culture/research.hpp"
#include "gamerules/culture/technology_common.hpp"
#include "gamerules/military/units.hpp"
#include "queries/demographics.hpp"

namespace culture {

namespace {

// Bytes of a bit row covering every nation slot.
uint32_t slot_bytes(sys::state const& s) noexcept {
	return (s.container.nation_size() + 7) / 8;
}

// to |= holders, byte by byte over every nation slot (bits past the last slot are zero in both).
void or_bits(uint8_t* to, uint8_t const* holders, uint32_t bytes) noexcept {
	for(uint32_t b = 0; b < bytes; ++b)
		to[b] = uint8_t(to[b] | holders[b]);
}

// Visits the index of every nation slot whose holder bit is set, in ascending order.
template<typename Visit>
void each_holder(uint8_t const* holders, uint32_t bytes, Visit&& visit) {
	for(uint32_t b = 0; b < bytes; ++b) {
		for(uint32_t byte = holders[b]; byte != 0; byte &= byte - 1)
			visit(int32_t(b * 8 + uint32_t(std::countr_zero(byte))));
	}
}

// col[r] += amount for every holder row, four rows at a time; other rows keep their bits.
void add_to_holders(float* col, uint8_t const* holders, uint32_t count, float amount) {
	ve::execute_serial<dcon::nation_id>(count, [&](auto t) {
		auto const held = ve::load_bit_nibble(holders, t.value);
		if(ve::none(held))
			return;
		auto const old = ve::load(t, col);
		ve::store(t, col, ve::select(held, old + ve::fp_vector(amount), old));
	});
}

template<typename Flags, typename Source>
void raise_building_levels(sys::state& s, Flags const& flags, Source source, uint8_t const* holders) {
	auto& levels = s.container.nation.max_building_level;
	uint32_t const types = detail::building_type_keys(s);
	uint32_t const bytes = slot_bytes(s);
	for(uint32_t b = 0; b < types; ++b) {
		auto const key = dcon::province_building_type_key::from_index(int32_t(b));
		if(!flags.get(source, key))
			continue;
		uint8_t* col = levels.values(key.value) + 1;
		each_holder(holders, bytes, [&](int32_t r) { col[r] = uint8_t(col[r] + 1); });
	}
}

template<typename Key, typename Flags, typename Column, typename Source>
void activate_for_holders(sys::state& s, Flags const& flags, Column& column, uint32_t keys, Source source,
	uint8_t const* holders) {
	uint32_t const bytes = slot_bytes(s);
	for(uint32_t k = 0; k < keys; ++k) {
		auto const key = Key::from_index(int32_t(k));
		if(flags.get(source, key))
			or_bits(column.bits(key.value), holders, bytes);
	}
}

template<typename Table>
void add_goods_to_holders(sys::state& s, Table& table, std::span<sys::commodity_modifier const> list,
	uint8_t const* holders) {
	uint32_t const count = s.container.nation_size();
	for(auto const& e : list)
		if(e.type != 0 && e.type <= table.key_count())
			add_to_holders(table.values(e.type) + 1, holders, count, e.amount);
}

// Unit modifiers land on the row of their own unit type, the base types' rows included.
void add_unit_modifiers_to_holders(sys::state& s, std::span<sys::unit_modifier const> list, uint8_t const* holders) {
	auto& c = s.container;
	uint32_t const types = detail::unit_type_keys(s);
	uint32_t const bytes = slot_bytes(s);
	for(auto const& e : list) {
		if(!e.type || uint32_t(e.type.index()) >= types)
			continue;
		each_holder(holders, bytes, [&](int32_t r) {
			auto const n = dcon::nation_id::from_index(r);
			if(c.nation_is_valid(n))
				military::add_stats(c.nation.unit_stats.get(n, e.type), e);
		});
	}
}

template<typename Table>
void zero_columns(Table& table, uint32_t rows) {
	if(rows != 0)
		table.zero_rows(0, rows);
}

} // namespace

void clear_technology_and_invention_effects(sys::state& s) {
	auto& c = s.container;
	uint32_t const rows = c.nation_size();
	zero_columns(c.nation.max_building_level, rows);
	zero_columns(c.nation.active_building, rows);
	zero_columns(c.nation.active_unit, rows);
	zero_columns(c.nation.active_crime, rows);
	zero_columns(c.nation.rgo_goods_output, rows);
	zero_columns(c.nation.factory_goods_output, rows);
	zero_columns(c.nation.rgo_size, rows);
	zero_columns(c.nation.factory_goods_throughput, rows);
	zero_columns(c.nation.rebel_org_modifier, rows);
	zero_columns(c.nation.has_gas_attack, rows);
	zero_columns(c.nation.has_gas_defense, rows);
	military::reset_unit_stats(s);
}

void reapply_technology(sys::state& s, dcon::technology_id t) {
	auto& c = s.container;
	if(uint32_t(t.index()) >= c.nation.active_technologies.key_count())
		return;
	uint8_t const* holders = c.nation.active_technologies.bits(t.value);
	raise_building_levels(s, c.technology.increase_building, t, holders);
	activate_for_holders<dcon::factory_type_id>(s, c.technology.activate_building, c.nation.active_building,
		detail::factory_type_keys(s), t, holders);
	activate_for_holders<dcon::unit_type_id>(s, c.technology.activate_unit, c.nation.active_unit,
		detail::unit_type_keys(s), t, holders);
	add_goods_to_holders(s, c.nation.rgo_goods_output, c.technology.rgo_goods_output.get(t), holders);
	add_goods_to_holders(s, c.nation.factory_goods_output, c.technology.factory_goods_output.get(t), holders);
	add_goods_to_holders(s, c.nation.rgo_size, c.technology.rgo_size.get(t), holders);
	add_unit_modifiers_to_holders(s, c.technology.modified_units.get(t), holders);
}

void reapply_invention(sys::state& s, dcon::invention_id i) {
	auto& c = s.container;
	if(uint32_t(i.index()) >= c.nation.active_inventions.key_count())
		return;
	uint8_t const* holders = c.nation.active_inventions.bits(i.value);
	uint32_t const bytes = slot_bytes(s);
	raise_building_levels(s, c.invention.increase_building, i, holders);
	if(c.invention.enable_gas_attack.get(i))
		or_bits(c.nation.has_gas_attack.bits(), holders, bytes);
	if(c.invention.enable_gas_defense.get(i))
		or_bits(c.nation.has_gas_defense.bits(), holders, bytes);
	activate_for_holders<dcon::factory_type_id>(s, c.invention.activate_building, c.nation.active_building,
		detail::factory_type_keys(s), i, holders);
	activate_for_holders<dcon::unit_type_id>(s, c.invention.activate_unit, c.nation.active_unit,
		detail::unit_type_keys(s), i, holders);
	activate_for_holders<dcon::crime_id>(s, c.invention.activate_crime, c.nation.active_crime, detail::crime_keys(s),
		i, holders);
	add_goods_to_holders(s, c.nation.rgo_goods_output, c.invention.rgo_goods_output.get(i), holders);
	add_goods_to_holders(s, c.nation.rgo_size, c.invention.rgo_size.get(i), holders);
	add_goods_to_holders(s, c.nation.factory_goods_output, c.invention.factory_goods_output.get(i), holders);
	add_goods_to_holders(s, c.nation.factory_goods_throughput, c.invention.factory_goods_throughput.get(i), holders);

	auto& rebel_org = c.nation.rebel_org_modifier;
	uint32_t const rebel_types = std::min(c.rebel_type_size(), rebel_org.key_count());
	uint32_t const count = c.nation_size();
	for(auto const& e : c.invention.rebel_org.get(i)) {
		if(e.type == 0) {
			for(uint32_t k = 1; k <= rebel_types; ++k)
				add_to_holders(rebel_org.values(k) + 1, holders, count, e.amount);
		} else if(e.type <= rebel_types) {
			add_to_holders(rebel_org.values(e.type) + 1, holders, count, e.amount);
		}
	}
	add_unit_modifiers_to_holders(s, c.invention.modified_units.get(i), holders);
}

void update_all_nations_issue_rules(sys::state& s) {
	auto& c = s.container;
	uint32_t const rows = c.nation_size();
	uint32_t* rules = c.nation.combined_issue_rules.rows();
	std::fill(rules, rules + rows, 0u);
	uint32_t const issues = std::min(c.issue_size(), c.nation.issues.key_count());
	for(uint32_t k = 0; k < issues; ++k) {
		auto const* options = c.nation.issues.values(dcon::issue_id::from_index(int32_t(k)).value) + 1;
		for(uint32_t r = 0; r < rows; ++r)
			rules[r] |= c.issue_option.rules[options[r]];
	}
	uint32_t const reforms = std::min(c.reform_size(), c.nation.reforms.key_count());
	for(uint32_t k = 0; k < reforms; ++k) {
		auto const* options = c.nation.reforms.values(dcon::reform_id::from_index(int32_t(k)).value) + 1;
		for(uint32_t r = 0; r < rows; ++r)
			rules[r] |= c.reform_option.rules[options[r]];
	}
}

void update_pop_reform_desires(sys::state& s, dcon::pop_id p) {
	auto const& c = s.container;
	auto const& support = c.pop.demographics;
	float total = 0.0f;
	float political = 0.0f;
	float social = 0.0f;
	for(auto o : c.issue_option_range()) {
		auto const key = demographics::pop_key(s, o);
		if(key.value > support.key_count())
			break;
		float const v = support.get(p, key);
		total += v;
		switch(c.issue.issue_type[c.issue_option.parent_issue[o]]) {
		case 1: political += v; break;
		case 2: social += v; break;
		default: break;
		}
	}
	if(total > 0.0f) {
		s.container.pop.political_reform_desire[p] = political / total;
		s.container.pop.social_reform_desire[p] = social / total;
	}
}

} // namespace culture

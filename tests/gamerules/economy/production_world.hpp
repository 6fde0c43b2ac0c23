// A small world for the production services: three nations, eight land and two sea provinces,
// five states, seven goods, two factory types and the seven pop types the producers use.
//
//   nation 0: provinces 0, 1 (state 0, definition 0) and 2 (state 1, definition 1)
//   nation 1: provinces 3, 4 (state 2, definition 2) and 5 (state 3, definition 3)
//   nation 2: owns nothing
//   provinces 6, 7 (definition 4) are unowned; 8 and 9 are sea.
//
// Goods: money, grain (farm), iron (mine), cloth (artisans: 2 grain -> 1 cloth), steel (the steel
// mill: 2 iron and 0.5 cloth upkeep -> 1 steel), gold (a money mine), radio (locked behind the radio
// factory; artisans make it from iron). Every good but radio is available from the start.
//
// Demographics are set by `add_pop`, which adds the pop's size to its type's key and to the total key
// of its province, state and nation, the way the demographic sums would.
#pragma once
#include <cstdint>
#include "core/make_state.hpp"
#include <memory>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "queries/demographics.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "tests/support/ids.hpp"

namespace production_test {

using test_ids::nation;
using test_ids::prov;
using test_ids::state;

struct world {
	std::unique_ptr<sys::state> ws = sys::make_state();

	dcon::commodity_id money, grain, iron, cloth, steel, gold, radio;
	dcon::factory_type_id steel_mill, radio_factory;
	dcon::pop_type_id farmers, slaves, aristocrats, capitalists, craftsmen, clerks, artisans;

	static constexpr int32_t land_count = 8;

	explicit world(int32_t extra_states = 0) {
		auto& c = ws->container;
		for(int32_t i = 0; i < 3; ++i)
			(void)c.create_nation();
		money = c.create_commodity();
		grain = c.create_commodity();
		iron = c.create_commodity();
		cloth = c.create_commodity();
		steel = c.create_commodity();
		gold = c.create_commodity();
		radio = c.create_commodity();
		for(auto k : {money, grain, iron, cloth, steel, gold})
			c.commodity.is_available_from_start.set(k, true);
		c.commodity.is_mine.set(iron, true);
		c.commodity.is_mine.set(gold, true);
		c.commodity.money_rgo.set(gold, true);
		c.commodity.artisan_output_amount[cloth] = 1.0f;
		c.commodity.artisan_inputs[cloth].commodity_type[0] = grain.value;
		c.commodity.artisan_inputs[cloth].commodity_amounts[0] = 2.0f;
		c.commodity.artisan_output_amount[radio] = 1.0f;
		c.commodity.artisan_inputs[radio].commodity_type[0] = iron.value;
		c.commodity.artisan_inputs[radio].commodity_amounts[0] = 1.0f;

		steel_mill = c.create_factory_type();
		c.factory_type.output[steel_mill] = steel;
		c.factory_type.output_amount[steel_mill] = 1.0f;
		c.factory_type.inputs[steel_mill].commodity_type[0] = iron.value;
		c.factory_type.inputs[steel_mill].commodity_amounts[0] = 2.0f;
		c.factory_type.efficiency_inputs[steel_mill].commodity_type[0] = cloth.value;
		c.factory_type.efficiency_inputs[steel_mill].commodity_amounts[0] = 0.5f;
		radio_factory = c.create_factory_type();
		c.factory_type.output[radio_factory] = radio;
		c.factory_type.output_amount[radio_factory] = 1.0f;
		c.commodity.key_factory[radio] = radio_factory;

		farmers = c.create_pop_type();
		slaves = c.create_pop_type();
		aristocrats = c.create_pop_type();
		capitalists = c.create_pop_type();
		craftsmen = c.create_pop_type();
		clerks = c.create_pop_type();
		artisans = c.create_pop_type();
		c.pop_type.is_paid_rgo_worker.set(farmers, true);
		auto& cd = ws->culture_definitions;
		cd.slaves = slaves;
		cd.rgo_owner = aristocrats;
		cd.capitalists = capitalists;
		cd.primary_factory_worker = craftsmen;
		cd.secondary_factory_worker = clerks;
		cd.artisans = artisans;
		cd.rgo_workers = {farmers};

		int32_t const province_count = land_count + 2 + 2 * extra_states;
		for(int32_t i = 0; i < province_count; ++i)
			(void)c.create_province();
		for(int32_t i = 0; i < 5 + extra_states; ++i)
			(void)c.create_state_definition();
		ws->province_definitions.first_sea_province = prov(land_count + 2 * extra_states);

		// Extra states (for the parallel tests) come first: two provinces each, owned by nations 0 and 1
		// in turn. The base world's provinces follow them.
		int32_t const base = 2 * extra_states;
		for(int32_t e = 0; e < extra_states; ++e) {
			auto const s = add_state(e % 2, e + 5);
			place(prov(2 * e), e + 5, e % 2, s);
			place(prov(2 * e + 1), e + 5, e % 2, s);
		}
		auto const s0 = add_state(0, 0);
		auto const s1 = add_state(0, 1);
		auto const s2 = add_state(1, 2);
		auto const s3 = add_state(1, 3);
		place(prov(base + 0), 0, 0, s0);
		place(prov(base + 1), 0, 0, s0);
		place(prov(base + 2), 1, 0, s1);
		place(prov(base + 3), 2, 1, s2);
		place(prov(base + 4), 2, 1, s2);
		place(prov(base + 5), 3, 1, s3);
		place(prov(base + 6), 4, -1, dcon::state_instance_id{});
		place(prov(base + 7), 4, -1, dcon::state_instance_id{});
		for(int32_t i = 0; i < land_count + 2 * extra_states; ++i)
			c.province.rgo[prov(i)] = grain;

		dcon::size_all_arrays(*ws);
	}

	// The state instance of the base world's i-th state.
	dcon::state_instance_id base_state(int32_t i) const {
		return dcon::state_instance_id::from_index(int32_t(ws->container.state_instance_size()) - 4 + i);
	}

	dcon::state_instance_id add_state(int32_t owner, int32_t definition) {
		auto& c = ws->container;
		auto const s = c.create_state_instance();
		c.state_instance.definition[s] = dcon::state_definition_id::from_index(definition);
		c.state_instance_set_nation(s, nation(owner));
		return s;
	}
	void place(dcon::province_id p, int32_t definition, int32_t owner, dcon::state_instance_id s) {
		auto& c = ws->container;
		c.province_set_state(p, dcon::state_definition_id::from_index(definition));
		if(owner >= 0) {
			c.province_ownership_set_nation(p, nation(owner));
			c.province_control_set_nation(p, nation(owner));
		}
		c.province.state_membership[p] = s;
	}

	// A pop of the type in the province; its size is added to the demographics of the province, its
	// state and its owner.
	dcon::pop_id add_pop(dcon::province_id p, dcon::pop_type_id t, float size) {
		auto& c = ws->container;
		auto const pop = c.create_pop();
		c.pop.poptype[pop] = t;
		c.pop.size[pop] = size;
		c.pop_set_province(pop, p);
		add_demographics(p, demographics::to_key(*ws, t), size);
		add_demographics(p, demographics::key(demographics::total), size);
		return pop;
	}
	void add_demographics(dcon::province_id p, dcon::demographic_key_key k, float v) {
		auto& c = ws->container;
		c.province.demographics.get(p, k) += v;
		if(auto s = c.province.state_membership[p])
			c.state_instance.demographics.get(s, k) += v;
		if(auto n = c.province_ownership.nation[p])
			c.nation.demographics.get(n, k) += v;
	}

	dcon::factory_id add_factory(dcon::province_id p, dcon::factory_type_id t, uint8_t level, float scale) {
		auto& c = ws->container;
		auto const f = c.create_factory();
		c.factory.building_type[f] = t;
		c.factory.level[f] = level;
		c.factory.production_scale[f] = scale;
		c.factory.triggered_modifiers[f] = 1.0f;
		c.factory_set_province(f, p);
		return f;
	}

	float& national(dcon::nation_id n, sys::national_mod_offsets m) {
		return ws->container.nation.modifier_values.get(n, dcon::national_modifier_value_key(uint8_t(m)));
	}
	float& provincial(dcon::province_id p, sys::provincial_mod_offsets m) {
		return ws->container.province.modifier_values.get(p, dcon::provincial_modifier_value_key(uint8_t(m)));
	}
	float& treasury(dcon::nation_id n) {
		return ws->container.nation.stockpiles.get(n, money);
	}
	sys::state& state() {
		return *ws;
	}
	dcon::data_container& con() {
		return ws->container;
	}
};

} // namespace production_test

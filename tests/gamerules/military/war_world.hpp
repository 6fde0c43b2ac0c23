// A small world for the war services: six nations, twelve land provinces and two sea provinces, five
// state definitions, a few cb types and an ideology. Tests change what they need on top of it.
//
//   nation 0: provinces 0, 1, 2 (capital 0)      state definitions: A = {0, 1}, B = {2, 3}
//   nation 1: provinces 3, 4, 5 (capital 4)                         C = {4, 5}, D = {6, 7, 8}
//   nation 2: provinces 6, 7 (capital 6)                            E = {9, 10, 11}
//   nation 3: province 8 (capital 8), a vassal of nation 2
//   nation 4: provinces 9, 10 (capital 9)
//   nation 5: owns nothing
//   province 11 is unowned; provinces 12 and 13 are sea.
#pragma once
#include <cstdint>
#include "core/make_state.hpp"
#include <initializer_list>
#include <memory>

#include "core/container_sizing.hpp"
#include "core/definitions/cb_flags.hpp"
#include "core/definitions/game_definitions.hpp"
#include "core/state.hpp"
#include "tests/support/ids.hpp"

namespace war_test {

inline constexpr int32_t nation_count = 6;
inline constexpr int32_t land_count = 12;
inline constexpr int32_t province_count = 14;

using test_ids::nation;
using test_ids::prov;
using test_ids::definition;

struct world {
	std::unique_ptr<sys::state> ws = sys::make_state();
	dcon::cb_type_id plain;     // no peace options but gunboat; always usable
	dcon::cb_type_id conquest;  // demand state
	dcon::cb_type_id annex;     // annexation
	dcon::cb_type_id status_quo;
	dcon::cb_type_id colony;
	dcon::ideology_id ideology;
	dcon::issue_option_id jingoism;
	dcon::political_party_id party;

	world() {
		auto& c = ws->container;
		for(int32_t i = 0; i < nation_count; ++i)
			(void)c.create_nation();
		for(int32_t i = 0; i < nation_count; ++i)
			(void)c.create_national_identity();
		for(int32_t i = 0; i < province_count; ++i)
			(void)c.create_province();
		for(int32_t i = 0; i < 5; ++i)
			(void)c.create_state_definition();
		(void)c.create_culture_group();
		for(int32_t i = 0; i < 2; ++i)
			(void)c.create_culture();
		ideology = c.create_ideology();
		(void)c.create_issue();
		jingoism = c.create_issue_option();
		ws->culture_definitions.jingoism = jingoism;
		party = c.create_political_party();
		c.political_party.ideology[party] = ideology;
		ws->province_definitions.first_sea_province = prov(land_count);
		ws->current_date = sys::date(uint32_t(1000));
		ws->game_seed = 0x1234u;

		int32_t const owner[land_count] = {0, 0, 0, 1, 1, 1, 2, 2, 3, 4, 4, -1};
		int32_t const def_of[land_count] = {0, 0, 1, 1, 2, 2, 3, 3, 3, 4, 4, 4};
		for(int32_t p = 0; p < land_count; ++p) {
			c.province_set_state(prov(p), definition(def_of[p]));
			if(owner[p] >= 0) {
				c.province_ownership_set_nation(prov(p), nation(owner[p]));
				c.province_control_set_nation(prov(p), nation(owner[p]));
			}
		}
		// One state instance per (definition, owner) pair, in province order.
		for(int32_t p = 0; p < land_count; ++p) {
			if(owner[p] < 0)
				continue;
			dcon::state_instance_id found;
			for(auto s : c.state_ownership_of_nation(nation(owner[p])))
				if(c.state_instance.definition[s] == definition(def_of[p]))
					found = s;
			if(!found) {
				found = c.create_state_instance();
				c.state_instance.definition[found] = definition(def_of[p]);
				c.state_instance_set_nation(found, nation(owner[p]));
			}
			c.province.state_membership[prov(p)] = found;
		}
		int32_t const capital[nation_count] = {0, 4, 6, 8, 9, -1};
		for(int32_t n = 0; n < nation_count; ++n) {
			auto const id = nation(n);
			(void)c.try_create_identity_holder(id, dcon::national_identity_id::from_index(n));
			if(capital[n] >= 0)
				c.nation.capital[id] = prov(capital[n]);
			c.nation.owned_province_count[id] = uint16_t(c.province_ownership_of_nation(id).size());
			c.nation.rank[id] = uint16_t(n + 1);
			c.nation.ruling_party[id] = party;
			c.nation.primary_culture[id] = dcon::culture_id::from_index(0);
		}
		c.culture_set_group(dcon::culture_id::from_index(0), dcon::culture_group_id::from_index(0));
		c.nation_set_ruler(nation(3), nation(2));

		plain = add_cb(military::cb_flag::po_gunboat | military::cb_flag::always);
		conquest = add_cb(military::cb_flag::po_demand_state);
		annex = add_cb(military::cb_flag::po_annex);
		status_quo = add_cb(military::cb_flag::po_status_quo | military::cb_flag::always);
		colony = add_cb(military::cb_flag::po_colony | military::cb_flag::always);
		dcon::size_all_arrays(*ws);
		for(int32_t p = 0; p < land_count; ++p)
			c.province.party_loyalty.get(prov(p), ideology) = 0.5f;
	}

	dcon::cb_type_id add_cb(uint32_t bits) {
		auto& c = ws->container;
		auto const cb = c.create_cb_type();
		c.cb_type.type_bits[cb] = bits;
		c.cb_type.peace_cost_factor[cb] = 1.0f;
		c.cb_type.penalty_factor[cb] = 1.0f;
		c.cb_type.prestige_factor[cb] = 1.0f;
		c.cb_type.badboy_factor[cb] = 1.0f;
		return cb;
	}
	// Marks the nations given as player-run: a computer-run nation adds war goals of its own when it
	// declares or joins a war, so tests that count goals, costs or scores mark the nations at war.
	void player_run(std::initializer_list<int32_t> nations) {
		for(auto const n : nations)
			ws->container.nation.is_player_controlled.set(nation(n), true);
	}
	// An offer from `from` to `to` about the war, holding no goals yet.
	dcon::peace_offer_id make_offer(dcon::war_id w, int32_t from, int32_t to, bool concession = false) {
		auto& c = ws->container;
		auto const o = c.create_peace_offer();
		c.peace_offer_set_nation(o, nation(from));
		c.peace_offer.target[o] = nation(to);
		c.peace_offer.is_concession.set(o, concession);
		c.peace_offer_set_war(o, w);
		return o;
	}
	sys::state& state() {
		return *ws;
	}
	dcon::data_container& con() {
		return ws->container;
	}
};

} // namespace war_test

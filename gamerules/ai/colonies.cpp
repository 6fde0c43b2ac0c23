// The computer players' colonies: the points they put into contested colonisations every fourth day
// and the colonisations they start once a month.
#include "gamerules/ai/factories.hpp"

#include "gamerules/nations/nations.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "queries/military_queries.hpp"
#include "queries/province_kinds.hpp"
#include "gamerules/narrowing.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ai {

namespace {

// One slot per colonial rank: the nation at that rank, what it chose and the points it has free.
struct colonial_slot {
	dcon::nation_id nation;
	dcon::state_definition_id choice;
	int32_t free_points = 0;
	bool points_known = false;
};

// Both steps run on the game thread only; the slots keep their capacity between runs.
thread_local std::vector<colonial_slot> slots;

// The ranks that may colonise: 1 to the colonial rank define.
int32_t colonial_rank_count(sys::state const& ws) noexcept {
	return std::max(narrowing::to_int32(ws.defines.colonial_rank), 0);
}

void reset_slots(int32_t ranks) {
	slots.assign(size_t(ranks) + 1, colonial_slot{});
}

// The next investment's price at the colonisation's stage and level.
float investment_cost(sys::state const& ws, uint8_t stage, uint8_t level) noexcept {
	if(stage == 1)
		return ws.defines.colonization_interest_cost;
	return ws.defines.colonization_influence_cost +
		float(std::max(0, int32_t(level) - 4)) * ws.defines.colonization_extra_guard_cost;
}

dcon::nation_id nation_at_rank(sys::state const& ws, int32_t rank) noexcept {
	size_t const i = size_t(rank - 1);
	return rank >= 1 && i < ws.nations_by_rank.size() ? ws.nations_by_rank[i] : dcon::nation_id{};
}

} // namespace

void update_colonial_investment(sys::state& ws) {
	auto& c = ws.container;
	int32_t const ranks = colonial_rank_count(ws);
	reset_slots(ranks);
	auto const crisis_war = ws.crisis_state.war;
	for(auto k : c.colonization_range()) {
		if(!c.colonization_is_valid(k))
			continue;
		auto const h = c.colonization.colonizer[k];
		auto const d = c.colonization.state[k];
		if(!h || !d || c.nation.is_player_controlled.get(h))
			continue;
		int32_t const rank = int32_t(c.nation.rank[h]);
		if(rank < 1 || rank > ranks)
			continue;
		auto& slot = slots[size_t(rank)];
		if(slot.choice)
			continue;
		uint8_t const stage = c.state_definition.colonization_stage[d];
		if(stage > 2 || d == ws.crisis_state.colony)
			continue;
		if(crisis_war && c.nation.is_at_war.get(h))
			continue;
		if(c.colonization_of_state(d).size() < 2)
			continue;
		if(ws.current_date < c.colonization.last_investment[k] + narrowing::to_int32(ws.defines.colonization_days_between_investment))
			continue;
		if(!slot.points_known) {
			slot.free_points = nations::free_colonial_points(ws, h);
			slot.points_known = true;
		}
		if(slot.free_points < narrowing::to_int32(investment_cost(ws, stage, c.colonization.level[k])))
			continue;
		// The rank's own nation invests: the slot is filled by the coloniser holding that rank.
		slot.choice = d;
		slot.nation = h;
	}
	for(auto const& slot : slots)
		if(slot.choice)
			provinces::increase_colonial_investment(ws, slot.nation, slot.choice);
}

void start_colonies(sys::state& ws) {
	auto& c = ws.container;
	int32_t const ranks = colonial_rank_count(ws);
	reset_slots(ranks);
	auto const crisis_war = ws.crisis_state.war;
	for(int32_t i = 1; i <= ranks; ++i) {
		auto& slot = slots[size_t(i)];
		slot.nation = nation_at_rank(ws, i);
		if(!slot.nation || c.nation.is_player_controlled.get(slot.nation))
			continue;
		if(crisis_war && military::get_role(ws, crisis_war, slot.nation) != military::war_role::none)
			continue;
		slot.free_points = nations::free_colonial_points(ws, slot.nation);
	}

	for(auto d : c.state_definition_range()) {
		if(c.state_definition.colonization_stage[d] >= 2)
			continue;
		dcon::province_id coast;
		bool unowned_land = false;
		for(auto m : c.abstract_state_membership_of_state(d)) {
			auto const p = dcon::province_id(m);
			if(c.province_ownership.nation[p])
				continue;
			if(!coast && c.province.is_coast.get(p))
				coast = p;
			if(provinces::is_land(ws, p))
				unowned_land = true;
		}
		if(!unowned_land)
			continue;
		for(int32_t i = 1; i <= ranks; ++i) {
			auto& slot = slots[size_t(i)];
			if(slot.free_points <= 0)
				continue;
			bool near = false;
			if(!provinces::can_start_colony_with_budget(ws, slot.nation, d, slot.free_points, coast, near))
				continue;
			float const cost = ws.defines.colonization_interest_cost_initial +
				(near ? ws.defines.colonization_interest_cost_neighbor_modifier : 0.0f);
			// A full colonisation table starts nothing: creating a row with no free id left would
			// still link the null row to the state and the nation.
			if(!c.colonization.m_first_free)
				continue;
			auto const k = c.create_colonization(d, slot.nation);
			if(!k)
				continue;
			int32_t const points = narrowing::to_int32(cost);
			slot.free_points -= points;
			c.colonization.level[k] = 1;
			c.colonization.last_investment[k] = ws.current_date;
			c.colonization.points_invested[k] = uint16_t(std::clamp(points, 0, 65535));
			c.state_definition.colonization_stage[d] = 1;
		}
	}
}

} // namespace ai

// War goals: adding them to a war, their peace cost in war-score points, the worth of a province, the
// prestige of a successful goal and the infamy of adding one.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/definitions/cb_flags.hpp"
#include "core/definitions/game_definitions.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/military/wars_internal.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "queries/demographics.hpp"
#include "queries/nation_queries.hpp"
#include "platform/assertion.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "queries/province_kinds.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"

namespace military {

namespace {

// Taking provinces costs their share of the target's province point costs times this.
inline constexpr float all_provinces_peace_cost = 280.0f;

// The provinces of a state definition, in its list order.
auto provinces_of(sys::state const& ws, dcon::state_definition_id d) {
	return ws.container.abstract_state_membership_of_state(d);
}

// Returns an invalid id, with nothing changed, when the goal table is full; callers must test it.
// The goal is attached to the war last, once its other fields are filled.
dcon::wargoal_id make_goal(sys::state& ws, dcon::war_id w, dcon::nation_id adder, dcon::nation_id target,
	dcon::cb_type_id cb, dcon::state_definition_id state, dcon::national_identity_id tag, dcon::nation_id secondary) {
	auto& con = ws.container;
	auto const g = con.create_wargoal();
	if(!g)
		return g;
	con.wargoal.added_by[g] = adder;
	con.wargoal.target_nation[g] = target;
	con.wargoal.type[g] = cb;
	con.wargoal.associated_state[g] = state;
	con.wargoal.associated_tag[g] = tag;
	con.wargoal.secondary_nation[g] = secondary;
	con.wargoal.ticking_war_score[g] = 0.0f;
	con.wargoal_set_war(g, w);
	return g;
}

} // namespace

// Works from the bottom up: provinces from their pops, states from the province values just
// written, the nation from its states. The order matters, since each step reads what the step
// before stored.
void recount_jingoism_support(sys::state& ws, dcon::nation_id n) {
	auto& con = ws.container;
	auto const option = ws.culture_definitions.jingoism;
	if(!n || !option)
		return;
	// Pops keep their support under a different key than provinces, states and nations, so both
	// are needed and the two must not be swapped.
	auto const key = demographics::to_key(ws, option);
	auto const pop_key = demographics::pop_key(ws, option);
	// Key values run up to and including key_count, so only a larger one lies outside the arrays.
	if(key.value > con.province.demographics.key_count() || pop_key.value > con.pop.demographics.key_count())
		return;
	for(auto p : con.province_ownership_of_nation(n)) {
		if(provinces::is_sea(ws, p))
			continue;
		// A pop stores the option's support as a share of its size: 1000 people at 0.25 add 250.
		float sum = 0.0f;
		for(auto pop : con.pop_location_of_province(p))
			sum += con.pop.demographics.get(pop, pop_key) * con.pop.size[pop];
		con.province.demographics.get(p, key) = sum;
	}
	float total = 0.0f;
	for(auto s : con.state_ownership_of_nation(n)) {
		float sum = 0.0f;
		// A state definition can be split between several states, so only the provinces that
		// belong to this one are summed. Without the membership test a split definition would be
		// counted in full for each of its parts.
		for(auto p : provinces_of(ws, con.state_instance.definition[s]))
			if(con.province.state_membership[p] == s)
				sum += con.province.demographics.get(p, key);
		con.state_instance.demographics.get(s, key) = sum;
		total += sum;
	}
	con.nation.demographics.get(n, key) = total;
}

bool has_room_for_wargoal(sys::state const& ws, dcon::state_definition_id state) {
	auto const& con = ws.container;
	uint32_t needed = 1;
	if(state) {
		uint32_t owned = 0;
		// Counts owned provinces rather than distinct owners, which is simpler and never too low:
		// four provinces shared by two owners ask for four rows, though add_wargoal makes at most
		// two.
		for(auto p : con.abstract_state_membership_of_state(state))
			if(con.province_ownership.nation[p])
				++owned;
		// A state nobody owns still needs one row, because a colony goal on it is made against the
		// named target.
		needed = std::max(owned, 1u);
	}
	return con.wargoal_size() + needed <= dcon::detail::wargoal_kind::capacity;
}

float jingoism_share(sys::state const& ws, dcon::nation_id n) {
	auto const& con = ws.container;
	auto const option = ws.culture_definitions.jingoism;
	if(!option)
		return 0.0f;
	auto const key = demographics::to_key(ws, option);
	if(key.value > con.nation.demographics.key_count())
		return 0.0f;
	// The share is only as fresh as the last recount of the stored support. The test for a
	// positive total avoids dividing by zero: support of 250 in a population of 1000 gives 0.25.
	float const total = con.nation.demographics.get(n, demographics::key(demographics::total));
	return total > 0.0f ? con.nation.demographics.get(n, key) / total : 0.0f;
}

// The goal rows come first; the on_add effect, the use of the fabricated cb and the message
// follow. Each early return lies in the first stage, so a goal that could not be made runs no
// effect and costs the adder no cb.
void add_wargoal(sys::state& ws, dcon::war_id w, dcon::nation_id adder, dcon::nation_id target, dcon::cb_type_id cb,
	dcon::state_definition_id state, dcon::national_identity_id tag, dcon::nation_id secondary) {
	ENGINE_ASSERT(w && adder && cb, "a war goal needs a war, an adder and a cb type");
	auto& con = ws.container;
	uint32_t const bits = con.cb_type.type_bits[cb];

	if(state) {
		bool const side = is_attacker(ws, w, adder);
		// One goal per enemy owner of part of the state. The owners seen so far are few (a state holds
		// a handful of provinces), so a small fixed list serves.
		std::array<dcon::wargoal_id, 64> made;
		uint32_t count = 0;
		std::array<dcon::nation_id, 64> handled;
		uint32_t handled_count = 0;
		for(auto p : provinces_of(ws, state)) {
			auto const owner = con.province_ownership.nation[p];
			// Unowned provinces make no goal, and an owner met before already has one that covers
			// its whole part of the state.
			if(!owner || std::find(handled.begin(), handled.begin() + handled_count, owner) != handled.begin() + handled_count)
				continue;
			auto const role = get_role(ws, w, owner);
			// Owners outside the war or on the adder's own side get no goal. In a state split
			// between an enemy, an ally and a neutral nation, only the enemy is targeted.
			if(role == war_role::none || (role == war_role::attacker) == side)
				continue;
			if(handled_count < handled.size())
				handled[handled_count++] = owner;
			auto const g = make_goal(ws, w, adder, owner, cb, state, tag, secondary);
			// Also reached when a 65th enemy owner would overflow the list of made goals. That
			// goal already exists but is not in the list, so it is deleted separately from the
			// others.
			if(!g || count == made.size()) {
				// The goal table is full: the goals of this call are taken back, nothing else happens.
				if(g)
					con.delete_wargoal(g);
				for(uint32_t i = 0; i < count; ++i)
					con.delete_wargoal(made[i]);
				return;
			}
			made[count++] = g;
		}
		// No enemy in the war owns part of the state. Only a colony goal still makes sense then,
		// and it is made against the target that was passed in; for other cb types the call ends
		// without a goal.
		if(count == 0) {
			if((bits & cb_flag::po_colony) == 0)
				return;
			if(!make_goal(ws, w, adder, target, cb, state, tag, secondary))
				return;
		}
	} else if(!make_goal(ws, w, adder, target, cb, {}, tag, secondary)) {
		return;
	}

	if(auto const effect = con.cb_type.on_add[cb]) {
		// Built only from the three indices and passed along with the date, so the same goal added
		// on the same day hands the effect the same numbers. Adder 2, cb 3 and target 5 give 256 ^
		// 24 ^ 5 = 285.
		uint32_t const first = (uint32_t(adder.index()) * 128u) ^ (uint32_t(cb.index()) * 8u) ^ uint32_t(target.index());
		(void)effect::execute(ws, effect, adder.index(), adder.index(), target.index(), first,
			ws.current_date.to_raw_value());
		// Runs after the effect, so that support the effect may have changed is included in the
		// stored sums.
		if(!con.province_control_of_nation(adder).empty())
			recount_jingoism_support(ws, adder);
	}

	// Cb types with the always bit are not used up. For the rest the entry is matched on the
	// target passed in, even when the goals of a split state were made against other owners.
	if((bits & cb_flag::always) == 0) {
		auto list = con.nation.available_cbs.get(adder);
		for(size_t i = list.size(); i-- > 0;) {
			if(list[i].cb_type == cb.value && list[i].target == target.value) {
				// The last entry fills the gap and the list shrinks by one, so the order is not
				// kept: removing A from A, B, C leaves C, B. The loop must stop here, as the list
				// was fetched before the resize and its size is out of date.
				list[i] = list[list.size() - 1];
				con.nation.available_cbs.resize(adder, uint32_t(list.size() - 1));
				break;
			}
		}
	}
	auto const player = ws.local_player_nation;
	// Only a local player who takes part in the war and did not add the goal is told.
	if(player && adder != player && get_role(ws, w, player) != war_role::none) {
		auto const third = secondary ? notification::identity_at_posting(ws, secondary) : tag;
		// The body may be written later than the posting, so it captures identities instead of
		// nations; a nation gone by then can still be named.
		notification::post(ws, notification::message_type::wargoal_added, "msg_wargoal_title",
			[from = notification::identity_at_posting(ws, adder), recipient = notification::identity_at_posting(ws, target),
				third, cb, state](sys::state& st, text::layout_base& lw) {
				text::add_line_with_variable(st, lw, "msg_wargoal_1", text::variable::x, from);
				// The goal as its cb type describes it.
				text::substitution_map map;
				text::add_to_substitution_map(map, text::variable::recipient, recipient);
				text::add_to_substitution_map(map, text::variable::from, from);
				if(third)
					text::add_to_substitution_map(map, text::variable::third, third);
				text::add_to_substitution_map(map, text::variable::state, state);
				auto box = text::open_layout_box(lw, 0);
				text::add_key_text_to_box(st, lw, box, st.container.cb_type.shortest_desc[cb], map);
				lw.close_box(box);
			},
			adder, target, player);
	}
}

// A province with naval base 2, fort 1 and three factories has 3 + 1 + 3 = 7 points; as an owner
// core on the capital's continent it has 14, and as the capital itself 42.
int32_t province_point_cost(sys::state const& ws, dcon::province_id p, dcon::nation_id n) {
	auto const& con = ws.container;
	auto const& levels = con.province.building_level;
	auto level = [&](economy::province_building_type t) -> int32_t {
		auto const k = dcon::province_building_type_key::from_index(int32_t(t));
		// A building type beyond the stored levels counts as level 0 instead of being read out of
		// range.
		return k.value <= levels.key_count() ? int32_t(levels.get(p, k)) : 0;
	};
	// A colonial province has a base of 1 whatever its naval base level; its fort and factories
	// still count.
	int32_t const base = con.province.is_colonial.get(p) ? 1 : level(economy::province_building_type::naval_base) + 1;
	int32_t points = base + level(economy::province_building_type::fort) +
		int32_t(con.factory_location_of_province(p).size());
	auto const capital = con.nation.capital[n];
	// The capital is that of the nation the province is valued for, not of its owner. A land
	// connection to it serves as well as a shared continent, but without an owner core neither
	// doubles the points.
	if(con.province.is_owner_core.get(p) &&
		(con.province.continent[p] == con.province.continent[capital] ||
			con.province.connected_region_id[p] == con.province.connected_region_id[capital]))
		points *= 2;
	if(p == capital)
		points *= 3;
	return points;
}

namespace {

// The define of each peace option priced by its own define, by bit.
struct priced_option {
	// The table holds pointers to members, so it can be constant while the costs are read from the
	// loaded defines at each use.
	uint32_t bit;
	float sys::defines::*cost;
};
// Clearing a union sphere, demanding a state and transferring provinces are not listed: peace_cost
// prices them by what the target would lose.
constexpr priced_option priced_options[] = {
	{cb_flag::po_gunboat, &sys::defines::peace_cost_gunboat},
	{cb_flag::po_annex, &sys::defines::peace_cost_annex},
	{cb_flag::po_add_to_sphere, &sys::defines::peace_cost_add_to_sphere},
	{cb_flag::po_disarmament, &sys::defines::peace_cost_disarmament},
	{cb_flag::po_reparations, &sys::defines::peace_cost_reparations},
	{cb_flag::po_remove_prestige, &sys::defines::peace_cost_prestige},
	{cb_flag::po_make_puppet, &sys::defines::peace_cost_make_puppet},
	{cb_flag::po_release_puppet, &sys::defines::peace_cost_release_puppet},
	{cb_flag::po_status_quo, &sys::defines::peace_cost_status_quo},
	{cb_flag::po_install_communist_gov_type, &sys::defines::peace_cost_install_communist_gov_type},
	{cb_flag::po_uninstall_communist_gov_type, &sys::defines::peace_cost_uninstall_communist_gov_type},
	{cb_flag::po_remove_cores, &sys::defines::peace_cost_remove_cores},
	{cb_flag::po_colony, &sys::defines::peace_cost_colony},
	{cb_flag::po_destroy_forts, &sys::defines::peace_cost_destroy_forts},
	{cb_flag::po_destroy_naval_bases, &sys::defines::peace_cost_destroy_naval_bases},
};

// Every peace option with its prestige defines (base, factor of the prestige score), in bit order.
struct prestige_option {
	uint32_t bit;
	float sys::defines::*base;
	float sys::defines::*factor;
};
constexpr prestige_option prestige_options[] = {
	{cb_flag::po_clear_union_sphere, &sys::defines::prestige_clear_union_sphere_base,
		&sys::defines::prestige_clear_union_sphere},
	{cb_flag::po_gunboat, &sys::defines::prestige_gunboat_base, &sys::defines::prestige_gunboat},
	{cb_flag::po_annex, &sys::defines::prestige_annex_base, &sys::defines::prestige_annex},
	{cb_flag::po_demand_state, &sys::defines::prestige_demand_state_base, &sys::defines::prestige_demand_state},
	{cb_flag::po_add_to_sphere, &sys::defines::prestige_add_to_sphere_base, &sys::defines::prestige_add_to_sphere},
	{cb_flag::po_disarmament, &sys::defines::prestige_disarmament_base, &sys::defines::prestige_disarmament},
	{cb_flag::po_reparations, &sys::defines::prestige_reparations_base, &sys::defines::prestige_reparations},
	{cb_flag::po_transfer_provinces, &sys::defines::prestige_transfer_provinces_base,
		&sys::defines::prestige_transfer_provinces},
	{cb_flag::po_remove_prestige, &sys::defines::prestige_prestige_base, &sys::defines::prestige_prestige},
	{cb_flag::po_make_puppet, &sys::defines::prestige_make_puppet_base, &sys::defines::prestige_make_puppet},
	{cb_flag::po_release_puppet, &sys::defines::prestige_release_puppet_base, &sys::defines::prestige_release_puppet},
	{cb_flag::po_status_quo, &sys::defines::prestige_status_quo_base, &sys::defines::prestige_status_quo},
	{cb_flag::po_install_communist_gov_type, &sys::defines::prestige_install_communist_gov_type_base,
		&sys::defines::prestige_install_communist_gov_type},
	{cb_flag::po_uninstall_communist_gov_type, &sys::defines::prestige_uninstall_communist_gov_type_base,
		&sys::defines::prestige_uninstall_communist_gov_type},
	{cb_flag::po_remove_cores, &sys::defines::prestige_remove_cores_base, &sys::defines::prestige_remove_cores},
	{cb_flag::po_colony, &sys::defines::prestige_colony_base, &sys::defines::prestige_colony},
	{cb_flag::po_destroy_forts, &sys::defines::prestige_destroy_forts_base, &sys::defines::prestige_destroy_forts},
	{cb_flag::po_destroy_naval_bases, &sys::defines::prestige_destroy_naval_bases_base,
		&sys::defines::prestige_destroy_naval_bases},
};

} // namespace

// Sums the costs of the cb type's options, scales the sum for a great war, then by the type's own
// factor, and caps it last. The war may be none, which skips the great war scaling.
int32_t peace_cost(sys::state const& ws, dcon::war_id w, dcon::cb_type_id cb, dcon::nation_id from,
	dcon::nation_id target, dcon::nation_id secondary, dcon::state_definition_id state,
	dcon::national_identity_id tag) {
	auto const& con = ws.container;
	uint32_t const bits = con.cb_type.type_bits[cb];
	if((bits & cb_flag::great_war_obligatory) != 0)
		return 0;

	float x = 0.0f;
	for(auto const& o : priced_options)
		if((bits & o.bit) != 0)
			x += ws.defines.*o.cost;

	// The define is added once per matching member, so two nations of the same culture group as
	// the goal's adder double it. An adder without a primary culture has no group and matches
	// nobody.
	if((bits & cb_flag::po_clear_union_sphere) != 0) {
		auto const from_culture = con.nation.primary_culture[from];
		auto const group = from_culture ? con.culture_group_membership.group[from_culture] : dcon::culture_group_id{};
		for(auto rel : con.gp_relationship_of_great_power(target)) {
			if((con.gp_relationship.status[rel] & 0x07) != 5)
				continue;
			auto const member = con.gp_relationship.influence_target[rel];
			auto const culture = con.nation.primary_culture[member];
			if(culture && group && con.culture_group_membership.group[culture] == group)
				x += ws.defines.peace_cost_clear_union_sphere;
		}
	}

	if((bits & (cb_flag::po_demand_state | cb_flag::po_transfer_provinces)) != 0) {
		// The share is taken of everything the target owns: a state worth 10 of 70 points costs
		// 280 × 10 / 70 = 40. At a factor of 1 a little over a third of the points already reaches
		// the cap of 100.
		int32_t total = 0;
		for(auto p : con.province_ownership_of_nation(target))
			total += province_point_cost(ws, p, target);
		auto const receiver = secondary ? secondary : con.national_identity_get_holder(tag);
		auto const condition = con.cb_type.allowed_states[cb];
		// A target without provinces has a total of 0, and the shares below divide by it.
		if(total > 0) {
			// This kind of cb prices each of the target's states that passes the condition and
			// ignores the goal's own state. Without a condition it falls through to the single
			// state.
			if((bits & cb_flag::all_allowed_states) != 0 && condition) {
				int32_t const from_slot =
					(bits & cb_flag::po_transfer_provinces) != 0 ? receiver.index() : from.index();
				for(auto s : con.state_ownership_of_nation(target)) {
					if(!trigger::evaluate(ws, condition, s.index(), from.index(), from_slot))
						continue;
					auto const owner = con.state_ownership.nation[s];
					for(auto p : provinces_of(ws, con.state_instance.definition[s]))
						if(con.province_ownership.nation[p] == owner)
							x += float(province_point_cost(ws, p, target)) * all_provinces_peace_cost / float(total);
				}
			} else if(state) {
				// Only the target's part of a split state is priced, in line with add_wargoal,
				// which gives each enemy owner a goal of its own.
				for(auto p : provinces_of(ws, state))
					if(con.province_ownership.nation[p] == target)
						x += float(province_point_cost(ws, p, target)) * all_provinces_peace_cost / float(total);
			}
		}
	}

	if(w && con.war.is_great.get(w)) {
		if(ws.military_definitions.world_wars_enabled) {
			float const score = primary_warscore(ws, w);
			float const threshold = ws.defines.gw_warscore_2_threshold;
			// The score is seen from the primary attacker, so the defending side is ahead when it
			// is negative. With a threshold of 50, a score of -60 is decided for a defender's goal
			// and not for an attacker's.
			bool const decided = is_attacker(ws, w, from) ? score >= threshold : score <= -threshold;
			x *= decided ? ws.defines.gw_warscore_cost_mod_2 : ws.defines.gw_warscore_cost_mod;
		} else {
			x *= ws.defines.gw_warscore_cost_mod;
		}
	}

	float const cost = x * con.cb_type.peace_cost_factor[cb];
	// NaN from broken data counts as the cap; a cost below the int range (negative defines) as its floor.
	if(!(cost < 100.0f))
		return 100;
	// Converting a float outside the int range is undefined in C++, so the floor is returned
	// before the cast. The cast itself drops the fraction: 39.9 becomes 39.
	if(cost <= -2147483648.0f)
		return std::numeric_limits<int32_t>::min();
	return int32_t(cost);
}

// The cap of 100 applies to each goal and not to the sum, so three goals of 60 give 180.
int32_t attacker_peace_cost(sys::state const& ws, dcon::war_id w) {
	auto const& con = ws.container;
	int32_t total = 0;
	for(auto g : con.wargoals_attached_of_war(w)) {
		if(get_role(ws, w, con.wargoal.added_by[g]) == war_role::attacker)
			total += peace_cost(ws, w, con.wargoal.type[g], con.wargoal.added_by[g], con.wargoal.target_nation[g],
				con.wargoal.secondary_nation[g], con.wargoal.associated_state[g], con.wargoal.associated_tag[g]);
	}
	return total;
}

int32_t defender_peace_cost(sys::state const& ws, dcon::war_id w) {
	auto const& con = ws.container;
	int32_t total = 0;
	for(auto g : con.wargoals_attached_of_war(w)) {
		// A goal whose adder has left the war has no role and is counted here until
		// update_war_cleanup deletes it.
		if(get_role(ws, w, con.wargoal.added_by[g]) != war_role::attacker)
			total += peace_cost(ws, w, con.wargoal.type[g], con.wargoal.added_by[g], con.wargoal.target_nation[g],
				con.wargoal.secondary_nation[g], con.wargoal.associated_state[g], con.wargoal.associated_tag[g]);
	}
	return total;
}

float successful_cb_prestige(sys::state const& ws, dcon::cb_type_id cb, dcon::nation_id n) {
	uint32_t const bits = ws.container.cb_type.type_bits[cb];
	float const s = nations::prestige_score(ws, n);
	float sum = 0.0f;
	// The base is a minimum for each option: with base 5 and factor 0.05, a prestige score of 200
	// earns 10, while a score of 40 earns 5 and not 2.
	for(auto const& o : prestige_options)
		if((bits & o.bit) != 0)
			sum += std::max(ws.defines.*o.base, s * (ws.defines.*o.factor));
	return sum * ws.container.cb_type.prestige_factor[cb];
}

// Ask before calling add_wargoal: that call uses up the held cb, after which the same goal may be
// priced in full.
float wargoal_infamy(sys::state const& ws, dcon::war_id w, dcon::cb_type_id cb, dcon::nation_id from,
	dcon::nation_id target) {
	auto const& con = ws.container;
	uint32_t const bits = con.cb_type.type_bits[cb];
	if((bits & (cb_flag::always | cb_flag::is_not_constructing_cb)) != 0)
		return 0.0f;
	// A held cb makes the goal free only while its conditions still hold; otherwise the full
	// infamy applies.
	for(auto const& held : con.nation.available_cbs.get(from)) {
		if(held.cb_type == cb.value && held.target == target.value && cb_conditions_satisfied(ws, from, target, cb))
			return 0.0f;
	}
	float const infamy = cb_infamy(ws, cb);
	return w && con.war.is_great.get(w) ? infamy * ws.defines.gw_justify_cb_badboy_impact : infamy;
}

} // namespace military

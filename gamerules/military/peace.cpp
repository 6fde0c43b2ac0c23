// Peace: enforcing war goals, accepting and refusing peace offers, the crisis settlement, sphere
// transfers and the deletion of offers.
#include <algorithm>

#include "core/definitions/cb_flags.hpp"
#include "core/definitions/game_definitions.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/military/wars_internal.hpp"
#include "platform/assertion.hpp"
#include "script/effect/interpreter/interpreter.hpp"
#include "script/trigger/eval/evaluator.hpp"

namespace military {

namespace {

constexpr uint8_t level_mask = 0x07;
constexpr uint8_t level_hostile = 2;
constexpr uint8_t level_in_sphere = 5;

// Request types naming a peace offer in their first payload byte.
constexpr uint8_t peace_offer_request = 6;
constexpr uint8_t crisis_peace_offer_request = 8;

bool owns_provinces(sys::state const& ws, dcon::nation_id n) {
	return n && !ws.container.province_ownership_of_nation(n).empty();
}

// Every province of the state's definition owned by the state's owner.
template<typename F>
void for_each_owned_province(sys::state const& ws, dcon::state_instance_id s, F&& f) {
	auto const& con = ws.container;
	auto const owner = con.state_ownership.nation[s];
	for(auto p : con.abstract_state_membership_of_state(con.state_instance.definition[s]))
		if(con.province_ownership.nation[p] == owner)
			f(p);
}

// Sets a building level to 0 in the provinces a state goal names: those of the state definition the
// target owns, or, for a cb of all allowed states, those of every state of the target whose
// allowed_states condition holds.
void clear_building(sys::state& ws, dcon::cb_type_id cb, dcon::nation_id from, dcon::nation_id target,
	dcon::state_definition_id state, economy::province_building_type type) {
	auto& con = ws.container;
	auto& levels = con.province.building_level;
	auto const key = dcon::province_building_type_key::from_index(int32_t(type));
	if(key.value > levels.key_count())
		return;
	if((con.cb_type.type_bits[cb] & cb_flag::all_allowed_states) == 0) {
		for(auto p : con.abstract_state_membership_of_state(state))
			if(con.province_ownership.nation[p] == target)
				levels.get(p, key) = 0;
		return;
	}
	auto const condition = con.cb_type.allowed_states[cb];
	if(!condition)
		return;
	for(auto s : con.state_ownership_of_nation(target))
		if(trigger::evaluate(ws, condition, s.index(), from.index(), from.index()))
			for_each_owned_province(ws, s, [&](dcon::province_id p) { levels.get(p, key) = 0; });
}

bool crisis_is_running(sys::state const& ws) {
	return ws.crisis_state.type != 0;
}

// The goals of the offer: deleted from the offer and the war, their largest truce_months returned.
int32_t delete_offer_goals(sys::state& ws, dcon::peace_offer_id offer) {
	auto& con = ws.container;
	int32_t longest = 0;
	while(!con.peace_offer_item_of_peace_offer(offer).empty()) {
		auto const g = dcon::wargoal_id(con.peace_offer_item_of_peace_offer(offer).back().value);
		longest = std::max(longest, int32_t(con.cb_type.truce_months[con.wargoal.type[g]]));
		con.delete_wargoal(g);
	}
	return longest;
}

} // namespace

void take_from_sphere(sys::state& ws, dcon::nation_id member, dcon::nation_id new_gp) {
	auto& con = ws.container;
	if(!member)
		return;
	auto const old_leader = con.nation.in_sphere_of[member];
	if(old_leader) {
		if(auto const rel = con.find_gp_relationship(member, old_leader)) {
			auto& status = con.gp_relationship.status[rel];
			status = uint8_t((status & ~level_mask) | level_hostile);
		}
		con.nation.in_sphere_of[member] = dcon::nation_id{};
	}
	if(!new_gp || !con.nation.is_great_power.get(new_gp) || !owns_provinces(ws, member))
		return;
	auto rel = con.find_gp_relationship(member, new_gp);
	if(!rel)
		rel = con.create_gp_relationship(member, new_gp);
	if(!rel) // the relationship table is full: the member stays outside any sphere
		return;
	auto& status = con.gp_relationship.status[rel];
	status = uint8_t((status & ~level_mask) | level_in_sphere);
	con.gp_relationship.influence[rel] = ws.defines.max_influence;
	con.nation.in_sphere_of[member] = new_gp;
	// Notification type 49 (taken into another sphere) is posted here once notification::post exists.
}

void implement_war_goal(sys::state& ws, dcon::war_id w, dcon::cb_type_id cb, dcon::nation_id from,
	dcon::nation_id target, dcon::nation_id secondary, dcon::state_definition_id state,
	dcon::national_identity_id tag) {
	ENGINE_ASSERT(cb && from && target, "a war goal needs a cb type, a winner and a target");
	auto& con = ws.container;
	uint32_t const bits = con.cb_type.type_bits[cb];
	bool const target_owns = owns_provinces(ws, target);

	if((bits & cb_flag::po_add_to_sphere) != 0) {
		if(!secondary)
			take_from_sphere(ws, target, from);
		else if(secondary == target) {
			if(owns_provinces(ws, from))
				take_from_sphere(ws, from, dcon::nation_id{});
		} else if(owns_provinces(ws, secondary)) {
			take_from_sphere(ws, secondary, from);
		}
	}
	if((bits & cb_flag::po_clear_union_sphere) != 0) {
		auto const from_culture = con.nation.primary_culture[from];
		auto const group = from_culture ? con.culture_group_membership.group[from_culture] : dcon::culture_group_id{};
		// Taking a member out changes no row of the target's list; its members are gathered by id first
		// anyway, so the walk does not depend on the list's order after the changes.
		auto const rels = con.gp_relationship_of_great_power(target);
		for(size_t i = 0; i < rels.size(); ++i) {
			auto const member = con.gp_relationship.influence_target[rels[i]];
			if(con.nation.in_sphere_of[member] != target)
				continue;
			auto const culture = con.nation.primary_culture[member];
			if(culture && group && con.culture_group_membership.group[culture] == group)
				take_from_sphere(ws, member, from);
		}
	}
	if((bits & cb_flag::po_release_puppet) != 0) {
		// Freeing the puppet (from when the secondary nation is the target, else the secondary nation)
		// happens here once nations::release_vassal exists.
	}
	if((bits & cb_flag::po_make_puppet) != 0) {
		// The target's subjects are released and the target becomes from's vassal (and joins from's
		// sphere) here once nations::release_vassal and nations::make_vassal exist.
	}
	if((bits & cb_flag::po_destroy_forts) != 0)
		clear_building(ws, cb, from, target, state, economy::province_building_type::fort);
	if((bits & cb_flag::po_destroy_naval_bases) != 0)
		clear_building(ws, cb, from, target, state, economy::province_building_type::naval_base);
	int32_t const years_in_days = int32_t(ws.defines.reparations_years) * 365;
	if((bits & cb_flag::po_disarmament) != 0 && target_owns)
		con.nation.disarmed_until[target] = ws.current_date + years_in_days;
	if((bits & cb_flag::po_reparations) != 0 && target_owns) {
		con.nation.reparations_until[target] = ws.current_date + years_in_days;
		auto rel = con.find_unilateral_relationship(from, target);
		if(!rel)
			rel = con.create_unilateral_relationship(from, target);
		if(rel)
			con.unilateral_relationship.reparations.set(rel, true);
	}
	if((bits & cb_flag::po_remove_prestige) != 0 && target_owns) {
		// The target loses prestige score × prestige_reduction + prestige_reduction_base here once
		// nations::adjust_prestige exists.
	}
	if((bits & (cb_flag::po_install_communist_gov_type | cb_flag::po_uninstall_communist_gov_type)) != 0 &&
		target_owns) {
		// The target takes from's government (and, when installing, the ideology of from's ruling party)
		// here once politics::change_government_type and politics::force_ruling_party_ideology exist.
		take_from_sphere(ws, target, from);
	}
	if((bits & cb_flag::po_colony) != 0 && state) {
		for(size_t i = con.colonization_of_state(state).size(); i-- > 0;) {
			auto const row = con.colonization_of_state(state)[i];
			if(con.colonization.colonizer[row] != from)
				con.delete_colonization(row);
		}
	}
	if((bits & (cb_flag::po_transfer_provinces | cb_flag::po_demand_state | cb_flag::po_annex)) != 0) {
		// Provinces move to the receiver (with the truce, attribute copy, sphere step, core removal and
		// the liberation goal that follows an annexation) here once provinces::conquer_province,
		// provinces::remove_core and nations::copy_nation_attributes exist.
	}

	if(auto const effect = con.cb_type.on_po_accepted[cb]) {
		uint32_t const first = (uint32_t(cb.index()) * 8u) ^ uint32_t(from.index());
		uint32_t const second = (ws.current_date.to_raw_value() * 256u) ^ uint32_t(target.index());
		(void)effect::execute(ws, effect, target.index(), from.index(), from.index(), first, second);
	}
	// The prestige exchange (successful_cb_prestige, times crisis_wargoal_prestige_mult in a crisis) is
	// applied here once nations::adjust_prestige exists.
	(void)w;
	(void)tag;
}

bool can_accept_peace_offer(sys::state const& ws, dcon::peace_offer_id offer) {
	auto const& con = ws.container;
	if(!con.peace_offer_is_valid(offer))
		return false;
	auto const from = con.pending_peace_offer.nation[offer];
	auto const to = con.peace_offer.target[offer];
	if(!from || !to)
		return false;
	if(con.peace_offer.is_crisis_offer.get(offer))
		return crisis_is_running(ws);
	auto const w = con.war_settlement.war[offer];
	return w && con.war_is_valid(w) && get_role(ws, w, from) != war_role::none &&
		get_role(ws, w, to) != war_role::none;
}

void accept_peace_offer(sys::state& ws, dcon::peace_offer_id offer) {
	auto& con = ws.container;
	if(!can_accept_peace_offer(ws, offer))
		return;
	auto const from = con.pending_peace_offer.nation[offer];
	auto const to = con.peace_offer.target[offer];
	auto const w = con.war_settlement.war[offer];
	bool const crisis = con.peace_offer.is_crisis_offer.get(offer);

	// Notification type 12 (peace accepted, with the war's names captured) is posted here once
	// notification::post exists.

	bool status_quo = false;
	{
		// Enforcing a goal may add goals to the war but never to the offer: the offer's list is stable.
		auto const items = con.peace_offer_item_of_peace_offer(offer);
		for(size_t i = 0; i < items.size(); ++i) {
			auto const g = dcon::wargoal_id(items[i].value);
			auto const cb = con.wargoal.type[g];
			status_quo = status_quo || (con.cb_type.type_bits[cb] & cb_flag::po_status_quo) != 0;
			implement_war_goal(ws, crisis ? dcon::war_id{} : w, cb, con.wargoal.added_by[g], con.wargoal.target_nation[g],
				con.wargoal.secondary_nation[g], con.wargoal.associated_state[g], con.wargoal.associated_tag[g]);
		}
	}

	if(crisis) {
		// The crisis settlement (relations, prestige of the crisis leaders, failed goals' penalties and
		// the losing leader's party loyalty) runs here once nations::adjust_relationship and
		// nations::adjust_prestige exist; the caller ends the crisis.
		con.peace_offer_set_war(offer, dcon::war_id{});
		con.peace_offer.is_crisis_offer.set(offer, false);
		return;
	}

	int32_t const months = int32_t(ws.defines.base_truce_months) + delete_offer_goals(ws, offer);
	auto const pa = con.war.primary_attacker[w];
	auto const pd = con.war.primary_defender[w];
	bool const great = con.war.is_great.get(w);
	bool const conceded = con.peace_offer.is_concession.get(offer);
	auto const great_cb = ws.military_definitions.standard_great_war;
	bool const from_attacks = is_attacker(ws, w, from);

	// Every participant of one side receives the great war's goal from `winner`.
	auto great_goal_for_side = [&](bool attackers, dcon::nation_id winner) {
		if(!great_cb)
			return;
		std::array<dcon::nation_id, detail::participant_capacity> side;
		uint32_t count = 0;
		for(auto p : con.war_participant_of_war(w))
			if(con.war_participant.is_attacker.get(p) == attackers)
				side[count++] = con.war_participant.nation[p];
		for(uint32_t i = 0; i < count; ++i)
			implement_war_goal(ws, w, great_cb, winner, side[i], {}, {}, {});
	};
	auto end_by_leaders = [&]() {
		if(!owns_provinces(ws, pa)) {
			set_truces_between_sides(ws, w, months);
			end_war(ws, w, war_result::defender_won);
			return true;
		}
		if(!owns_provinces(ws, pd)) {
			set_truces_between_sides(ws, w, months);
			end_war(ws, w, war_result::attacker_won);
			return true;
		}
		return false;
	};

	if((from == pa && to == pd) || (status_quo && from_attacks)) {
		if(great) {
			if(conceded)
				great_goal_for_side(true, to);
			else
				great_goal_for_side(false, from);
		}
		set_truces_between_sides(ws, w, months);
		end_war(ws, w, conceded ? war_result::defender_won : war_result::attacker_won);
	} else if((from == pd && to == pa) || (status_quo && !from_attacks)) {
		if(great) {
			if(conceded)
				great_goal_for_side(false, to);
			else
				great_goal_for_side(true, from);
		}
		set_truces_between_sides(ws, w, months);
		end_war(ws, w, conceded ? war_result::attacker_won : war_result::defender_won);
	} else if(from == pa || from == pd) {
		if(great && !conceded && great_cb)
			implement_war_goal(ws, w, great_cb, from, to, {}, {}, {});
		if(!end_by_leaders()) {
			set_truces_with_participants(ws, w, to, months);
			remove_from_war(ws, w, to, !conceded);
		}
	} else if(to == pa || to == pd) {
		if(great && conceded && great_cb)
			implement_war_goal(ws, w, great_cb, to, from, {}, {}, {});
		if(!end_by_leaders()) {
			set_truces_with_participants(ws, w, from, months);
			remove_from_war(ws, w, from, conceded);
		}
	}

	con.peace_offer_set_war(offer, dcon::war_id{});
	con.peace_offer.is_crisis_offer.set(offer, false);
}

void reject_peace_offer(sys::state& ws, dcon::peace_offer_id offer) {
	auto& con = ws.container;
	if(!con.peace_offer_is_valid(offer))
		return;
	// Notification type 13 (peace refused, with the war's names captured) is posted here when the
	// offer settles a war, once notification::post exists.
	con.peace_offer_set_war(offer, dcon::war_id{});
	con.peace_offer.is_crisis_offer.set(offer, false);
}

void cleanup_peace_offer(sys::state& ws, dcon::peace_offer_id offer) {
	auto& con = ws.container;
	if(!con.peace_offer_is_valid(offer))
		return;
	// A pending answer naming the offer would act on whatever offer reuses its id: free them all.
	for(auto& m : ws.pending_diplomatic_messages) {
		auto const kind = uint8_t(m.kind);
		if((kind == peace_offer_request || kind == crisis_peace_offer_request) && m.payload[0] == offer.value)
			m = diplomatic_message::message{};
	}
	(void)delete_offer_goals(ws, offer);
	con.delete_peace_offer(offer);
}

} // namespace military

// Casus belli: whether a cb type may be used, the daily fabrication and expiry of cbs, the detection
// of fabrications, the removal of goals whose state was lost, and the costs of using a cb.
#include "core/definitions/cb_flags.hpp"
#include "core/definitions/game_definitions.hpp"
#include <algorithm>

#include "core/rng.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/military/wars_internal.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "text/lines.hpp"

namespace military {

namespace {

// One define per peace option, in bit order from 0x80.
struct option_costs {
	// The bit selects the option; the four members point at defines rather than hold values, so
	// the costs are read from the state's defines whenever a sum is taken.
	uint32_t bit;
	float sys::defines::*infamy;
	float sys::defines::*truce_prestige;
	float sys::defines::*truce_militancy;
	float sys::defines::*truce_infamy;
};
// The suffix is pasted into four define names, so po_annex with annex reads infamy_annex,
// breaktruce_prestige_annex and so on. It need not match the flag's name: po_remove_prestige uses
// prestige.
#define OPTION(flag, suffix)                                                                                   \
	option_costs {                                                                                             \
		cb_flag::flag, &sys::defines::infamy_##suffix, &sys::defines::breaktruce_prestige_##suffix,              \
			&sys::defines::breaktruce_militancy_##suffix, &sys::defines::breaktruce_infamy_##suffix              \
	}
constexpr option_costs options[] = {
	OPTION(po_clear_union_sphere, clear_union_sphere),
	OPTION(po_gunboat, gunboat),
	OPTION(po_annex, annex),
	OPTION(po_demand_state, demand_state),
	OPTION(po_add_to_sphere, add_to_sphere),
	OPTION(po_disarmament, disarmament),
	OPTION(po_reparations, reparations),
	OPTION(po_transfer_provinces, transfer_provinces),
	OPTION(po_remove_prestige, prestige),
	OPTION(po_make_puppet, make_puppet),
	OPTION(po_release_puppet, release_puppet),
	OPTION(po_status_quo, status_quo),
	OPTION(po_install_communist_gov_type, install_communist_gov_type),
	OPTION(po_uninstall_communist_gov_type, uninstall_communist_gov_type),
	OPTION(po_remove_cores, remove_cores),
	OPTION(po_colony, colony),
	OPTION(po_destroy_forts, destroy_forts),
	OPTION(po_destroy_naval_bases, destroy_naval_bases),
};
#undef OPTION

// `which` picks one of the four cost columns, and the rows whose bit the type carries are added
// up. A type with po_annex and po_demand_state sums the annex and the demand_state define; one
// with none of the listed options costs 0.
float option_sum(sys::state const& ws, dcon::cb_type_id cb, float sys::defines::*option_costs::*which) {
	uint32_t const bits = ws.container.cb_type.type_bits[cb];
	float sum = 0.0f;
	for(auto const& o : options)
		if((bits & o.bit) != 0)
			sum += ws.defines.*(o.*which);
	return sum;
}

bool holds(sys::state const& ws, dcon::trigger_key key, int32_t primary, int32_t this_slot, int32_t from_slot) {
	return trigger::evaluate(ws, key, primary, this_slot, from_slot);
}

// True when a goal of the type is tied to one chosen state: it has an option acting on states and
// lacks all_allowed_states, which widens the goal to every state meeting the condition.
bool is_state_specific(uint32_t bits) {
	constexpr uint32_t state_options =
		cb_flag::po_demand_state | cb_flag::po_transfer_provinces | cb_flag::po_destroy_forts | cb_flag::po_destroy_naval_bases;
	return (bits & state_options) != 0 && (bits & cb_flag::all_allowed_states) == 0;
}

} // namespace

bool cb_conditions_satisfied_for_war(sys::state const& ws, dcon::nation_id actor, dcon::nation_id target,
	dcon::cb_type_id cb, dcon::war_id w) {
	// Passes the plain evaluator to the overload that takes one, so callers with an evaluator of
	// their own go through the same rule.
	return cb_conditions_satisfied_for_war(ws, &trigger::evaluate, actor, target, cb, w);
}

// Checks one concrete use of a cb, with its state and third nation already chosen. Absent
// conditions are skipped. When allowed_countries exists, the allowed_states check is put off to
// the end, because its from slot is then the third nation instead of the actor.
bool cb_instance_conditions_satisfied(sys::state const& ws, dcon::nation_id actor, dcon::nation_id target,
	dcon::cb_type_id cb, dcon::state_definition_id state, dcon::national_identity_id tag, dcon::nation_id secondary) {
	auto const& con = ws.container;
	int32_t const a = actor.index();
	int32_t const t = target.index();
	uint32_t const bits = con.cb_type.type_bits[cb];
	bool const specific = is_state_specific(bits);
	auto const can_use = con.cb_type.can_use[cb];
	auto const allowed_countries = con.cb_type.allowed_countries[cb];
	auto const allowed_states = con.cb_type.allowed_states[cb];
	auto const allowed_substates = con.cb_type.allowed_substate_regions[cb];

	// Some state owned by `owner` (of definition `state` when only those count) satisfies the key.
	auto some_state = [&](dcon::nation_id owner, dcon::trigger_key key, int32_t third, bool only_definition) {
		// The state is the primary slot and the actor the this slot; `third` fills from. An owner
		// without states satisfies nothing.
		for(auto s : con.state_ownership_of_nation(owner)) {
			if(only_definition && con.state_instance.definition[s] != state)
				continue;
			if(holds(ws, key, s.index(), a, third))
				return true;
		}
		return false;
	};

	if(can_use && !holds(ws, can_use, t, a, t))
		return false;
	if(!allowed_countries && allowed_states && !some_state(target, allowed_states, a, specific))
		return false;
	if(allowed_substates) {
		// One substate of the target with a fitting state is enough; its other subjects are passed
		// over.
		bool found = false;
		for(auto subject : con.overlord_of_ruler(target))
			found = found || (con.nation.is_substate.get(subject) && some_state(subject, allowed_substates, a, specific));
		if(!found)
			return false;
	}
	if(!allowed_countries)
		return true;
	// An explicit secondary nation takes precedence over the holder of the tag. The actor cannot
	// be the third party of its own cb.
	auto const third = secondary ? secondary : con.national_identity_get_holder(tag);
	if(third == actor)
		return false;
	if(!holds(ws, allowed_countries, t, a, third.index()))
		return false;
	// The chosen definition counts here whenever all_allowed_states is clear, whichever peace
	// option the type has, while `specific` above also asks for a state option.
	return !allowed_states ||
		some_state(target, allowed_states, third.index(), (bits & cb_flag::all_allowed_states) == 0);
}

bool cb_conditions_satisfied(sys::state const& ws, dcon::nation_id actor, dcon::nation_id target, dcon::cb_type_id cb) {
	return cb_conditions_satisfied(ws, &trigger::evaluate, actor, target, cb);
}

bool has_usable_cb_against(sys::state const& ws, dcon::nation_id n, dcon::nation_id target) {
	return has_usable_cb_against(ws, &trigger::evaluate, n, target);
}

// The summed option costs are scaled by the type's own factor: options worth 10 with a factor of
// 0.5 cost 5. The three truce-breaking costs below work alike, each with its own column and
// factor.
float cb_infamy(sys::state const& ws, dcon::cb_type_id cb) {
	return option_sum(ws, cb, &option_costs::infamy) * ws.container.cb_type.badboy_factor[cb];
}

float truce_break_cb_prestige(sys::state const& ws, dcon::cb_type_id cb) {
	return option_sum(ws, cb, &option_costs::truce_prestige) * ws.container.cb_type.break_truce_prestige_factor[cb];
}

float truce_break_cb_militancy(sys::state const& ws, dcon::cb_type_id cb) {
	return option_sum(ws, cb, &option_costs::truce_militancy) * ws.container.cb_type.break_truce_militancy_factor[cb];
}

float truce_break_cb_infamy(sys::state const& ws, dcon::cb_type_id cb) {
	return option_sum(ws, cb, &option_costs::truce_infamy) * ws.container.cb_type.break_truce_infamy_factor[cb];
}

} // namespace military

namespace military {

// Deletes a goal once its target owns no state of the goal's definition. Goals outside a war,
// goals without a state and colony goals are left alone.
void remove_invalid_wargoals(sys::state& ws) {
	auto& con = ws.container;
	for(auto g : con.wargoal_range()) {
		auto const d = con.wargoal.associated_state[g];
		if(!con.wargoal_get_war(g) || !d || (con.cb_type.type_bits[con.wargoal.type[g]] & cb_flag::po_colony) != 0)
			continue;
		bool owned = false;
		// Owning any one state instance of that definition keeps the goal.
		for(auto s : con.state_ownership_of_nation(con.wargoal.target_nation[g]))
			owned = owned || con.state_instance.definition[s] == d;
		if(!owned)
			con.delete_wargoal(g);
	}
}

// Must run while the fabrication fields are still set, since type, target and progress are read
// from them. It does not set the discovered flag; update_cbs does so after the call.
void discover_cb_fabrication(sys::state& ws, dcon::nation_id n) {
	auto& con = ws.container;
	auto const cb = con.nation.constructing_cb_type[n];
	auto const target = con.nation.constructing_cb_target[n];
	float const progress = con.nation.constructing_cb_progress[n];
	// The earlier the discovery, the dearer: a cb worth 8 infamy found at progress 25 costs 6.
	// Progress may already be past 100, since the day's gain is added first, and the clamp then
	// keeps the cost at 0 instead of lowering infamy.
	float const infamy = std::max(0.0f, cb_infamy(ws, cb) * (100.0f - progress) / 100.0f);
	con.nation.infamy[n] += infamy;
	nations::adjust_relationship(ws, n, target, ws.defines.on_cb_detected_relation_change);
	for(auto s : con.state_ownership_of_nation(target)) {
		// Only the target's states with a flashpoint tag grow tenser, up to a ceiling of 100.
		if(!con.state_instance.flashpoint_tag[s])
			continue;
		float& tension = con.state_instance.flashpoint_tension[s];
		tension = std::min(tension + ws.defines.tension_on_cb_discovered, 100.0f);
	}
	// The player is told the infamy its discovered fabrication cost; others who fabricated and against whom.
	if(n == ws.local_player_nation)
		notification::post(ws, notification::message_type::cb_detected, "msg_fab_discovered_title",
			[infamy](sys::state& st, text::layout_base& lw) {
				// The amount is captured by value, so the line shows what was charged then, not a
				// later recalculation.
				text::add_line_with_variable(st, lw, "msg_fab_discovered_1", text::variable::x, text::fp_one_place{infamy});
			},
			n, target);
	else
		notification::post(ws, notification::message_type::cb_detected, "msg_fab_discovered_title",
			[x = notification::identity_at_posting(ws, n), y = notification::identity_at_posting(ws, target)](
				sys::state& st, text::layout_base& lw) {
				text::add_line_with_two_variables(st, lw, "msg_fab_discovered_2", text::variable::x, x, text::variable::y, y);
			},
			n, target);
}

namespace {

// A null type is what tells update_cbs that nothing is being fabricated. The discovered flag falls
// too, so that the next fabrication can be detected afresh.
void clear_fabrication(sys::state& ws, dcon::nation_id n) {
	auto& con = ws.container;
	con.nation.constructing_cb_is_discovered.set(n, false);
	con.nation.constructing_cb_progress[n] = 0.0f;
	con.nation.constructing_cb_target[n] = dcon::nation_id{};
	con.nation.constructing_cb_type[n] = dcon::cb_type_id{};
}

bool in_crisis(sys::state const& ws, dcon::nation_id n) {
	auto const& crisis = ws.crisis_state;
	if(n == crisis.primary_attacker || n == crisis.primary_defender)
		return true;
	for(auto const& p : crisis.participants) {
		// Participants fill the array from the front, so the first empty entry ends the list.
		if(!p.id)
			break;
		if(p.id == n)
			return true;
	}
	return false;
}

} // namespace

void update_cbs(sys::state& ws) {
	auto& con = ws.container;
	for(auto n : con.nation_range()) {
		// The test is for equality, so the flags are cleared on the one day the reparations end
		// and left alone on later days.
		if(con.nation.reparations_until[n] == ws.current_date) {
			for(auto rel : con.unilateral_relationship_of_source(n))
				con.unilateral_relationship.reparations.set(rel, false);
		}

		{
			auto list = con.nation.available_cbs.get(n);
			uint32_t size = uint32_t(list.size());
			// Walking from the back means the entry moved into a gap has already been checked.
			// With A, B, C, D where B and C have expired, D replaces C, then D replaces B, leaving
			// A, D. The order of the entries is not kept.
			for(uint32_t i = size; i-- > 0;) {
				auto const expiry = list[i].expiration;
				// An entry is gone on its expiry day itself; one with no date does not expire.
				if(expiry && expiry.value <= ws.current_date.value) {
					list[i] = list[size - 1];
					--size;
				}
			}
			// Resized only after the loop, because `list` views the storage being resized.
			if(size != list.size())
				con.nation.available_cbs.resize(n, size);
		}

		auto const cb = con.nation.constructing_cb_type[n];
		if(!cb)
			continue;
		auto const target = con.nation.constructing_cb_target[n];
		// Checked before the crisis pause below, so war, a target left without provinces or a
		// failed condition ends the fabrication even during a crisis.
		if(are_at_war(ws, n, target) || con.province_ownership_of_nation(target).empty() ||
			!cb_conditions_satisfied(ws, n, target, cb)) {
			if(n == ws.local_player_nation)
				notification::post(ws, notification::message_type::cb_fab_cancelled, "msg_fab_canceled_title",
					[](sys::state& st, text::layout_base& lw) { text::add_key_name_line(st, lw, "msg_fab_canceled_1"); }, n);
			clear_fabrication(ws, n);
			continue;
		}
		// A crisis freezes the fabrication: no progress, no detection and no completion that day.
		// What was gained so far is kept.
		if(in_crisis(ws, n))
			continue;

		// The three factors multiply: speed 1.5, base 2 and a modifier of 0.1 give 3.3 points a
		// day. A modifier below -1 makes x negative.
		float const x = con.cb_type.construction_speed[cb] * ws.defines.cb_generation_base_speed *
			(1.0f + nations::national_modifier(ws, n, sys::national_mod_offsets::cb_generation_speed_modifier));
		// The clamp keeps a negative speed from undoing progress.
		con.nation.constructing_cb_progress[n] += std::max(0.0f, x);

		// No detection roll is made on a day without gain, nor after a discovery, so the infamy is
		// charged at most once per fabrication.
		if(!con.nation.constructing_cb_is_discovered.get(n) && x > 0.0f) {
			// The key comes from the nation's id in steps of eight: value 5 gives 37, value 6
			// gives 45.
			uint64_t const r = rng::random64(ws, uint32_t(n.value) * 8u - 3u);
			// A negative (or NaN) chance detects nothing; a whole number d gives (d + 1) in 1000.
			float const chance = ws.defines.cb_detection_chance_base;
			// The cap at 1000 keeps the conversion to an integer in range and already means
			// certain detection, as the remainder is at most 999. A fraction is dropped: 2.7
			// counts as 2 and detects on remainders 0, 1 and 2.
			if(chance >= 0.0f && r % 1000u <= uint64_t(uint32_t(std::min(chance, 1000.0f)))) {
				discover_cb_fabrication(ws, n);
				con.nation.constructing_cb_is_discovered.set(n, true);
			}
		}

		// A finished cb waits while the list is as long as a list can be: it is added once an entry expires.
		if(con.nation.constructing_cb_progress[n] >= 100.0f && con.nation.available_cbs.size(n) < most_held_cbs) {
			military::available_cb entry;
			// The define counts months of 30 days and loses its fraction: 12.9 gives 360 days.
			entry.expiration = ws.current_date + 30 * int32_t(ws.defines.created_cb_valid_time);
			entry.target = target.value;
			entry.cb_type = cb.value;
			(void)con.nation.available_cbs.push_back(n, entry);
			if(n == ws.local_player_nation)
				notification::post(ws, notification::message_type::cb_fab_finished, "msg_fab_finished_title",
					[name = con.cb_type.name[cb], y = notification::identity_at_posting(ws, target)](
						sys::state& st, text::layout_base& lw) {
						// Name and target identity are captured by value, as the fabrication
						// fields are wiped right after the message is posted.
						text::add_line_with_two_variables(
							st, lw, "msg_fab_finished_1", text::variable::x, name, text::variable::y, y);
					},
					// Judged by its source alone: the target is named in the body only.
					n, dcon::nation_id{});
			// Any progress beyond 100 is dropped here and does not carry over to the next
			// fabrication.
			clear_fabrication(ws, n);
		}
	}
}

} // namespace military

namespace military {

// Whether some goal against the target in this war already covers the state. Goals count whoever
// added them, but the conditions of wide goals are judged with `adder` as the this slot.
bool state_claimed_in_war(sys::state const& ws, dcon::war_id w, dcon::nation_id adder, dcon::nation_id target,
	dcon::state_definition_id state) {
	auto const& con = ws.container;
	for(auto g : con.wargoals_attached_of_war(w)) {
		if(con.wargoal.target_nation[g] != target)
			continue;
		auto const cb = con.wargoal.type[g];
		uint32_t const bits = con.cb_type.type_bits[cb];
		// Annexation takes the whole target, so it covers every state.
		if((bits & cb_flag::po_annex) != 0)
			return true;
		if((bits & (cb_flag::po_demand_state | cb_flag::po_transfer_provinces)) == 0)
			continue;
		// A goal without all_allowed_states covers just the state it names.
		if((bits & cb_flag::all_allowed_states) == 0) {
			if(con.wargoal.associated_state[g] == state)
				return true;
			continue;
		}
		auto const condition = con.cb_type.allowed_states[cb];
		// A wide goal without a condition claims nothing here.
		if(!condition)
			continue;
		// For a transfer the from slot is the holder of the goal's own tag, the nation that would
		// receive the land; otherwise it is the adder.
		int32_t const from = (bits & cb_flag::po_transfer_provinces) != 0
			? con.national_identity_get_holder(con.wargoal.associated_tag[g]).index()
			: adder.index();
		for(auto s : con.state_ownership_of_nation(target))
			if(con.state_instance.definition[s] == state && holds(ws, condition, s.index(), adder.index(), from))
				return true;
	}
	return false;
}

// Tests run from the specific to the general: the chosen state already claimed, an identical goal,
// a demand under an existing annexation, then the types that cover many states, which are
// redundant only if they would add no new state.
bool war_goal_is_redundant(sys::state const& ws, dcon::nation_id adder, dcon::war_id w, dcon::nation_id target,
	dcon::cb_type_id cb, dcon::state_definition_id state, dcon::national_identity_id tag, dcon::nation_id secondary) {
	auto const& con = ws.container;
	if(state && state_claimed_in_war(ws, w, adder, target, state))
		return true;
	for(auto g : con.wargoals_attached_of_war(w)) {
		// All five fields must agree; the same cb with another state, tag or secondary nation is a
		// different goal.
		if(con.wargoal.type[g] == cb && con.wargoal.associated_state[g] == state && con.wargoal.associated_tag[g] == tag &&
			con.wargoal.secondary_nation[g] == secondary && con.wargoal.target_nation[g] == target)
			return true;
	}
	uint32_t const bits = con.cb_type.type_bits[cb];
	// Also catches a demand without a chosen state, which the first test skips.
	if((bits & cb_flag::po_demand_state) != 0) {
		for(auto g : con.wargoals_attached_of_war(w))
			if(con.wargoal.target_nation[g] == target &&
				(con.cb_type.type_bits[con.wargoal.type[g]] & cb_flag::po_annex) != 0)
				return true;
	}
	if((bits & cb_flag::po_annex) != 0) {
		// Annexing is redundant once each of the target's states is claimed by other goals; a
		// single free state makes it worthwhile. A target without states counts as fully claimed.
		for(auto s : con.state_ownership_of_nation(target))
			if(!state_claimed_in_war(ws, w, adder, target, con.state_instance.definition[s]))
				return false;
		return true;
	}
	auto const condition = con.cb_type.allowed_states[cb];
	if((bits & cb_flag::all_allowed_states) != 0 && condition &&
		(bits & (cb_flag::po_transfer_provinces | cb_flag::po_demand_state)) != 0) {
		// The same from slot as in state_claimed_in_war, but with the holder of the new goal's
		// tag.
		int32_t const from = (bits & cb_flag::po_transfer_provinces) != 0
			? con.national_identity_get_holder(tag).index()
			: adder.index();
		for(auto s : con.state_ownership_of_nation(target)) {
			// Only states meeting the condition matter. If two of three qualify and both are
			// claimed, the goal is redundant, whatever the third's standing; if none qualifies it
			// is redundant as well.
			if(holds(ws, condition, s.index(), adder.index(), from) &&
				!state_claimed_in_war(ws, w, adder, target, con.state_instance.definition[s]))
				return false;
		}
		return true;
	}
	return false;
}

} // namespace military

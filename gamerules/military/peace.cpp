// Peace: enforcing war goals, accepting and refusing peace offers, the crisis settlement, sphere
// transfers and the deletion of offers.
#include <algorithm>

#include "core/definitions/cb_flags.hpp"
#include "core/definitions/game_definitions.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/military/wars_internal.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "gamerules/politics/politics.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "queries/state_queries.hpp"
#include "platform/assertion.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "text/lines.hpp"

namespace military {

namespace {

// The prestige a crisis moves: (date x the yearly define / 365 + the base define) x this x the prestige score.
inline constexpr float crisis_prestige_scale = 0.05f;

// Called by accept_peace_offer once the offer has passed its check and before any goal is
// enforced, so the watcher still finds the offer with its goals and war. Null means nobody is
// told.
peace_watcher watcher_of_peace = nullptr;
void* watcher_context = nullptr;

// The low three bits of gp_relationship.status hold the level; the upper five belong to something
// else and must survive a change. Setting level 2 in 0x1D gives (0x1D & 0xF8) | 2 = 0x1A.
constexpr uint8_t level_mask = 0x07;
constexpr uint8_t level_hostile = 2;
constexpr uint8_t level_in_sphere = 5;

// The body of a peace offer's answer: the key's line with x = the receiver of the offer, y = its sender
// and val = the war's name, rebuilt from what the war was at posting (it may end before the text shows).
notification::body_writer peace_answer_body(sys::state const& ws, char const* key, dcon::nation_id receiver,
	dcon::nation_id sender, dcon::war_id w) {
	// The writer may run long after this call, so it holds the identities and the war's name by
	// value. The key is held as a bare pointer and must outlive the writer, as a string literal
	// does.
	return [key, x = notification::identity_at_posting(ws, receiver), y = notification::identity_at_posting(ws, sender),
			   name = settled_war_name_at(ws, w)](sys::state& st, text::layout_base& lw) {
		auto const text = war_name(st, name);
		text::add_line_with_three_variables(
			st, lw, key, text::variable::x, x, text::variable::y, y, text::variable::val, std::string_view(text));
	};
}

// The null test comes first, so a missing nation counts as one without land and callers need no
// check of their own.
bool owns_provinces(sys::state const& ws, dcon::nation_id n) {
	return n && !ws.container.province_ownership_of_nation(n).empty();
}

using provinces::for_each_owned_province;

// Sets a building level to 0 in the provinces a state goal names: those of the state definition the
// target owns, or, for a cb of all allowed states, those of every state of the target whose
// allowed_states condition holds.
void clear_building(sys::state& ws, dcon::cb_type_id cb, dcon::nation_id from, dcon::nation_id target,
	dcon::state_definition_id state, economy::province_building_type type) {
	auto& con = ws.container;
	auto& levels = con.province.building_level;
	auto const key = dcon::province_building_type_key::from_index(int32_t(type));
	// A key beyond the table means no levels of this type are stored, so there is nothing to
	// clear.
	if(key.value > levels.key_count())
		return;
	if((con.cb_type.type_bits[cb] & cb_flag::all_allowed_states) == 0) {
		// One state definition can be split between several owners, so each province is checked
		// and those of other nations keep their buildings.
		for(auto p : con.abstract_state_membership_of_state(state))
			if(con.province_ownership.nation[p] == target)
				levels.get(p, key) = 0;
		return;
	}
	// A cb of all allowed states without a condition clears nothing, rather than everything.
	auto const condition = con.cb_type.allowed_states[cb];
	if(!condition)
		return;
	for(auto s : con.state_ownership_of_nation(target))
		if(trigger::evaluate(ws, condition, s.index(), from.index(), from.index()))
			for_each_owned_province(ws, s, [&](dcon::province_id p) { levels.get(p, key) = 0; });
}

// The goals of the offer: deleted from the offer and the war, their largest truce_months returned.
int32_t delete_offer_goals(sys::state& ws, dcon::peace_offer_id offer) {
	auto& con = ws.container;
	int32_t longest = 0;
	// Deleting a goal takes it off the offer's list, which is what ends the loop; the list is
	// therefore read anew on every pass. The months are read before the deletion, while the goal's
	// type can still be looked up. Goals of 12, 60 and 24 months return 60, an offer without goals
	// 0.
	while(!con.peace_offer_item_of_peace_offer(offer).empty()) {
		auto const g = dcon::wargoal_id(con.peace_offer_item_of_peace_offer(offer).back().value);
		longest = std::max(longest, int32_t(con.cb_type.truce_months[con.wargoal.type[g]]));
		con.delete_wargoal(g);
	}
	return longest;
}

} // namespace

// Works in two halves: the member first leaves its present sphere, then joins that of new_gp if it
// can. With no new_gp, one that is not a great power, or a member without provinces, only the
// first half happens and the member ends up free.
void take_from_sphere(sys::state& ws, dcon::nation_id member, dcon::nation_id new_gp) {
	auto& con = ws.container;
	if(!member)
		return;
	auto const old_leader = con.nation.in_sphere_of[member];
	if(old_leader) {
		// The relationship row may be missing; the sphere link below is cleared either way.
		if(auto const rel = con.find_gp_relationship(member, old_leader)) {
			auto& status = con.gp_relationship.status[rel];
			status = uint8_t((status & ~level_mask) | level_hostile);
		}
		con.nation.in_sphere_of[member] = dcon::nation_id{};
	}
	if(!new_gp || !con.nation.is_great_power.get(new_gp) || !owns_provinces(ws, member))
		return;
	// The pair's existing row is reused, so its other status bits are kept; a row is created only
	// when there is none.
	auto rel = con.find_gp_relationship(member, new_gp);
	if(!rel)
		rel = con.create_gp_relationship(member, new_gp);
	if(!rel) // the relationship table is full: the member stays outside any sphere
		return;
	auto& status = con.gp_relationship.status[rel];
	status = uint8_t((status & ~level_mask) | level_in_sphere);
	con.gp_relationship.influence[rel] = ws.defines.max_influence;
	con.nation.in_sphere_of[member] = new_gp;
	// The identities are taken now, not when the text is shown. old_leader is the none id when the
	// member came from no sphere.
	notification::post(ws, notification::message_type::rem_sphere, "msg_rem_sphere_title",
		[x = notification::identity_at_posting(ws, new_gp), y = notification::identity_at_posting(ws, member),
			val = notification::identity_at_posting(ws, old_leader)](sys::state& st, text::layout_base& lw) {
			text::add_line_with_three_variables(
				st, lw, "msg_rem_sphere_2", text::variable::x, x, text::variable::y, y, text::variable::val, val);
		},
		new_gp, old_leader, member);
}

namespace {

// Moves one province to the receiver as a peace treaty does, taking the target identity's core with
// it when the goal removes cores. False when the move was refused.
bool move_province(sys::state& ws, dcon::province_id p, dcon::nation_id receiver, dcon::national_identity_id lost_core,
	bool remove_cores) {
	// The core goes only after the province has really moved, so a refused move leaves the
	// province as it was.
	if(!provinces::conquer_province(ws, p, receiver))
		return false;
	if(remove_cores && lost_core)
		provinces::remove_core(ws, p, lost_core);
	return true;
}

// The territorial goals: the provinces of the state definition the target owns, or, for a cb of all
// allowed states, the target's provinces in every state whose condition holds (from slot `third`).
void move_goal_provinces(sys::state& ws, dcon::cb_type_id cb, dcon::nation_id from, dcon::nation_id target,
	dcon::nation_id receiver, dcon::nation_id third, dcon::state_definition_id state) {
	auto& con = ws.container;
	uint32_t const bits = con.cb_type.type_bits[cb];
	bool const remove_cores = (bits & cb_flag::po_remove_cores) != 0;
	// Read once before anything moves, so that every province of the goal loses the same core.
	auto const lost_core = detail::identity_of(ws, target);
	// The provinces are gathered first and moved afterwards, because a move changes the ownership
	// that the loops below read. The list is reused between calls and has to be emptied first.
	auto& moving = detail::province_scratch();
	moving.clear();
	if((bits & cb_flag::all_allowed_states) == 0) {
		for(auto p : con.abstract_state_membership_of_state(state))
			if(con.province_ownership.nation[p] == target)
				moving.push_back(p);
	} else if(auto const condition = con.cb_type.allowed_states[cb]) {
		for(auto s : con.state_ownership_of_nation(target)) {
			// The condition sees the state, then the winner, then `third`: the receiver for a
			// transfer, the winner again for a demanded state.
			if(!trigger::evaluate(ws, condition, s.index(), from.index(), third.index()))
				continue;
			for(auto p : con.abstract_state_membership_of_state(con.state_instance.definition[s]))
				if(con.province_ownership.nation[p] == target)
					moving.push_back(p);
		}
	}
	// A refused province is skipped and the rest still move, unlike an annexation, which stops at
	// the first refusal.
	for(auto p : moving)
		(void)move_province(ws, p, receiver, lost_core, remove_cores);
}

// After the target lost its last province to `from` in a war: the opposing war leader may liberate it.
void add_liberation_goal(sys::state& ws, dcon::war_id w, dcon::nation_id from, dcon::nation_id target,
	bool from_is_attacker) {
	auto& con = ws.container;
	// A crisis has no war to hang the goal on, so its settlement adds none.
	auto const liberate = ws.military_definitions.liberate;
	if(!w || !liberate)
		return;
	auto const g = con.create_wargoal();
	if(!g)
		return;
	// The goal belongs to the leader of the side facing `from`: if `from` attacks, the primary
	// defender gets it, otherwise the primary attacker.
	con.wargoal.added_by[g] = from_is_attacker ? con.war.primary_defender[w] : con.war.primary_attacker[w];
	con.wargoal.target_nation[g] = from;
	con.wargoal.associated_tag[g] = detail::identity_of(ws, target);
	con.wargoal.type[g] = liberate;
	// The goal is tied to the war and to no offer, so the list of goals that accept_peace_offer is
	// walking does not grow.
	con.wargoal_set_war(g, w);
}

// The nation holding the identity; a new nation made its holder when none holds it (none when no
// nation row is free).
dcon::nation_id holder_or_new(sys::state& ws, dcon::national_identity_id tag) {
	auto& con = ws.container;
	// An identity keeps its holder even if that nation has no land; the caller then gives it the
	// winner's attributes, just as it does for a newly created nation.
	if(auto const holder = con.national_identity_get_holder(tag))
		return holder;
	auto const n = con.create_nation();
	if(n)
		con.national_identity_set_holder(tag, n);
	return n;
}

} // namespace

// Each bit of the cb is tested on its own, so one goal can have several results, applied in the
// order below: spheres and subjects, then penalties and government, then land, and last the script
// and the prestige, which see the new borders. `w` is none when a crisis is settled.
void implement_war_goal(sys::state& ws, dcon::war_id w, dcon::cb_type_id cb, dcon::nation_id from,
	dcon::nation_id target, dcon::nation_id secondary, dcon::state_definition_id state,
	dcon::national_identity_id tag) {
	ENGINE_ASSERT(cb && from && target, "a war goal needs a cb type, a winner and a target");
	auto& con = ws.container;
	uint32_t const bits = con.cb_type.type_bits[cb];
	bool const target_owns = owns_provinces(ws, target);
	// Only add_liberation_goal uses this, and it returns before reading it when there is no war.
	bool const from_is_attacker = is_attacker(ws, w, from);
	// Noted before any land moves: the transfer below needs to know whether the receiver was
	// landless at the start. A tag without a holder gives none, which counts as landless.
	auto const receiver_at_start = tag ? con.national_identity_get_holder(tag) : from;
	bool const receiver_had_provinces = owns_provinces(ws, receiver_at_start);

	if((bits & cb_flag::po_add_to_sphere) != 0) {
		// Without a secondary nation the target itself changes sphere. When the secondary is the
		// target, the winner is the one freed and joins no sphere. Any other secondary that owns
		// land goes to the winner.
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
		// If the winner has no primary culture the group is none, and the test in the loop then
		// lets no member through.
		auto const group = from_culture ? con.culture_group_membership.group[from_culture] : dcon::culture_group_id{};
		// Taking a member out changes no row of the target's list; its members are gathered by id first
		// anyway, so the walk does not depend on the list's order after the changes.
		auto const rels = con.gp_relationship_of_great_power(target);
		for(size_t i = 0; i < rels.size(); ++i) {
			auto const member = con.gp_relationship.influence_target[rels[i]];
			// A relationship row also exists for nations the target merely influences; only real
			// members of its sphere are taken.
			if(con.nation.in_sphere_of[member] != target)
				continue;
			auto const culture = con.nation.primary_culture[member];
			if(culture && group && con.culture_group_membership.group[culture] == group)
				take_from_sphere(ws, member, from);
		}
	}
	if((bits & cb_flag::po_release_puppet) != 0) {
		// Same convention as for spheres: a secondary equal to the target means the winner frees
		// itself. Without a secondary nobody is released.
		auto const freed = secondary == target ? from : secondary;
		if(freed)
			nations::release_vassal(ws, freed);
	}
	if((bits & cb_flag::po_make_puppet) != 0) {
		// Releasing shrinks the subject list: always take its last entry.
		for(auto subjects = con.overlord_of_ruler(target); !subjects.empty(); subjects = con.overlord_of_ruler(target)) {
			// If a release does not shorten the list, the loop stops instead of trying the same
			// subject for ever.
			auto const before = subjects.size();
			nations::release_vassal(ws, dcon::nation_id(subjects.back().value));
			if(con.overlord_of_ruler(target).size() >= before)
				break;
		}
		if(owns_provinces(ws, target)) {
			nations::make_vassal(ws, target, from);
			// The sphere follows only if the winner is a great power; otherwise the new vassal
			// just leaves the sphere it was in.
			take_from_sphere(ws, target, from);
		}
	}
	if((bits & cb_flag::po_destroy_forts) != 0)
		clear_building(ws, cb, from, target, state, economy::province_building_type::fort);
	if((bits & cb_flag::po_destroy_naval_bases) != 0)
		clear_building(ws, cb, from, target, state, economy::province_building_type::naval_base);
	// A fraction of a year is cut off before multiplying, and leap days are not counted: 5 years
	// are 1825 days. Disarmament and reparations share this length.
	int32_t const years_in_days = int32_t(ws.defines.reparations_years) * 365;
	if((bits & cb_flag::po_disarmament) != 0 && target_owns)
		con.nation.disarmed_until[target] = ws.current_date + years_in_days;
	if((bits & cb_flag::po_reparations) != 0 && target_owns) {
		// The end date is kept on the payer, while the flag sits on the relationship that runs
		// from the winner to the payer.
		con.nation.reparations_until[target] = ws.current_date + years_in_days;
		auto rel = con.find_unilateral_relationship(from, target);
		if(!rel)
			rel = con.create_unilateral_relationship(from, target);
		if(rel)
			con.unilateral_relationship.reparations.set(rel, true);
	}
	if((bits & cb_flag::po_remove_prestige) != 0 && target_owns) {
		// With a score of 100, a reduction of 0.25 and a base of 10 the target loses 35, apart
		// from the prestige exchanged at the end of this function.
		nations::adjust_prestige(ws, target,
			-(nations::prestige_score(ws, target) * ws.defines.prestige_reduction + ws.defines.prestige_reduction_base));
	}
	if((bits & (cb_flag::po_install_communist_gov_type | cb_flag::po_uninstall_communist_gov_type)) != 0 &&
		target_owns) {
		// Installing and uninstalling both copy the winner's government type; only installing also
		// forces the ideology of the winner's ruling party.
		politics::change_government_type(ws, target, con.nation.government_type[from]);
		if((bits & cb_flag::po_install_communist_gov_type) != 0) {
			auto const ruling = con.nation.ruling_party[from];
			politics::force_ruling_party_ideology(ws, target, ruling ? con.political_party.ideology[ruling] : dcon::ideology_id{});
		}
		take_from_sphere(ws, target, from);
	}
	if((bits & cb_flag::po_colony) != 0 && state) {
		// The list shrinks with each deletion, so it is walked from the end and read anew at every
		// step. The winner's own colonization stays.
		for(size_t i = con.colonization_of_state(state).size(); i-- > 0;) {
			auto const row = con.colonization_of_state(state)[i];
			if(con.colonization.colonizer[row] != from)
				con.delete_colonization(row);
		}
	}
	// Read just before the land moves, so a target that was already landless does not give rise to
	// a liberation goal.
	bool const had_provinces = owns_provinces(ws, target);
	if((bits & cb_flag::po_transfer_provinces) != 0) {
		// No receiver means no free nation row was left for the tag; the land then stays with the
		// target.
		auto const receiver = tag ? holder_or_new(ws, tag) : from;
		if(receiver) {
			if(!owns_provinces(ws, receiver))
				nations::copy_nation_attributes(ws, receiver, from);
			// A receiver that owned nothing when the goal began to be enforced joins the sphere of a
			// great power that frees it.
			if(con.nation.is_great_power.get(from) && !receiver_had_provinces && receiver != from) {
				// The link is set directly because the receiver may still own nothing here, and
				// take_from_sphere turns away a member without provinces.
				auto rel = con.find_gp_relationship(receiver, from);
				if(!rel)
					rel = con.create_gp_relationship(receiver, from);
				if(rel) {
					auto& status = con.gp_relationship.status[rel];
					status = uint8_t((status & ~level_mask) | level_in_sphere);
					con.nation.in_sphere_of[receiver] = from;
				}
			}
			// Months count as 30 days: a base of 60 months is 1800 days. This truce binds the
			// receiver, which need not be the winner.
			set_truce(ws, receiver, target, int32_t(ws.defines.base_truce_months) * 30);
			move_goal_provinces(ws, cb, from, target, receiver, receiver, state);
		}
	}
	if((bits & cb_flag::po_demand_state) != 0) {
		move_goal_provinces(ws, cb, from, target, from, from, state);
		// Only the loss of the last province through this goal opens the way to a liberation goal.
		if(w && had_provinces && !owns_provinces(ws, target))
			add_liberation_goal(ws, w, from, target, from_is_attacker);
	}
	if((bits & cb_flag::po_annex) != 0 && target != from) {
		bool const remove_cores = (bits & cb_flag::po_remove_cores) != 0;
		auto const lost_core = detail::identity_of(ws, target);
		// Each move shortens the list, so its first entry is taken until none is left.
		while(!con.province_ownership_of_nation(target).empty()) {
			auto const p = con.province_ownership_of_nation(target)[0];
			// A refused move leaves the province with the target: stop rather than loop.
			if(!move_province(ws, p, from, lost_core, remove_cores) || con.province_ownership.nation[p] == target)
				break;
		}
		if(had_provinces)
			add_liberation_goal(ws, w, from, target, from_is_attacker);
	}

	if(auto const effect = con.cb_type.on_po_accepted[cb]) {
		// Both numbers come only from the cb, the nations and the date, so the same goal on the
		// same day passes the same pair. A cb index of 3 and a winner index of 5 give 24 ^ 5 = 29.
		uint32_t const first = (uint32_t(cb.index()) * 8u) ^ uint32_t(from.index());
		uint32_t const second = (ws.current_date.to_raw_value() * 256u) ^ uint32_t(target.index());
		(void)effect::execute(ws, effect, target.index(), from.index(), from.index(), first, second);
	}
	// Winner and target move by the same amount in opposite directions, but only while they own
	// land: a fully annexed target loses nothing here. Without a war the amount is scaled by the
	// crisis define.
	float const prestige =
		successful_cb_prestige(ws, cb, from) * (w ? 1.0f : ws.defines.crisis_wargoal_prestige_mult);
	if(owns_provinces(ws, from))
		nations::adjust_prestige(ws, from, prestige);
	if(owns_provinces(ws, target))
		nations::adjust_prestige(ws, target, -prestige);
}

namespace {

// The crisis resolved by an accepted offer: relations with the side leaders, failed goals' penalties,
// prestige between the two leaders and the loser's party loyalty. The caller ends the crisis.
void settle_crisis(sys::state& ws, dcon::peace_offer_id offer, dcon::nation_id from) {
	auto& con = ws.container;
	auto const& crisis = ws.crisis_state;
	auto const attacker = crisis.primary_attacker;
	auto const defender = crisis.primary_defender;
	bool const conceded = con.peace_offer.is_concession.get(offer);
	// A concession turns the result round. The attacker's demand gives true != false, so the
	// attacker won; its concession gives true != true, so it lost; a concession by the defender
	// gives false != true, an attacker's win.
	bool const attacker_won = (from == attacker) != conceded;
	float const impact = ws.defines.crisis_winner_relations_impact;

	for(auto const& entry : crisis.participants) {
		auto const n = entry.id;
		// The participants are packed at the front, so the first empty entry ends the list.
		if(!n)
			break;
		if(entry.merely_interested || n == attacker || n == defender)
			continue;
		auto const leader = entry.supports_attacker ? attacker : defender;
		// A nation that joined for a promised goal is judged by whether the offer holds a goal it
		// added, not by which side won. This needs the offer's goals, so they must still exist
		// when this function runs.
		if(auto const cb = entry.joined_with_offer.wargoal_type) {
			bool fulfilled = false;
			for(auto g : con.peace_offer_item_of_peace_offer(offer))
				fulfilled = fulfilled || con.wargoal.added_by[dcon::wargoal_id(g.value)] == n;
			if(fulfilled) {
				nations::adjust_relationship(ws, n, leader, impact);
			} else {
				float const factor = con.cb_type.penalty_factor[cb];
				// With negative defines, min picks the heavier loss: of -12 and -5 it takes -12,
				// which the cb's penalty factor then scales.
				nations::adjust_prestige(ws, n,
					std::min(nations::prestige_score(ws, n) * ws.defines.war_failed_goal_prestige *
							ws.defines.crisis_wargoal_prestige_mult,
						ws.defines.war_failed_goal_prestige_base) *
						factor);
				float const m = ws.defines.war_failed_goal_militancy * ws.defines.crisis_wargoal_militancy_mult * factor;
				if(m > 0.0f)
					detail::raise_militancy(ws, n, m);
				nations::adjust_relationship(ws, n, leader, -impact);
			}
		} else {
			bool const won = (entry.supports_attacker != 0) == attacker_won;
			nations::adjust_relationship(ws, n, leader, won ? impact : -impact);
		}
	}

	// With a raw date of 36500, a yearly define of 0.2 and a base of 1, this is (20 + 1) x 0.05 =
	// 1.05.
	float const f = (float(ws.current_date.to_raw_value()) * ws.defines.crisis_winner_prestige_factor_year / 365.0f +
						ws.defines.crisis_winner_prestige_factor_base) *
		crisis_prestige_scale;
	if(attacker_won) {
		nations::adjust_prestige(ws, defender, -f * nations::prestige_score(ws, attacker));
		nations::adjust_prestige(ws, attacker, f * nations::prestige_score(ws, attacker));
		detail::apply_loyalty_hit(ws, defender);
	} else {
		nations::adjust_prestige(ws, attacker, -f * nations::prestige_score(ws, attacker));
		nations::adjust_prestige(ws, defender, f * nations::prestige_score(ws, attacker));
		detail::apply_loyalty_hit(ws, attacker);
	}
}

} // namespace

bool can_accept_peace_offer(sys::state const& ws, dcon::peace_offer_id offer) {
	auto const& con = ws.container;
	if(!con.peace_offer_is_valid(offer))
		return false;
	auto const from = con.pending_peace_offer.nation[offer];
	auto const to = con.peace_offer.target[offer];
	if(!from || !to)
		return false;
	// A crisis offer has no war to check; it can be accepted only while the crisis is heating up.
	if(con.peace_offer.is_crisis_offer.get(offer))
		return nations::crisis_heating_up(ws);
	auto const w = con.war_settlement.war[offer];
	// Either nation may have left the war since the offer was made, and the offer then no longer
	// holds.
	return w && con.war_is_valid(w) && get_role(ws, w, from) != war_role::none &&
		get_role(ws, w, to) != war_role::none;
}

void accept_peace_offer(sys::state& ws, dcon::peace_offer_id offer) {
	auto& con = ws.container;
	// The check is repeated here because things may have changed since the offer was shown; a
	// stale offer changes nothing.
	if(!can_accept_peace_offer(ws, offer))
		return;
	auto const from = con.pending_peace_offer.nation[offer];
	auto const to = con.peace_offer.target[offer];
	auto const w = con.war_settlement.war[offer];
	bool const crisis = con.peace_offer.is_crisis_offer.get(offer);
	if(watcher_of_peace)
		watcher_of_peace(ws, offer, watcher_context);

	// Posted before the goals are enforced, while the war is still there to take its name from.
	if(!crisis && notification::wanted(ws))
		notification::post(ws, notification::message_type::peace_accepted, "msg_peace_offer_accepted_title",
			peace_answer_body(ws, "msg_peace_offer_accepted_1", to, from, w), to, from);

	bool status_quo = false;
	{
		// Enforcing a goal may add goals to the war but never to the offer: the offer's list is stable.
		auto const items = con.peace_offer_item_of_peace_offer(offer);
		for(size_t i = 0; i < items.size(); ++i) {
			auto const g = dcon::wargoal_id(items[i].value);
			auto const cb = con.wargoal.type[g];
			// A single status quo goal marks the whole offer, which then ends the war even if its
			// sender leads neither side.
			status_quo = status_quo || (con.cb_type.type_bits[cb] & cb_flag::po_status_quo) != 0;
			implement_war_goal(ws, crisis ? dcon::war_id{} : w, cb, con.wargoal.added_by[g], con.wargoal.target_nation[g],
				con.wargoal.secondary_nation[g], con.wargoal.associated_state[g], con.wargoal.associated_tag[g]);
		}
	}

	if(crisis) {
		settle_crisis(ws, offer, from);
		// With neither a war nor the crisis mark the offer fails can_accept_peace_offer, so it
		// cannot be accepted twice. The row and its goals remain for cleanup_peace_offer.
		con.peace_offer_set_war(offer, dcon::war_id{});
		con.peace_offer.is_crisis_offer.set(offer, false);
		return;
	}

	// The goals are deleted only now, after being enforced. A base of 60 months and a longest goal
	// of 12 give a truce of 72.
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
		// The side is copied first, so that enforcing a goal cannot disturb the walk over the
		// war's participants.
		std::array<dcon::nation_id, detail::participant_capacity> side;
		uint32_t count = 0;
		for(auto p : con.war_participant_of_war(w))
			if(con.war_participant.is_attacker.get(p) == attackers)
				side[count++] = con.war_participant.nation[p];
		for(uint32_t i = 0; i < count; ++i)
			implement_war_goal(ws, w, great_cb, winner, side[i], {}, {}, {});
	};
	auto end_by_leaders = [&]() {
		// A leader left without land ends the war for its whole side. The attacker is tested
		// first, so if both are landless the defenders win. After a true result the war has ended
		// and the callers leave it alone.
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

	// Peace between the leaders, or a status quo from the attacking side, ends the war for
	// everyone. A concession by the primary attacker means defender_won. The truces are set first,
	// while the war still lists its sides.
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
		// A leader making a separate peace with one participant enforces the great war's goal on
		// that nation alone, and not when the leader is the one conceding.
		if(great && !conceded && great_cb)
			implement_war_goal(ws, w, great_cb, from, to, {}, {}, {});
		if(!end_by_leaders()) {
			set_truces_with_participants(ws, w, to, months);
			// Only the other nation leaves the war. The last argument is true when the leaving
			// nation is the losing party, here when the leader did not concede.
			remove_from_war(ws, w, to, !conceded);
		}
	} else if(to == pa || to == pd) {
		if(great && conceded && great_cb)
			implement_war_goal(ws, w, great_cb, to, from, {}, {}, {});
		if(!end_by_leaders()) {
			set_truces_with_participants(ws, w, from, months);
			// Here the sender leaves, so it is the losing party exactly when it conceded.
			remove_from_war(ws, w, from, conceded);
		}
	}

	con.peace_offer_set_war(offer, dcon::war_id{});
	con.peace_offer.is_crisis_offer.set(offer, false);
}

// There is one watcher at a time: a new one replaces the last, and null turns it off. The context
// is handed back as given and must stay valid as long as the watcher is set.
void set_peace_watcher(peace_watcher watcher, void* context) {
	watcher_of_peace = watcher;
	watcher_context = context;
}

void reject_peace_offer(sys::state& ws, dcon::peace_offer_id offer) {
	auto& con = ws.container;
	if(!con.peace_offer_is_valid(offer))
		return;
	// An offer without a war is rejected without a message.
	if(auto const w = con.war_settlement.war[offer]; w && notification::wanted(ws)) {
		auto const receiver = con.peace_offer.target[offer];
		auto const sender = con.pending_peace_offer.nation[offer];
		notification::post(ws, notification::message_type::peace_rejected, "msg_peace_offer_rejected_title",
			peace_answer_body(ws, "msg_peace_offer_rejected_1", receiver, sender, w), receiver, sender);
	}
	// Rejecting only detaches the offer; deleting its row and goals is left to
	// cleanup_peace_offer.
	con.peace_offer_set_war(offer, dcon::war_id{});
	con.peace_offer.is_crisis_offer.set(offer, false);
}

void cleanup_peace_offer(sys::state& ws, dcon::peace_offer_id offer) {
	auto& con = ws.container;
	if(!con.peace_offer_is_valid(offer))
		return;
	// A pending answer naming the offer would act on whatever offer reuses its id: free them all.
	for(auto& m : ws.pending_diplomatic_messages) {
		auto const kind = m.kind;
		// The kind is tested before the payload, because in other kinds of message the same number
		// may stand for something else.
		if((kind == diplomatic_message::type::peace_offer || kind == diplomatic_message::type::crisis_peace_offer) && m.payload[0] == offer.value)
			m = diplomatic_message::message{};
	}
	(void)delete_offer_goals(ws, offer);
	con.delete_peace_offer(offer);
}

} // namespace military

// Wars and their participants: declaring, joining, calls to arms, leaving and ending a war, with the
// military access and truce writers and the pull-out of allied wars.
#include "gamerules/military/wars.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "core/definitions/cb_flags.hpp"
#include "core/definitions/game_definitions.hpp"
#include "gamerules/ai/war_goals.hpp"
#include "gamerules/diplomacy/requests.hpp"
#include "gamerules/military/land_battles.hpp"
#include "gamerules/military/movement.hpp"
#include "gamerules/military/naval_battles.hpp"
#include "gamerules/military/wars_internal.hpp"
#include "gamerules/nations/crisis.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "platform/assertion.hpp"
#include "queries/province_kinds.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace military {

// ---- military access, truces and allied wars ----

void give_military_access(sys::state& ws, dcon::nation_id source, dcon::nation_id target) {
	auto& con = ws.container;
	if(!source || !target)
		return;
	auto rel = con.find_unilateral_relationship(target, source);
	if(!rel)
		rel = con.create_unilateral_relationship(target, source);
	if(rel) // none when the relationship table is full: no access is granted
		con.unilateral_relationship.military_access.set(rel, true);
}

void remove_military_access(sys::state& ws, dcon::nation_id source, dcon::nation_id target) {
	auto& con = ws.container;
	if(!source || !target)
		return;
	if(auto const rel = con.find_unilateral_relationship(target, source))
		con.unilateral_relationship.military_access.set(rel, false);
}

void remove_from_allied_wars(sys::state& ws, dcon::nation_id a, dcon::nation_id b) {
	auto const& con = ws.container;
	if(!a || !b)
		return;
	// Leaving a war changes the lists walked here: gather the wars first (at most the war count).
	std::array<dcon::war_id, 100> wars;
	uint32_t count = 0;
	for(auto mine : con.war_participant_of_nation(a)) {
		auto const w = con.war_participant.war[mine];
		bool const side = con.war_participant.is_attacker.get(mine);
		for(auto other : con.war_participant_of_war(w)) {
			if(con.war_participant.nation[other] == b && con.war_participant.is_attacker.get(other) == side &&
				count < wars.size())
				wars[count++] = w;
		}
	}
	for(uint32_t i = 0; i < count; ++i)
		remove_from_war(ws, wars[i], b, false);
}

void set_truce(sys::state& ws, dcon::nation_id a, dcon::nation_id b, int32_t days) {
	auto& con = ws.container;
	if(!a || !b || a == b)
		return;
	auto rel = con.find_diplomatic_relation(a, b);
	if(!rel)
		rel = con.create_diplomatic_relation(a, b);
	if(!rel) // the relation table is full
		return;
	auto const until = ws.current_date + days;
	auto& current = con.diplomatic_relation.truce_until[rel];
	if(!current || current.value < until.value)
		current = until;
}

void set_truces_between_sides(sys::state& ws, dcon::war_id w, int32_t months) {
	auto const& con = ws.container;
	auto const list = con.war_participant_of_war(w);
	for(size_t i = 0; i < list.size(); ++i) {
		auto const a = con.war_participant.nation[list[i]];
		if(con.overlord.ruler[a])
			continue;
		bool const side = con.war_participant.is_attacker.get(list[i]);
		for(size_t j = i + 1; j < list.size(); ++j) {
			auto const b = con.war_participant.nation[list[j]];
			if(con.war_participant.is_attacker.get(list[j]) != side && !con.overlord.ruler[b])
				set_truce(ws, a, b, months * 31);
		}
	}
}

void set_truces_with_participants(sys::state& ws, dcon::war_id w, dcon::nation_id n, int32_t months) {
	auto const& con = ws.container;
	for(auto p : con.war_participant_of_war(w)) {
		auto const other = con.war_participant.nation[p];
		if(other != n && !con.overlord.ruler[other])
			set_truce(ws, n, other, months * 31);
	}
}

// ---- wars and participants ----

namespace {

// Room in the participant table for the nation and all its subjects, recursively, that do not take
// part yet, so that a join is never half done.
uint32_t participations_needed(sys::state const& ws, dcon::war_id w, dcon::nation_id n, uint32_t depth) {
	auto const& con = ws.container;
	if(depth > con.nation_size() || find_participation(ws, w, n) || con.nation.owned_province_count[n] == 0)
		return 0;
	uint32_t needed = 1;
	for(auto o : con.overlord_of_ruler(n))
		needed += participations_needed(ws, w, dcon::nation_id(o.value), depth + 1);
	return needed;
}

void add_participant(sys::state& ws, dcon::war_id w, dcon::nation_id n, bool as_attacker, bool on_war_creation,
	uint32_t depth) {
	auto& con = ws.container;
	// A subject ruled through a cycle of overlords would recurse forever: the depth stops it.
	if(depth > con.nation_size())
		return;
	if(con.nation.owned_province_count[n] == 0)
		return;
	// A nation takes part at most once; joining again changes nothing.
	if(find_participation(ws, w, n))
		return;
	auto const row = con.create_war_participant(w, n);
	if(!row)
		return;
	con.war_participant.is_attacker.set(row, as_attacker);
	con.nation.is_at_war.set(n, true);
	con.nation.disarmed_until[n] = sys::date{};

	// The overlord list is walked by index: joining subjects never changes it. Subjects joining with
	// the war's leaders join at its creation too.
	auto const subjects = con.overlord_of_ruler(n);
	for(size_t i = 0; i < subjects.size(); ++i)
		add_participant(ws, w, dcon::nation_id(subjects[i].value), as_attacker, on_war_creation, depth + 1);

	// Breaking an alliance changes no participant row: the list is stable while walked.
	for(auto p : con.war_participant_of_war(w)) {
		auto const other = con.war_participant.nation[p];
		if(con.war_participant.is_attacker.get(p) != as_attacker && nations::are_allied(ws, n, other))
			nations::break_alliance(ws, n, other);
	}

	if(!as_attacker) {
		auto const current = con.war.primary_defender[w];
		if(con.nation.rank[current] > con.nation.rank[n])
			con.war.primary_defender[w] = n;
	}

	auto const enemy = as_attacker ? war_role::defender : war_role::attacker;
	for(auto rel : con.unilateral_relationship_of_source(n)) {
		if(con.unilateral_relationship.war_subsidies.get(rel) &&
			get_role(ws, w, con.unilateral_relationship.target[rel]) == enemy) {
			con.unilateral_relationship.war_subsidies.set(rel, false);
			auto const receiver = con.unilateral_relationship.target[rel];
			notification::post(ws, notification::message_type::war_subsidies_end, "msg_wsub_end_title",
				notification::nations_line(ws, "msg_wsub_end_1", n, receiver), n, receiver);
		}
	}
	for(auto rel : con.unilateral_relationship_of_target(n)) {
		if(con.unilateral_relationship.war_subsidies.get(rel) &&
			get_role(ws, w, con.unilateral_relationship.source[rel]) == enemy) {
			con.unilateral_relationship.war_subsidies.set(rel, false);
			auto const payer = con.unilateral_relationship.source[rel];
			notification::post(ws, notification::message_type::war_subsidies_end, "msg_wsub_end_title",
				notification::nations_line(ws, "msg_wsub_end_1", payer, n), n, payer);
		}
	}

	if(ws.military_definitions.great_wars_enabled && !con.war.is_great.get(w) && has_great_powers_on_both_sides(ws, w)) {
		// The message names the war as it was called until now, and by its new name.
		std::string old_name = notification::wanted(ws) ? war_name(ws, war_name_at(ws, w)) : std::string();
		con.war.is_great.set(w, true);
		if(auto const key = detail::find_text_key(ws, "great_war_name"))
			con.war.name[w] = key;
		if(notification::wanted(ws)) {
			notification::post(ws, notification::message_type::war_becomes_great, "msg_war_becomes_great_title",
				[old_name = std::move(old_name), now = war_name_at(ws, w)](sys::state& st, text::layout_base& lw) {
					auto const new_name = war_name(st, now);
					text::add_line_with_two_variables(st, lw, "msg_war_becomes_great_1", text::variable::x,
						std::string_view(old_name), text::variable::y, std::string_view(new_name));
				},
				ws.local_player_nation);
		}
	}
	if(notification::wanted(ws)) {
		auto const player = ws.local_player_nation;
		notification::post(ws, notification::message_type::join_war, "msg_war_join_title",
			[x = notification::identity_at_posting(ws, n), name = war_name_at(ws, w)](sys::state& st, text::layout_base& lw) {
				auto const text = war_name(st, name);
				text::add_line_with_two_variables(
					st, lw, "msg_war_join_1", text::variable::x, x, text::variable::val, std::string_view(text));
			},
			n, get_role(ws, w, player) != war_role::none ? player : dcon::nation_id{});
	}

	// A computer-run nation joining a running war adds its goals; at creation the leaders add theirs
	// once the war's first goal is in place.
	if(!on_war_creation && !con.nation.is_player_controlled.get(n))
		ai::add_wargoals_to_war(ws, n, w);
	// The nation's idle armies arrive again where they stand, starting battles with enemies there.
	for(auto a : ws.container.army_control_of_controller(n)) {
		auto const& c = ws.container;
		if(!c.army.is_retreating.get(a) && !c.army.black_flag.get(a) && !c.army_get_navy(a) && !c.army_get_battle(a))
			army_arrives_in_province(ws, a, c.army_get_location(a), crossing_type::none);
	}
	// Its idle navies at sea do the same.
	for(auto v : con.navy_control_of_controller(n)) {
		auto const location = con.navy_location.location[v];
		if(!con.navy.is_retreating.get(v) && !con.navy_battle_participation.battle[v] && provinces::is_sea(ws, location))
			navy_arrives_in_province(ws, v, location, dcon::naval_battle_id{});
	}
}

void remove_participant(sys::state& ws, dcon::war_id w, dcon::nation_id n, bool as_loser, uint32_t depth) {
	auto& con = ws.container;
	if(depth > con.nation_size())
		return;
	auto const subjects = con.overlord_of_ruler(n);
	for(size_t i = 0; i < subjects.size(); ++i)
		remove_participant(ws, w, dcon::nation_id(subjects[i].value), as_loser, depth + 1);

	auto const row = find_participation(ws, w, n);
	if(!row)
		return;

	if(as_loser)
		detail::apply_loyalty_hit(ws, n);

	float militancy = 0.0f;
	for(auto g : con.wargoals_attached_of_war(w)) {
		if(con.wargoal.added_by[g] != n)
			continue;
		float const factor = con.cb_type.penalty_factor[con.wargoal.type[g]];
		nations::adjust_prestige(ws, n,
			std::min(nations::prestige_score(ws, n) * ws.defines.war_failed_goal_prestige,
				ws.defines.war_failed_goal_prestige_base) *
				factor);
		militancy += factor * ws.defines.war_failed_goal_militancy;
	}
	if(militancy > 0.0f)
		detail::raise_militancy(ws, n, militancy);

	con.delete_war_participant(row);
	if(con.war_participant_of_nation(n).empty())
		con.nation.is_at_war.set(n, false);

	// Occupations between n and nations it is no longer at war with end. Handing a province back moves
	// it between control lists, so the provinces are gathered first (the game thread's scratch).
	auto& scratch = detail::province_scratch();
	scratch.clear();
	for(auto p : con.province_ownership_of_nation(n)) {
		auto const controller = con.province_control.nation[p];
		if(controller && controller != n && !are_at_war(ws, n, controller))
			scratch.push_back(p);
	}
	for(auto p : scratch) {
		con.province.siege_progress[p] = 0.0f;
		provinces::set_province_controller(ws, p, n);
		eject_ships(ws, p);
	}
	scratch.clear();
	for(auto p : con.province_control_of_nation(n)) {
		auto const owner = con.province_ownership.nation[p];
		if(owner && owner != n && !are_at_war(ws, n, owner))
			scratch.push_back(p);
	}
	for(auto p : scratch) {
		con.province.siege_progress[p] = 0.0f;
		provinces::set_province_controller(ws, p, con.province_ownership.nation[p]);
		eject_ships(ws, p);
	}

	if(as_loser)
		con.nation.last_war_loss[n] = ws.current_date;
}

} // namespace

dcon::war_id create_war(sys::state& ws, dcon::nation_id attacker, dcon::nation_id target, dcon::cb_type_id cb,
	dcon::state_definition_id state, dcon::national_identity_id tag, dcon::nation_id secondary) {
	ENGINE_ASSERT(attacker && target, "a war needs an attacker and a target");
	auto& con = ws.container;
	// Both leaders need a participation row: without room nothing is created or released.
	if(con.war_participant_size() + 2 > detail::participant_capacity)
		return {};
	auto const w = con.create_war();
	if(!w)
		return {};

	if(con.overlord.ruler[target] == attacker)
		nations::release_vassal(ws, target);
	if(con.overlord.ruler[attacker] == target)
		nations::release_vassal(ws, attacker);
	auto const target_overlord = con.overlord.ruler[target];
	auto const defender = target_overlord && target_overlord != attacker ? target_overlord : target;

	con.war.primary_attacker[w] = attacker;
	con.war.primary_defender[w] = defender;
	con.war.start_date[w] = ws.current_date;
	con.war.over_state[w] = state;
	con.war.over_tag[w] = secondary ? detail::identity_of(ws, secondary) : tag;
	con.war.original_target[w] = target;

	// The war is named before its leaders join too, so that the messages of their joining name it.
	auto const aggression_name = cb ? dcon::text_key{} : detail::find_text_key(ws, "agression_war_name");
	con.war.name[w] = cb ? con.cb_type.war_name[cb] : aggression_name;

	add_to_war(ws, w, attacker, true, true);
	add_to_war(ws, w, defender, false, true);

	if(cb) {
		add_wargoal(ws, w, attacker, target, cb, state, tag, secondary);
		con.war.name[w] = con.cb_type.war_name[cb];
	} else if(aggression_name) {
		con.war.name[w] = aggression_name;
	}
	// The computer-run leaders add their goals (each side's leader as it stands after joining).
	if(!con.nation.is_player_controlled.get(attacker))
		ai::add_wargoals_to_war(ws, attacker, w);
	if(auto const leader = con.war.primary_defender[w]; con.war_is_valid(w) && leader &&
		!con.nation.is_player_controlled.get(leader))
		ai::add_wargoals_to_war(ws, leader, w);
	if(notification::wanted(ws)) {
		notification::post(ws, notification::message_type::war, "msg_war_title",
			[x = notification::identity_at_posting(ws, attacker), y = notification::identity_at_posting(ws, target),
				name = war_name_at(ws, w)](sys::state& st, text::layout_base& lw) {
				auto const text = war_name(st, name);
				text::add_line_with_three_variables(st, lw, "msg_war_1", text::variable::x, x, text::variable::y, y,
					text::variable::val, std::string_view(text));
			},
			attacker, target);
	}
	return w;
}

void add_to_war(sys::state& ws, dcon::war_id w, dcon::nation_id n, bool as_attacker, bool on_war_creation) {
	ENGINE_ASSERT(w && n, "joining needs a war and a nation");
	auto const& con = ws.container;
	// The nation and its subjects join whole or not at all.
	if(con.war_participant_size() + participations_needed(ws, w, n, 0) > detail::participant_capacity)
		return;
	add_participant(ws, w, n, as_attacker, on_war_creation, 0);
}

bool joining_war_is_possible(sys::state const& ws, dcon::war_id w, dcon::nation_id n, bool as_attacker) {
	auto const& con = ws.container;
	auto const leader = con.war.primary_attacker[w];
	return war_sides_compatible(ws, n, w, as_attacker) && con.nation.in_sphere_of[n] != leader &&
		con.overlord.ruler[n] != leader;
}

namespace {

// Every ally of the side's leader that may join is asked to, by a call-to-arms request.
void call_allies(sys::state& ws, dcon::war_id w, bool attackers) {
	detail::for_each_ally_to_call(ws, w, attackers, [&ws, w](dcon::nation_id leader, dcon::nation_id ally) {
		diplomatic_message::message m;
		m.kind = diplomatic_message::call_ally_request;
		m.from = leader;
		m.to = ally;
		diplomatic_message::set_war(m, w);
		diplomatic_message::post(ws, m);
	});
}

} // namespace

void call_defender_allies(sys::state& ws, dcon::war_id w) {
	call_allies(ws, w, false);
}

void call_attacker_allies(sys::state& ws, dcon::war_id w) {
	call_allies(ws, w, true);
}

void remove_from_war(sys::state& ws, dcon::war_id w, dcon::nation_id n, bool as_loser) {
	if(!w || !n)
		return;
	remove_participant(ws, w, n, as_loser, 0);
}

void end_war(sys::state& ws, dcon::war_id w, war_result result) {
	auto& con = ws.container;
	if(!con.war_is_valid(w))
		return;
	ws.military_access_changed = 1;
	// A crisis war clears the crisis (and restarts its cool-down).
	if(con.war.is_crisis_war.get(w))
		nations::cleanup_crisis(ws);
	while(!con.war_participant_of_war(w).empty()) {
		auto const p = con.war_participant_of_war(w)[0];
		auto const n = con.war_participant.nation[p];
		bool const attacker = con.war_participant.is_attacker.get(p);
		bool const loser = attacker ? result == war_result::defender_won : result == war_result::attacker_won;
		remove_from_war(ws, w, n, loser);
	}
	// The war's naval battles end with no winner, then its land battles.
	while(!con.naval_battle_in_war_of_war(w).empty())
		end_naval_battle(ws, con.naval_battle_in_war_of_war(w)[0], battle_result::indecisive);
	while(!con.land_battle_in_war_of_war(w).empty())
		end_land_battle(ws, con.land_battle_in_war_of_war(w)[0], battle_result::indecisive);
	con.delete_war(w);
}

dcon::text_key war_name_key(sys::state const& ws, dcon::war_id w) {
	auto const& con = ws.container;
	auto const name = con.war.name[w];
	auto const attacker = con.national_identity.name[detail::identity_of(ws, con.war.primary_attacker[w])];
	auto const defender = con.national_identity.name[detail::identity_of(ws, con.war.primary_defender[w])];
	if(name && attacker && defender) {
		std::string special(ws.to_string_view(name));
		special += '_';
		special += ws.to_string_view(attacker);
		special += '_';
		special += ws.to_string_view(defender);
		if(auto const key = detail::find_text_key(ws, special))
			return key;
	}
	return name;
}

namespace {

// The adjective of the nation holding the identity, else the identity's own.
dcon::text_key identity_adjective(sys::state const& ws, dcon::national_identity_id i) {
	if(!i)
		return {};
	if(auto const holder = ws.container.national_identity_get_holder(i))
		return text::get_adjective(ws, holder);
	return ws.container.national_identity.adjective[i];
}

} // namespace

war_name_parts war_name_at(sys::state const& ws, dcon::war_id w) {
	auto const& con = ws.container;
	return war_name_parts{w, con.war.start_date[w], war_name_key(ws, w), detail::identity_of(ws, con.war.primary_attacker[w]),
		detail::identity_of(ws, con.war.original_target[w]), con.war.over_tag[w], con.war.over_state[w]};
}

war_name_parts settled_war_name_at(sys::state const& ws, dcon::war_id w) {
	auto const& con = ws.container;
	return war_name_parts{{}, {}, con.war.name[w], detail::identity_of(ws, con.war.primary_attacker[w]),
		detail::identity_of(ws, con.war.primary_defender[w]), con.war.over_tag[w], con.war.over_state[w]};
}

namespace {

std::string written_war_name(sys::state const& ws, war_name_parts const& parts) {
	text::substitution_map map;
	text::add_to_substitution_map(map, text::variable::order, std::string_view{});
	text::add_to_substitution_map(map, text::variable::first, identity_adjective(ws, parts.first));
	text::add_to_substitution_map(map, text::variable::second, identity_adjective(ws, parts.second));
	text::add_to_substitution_map(map, text::variable::second_country, parts.second);
	text::add_to_substitution_map(map, text::variable::third, parts.third);
	text::add_to_substitution_map(map, text::variable::state, parts.state);
	text::add_to_substitution_map(map, text::variable::country_adj,
		parts.third ? ws.container.national_identity.adjective[parts.third] : dcon::text_key{});
	return text::resolve_string(ws, parts.name, map);
}

} // namespace

std::string war_name(sys::state const& ws, war_name_parts const& parts) {
	auto const& con = ws.container;
	auto const w = parts.war;
	if(w && con.war_is_valid(w) && con.war.start_date[w] == parts.start &&
		detail::identity_of(ws, con.war.original_target[w]) == parts.second)
		return written_war_name(ws, war_name_at(ws, w));
	return written_war_name(ws, parts);
}

} // namespace military

// Rebel victories (a faction whose demands condition holds enforces its demands and dissolves) and
// the defection of rebel-held provinces to the nation the rebels fight for.
#include <cstdint>

#include "gamerules/nations/nations.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "gamerules/politics/politics.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "queries/nation_queries.hpp"
#include "gamerules/rebels/rebels.hpp"
#include "gamerules/rebels/rebels_internal.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "text/lines.hpp"

namespace rebel {

namespace {

// When rebels win, the militancy of their pops falls by this.
inline constexpr float victory_militancy_drop = 8.0f;

// The null test comes first because the count column is indexed by n. In this file a nation row
// without provinces counts as not existing, and the defection code may only bring it back through
// revivable_nation.
bool owns_provinces(sys::state const& s, dcon::nation_id n) {
	return n && s.container.nation.owned_province_count[n] != 0;
}

// The nation of the identity when it owns nothing and the identity may be released; 0 otherwise.
dcon::nation_id revivable_nation(sys::state const& s, dcon::national_identity_id i) {
	auto const& c = s.container;
	// An identity marked as not releasable is refused before its holder is looked up, so rebels
	// can join its living nation but cannot bring back a dead one.
	if(c.national_identity.is_not_releasable.get(i))
		return dcon::nation_id{};
	auto const n = c.national_identity_get_holder(i);
	// A holder that still owns land gives 0 here. The callers look for living nations in an
	// earlier pass, so this answers only for identities that need a revival.
	return n && !owns_provinces(s, n) ? n : dcon::nation_id{};
}

} // namespace

// For each faction in the field whose condition holds, this applies the government, ideology,
// militancy, diplomacy and prestige changes, then runs the type's scripted demands, posts the
// message and deletes the faction. The deletion must stay last: the pop list and the script's from
// slot both use the faction's id.
void execute_rebel_victories(sys::state& s) {
	auto& c = s.container;
	// Counting down means that the ids still to be visited lie below the faction deleted at the
	// end of the pass.
	for(uint32_t i = c.rebel_faction_size(); i-- > 0;) {
		auto const f = dcon::rebel_faction_id::from_index(int32_t(i));
		auto const t = c.rebel_faction.type[f];
		auto const n = c.rebel_faction_get_ruler(f);
		// A faction without a single regiment in an army cannot win, even if its condition would
		// hold. This also guards the table lookups below against a faction without a type or
		// nation.
		if(!t || !n || get_faction_active_regiments(s, f) == 0)
			continue;
		auto const condition = c.rebel_type.demands_enforced_trigger[t];
		if(!condition || !trigger::evaluate(s, condition, n.index(), n.index(), f.index()))
			continue;

		dcon::government_type_id given;
		if(auto const gov = c.nation.government_type[n]; gov) {
			// The table is indexed by rebel type and current government. An empty entry keeps the
			// government, and given then stays 0, which makes the message leave out its third
			// line.
			if(auto const next = c.rebel_type.government_change.get(t, gov); next) {
				politics::change_government_type(s, n, next);
				given = next;
			}
		}
		if(auto const ideology = c.rebel_type.ideology[t]; ideology)
			politics::force_nation_ideology(s, n, ideology);

		// Militancy stops at zero: a member at 9.5 falls to 1.5, one at 5 falls to 0.
		for(auto p : c.pop_rebellion_membership_of_rebel_faction(f))
			c.pop.militancy[p] = std::max(0.0f, c.pop.militancy[p] - victory_militancy_drop);
		if(c.rebel_type.break_alliance_on_win.get(t))
			nations::break_all_diplomatic_ties(s, n);
		// The change is a share of the current score, with its sign taken from the define. With a
		// define of -0.25, a score of 200 gives -50. It is kept in a variable because the message
		// reports the same number.
		float const prestige_change = nations::prestige_score(s, n) * s.defines.prestige_hit_on_break_country;
		nations::adjust_prestige(s, n, prestige_change);
		uint32_t const first = s.current_date.value;
		// Mixing in the faction's index gives different factions of one nation different values on
		// the same day. Nation index 5 and faction index 3 give 5 ^ 48 = 53.
		uint32_t const second = uint32_t(n.index()) ^ (16u * uint32_t(f.index()));
		if(auto const demands = c.rebel_type.demands_enforced_effect[t]; demands)
			(void)effect::execute(s, demands, n.index(), n.index(), f.index(), first, second);
		// The lambda captures a record of plain values instead of the faction, which is gone once
		// delete_faction has run. The random pair goes along so that the description of the
		// demands can use the numbers the effect ran with.
		notification::post(s, notification::message_type::breakcountry, "msg_rebels_win_title",
			[v = rebel_victory{ t, prestige_change, given, n, first, second }](sys::state& st, text::layout_base& w) {
				rebels_win_message_text(st, w, v);
			},
			n);
		delete_faction(s, f);
	}
}

void rebels_win_message_text(sys::state& s, text::layout_base& w, rebel_victory const& v) {
	auto const& c = s.container;
	text::add_line_with_variable(s, w, "msg_rebels_win_1", text::variable::x, c.rebel_type.title[v.type]);
	text::add_line_with_variable(s, w, "msg_rebels_win_2", text::variable::x, text::fp_one_place{ v.prestige_change });
	if(v.government)
		text::add_line_with_variable(s, w, "msg_rebels_win_3", text::variable::x, c.government_type.name[v.government]);
	// Ideology, broken ties and demands are read from the rebel type again, while prestige and
	// government come from the record because they depended on the nation's state at the time.
	if(auto const ideology = c.rebel_type.ideology[v.type]; ideology)
		text::add_line_with_variable(s, w, "msg_rebels_win_4", text::variable::x, c.ideology.name[ideology]);
	if(c.rebel_type.break_alliance_on_win.get(v.type))
		text::add_key_name_line(s, w, "msg_rebels_win_5");
	if(auto const demands = c.rebel_type.demands_enforced_effect[v.type]; demands) {
		text::add_key_name_line(s, w, "msg_rebels_win_6");
		// The describer is an optional hook. Without it the heading line still appears, with no
		// description below it. The -1 fills the from slot, where the effect itself had the
		// faction.
		if(auto const describe = s.message_describers.effect)
			describe(s, w, demands, v.nation.index(), v.nation.index(), -1, v.random_first, v.random_second);
	}
}

// Most cases walk the province's cores twice: first for a matching nation that owns land, then for
// a matching identity whose nation can be revived. A living nation therefore wins even if a dead
// one comes earlier in the core list. Reviving changes the game state, so this is no plain query.
dcon::nation_id get_defection_nation(sys::state& s, dcon::province_id p, dcon::rebel_faction_id f) {
	auto const& c = s.container;
	auto const t = c.rebel_faction.type[f];
	auto const owner = c.province_ownership.nation[p];
	auto const cores = c.core_of_province(p);
	auto const identity_of_core = [&](auto core) { return c.core.identity[core]; };

	dcon::national_identity_id revive;
	switch(t ? c.rebel_type.defection[t] : defection_none) {
	case defection_culture: {
		auto const culture = c.rebel_faction.primary_culture[f];
		for(auto core : cores) {
			auto const i = identity_of_core(core);
			if(c.national_identity.primary_culture[i] == culture && owns_provinces(s, c.national_identity_get_holder(i)))
				return c.national_identity_get_holder(i);
		}
		for(auto core : cores) {
			auto const i = identity_of_core(core);
			if(c.national_identity.primary_culture[i] == culture && revivable_nation(s, i)) {
				revive = i;
				break;
			}
		}
		break;
	}
	case defection_culture_group: {
		auto const group = c.rebel_faction.primary_culture_group[f];
		auto const in_group = [&](dcon::national_identity_id i) {
			auto const culture = c.national_identity.primary_culture[i];
			// An identity without a primary culture is ruled out before its group is looked up.
			return culture && c.culture_get_group(culture) == group;
		};
		for(auto core : cores) {
			auto const i = identity_of_core(core);
			if(in_group(i) && owns_provinces(s, c.national_identity_get_holder(i)))
				return c.national_identity_get_holder(i);
		}
		for(auto core : cores) {
			auto const i = identity_of_core(core);
			if(in_group(i) && revivable_nation(s, i)) {
				revive = i;
				break;
			}
		}
		break;
	}
	case defection_religion: {
		auto const religion = c.rebel_faction.religion[f];
		for(auto core : cores) {
			auto const n = c.national_identity_get_holder(identity_of_core(core));
			// A living nation is judged by its present religion, while the second pass has to use
			// the religion of the identity.
			if(owns_provinces(s, n) && c.nation.religion[n] == religion)
				return n;
		}
		for(auto core : cores) {
			auto const i = identity_of_core(core);
			if(c.national_identity.religion[i] == religion && revivable_nation(s, i)) {
				revive = i;
				break;
			}
		}
		break;
	}
	case defection_ideology: {
		auto const ideology = c.rebel_type.ideology[t];
		for(auto core : cores) {
			auto const n = c.national_identity_get_holder(identity_of_core(core));
			if(!owns_provinces(s, n))
				continue;
			auto const party = c.nation.ruling_party[n];
			if(party && c.political_party.ideology[party] == ideology)
				return n;
		}
		for(auto core : cores) {
			auto const i = identity_of_core(core);
			// No ideology is compared here: any dead but releasable nation will do, because the
			// rebels' ideology is forced on it after the revival.
			if(revivable_nation(s, i)) {
				revive = i;
				break;
			}
		}
		break;
	}
	case defection_pan_nationalist: {
		auto const target = c.rebel_faction.defection_target[f];
		for(auto core : cores) {
			if(identity_of_core(core) != target)
				continue;
			auto const n = c.national_identity_get_holder(target);
			// The target must have a core on the province and already own land. This case never
			// revives a nation.
			return owns_provinces(s, n) ? n : dcon::nation_id{};
		}
		return dcon::nation_id{};
	}
	default: // none, any
		return dcon::nation_id{};
	}
	if(!revive)
		return dcon::nation_id{};
	auto const revived = c.national_identity_get_holder(revive);
	// The revived nation takes its attributes from the province's present owner, so the province
	// needs one. update_province_defections skips unowned provinces before it calls this.
	nations::copy_nation_attributes(s, revived, owner);
	// This follows the copy so that the rebels' ideology is applied last.
	if(c.rebel_type.defection[t] == defection_ideology && c.rebel_type.ideology[t])
		politics::force_nation_ideology(s, revived, c.rebel_type.ideology[t]);
	return revived;
}

void update_province_defections(sys::state& s) {
	auto& c = s.container;
	uint32_t const land = provinces::land_province_count(s);
	for(uint32_t i = 0; i < land; ++i) {
		auto const p = dcon::province_id::from_index(int32_t(i));
		auto const f = c.province_get_rebel_faction(p);
		auto const owner = c.province_ownership.nation[p];
		if(!f || !owner)
			continue;
		auto const t = c.rebel_faction.type[f];
		if(!t || c.rebel_type.defection[t] == defection_none)
			continue;
		// The delay counts months of 31 days from the last change of control. A delay of 6 means
		// 186 days, and the province may pass on day 186 itself.
		if(c.province.last_control_change[p] + 31 * int32_t(c.rebel_type.defect_delay[t]) > s.current_date)
			continue;
		// Asked only after the delay has passed, since the call may already revive a nation.
		auto const receiver = get_defection_nation(s, p, f);
		// A receiver that already owns the province changes nothing.
		if(receiver && receiver != owner)
			(void)provinces::change_province_owner(s, p, receiver);
	}
}

} // namespace rebel

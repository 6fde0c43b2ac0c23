// The crisis: how one starts over a flashpoint state or a contested colony, how great powers are found
// to back its two sides, how it heats up and becomes a war, how it ends, and the goals at stake.
#include "gamerules/events/events.hpp"
#include "gamerules/nations/crisis.hpp"
#include "core/rng.hpp"
#include "gamerules/diplomacy/requests.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "gamerules/narrowing.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"
#include "text/substitutions.hpp"

#include <algorithm>
#include <array>

namespace nations {

namespace {

// A flashpoint state may start a crisis once its tension is above this.
inline constexpr float flashpoint_crisis_tension = 50.0f;
// Two colonisers of a state start a colonial crisis once its colonisation temperature reaches this.
inline constexpr float colonial_crisis_temperature = 100.0f;
// A crisis turns into war once its temperature reaches this.
inline constexpr float crisis_war_temperature = 100.0f;

using participant_list = std::vector<sys::crisis_participant>;

// The crisis fizzled: the body is the one line of the key.
void post_crisis_fizzle(sys::state& s, char const* key) {
	notification::post(s, notification::message_type::crisis_fizzle, "msg_crisis_fizzle_title",
		[key](sys::state& t, text::layout_base& w) { text::add_key_name_line(t, w, key); }, s.local_player_nation);
}

// An identity's adjective: its holder's (by government where localised) while it has one.
dcon::text_key adjective_of(sys::state const& s, dcon::national_identity_id i) {
	if(!i)
		return {};
	auto const holder = s.container.national_identity_get_holder(i);
	return holder ? text::get_adjective(s, holder) : s.container.national_identity.adjective[i];
}

// Calls f(entry) with a copy of every listed participant, up to the first empty entry. Walked by
// index: what f runs (a war goal's effects) may list another participant meanwhile.
template<typename F>
void for_each_listed(participant_list const& list, F&& f) {
	for(size_t i = 0; i < list.size(); ++i) {
		auto const entry = list[i];
		if(!entry.id)
			break;
		f(entry);
	}
}

// The index of the first empty entry, growing a list not yet sized to its capacity; -1 when full.
int32_t first_empty_entry(participant_list& list) {
	for(size_t i = 0; i < list.size(); ++i)
		if(!list[i].id)
			return int32_t(i);
	if(list.size() >= crisis_participant_capacity)
		return -1;
	auto const at = list.size();
	list.resize(crisis_participant_capacity);
	return int32_t(at);
}

bool is_leader(sys::crisis_record const& cr, dcon::nation_id n) {
	return n == cr.primary_attacker || n == cr.primary_defender;
}

// The colonising nation of the i-th colonisation of d (0 or 1); none when there are fewer.
dcon::nation_id colonizer(sys::state const& s, dcon::state_definition_id d, size_t i) {
	auto const& con = s.container;
	auto const rows = con.colonization_of_state(d);
	return i < rows.size() ? con.colonization.colonizer[rows[i]] : dcon::nation_id{};
}

size_t colonization_count(sys::state const& s, dcon::state_definition_id d) {
	return d ? s.container.colonization_of_state(d).size() : 0;
}

dcon::nation_id crisis_state_owner(sys::state const& s) {
	auto const& con = s.container;
	auto const st = s.crisis_state.state;
	return st && con.state_instance_is_valid(st) ? con.state_ownership.nation[st] : dcon::nation_id{};
}

dcon::state_definition_id crisis_state_definition(sys::state const& s) {
	auto const& con = s.container;
	auto const st = s.crisis_state.state;
	return st && con.state_instance_is_valid(st) ? con.state_instance.definition[st] : dcon::state_definition_id{};
}

dcon::nation_id great_power_at(sys::state const& s, uint32_t i) {
	return i < s.great_powers.size() ? s.great_powers[i].nation : dcon::nation_id{};
}

dcon::modifier_id continent_of(sys::state const& s, dcon::province_id p) {
	return p ? s.container.province.continent[p] : dcon::modifier_id{};
}

// The contest no longer fits: a colony with fewer than two colonisers, or a liberation state now held
// by the attacker's leader or by the identity to be liberated (or gone).
bool crisis_is_void(sys::state const& s) {
	auto const& cr = s.crisis_state;
	if(cr.type == 3)
		return colonization_count(s, cr.colony) < 2;
	if(cr.type == 2) {
		auto const owner = crisis_state_owner(s);
		if(!owner)
			return true;
		auto const holder = cr.liberation_tag ? s.container.national_identity_get_holder(cr.liberation_tag)
											  : dcon::nation_id{};
		return owner == cr.primary_attacker || owner == holder;
	}
	return false;
}

// ---- Starting a crisis

struct candidate {
	dcon::state_instance_id state;
	float tension = 0.0f;
};

bool ranks_before(candidate const& a, candidate const& b) {
	if(a.tension != b.tension)
		return a.tension > b.tension;
	return a.state.index() < b.state.index();
}

// The three states most likely to flare up: at peace, with a flashpoint tag held by no nation at war,
// tension above 50; highest tension first, then the lower id.
std::array<candidate, 3> top_candidates(sys::state const& s, uint32_t& count) {
	auto const& con = s.container;
	std::array<candidate, 3> top{};
	count = 0;
	for(auto st : con.state_instance_range()) {
		if(!con.state_instance_is_valid(st))
			continue;
		auto const owner = con.state_ownership.nation[st];
		auto const tag = con.state_instance.flashpoint_tag[st];
		float const tension = con.state_instance.flashpoint_tension[st];
		if(!owner || con.nation.is_at_war.get(owner) || !tag || !(tension > flashpoint_crisis_tension))
			continue;
		if(auto const holder = con.national_identity_get_holder(tag); holder && con.nation.is_at_war.get(holder))
			continue;
		candidate const c{st, tension};
		if(count == top.size() && !ranks_before(c, top[count - 1]))
			continue;
		uint32_t at = count < top.size() ? count++ : count - 1;
		while(at > 0 && ranks_before(c, top[at - 1])) {
			top[at] = top[at - 1];
			--at;
		}
		top[at] = c;
	}
	return top;
}

bool try_start_liberation_crisis(sys::state& s) {
	auto& con = s.container;
	auto& cr = s.crisis_state;
	uint32_t count = 0;
	auto const top = top_candidates(s, count);
	for(uint32_t i = 0; i < count; ++i) {
		auto const st = top[i].state;
		int64_t const chance = narrowing::to_int32(top[i].tension * s.defines.crisis_base_chance);
		int64_t const roll = int64_t(rng::random64(s, uint32_t(st.index())) % 10000u);
		if(roll >= chance)
			continue;
		cr.state = st;
		cr.liberation_tag = con.state_instance.flashpoint_tag[st];
		con.state_instance.flashpoint_tension[st] = 0.0f;
		cr.type = 2;
		auto const owner = con.state_ownership.nation[st];
		if(con.nation.is_great_power.get(owner))
			cr.primary_defender = owner;
		if(notification::wanted(s)) {
			// The state's name as it reads today: the state may change hands or go before the message shows.
			notification::post(s, notification::message_type::crisis_starts, "msg_new_crisis_title",
				[name = text::substitution_to_string(s, text::substitution{ st })](sys::state& t, text::layout_base& w) {
					text::add_line_with_variable(t, w, "msg_new_crisis_1", text::variable::x, std::string_view(name));
				},
				s.local_player_nation);
		}
		return true;
	}
	return false;
}

bool try_start_colonial_crisis(sys::state& s) {
	auto& con = s.container;
	auto& cr = s.crisis_state;
	for(auto d : con.state_definition_range()) {
		if(!(con.state_definition.colonization_temperature[d] >= colonial_crisis_temperature) || colonization_count(s, d) != 2)
			continue;
		cr.colony = d;
		con.state_definition.colonization_temperature[d] = 0.0f;
		cr.type = 3;
		auto const first = colonizer(s, d, 0);
		auto const second = colonizer(s, d, 1);
		if(con.nation.is_great_power.get(first))
			cr.primary_attacker = first;
		if(con.nation.is_great_power.get(second))
			cr.primary_defender = second;
		notification::post(s, notification::message_type::crisis_starts, "msg_new_crisis_title",
			[d](sys::state& t, text::layout_base& w) {
				text::add_line_with_variable(t, w, "msg_new_crisis_2", text::variable::x, d);
			},
			s.local_player_nation);
		return true;
	}
	return false;
}

// The first great power asked to back a side: the second one when the first already leads the other.
uint32_t first_asked_index(sys::state const& s, dcon::nation_id other_leader) {
	return great_power_at(s, 0) == other_leader ? 1u : 0u;
}

void start_crisis(sys::state& s) {
	auto& cr = s.crisis_state;
	int32_t const cooldown = narrowing::to_int32(s.defines.crisis_cooldown_months * 31.0f);
	if(cr.last_crisis_end_date && !(cr.last_crisis_end_date + cooldown < s.current_date))
		return;
	if(!try_start_liberation_crisis(s) && !try_start_colonial_crisis(s)) {
		cr.last_crisis_end_date = s.current_date;
		return;
	}
	cr.temperature = 0.0f;
	if(!cr.primary_attacker) {
		cr.phase = 1;
		cr.asked_index = first_asked_index(s, cr.primary_defender);
		ask_to_attack_in_crisis(s, great_power_at(s, cr.asked_index));
	} else {
		cr.phase = 2;
		if(!cr.primary_defender) {
			cr.asked_index = first_asked_index(s, cr.primary_attacker);
			ask_to_defend_in_crisis(s, great_power_at(s, cr.asked_index));
		}
	}
}

// ---- Finding the sides

// A great power that may be drawn in: not a leader, at peace, not exhausted, and with its capital in
// Europe, on the crisis's or the defender's continent, or across the Atlantic from either of them.
bool may_declare_interest(sys::state const& s, dcon::nation_id g, dcon::modifier_id crisis_continent,
	dcon::modifier_id defender_continent) {
	auto const& con = s.container;
	auto const& defs = s.province_definitions;
	if(!g || is_leader(s.crisis_state, g) || con.nation.is_at_war.get(g))
		return false;
	if(!(con.nation.war_exhaustion[g] < s.defines.crisis_interest_war_exhaustion_limit))
		return false;
	auto const c = continent_of(s, con.nation.capital[g]);
	if(!c)
		return false;
	if(c == defs.europe || c == crisis_continent || c == defender_continent)
		return true;
	auto const either_is = [&](dcon::modifier_id m) {
		return m && (crisis_continent == m || defender_continent == m);
	};
	return (c == defs.north_america && either_is(defs.south_america)) ||
		(c == defs.south_america && either_is(defs.north_america));
}

dcon::modifier_id crisis_continent(sys::state const& s) {
	auto const& con = s.container;
	auto const& cr = s.crisis_state;
	if(cr.type == 2)
		return cr.state && con.state_instance_is_valid(cr.state) ? continent_of(s, con.state_instance.capital[cr.state])
																 : dcon::modifier_id{};
	auto const provinces = con.abstract_state_membership_of_state(cr.colony);
	return cr.colony && !provinces.empty() ? continent_of(s, provinces[0]) : dcon::modifier_id{};
}

bool allied(sys::state const& s, dcon::nation_id a, dcon::nation_id b) {
	return a && b && are_allied(s, a, b);
}

// Participants run by the computer that merely declared interest take the side their rivalries,
// alliances and spheres point to.
void recruit_volunteers(sys::state& s) {
	auto& con = s.container;
	auto& cr = s.crisis_state;
	dcon::nation_id attacker_side;
	dcon::nation_id defender_side;
	if(cr.type == 3) {
		attacker_side = colonizer(s, cr.colony, 0);
		defender_side = colonizer(s, cr.colony, 1);
	} else {
		attacker_side = cr.liberation_tag ? con.national_identity_get_holder(cr.liberation_tag) : dcon::nation_id{};
		defender_side = crisis_state_owner(s);
	}
	auto const pa = cr.primary_attacker;
	auto const pd = cr.primary_defender;
	auto const rival_is = [&](dcon::nation_id n, dcon::nation_id r) { return r && con.nation.ai_rival[n] == r; };
	auto const in_sphere = [&](dcon::nation_id member, dcon::nation_id leader) {
		return member && con.nation.in_sphere_of[member] == leader;
	};
	for(auto& entry : cr.participants) {
		auto const n = entry.id;
		if(!n)
			break;
		if(!entry.merely_interested || con.nation.is_player_controlled.get(n))
			continue;
		bool const defends = rival_is(n, pa) || allied(s, n, pd) || rival_is(n, attacker_side) ||
			allied(s, n, defender_side) || in_sphere(defender_side, n);
		bool const attacks = !defends && (rival_is(n, pd) || allied(s, n, pa) || rival_is(n, defender_side) ||
												 allied(s, n, attacker_side) || in_sphere(attacker_side, n));
		if(!defends && !attacks)
			continue;
		entry.supports_attacker = attacks ? 1 : 0;
		entry.merely_interested = 0;
		notification::post(s, notification::message_type::crisis_voluntary_join, "msg_crisis_vol_join_title",
			[who = notification::identity_at_posting(s, n), attacks](sys::state& t, text::layout_base& w) {
				text::add_line_with_variable(
					t, w, attacks ? "msg_crisis_vol_join_1" : "msg_crisis_vol_join_2", text::variable::x, who);
			},
			n);
	}
}

void both_sides_found(sys::state& s) {
	auto& cr = s.crisis_state;
	cr.phase = 3;
	cr.asked_index = 0;
	auto& list = cr.participants;
	if(list.size() < 2)
		list.resize(crisis_participant_capacity);
	list[0] = sys::crisis_participant{cr.primary_attacker, {}, 1, 0};
	list[1] = sys::crisis_participant{cr.primary_defender, {}, 0, 0};

	auto const here = crisis_continent(s);
	auto const defender_continent = continent_of(s, s.container.nation.capital[cr.primary_defender]);
	// By index and by copy: the events fired here may run any effect.
	for(size_t i = 0; i < s.great_powers.size(); ++i) {
		auto const g = s.great_powers[i];
		if(!may_declare_interest(s, g.nation, here, defender_continent))
			continue;
		event::fire_fixed_event(s, s.national_definitions.on_crisis_declare_interest, g.nation.index(),
			event::slot_type::nation, g.nation, -1, event::slot_type::none);
	}
	recruit_volunteers(s);
}

// ---- Escalation

// The war the crisis becomes; none when no war row is free (the crisis tries again tomorrow).
dcon::war_id declare_crisis_war(sys::state& s) {
	auto& con = s.container;
	auto const& cr = s.crisis_state;
	auto const pa = cr.primary_attacker;
	auto const pd = cr.primary_defender;
	if(cr.type == 2) {
		auto const owner = crisis_state_owner(s);
		if(!owner || !pa)
			return {};
		auto const w = military::create_war(s, pa, owner, s.military_definitions.crisis_liberate,
			crisis_state_definition(s), cr.liberation_tag, dcon::nation_id{});
		if(w && owner != pd && pd) {
			military::add_to_war(s, w, pd, false, false);
			con.war.primary_defender[w] = pd;
		}
		return w;
	}
	auto const first = colonizer(s, cr.colony, 0);
	auto const second = colonizer(s, cr.colony, 1);
	if(!first || !second)
		return {};
	auto const cb = s.military_definitions.crisis_colony;
	auto const w = military::create_war(s, first, second, cb, cr.colony, dcon::national_identity_id{}, dcon::nation_id{});
	if(!w)
		return {};
	if(cb)
		military::add_wargoal(s, w, second, first, cb, cr.colony, dcon::national_identity_id{}, dcon::nation_id{});
	if(pd && pd != first && pd != second) {
		military::add_to_war(s, w, pd, false, false);
		con.war.primary_defender[w] = pd;
	}
	if(pa && pa != first && pa != second) {
		military::add_to_war(s, w, pa, true, false);
		con.war.primary_attacker[w] = pa;
	}
	return w;
}

void escalate(sys::state& s) {
	auto& con = s.container;
	auto const w = declare_crisis_war(s);
	if(!w)
		return;
	auto const& cr = s.crisis_state;
	for_each_listed(cr.participants, [&](sys::crisis_participant const& e) {
		if(!e.merely_interested && !is_leader(cr, e.id))
			military::add_to_war(s, w, e.id, e.supports_attacker != 0, false);
	});
	for_each_listed(cr.participants, [&](sys::crisis_participant const& e) {
		auto const& offer = e.joined_with_offer;
		if(!e.merely_interested && !is_leader(cr, e.id) && offer.wargoal_type)
			military::add_wargoal(s, w, e.id, offer.target, offer.wargoal_type, offer.wargoal_state, offer.wargoal_tag,
				offer.wargoal_secondary_nation);
	});
	// Great powers that would not take a side lose prestige, more so as the years pass.
	float const factor =
		float(s.current_date.to_raw_value()) * s.defines.crisis_did_not_take_side_prestige_factor_year / 365.0f +
		s.defines.crisis_did_not_take_side_prestige_factor_base;
	for_each_listed(cr.participants, [&](sys::crisis_participant const& e) {
		if(e.merely_interested)
			adjust_prestige(s, e.id, factor * prestige_score(s, e.id));
	});

	cleanup_crisis(s);
	con.war.is_crisis_war.set(w, true);
	if(s.military_definitions.great_wars_enabled && military::has_great_powers_on_both_sides(s, w)) {
		con.war.is_great.set(w, true);
		auto const it = s.key_lookup.find(std::string_view("great_war_name"));
		con.war.name[w] = it == s.key_lookup.end() ? dcon::text_key{} : *it;
	}
	s.crisis_state.war = w;
	notification::post(s, notification::message_type::crisis_becomes_war, "msg_crisis_escalates_title",
		[e = crisis_escalation_of(s, w)](sys::state& t, text::layout_base& l) { write_crisis_escalates_text(t, l, e); },
		s.local_player_nation);
}

void heat_up(sys::state& s) {
	auto& cr = s.crisis_state;
	int32_t all = 0;
	int32_t active = 0;
	for_each_listed(cr.participants, [&](sys::crisis_participant const& e) {
		++all;
		if(!e.merely_interested)
			++active;
	});
	// Nobody listed: nothing moves the temperature.
	if(all > 0)
		cr.temperature += s.defines.crisis_temperature_participant_factor * s.defines.crisis_temperature_increase *
			float(active) / float(all);
	if(cr.temperature < crisis_war_temperature)
		return;
	escalate(s);
}

} // namespace

crisis_escalation crisis_escalation_of(sys::state const& s, dcon::war_id w) {
	auto const& con = s.container;
	return crisis_escalation{ notification::identity_at_posting(s, con.war.primary_attacker[w]),
		notification::identity_at_posting(s, con.war.primary_defender[w]), military::war_name_key(s, w),
		con.war.over_tag[w], con.war.over_state[w] };
}

void write_crisis_escalates_text(sys::state& s, text::layout_base& w, crisis_escalation const& e) {
	text::substitution_map map;
	map.add(text::variable::order, std::string_view{});
	map.add(text::variable::first, adjective_of(s, e.attacker));
	map.add(text::variable::second, adjective_of(s, e.defender));
	map.add(text::variable::second_country, e.defender);
	// A goal over no identity (a colony) or no state names none.
	map.add(text::variable::third, e.target ? text::substitution{ e.target } : text::substitution{ std::string_view{} });
	map.add(text::variable::state, e.state ? text::substitution{ e.state } : text::substitution{ std::string_view{} });
	map.add(text::variable::country_adj, e.target ? s.container.national_identity.adjective[e.target] : dcon::text_key{});
	auto const name = text::resolve_string(s, e.name, map);
	text::add_line_with_variable(s, w, "msg_crisis_escalates_1", text::variable::x, std::string_view(name));
}

void update_crisis(sys::state& s) {
	auto& cr = s.crisis_state;
	if(s.great_powers.size() <= 2)
		return;
	if(cr.type != 0 && crisis_is_void(s))
		cleanup_crisis(s);

	if(cr.type == 0) {
		if(!cr.war)
			start_crisis(s);
		return;
	}
	if(cr.phase == 1) {
		if(!cr.primary_attacker)
			return;
		cr.phase = 2;
		if(!cr.primary_defender) {
			cr.asked_index = first_asked_index(s, cr.primary_attacker);
			ask_to_defend_in_crisis(s, great_power_at(s, cr.asked_index));
		} else {
			cr.asked_index = 0;
		}
	} else if(cr.phase == 2) {
		if(cr.primary_defender)
			both_sides_found(s);
	} else if(cr.phase == 3) {
		heat_up(s);
	}
}

void reject_crisis_participation(sys::state& s) {
	auto& cr = s.crisis_state;
	// A refusal that arrives when nobody is being asked (a late answer) changes nothing.
	if(cr.type == 0 || (cr.phase != 1 && cr.phase != 2))
		return;
	auto const count = s.great_powers.size();
	++cr.asked_index;
	// The bounds come first: past the end there is no great power to compare.
	if(cr.asked_index < count && is_leader(cr, great_power_at(s, cr.asked_index)))
		++cr.asked_index;
	bool const past_end = cr.asked_index >= count;

	if(cr.phase == 1) {
		if(!past_end) {
			ask_to_attack_in_crisis(s, great_power_at(s, cr.asked_index));
			return;
		}
		post_crisis_fizzle(s, "msg_crisis_fizzle_1");
		cleanup_crisis(s);
	} else if(cr.phase == 2) {
		if(!past_end) {
			ask_to_defend_in_crisis(s, great_power_at(s, cr.asked_index));
			return;
		}
		// Nobody defends: the attacker gets its goal without war.
		post_crisis_fizzle(s, "msg_crisis_fizzle_2");
		if(cr.type == 2) {
			auto const cb = s.military_definitions.crisis_liberate;
			auto const owner = crisis_state_owner(s);
			if(cb && cr.primary_attacker && owner)
				military::implement_war_goal(s, dcon::war_id{}, cb, cr.primary_attacker, owner, dcon::nation_id{},
					crisis_state_definition(s), cr.liberation_tag);
		} else if(cr.type == 3 && colonization_count(s, cr.colony) >= 2) {
			auto const cb = s.military_definitions.crisis_colony;
			auto const first = colonizer(s, cr.colony, 0);
			auto const second = colonizer(s, cr.colony, 1);
			if(cb && first && second)
				military::implement_war_goal(s, dcon::war_id{}, cb, first, second, dcon::nation_id{}, cr.colony,
					dcon::national_identity_id{});
		}
		cleanup_crisis(s);
	}
}

void cleanup_crisis(sys::state& s) {
	auto& cr = s.crisis_state;
	cr.type = 0;
	cr.phase = 0;
	cr.asked_index = 0;
	cr.last_crisis_end_date = s.current_date;
	for(auto& entry : cr.participants) {
		if(!entry.id)
			break;
		entry = sys::crisis_participant{};
	}
	cr.temperature = 0.0f;
	cr.primary_attacker = dcon::nation_id{};
	cr.primary_defender = dcon::nation_id{};
	cr.war = dcon::war_id{};
	cr.state = dcon::state_instance_id{};
	cr.liberation_tag = dcon::national_identity_id{};
	cr.colony = dcon::state_definition_id{};
}

void ask_to_defend_in_crisis(sys::state& s, dcon::nation_id gp) {
	if(!gp || s.container.nation.is_at_war.get(gp)) {
		reject_crisis_participation(s);
		return;
	}
	diplomatic_message::message m;
	m.from = s.crisis_state.type == 2 ? crisis_state_owner(s) : dcon::nation_id{};
	m.to = gp;
	m.kind = diplomatic_message::be_crisis_primary_defender;
	diplomatic_message::post(s, m);
}

void ask_to_attack_in_crisis(sys::state& s, dcon::nation_id gp) {
	if(!gp || s.container.nation.is_at_war.get(gp)) {
		reject_crisis_participation(s);
		return;
	}
	auto const tag = s.crisis_state.liberation_tag;
	diplomatic_message::message m;
	m.from = tag ? s.container.national_identity_get_holder(tag) : dcon::nation_id{};
	m.to = gp;
	m.kind = diplomatic_message::be_crisis_primary_attacker;
	diplomatic_message::post(s, m);
}

void add_as_primary_crisis_defender(sys::state& s, dcon::nation_id n) {
	auto& cr = s.crisis_state;
	// A late answer to a crisis that has moved on (or ended) must not name a leader.
	if(cr.type == 0 || cr.phase != 2 || !n)
		return;
	cr.primary_defender = n;
}

void add_as_primary_crisis_attacker(sys::state& s, dcon::nation_id n) {
	auto& cr = s.crisis_state;
	if(cr.type == 0 || cr.phase != 1 || !n)
		return;
	cr.primary_attacker = n;
}

void add_crisis_interest(sys::state& s, dcon::nation_id n) {
	auto& cr = s.crisis_state;
	if(!crisis_heating_up(s) || !n)
		return;
	bool listed = false;
	for_each_listed(cr.participants, [&](sys::crisis_participant const& e) { listed = listed || e.id == n; });
	if(listed)
		return;
	int32_t const at = first_empty_entry(cr.participants);
	if(at < 0)
		return;
	cr.participants[size_t(at)] = sys::crisis_participant{n, {}, 0, 1};
}

// ---- The goals at stake

int32_t num_crisis_wargoals(sys::state const& s) {
	auto const& cr = s.crisis_state;
	if(cr.type == 0)
		return 0;
	int32_t count = cr.type == 3 ? 2 : 1;
	for_each_listed(cr.participants, [&](sys::crisis_participant const& e) {
		if(e.joined_with_offer.wargoal_type)
			++count;
	});
	return count;
}

namespace {

// The participant entry holding the j-th participant goal (from 0); null when there are fewer.
sys::crisis_participant const* participant_goal(sys::state const& s, int32_t j) {
	for(auto const& e : s.crisis_state.participants) {
		if(!e.id)
			break;
		if(e.joined_with_offer.wargoal_type && j-- == 0)
			return &e;
	}
	return nullptr;
}

} // namespace

sys::full_wargoal get_crisis_wargoal(sys::state const& s, int32_t i) {
	auto const& cr = s.crisis_state;
	if(cr.type == 0 || i < 0)
		return {};
	int32_t const own = cr.type == 3 ? 2 : 1;
	if(i < own) {
		if(cr.type == 2)
			return sys::full_wargoal{cr.primary_attacker, crisis_state_owner(s), dcon::nation_id{}, cr.liberation_tag,
				crisis_state_definition(s), s.military_definitions.crisis_liberate};
		if(colonization_count(s, cr.colony) < 2)
			return {};
		auto const first = colonizer(s, cr.colony, 0);
		auto const second = colonizer(s, cr.colony, 1);
		return sys::full_wargoal{i == 0 ? first : second, i == 0 ? second : first, dcon::nation_id{},
			dcon::national_identity_id{}, cr.colony, s.military_definitions.crisis_colony};
	}
	auto const* e = participant_goal(s, i - own);
	if(!e)
		return {};
	auto const& offer = e->joined_with_offer;
	return sys::full_wargoal{e->id, offer.target, offer.wargoal_secondary_nation, offer.wargoal_tag, offer.wargoal_state,
		offer.wargoal_type};
}

bool crisis_wargoal_side(sys::state const& s, int32_t i) {
	auto const& cr = s.crisis_state;
	if(cr.type == 0 || i < 0)
		return false;
	if(i == 0)
		return true;
	int32_t const own = cr.type == 3 ? 2 : 1;
	if(i < own)
		return false;
	auto const* e = participant_goal(s, i - own);
	return e && e->supports_attacker != 0;
}

} // namespace nations

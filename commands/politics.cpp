// The political commands: elections, the ruling party, issues and reforms, westernising, movements,
// decisions and releasing nations.
#include "commands/politics.hpp"

#include "gamerules/ai/ai.hpp"
#include "gamerules/culture/reforms.hpp"
#include "gamerules/events/events.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "text/lines.hpp"
#include "gamerules/politics/politics.hpp"
#include "queries/modifier_values.hpp"
#include "gamerules/rebels/rebels.hpp"
#include "commands/command_table.hpp"
#include "platform/assertion.hpp"
#include "commands/player_switch.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "script/trigger/eval/evaluator.hpp"

#include <algorithm>

namespace command {

namespace {

// Each political command here is a trio: a can_ function that reads the state and answers whether
// the command may run, an execute_ function that changes the state, and a post:: function that
// packs the arguments into a record and queues it without touching the state itself. The executors
// assert that the sending nation exists but do not repeat the can_ test, so that test has to come
// first. Most of the rules live in the nations, politics, culture and rebel code; this layer adds
// the refusals for zero ids, the console switches and the order of the side effects. Executors
// that can set off events fire the delayed ones before they return.
bool election_running(sys::state const& s, dcon::nation_id n) noexcept {
	auto const ends = s.container.nation.election_ends[n];
	return ends && s.current_date < ends;
}

// The holder relation's id converts straight to the identity's id, so no further lookup is needed.
// A nation that holds no identity gives a zero id, which can_appoint_ruling_party tests for.
dcon::national_identity_id identity_of(sys::state const& s, dcon::nation_id n) noexcept {
	return dcon::national_identity_id(s.container.identity_holder_of_nation(n));
}

// The console switches that lift the rules hold for nations people play, on every machine alike.
bool switch_applies(sys::state const& s, dcon::nation_id n, uint8_t console_switch) noexcept {
	// The flag belongs to the nation's own data and is not a comparison with the local player, so
	// the answer does not depend on who asks.
	return console_switch != 0 && s.container.nation.is_player_controlled.get(n);
}

} // namespace

// ---- Release

bool can_release_and_make_vassal(sys::state const& s, dcon::nation_id source, national_identity_data const& d) {
	dcon::national_identity_id const identity = d.identity;
	// The order of the tests matters: both ids are known to be nonzero before the release rule is
	// asked about them.
	return source && identity && nations::can_release_as_vassal(s, source, identity);
}

// The steps depend on each other: the release comes first, then the search for the nation it
// produced, and the subject status, sphere, cores, infamy and prestige follow only when there is
// such a nation.
void execute_release_and_make_vassal(sys::state& s, dcon::nation_id source, national_identity_data const& d) {
	dcon::national_identity_id const identity = d.identity;
	ENGINE_ASSERT(s.container.nation_is_valid(source), "a command acts for an existing nation");
	auto& c = s.container;
	nations::release_nation(s, identity, source);
	// The new nation is found as the holder of the identity, so this has to be read after the
	// release; before it, the identity could have another holder or none.
	auto const released = c.identity_holder.nation[identity];
	// Without a free nation slot nothing was released, and nothing else happens.
	if(!released || released == source)
		return;
	nations::make_vassal(s, released, source);
	// A great power also takes its new subject into its sphere. Other nations skip this block and
	// get the subject alone.
	if(c.nation.is_great_power.get(source)) {
		auto rel = c.find_gp_relationship(released, source);
		// The pair may already have a relationship, which is then reused so that its other status
		// bits survive.
		if(!rel)
			rel = c.create_gp_relationship(released, source);
		// Creating the row can yield an empty id; the sphere is then left as it was, and the rest
		// of the release goes on.
		if(rel) {
			auto& status = c.gp_relationship.status[rel];
			// Only the level bits are replaced; the bits outside the mask keep their values. The
			// level and in_sphere_of below state the same fact twice and have to change together.
			status = uint8_t((status & ~nations::influence::level_mask) | nations::influence::level_in_sphere);
			c.nation.in_sphere_of[released] = source;
		}
	}
	// Works on the provinces the released nation owns, so it must come after the release has
	// handed them over.
	nations::remove_cores_in_owned_provinces(s, released, identity_of(s, source));
	// The sum is held at zero or above. With an infamy of 3 and a define of -5 the result is
	// max(0, -2), which is 0.
	c.nation.infamy[source] = std::max(0.0f, c.nation.infamy[source] + s.defines.release_nation_infamy);
	nations::adjust_prestige(s, source, s.defines.release_nation_prestige);
}

void post::release_and_make_vassal(sys::state& s, dcon::nation_id source, dcon::national_identity_id identity) {
	add_to_command_queue(s, make_record(command_type::release_and_make_vassal, source, national_identity_data{identity}));
}

bool can_release_and_play_as(sys::state const& s, dcon::nation_id source, national_identity_data const& d) {
	dcon::national_identity_id const identity = d.identity;
	// Playing as the released nation has the same conditions as making it a subject, so a change
	// to that rule affects both commands.
	return can_release_and_make_vassal(s, source, { identity });
}

// Shares the release step with the subject command but makes no subject, sets no sphere and
// changes neither infamy nor prestige. Instead the two nations trade their player control.
void execute_release_and_play_as(sys::state& s, dcon::nation_id source, national_identity_data const& d) {
	dcon::national_identity_id const identity = d.identity;
	ENGINE_ASSERT(s.container.nation_is_valid(source), "a command acts for an existing nation");
	auto& c = s.container;
	nations::release_nation(s, identity, source);
	auto const released = c.identity_holder.nation[identity];
	if(!released || released == source)
		return;
	nations::remove_cores_in_owned_provinces(s, released, identity_of(s, source));

	// Both flags are read before either is written, because the writes below exchange them. A
	// played source and an unplayed released nation (true, false) end up as (false, true).
	bool const source_played = c.nation.is_player_controlled.get(source);
	bool const released_played = c.nation.is_player_controlled.get(released);
	// The player's seat (name and network slot) moves with the nation.
	if(source_played)
		network::switch_player_nation(s, released, source);
	else if(released_played)
		network::switch_player_nation(s, source, released);
	c.nation.is_player_controlled.set(source, released_played);
	c.nation.is_player_controlled.set(released, source_played);
	// Each nation that is now played drops its computer player's plans.
	if(source_played)
		ai::remove_ai_data(s, released);
	if(released_played)
		ai::remove_ai_data(s, source);

	// The else is needed: after the first branch the local nation equals the released one, and a
	// second independent test would switch it straight back.
	if(s.local_player_nation == source)
		s.local_player_nation = released;
	else if(s.local_player_nation == released)
		s.local_player_nation = source;

	// Runs over what the released nation owns after the release, so that none of its provinces
	// stays marked as a colony.
	for(auto o : c.province_ownership_of_nation(released))
		c.province.is_colonial.set(dcon::province_id(o), false);
}

void post::release_and_play_as(sys::state& s, dcon::nation_id source, dcon::national_identity_id identity) {
	add_to_command_queue(s, make_record(command_type::release_and_play_as, source, national_identity_data{identity}));
}

// ---- Elections and parties

bool can_start_election(sys::state const& s, dcon::nation_id source) {
	auto const& c = s.container;
	if(!source)
		return false;
	// A nation may have no government type; it is tested before the type's flags are read, and
	// such a nation cannot hold an election.
	auto const gov = c.nation.government_type[source];
	return gov && c.government_type.has_elections.get(gov) && !election_running(s, source);
}

void execute_start_election(sys::state& s, dcon::nation_id source) {
	ENGINE_ASSERT(s.container.nation_is_valid(source), "a command acts for an existing nation");
	politics::start_election(s, source);
}

void post::start_election(sys::state& s, dcon::nation_id source) {
	add_to_command_queue(s, make_record(command_type::start_election, source));
}

bool can_appoint_ruling_party(sys::state const& s, dcon::nation_id source, political_party_data const& d) {
	dcon::political_party_id const party = d.party;
	auto const& c = s.container;
	// The party already in power is refused too, so an appointment is always a change of party.
	if(!source || !party || c.nation.ruling_party[source] == party)
		return false;
	// Only a party of the sender's own identity.
	auto const identity = identity_of(s, source);
	if(!identity)
		return false;
	// An identity's parties form one unbroken run of ids, so membership is a range test. With a
	// first index of 10 and a count of 4, indexes 10 to 13 pass and 14 is refused.
	auto const first = c.national_identity.political_party_first[identity];
	if(!first || party.index() < first.index() ||
		party.index() >= first.index() + int32_t(c.national_identity.political_party_count[identity]))
		return false;
	if(!politics::political_party_is_active(s, source, party))
		return false;
	auto const gov = c.nation.government_type[source];
	if(!gov || !c.government_type.can_appoint_ruling_party.get(gov))
		return false;
	// At least 365 days must lie between two appointments: after one on day 100, day 464 is
	// refused and day 465 passes. A nation with no recorded appointment has nothing to wait for.
	if(auto const last = c.nation.ruling_party_last_appointed[source]; last && s.current_date < last + 365)
		return false;
	if(election_running(s, source))
		return false;
	// The index becomes a shift count below, and a shift by 64 or more is undefined even for a
	// 64-bit value, so such an ideology is refused here.
	auto const ideology = c.political_party.ideology[party];
	if(!ideology || ideology.index() >= 64)
		return false;
	// Each ideology owns one bit of the government's mask: index 3 tests the bit worth 8.
	return ((c.government_type.ideologies_allowed[gov] >> uint32_t(ideology.index())) & 1u) != 0;
}

void execute_appoint_ruling_party(sys::state& s, dcon::nation_id source, political_party_data const& d) {
	dcon::political_party_id const party = d.party;
	ENGINE_ASSERT(s.container.nation_is_valid(source), "a command acts for an existing nation");
	politics::appoint_ruling_party(s, source, party);
}

void post::appoint_ruling_party(sys::state& s, dcon::nation_id source, dcon::political_party_id party) {
	add_to_command_queue(s, make_record(command_type::appoint_ruling_party, source, political_party_data{party}));
}

// ---- Movements

dcon::movement_id movement_to_suppress(sys::state const& s, dcon::nation_id source, dcon::issue_option_id option,
	dcon::national_identity_id identity) {
	if(!source)
		return dcon::movement_id{};
	// The option wins when both ids are given; the identity is then not looked at. With neither,
	// the result is an empty id, which callers treat as no movement.
	if(option)
		return rebel::get_movement_by_issue_option(s, source, option);
	if(identity)
		return rebel::get_movement_by_independence(s, source, identity);
	return dcon::movement_id{};
}

float suppression_cost(sys::state const& s, dcon::movement_id m) {
	auto const& c = s.container;
	float const radicalism = c.movement.radicalism[m];
	float cost = radicalism + 1.0f;
	float const factor = s.defines.population_suppression_factor;
	// Guards the division: with a factor of zero or less the base cost stands. With radicalism 4,
	// support 3000 and factor 1000, the base is 5 and the second formula gives 12, so the cost is
	// 12; with support 1000 it gives 4 and the cost stays 5.
	if(factor > 0.0f) {
		float const by_support = radicalism * c.movement.pop_support[m] / factor;
		if(by_support > cost)
			cost = by_support;
	}
	return cost;
}

bool can_suppress_movement(sys::state const& s, dcon::nation_id source, suppress_movement_data const& d) {
	dcon::issue_option_id const option = d.option;
	dcon::national_identity_id const identity = d.identity;
	// The same lookup is used by the executor, so the check and the charge concern the movement
	// found by the same two ids.
	auto const m = movement_to_suppress(s, source, option, identity);
	if(!m)
		return false;
	if(!s.container.nation.is_player_controlled.get(source))
		return true;
	// Written so that a cost that is not a number refuses.
	return s.container.nation.suppression_points[source] >= suppression_cost(s, m);
}

void execute_suppress_movement(sys::state& s, dcon::nation_id source, suppress_movement_data const& d) {
	dcon::issue_option_id const option = d.option;
	dcon::national_identity_id const identity = d.identity;
	ENGINE_ASSERT(s.container.nation_is_valid(source), "a command acts for an existing nation");
	auto const m = movement_to_suppress(s, source, option, identity);
	// The movement is looked up afresh, and if it is gone by now the command ends without charging
	// any points.
	if(!m)
		return;
	// The cost is taken before the suppression, while the movement still has the radicalism and
	// support it is priced by. Nothing holds the points at zero here, so a computer player's
	// balance can turn negative.
	s.container.nation.suppression_points[source] -= suppression_cost(s, m);
	rebel::suppress_movement(s, source, m);
}

void post::suppress_movement(sys::state& s, dcon::nation_id source, dcon::issue_option_id option, dcon::national_identity_id identity) {
	add_to_command_queue(s, make_record(command_type::suppress_movement, source, suppress_movement_data{option, identity}));
}

// ---- Westernising

bool can_civilize_nation(sys::state const& s, dcon::nation_id source) {
	if(!source)
		return false;
	// Progress is the nation's summed modifier, and 1.0 is the full amount: 0.75 refuses, 1.0
	// passes. A nation that is already civilized is refused whatever its progress.
	return nations::national_modifier(s, source, sys::national_mod_offsets::civilization_progress_modifier) >= 1.0f &&
		!s.container.nation.is_civilized.get(source);
}

void execute_civilize_nation(sys::state& s, dcon::nation_id source) {
	ENGINE_ASSERT(s.container.nation_is_valid(source), "a command acts for an existing nation");
	culture::make_civilized(s, source);
}

void post::civilize_nation(sys::state& s, dcon::nation_id source) {
	add_to_command_queue(s, make_record(command_type::civilize_nation, source));
}

// ---- Issues and reforms

bool can_enact_issue(sys::state const& s, dcon::nation_id source, issue_option_data const& d) {
	dcon::issue_option_id const option = d.option;
	auto const& c = s.container;
	if(!source || !option)
		return false;
	// The switch comes before the category and the reform rules, so with it on any nonzero option
	// is accepted for a played nation.
	if(switch_applies(s, source, s.console_cheats.always_allow_reforms))
		return true;
	auto const issue = c.issue_option.parent_issue[option];
	if(!issue)
		return false;
	// The stored type is a plain value and is cast to the category. Political and social issues
	// have their own rules; an issue of another category cannot be enacted by this command.
	switch(culture::issue_category(c.issue.issue_type[issue])) {
	case culture::issue_category::political:
		return politics::can_enact_political_reform(s, source, option);
	case culture::issue_category::social:
		return politics::can_enact_social_reform(s, source, option);
	default:
		return false;
	}
}

void execute_enact_issue(sys::state& s, dcon::nation_id source, issue_option_data const& d) {
	dcon::issue_option_id const option = d.option;
	ENGINE_ASSERT(s.container.nation_is_valid(source), "a command acts for an existing nation");
	culture::enact_issue_option(s, source, option);
	// Events held back while the option took effect are fired here, so they belong to this command
	// and not to a later step.
	event::fire_delayed_events(s);
}

void post::enact_issue(sys::state& s, dcon::nation_id source, dcon::issue_option_id option) {
	add_to_command_queue(s, make_record(command_type::enact_issue, source, issue_option_data{option}));
}

bool can_enact_reform(sys::state const& s, dcon::nation_id source, reform_option_data const& d) {
	dcon::reform_option_id const option = d.option;
	auto const& c = s.container;
	if(!source || !option)
		return false;
	if(switch_applies(s, source, s.console_cheats.always_allow_reforms))
		return true;
	auto const reform = c.reform_option.parent_reform[option];
	// Only the military category is singled out. All other reforms, including an option without a
	// parent, go to the economic rule, whereas can_enact_issue refuses an option without a parent.
	if(reform && culture::issue_category(c.reform.reform_type[reform]) == culture::issue_category::military)
		return politics::can_enact_military_reform(s, source, option);
	return politics::can_enact_economic_reform(s, source, option);
}

void execute_enact_reform(sys::state& s, dcon::nation_id source, reform_option_data const& d) {
	dcon::reform_option_id const option = d.option;
	ENGINE_ASSERT(s.container.nation_is_valid(source), "a command acts for an existing nation");
	culture::enact_reform_option(s, source, option);
	event::fire_delayed_events(s);
}

void post::enact_reform(sys::state& s, dcon::nation_id source, dcon::reform_option_id option) {
	add_to_command_queue(s, make_record(command_type::enact_reform, source, reform_option_data{option}));
}

// ---- Decisions

bool can_take_decision(sys::state const& s, dcon::nation_id source, decision_data const& payload) {
	dcon::decision_id const d = payload.d;
	auto const& c = s.container;
	if(!source || !d)
		return false;
	// Triggers and effects take plain indexes. The sending nation fills the first two slots, and
	// -1 leaves the third empty.
	int32_t const slot = source.index();
	// A decision without a trigger key passes that test. The two tests have separate switches:
	// lifting the display condition does not lift the allow condition.
	if(auto const potential = c.decision.potential[d];
		potential && !switch_applies(s, source, s.console_cheats.always_display_decisions) &&
		!trigger::evaluate(s, potential, slot, slot, -1))
		return false;
	if(auto const allow = c.decision.allow[d];
		allow && !switch_applies(s, source, s.console_cheats.always_allow_decisions) &&
		!trigger::evaluate(s, allow, slot, slot, -1))
		return false;
	return true;
}

void execute_take_decision(sys::state& s, dcon::nation_id source, decision_data const& payload) {
	dcon::decision_id const d = payload.d;
	ENGINE_ASSERT(s.container.nation_is_valid(source), "a command acts for an existing nation");
	auto const& c = s.container;
	auto const eff = c.decision.effect[d];
	int32_t const slot = source.index();
	// The random inputs come from the date, the decision and the nation, not from a generator, so
	// the same command on the same day repeats its outcome. Decision 5 taken by nation 3 gives 5 ^
	// 48, which is 53.
	uint32_t const first = s.current_date.to_raw_value();
	uint32_t const second = uint32_t(d.index()) ^ (uint32_t(source.index()) * 16u);
	// A decision may have no effect; the message is posted all the same.
	if(eff) {
		effect::execute(s, eff, slot, slot, -1, first, second);
		event::fire_delayed_events(s);
	}
	// The body names the nation and the decision; with an effect, it goes on with the description of
	// what ran, from the same slots and random values.
	notification::post(s, notification::message_type::decision, "msg_decision_title",
		[who = notification::identity_at_posting(s, source), name = c.decision.name[d], eff, slot, first, second](
			sys::state& st, text::layout_base& w) {
			text::add_line_with_two_variables(st, w, "msg_decision_1", text::variable::x, who, text::variable::y, name);
			if(!eff)
				return;
			text::add_key_name_line(st, w, "msg_decision_2");
			// The describer is an optional hook. It must receive exactly the slots and random
			// values the effect ran with, or the text could describe a different outcome.
			if(auto const describe = st.message_describers.effect)
				describe(st, w, eff, slot, slot, -1, first, second);
		},
		source);
}

void post::take_decision(sys::state& s, dcon::nation_id source, dcon::decision_id d) {
	// Whether the decision may be taken is not tested at this point; the record just carries the
	// decision's id.
	add_to_command_queue(s, make_record(command_type::take_decision, source, decision_data{d}));
}

} // namespace command

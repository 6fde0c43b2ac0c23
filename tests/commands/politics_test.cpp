// The political commands run through the dispatch on the small war world: nation 0 (identity 0)
// owns provinces 0-2 with its capital in 0; nation 5 (identity 5) owns nothing.
#include <gtest/gtest.h>
#include "core/network/network_state.hpp"

#include <limits>
#include <vector>

#include "gamerules/culture/reforms.hpp"
#include "gamerules/nations/nations.hpp"
#include "commands/politics.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "script/effect/codes.hpp"
#include "script/effect/store.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/store.hpp"
#include "tests/gamerules/military/war_world.hpp"

namespace commands_politics_test {

namespace {

using namespace war_test;
using cmd = command::command_type;

// Checks the political commands by asking their can_ functions and by sending whole records
// through execute_command, then reading back what changed in the world. Each test, and each pass
// of the release test, builds its own politics_world, so switches, dates and cores do not carry
// over. The constructor gives nations one shared government and sets up parties for two
// identities; run wraps a payload and sender into a record, and condition supplies constant
// triggers for the decision test. A refused record is recognised by unchanged state, which is why
// many tests pair a refusal with an accepted run of the same command.
struct politics_world : world {
	dcon::government_type_id government;
	dcon::political_party_id second_party;  // identity 0's other party
	dcon::political_party_id foreign_party; // identity 1's party

	politics_world() {
		auto& c = con();
		government = c.create_government_type();
		c.government_type.can_appoint_ruling_party.set(government, true);
		c.government_type.has_elections.set(government, true);
		// The allowed ideologies are a bit mask with one bit per ideology index: index 3 would
		// give 8. The cast comes before the shift so that an index of 31 or more does not overflow
		// an int.
		c.government_type.ideologies_allowed[government] = uint64_t(1) << ideology.index();
		// The order of these two calls matters: second_party has to follow the world's own party
		// directly, because an identity stores its parties as a first id and a count.
		second_party = c.create_political_party();
		foreign_party = c.create_political_party();
		for(auto p : {second_party, foreign_party})
			c.political_party.ideology[p] = ideology;
		// Identity 0: the first party and the second; identity 1: the foreign party.
		c.national_identity.political_party_first[dcon::national_identity_id::from_index(0)] = party;
		// A count of 2 covers party and the id after it. Were foreign_party created first, it
		// would fall into this range and count as identity 0's.
		c.national_identity.political_party_count[dcon::national_identity_id::from_index(0)] = 2;
		c.national_identity.political_party_first[dcon::national_identity_id::from_index(1)] = foreign_party;
		c.national_identity.political_party_count[dcon::national_identity_id::from_index(1)] = 1;
		for(int32_t n = 0; n < nation_count; ++n)
			c.nation.government_type[nation(n)] = government;
		// Runs after the objects above are created, so that arrays sized by their numbers have
		// room for them.
		dcon::size_all_arrays(state());
	}
	template<typename P>
	void run(cmd type, dcon::nation_id source, P const& payload) {
		// Nothing is returned, so a caller learns whether the command was accepted only from the
		// state afterwards.
		command::execute_command(state(), command::make_record(type, source, payload));
	}
	// For commands whose record needs only a sender, such as start_election and civilize_nation.
	void run(cmd type, dcon::nation_id source) {
		command::execute_command(state(), command::make_record(type, source));
	}
	// Commits a trigger of a single word with a fixed answer: always with the eq association
	// holds, with ne it fails. The no_payload bit says that no data words follow.
	dcon::trigger_key condition(bool holds) {
		auto const association = holds ? trigger::association_eq : trigger::association_ne;
		return sys::commit_trigger_data(state(), {uint16_t(trigger::codes::always | trigger::no_payload | association)});
	}
};

TEST(politics_commands, only_a_party_of_the_senders_own_identity_may_be_appointed_once_a_year) {
	politics_world w;
	auto& c = w.con();
	auto& n = c.nation;
	auto const today = w.state().current_date;

	w.run(cmd::appoint_ruling_party, nation(0), command::political_party_data{w.foreign_party});
	EXPECT_EQ(n.ruling_party[nation(0)], w.party); // another identity's party
	EXPECT_FALSE(command::can_appoint_ruling_party(w.state(), nation(0), { w.party })); // already ruling

	struct appointment_case {
		char const* what;
		int32_t days_since_last;
		bool election_running;
		bool allowed;
	};
	// The cases share one world. That works because the loop only asks and appoints nobody, and
	// because it sets both dates anew for each case.
	appointment_case const cases[] = {
		{"364 days after the last appointment", 364, false, false},
		{"365 days after", 365, false, true},
		{"during an election", 365, true, false},
	};
	for(auto const& k : cases) {
		n.ruling_party_last_appointed[nation(0)] = today + -k.days_since_last;
		// A default date stands for no election; an end 10 days ahead means one is still running.
		n.election_ends[nation(0)] = k.election_running ? today + 10 : sys::date{};
		EXPECT_EQ(command::can_appoint_ruling_party(w.state(), nation(0), { w.second_party }), k.allowed) << k.what;
	}

	// Clears what the last case left behind, so that the empty ideology mask is the only ground
	// for the next refusal.
	n.ruling_party_last_appointed[nation(0)] = sys::date{};
	n.election_ends[nation(0)] = sys::date{};
	c.government_type.ideologies_allowed[w.government] = 0;
	EXPECT_FALSE(command::can_appoint_ruling_party(w.state(), nation(0), { w.second_party })); // ideology not allowed
	// The same party passes once its bit is back, which ties the refusal above to the mask.
	c.government_type.ideologies_allowed[w.government] = uint64_t(1) << w.ideology.index();
	w.run(cmd::appoint_ruling_party, nation(0), command::political_party_data{w.second_party});
	EXPECT_EQ(n.ruling_party[nation(0)], w.second_party);
}

TEST(politics_commands, suppressing_a_movement_costs_its_radicalism_plus_one_or_its_weighted_support) {
	politics_world w;
	auto& c = w.con();
	auto const m = c.create_movement();
	c.movement_set_nation(m, nation(0));
	c.movement.associated_issue_option[m] = w.jingoism;
	c.movement.radicalism[m] = 0.0f;
	// The record names the issue option, not the movement, and carries no cost. It can therefore
	// be reused below while radicalism, support and points change, since the cost is worked out
	// afresh each time.
	auto const record = command::make_record(cmd::suppress_movement, nation(0),
		command::suppress_movement_data{w.jingoism, dcon::national_identity_id{}});
	// A reference into the nation's data, so the checks below see each payment without reading it
	// again.
	auto& points = c.nation.suppression_points[nation(0)];

	// A player pays out of its points: radicalism 0 still costs 1.
	c.nation.is_player_controlled.set(nation(0), true);
	// Half a point is less than the cost of 0 + 1, so the record is refused and nothing is taken.
	points = 0.5f;
	command::execute_command(w.state(), record);
	EXPECT_EQ(points, 0.5f);
	// Points exactly equal to the cost are enough, and leave 0.
	points = 1.0f;
	command::execute_command(w.state(), record);
	EXPECT_EQ(points, 0.0f);
	// One hit, not two: the refused attempt added no radicalism.
	EXPECT_EQ(c.movement.transient_radicalism[m], w.state().defines.suppression_radicalisation_hit);

	// radicalism 3 x support 2 / factor 1 = 6 beats 3 + 1; a computer player may go below zero.
	c.nation.is_player_controlled.set(nation(0), false);
	c.movement.radicalism[m] = 3.0f;
	c.movement.pop_support[m] = 2.0f;
	EXPECT_EQ(command::suppression_cost(w.state(), m), 6.0f);
	command::execute_command(w.state(), record);
	// The player's payment left 0 points, so 0 - 6 gives -6.
	EXPECT_EQ(points, -6.0f);

	// A cost that is not a number is never affordable for a player.
	c.nation.is_player_controlled.set(nation(0), true);
	// 100 points would cover either cost computed above, so the refusal can only come from the
	// NaN. Comparisons with NaN are false, so the check must be written such that a false
	// comparison refuses.
	points = 100.0f;
	c.movement.radicalism[m] = std::numeric_limits<float>::quiet_NaN();
	EXPECT_FALSE(command::can_perform_command(w.state(), record));
	// No movement for the option: nothing to suppress.
	EXPECT_FALSE(command::can_suppress_movement(w.state(), nation(1), { w.jingoism, dcon::national_identity_id{} }));
}

TEST(politics_commands, the_reform_switch_helps_player_controlled_senders_only) {
	politics_world w;
	auto& c = w.con();
	auto const issue = dcon::issue_id::from_index(0);
	c.issue.issue_type[issue] = uint8_t(culture::issue_category::political);
	// Links the option to its issue; enacting it fills the nation's slot for that issue, which is
	// read back below.
	c.issue_option.parent_issue[w.jingoism] = issue;
	c.nation.is_player_controlled.set(nation(0), true);

	EXPECT_FALSE(command::can_enact_issue(w.state(), nation(0), { w.jingoism })); // the rules refuse it here
	w.state().console_cheats.always_allow_reforms = 1;
	EXPECT_TRUE(command::can_enact_issue(w.state(), nation(0), { w.jingoism }));
	EXPECT_FALSE(command::can_enact_issue(w.state(), nation(1), { w.jingoism })); // run by the computer
	// Which nation is this machine's player does not matter.
	w.state().local_player_nation = nation(1);
	EXPECT_TRUE(command::can_enact_issue(w.state(), nation(0), { w.jingoism }));
	EXPECT_FALSE(command::can_enact_issue(w.state(), nation(1), { w.jingoism }));

	w.run(cmd::enact_issue, nation(0), command::issue_option_data{w.jingoism});
	EXPECT_EQ(c.nation.issues.get(nation(0), issue), w.jingoism);

	// Reforms likewise: an economic reform the rules refuse (no research points) passes for the player.
	auto const reform = c.create_reform();
	c.reform.reform_type[reform] = uint8_t(culture::issue_category::economic);
	auto const option = c.create_reform_option();
	c.reform_option.parent_reform[option] = reform;
	c.reform_option.technology_cost[option] = 100;
	// The reform and its option were created after the world sized its arrays, so this must run
	// again before the nation's slot for the new reform is used.
	dcon::size_all_arrays(w.state());
	// The switch is still on here, so this refusal shows again that it does not help a nation run
	// by the computer.
	auto const record = command::make_record(cmd::enact_reform, nation(1), command::reform_option_data{option});
	EXPECT_FALSE(command::can_perform_command(w.state(), record));
	// With the switch off even the player is refused, so the later success is owed to the switch
	// and not to the rules.
	w.state().console_cheats.always_allow_reforms = 0;
	EXPECT_FALSE(command::can_enact_reform(w.state(), nation(0), { option }));
	w.state().console_cheats.always_allow_reforms = 1;
	w.run(cmd::enact_reform, nation(0), command::reform_option_data{option});
	EXPECT_EQ(c.nation.reforms.get(nation(0), reform), option);
}

TEST(politics_commands, elections_and_westernising) {
	politics_world w;
	auto& c = w.con();
	auto& s = w.state();
	// An election that ends tomorrow still blocks a new one; one that ended yesterday does not.
	c.nation.election_ends[nation(0)] = s.current_date + 1;
	EXPECT_FALSE(command::can_start_election(s, nation(0)));
	c.nation.election_ends[nation(0)] = s.current_date + -1;
	w.run(cmd::start_election, nation(0));
	EXPECT_GT(c.nation.election_ends[nation(0)], s.current_date);
	c.government_type.has_elections.set(w.government, false);
	// Nation 1 has no election date set but shares the government, so it is the cleared
	// has_elections bit that refuses it.
	EXPECT_FALSE(command::can_start_election(s, nation(1)));

	// Refers straight to the stored modifier value, so the test can set the progress on either
	// side of the threshold: 0.99 is refused and 1.0 passes.
	auto& progress =
		c.nation.modifier_values.get(nation(2), dcon::national_modifier_value_key(uint8_t(sys::national_mod_offsets::civilization_progress_modifier)));
	progress = 0.99f;
	w.run(cmd::civilize_nation, nation(2));
	EXPECT_FALSE(c.nation.is_civilized.get(nation(2)));
	progress = 1.0f;
	w.run(cmd::civilize_nation, nation(2));
	EXPECT_TRUE(c.nation.is_civilized.get(nation(2)));
	// Progress is still 1.0; being civilized already is what refuses a second time.
	EXPECT_FALSE(command::can_civilize_nation(s, nation(2)));
}

TEST(politics_commands, a_decision_runs_its_effect_with_the_date_and_the_ids_as_random_values) {
	politics_world w;
	auto& c = w.con();
	auto& s = w.state();
	auto const marker = c.create_national_event();
	c.national_event.allow_multiple_instances.set(marker, true);
	// Takes index 0 so that the decision under test gets index 1. With index 0 its share of the
	// random value would be 0 and would not show.
	auto const d0 = c.create_decision();
	auto const d = c.create_decision(); // id 2: index 1
	// Three words: the effect code, the raw id of the event and the delay in days.
	c.decision.effect[d] = sys::commit_effect_data(s, {effect::country_event_this_nation, marker.value, 5});
	// The decision starts hidden but allowed, so the first refusals come from potential alone.
	c.decision.potential[d] = w.condition(false);
	c.decision.allow[d] = w.condition(true);
	(void)d0;

	auto const record = command::make_record(cmd::take_decision, nation(2), command::decision_data{d});
	EXPECT_FALSE(command::can_perform_command(s, record));
	// The switch that shows every decision applies to nations people play.
	s.console_cheats.always_display_decisions = 1;
	EXPECT_FALSE(command::can_perform_command(s, record));
	c.nation.is_player_controlled.set(nation(2), true);
	EXPECT_TRUE(command::can_perform_command(s, record));
	// Swaps the obstacle: the display switch gets past potential but not past allow, which needs
	// the second switch.
	c.decision.allow[d] = w.condition(false);
	EXPECT_FALSE(command::can_perform_command(s, record));
	s.console_cheats.always_allow_decisions = 1;
	EXPECT_TRUE(command::can_perform_command(s, record));

	command::execute_command(s, record);
	// The marker event, scheduled 5 days on, records the effect's slots and its random pair: the
	// date and (decision index) xor (nation index x 16) = 1 xor 32.
	ASSERT_EQ(s.scheduled_national_events.size(), 1u);
	auto const& r = s.scheduled_national_events[0];
	EXPECT_EQ(r.e, marker);
	EXPECT_EQ(r.n, nation(2));
	EXPECT_EQ(r.date, s.current_date + 5);
	// r_lo holds the raw date plus one, while r_hi holds its value as it is: 1 xor (2 x 16) = 33.
	EXPECT_EQ(r.r_lo - 1, s.current_date.to_raw_value());
	EXPECT_EQ(r.r_hi, 33u);
}

TEST(politics_commands, releasing_a_vassal_puts_it_in_a_great_powers_sphere_and_keeps_infamy_at_least_zero) {
	for(bool great_power : {true, false}) {
		politics_world w;
		auto& c = w.con();
		auto& s = w.state();
		auto const released_identity = dcon::national_identity_id::from_index(5);
		auto const own_identity = dcon::national_identity_id::from_index(0);
		(void)c.create_core(prov(2), released_identity);
		(void)c.create_core(prov(2), own_identity);
		c.nation.is_great_power.set(nation(0), great_power);
		c.nation.infamy[nation(0)] = 1.0f;
		// 1 + -5 would be -4, so the 0 expected below shows the clamp at work.
		s.defines.release_nation_infamy = -5.0f;

		// A core on the sender's capital forbids the release.
		auto const on_capital = c.create_core(prov(0), released_identity);
		EXPECT_FALSE(command::can_release_and_make_vassal(s, nation(0), { released_identity }));
		// With this core gone, province 2 is the only one released, and the sender keeps its
		// capital.
		c.delete_core(on_capital);

		w.run(cmd::release_and_make_vassal, nation(0), command::national_identity_data{released_identity});
		// Looked up after the run, since the release settles which nation holds the identity.
		auto const released = c.identity_holder.nation[released_identity];
		ASSERT_EQ(c.province_ownership.nation[prov(2)], released);
		EXPECT_EQ(c.overlord.ruler[released], nation(0));
		EXPECT_EQ(c.nation.infamy[nation(0)], 0.0f);
		EXPECT_FALSE(c.find_core(prov(2), own_identity)); // the sender's cores in the released land go
		// The released nation comes first in the key and the great power second.
		auto const rel = c.find_gp_relationship(released, nation(0));
		if(great_power) {
			ASSERT_TRUE(rel);
			// The status holds other bits beside the level, so the level is masked out before
			// comparing.
			EXPECT_EQ(c.gp_relationship.status[rel] & nations::influence::level_mask, nations::influence::level_in_sphere);
			EXPECT_EQ(c.nation.in_sphere_of[released], nation(0));
		} else {
			EXPECT_FALSE(rel);
			EXPECT_FALSE(c.nation.in_sphere_of[released]);
		}
	}
}

TEST(politics_commands, releasing_to_play_moves_the_player_to_the_new_nation) {
	politics_world w;
	auto& c = w.con();
	auto& s = w.state();
	auto const released_identity = dcon::national_identity_id::from_index(5);
	(void)c.create_core(prov(1), released_identity);
	(void)c.create_core(prov(2), released_identity);
	c.province.is_colonial.set(prov(2), true);
	// The sender is both under player control and this machine's own nation; the two are stored
	// apart, and both have to move.
	c.nation.is_player_controlled.set(nation(0), true);
	s.local_player_nation = nation(0);
	network::name_block name{};
	name[0] = 'A';
	s.network_data.player_names.insert_or_assign(nation(0), name);

	w.run(cmd::release_and_play_as, nation(0), command::national_identity_data{released_identity});
	auto const released = c.identity_holder.nation[released_identity];
	ASSERT_EQ(c.province_ownership.nation[prov(2)], released);
	EXPECT_TRUE(c.nation.is_player_controlled.get(released));
	EXPECT_FALSE(c.nation.is_player_controlled.get(nation(0)));
	EXPECT_EQ(s.local_player_nation, released);
	// Stops the test here if the entry is missing, because at would throw.
	ASSERT_TRUE(s.network_data.player_names.count(released));
	EXPECT_EQ(s.network_data.player_names.at(released), name); // the player's name goes along
	EXPECT_FALSE(c.province.is_colonial.get(prov(2)));
	EXPECT_FALSE(c.overlord.ruler[released]); // released free, not as a vassal
}

} // namespace

} // namespace commands_politics_test

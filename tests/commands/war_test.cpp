// The war commands through their records: fabrication, declaration, war goals, intervention, full
// tables and hostile payloads.
#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <vector>

#include "core/definitions/cb_flags.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/nations/nations.hpp"
#include "queries/demographics.hpp"
#include "commands/command_table.hpp"
#include "commands/war.hpp"
#include "tests/gamerules/military/war_world.hpp"

namespace commands_war_test {

namespace {

using namespace war_test;
using military::war_role;
namespace cbf = military::cb_flag;

// Builds a declaration for the dispatch to check and run. With the default empty state id and
// allies off, a test names just the two nations and the cb; the flag travels as a 0 or 1 byte, not
// as a bool.
command::command_record declare_record(int32_t source, int32_t target, dcon::cb_type_id cb,
	dcon::state_definition_id state = {}, bool allies = false) {
	command::declare_war_data p;
	p.target = nation(target);
	p.state = state;
	p.cb = cb;
	p.call_allies = allies ? 1 : 0;
	return command::make_record(command::command_type::declare_war, nation(source), p);
}

// The war goal counterpart of declare_record. It names the war as well, because the same two
// nations are not enough to tell the dispatch which war the goal belongs to.
command::command_record goal_record(int32_t source, dcon::war_id war, int32_t target, dcon::cb_type_id cb,
	dcon::state_definition_id state = {}) {
	command::add_war_goal_data p;
	p.target = nation(target);
	p.state = state;
	p.war = war;
	p.cb = cb;
	return command::make_record(command::command_type::add_war_goal, nation(source), p);
}

// The side byte is 1 for the attackers and 0 for the defenders. Other values are refused, which
// the hostile records test checks with side 2.
command::command_record intervene_record(int32_t source, dcon::war_id war, bool attackers) {
	command::intervene_in_war_data p;
	p.war = war;
	p.side = attackers ? 1 : 0;
	return command::make_record(command::command_type::intervene_in_war, nation(source), p);
}

// Puts a finished casus belli straight into the holder's list, skipping fabrication and the daily
// rules. Target and type go in as raw id values, so the entry matches a declaration with this very
// target and this very type.
void hold_cb(world& w, int32_t holder, int32_t target, dcon::cb_type_id cb) {
	military::available_cb entry;
	entry.target = nation(target).value;
	entry.cb_type = cb.value;
	(void)w.con().nation.available_cbs.push_back(nation(holder), entry);
}

// Makes a pop of 1000 people whose militancy can be watched. Its province decides whose pop it is:
// provinces 0 and 1 belong to nation 0, which the truce test relies on.
dcon::pop_id add_pop(world& w, int32_t province, float militancy) {
	auto& c = w.con();
	auto const pop = c.create_pop();
	c.pop_set_province(pop, prov(province));
	c.pop.size[pop] = 1000.0f;
	c.pop.militancy[pop] = militancy;
	return pop;
}

// A pair without a relation row reads as 0, so a test that expects 0 passes whether the row was
// never made or was left at zero.
float relation(world& w, int32_t a, int32_t b) {
	auto const rel = w.con().find_diplomatic_relation(nation(a), nation(b));
	return rel ? w.con().diplomatic_relation.value[rel] : 0.0f;
}

// A fabricated casus belli, completed by the daily rules, then used to declare war during a truce.
TEST(war_commands, fabricate_then_declare_during_a_truce) {
	// The numbers set here are chosen so that each cost shows up separately at the end: the points
	// drop by 1 and then by 2, while the infamy, prestige and militancy come from a define times
	// the matching factor of the cb type.
	world w;
	auto& s = w.state();
	auto& c = w.con();
	s.defines.make_cb_diplomatic_cost = 1.0f;
	s.defines.declarewar_diplomatic_cost = 2.0f;
	s.defines.declarewar_relation_on_accept = -100.0f;
	s.defines.breaktruce_infamy_demand_state = 4.0f;
	s.defines.breaktruce_prestige_demand_state = -20.0f;
	s.defines.breaktruce_militancy_demand_state = 2.0f;
	// The infamy checked at the end is exactly the starting 1 plus 6 for the truce, so a
	// fabrication that got discovered and charged infamy on the way would break that check.
	s.defines.cb_detection_chance_base = -1.0f;
	c.cb_type.break_truce_infamy_factor[w.conquest] = 1.5f;
	c.cb_type.break_truce_prestige_factor[w.conquest] = 0.5f;
	c.cb_type.break_truce_militancy_factor[w.conquest] = 1.0f;
	// With no speed the daily rules add nothing to the progress, so the value written by hand
	// below decides when the fabrication is complete.
	c.cb_type.construction_speed[w.conquest] = 0.0f;
	w.player_run({0, 1}); // the war's one goal is the declarer's: no computer adds its own
	c.nation.diplomatic_points[nation(0)] = 5.0f;
	c.nation.prestige[nation(0)] = 30.0f;
	c.nation.infamy[nation(0)] = 1.0f;
	c.nation.constructing_cb_progress[nation(0)] = 7.0f; // left over: fabricating keeps it
	// One pop sits close enough to the top to hit the cap (9 + 2 gives 10, not 11), one shows the
	// full step (3 to 5), and one abroad must not move.
	auto const own_high = add_pop(w, 0, 9.0f);
	auto const own_low = add_pop(w, 1, 3.0f);
	auto const foreign = add_pop(w, 4, 3.0f);

	command::fabricate_cb_data fab;
	fab.target = nation(1);
	fab.cb = w.conquest;
	auto const fabricate = command::make_record(command::command_type::fabricate_cb, nation(0), fab);
	ASSERT_TRUE(command::can_perform_command(s, fabricate));
	command::execute_command(s, fabricate);
	EXPECT_EQ(c.nation.constructing_cb_target[nation(0)], nation(1));
	EXPECT_EQ(c.nation.constructing_cb_type[nation(0)], w.conquest);
	EXPECT_FLOAT_EQ(c.nation.constructing_cb_progress[nation(0)], 7.0f);
	EXPECT_FLOAT_EQ(c.nation.diplomatic_points[nation(0)], 4.0f);
	// A second fabrication while one runs is refused.
	EXPECT_FALSE(command::can_perform_command(s, fabricate));

	// Without the finished casus belli the declaration is refused.
	auto const declare = declare_record(0, 1, w.conquest, definition(2));
	EXPECT_FALSE(command::can_perform_command(s, declare));

	// Progress of 100 counts as complete. One pass of update_cbs then moves the casus belli into
	// the list of held ones and clears the type under construction, which frees the nation to
	// fabricate again.
	c.nation.constructing_cb_progress[nation(0)] = 100.0f;
	military::update_cbs(s);
	ASSERT_EQ(c.nation.available_cbs.size(nation(0)), 1u);
	EXPECT_FALSE(c.nation.constructing_cb_type[nation(0)]);

	// The truce has to come after the fabrication, since fabricating against a nation under truce
	// is refused. Declaring is still allowed, at the price of the penalties checked below.
	military::set_truce(s, nation(0), nation(1), 100);
	ASSERT_TRUE(command::can_perform_command(s, declare));
	command::execute_command(s, declare);

	auto const war = military::find_war_between(s, nation(0), nation(1));
	ASSERT_TRUE(war);
	EXPECT_EQ(military::get_role(s, war, nation(0)), war_role::attacker);
	EXPECT_EQ(military::get_role(s, war, nation(1)), war_role::defender);
	auto const goals = c.wargoals_attached_of_war(war);
	// The size must be asserted before the first element is read. One goal is expected because
	// both nations are run by players, so the one found is the goal named in the record.
	ASSERT_EQ(goals.size(), 1u);
	// The raw value of the list element is rewrapped as a war goal id to index the goal's own
	// columns.
	auto const g = dcon::wargoal_id(goals[0].value);
	EXPECT_EQ(c.wargoal.added_by[g], nation(0));
	EXPECT_EQ(c.wargoal.target_nation[g], nation(1));
	EXPECT_EQ(c.wargoal.type[g], w.conquest);
	EXPECT_EQ(c.wargoal.associated_state[g], definition(2));
	// 5 - 1 (fabrication) - 2 (declaration)
	EXPECT_FLOAT_EQ(c.nation.diplomatic_points[nation(0)], 2.0f);
	// The two nations started without any relation value, so the whole change of -100 is what
	// remains.
	EXPECT_FLOAT_EQ(relation(w, 0, 1), -100.0f);
	// Truce break: infamy 4 x 1.5, prestige -20 x 0.5, militancy 2 x 1 capped at 10 on own pops only.
	EXPECT_FLOAT_EQ(c.nation.infamy[nation(0)], 1.0f + 6.0f);
	// 30 held, plus -20 x 0.5 = -10 for the broken truce, leaves 20.
	EXPECT_FLOAT_EQ(c.nation.prestige[nation(0)], 20.0f);
	EXPECT_FLOAT_EQ(c.pop.militancy[own_high], 10.0f);
	EXPECT_FLOAT_EQ(c.pop.militancy[own_low], 5.0f);
	EXPECT_FLOAT_EQ(c.pop.militancy[foreign], 3.0f);
	// Declaring uses up the held casus belli, so the same entry cannot justify a second war.
	EXPECT_EQ(c.nation.available_cbs.size(nation(0)), 0u);
}

// Cancelling has to reset the progress too, because starting a fabrication keeps whatever progress
// is there. Left at 40, the next fabrication would begin with 40 already done.
TEST(war_commands, cancelling_a_fabrication_clears_it_whole) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	auto const cancel = command::make_record(command::command_type::cancel_cb_fabrication, nation(0));
	EXPECT_FALSE(command::can_perform_command(s, cancel)); // nothing to cancel
	// The fields are written directly rather than through a fabricate command, so that all four
	// hold something other than their cleared value, the discovered flag included.
	c.nation.constructing_cb_target[nation(0)] = nation(1);
	c.nation.constructing_cb_type[nation(0)] = w.conquest;
	c.nation.constructing_cb_progress[nation(0)] = 40.0f;
	c.nation.constructing_cb_is_discovered.set(nation(0), true);
	command::execute_command(s, cancel);
	EXPECT_FALSE(c.nation.constructing_cb_target[nation(0)]);
	EXPECT_FALSE(c.nation.constructing_cb_type[nation(0)]);
	EXPECT_FLOAT_EQ(c.nation.constructing_cb_progress[nation(0)], 0.0f);
	EXPECT_FALSE(c.nation.constructing_cb_is_discovered.get(nation(0)));
}

// Runs in two parts: a table of cases that depend on the nations and the cb flags, then a series
// on one world where a condition is set, checked and taken back.
TEST(war_commands, fabrication_refusals) {
	struct row {
		char const* what;
		int32_t source, target;
		bool always_cb, not_constructible;
		bool valid;
	};
	// Nation 3 is the subject of nation 2. The last two rows differ in the target alone and show
	// that a subject may fabricate against its overlord but against nobody else.
	row const rows[] = {
		{ "plain case", 0, 1, false, false, true },
		{ "itself", 0, 0, false, false, false },
		{ "an always-usable type", 0, 1, true, false, false },
		{ "a type that cannot be fabricated", 0, 1, false, true, false },
		{ "a subject against another than its overlord", 3, 1, false, false, false },
		{ "a subject against its overlord", 3, 2, false, false, true },
	};
	for(auto const& r : rows) {
		// A new world for each row keeps the cb type added for one case, and the state it leaves,
		// out of the next.
		world w;
		// The demand-state flag is common to all rows; the row's two switches add the flags that
		// should cause the refusal.
		auto const cb = w.add_cb(cbf::po_demand_state | (r.always_cb ? cbf::always : 0u) |
			(r.not_constructible ? cbf::is_not_constructing_cb : 0u));
		EXPECT_EQ(command::can_fabricate_cb(w.state(), nation(r.source), { nation(r.target), cb }), r.valid) << r.what;
	}
	// The sphere leader, a player without points, enemies and a truce are refused.
	world w;
	auto& s = w.state();
	auto& c = w.con();
	c.nation.in_sphere_of[nation(1)] = nation(0);
	EXPECT_FALSE(command::can_fabricate_cb(s, nation(0), { nation(1), w.conquest }));
	// The sphere is cleared again so that the next refusal can come from the missing points alone.
	c.nation.in_sphere_of[nation(1)] = dcon::nation_id{};
	c.nation.is_player_controlled.set(nation(0), true);
	// Half a point below the cost, whatever the cost is set to, so the test does not depend on the
	// default.
	c.nation.diplomatic_points[nation(0)] = s.defines.make_cb_diplomatic_cost - 0.5f;
	EXPECT_FALSE(command::can_fabricate_cb(s, nation(0), { nation(1), w.conquest }));
	c.nation.is_player_controlled.set(nation(0), false);
	EXPECT_TRUE(command::can_fabricate_cb(s, nation(0), { nation(1), w.conquest })); // a computer player pays anyway
	// The truce comes last because nothing here lifts it again. The check just before it passed,
	// so the truce is the one thing that turns the answer to no.
	military::set_truce(s, nation(0), nation(1), 10);
	EXPECT_FALSE(command::can_fabricate_cb(s, nation(0), { nation(1), w.conquest }));
}

// A declaration needs the cb held against that very target, or a type that is always usable.
TEST(war_commands, declaration_needs_a_held_or_always_usable_cb) {
	// A row with nothing held and a row with the wrong thing held are both needed: a rule that
	// asked for any entry at all, or that compared just the target or just the type, would pass
	// some of these and fail others.
	struct row {
		char const* what;
		int32_t held_target; // -1: nothing held
		bool held_conquest;  // else another type is held
		bool use_plain;      // declare with the always-usable type
		bool valid;
	};
	row const rows[] = {
		{ "nothing held", -1, true, false, false },
		{ "held against the target", 1, true, false, true },
		{ "held against another nation", 4, true, false, false },
		{ "another type held against the target", 1, false, false, false },
		{ "an always-usable type", -1, true, true, true },
	};
	// Nobody holds anything in a new world, so the held casus belli of a row is at most the one
	// added here.
	for(auto const& r : rows) {
		world w;
		if(r.held_target >= 0)
			hold_cb(w, 0, r.held_target, r.held_conquest ? w.conquest : w.annex);
		auto const rec = declare_record(0, 1, r.use_plain ? w.plain : w.conquest);
		EXPECT_EQ(command::can_perform_command(w.state(), rec), r.valid) << r.what;
	}
}

// The target to examine is the overlord when the named target is a subject. Most cases therefore
// name nation 3 and change something about its overlord, nation 2, while nation 3 itself stays as
// it was.
TEST(war_commands, declaration_refusals_look_at_the_real_target) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	// The plain type is always usable, so a refusal from this helper is never due to a missing
	// casus belli.
	auto can = [&](int32_t source, int32_t target) {
		return command::can_declare_war(s, nation(source), { .target = nation(target), .state = {}, .tag = {},
			.secondary = {}, .cb = w.plain });
	};
	// The starting case must be allowed; without it the refusals below could all stem from
	// something unrelated in the setup.
	EXPECT_TRUE(can(0, 3));
	EXPECT_FALSE(can(0, 0));
	EXPECT_FALSE(can(2, 3)); // nation 3 is 2's subject: 2 would declare on itself
	EXPECT_FALSE(can(0, 5)); // owns nothing
	EXPECT_FALSE(can(3, 0)); // a subject declares only on its overlord
	// Allied with the overlord of the target: refused, although not allied with the target.
	auto const rel = c.create_diplomatic_relation(nation(0), nation(2));
	// The alliance is switched on, checked and switched off again, so it cannot hide the effect of
	// the sphere tested next.
	c.diplomatic_relation.are_allied.set(rel, true);
	EXPECT_FALSE(can(0, 3));
	c.diplomatic_relation.are_allied.set(rel, false);
	// The sphere leader of the overlord.
	c.nation.in_sphere_of[nation(2)] = nation(0);
	EXPECT_FALSE(can(0, 3));
	c.nation.in_sphere_of[nation(2)] = dcon::nation_id{};
	// Already at war with the overlord.
	ASSERT_TRUE(military::create_war(s, nation(0), nation(2), w.plain, {}, {}, {}));
	// This war stays in the world, so nation 0 is of no more use for a clean case and the points
	// check moves on to nation 4.
	EXPECT_FALSE(can(0, 3));
	// A player without the points.
	c.nation.is_player_controlled.set(nation(4), true);
	// The cost lies above 1.5 and no higher than 2 here: 1.5 is refused and 2.0 is accepted, so
	// holding exactly the cost would be enough if it is 2.
	c.nation.diplomatic_points[nation(4)] = 1.5f;
	EXPECT_FALSE(can(4, 1));
	c.nation.diplomatic_points[nation(4)] = 2.0f;
	EXPECT_TRUE(can(4, 1));
}

TEST(war_commands, a_declaration_on_a_subject_fights_its_overlord_and_calls_allies_on_request) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	c.nation.is_player_controlled.set(nation(4), true); // the ally answers a call as a player: it waits
	auto const rel = c.create_diplomatic_relation(nation(0), nation(4));
	c.diplomatic_relation.are_allied.set(rel, true);
	// Nation 3 is named in the record, yet the war is looked up between nations 0 and 2, because
	// the overlord takes the subject's place as primary defender and the subject joins on the same
	// side.
	command::execute_command(s, declare_record(0, 3, w.plain, {}, true));
	auto const war = military::find_war_between(s, nation(0), nation(2));
	ASSERT_TRUE(war);
	EXPECT_EQ(c.war.primary_defender[war], nation(2));
	EXPECT_EQ(military::get_role(s, war, nation(3)), war_role::defender);
	// Counting instead of stopping at the first match also catches a second call sent to the same
	// ally.
	int32_t calls = 0;
	for(auto const& m : s.pending_diplomatic_messages)
		if(m.kind == diplomatic_message::type::call_ally_request && m.from == nation(0) && m.to == nation(4))
			++calls;
	EXPECT_EQ(calls, 1);
}

// With any table the war needs full, the declaration changes nothing at all.
TEST(war_commands, full_tables_leave_a_declaration_undone) {
	// A declaration adds a row to three tables: the war itself, its participants and its first
	// goal. Each round leaves one of them without the room needed.
	enum class full { wars, participants, goals };
	for(auto const which : { full::wars, full::participants, full::goals }) {
		world w;
		auto& s = w.state();
		auto& c = w.con();
		s.defines.breaktruce_infamy_demand_state = 4.0f;
		c.nation.diplomatic_points[nation(0)] = 5.0f;
		c.nation.infamy[nation(0)] = 1.0f;
		hold_cb(w, 0, 1, w.conquest);
		// With a truce in place and a held casus belli, a declaration that went ahead would spend
		// points, use up the entry and could add penalties. Each of these is compared with its
		// starting value afterwards.
		military::set_truce(s, nation(0), nation(1), 100);
		auto const pop = add_pop(w, 0, 3.0f);
		if(which == full::wars) {
			// The create call returns an empty id once the table is full, which ends the loop.
			while(c.create_war()) {
			}
		} else if(which == full::participants) {
			// One free place remains. A war needs two, attacker and defender, so this catches a
			// declaration that adds the first side before it finds no place for the second.
			ASSERT_TRUE(c.war_participant_resize(dcon::detail::war_participant_kind::capacity - 1));
		} else {
			while(c.create_wargoal()) {
			}
		}
		// Counted after the filling, because in the first round the table already holds the wars
		// created there.
		auto const wars_before = c.war_size();
		auto const rec = declare_record(0, 1, w.conquest, definition(2));
		// A full table is no reason for the check to refuse, so the execution itself must find the
		// lack of room before it changes anything.
		ASSERT_TRUE(command::can_perform_command(s, rec));
		command::execute_command(s, rec);
		EXPECT_EQ(c.war_size(), wars_before) << int(which);
		EXPECT_FALSE(c.nation.is_at_war.get(nation(0))) << int(which);
		EXPECT_FLOAT_EQ(c.nation.diplomatic_points[nation(0)], 5.0f) << int(which);
		EXPECT_FLOAT_EQ(c.nation.infamy[nation(0)], 1.0f) << int(which);
		EXPECT_FLOAT_EQ(c.pop.militancy[pop], 3.0f) << int(which);
		EXPECT_FLOAT_EQ(relation(w, 0, 1), 0.0f) << int(which);
		// The casus belli is still held, so the nation can try again once there is room.
		EXPECT_EQ(c.nation.available_cbs.size(nation(0)), 1u) << int(which);
	}
}

// A running war with nation 0 attacking nation 1 over one plain goal. Nation 0 has 3 points, and
// the costs are fixed so that the results can be worked out by hand.
struct goal_world : world {
	dcon::war_id war;
	goal_world() {
		auto& s = state();
		auto& c = con();
		player_run({0, 1}); // before the war, so that no computer adds goals, points or relations
		war = military::create_war(s, nation(0), nation(1), plain, {}, {}, {});
		// Written after the war is created, so the tests start from exactly 3 points whatever
		// happened before.
		c.nation.diplomatic_points[nation(0)] = 3.0f;
		s.defines.addwargoal_diplomatic_cost = 1.0f;
		s.defines.addwargoal_relation_on_accept = -50.0f;
		// The requirement is a share of the population: 0.05 means 50 of 1000. The modifier of 0.5
		// lowers it to 0.025, or 25 of 1000, in a great war.
		s.defines.wargoal_jingoism_requirement = 0.05f;
		s.defines.gw_wargoal_jingoism_requirement_mod = 0.5f;
		s.defines.infamy_demand_state = 5.0f;
		c.cb_type.badboy_factor[conquest] = 2.0f;
	}
	// Writes the two demographic figures of nation 0 directly, with no pops behind them. They hold
	// as long as nothing recomputes the demographics, so call it right before the check or command
	// under test.
	void set_jingoism(float supporters, float total) {
		auto& c = con();
		auto const key = demographics::to_key(state(), world::jingoism);
		// A failed assertion here leaves this method and not the calling test, which goes on with
		// the old figures although the failure is recorded.
		ASSERT_LE(key.value, c.nation.demographics.key_count());
		c.nation.demographics.get(nation(0), demographics::key(demographics::total)) = total;
		c.nation.demographics.get(nation(0), key) = supporters;
	}
};

// An unheld cb needs the jingoism share (halved in a great war); a held one does not.
TEST(war_commands, war_goals_need_a_held_cb_or_jingoism) {
	struct row {
		char const* what;
		float supporters, total;
		bool great, held;
		bool valid;
	};
	// 40 of 1000 is 0.04: too little against 0.05, enough against the halved 0.025. 50 of 1000
	// meets the requirement exactly and passes. With a total of zero there is no share to compute,
	// and the answer must be no.
	row const rows[] = {
		{ "share below the requirement", 40.0f, 1000.0f, false, false, false },
		{ "share at the requirement", 50.0f, 1000.0f, false, false, true },
		{ "share below, but a great war halves it", 40.0f, 1000.0f, true, false, true },
		{ "no population", 0.0f, 0.0f, false, false, false },
		{ "held cb, no jingoism", 0.0f, 1000.0f, false, true, true },
	};
	for(auto const& r : rows) {
		goal_world w;
		w.set_jingoism(r.supporters, r.total);
		w.con().war.is_great.set(w.war, r.great);
		// Held against nation 1, the target of the goal, which makes the share irrelevant.
		if(r.held)
			hold_cb(w, 0, 1, w.conquest);
		EXPECT_EQ(command::can_perform_command(w.state(), goal_record(0, w.war, 1, w.conquest, definition(2))), r.valid)
			<< r.what;
	}
}

// The share is 100 of 1000, or 0.1, and no casus belli is held, so the goal is allowed but
// unjustified. It costs 1 of the 3 points, 50 relation and infamy.
TEST(war_commands, adding_a_war_goal_pays_points_relations_and_infamy) {
	goal_world w;
	auto& s = w.state();
	auto& c = w.con();
	w.set_jingoism(100.0f, 1000.0f);
	command::execute_command(s, goal_record(0, w.war, 1, w.conquest, definition(2)));
	EXPECT_FLOAT_EQ(c.nation.diplomatic_points[nation(0)], 2.0f);
	EXPECT_FLOAT_EQ(relation(w, 0, 1), -50.0f);
	EXPECT_FLOAT_EQ(c.nation.infamy[nation(0)], 10.0f); // 5 x badboy factor 2, unjustified
	// The war already carries the plain goal it was declared with, so the new one is searched for
	// by type and state instead of by position.
	bool found = false;
	for(auto g : c.wargoals_attached_of_war(w.war))
		found = found || (c.wargoal.type[g] == w.conquest && c.wargoal.associated_state[g] == definition(2));
	EXPECT_TRUE(found);
	// The same goal again is redundant.
	EXPECT_FALSE(command::can_perform_command(s, goal_record(0, w.war, 1, w.conquest, definition(2))));
}

TEST(war_commands, war_goal_refusals_and_the_console_switch) {
	goal_world w;
	auto& s = w.state();
	auto& c = w.con();
	// Enough jingoism for any unheld type, so the refusals below must have another cause.
	w.set_jingoism(100.0f, 1000.0f);
	// Nation 4 joins the attackers and so stands beside nation 0, which makes it an invalid target
	// although it takes part in the war.
	military::add_to_war(s, w.war, nation(4), true, false);
	EXPECT_FALSE(command::can_add_war_goal(s, nation(0), { .target = nation(4), .state = {}, .tag = {},
		.secondary = {}, .war = w.war, .cb = w.conquest })); // same side
	EXPECT_FALSE(command::can_add_war_goal(s, nation(0), { .target = nation(2), .state = {}, .tag = {},
		.secondary = {}, .war = w.war, .cb = w.conquest })); // not in the war
	// The cb type is refused here because it cannot be fabricated. The same type is used again at
	// the end, where the console switch lets it through.
	auto const unconstructible = w.add_cb(cbf::po_demand_state | cbf::is_not_constructing_cb);
	EXPECT_FALSE(command::can_add_war_goal(s, nation(0), { .target = nation(1), .state = definition(2), .tag = {},
		.secondary = {}, .war = w.war, .cb = unconstructible }));
	// A defender is refused once a defender holds a status-quo goal.
	military::add_wargoal(s, w.war, nation(1), nation(0), w.status_quo, {}, {}, {});
	// Nation 1 leads the defenders and holds the status-quo goal itself. The plain type is always
	// usable, so the refusal does not come from the cb.
	EXPECT_FALSE(command::can_add_war_goal(s, nation(1), { .target = nation(0), .state = {}, .tag = {},
		.secondary = {}, .war = w.war, .cb = w.plain }));
	// A player without points: refused, unless the console switch allows every war goal.
	c.nation.diplomatic_points[nation(0)] = 0.5f;
	EXPECT_FALSE(command::can_add_war_goal(s, nation(0), { .target = nation(1), .state = definition(2), .tag = {},
		.secondary = {}, .war = w.war, .cb = w.conquest }));
	// The switch overrides two obstacles at once: 0.5 points against a cost of 1, and a type that
	// could not be added before.
	s.console_cheats.always_allow_wargoals = 1;
	EXPECT_TRUE(command::can_add_war_goal(s, nation(0), { .target = nation(1), .state = definition(2), .tag = {},
		.secondary = {}, .war = w.war, .cb = unconstructible }));
}

TEST(war_commands, a_full_goal_table_adds_no_goal_and_costs_nothing) {
	goal_world w;
	auto& s = w.state();
	auto& c = w.con();
	w.set_jingoism(100.0f, 1000.0f);
	// Done after the war exists, so the war keeps its first goal and just further ones find no
	// room.
	while(c.create_wargoal()) {
	}
	auto const rec = goal_record(0, w.war, 1, w.conquest, definition(2));
	// As with declarations, the check does not look at the room left; the execution must give up
	// before it charges anything.
	ASSERT_TRUE(command::can_perform_command(s, rec));
	command::execute_command(s, rec);
	EXPECT_FLOAT_EQ(c.nation.diplomatic_points[nation(0)], 3.0f);
	EXPECT_FLOAT_EQ(c.nation.infamy[nation(0)], 0.0f);
	EXPECT_FLOAT_EQ(relation(w, 0, 1), 0.0f);
}

// An ordinary war that nation 4, a great power friendly to the defender, is just allowed to join
// on the defending side. The tests start from this valid case and spoil one condition at a time.
struct intervention_world : world {
	dcon::war_id war;
	intervention_world() {
		auto& s = state();
		auto& c = con();
		// The intervener's goal is taken from this setting, so the tests can recognise it by the
		// same type.
		s.military_definitions.standard_status_quo = status_quo;
		s.defines.min_months_to_intervene = 12.0f;
		s.defines.min_warscore_to_intervene = 10.0f;
		player_run({0, 1, 4}); // the goals are the declarer's and the intervener's alone
		war = military::create_war(s, nation(0), nation(1), plain, {}, {}, {});
		c.nation.is_great_power.set(nation(4), true);
		// The order of the pair matters: the influenced nation first, the great power second. The
		// lookup in the test uses the same order.
		auto const rel = c.create_gp_relationship(nation(1), nation(4));
		c.gp_relationship.status[rel] = 4; // friendly
		// 12 months count as 360 days here, 30 each, so the war is now exactly old enough; one day
		// less is refused.
		s.current_date = s.current_date + 360;
	}
};

TEST(war_commands, intervention_in_an_ordinary_war) {
	intervention_world w;
	auto& s = w.state();
	auto& c = w.con();
	EXPECT_FALSE(command::can_perform_command(s, intervene_record(4, w.war, true))); // attackers: great wars only
	s.current_date = s.current_date + -1;
	EXPECT_FALSE(command::can_perform_command(s, intervene_record(4, w.war, false))); // a day early
	s.current_date = s.current_date + 1;
	// The status must be at least friendly: 3 is refused, while 4 from the setup and 5 are
	// accepted.
	auto const rel = c.find_gp_relationship(nation(1), nation(4));
	c.gp_relationship.status[rel] = 3; // cordial
	EXPECT_FALSE(command::can_perform_command(s, intervene_record(4, w.war, false)));
	c.gp_relationship.status[rel] = 5; // in sphere
	EXPECT_TRUE(command::can_perform_command(s, intervene_record(4, w.war, false)));
	c.nation.is_great_power.set(nation(4), false);
	EXPECT_FALSE(command::can_perform_command(s, intervene_record(4, w.war, false)));
	c.nation.is_great_power.set(nation(4), true);
	// The crisis list is given four places and nation 4 takes the first. The place is emptied
	// again below, since the real intervention would otherwise be refused as well.
	s.crisis_state.participants.resize(4);
	s.crisis_state.participants[0].id = nation(4);
	EXPECT_FALSE(command::can_perform_command(s, intervene_record(4, w.war, false))); // in the crisis
	s.crisis_state.participants[0].id = dcon::nation_id{};

	command::execute_command(s, intervene_record(4, w.war, false));
	EXPECT_EQ(military::get_role(s, w.war, nation(4)), war_role::defender);
	// Joining the defenders of an ordinary war brings a status-quo goal of the intervener's own
	// against the attackers' leader. The count shows that it is added once.
	int32_t status_quo_goals = 0;
	for(auto g : c.wargoals_attached_of_war(w.war))
		if(c.wargoal.type[g] == w.status_quo && c.wargoal.added_by[g] == nation(4) && c.wargoal.target_nation[g] == nation(0))
			++status_quo_goals;
	EXPECT_EQ(status_quo_goals, 1);
	// A war without leaders (all left) is joined by nobody.
	auto const empty = c.create_war();
	EXPECT_FALSE(command::can_perform_command(s, intervene_record(4, empty, false)));
}

// One status-quo goal on the defending side is enough: the intervener still joins, but brings no
// second one.
TEST(war_commands, intervention_adds_no_status_quo_goal_when_a_defender_holds_one) {
	intervention_world w;
	auto& s = w.state();
	auto& c = w.con();
	military::add_wargoal(s, w.war, nation(1), nation(0), w.status_quo, {}, {}, {});
	// Counted after the defender's goal is added, so an unchanged number means the intervention
	// added none.
	auto const goals_before = c.wargoals_attached_of_war(w.war).size();
	command::execute_intervene_in_war(s, nation(4), { w.war, false });
	EXPECT_EQ(military::get_role(s, w.war, nation(4)), war_role::defender);
	EXPECT_EQ(c.wargoals_attached_of_war(w.war).size(), goals_before);
}

TEST(war_commands, intervention_without_room_changes_nothing) {
	// Joining an ordinary war needs a participant row and a goal row. With the goals full the
	// nation itself would still fit, so this round shows that it does not join without its goal.
	for(bool full_goals : { false, true }) {
		intervention_world w;
		auto& s = w.state();
		auto& c = w.con();
		if(full_goals) {
			while(c.create_wargoal()) {
			}
		} else {
			// No place is left at all, unlike in the declaration test, because an intervener needs
			// just one.
			ASSERT_TRUE(c.war_participant_resize(dcon::detail::war_participant_kind::capacity));
		}
		auto const goals_before = c.wargoals_attached_of_war(w.war).size();
		command::execute_command(s, intervene_record(4, w.war, false));
		EXPECT_EQ(military::get_role(s, w.war, nation(4)), war_role::none) << full_goals;
		EXPECT_EQ(c.wargoals_attached_of_war(w.war).size(), goals_before) << full_goals;
	}
}

// A great war follows other rules: both sides are open, and war exhaustion, relations with the
// side's leader and the sender's armies decide.
TEST(war_commands, intervention_in_a_great_war) {
	intervention_world w;
	auto& s = w.state();
	auto& c = w.con();
	c.war.is_great.set(w.war, true);
	s.defines.gw_intervene_max_exhaustion = 50.0f;
	s.defines.gw_intervene_min_relations = -50.0f;
	EXPECT_TRUE(command::can_intervene_in_war(s, nation(4), { w.war, true }));
	// The limit itself is already too much: 50 against a maximum of 50 is refused.
	c.nation.war_exhaustion[nation(4)] = 50.0f;
	EXPECT_FALSE(command::can_intervene_in_war(s, nation(4), { w.war, true }));
	c.nation.war_exhaustion[nation(4)] = 0.0f;
	// -60 lies below the minimum of -50. It concerns nation 0, which leads the attackers, so the
	// defenders can still be joined.
	nations::adjust_relationship(s, nation(4), nation(0), -60.0f);
	EXPECT_FALSE(command::can_intervene_in_war(s, nation(4), { w.war, true })); // cold with the side's leader
	EXPECT_TRUE(command::can_intervene_in_war(s, nation(4), { w.war, false }));
	// An army of the sender standing in an enemy's province.
	auto const army = c.create_army();
	// The control row of an army is addressed with the army's own id value.
	c.army_control_set_controller(dcon::army_control_id(army.value), nation(4));
	// Province 1 belongs to nation 0, an enemy for anyone joining the defenders.
	c.army_set_location(army, prov(1));
	EXPECT_FALSE(command::can_intervene_in_war(s, nation(4), { w.war, false }));
	// A great war is joined without a status-quo goal.
	c.army_set_location(army, prov(9));
	auto const goals_before = c.wargoals_attached_of_war(w.war).size();
	command::execute_command(s, intervene_record(4, w.war, false));
	EXPECT_EQ(military::get_role(s, w.war, nation(4)), war_role::defender);
	EXPECT_EQ(c.wargoals_attached_of_war(w.war).size(), goals_before);
}

// Records with ids out of range, none where one is needed or out-of-range flags are dropped by the
// dispatch before anything changes.
TEST(war_commands, hostile_records_are_dropped) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	auto const war = military::create_war(s, nation(0), nation(1), w.plain, {}, {}, {});
	// Great power status and 5 points give nation 4 what the declaration needs, as the final check
	// of the unpatched record confirms.
	c.nation.is_great_power.set(nation(4), true);
	c.nation.diplomatic_points[nation(4)] = 5.0f;

	// Takes the record by value, so the original stays intact for the next patch. A width of 1
	// copies the first byte of the value, which on a little-endian machine is its low byte; that
	// suits the one-byte fields.
	auto patch = [](command::command_record r, size_t offset, uint16_t value, size_t width) {
		std::memcpy(r.data.data() + offset, &value, width);
		return r;
	};
	auto const declare = declare_record(4, 2, w.plain);
	auto const goal = goal_record(4, war, 1, w.plain);
	auto const dead_war = dcon::war_id::from_index(50);
	// Ids are stored as index plus one, with 0 for none. A table of n rows thus has valid values
	// from 1 to n, and n + 1 is the first one out of range. The offsets are those checked in the
	// layout test below.
	std::vector<command::command_record> const hostile = {
		patch(declare, 0, 0, 2),                                       // no target
		patch(declare, 0, 65535, 2),                                   // target far out of range
		patch(declare, 0, uint16_t(war_test::nation_count + 1), 2),    // one past the last nation
		patch(declare, 8, 0, 2),                                       // no cb
		patch(declare, 8, uint16_t(c.cb_type_size() + 1), 2),          // cb out of range
		patch(declare, 2, uint16_t(c.state_definition_size() + 1), 2), // state out of range
		patch(declare, 6, 999, 2),                                     // secondary out of range
		patch(goal, 8, 0, 1),                                          // no war
		patch(goal, 8, dead_war.value, 1),                             // a war not in use
		patch(intervene_record(4, war, false), 1, 2, 1),               // side 2
		patch(intervene_record(4, war, false), 0, 0, 1),               // no war
		command::make_record(command::command_type::declare_war, dcon::nation_id{}, command::declare_war_data{}),
	};
	auto const points = c.nation.diplomatic_points[nation(4)];
	auto const wars = c.war_size();
	auto const goals = c.wargoal_size();
	// Each record is also executed after the check refuses it, because the dispatch must drop it
	// by itself even when the caller never asked first.
	for(size_t i = 0; i < hostile.size(); ++i) {
		EXPECT_FALSE(command::can_perform_command(s, hostile[i])) << i;
		command::execute_command(s, hostile[i]);
	}
	EXPECT_FLOAT_EQ(c.nation.diplomatic_points[nation(4)], points);
	EXPECT_EQ(c.war_size(), wars);
	EXPECT_EQ(c.wargoal_size(), goals);
	EXPECT_FALSE(c.nation.is_at_war.get(nation(4)));
	// The unpatched declaration is sound: the refusals above came from the patched bytes.
	EXPECT_TRUE(command::can_perform_command(s, declare));
}

} // namespace

namespace {

// Reads two payload bytes in the machine's own byte order. Copying them avoids a misaligned read
// through a cast pointer.
uint16_t u16_at(command::command_record const& r, size_t offset) {
	uint16_t v = 0;
	std::memcpy(&v, r.data.data() + offset, sizeof(v));
	return v;
}

// The posts lay every field at its place in the record, as peers read it: a declaration keeps its
// cb type at +8 and the allies flag at +10, a war goal its war at +8 and cb type at +10.
TEST(war_commands, posts_lay_out_their_records) {
	// The indexes are all different, so two swapped fields would show. Stored values are one
	// higher: nation 1 is read back as 2, state 2 as 3, identity 3 as 4, nation 4 as 5, cb 5 as 6
	// and war 6 as 7.
	war_test::world w;
	auto& s = w.state();
	s.current_scene.id = ui::scene_id::in_game;
	auto const war = dcon::war_id::from_index(6);
	auto const n = [](int32_t i) { return war_test::nation(i); };
	command::post::declare_war(s, n(0), {.target = n(1), .state = war_test::definition(2),
		.tag = dcon::national_identity_id::from_index(3), .secondary = n(4), .cb = dcon::cb_type_id::from_index(5),
		.call_allies = 1});
	// The parameters come in another order than the fields: the war is passed before the target
	// but lies at +8, and the cb before the state but lies at +10.
	command::post::add_war_goal(s, n(0), war, n(1), dcon::cb_type_id::from_index(5), war_test::definition(2),
		dcon::national_identity_id::from_index(3), n(4));
	command::post::fabricate_cb(s, n(2), n(1), dcon::cb_type_id::from_index(5));
	command::post::cancel_cb_fabrication(s, n(2));
	command::post::intervene_in_war(s, n(3), war, true);

	// The queue hands records back in the order they were posted, so the blocks below must follow
	// the posts above. The same variable is refilled by each pop.
	command::command_record r;
	ASSERT_TRUE(s.command_queue.pop(r));
	EXPECT_EQ(r.type, uint8_t(command::command_type::declare_war));
	EXPECT_EQ(r.source, n(0));
	EXPECT_EQ(u16_at(r, 0), 2);  // target
	EXPECT_EQ(u16_at(r, 2), 3);  // state
	EXPECT_EQ(u16_at(r, 4), 4);  // identity
	EXPECT_EQ(u16_at(r, 6), 5);  // secondary nation
	EXPECT_EQ(u16_at(r, 8), 6);  // cb type
	EXPECT_EQ(r.data[10], 1);    // call allies
	// The size depends on the type alone, so declarations take the same room whatever they
	// contain.
	EXPECT_EQ(command::wire_size(r.type), 16u);

	ASSERT_TRUE(s.command_queue.pop(r));
	EXPECT_EQ(r.type, uint8_t(command::command_type::add_war_goal));
	EXPECT_EQ(u16_at(r, 0), 2);
	EXPECT_EQ(u16_at(r, 2), 3);
	EXPECT_EQ(u16_at(r, 4), 4);
	EXPECT_EQ(u16_at(r, 6), 5);
	// The war id is a single byte. The byte after it is padding that brings the cb type to an even
	// offset, and it must be zero so that equal goals give equal bytes.
	EXPECT_EQ(r.data[8], 7);     // war
	EXPECT_EQ(r.data[9], 0);
	EXPECT_EQ(u16_at(r, 10), 6); // cb type

	ASSERT_TRUE(s.command_queue.pop(r));
	EXPECT_EQ(r.type, uint8_t(command::command_type::fabricate_cb));
	EXPECT_EQ(u16_at(r, 0), 2);
	EXPECT_EQ(u16_at(r, 2), 6);

	ASSERT_TRUE(s.command_queue.pop(r));
	// A cancellation carries no ids of its own; the type and the source say everything.
	EXPECT_EQ(r.type, uint8_t(command::command_type::cancel_cb_fabrication));
	EXPECT_EQ(r.source, n(2));

	ASSERT_TRUE(s.command_queue.pop(r));
	EXPECT_EQ(r.type, uint8_t(command::command_type::intervene_in_war));
	EXPECT_EQ(r.data[0], 7);
	EXPECT_EQ(r.data[1], 1);
	// Five posts gave five records, so no post queued an extra one.
	EXPECT_FALSE(s.command_queue.pop(r));
}

} // namespace

} // namespace commands_war_test

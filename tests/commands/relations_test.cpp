// The relations and war subsidy commands, run as records through the command dispatch on the war
// world: nations 0 to 4 own land, nation 5 (the local player) owns nothing.
#include <gtest/gtest.h>
#include "core/make_state.hpp"

#include "gamerules/military/wars.hpp"
#include "commands/command_table.hpp"
#include "commands/relations.hpp"
#include "tests/gamerules/diplomacy/requests_fixture.hpp"

namespace relations_test {

namespace {

using namespace requests_test;
using command::command_type;

// Runs the relation and war subsidy commands and reads back four things: the pair's relation, the
// sender's points, the subsidy flag and the messages sent. Records built here go through run to
// the dispatch, while the can_ functions are asked directly for the verdict. relations_world puts
// nations 0 to 4 under player control with 5 points each, so a spent point shows as 4. Subsidy
// tests first put the receiver at war, since a nation at peace takes none. The last test fills a
// relationship table in a bare state instead of using that world.
command::command_record record(command_type t, int32_t sender, dcon::nation_id target) {
	command::relations_target_data d;
	d.target = target;
	return command::make_record(t, nation(sender), d);
}

struct relations_world : request_world {
	relations_world() {
		for(int32_t n = 0; n < 5; ++n) {
			player(n);
			con().nation.diplomatic_points[nation(n)] = 5.0f;
		}
	}
	// Reuses the pair's row if there is one and creates it otherwise, so a pair keeps a single
	// relation. The value is written directly, without clamp, cost or message.
	void set_relation(int32_t a, int32_t b, float v) {
		auto rel = con().find_diplomatic_relation(nation(a), nation(b));
		if(!rel)
			rel = con().create_diplomatic_relation(nation(a), nation(b));
		con().diplomatic_relation.value[rel] = v;
	}
	bool subsidised(int32_t sender, int32_t target) {
		// The receiver comes first in the key and the payer second, so the row for the opposite
		// direction is a different one. A missing row counts as no subsidy.
		auto const row = con().find_unilateral_relationship(nation(target), nation(sender));
		return row && con().unilateral_relationship.war_subsidies.get(row);
	}
	void run(command_type t, int32_t sender, int32_t target) {
		command::execute_command(state(), record(t, sender, nation(target)));
	}
	float points(int32_t n) {
		return con().nation.diplomatic_points[nation(n)];
	}
};

TEST(relations_commands, improving_and_worsening_move_the_relation_and_spend_a_point) {
	relations_world w;
	w.run(command_type::increase_relations, 0, 1);
	EXPECT_EQ(w.relation(0, 1), 15.0f); // from no relation: 0 + 15
	EXPECT_EQ(w.points(0), 4.0f);
	w.run(command_type::decrease_relations, 1, 0);
	EXPECT_EQ(w.relation(0, 1), 0.0f); // 15 - 15, the pair's one relation
	EXPECT_EQ(w.points(1), 4.0f);
	EXPECT_EQ(w.notes(), (std::vector<request_world::note>{ { message_type::increase_relation, nation(0), nation(1) },
								 { message_type::decrease_relation, nation(1), nation(0) } }));

	// The clamp at 200 holds the value; the point is still spent.
	w.set_relation(0, 2, 190.0f);
	// 190 + 15 = 205 is cut to 200. Nation 0 had 4 points left after its first command, so 3
	// remain.
	w.run(command_type::increase_relations, 0, 2);
	EXPECT_EQ(w.relation(0, 2), 200.0f);
	EXPECT_EQ(w.points(0), 3.0f);
}

TEST(relations_commands, relation_bounds_war_and_points_decide_the_offer) {
	struct case_t {
		char const* name;
		// A plain function pointer, so the setups cannot capture anything and get the world as
		// their argument.
		void (*setup)(relations_world&);
		bool increase;
		bool decrease;
	};
	case_t const cases[] = {
		{ "no relation row", [](relations_world&) {}, true, true },
		{ "at 200", [](relations_world& w) { w.set_relation(0, 1, 200.0f); }, false, true },
		{ "at -200", [](relations_world& w) { w.set_relation(0, 1, -200.0f); }, true, false },
		{ "just inside", [](relations_world& w) { w.set_relation(0, 1, 199.5f); }, true, true },
		{ "at war", [](relations_world& w) { (void)military::create_war(w.state(), nation(0), nation(1), w.plain, {}, {}, {}); },
			false, false },
		{ "player short of points", [](relations_world& w) { w.con().nation.diplomatic_points[nation(0)] = 0.5f; }, false,
			false },
	};
	for(auto const& c : cases) {
		// A new world for each case, so that a war or a relation from one does not decide the
		// next.
		relations_world w;
		c.setup(w);
		auto& s = w.state();
		EXPECT_EQ(command::can_increase_relations(s, nation(0), { nation(1) }), c.increase) << c.name;
		EXPECT_EQ(command::can_decrease_relations(s, nation(0), { nation(1) }), c.decrease) << c.name;
		// Read after the setup, which may itself have set the relation. In the 199.5 case the step
		// then goes only to 200, so the test asks for a change and not for 15.
		float const before = w.relation(0, 1);
		w.run(command_type::increase_relations, 0, 1);
		EXPECT_EQ(w.relation(0, 1) != before, c.increase) << c.name;
	}
	relations_world w;
	EXPECT_FALSE(command::can_increase_relations(w.state(), nation(0), { nation(0) }));
	EXPECT_FALSE(command::can_decrease_relations(w.state(), nation(0), { nation(0) }));
}

TEST(relations_commands, a_computer_sender_pays_without_the_points) {
	relations_world w;
	w.con().nation.is_player_controlled.set(nation(0), false);
	w.con().nation.diplomatic_points[nation(0)] = 0.0f;
	// The cost is still charged: 0 - 1 = -1. Only players are held to having the point first.
	w.run(command_type::increase_relations, 0, 1);
	EXPECT_EQ(w.relation(0, 1), 15.0f);
	EXPECT_EQ(w.points(0), -1.0f);
}

TEST(relations_commands, war_subsidies_go_only_to_a_nation_at_war_and_stop_only_once_given) {
	relations_world w;
	auto& s = w.state();
	// Nation 1 at peace takes none; nothing was given, so nothing can be cancelled (no row exists).
	EXPECT_FALSE(command::can_give_war_subsidies(s, nation(0), { nation(1) }));
	EXPECT_FALSE(command::can_cancel_war_subsidies(s, nation(0), { nation(1) }));
	// Asking the two questions above must not create a row.
	EXPECT_EQ(w.con().find_unilateral_relationship(nation(1), nation(0)), dcon::unilateral_relationship_id{});

	(void)military::create_war(s, nation(1), nation(2), w.plain, {}, {}, {});
	(void)w.notes();
	EXPECT_FALSE(command::can_give_war_subsidies(s, nation(2), { nation(1) })) << "not to one's own enemy";
	// Giving costs one point and raises the relation by 10, from 0 to 10.
	w.run(command_type::give_war_subsidies, 0, 1);
	EXPECT_TRUE(w.subsidised(0, 1));
	EXPECT_FALSE(w.subsidised(1, 0));
	EXPECT_EQ(w.relation(0, 1), 10.0f);
	EXPECT_EQ(w.points(0), 4.0f);
	EXPECT_FALSE(command::can_give_war_subsidies(s, nation(0), { nation(1) })) << "already given";

	// Cancelling costs another point and takes back 5 of the 10 gained.
	w.run(command_type::cancel_war_subsidies, 0, 1);
	EXPECT_FALSE(w.subsidised(0, 1));
	EXPECT_EQ(w.relation(0, 1), 5.0f);
	EXPECT_EQ(w.points(0), 3.0f);
	EXPECT_FALSE(command::can_cancel_war_subsidies(s, nation(0), { nation(1) }));
	// The notes call after the war began took out that war's messages, so only these two are left.
	EXPECT_EQ(w.notes(), (std::vector<request_world::note>{ { message_type::war_subsidies_start, nation(0), nation(1) },
								 { message_type::war_subsidies_end, nation(0), nation(1) } }));
}

TEST(relations_commands, the_local_player_is_not_told_of_its_own_cancelled_subsidies) {
	relations_world w;
	auto& s = w.state();
	(void)military::create_war(s, nation(1), nation(2), w.plain, {}, {}, {});
	w.run(command_type::give_war_subsidies, 0, 1);
	// Set only now, after the subsidies began and before the messages are emptied. The same
	// cancellation does send a message in the test above, where the local player is nation 5.
	s.local_player_nation = nation(0);
	(void)w.notes();
	w.run(command_type::cancel_war_subsidies, 0, 1);
	EXPECT_FALSE(w.subsidised(0, 1));
	EXPECT_TRUE(w.notes().empty());
}

TEST(relations_commands, hostile_records_change_nothing) {
	relations_world w;
	auto& s = w.state();
	(void)military::create_war(s, nation(1), nation(2), w.plain, {}, {}, {});
	// Nation 1 is at war, so subsidies from nation 0 to it would be accepted; the bad ids are what
	// these records are refused for.
	std::vector<command::command_record> hostile;
	for(auto t : { command_type::increase_relations, command_type::decrease_relations, command_type::give_war_subsidies,
			 command_type::cancel_war_subsidies }) {
		hostile.push_back(record(t, 0, dcon::nation_id{}));                           // no target
		hostile.push_back(record(t, 0, dcon::nation_id(uint16_t(war_test::nation_count + 1)))); // past the last row
		// The largest value a 16-bit id can hold.
		hostile.push_back(record(t, 0, dcon::nation_id(uint16_t(0xFFFF))));
		auto no_source = record(t, 0, nation(1));
		// Overwritten afterwards, because the helper builds the sender from an index.
		no_source.source = dcon::nation_id{};
		hostile.push_back(no_source);
	}
	for(auto const& r : hostile) {
		EXPECT_FALSE(command::can_perform_command(s, r)) << int(r.type);
		// Runs each record although the check refused it, to show that the dispatch does not act
		// on it or use its id as an index.
		command::execute_command(s, r);
	}
	for(int32_t n = 0; n < 5; ++n)
		EXPECT_EQ(w.points(n), 5.0f);
	EXPECT_EQ(w.relation(0, 1), 0.0f);
	EXPECT_FALSE(w.subsidised(0, 1));
}

TEST(relations_commands, a_posted_record_runs_in_the_single_player_drain) {
	relations_world w;
	auto& s = w.state();
	s.current_scene.id = ui::scene_id::in_game;
	// Posting puts the record in the queue; the drain below runs both and returns how many it
	// took, giving 15 + 15 = 30 for two points.
	command::post::increase_relations(s, nation(0), nation(1));
	command::post::increase_relations(s, nation(0), nation(1));
	EXPECT_EQ(command::run_single_player_commands(s), 2u);
	EXPECT_EQ(w.relation(0, 1), 30.0f);
	EXPECT_EQ(w.points(0), 3.0f);
}

} // namespace

namespace {

// With every one-way relationship row taken, starting subsidies to a nation without a row spends
// nothing and changes no relation.
TEST(relations_commands, a_full_relationship_table_leaves_subsidies_undone) {
	auto ws = sys::make_state();
	auto& s = *ws;
	auto& c = s.container;
	constexpr int32_t count = 226; // sources 2 to 225, each with 225 targets: 50400 pairs
	for(int32_t i = 0; i < count; ++i)
		(void)c.create_nation();
	dcon::size_all_arrays(s);
	auto const giver = nation(0);
	auto const taker = nation(1);
	c.nation.owned_province_count[giver] = 1; // so that a relation change would show
	c.nation.diplomatic_points[giver] = 5.0f;
	c.nation.is_at_war.set(taker, true);
	// Sources start at 2, so the giver is the source of no row and its pair with the taker stays
	// missing. Filling stops at 50000 rows, short of the 50400 possible pairs.
	for(int32_t a = 2; a < count && c.unilateral_relationship_size() < 50000; ++a)
		for(int32_t b = 0; b < count && c.unilateral_relationship_size() < 50000; ++b)
			if(a != b)
				(void)c.create_unilateral_relationship(nation(b), nation(a));
	// Without a full table the command would simply succeed and the checks below would fail for
	// another reason.
	ASSERT_EQ(c.unilateral_relationship_size(), 50000u);

	auto const r = record(command_type::give_war_subsidies, 0, taker);
	// The check accepts the record, so it is the execution that finds no room for the row. It has
	// to find this out before it spends the point or changes the relation.
	ASSERT_TRUE(command::can_perform_command(s, r));
	command::execute_command(s, r);
	EXPECT_EQ(c.nation.diplomatic_points[giver], 5.0f);
	EXPECT_FALSE(c.find_diplomatic_relation(giver, taker));
	EXPECT_FALSE(c.find_unilateral_relationship(taker, giver));
}

} // namespace

} // namespace relations_test

// The influence and sphere commands, run as records through the command dispatch. Nations 0 and 1
// are great powers competing for nation 4; every define the commands read has a distinct value so
// that a define used in the wrong place shows.
#include <gtest/gtest.h>
#include "core/make_state.hpp"

#include "gamerules/military/wars.hpp"
#include "gamerules/nations/nations.hpp"
#include "commands/command_table.hpp"
#include "commands/influence.hpp"
#include "tests/gamerules/diplomacy/requests_fixture.hpp"

namespace influence_test {

namespace {

using namespace requests_test;
using command::command_type;
namespace inf = nations::influence;

// Most tests build a fresh influence_world, give great powers a relationship row with this nation,
// then run a record through the dispatch or ask the matching can_ function directly. A row belongs
// to one pair of target and great power; its status byte packs the opinion level together with the
// discredit and ban flags and two priority bits. Because of that packing, the tests compare whole
// bytes, which also catches a command that disturbs bits it does not own. Expected influence and
// relation values are running totals, so steps within a test depend on the ones before them. The
// final test builds its own state, because it needs the relationship table filled up.
constexpr int32_t target = 4;

// Both day counts have a fraction on purpose: 10.7 must give a penalty of 10 days and 20.9 one of
// 20, so rounding to nearest would fail the date checks. Nations 0, 1 and 2 become great powers,
// which leaves 3 as a sender without that rank and 4 as an ordinary target.
struct influence_world : request_world {
	influence_world() {
		auto& d = state().defines;
		d.discredit_influence_cost = 21.0f;
		d.discredit_relation_on_accept = -3.0f;
		d.discredit_days = 10.7f;
		d.expeladvisors_influence_cost = 32.0f;
		d.expeladvisors_relation_on_accept = -7.0f;
		d.banembassy_influence_cost = 43.0f;
		d.banembassy_relation_on_accept = -11.0f;
		d.banembassy_days = 20.9f;
		d.increaseopinion_influence_cost = 54.0f;
		d.decreaseopinion_influence_cost = 65.0f;
		d.decreaseopinion_relation_on_accept = -13.0f;
		d.addtosphere_influence_cost = 76.0f;
		d.removefromsphere_influence_cost = 87.0f;
		d.removefromsphere_relation_on_accept = -17.0f;
		d.removefromsphere_prestige_cost = 9.0f;
		d.removefromsphere_infamy_cost = 2.5f;
		for(int32_t g : { 0, 1, 2 })
			con().nation.is_great_power.set(nation(g), true);
	}
	// The target comes first and the great power second. The result is an invalid id while the
	// pair has no row, which several tests rely on to see whether a command made one.
	dcon::gp_relationship_id row(int32_t gp) {
		return con().find_gp_relationship(nation(target), nation(gp));
	}
	// gp's relationship with the target: influence and status byte.
	void set(int32_t gp, float influence, uint8_t status) {
		// An existing row is reused, so calling this again overwrites influence and status but
		// leaves the penalty date alone. The ban expiry test depends on that.
		auto r = row(gp);
		if(!r)
			r = con().create_gp_relationship(nation(target), nation(gp));
		con().gp_relationship.influence[r] = influence;
		con().gp_relationship.status[r] = status;
	}
	float influence(int32_t gp) {
		return con().gp_relationship.influence[row(gp)];
	}
	uint8_t status(int32_t gp) {
		return con().gp_relationship.status[row(gp)];
	}
	// A negative rival leaves the field at its default, for the actions that name only a target.
	// The record goes through the dispatch, so an action whose conditions fail changes nothing and
	// raises no error here.
	void run(command_type t, int32_t sender, int32_t rival = -1) {
		command::influence_action_data d;
		d.target = nation(target);
		if(rival >= 0)
			d.rival = nation(rival);
		command::execute_command(state(), command::make_record(t, nation(sender), d));
	}
};

TEST(influence_commands, opinion_and_sphere_steps_spend_influence_and_move_levels) {
	influence_world w;
	auto& c = w.con();
	w.set(0, 200.0f, inf::level_cordial);
	w.run(command_type::increase_opinion, 0);
	EXPECT_EQ(w.influence(0), 146.0f); // 200 - 54
	EXPECT_EQ(w.status(0), inf::level_friendly);
	// Raising opinion ends at friendly; the step from there to in_sphere belongs to add_to_sphere
	// alone.
	EXPECT_FALSE(command::can_increase_opinion(w.state(), nation(0), { nation(target) })) << "friendly is the top";

	w.run(command_type::add_to_sphere, 0);
	EXPECT_EQ(w.influence(0), 70.0f); // 146 - 76
	EXPECT_EQ(w.status(0), inf::level_in_sphere);
	EXPECT_EQ(c.nation.in_sphere_of[nation(target)], nation(0));
	// Reading the notes also clears them: the next call, after the removal, returns only the
	// rem_sphere note.
	EXPECT_EQ(w.notes(), (std::vector<request_world::note>{ { message_type::increase_opinion, nation(0), nation(target) },
								 { message_type::add_sphere, nation(0), nation(target) } }));

	// Another great power breaks the sphere: it pays influence and relation with the leader.
	w.set(1, 90.0f, inf::level_friendly);
	w.run(command_type::remove_from_sphere, 1, 0);
	EXPECT_EQ(c.nation.in_sphere_of[nation(target)], dcon::nation_id{});
	// The former leader falls back a single step, from in_sphere to friendly, instead of losing
	// its standing altogether.
	EXPECT_EQ(w.status(0), inf::level_friendly);
	EXPECT_EQ(w.influence(1), 3.0f); // 90 - 87
	EXPECT_EQ(w.relation(1, 0), -17.0f);
	EXPECT_EQ(w.notes(), (std::vector<request_world::note>{ { message_type::rem_sphere, nation(1), nation(0) } }));
}

// Sender and rival are the same nation here, which is how a leader lets its own member go.
// Influence of 10 is below the cost of 87, so success shows that the influence price is neither
// required nor charged in this case.
TEST(influence_commands, a_leader_releasing_its_own_member_pays_infamy_and_prestige_only) {
	influence_world w;
	auto& c = w.con();
	w.set(0, 10.0f, inf::level_in_sphere); // less than the removal cost
	c.nation.in_sphere_of[nation(target)] = nation(0);
	c.nation.prestige[nation(0)] = 30.0f;
	c.nation.infamy[nation(0)] = 1.0f;
	w.run(command_type::remove_from_sphere, 0, 0);
	EXPECT_EQ(c.nation.in_sphere_of[nation(target)], dcon::nation_id{});
	EXPECT_EQ(w.status(0), inf::level_friendly);
	EXPECT_EQ(w.influence(0), 10.0f);
	EXPECT_EQ(c.nation.infamy[nation(0)], 3.5f);   // 1 + 2.5
	EXPECT_EQ(c.nation.prestige[nation(0)], 21.0f); // 30 - 9
	// A relation penalty with the leader would here be a relation of nation 0 with itself, so no
	// such row may appear.
	EXPECT_EQ(c.find_diplomatic_relation(nation(0), nation(0)), dcon::diplomatic_relation_id{});
}

TEST(influence_commands, hindering_a_rival_marks_its_row_until_the_penalty_ends) {
	influence_world w;
	auto& c = w.con();
	auto const today = w.state().current_date;

	// Discredit: the rival has no row yet and counts as neutral; one is made for the mark.
	w.set(0, 100.0f, inf::level_neutral);
	w.run(command_type::discredit_advisors, 0, 1);
	EXPECT_EQ(w.influence(0), 79.0f); // 100 - 21
	EXPECT_EQ(w.relation(0, 1), -3.0f);
	ASSERT_TRUE(w.row(1));
	// The exact match works because neutral contributes no bits to the status byte, so only the
	// flag remains.
	EXPECT_EQ(w.status(1), inf::is_discredited);
	// 10.7 days are cut to 10.
	EXPECT_EQ(c.gp_relationship.penalty_expires_date[w.row(1)], today + 10);

	// Expel: the rival's influence goes and its discredit is lifted.
	c.gp_relationship.influence[w.row(1)] = 40.0f;
	w.run(command_type::expel_advisors, 0, 1);
	EXPECT_EQ(w.influence(0), 47.0f); // 79 - 32
	// The relation adds up over the actions: -3 from discrediting and -7 from expelling; the ban
	// below takes it to -21.
	EXPECT_EQ(w.relation(0, 1), -10.0f);
	EXPECT_EQ(w.influence(1), 0.0f);
	EXPECT_EQ(w.status(1), 0);

	// Ban: needs friendly; the rival's influence goes and it is banned.
	c.gp_relationship.status[w.row(0)] = inf::level_friendly;
	c.gp_relationship.influence[w.row(1)] = 12.0f;
	w.run(command_type::ban_embassy, 0, 1);
	EXPECT_EQ(w.influence(0), 4.0f); // 47 - 43
	EXPECT_EQ(w.relation(0, 1), -21.0f);
	EXPECT_EQ(w.influence(1), 0.0f);
	EXPECT_EQ(w.status(1), inf::is_banned);
	// 20.9 days are cut to 20.
	EXPECT_EQ(c.gp_relationship.penalty_expires_date[w.row(1)], today + 20);
	EXPECT_EQ(w.notes(), (std::vector<request_world::note>{ { message_type::discredit, nation(0), nation(1) },
								 { message_type::expell, nation(0), nation(1) },
								 { message_type::ban, nation(0), nation(1) } }));

	// Decrease opinion: the rival's level drops one step (a third great power without a row).
	w.set(0, 70.0f, inf::level_neutral);
	w.run(command_type::decrease_opinion, 0, 2);
	EXPECT_EQ(w.influence(0), 5.0f); // 70 - 65
	EXPECT_EQ(w.relation(0, 2), -13.0f);
	EXPECT_EQ(w.status(2), inf::level_opposed);
}

// Expelling only takes things away from the rival, so without a row there is nothing to change and
// none is made. The sender still pays: 100 - 32 = 68.
TEST(influence_commands, expelling_a_rival_without_a_row_creates_none) {
	influence_world w;
	w.set(0, 100.0f, inf::level_neutral);
	w.run(command_type::expel_advisors, 0, 1);
	EXPECT_EQ(w.influence(0), 68.0f);
	EXPECT_FALSE(w.row(1));
}

TEST(influence_commands, the_daily_update_ends_a_ban_on_its_expiry_date) {
	influence_world w;
	auto& s = w.state();
	w.set(0, 100.0f, inf::level_friendly);
	w.run(command_type::ban_embassy, 0, 1);
	// Nation 1 is given 80 influence, above the cost of 54, and a level below friendly, so the ban
	// is the only thing left that can refuse it. The expiry date set by the ban command stays in
	// the row.
	w.set(1, 80.0f, uint8_t(inf::is_banned | inf::level_cordial));
	EXPECT_FALSE(command::can_increase_opinion(s, nation(1), { nation(target) }));
	// The ban runs 20 days, so day 19 must still refuse and the one further day below must lift
	// it.
	s.current_date = s.current_date + 19;
	nations::update_influence(s);
	EXPECT_FALSE(command::can_increase_opinion(s, nation(1), { nation(target) })) << "a day before the end";
	s.current_date = s.current_date + 1;
	nations::update_influence(s);
	// Only the ban flag is cleared; the cordial level stored beside it survives.
	EXPECT_EQ(w.status(1), inf::level_cordial);
	EXPECT_TRUE(command::can_increase_opinion(s, nation(1), { nation(target) }));
}

TEST(influence_commands, levels_of_sender_and_rival_decide_the_actions_against_the_rival) {
	// Sender 0 has 100 influence; the rival is great power 1; each action by its own rule.
	struct case_t {
		char const* name;
		uint8_t sender_status;
		// Wider than the status byte so that -1 can mean a missing row without clashing with a
		// real status.
		int32_t rival_status; // -1: the rival has no row
		bool discredit, expel, ban, decrease;
	};
	// Read together, the rows give the sender's lowest level for each action: opposed for
	// discredit and decrease, neutral for expel, friendly for ban. A rival at a higher level
	// blocks all four, while an equal one does not. A hostile rival cannot be lowered further, and
	// a banned one cannot be discredited but can still be expelled, banned or lowered.
	case_t const cases[] = {
		{ "rival without row, sender neutral", inf::level_neutral, -1, true, true, false, true },
		{ "rival without row, sender friendly", inf::level_friendly, -1, true, true, true, true },
		{ "equal levels", inf::level_friendly, inf::level_friendly, true, true, true, true },
		{ "rival one step above", inf::level_cordial, inf::level_friendly, false, false, false, false },
		{ "rival below", inf::level_cordial, inf::level_opposed, true, true, false, true },
		{ "sender hostile", inf::level_hostile, inf::level_hostile, false, false, false, false },
		{ "sender opposed", inf::level_opposed, inf::level_opposed, true, false, false, true },
		{ "rival hostile", inf::level_neutral, inf::level_hostile, true, true, false, false },
		{ "rival banned", inf::level_friendly, inf::is_banned | inf::level_neutral, false, true, true, true },
	};
	for(auto const& c : cases) {
		influence_world w;
		auto& s = w.state();
		// 100 covers the dearest of these four actions, 65 for decrease_opinion, so the levels
		// alone decide the result.
		w.set(0, 100.0f, c.sender_status);
		if(c.rival_status >= 0)
			w.set(1, 0.0f, uint8_t(c.rival_status));
		auto const t = nation(target);
		EXPECT_EQ(command::can_discredit_advisors(s, nation(0), { t, nation(1) }), c.discredit) << c.name;
		EXPECT_EQ(command::can_expel_advisors(s, nation(0), { t, nation(1) }), c.expel) << c.name;
		EXPECT_EQ(command::can_ban_embassy(s, nation(0), { t, nation(1) }), c.ban) << c.name;
		EXPECT_EQ(command::can_decrease_opinion(s, nation(0), { t, nation(1) }), c.decrease) << c.name;
	}
}

TEST(influence_commands, the_shared_conditions_refuse_every_influence_action) {
	// Each case breaks one shared condition for sender 0, which otherwise could do everything its
	// level allows (friendly, 200 influence, rival 1 neutral, target in no sphere).
	struct case_t {
		char const* name;
		// A plain function pointer is enough because the lambdas below capture nothing.
		void (*setup)(influence_world&);
	};
	case_t const cases[] = {
		{ "sender banned", [](influence_world& w) { w.set(0, 200.0f, uint8_t(inf::is_banned | inf::level_friendly)); } },
		{ "sender not a great power", [](influence_world& w) { w.con().nation.is_great_power.set(nation(0), false); } },
		{ "target a great power", [](influence_world& w) { w.con().nation.is_great_power.set(nation(target), true); } },
		{ "no row", [](influence_world& w) { w.con().delete_gp_relationship(w.row(0)); } },
		{ "no influence", [](influence_world& w) { w.set(0, 0.0f, inf::level_friendly); } },
		{ "at war", [](influence_world& w) {
			(void)military::create_war(w.state(), nation(0), nation(target), w.plain, {}, {}, {}); } },
	};
	for(auto const& c : cases) {
		influence_world w;
		auto& s = w.state();
		w.set(0, 200.0f, inf::level_friendly);
		auto const t = nation(target);
		// Checked before the setup breaks anything; otherwise the refusals below could come from a
		// faulty starting position.
		ASSERT_TRUE(command::can_add_to_sphere(s, nation(0), { t })) << c.name;
		c.setup(w);
		EXPECT_FALSE(command::can_discredit_advisors(s, nation(0), { t, nation(1) })) << c.name;
		EXPECT_FALSE(command::can_expel_advisors(s, nation(0), { t, nation(1) })) << c.name;
		EXPECT_FALSE(command::can_ban_embassy(s, nation(0), { t, nation(1) })) << c.name;
		EXPECT_FALSE(command::can_decrease_opinion(s, nation(0), { t, nation(1) })) << c.name;
		EXPECT_FALSE(command::can_add_to_sphere(s, nation(0), { t })) << c.name;
		// Friendly alone would refuse increase_opinion, so the level is lowered to cordial and the
		// refusal must come from the broken condition. The mask keeps the other bits, which
		// matters for the banned case. In the case without a row there is nothing to lower.
		if(w.row(0))
			w.con().gp_relationship.status[w.row(0)] = uint8_t((w.status(0) & ~inf::level_mask) | inf::level_cordial);
		EXPECT_FALSE(command::can_increase_opinion(s, nation(0), { t })) << c.name;
	}
}

TEST(influence_commands, spheres_limit_who_may_add_remove_or_lower) {
	influence_world w;
	auto& s = w.state();
	auto& c = w.con();
	auto const t = nation(target);
	w.set(0, 200.0f, inf::level_friendly);
	w.set(1, 200.0f, inf::level_in_sphere);
	// Membership is held in two places, the leader's status level and the target's in_sphere_of,
	// and set() writes only the first.
	c.nation.in_sphere_of[t] = nation(1);
	EXPECT_FALSE(command::can_add_to_sphere(s, nation(0), { t })) << "already in a sphere";
	EXPECT_FALSE(command::can_decrease_opinion(s, nation(0), { t, nation(1) })) << "not against the leader";
	EXPECT_FALSE(command::can_remove_from_sphere(s, nation(0), { t, nation(2) })) << "2 is not the leader";
	EXPECT_TRUE(command::can_remove_from_sphere(s, nation(0), { t, nation(1) }));
	c.gp_relationship.status[w.row(0)] = inf::level_cordial;
	EXPECT_FALSE(command::can_remove_from_sphere(s, nation(0), { t, nation(1) })) << "needs friendly";
	// The leader itself needs no influence.
	c.gp_relationship.influence[w.row(1)] = 0.0f;
	// This mirrors the release of an own member: the leader is not held to the removal cost of 87.
	EXPECT_TRUE(command::can_remove_from_sphere(s, nation(1), { t, nation(1) }));
	EXPECT_FALSE(command::can_add_to_sphere(s, nation(1), { t })) << "in sphere is not friendly";
}

TEST(influence_commands, priority_sets_its_two_bits_and_nothing_else) {
	influence_world w;
	auto& s = w.state();
	auto const post = [&](uint8_t p) {
		command::influence_priority_data d;
		d.target = nation(target);
		d.priority = p;
		command::execute_command(s, command::make_record(command_type::change_influence_priority, nation(0), d));
	};
	post(2); // no row yet: one is made
	ASSERT_TRUE(w.row(0));
	// The priority sits in bits 3 and 4, so 2 becomes 2 << 3 = 0x10, on top of the zero status of
	// a new row.
	EXPECT_EQ(w.status(0), 0x10);
	// A level and a flag are set around the priority bits so that a write which spills over shows.
	w.con().gp_relationship.status[w.row(0)] = uint8_t(inf::level_cordial | inf::is_discredited);
	uint8_t const expected[] = { 0x00, 0x08, 0x10, 0x18 };
	// The order goes down as well as up. Going from 3 to 1 must clear 0x10; merely adding the new
	// bits would leave 0x18 instead of 0x08. Ending on 3 sets both bits before the out-of-range
	// value is tried.
	for(int p : { 3, 1, 0, 2, 3 }) {
		post(uint8_t(p));
		EXPECT_EQ(w.status(0), uint8_t(expected[p] | inf::level_cordial | inf::is_discredited)) << int(p);
	}
	// Shifted like the others, 4 would be 0x20, outside the two bits that belong to the priority.
	post(4); // out of range: dropped, the bits stay
	EXPECT_EQ(w.status(0), uint8_t(0x18 | inf::level_cordial | inf::is_discredited));
	EXPECT_FALSE(command::can_change_influence_priority(s, nation(3), { nation(target) })) << "not a great power";
	EXPECT_FALSE(command::can_change_influence_priority(s, nation(0), { nation(1) })) << "a great power target";
}

TEST(influence_commands, hostile_records_change_nothing) {
	influence_world w;
	auto& s = w.state();
	// Influence is far above every cost in the fixture, so a shortage of it cannot be what refuses
	// these records.
	w.set(0, 500.0f, inf::level_friendly);
	w.set(1, 500.0f, inf::level_neutral);
	std::vector<command::command_record> hostile;
	for(auto t : { command_type::discredit_advisors, command_type::expel_advisors, command_type::ban_embassy,
			 command_type::decrease_opinion, command_type::remove_from_sphere }) {
		// The ids cover both ends: zero, a value just past the nation count, and the largest a
		// 16-bit id can hold.
		for(uint16_t rival : { uint16_t(0), uint16_t(war_test::nation_count + 1), uint16_t(0xFFFF) }) {
			command::influence_action_data d;
			d.target = nation(target);
			d.rival = dcon::nation_id(rival);
			hostile.push_back(command::make_record(t, nation(0), d));
		}
	}
	for(auto t : { command_type::increase_opinion, command_type::add_to_sphere }) {
		command::influence_target_data d;
		d.target = dcon::nation_id(uint16_t(0xFFFF));
		hostile.push_back(command::make_record(t, nation(0), d));
	}
	for(auto const& r : hostile) {
		// Both the check and the execution are tried, so a record that reaches execution in spite
		// of a refusal must still change nothing.
		EXPECT_FALSE(command::can_perform_command(s, r)) << int(r.type);
		command::execute_command(s, r);
	}
	EXPECT_EQ(w.influence(0), 500.0f);
	EXPECT_EQ(w.status(0), inf::level_friendly);
	EXPECT_EQ(w.status(1), inf::level_neutral);
	EXPECT_EQ(s.container.nation.in_sphere_of[nation(target)], dcon::nation_id{});
}

} // namespace

namespace {

// With every relationship row taken, the actions that would need a row for the rival do nothing
// at all: no influence is spent, no relation moves.
TEST(influence_commands, a_full_relationship_table_leaves_everything_as_it_was) {
	auto ws = sys::make_state();
	auto& s = *ws;
	auto& c = s.container;
	// The pairs only need to exceed the 8000 rows wanted, since the loops below stop at that size.
	constexpr int32_t count = 92; // great powers 2 to 91, each with 91 targets: 8190 pairs
	for(int32_t i = 0; i < count; ++i)
		(void)c.create_nation();
	dcon::size_all_arrays(s);
	auto const gp = nation(0);
	auto const rival = nation(1);
	auto const t = nation(2);
	c.nation.is_great_power.set(gp, true);
	c.nation.is_great_power.set(rival, true);
	c.nation.owned_province_count[gp] = 1; // so that a relation change would show
	auto const own = c.create_gp_relationship(t, gp);
	c.gp_relationship.influence[own] = 500.0f;
	c.gp_relationship.status[own] = inf::level_friendly;
	// Starting at great power 2 keeps nations 0 and 1 out of the filler, so the rival's row with
	// the target stays missing and the sender keeps the one made above.
	for(int32_t a = 2; a < count && c.gp_relationship_size() < 8000; ++a)
		for(int32_t b = 0; b < count && c.gp_relationship_size() < 8000; ++b)
			if(a != b)
				(void)c.create_gp_relationship(nation(b), nation(a));
	ASSERT_EQ(c.gp_relationship_size(), 8000u);
	ASSERT_FALSE(c.find_gp_relationship(t, rival));

	// expel_advisors is not in this list because it works without a row for the rival.
	for(auto type : { command_type::discredit_advisors, command_type::ban_embassy, command_type::decrease_opinion }) {
		command::influence_action_data d;
		d.target = t;
		d.rival = rival;
		auto const r = command::make_record(type, gp, d);
		// The conditions do not look at free space, so the record passes here and the full table
		// is met only during execution. The rival's row therefore has to be secured before
		// influence or relation is touched.
		ASSERT_TRUE(command::can_perform_command(s, r)) << int(type);
		command::execute_command(s, r);
		EXPECT_EQ(c.gp_relationship.influence[own], 500.0f) << int(type);
		EXPECT_FALSE(c.find_diplomatic_relation(gp, rival)) << int(type);
	}
	EXPECT_EQ(c.gp_relationship.status[own], inf::level_friendly);
	EXPECT_EQ(c.gp_relationship_size(), 8000u);
}

} // namespace

} // namespace influence_test

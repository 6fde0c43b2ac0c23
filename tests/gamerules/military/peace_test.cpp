// Peace offers: enforcing goals, ending the war or a separate peace, truces, offers of ended wars,
// the deletion of offers with their pending answers, and the daily war clean-up.
#include <gtest/gtest.h>

#include "gamerules/military/wars.hpp"
#include "parsing/definitions/defines_file.hpp"
#include "script/effect/codes.hpp"
#include "script/effect/store.hpp"
#include "tests/gamerules/military/war_world.hpp"

namespace military_peace_test {

namespace {

using namespace war_test;
using military::war_role;
namespace cbf = military::cb_flag;

struct peace_world : world {
	dcon::war_id war;
	peace_world() {
		auto& s = state();
		s.defines.base_truce_months = 6.0f;
		s.defines.peace_cost_gunboat = 5.0f;
		con().cb_type.truce_months[conquest] = 3;
		con().cb_type.truce_months[plain] = 1;
		war = military::create_war(s, nation(0), nation(1), conquest, definition(2), {}, {});
		military::add_to_war(s, war, nation(4), true, false);
	}
	// An offer from `from` to `to` about the war, holding the war's goals named.
	dcon::peace_offer_id offer(int32_t from, int32_t to, std::initializer_list<dcon::wargoal_id> goals,
		bool concession = false) {
		auto const o = make_offer(war, from, to, concession);
		for(auto g : goals)
			con().wargoal_set_peace_offer(g, o);
		return o;
	}
	dcon::wargoal_id goal(size_t i) {
		return dcon::wargoal_id(con().wargoals_attached_of_war(war)[i].value);
	}
	sys::date truce(int32_t a, int32_t b) {
		return con().diplomatic_relation.truce_until[con().find_diplomatic_relation(nation(a), nation(b))];
	}
};

TEST(accept_peace_offer, leader_to_leader_enforces_goals_and_ends_the_war_with_truces) {
	peace_world w;
	auto& s = w.state();
	auto& c = w.con();
	auto const o = w.offer(0, 1, {w.goal(0)});
	ASSERT_TRUE(military::can_accept_peace_offer(s, o));
	military::accept_peace_offer(s, o);

	// The state C provinces 4 and 5 changed owner; the war is over with the defenders as losers.
	EXPECT_EQ(c.province_ownership.nation[prov(4)], nation(0));
	EXPECT_EQ(c.province_ownership.nation[prov(5)], nation(0));
	EXPECT_EQ(c.province_ownership.nation[prov(3)], nation(1));
	EXPECT_FALSE(c.war_is_valid(w.war));
	EXPECT_EQ(c.war_participant_size(), 0u);
	EXPECT_EQ(c.nation.last_war_loss[nation(1)], s.current_date);
	EXPECT_FALSE(c.nation.last_war_loss[nation(0)]);
	// (6 + 3) × 31 days between every pair of opposing participants.
	EXPECT_EQ(w.truce(0, 1), s.current_date + 279);
	EXPECT_EQ(w.truce(4, 1), s.current_date + 279);
	EXPECT_FALSE(w.truce(0, 4));
	// The offer's goals are gone; the offer waits, detached, for the clean-up.
	EXPECT_FALSE(c.wargoal_is_valid(dcon::wargoal_id::from_index(0)));
	EXPECT_TRUE(c.peace_offer_is_valid(o));
	EXPECT_FALSE(military::can_accept_peace_offer(s, o));
	military::update_war_cleanup(s);
	EXPECT_FALSE(c.peace_offer_is_valid(o));
}

// A truce length read as far beyond what a date holds is bounded when read, so the truce is the
// bound's months (and the goal's) of 31 days after today, with no product of days that overflows.
TEST(accept_peace_offer, a_truce_define_read_too_large_gives_the_bounded_truce) {
	peace_world w;
	auto& s = w.state();
	parsers::error_handler err;
	parsers::assign_define_value(s.defines, 1, "base_truce_months", 100000000.0f, err);
	parsers::bound_day_count_defines(s.defines, err);
	ASSERT_EQ(s.defines.base_truce_months, 2114.0f);
	military::accept_peace_offer(s, w.offer(0, 1, {w.goal(0)}));
	EXPECT_EQ(w.truce(0, 1), s.current_date + (2114 + 3) * 31);
	EXPECT_EQ(w.truce(4, 1), s.current_date + (2114 + 3) * 31);
}

TEST(accept_peace_offer, a_concession_makes_the_sender_side_lose) {
	peace_world w;
	auto& s = w.state();
	auto& c = w.con();
	military::accept_peace_offer(s, w.offer(0, 1, {}, true));
	EXPECT_FALSE(c.war_is_valid(w.war));
	EXPECT_EQ(c.nation.last_war_loss[nation(0)], s.current_date);
	EXPECT_EQ(c.nation.last_war_loss[nation(4)], s.current_date);
	EXPECT_FALSE(c.nation.last_war_loss[nation(1)]);
	EXPECT_EQ(w.truce(0, 1), s.current_date + 6 * 31); // no goals: the base truce only
}

TEST(accept_peace_offer, separate_peace_takes_out_only_the_other_party) {
	peace_world w;
	auto& s = w.state();
	auto& c = w.con();
	military::add_wargoal(s, w.war, nation(1), nation(4), w.plain, {}, {}, {});
	military::accept_peace_offer(s, w.offer(1, 4, {w.goal(1)}));
	EXPECT_TRUE(c.war_is_valid(w.war));
	EXPECT_EQ(military::get_role(s, w.war, nation(4)), war_role::none);
	EXPECT_EQ(military::get_role(s, w.war, nation(0)), war_role::attacker);
	EXPECT_EQ(c.nation.last_war_loss[nation(4)], s.current_date);
	EXPECT_EQ(w.truce(4, 1), s.current_date + (6 + 1) * 31);
	EXPECT_EQ(w.truce(4, 0), s.current_date + (6 + 1) * 31); // with every participant, either side
}

TEST(accept_peace_offer, a_status_quo_goal_between_secondary_parties_ends_the_whole_war) {
	peace_world w;
	auto& s = w.state();
	auto& c = w.con();
	military::add_to_war(s, w.war, nation(2), false, false);
	military::add_wargoal(s, w.war, nation(4), nation(2), w.status_quo, {}, {}, {});
	auto const sq = w.goal(c.wargoals_attached_of_war(w.war).size() - 1);
	military::accept_peace_offer(s, w.offer(4, 2, {sq}));
	EXPECT_FALSE(c.war_is_valid(w.war));
	EXPECT_EQ(c.nation.last_war_loss[nation(2)], s.current_date); // the sender attacks: defenders lose
}

TEST(accept_peace_offer, an_offer_of_an_ended_war_does_nothing) {
	peace_world w;
	auto& s = w.state();
	auto& c = w.con();
	auto const g = w.goal(0);
	auto const o = w.offer(0, 1, {g});
	military::end_war(s, w.war, military::war_result::none);
	EXPECT_FALSE(military::can_accept_peace_offer(s, o));
	military::accept_peace_offer(s, o);
	EXPECT_EQ(c.province_ownership.nation[prov(4)], nation(1));
	EXPECT_TRUE(c.wargoal_is_valid(g));
	// An offer of a live war whose receiver has left is no longer valid either.
	peace_world v;
	military::add_wargoal(v.state(), v.war, nation(1), nation(4), v.plain, {}, {}, {});
	auto const separate = v.offer(1, 4, {});
	military::remove_from_war(v.state(), v.war, nation(4), false);
	EXPECT_FALSE(military::can_accept_peace_offer(v.state(), separate));
}

TEST(implement_war_goal, on_po_accepted_runs_with_the_cb_from_date_and_target_words) {
	// cb index 0, from index 0, target index 1: first word (0 × 8) ^ 0 = 0, second (1000 × 256) ^ 1.
	// With seed 0x1234 the draw modulo 100 is 87. The effect's primary slot is the target.
	for(auto const& [chance, runs] : {std::pair{uint16_t(88), true}, std::pair{uint16_t(87), false}}) {
		world w;
		auto& s = w.state();
		auto& c = w.con();
		std::vector<uint16_t> const words{uint16_t(effect::scope_has_limit | effect::random_scope), 6, 0, chance,
			effect::badboy, 0x0000, 0x3F80};
		c.cb_type.on_po_accepted[w.plain] = sys::commit_effect_data(s, words);
		military::implement_war_goal(s, dcon::war_id{}, w.plain, nation(0), nation(1), {}, {}, {});
		EXPECT_FLOAT_EQ(c.nation.infamy[nation(1)], runs ? 1.0f : 0.0f) << chance;
		EXPECT_FLOAT_EQ(c.nation.infamy[nation(0)], 0.0f);
	}
}

TEST(implement_war_goal, annexing_the_last_province_in_a_war_adds_a_liberation_goal) {
	peace_world w;
	auto& s = w.state();
	auto& c = w.con();
	s.military_definitions.liberate = w.add_cb(cbf::po_transfer_provinces);
	auto const goals_before = c.wargoals_attached_of_war(w.war).size();
	military::implement_war_goal(s, w.war, w.annex, nation(0), nation(1), {}, {}, {});
	for(int32_t p : {3, 4, 5})
		EXPECT_EQ(c.province_ownership.nation[prov(p)], nation(0)) << p;
	ASSERT_EQ(c.wargoals_attached_of_war(w.war).size(), goals_before + 1);
	auto const g = w.goal(goals_before);
	EXPECT_EQ(c.wargoal.type[g], s.military_definitions.liberate);
	EXPECT_EQ(c.wargoal.added_by[g], nation(1)); // the opposing war leader of the annexing attacker
	EXPECT_EQ(c.wargoal.target_nation[g], nation(0));
	EXPECT_EQ(c.wargoal.associated_tag[g], dcon::national_identity_id::from_index(1));
}

TEST(implement_war_goal, a_transfer_to_an_unheld_identity_creates_its_nation) {
	peace_world w;
	auto& s = w.state();
	auto& c = w.con();
	auto const transfer = w.add_cb(cbf::po_transfer_provinces | cbf::po_remove_cores);
	auto const free_tag = c.create_national_identity();
	ASSERT_TRUE(c.create_core_if_absent(prov(4), dcon::national_identity_id::from_index(1)));
	auto const nations_before = c.nation_size();
	military::implement_war_goal(s, w.war, transfer, nation(0), nation(1), {}, definition(2), free_tag);
	auto const made = c.national_identity_get_holder(free_tag);
	ASSERT_TRUE(made);
	EXPECT_EQ(c.nation_size(), nations_before + 1);
	EXPECT_EQ(c.province_ownership.nation[prov(4)], made);
	EXPECT_EQ(c.province_ownership.nation[prov(5)], made);
	EXPECT_EQ(c.province_ownership.nation[prov(3)], nation(1));
	EXPECT_FALSE(c.find_core(prov(4), dcon::national_identity_id::from_index(1)));
	// A truce of base_truce_months × 30 days between the new nation and the target.
	EXPECT_EQ(c.diplomatic_relation.truce_until[c.find_diplomatic_relation(made, nation(1))], s.current_date + 180);
}

TEST(can_accept_peace_offer, crisis_offers_only_while_a_crisis_heats_up) {
	peace_world w;
	auto& s = w.state();
	auto& c = w.con();
	auto const o = c.create_peace_offer();
	c.peace_offer_set_nation(o, nation(0));
	c.peace_offer.target[o] = nation(2);
	c.peace_offer.is_crisis_offer.set(o, true);
	EXPECT_FALSE(military::can_accept_peace_offer(s, o));
	// A crisis still looking for its backers has no two sides an offer could settle between.
	struct crisis_case {
		uint8_t type;
		uint32_t phase;
		bool valid;
	};
	for(auto const& k : {crisis_case{2, 1, false}, crisis_case{3, 2, false}, crisis_case{0, 3, false},
			crisis_case{2, 3, true}, crisis_case{3, 3, true}}) {
		s.crisis_state.type = k.type;
		s.crisis_state.phase = k.phase;
		EXPECT_EQ(military::can_accept_peace_offer(s, o), k.valid) << int(k.type) << " " << k.phase;
	}
	s.crisis_state.type = 2;
	s.crisis_state.phase = 3;
	EXPECT_TRUE(military::can_accept_peace_offer(s, o));
	// A stale crisis offer is deleted by the clean-up once the crisis is over, its answers freed.
	s.crisis_state.type = 0;
	s.pending_diplomatic_messages[9].kind = diplomatic_message::type(8);
	s.pending_diplomatic_messages[9].payload[0] = o.value;
	military::update_war_cleanup(s);
	EXPECT_FALSE(c.peace_offer_is_valid(o));
	EXPECT_EQ(uint8_t(s.pending_diplomatic_messages[9].kind), 0);
}

TEST(cleanup_peace_offer, deletes_goals_and_frees_every_pending_answer_naming_the_offer) {
	peace_world w;
	auto& s = w.state();
	auto& c = w.con();
	auto const g = w.goal(0);
	auto const o = w.offer(0, 1, {g});
	auto request = [&](size_t slot, uint8_t type, uint8_t offer_id) {
		auto& m = s.pending_diplomatic_messages[slot];
		m.kind = diplomatic_message::type(type);
		m.payload[0] = offer_id;
		m.from = nation(0);
	};
	request(3, 6, o.value);
	request(4, 8, o.value);
	request(5, 6, uint8_t(o.value + 1)); // another offer
	request(6, 3, o.value);              // another type with the same payload byte
	military::cleanup_peace_offer(s, o);
	EXPECT_FALSE(c.peace_offer_is_valid(o));
	EXPECT_FALSE(c.wargoal_is_valid(g));
	EXPECT_EQ(uint8_t(s.pending_diplomatic_messages[3].kind), 0);
	EXPECT_EQ(uint8_t(s.pending_diplomatic_messages[4].kind), 0);
	EXPECT_EQ(uint8_t(s.pending_diplomatic_messages[5].kind), 6);
	EXPECT_EQ(uint8_t(s.pending_diplomatic_messages[6].kind), 3);
}

TEST(truces, between_sides_skip_subjects_and_never_shorten) {
	world w;
	w.player_run({0, 2, 3});
	auto& s = w.state();
	auto const war = military::create_war(s, nation(0), nation(2), dcon::cb_type_id{}, {}, {}, {});
	military::set_truce(s, nation(0), nation(2), 1000);
	military::set_truces_between_sides(s, war, 2);
	auto const& c = w.con();
	EXPECT_EQ(c.diplomatic_relation.truce_until[c.find_diplomatic_relation(nation(0), nation(2))], s.current_date + 1000);
	EXPECT_FALSE(c.find_diplomatic_relation(nation(0), nation(3))); // nation 3 is a vassal
}

TEST(update_war_cleanup, re_elects_leaders_by_rank_and_ends_leaderless_wars) {
	peace_world w;
	auto& s = w.state();
	auto& c = w.con();
	military::add_to_war(s, w.war, nation(2), true, false); // with its vassal 3
	military::add_wargoal(s, w.war, nation(2), nation(1), w.plain, {}, {}, {});
	c.nation.rank[nation(4)] = 7;
	c.nation.rank[nation(2)] = 4;
	c.nation.rank[nation(3)] = 0; // best rank, but a subject
	military::remove_from_war(s, w.war, nation(0), false);
	military::update_war_cleanup(s);
	ASSERT_TRUE(c.war_is_valid(w.war));
	EXPECT_EQ(c.war.primary_attacker[w.war], nation(2));
	// The conquest goal's adder left: it is gone, with its ticking score.
	ASSERT_EQ(c.wargoals_attached_of_war(w.war).size(), 1u);
	EXPECT_EQ(c.wargoal.added_by[w.goal(0)], nation(2));
	// Only a subject would be left on the attacking side: the war ends with nobody losing.
	military::remove_from_war(s, w.war, nation(4), false);
	military::remove_from_war(s, w.war, nation(2), false);
	military::add_to_war(s, w.war, nation(3), true, false);
	military::update_war_cleanup(s);
	EXPECT_FALSE(c.war_is_valid(w.war));
	EXPECT_FALSE(c.nation.last_war_loss[nation(1)]);
	EXPECT_FALSE(c.nation.is_at_war.get(nation(3)));
	EXPECT_EQ(c.war_participant_size(), 0u);
	EXPECT_FALSE(c.wargoal_is_valid(dcon::wargoal_id::from_index(1))); // the orphaned goal went too
}

TEST(update_war_cleanup, status_quo_goals_alone_end_a_war_and_a_never_ranked_leader_wins) {
	peace_world w;
	auto& s = w.state();
	auto& c = w.con();
	c.nation.rank[nation(4)] = 0;
	military::add_wargoal(s, w.war, nation(4), nation(1), w.plain, {}, {}, {});
	military::remove_from_war(s, w.war, nation(0), false);
	military::update_war_cleanup(s);
	EXPECT_TRUE(c.war_is_valid(w.war));
	EXPECT_EQ(c.war.primary_attacker[w.war], nation(4));
	// Only a status-quo goal left: the war ends with nobody losing.
	c.cb_type.type_bits[w.plain] = cbf::po_status_quo;
	military::update_war_cleanup(s);
	EXPECT_FALSE(c.war_is_valid(w.war));
	EXPECT_FALSE(c.nation.last_war_loss[nation(1)]);
	EXPECT_FALSE(c.nation.last_war_loss[nation(4)]);
}

} // namespace

} // namespace military_peace_test

// The decisions the computer nations take, on the small war world (nations 0-4 own provinces, nation 5
// owns nothing). Nation 5 is the local player's, so the notifications reach the ring.
#include <gtest/gtest.h>

#include <bit>
#include <utility>
#include <vector>

#include "core/container_sizing.hpp"
#include "gamerules/ai/focuses.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "platform/parallel.hpp"
#include "script/effect/codes.hpp"
#include "script/effect/store.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "script/trigger/store.hpp"
#include "tests/gamerules/military/war_world.hpp"

namespace ai_decisions_test {

namespace {

using namespace war_test;

struct decision_world : world {
	dcon::national_event_id marker;

	decision_world() {
		auto& c = con();
		auto& s = state();
		marker = c.create_national_event();
		dcon::size_all_arrays(s);
		c.national_event.allow_multiple_instances.set(marker, true);
		s.local_player_nation = nation(5);
		s.national_definitions.global_flag_variables.resize(1);
	}
	dcon::trigger_key condition(bool holds) {
		auto const association = holds ? trigger::association_eq : trigger::association_ne;
		return sys::commit_trigger_data(state(), {uint16_t(trigger::codes::always | trigger::no_payload | association)});
	}
	// A decision (after a first one without effect) whose effect schedules the marker event in 5 days,
	// recording the nation and the effect's random values.
	dcon::decision_id decision() {
		auto& c = con();
		(void)c.create_decision();
		auto const d = c.create_decision();
		c.decision.effect[d] = sys::commit_effect_data(state(), {effect::country_event_this_nation, marker.value, 5});
		return d;
	}
	std::vector<int32_t> takers() {
		std::vector<int32_t> out;
		for(auto const& r : state().scheduled_national_events)
			out.push_back(r.n.index());
		return out;
	}
	// `count` decisions that no nation passes, whose effect sets global flag 1.
	void add_fillers(int32_t count) {
		auto& c = con();
		auto const never = condition(false);
		auto const flag = sys::commit_effect_data(state(), {effect::set_global_flag, 1});
		for(int32_t i = 0; i < count; ++i) {
			auto const d = c.create_decision();
			c.decision.potential[d] = never;
			c.decision.effect[d] = flag;
		}
	}
	// Global flag 1 is set (or clear, for `set` false).
	dcon::trigger_key flag_is(bool set) {
		auto const association = set ? trigger::association_eq : trigger::association_ne;
		return sys::commit_trigger_data(state(), {uint16_t(trigger::codes::has_global_flag | association), 1});
	}
	// Some owned province finds global flag 1 set (or clear).
	dcon::trigger_key flag_in_any_owned_province(bool set) {
		auto const association = set ? trigger::association_eq : trigger::association_ne;
		return sys::commit_trigger_data(state(), {uint16_t(trigger::scope_code::x_owned_province_scope_nation |
			trigger::is_existence_scope), 3, uint16_t(trigger::codes::has_global_flag | association), 1});
	}
	// A weight of `factor`, times 0 where `zero_when` holds.
	dcon::value_modifier_key weight(float factor, dcon::trigger_key zero_when) {
		auto& s = state();
		sys::value_modifier_description vm;
		vm.factor = factor;
		vm.first_segment_offset = uint16_t(s.value_modifier_segments.size());
		vm.segments_count = 1;
		sys::value_modifier_segment seg;
		seg.factor = 0.0f;
		seg.condition = zero_when;
		s.value_modifier_segments.push_back(seg);
		s.value_modifiers.push_back(vm);
		return dcon::value_modifier_key(uint16_t(s.value_modifiers.size()));
	}
	// The nations told of a decision, in the order told.
	std::vector<int32_t> notified() {
		std::vector<int32_t> out;
		for(auto const& m : notifications())
			out.push_back(m.source.index());
		return out;
	}
	std::vector<notification::message> notifications() {
		std::vector<notification::message> out;
		notification::message m;
		while(state().notification_queue.pop(m))
			out.push_back(m);
		return out;
	}
};

TEST(ai_decisions, a_decision_without_conditions_is_taken_by_every_computer_nation_with_provinces) {
	decision_world w;
	auto& c = w.con();
	auto& s = w.state();
	auto const d = w.decision();
	c.nation.is_player_controlled.set(nation(1), true);

	ai::take_ai_decisions(s);

	EXPECT_EQ(w.takers(), (std::vector<int32_t>{0, 2, 3, 4}));
	// The effect's random values: the date, and (nation index x 16) xor (decision index); the marker's
	// record keeps the first plus one.
	for(auto const& r : s.scheduled_national_events) {
		EXPECT_EQ(r.r_lo - 1, s.current_date.to_raw_value());
		EXPECT_EQ(r.r_hi, (uint32_t(r.n.index()) * 16u) ^ uint32_t(d.index()));
	}
	auto const told = w.notifications();
	ASSERT_EQ(told.size(), 4u);
	int32_t const sources[] = {0, 2, 3, 4};
	for(size_t i = 0; i < told.size(); ++i) {
		EXPECT_STREQ(told[i].title, "msg_decision_title");
		EXPECT_EQ(told[i].type, notification::type_byte(notification::message_type::decision));
		EXPECT_EQ(told[i].source, nation(sources[i]));
		EXPECT_FALSE(bool(told[i].target));
		EXPECT_FALSE(bool(told[i].third));
	}
}

TEST(ai_decisions, potential_allow_and_a_zero_weight_keep_nations_from_a_decision) {
	struct condition_case {
		char const* what;
		int potential; // -1 none, 0 false, 1 true
		int allow;
		float weight;       // < 0: no ai_will_do; else its factor, times 0 for civilised nations
		std::vector<int32_t> expected;
	};
	std::vector<condition_case> const cases = {
		{"potential fails", 0, -1, -1.0f, {}},
		{"allow refuses", 1, 0, -1.0f, {}},
		{"both hold", 1, 1, -1.0f, {0, 1, 2, 3, 4}},
		{"a weight of exactly 0 for the civilised", -1, -1, 1.0f, {2}},
		{"a weight of 0 for all", -1, -1, 0.0f, {}},
	};
	for(auto const& k : cases) {
		decision_world w;
		auto& c = w.con();
		auto& s = w.state();
		auto const d = w.decision();
		if(k.potential >= 0)
			c.decision.potential[d] = w.condition(k.potential == 1);
		if(k.allow >= 0)
			c.decision.allow[d] = w.condition(k.allow == 1);
		for(int32_t n = 0; n < nation_count; ++n)
			c.nation.is_civilized.set(nation(n), n != 2);
		if(k.weight >= 0.0f)
			c.decision.ai_will_do[d] = w.weight(k.weight, sys::commit_trigger_data(s,
				{uint16_t(trigger::codes::civilized_nation | trigger::association_eq | trigger::no_payload)}));

		ai::take_ai_decisions(s);
		EXPECT_EQ(w.takers(), k.expected) << k.what;
		EXPECT_EQ(w.notifications().size(), k.expected.size()) << k.what;
	}
}

// With and without a local player: a game that posts nothing still runs the effects and tests the
// nations after an effect again.
TEST(ai_decisions, each_nation_is_tested_again_after_the_effects_of_those_before_it) {
	for(bool const played : {true, false}) {
		decision_world w;
		auto& c = w.con();
		auto& s = w.state();
		if(!played)
			s.local_player_nation = dcon::nation_id{};
		// Taken while global flag 1 is clear; taking it sets the flag and schedules the marker. Nations
		// 0-3 pass the four-lane test together, but only nation 0 finds the flag still clear.
		(void)c.create_decision();
		auto const d = c.create_decision();
		c.decision.allow[d] = w.flag_is(false);
		c.decision.effect[d] = sys::commit_effect_data(s,
			{effect::generic_scope, 6, effect::set_global_flag, 1, effect::country_event_this_nation, w.marker.value, 5});

		ai::take_ai_decisions(s);

		EXPECT_TRUE(s.national_definitions.global_flag_variables[0]) << played;
		EXPECT_EQ(w.takers(), (std::vector<int32_t>{0})) << played;
		auto const told = w.notifications();
		ASSERT_EQ(told.size(), played ? 1u : 0u);
		if(played) {
			EXPECT_EQ(told[0].source, nation(0));
		}
	}
}

// What one call makes of the decisions (their keys, the classes of values their conditions read and
// their effects write, the lists of their scopes) serves the next only while it was made from the same:
// a decision's rows changed between calls, or its stored words changed in place (the same sizes, as a
// new world of the same files gives), are seen by the next call. The allow asks first for global flag
// 2, which the effect leaves alone, then for flag 1, which the first taker's effect sets, so that
// nation 4 (of the second block, tested ahead) must be tested again after nation 0's effect.
TEST(ai_decisions, a_call_sees_the_decisions_and_their_conditions_as_they_stand) {
	decision_world w;
	auto& c = w.con();
	auto& s = w.state();
	auto const never = w.condition(false);
	(void)c.create_decision();
	auto const d = c.create_decision();
	auto const allow = sys::commit_trigger_data(s, {uint16_t(trigger::codes::has_global_flag | trigger::association_ne), 2});
	c.decision.allow[d] = allow;
	c.decision.effect[d] = sys::commit_effect_data(s, {effect::set_global_flag, 1});
	auto call = [&] {
		s.national_definitions.global_flag_variables.assign(3, false);
		ai::take_ai_decisions(s);
		return w.notified();
	};
	std::vector<int32_t> const everyone{0, 1, 2, 3, 4};
	EXPECT_EQ(call(), everyone);
	c.decision.potential[d] = never;
	EXPECT_EQ(call(), std::vector<int32_t>{});
	c.decision.potential[d] = dcon::trigger_key{};
	EXPECT_EQ(call(), everyone);
	s.trigger_data[size_t(trigger::condition_node(s, allow) - s.trigger_data.data()) + 1] = 1;
	EXPECT_EQ(call(), std::vector<int32_t>{0});
}

// The tests that hold for any worker count.
class ai_decisions_workers : public testing::TestWithParam<uint32_t> {
protected:
	void SetUp() override { parallel::set_worker_count(GetParam()); }
	void TearDown() override { parallel::set_worker_count(0); }
};

// The weight is tested once per block of four nations: nations 0-3 take the decision together, and
// its effect (a global flag that makes the weight 0) keeps nation 4 of the next block from it.
TEST_P(ai_decisions_workers, a_block_is_tested_after_the_effects_of_the_blocks_before_it) {
	decision_world w;
	auto& c = w.con();
	auto& s = w.state();
	(void)c.create_decision();
	auto const d = c.create_decision();
	c.decision.effect[d] = sys::commit_effect_data(s, {effect::set_global_flag, 1});
	c.decision.ai_will_do[d] = w.weight(1.0f, w.flag_is(true));

	ai::take_ai_decisions(s);

	EXPECT_EQ(w.notified(), (std::vector<int32_t>{0, 1, 2, 3}));
}

// An effect is seen by every test after it, in later decisions too: the first decision sets global
// flag 1, which the second decision's potential asks for and the third's refuses, so the blocks of the
// later two must be tested after the first effect ran. Deep in a long walk (1,100 decisions of two
// blocks before them and 1,000 after that no nation passes) the walk tests the pairs ahead at once,
// from the state before the first effect, and the second and third decisions' blocks lie in the same
// run ahead as the first's: with those answers, nobody would take the second and everybody the third.
TEST_P(ai_decisions_workers, an_effect_changes_the_tests_of_the_decisions_after_it) {
	struct walk_case {
		char const* what;
		int32_t before;
		int32_t after;
		bool in_provinces; // the flag asked inside "any owned province", whose answers are kept
	};
	for(auto const& k : {walk_case{"tested in turn", 0, 0, false}, walk_case{"tested ahead", 1100, 1000, false},
			 walk_case{"in turn, in the provinces", 0, 0, true}, walk_case{"ahead, in the provinces", 1100, 1000, true}}) {
		decision_world w;
		auto& c = w.con();
		auto& s = w.state();
		(void)c.create_decision();
		w.add_fillers(k.before);
		// The setter's and the refused decision's scopes have the same words: an answer kept before the
		// effect must not be taken after it.
		auto flag_is = [&](bool set) { return k.in_provinces ? w.flag_in_any_owned_province(set) : w.flag_is(set); };
		auto const setter = c.create_decision();
		c.decision.allow[setter] = flag_is(false);
		c.decision.effect[setter] = sys::commit_effect_data(s, {effect::set_global_flag, 1});
		auto const follower = c.create_decision();
		c.decision.potential[follower] = flag_is(true);
		c.decision.effect[follower] = sys::commit_effect_data(s, {effect::country_event_this_nation, w.marker.value, 5});
		auto const refused = c.create_decision();
		c.decision.potential[refused] = flag_is(false);
		c.decision.effect[refused] = sys::commit_effect_data(s, {effect::country_event_this_nation, w.marker.value, 9});
		w.add_fillers(k.after);

		ai::take_ai_decisions(s);

		// Nation 0 takes the first; then every nation with provinces takes the second; none the third.
		EXPECT_EQ(w.notified(), (std::vector<int32_t>{0, 0, 1, 2, 3, 4})) << k.what;
		EXPECT_EQ(w.takers(), (std::vector<int32_t>{0, 1, 2, 3, 4})) << k.what;
	}
}

// A nation that loses its provinces to an earlier effect takes no decision after it, though its block
// was found open before: the first decision (which nobody takes) tests every block, then nation 0
// inherits nation 4's land in the second.
TEST_P(ai_decisions_workers, a_nation_left_without_provinces_by_an_effect_takes_no_later_decision) {
	decision_world w;
	auto& c = w.con();
	auto& s = w.state();
	(void)c.create_decision();
	auto const nobody = c.create_decision();
	c.decision.potential[nobody] = w.condition(false);
	c.decision.effect[nobody] = sys::commit_effect_data(s, {effect::country_event_this_nation, w.marker.value, 9});
	auto const inherit = c.create_decision();
	c.decision.effect[inherit] = sys::commit_effect_data(s,
		{effect::generic_scope, 6, effect::inherit_tag, uint16_t(dcon::national_identity_id::from_index(4).value),
			effect::country_event_this_nation, w.marker.value, 5});

	ai::take_ai_decisions(s);

	EXPECT_EQ(c.nation.owned_province_count[nation(4)], 0);
	EXPECT_EQ(w.takers(), (std::vector<int32_t>{0, 1, 2, 3}));
}

// The answers of owned-province scopes that read only cores, ownership and the nations' standing are
// kept across effects that leave those alone (setting a global flag), and asked again after an effect
// that may change them. Nation 4 alone is civilised: the first decision asks every nation whether it
// holds a core in its provinces (none does), the second (nation 4's, in the walk's last block) gives
// nation 4 cores on its provinces, and the third asks the first's question again, its effect setting a
// global flag. The cores come from the effect itself or from the effect of the political issue option
// it enacts. Deep in a long walk (1,100 decisions before them and 1,000 after that no nation passes)
// the three decisions' pairs are tested ahead, from the state before the cores.
TEST_P(ai_decisions_workers, kept_owned_province_answers_are_asked_again_after_an_effect_on_cores) {
	for(auto const& [fillers, by_option] : {std::pair{0, false}, std::pair{1100, false}, std::pair{0, true}, std::pair{1100, true}}) {
		decision_world w;
		auto& c = w.con();
		auto& s = w.state();
		auto const issue = c.create_issue();
		auto const option = c.create_issue_option();
		c.issue.options[issue][0] = option;
		c.issue_option.parent_issue[option] = issue;
		dcon::size_all_arrays(s);
		auto const cores = sys::commit_effect_data(s, {effect::x_owned_scope_nation, 2, effect::add_core_this_nation});
		c.issue_option.on_execute_effect[option] = cores;
		auto const any_core_of_self = sys::commit_trigger_data(s, {uint16_t(trigger::scope_code::x_owned_province_scope_nation |
			trigger::is_existence_scope), 2, uint16_t(trigger::codes::is_core_province_this_nation | trigger::association_eq |
			trigger::no_payload)});
		auto const flag = sys::commit_effect_data(s, {effect::set_global_flag, 1});
		for(int32_t n = 0; n < nation_count; ++n)
			c.nation.is_civilized.set(nation(n), n == 4);
		(void)c.create_decision();
		w.add_fillers(fillers);
		auto const asks = c.create_decision();
		c.decision.potential[asks] = any_core_of_self;
		c.decision.effect[asks] = flag;
		auto const coring = c.create_decision();
		c.decision.potential[coring] = sys::commit_trigger_data(s,
			{uint16_t(trigger::codes::civilized_nation | trigger::association_eq | trigger::no_payload)});
		c.decision.effect[coring] = by_option ? sys::commit_effect_data(s, {effect::political_reform_nation, option.value}) : cores;
		auto const asks_again = c.create_decision();
		c.decision.potential[asks_again] = any_core_of_self;
		c.decision.effect[asks_again] = flag;
		w.add_fillers(fillers * 10 / 11);

		ai::take_ai_decisions(s);

		EXPECT_EQ(w.notified(), (std::vector<int32_t>{4, 4})) << fillers << by_option;
		EXPECT_EQ(c.nation.issues.get(nation(4), issue), by_option ? option : dcon::issue_option_id{}) << fillers;
	}
}

// A kept answer is taken again only where no effect since wrote what its conditions read. A writer
// decision, taken by the one nation with nation flag 1 (nation 0 of the first block or nation 4 of the
// second), writes a value of itself; a reader decision after it asks for that value, of itself or of
// another nation through a scope. Every pair is tested ahead from the state before the writer's effect,
// so a reader whose answer is kept wrongly is taken by the nations of the state before it. Nation 4 is
// a vassal of nation 0; a writer's capital scope writes of its own where it owns its capital.
TEST_P(ai_decisions_workers, a_later_condition_that_reads_what_an_effect_wrote_is_tested_again) {
	using namespace trigger;
	auto const ge = association_ge;
	uint16_t const five_low = uint16_t(std::bit_cast<uint32_t>(5.0f) & 0xFFFF);
	uint16_t const five_high = uint16_t(std::bit_cast<uint32_t>(5.0f) >> 16);
	uint16_t const ten_low = uint16_t(std::bit_cast<uint32_t>(10.0f) & 0xFFFF);
	uint16_t const ten_high = uint16_t(std::bit_cast<uint32_t>(10.0f) >> 16);
	std::vector<uint16_t> const exhausted = {uint16_t(codes::war_exhaustion_nation | ge), five_low, five_high};
	std::vector<uint16_t> const add_exhaustion = {effect::war_exhaustion, ten_low, ten_high};
	struct read_case {
		char const* what;
		int32_t writer; // the nation with flag 1
		std::vector<uint16_t> effect;
		std::vector<uint16_t> potential; // empty: none
		bool in_weight;                  // the potential is instead the condition of a weight of 0
		std::vector<int32_t> expected;
		int32_t capital = -1; // the writer's capital, where not its own
	};
	auto scoped = [](uint16_t scope, std::vector<uint16_t> members) {
		std::vector<uint16_t> out = {scope, uint16_t(members.size() + 1)};
		out.insert(out.end(), members.begin(), members.end());
		return out;
	};
	std::vector<uint16_t> const flag_2 = {uint16_t(codes::has_country_flag_nation | association_eq), 2};
	std::vector<uint16_t> const rated = scoped(uint16_t(scope_code::x_owned_province_scope_nation | is_existence_scope),
		{uint16_t(codes::life_rating_province | ge), 5});
	std::vector<read_case> const cases = {
		{"its own flag", 4, {effect::set_country_flag_nation, 2}, flag_2, false, {4}},
		{"its own flag, of the owner of its provinces", 4, {effect::set_country_flag_nation, 2},
			scoped(uint16_t(scope_code::x_owned_province_scope_nation | is_existence_scope),
				scoped(scope_code::owner_scope_province, flag_2)),
			false, {4}},
		{"its own war exhaustion", 0, add_exhaustion, exhausted, false, {0}},
		{"its own war exhaustion, in a weight", 0, add_exhaustion, exhausted, true, {1, 2, 3, 4}},
		{"its overlord's war exhaustion", 0, add_exhaustion, scoped(scope_code::overlord_scope, exhausted), false, {4}},
		{"a global flag", 4, {effect::set_global_flag, 1},
			{uint16_t(codes::has_global_flag | association_eq), 1}, false, {0, 1, 2, 3, 4}},
		{"a flag set in an owned province's owner", 0,
			scoped(effect::x_owned_scope_nation, scoped(effect::owner_scope_province, {effect::set_country_flag_nation, 2})),
			flag_2, false, {0}},
		{"its own capital's life rating", 4, scoped(effect::capital_scope, {effect::life_rating_province, 10}), rated, false, {4}},
		{"a capital owned by another nation", 4, scoped(effect::capital_scope, {effect::life_rating_province, 10}), rated, false,
			{0}, 0},
	};
	for(auto const& k : cases) {
		decision_world w;
		auto& c = w.con();
		auto& s = w.state();
		s.national_definitions.flag_variable_names.resize(2);
		dcon::size_all_arrays(s);
		c.nation.flag_variables.set(nation(k.writer), dcon::national_flag_key(1), true);
		c.nation_set_ruler(nation(4), nation(0));
		if(k.capital >= 0)
			c.nation.capital[nation(k.writer)] = prov(k.capital);
		(void)c.create_decision();
		auto const writer = c.create_decision();
		c.decision.potential[writer] = sys::commit_trigger_data(s, {uint16_t(codes::has_country_flag_nation | association_eq), 1});
		c.decision.effect[writer] = sys::commit_effect_data(s, k.effect);
		auto const reader = c.create_decision();
		auto const condition = sys::commit_trigger_data(s, k.potential);
		if(k.in_weight)
			c.decision.ai_will_do[reader] = w.weight(1.0f, condition);
		else
			c.decision.potential[reader] = condition;
		c.decision.effect[reader] = sys::commit_effect_data(s, {effect::country_event_this_nation, w.marker.value, 5});

		ai::take_ai_decisions(s);

		EXPECT_EQ(w.takers(), k.expected) << k.what;
	}
}

INSTANTIATE_TEST_SUITE_P(workers, ai_decisions_workers, testing::Values(1u, 4u));

} // namespace

} // namespace ai_decisions_test

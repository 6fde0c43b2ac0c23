// The computer decisions on a generated world against the plain walk: two copies of the world play
// the same days, one taking the decisions as the day does (its tests run ahead on four workers, the
// blocks' open nations and the owned-province answers kept between effects), the other by testing
// every (decision, block) pair one nation at a time in turn; the nations told of a decision, in
// order, and the state after each decision day must be the same.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "commands/commands.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "network/save_stream.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "tests/simulation/day_worlds.hpp"

namespace ai_decisions_integration_test {

namespace {

// The decisions as the day's step takes them, one nation at a time: for each decision with an
// effect, each block of four nations is tested from the state before the block's effects, and after
// the block's first effect its later nations are asked again whether they are valid and their
// potential and allow hold. The nations that took a decision, in order.
std::vector<int32_t> plain_decisions(sys::state& s) {
	auto const& c = s.container;
	int32_t const nations = int32_t(c.nation_size());
	std::vector<int32_t> taken;
	for(auto d : c.decision_range()) {
		auto const potential = c.decision.potential[d];
		auto const allow = c.decision.allow[d];
		auto const weight = c.decision.ai_will_do[d];
		auto const effect = c.decision.effect[d];
		if(!effect)
			continue;
		for(int32_t first = 0; first < nations; first += 4) {
			bool passes[4] = {};
			for(int32_t j = 0; j < 4 && first + j < nations; ++j) {
				auto const n = dcon::nation_id::from_index(first + j);
				int32_t const i = n.index();
				passes[j] = c.nation_is_valid(n) && !c.nation.is_player_controlled.get(n) &&
					c.nation.owned_province_count[n] != 0 && (!potential || trigger::evaluate(s, potential, i, i, -1)) &&
					(!allow || trigger::evaluate(s, allow, i, i, -1)) &&
					(!weight || trigger::evaluate_multiplicative_modifier(s, weight, i, i, -1) > 0.0f);
			}
			bool ran = false;
			for(int32_t j = 0; j < 4 && first + j < nations; ++j) {
				auto const n = dcon::nation_id::from_index(first + j);
				int32_t const i = n.index();
				if(!passes[j])
					continue;
				if(ran && (!c.nation_is_valid(n) || (potential && !trigger::evaluate(s, potential, i, i, -1)) ||
							  (allow && !trigger::evaluate(s, allow, i, i, -1))))
					continue;
				effect::execute(s, effect, i, i, -1, s.current_date.to_raw_value(), (uint32_t(i) * 16u) ^ uint32_t(d.index()));
				taken.push_back(i);
				ran = true;
			}
		}
	}
	return taken;
}

std::vector<int32_t> told_of_decisions(sys::state& s) {
	std::vector<int32_t> out;
	notification::message m;
	while(s.notification_queue.pop(m))
		if(m.type == notification::type_byte(notification::message_type::decision))
			out.push_back(m.source.index());
	return out;
}

TEST(ai_decisions_generated, the_decisions_taken_are_those_of_the_plain_walk_over_several_decision_days) {
	test_support::temp_home home;
	test_support::temp_dir folder;
	day_test::worker_count_guard workers;
	auto fast = day_test::build_generated_world(folder.path(), 0.6);
	auto plain = day_test::build_generated_world(folder.path(), 0.6);
	for(auto* s : {fast.get(), plain.get()})
		s->local_player_nation = dcon::nation_id::from_index(0);
	parallel::set_worker_count(4);
	auto const steps = sys::game_day_steps();
	int32_t decision_days = 0;
	size_t taken_in_all = 0;
	size_t most_in_a_day = 0;
	size_t fewest_in_a_day = ~size_t(0);
	while(decision_days < 6) {
		for(auto* s : {fast.get(), plain.get()})
			s->current_date += 1;
		auto const dv = sys::calendar_of(*fast);
		for(auto const& step : steps) {
			if(!sys::is_due(step.when, dv))
				continue;
			if(std::strcmp(step.name, "computer decisions") != 0) {
				step.run(*fast, dv);
				step.run(*plain, dv);
				continue;
			}
			(void)told_of_decisions(*fast);
			step.run(*fast, dv);
			auto const expected = plain_decisions(*plain);
			EXPECT_EQ(told_of_decisions(*fast), expected) << "decision day " << decision_days + 1;
			ASSERT_EQ(network::state_checksum(*fast), network::state_checksum(*plain)) << "decision day " << decision_days + 1;
			taken_in_all += expected.size();
			most_in_a_day = std::max(most_in_a_day, expected.size());
			fewest_in_a_day = std::min(fewest_in_a_day, expected.size());
			++decision_days;
		}
		for(auto* s : {fast.get(), plain.get()})
			(void)command::run_single_player_commands(*s);
	}
	// The first day takes many decisions, the later ones few: the walks met effects close together
	// and far apart.
	EXPECT_GT(most_in_a_day, 20u);
	EXPECT_LT(fewest_in_a_day, most_in_a_day / 4);
	EXPECT_GT(taken_in_all, 0u);
}

} // namespace

} // namespace ai_decisions_integration_test

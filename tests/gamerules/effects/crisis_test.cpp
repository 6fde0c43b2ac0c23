// The effect that declares a nation's interest in the crisis, run as a stored effect on the crisis
// world.
#include <gtest/gtest.h>

#include <vector>

#include "gamerules/nations/crisis.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "script/effect/store.hpp"
#include "tests/gamerules/nations/crisis_world.hpp"

namespace effects_crisis_test {

namespace {

using namespace crisis_test;
namespace ec = effect;

void declare_interest(sys::state& s, int32_t primary) {
	std::vector<uint16_t> const words{uint16_t(ec::no_payload | ec::add_crisis_interest)};
	EXPECT_EQ(ec::execute(s, sys::commit_effect_data(s, words), primary, -1, -1, 0, 0), 0u);
}

TEST(crisis_effects, add_crisis_interest_lists_the_nation_once_while_the_crisis_heats_up) {
	world w;
	auto& s = w.state();
	auto& cr = w.crisis();
	cr.type = 2;
	cr.phase = 2;
	cr.primary_attacker = nation(0);
	cr.primary_defender = nation(1);
	cr.participants[0] = {nation(0), {}, 1, 0};
	cr.participants[1] = {nation(1), {}, 0, 0};
	declare_interest(s, 3); // still looking for backers: nothing
	EXPECT_EQ(w.listed(), 2u);
	cr.phase = 3;
	declare_interest(s, 3);
	declare_interest(s, 3);
	declare_interest(s, 1);  // a leader is listed already
	declare_interest(s, 40); // no such nation
	ASSERT_EQ(w.listed(), 3u);
	EXPECT_EQ(cr.participants[2].id, nation(3));
	EXPECT_EQ(cr.participants[2].merely_interested, 1);
	EXPECT_EQ(cr.participants[2].supports_attacker, 0);
}

} // namespace

} // namespace effects_crisis_test

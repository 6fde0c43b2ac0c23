// The factory effect: a factory of the payload's type in the state of the nation's capital, as the
// economy's rule for a new factory allows, or nothing.
#include <gtest/gtest.h>

#include "script/effect/codes.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "script/effect/store.hpp"
#include "tests/gamerules/economy/budget_fixture.hpp"

namespace effects_economy_test {

namespace {

using namespace budget_test;
namespace ec = effect;

TEST(economy_effects, factory_in_the_capital_state) {
	struct factory_case {
		char const* what;
		int32_t primary;
		uint16_t type_word;
		int32_t capital; // the nation's capital province, -1 for none
		int32_t built_at; // province of the new factory, -1 for none
	};
	factory_case const cases[] = {
		{"nation 0: a mill at the capital of state 0", 0, uint16_t(steel_mill + 1), 0, 0},
		{"a capital in state 1 builds at that state's capital", 0, uint16_t(steel_mill + 1), 5, 4},
		{"a coastal type in an inland state", 0, uint16_t(shipyard + 1), 5, -1},
		{"the type stands there already", 1, uint16_t(steel_mill + 1), 6, -1},
		{"no capital", 0, uint16_t(steel_mill + 1), -1, -1},
		{"no nation in the slot", -1, uint16_t(steel_mill + 1), 0, -1},
		{"a word beyond the factory types", 0, 99, 0, -1},
	};
	for(auto const& t : cases) {
		auto ws = make_world();
		auto& c = ws->container;
		(void)add_factory(*ws, 7, steel_mill, 1); // nation 1's state 2 has a mill
		if(t.primary >= 0)
			c.nation.capital[nation(t.primary)] = t.capital >= 0 ? prov(t.capital) : dcon::province_id{};
		std::vector<uint16_t> const words = {ec::build_factory_in_capital_state, t.type_word};
		EXPECT_EQ(ec::execute(*ws, sys::commit_effect_data(*ws, words), t.primary, t.primary, -1, 3, 5), 0u) << t.what;
		ASSERT_EQ(c.factory_size(), t.built_at >= 0 ? 2u : 1u) << t.what;
		if(t.built_at >= 0) {
			auto const f = dcon::factory_id::from_index(1);
			EXPECT_EQ(c.factory_get_province(f), prov(t.built_at)) << t.what;
			EXPECT_EQ(c.factory.building_type[f], factory_type(steel_mill)) << t.what;
		}
	}
}

} // namespace

} // namespace effects_economy_test

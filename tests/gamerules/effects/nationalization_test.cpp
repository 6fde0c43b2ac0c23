// Nationalisation takes the foreign investment in a nation and tells each investor through the
// on-action list, the investor as primary and the nationalising nation as from.
#include "tests/gamerules/events/events_fixture.hpp"

#include "gamerules/effects/interpreter.hpp"

namespace effects_nationalization_test {

namespace {

using namespace events_test;

using nationalization = events_world;

TEST_F(nationalization, positive_investments_are_taken_and_each_investor_hears_of_it) {
	auto& c = ws->container;
	auto const target = nation(2);
	float const invested[] = {50.0f, 0.0f, 12.5f, -3.0f}; // by nations 0, 1, 3, 4
	int32_t const investors[] = {0, 1, 3, 4};
	std::vector<dcon::unilateral_relationship_id> rels;
	for(size_t i = 0; i < 4; ++i) {
		auto const rel = c.create_unilateral_relationship(target, nation(investors[i]));
		ASSERT_TRUE(bool(rel));
		c.unilateral_relationship.foreign_investment[rel] = invested[i];
		rels.push_back(rel);
	}
	// Investment elsewhere is untouched.
	auto const elsewhere = c.create_unilateral_relationship(nation(1), nation(0));
	c.unilateral_relationship.foreign_investment[elsewhere] = 7.0f;
	// The told event records its primary and this slot through its immediate effect.
	auto const told = national_event(nation_mark(1), {});
	ws->national_definitions.on_my_factories_nationalized = {{1, told, dcon::trigger_key{}, 0}};

	EXPECT_EQ(effect::execute(*ws, effect_of({uint16_t(effect::nationalize | effect::no_payload)}), target.index(), target.index(), -1, 0, 0), 0u);

	float const left[] = {0.0f, 0.0f, 0.0f, -3.0f};
	for(size_t i = 0; i < 4; ++i)
		EXPECT_EQ(c.unilateral_relationship.foreign_investment[rels[i]], left[i]) << "investor " << investors[i];
	EXPECT_EQ(c.unilateral_relationship.foreign_investment[elsewhere], 7.0f);
	std::vector<int32_t> heard;
	for(auto const& m : nation_marks(1)) {
		EXPECT_EQ(m.primary, m.this_slot);
		heard.push_back(m.primary);
	}
	EXPECT_EQ(heard, (std::vector<int32_t>{0, 3}));
}

} // namespace

} // namespace effects_nationalization_test

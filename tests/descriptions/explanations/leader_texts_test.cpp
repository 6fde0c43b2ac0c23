// Leader tooltips: the trait sums that are not 0, the default traits, the name line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "descriptions/explanations/leader_texts.hpp"
#include "tests/descriptions/effects/effect_world.hpp"

namespace descriptions_leader_texts_test {

namespace {

using effect_world_support::effect_world;

class leader_texts : public effect_world {
protected:
	dcon::leader_trait_id trait(float attack, float defense, float morale, float speed) {
		auto& c = state->container;
		auto const t = c.create_leader_trait();
		c.leader_trait.attack[t] = attack;
		c.leader_trait.defense[t] = defense;
		c.leader_trait.morale[t] = morale;
		c.leader_trait.speed[t] = speed;
		return t;
	}
};

TEST_F(leader_texts, trait_sums_that_are_not_zero_one_line_each) {
	auto& c = state->container;
	auto const personality = trait(2.0f, 0.0f, 0.5f, 0.0f);
	auto const background = trait(-2.0f, -1.0f, 0.0f, 0.0f);
	state->military_definitions.no_personality = trait(0.0f, 0.0f, 0.0f, 1.0f);
	state->military_definitions.no_background = trait(0.0f, 0.0f, 0.0f, 0.0f);
	auto const leader = c.create_leader();
	c.leader.personality[leader] = personality;
	c.leader.background[leader] = background;
	c.leader.name[leader] = state->add_unit_name("Ilse Varn");

	test_support::layout_lines w(*state, l, params());
	ui::leader_description(*state, leader, w, 15);
	// Attack 2 - 2 shows nothing; a defense of -1 and a morale of 0.5.
	EXPECT_EQ(w.lines, (std::vector<std::string>{"15|Defence -1.00", "15|Morale +0.50"}));

	// No background: the default background's values; no leader: "no_leader" and both defaults.
	c.leader.background[leader] = dcon::leader_trait_id{};
	w.lines.clear();
	ui::write_leader_name(*state, leader, w);
	EXPECT_EQ(w.lines, (std::vector<std::string>{"0|Ilse Varn", "15|Attack +2.00", "15|Morale +0.50"}));
	w.lines.clear();
	ui::leader_description(*state, dcon::leader_id{}, w, 15);
	EXPECT_EQ(w.lines, (std::vector<std::string>{"0|No leader", "15|Speed +1.00"}));
	// A leader past the table is no leader.
	w.lines.clear();
	ui::write_leader_name(*state, dcon::leader_id(dcon::leader_id::value_base_t(60000)), w);
	EXPECT_EQ(w.lines, (std::vector<std::string>{"0|", "0|No leader", "15|Speed +1.00"}));
}

} // namespace

} // namespace descriptions_leader_texts_test

// The capital, the province toggles, debt spending and scripted buttons, run as records.
#include <gtest/gtest.h>
#include "core/interface/ui_definitions.hpp"
#include <memory>

#include <functional>

#include "core/interface/gui_element_definition.hpp"
#include "commands/province_commands.hpp"
#include "script/effect/codes.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "script/effect/store.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/store.hpp"
#include "tests/commands/unit_orders_world.hpp"

namespace province_commands_test {

namespace {

using namespace orders_test;
using command::command_type;

// Nation 0 holds its capital in province 0; provinces 0-3 are its cores on one continent, with its
// primary culture dominant.
std::unique_ptr<sys::state> capital_world() {
	auto ws = make_world();
	auto& c = ws->container;
	auto const continent = c.create_modifier();
	(void)c.create_modifier(); // another continent
	auto const culture = c.create_culture();
	(void)c.create_culture(); // a culture nation 0 does not accept
	dcon::size_all_arrays(*ws);
	c.nation.primary_culture[nation(0)] = culture;
	c.nation.capital[nation(0)] = prov(0);
	for(int32_t p = 0; p < movement_test::land_count; ++p) {
		c.province.continent[prov(p)] = continent;
		c.province.dominant_culture[prov(p)] = culture;
		c.province.is_owner_core.set(prov(p), true);
	}
	return ws;
}

TEST(move_capital, each_rule_refuses_the_move) {
	struct refusal {
		char const* name;
		std::function<void(sys::state&)> change;
		int32_t province = 1;
	};
	refusal const cases[] = {
		{"a crisis is running", [](sys::state& ws) { ws.crisis_state.type = 2; }},
		{"the nation is at war", [](sys::state& ws) { ws.container.nation.is_at_war.set(nation(0), true); }},
		{"the province is the capital already", [](sys::state&) {}, 0},
		{"a colonial province", [](sys::state& ws) { ws.container.province.is_colonial.set(prov(1), true); }},
		{"another continent",
			[](sys::state& ws) { ws.container.province.continent[prov(1)] = dcon::modifier_id::from_index(1); }},
		{"a culture the nation does not accept",
			[](sys::state& ws) { ws.container.province.dominant_culture[prov(1)] = dcon::culture_id::from_index(1); }},
		{"the province is besieged", [](sys::state& ws) { ws.container.province.siege_progress[prov(1)] = 0.25f; }},
		{"the old capital is besieged", [](sys::state& ws) { ws.container.province.siege_progress[prov(0)] = 0.25f; }},
		{"the province is occupied",
			[](sys::state& ws) { ws.container.province_control_set_nation(prov(1), nation(1)); }},
		{"another nation's province", [](sys::state&) {}, 4},
		{"not a core", [](sys::state& ws) { ws.container.province.is_owner_core.set(prov(1), false); }},
	};
	{
		auto ws = capital_world();
		ASSERT_TRUE(command::can_move_capital(*ws, nation(0), { prov(1) }));
	}
	for(auto const& k : cases) {
		auto ws = capital_world();
		k.change(*ws);
		EXPECT_FALSE(command::can_move_capital(*ws, nation(0), { prov(k.province) })) << k.name;
		run(*ws, command_type::move_capital, 0, command::province_data{prov(k.province)});
		EXPECT_EQ(ws->container.nation.capital[nation(0)], prov(0)) << k.name;
	}
}

// A nation that has lost its capital may name one; the tests against the old capital are skipped.
TEST(move_capital, a_nation_without_a_capital_may_name_one) {
	auto ws = capital_world();
	ws->container.nation.capital[nation(0)] = dcon::province_id{};
	run(*ws, command_type::move_capital, 0, command::province_data{prov(2)});
	EXPECT_EQ(ws->container.nation.capital[nation(0)], prov(2));
}

// The second order is checked against the capital that the first one left: moving back to the old
// capital is only allowed because the first move took place.
TEST(move_capital, two_orders_in_one_batch_see_each_other) {
	auto ws = capital_world();
	command::post::move_capital(*ws, nation(0), prov(1));
	command::post::move_capital(*ws, nation(0), prov(0));
	EXPECT_EQ(command::run_single_player_commands(*ws), 2u);
	EXPECT_EQ(ws->container.nation.capital[nation(0)], prov(0));

	command::post::move_capital(*ws, nation(0), prov(2));
	command::post::move_capital(*ws, nation(0), prov(2));
	EXPECT_EQ(command::run_single_player_commands(*ws), 2u);
	EXPECT_EQ(ws->container.nation.capital[nation(0)], prov(2));
}

TEST(province_toggles, a_toggle_twice_restores_the_modifiers_and_needs_the_province) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const selector = c.create_modifier();
	ws->economy_definitions.selector_modifier = selector;
	auto const modifiers_of = [&](int32_t p) {
		std::vector<uint16_t> out;
		for(auto const& m : c.province.current_modifiers.get(prov(p)))
			out.push_back(m.mod_id);
		return out;
	};

	run(*ws, command_type::toggle_province_selector, 0, command::province_data{prov(1)});
	EXPECT_EQ(modifiers_of(1), (std::vector<uint16_t>{selector.value}));
	run(*ws, command_type::toggle_province_selector, 0, command::province_data{prov(1)});
	EXPECT_TRUE(modifiers_of(1).empty());

	// Another nation's province, an occupied one, and a game without an immigrator change nothing.
	run(*ws, command_type::toggle_province_selector, 0, command::province_data{prov(4)});
	EXPECT_TRUE(modifiers_of(4).empty());
	c.province_control_set_nation(prov(2), nation(1));
	EXPECT_FALSE(command::can_toggle_province_selector(*ws, nation(0), { prov(2) }));
	run(*ws, command_type::toggle_province_immigrator, 0, command::province_data{prov(1)});
	EXPECT_TRUE(modifiers_of(1).empty());
}

TEST(province_toggles, debt_spending_flips_for_the_sender_only) {
	auto ws = make_world();
	auto& bit = ws->container.nation.is_debt_spending;
	run(*ws, command_type::toggle_debt_spending, 1);
	EXPECT_TRUE(bit.get(nation(1)));
	EXPECT_FALSE(bit.get(nation(0)));
	run(*ws, command_type::toggle_debt_spending, 1);
	EXPECT_FALSE(bit.get(nation(1)));
}

// A button definition of the given scope bits with its condition and effect; returns its 1-based id.
ui::element_definition_id add_button(sys::state& ws, uint16_t scope, dcon::trigger_key allow, dcon::effect_key effect) {
	auto d = ui::make_element_definition(ui::element_kind::button);
	d.data.button.button_flags = uint16_t(d.data.button.button_flags | scope);
	d.data.button.allow = allow.value;
	d.data.button.effect = effect.value;
	ws.ui_definitions.gui.push_back(d);
	return ui::element_definition_id(uint16_t(ws.ui_definitions.gui.size()));
}

dcon::trigger_key civilized_condition(sys::state& ws) {
	return sys::commit_trigger_data(ws,
		{uint16_t(trigger::codes::civilized_nation | trigger::association_eq | trigger::no_payload)});
}
// Adds 1 infamy to the primary nation.
dcon::effect_key one_infamy(sys::state& ws) {
	return sys::commit_effect_data(ws, {effect::badboy, 0x0000, 0x3F80});
}
// Adds 1 infamy to the primary nation with a chance of 50 in 100, decided by the first random value.
dcon::effect_key even_chance_of_infamy(sys::state& ws) {
	return sys::commit_effect_data(ws,
		{uint16_t(effect::scope_has_limit | effect::random_scope), 6, 0, 50, effect::badboy, 0x0000, 0x3F80});
}

TEST(scripted_buttons, the_condition_decides_and_the_scope_must_match) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const nation_button = add_button(*ws, ui::button_is_nation_script, civilized_condition(*ws), one_infamy(*ws));
	auto const province_button = add_button(*ws, ui::button_is_province_script, dcon::trigger_key{}, one_infamy(*ws));
	auto const plain = add_button(*ws, 0, dcon::trigger_key{}, one_infamy(*ws));

	run(*ws, command_type::use_nation_button, 0, command::nation_button_data{nation_button, nation(1)});
	EXPECT_EQ(c.nation.infamy[nation(1)], 0.0f);

	c.nation.is_civilized.set(nation(1), true);
	EXPECT_TRUE(command::can_use_nation_button(*ws, nation(0), { nation_button, nation(1) }));
	run(*ws, command_type::use_nation_button, 0, command::nation_button_data{nation_button, nation(1)});
	EXPECT_EQ(c.nation.infamy[nation(1)], 1.0f);
	EXPECT_EQ(c.nation.infamy[nation(0)], 0.0f);

	// A province button pressed as a nation button, and a button without a script, are refused.
	EXPECT_FALSE(command::can_use_nation_button(*ws, nation(0), { province_button, nation(1) }));
	EXPECT_FALSE(command::can_use_nation_button(*ws, nation(0), { plain, nation(1) }));
	EXPECT_FALSE(command::can_use_province_button(*ws, nation(0), { nation_button, prov(1) }));
	EXPECT_TRUE(command::can_use_province_button(*ws, nation(0), { province_button, prov(1) }));
}

// The effect draws from (today, (button - 1) x 16 xor (target - 1)) as its first and second random
// values: a direct run with those values on an identical world gives the same result, for several
// targets and days; two presses on the same day draw alike.
TEST(scripted_buttons, the_random_values_come_from_the_date_the_button_and_the_target) {
	auto pressed = make_world();
	auto direct = make_world();
	auto const button = add_button(*pressed, ui::button_is_nation_script, dcon::trigger_key{},
		even_chance_of_infamy(*pressed));
	(void)add_button(*direct, ui::button_is_nation_script, dcon::trigger_key{}, even_chance_of_infamy(*direct));
	auto const effect = dcon::effect_key(pressed->ui_definitions.gui[0].data.button.effect);
	int differing = 0;
	for(uint32_t day = 0; day < 6; ++day) {
		for(int32_t target = 0; target < movement_test::nation_count; ++target) {
			pressed->current_date = direct->current_date = sys::date(2000u + day);
			auto const n = nation(target);
			float const before = pressed->container.nation.infamy[n];
			run(*pressed, command_type::use_nation_button, 0, command::nation_button_data{button, n});
			(void)effect::execute(*direct, effect, target, target, 0, 2000u + day,
				uint32_t((button.value - 1) * 16) ^ uint32_t(target));
			EXPECT_EQ(pressed->container.nation.infamy[n], direct->container.nation.infamy[n]) << day << " " << target;
			float const once = pressed->container.nation.infamy[n] - before;
			run(*pressed, command_type::use_nation_button, 0, command::nation_button_data{button, n});
			EXPECT_EQ(pressed->container.nation.infamy[n] - before, 2.0f * once) << day << " " << target;
			(void)effect::execute(*direct, effect, target, target, 0, 2000u + day,
				uint32_t((button.value - 1) * 16) ^ uint32_t(target));
			differing += once == 0.0f ? 0 : 1;
		}
	}
	// Both outcomes occur, so the comparison above says something.
	EXPECT_GT(differing, 0);
	EXPECT_LT(differing, 6 * movement_test::nation_count);
}

} // namespace

} // namespace province_commands_test

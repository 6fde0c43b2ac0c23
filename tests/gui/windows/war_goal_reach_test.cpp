// Every casus belli a nation may fabricate, once held, can be declared through the declare-war
// dialog's lists on the fixture world and on a generated one: its type is offered, its country list
// (for a type that names a country) and its state list (for a type that takes a state) are not empty,
// and the goal so chosen passes the agree button's rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "commands/war.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "gamerules/nations/nations.hpp"
#include "gui/windows/diplomacy/declare_war_dialog.hpp"
#include "gui/windows/diplomacy/make_cb_dialog.hpp"
#include "gui/windows/diplomacy/war_goal_lists.hpp"
#include "parsing/text/error_handler.hpp"
#include "platform/file_system.hpp"
#include "queries/military_queries.hpp"
#include "queries/nation_queries.hpp"
#include "scenario/build_scenario.hpp"
#include "scenario/refresh.hpp"
#include "tests/support/temp_dir.hpp"
#include "worldgen/worldgen.hpp"

namespace war_goal_reach_test {

namespace {

std::unique_ptr<sys::state> build_world(std::filesystem::path const& folder) {
	test_support::in_folder const here(folder);
	auto s = sys::make_state();
	EXPECT_TRUE(s->file_roots.add_root("."));
	parsers::error_handler err;
	sys::build_scenario(*s, err, sys::year_month_day{1836, 1, 1});
	EXPECT_FALSE(err.fatal) << err.errors();
	sys::fill_unsaved_data(*s);
	return s;
}

// What the walk met: goals declared by kind, and every held casus belli the dialog could not declare.
struct reach {
	int32_t held = 0;
	int32_t through_a_country = 0;
	int32_t through_a_state_only = 0;
	std::vector<std::string> refused;
};

// The nation may go to war with the target: both own land, they are neither allies nor at war, and a
// subject looks only at its overlord.
bool may_attack(sys::state const& s, dcon::nation_id n, dcon::nation_id t) {
	auto const& c = s.container;
	auto const overlord = c.nation_get_ruler(n);
	return n != t && c.nation.owned_province_count[n] != 0 && c.nation.owned_province_count[t] != 0 &&
		!nations::are_allied(s, n, t) && !military::are_at_war(s, n, t) && (!overlord || overlord == t) &&
		!c.nation_get_ruler(t);
}

// Picks the goal as the dialog leads the player: the type from the goal list, then a country from the
// country list where the type names one, then a state from the state list where it takes one; the
// goal is complete when the agree button's command check passes. True when some path gets there.
bool declarable(sys::state const& s, dcon::nation_id n, dcon::nation_id t, dcon::cb_type_id cb, bool& through_country) {
	std::vector<dcon::cb_type_id> types;
	ui::war_goal_choices(s, n, t, types);
	if(std::find(types.begin(), types.end(), cb) == types.end())
		return false;
	auto agrees = [&](dcon::national_identity_id i) {
		command::declare_war_data d;
		d.target = t;
		d.cb = cb;
		d.tag = i;
		d.secondary = i ? s.container.national_identity_get_holder(i) : dcon::nation_id{};
		if(!ui::is_state_goal(s, cb))
			return command::can_declare_war(s, n, d);
		std::vector<dcon::state_definition_id> states;
		ui::war_goal_states(s, n, t, cb, i, states);
		for(auto st : states) {
			d.state = st;
			if(command::can_declare_war(s, n, d))
				return true;
		}
		return false;
	};
	through_country = ui::is_country_goal(s, cb);
	if(!through_country)
		return agrees({});
	std::vector<dcon::national_identity_id> countries;
	ui::war_goal_countries(s, n, t, cb, countries);
	for(auto i : countries)
		if(agrees(i))
			return true;
	return false;
}

// Every nation, against every nation it may attack, holds in turn each type that the justify dialog
// lets it fabricate there, as a finished fabrication leaves it.
reach walk(sys::state& s) {
	auto& c = s.container;
	reach r;
	std::vector<dcon::cb_type_id> fabricable;
	for(auto n : c.nation_range()) {
		for(auto t : c.nation_range()) {
			if(!may_attack(s, n, t))
				continue;
			ui::fabricable_cbs(s, n, t, fabricable);
			for(auto cb : fabricable) {
				auto const before = c.nation.available_cbs.size(n);
				(void)c.nation.available_cbs.push_back(n, military::available_cb{s.current_date + 365, t.value, cb.value});
				++r.held;
				bool through_country = false;
				if(!declarable(s, n, t, cb, through_country))
					r.refused.push_back(std::string(s.to_string_view(c.cb_type.name[cb])) + " of nation " +
						std::to_string(n.index()) + " against " + std::to_string(t.index()));
				else if(through_country)
					++r.through_a_country;
				else
					++r.through_a_state_only;
				c.nation.available_cbs.resize(n, before);
			}
		}
	}
	return r;
}

std::string joined(std::vector<std::string> const& v) {
	std::string out;
	for(auto const& x : v)
		out += x + "\n";
	return out;
}

TEST(war_goal_reach, every_held_casus_belli_of_the_fixture_world_can_be_declared) {
	auto s = build_world(test_support::data_path("mini_world"));
	auto const r = walk(*s);
	EXPECT_GT(r.held, 0);
	EXPECT_EQ(joined(r.refused), "");
	// Both kinds were met: conquest takes a state for its holder, border_claim names the country
	// that receives it.
	EXPECT_GT(r.through_a_country, 0);
	EXPECT_GT(r.through_a_state_only, 0);
}

TEST(war_goal_reach, every_held_casus_belli_of_a_generated_world_can_be_declared) {
	test_support::temp_dir folder;
	std::string error;
	ASSERT_TRUE(worldgen::generate(worldgen::options{7, 0.03}, folder.path(), error)) << error;
	auto s = build_world(folder.path());
	auto const r = walk(*s);
	EXPECT_GT(r.held, 0);
	EXPECT_EQ(joined(r.refused), "");
	EXPECT_GT(r.through_a_country, 0);
	EXPECT_GT(r.through_a_state_only, 0);
}

} // namespace

} // namespace war_goal_reach_test

// The laws of nations on the fixture world, with the options, conditions, effects and value modifiers
// that its game files compile to: pop opinions from the pop types, an option enacted under its dated
// condition, and Dulmere westernised.
#include <gtest/gtest.h>
#include "core/make_state.hpp"
#include "platform/file_system.hpp"

#include <memory>
#include <string_view>

#include "core/state.hpp"
#include "gamerules/culture/reforms.hpp"
#include "queries/demographics.hpp"
#include "queries/nation_queries.hpp"
#include "parsing/text/values.hpp"
#include "scenario/build_scenario.hpp"
#include "tests/scenario/common_file_support.hpp"
#include "tests/support/temp_dir.hpp"

namespace culture_fixture_world_integration_test {

namespace {

// The first bookmark as the scenario build leaves it, with the derived values these rules read: the
// parents and kinds of the options (as the refresh after a build sets them) and the ideologies enabled
// by the start date (reformist comes in 1848).
struct fixture_world {
	std::unique_ptr<sys::state> owner = sys::make_state();
	sys::state& s = *owner;
	dcon::data_container& c = s.container;

	fixture_world() {
		parsers::error_handler err;
		{
			scenario_test::in_folder here(test_support::data_path("mini_world"));
			EXPECT_TRUE(s.file_roots.add_root("."));
			sys::build_scenario(s, err, sys::year_month_day{1836, 1, 1});
		}
		EXPECT_FALSE(err.fatal) << err.errors();
		for(auto i : c.issue_range())
			for(auto o : c.issue.options[i])
				if(o)
					c.issue_option.parent_issue[o] = i;
		for(auto r : c.reform_range())
			for(auto o : c.reform.options[r])
				if(o)
					c.reform_option.parent_reform[o] = r;
		auto const& cd = s.culture_definitions;
		for(auto i : cd.political_issues)
			c.issue.issue_type[i] = uint8_t(culture::issue_category::political);
		for(auto i : cd.social_issues)
			c.issue.issue_type[i] = uint8_t(culture::issue_category::social);
		for(auto r : cd.military_issues)
			c.reform.reform_type[r] = uint8_t(culture::issue_category::military);
		for(auto r : cd.economic_issues)
			c.reform.reform_type[r] = uint8_t(culture::issue_category::economic);
		for(auto d : c.ideology_range())
			c.ideology.enabled.set(d, c.ideology.activation_date[d] <= s.current_date);
	}
	dcon::nation_id nation_of(std::string_view tag) const {
		for(auto i : c.national_identity_range())
			if(nations::identifying_int_to_tag(c.national_identity.identifying_int[i]) == tag)
				return c.national_identity_get_holder(i);
		return {};
	}
	template<typename Id, typename Range>
	Id named(Range range, std::string_view name, dcon::text_key (*key_of)(dcon::data_container const&, Id)) const {
		for(auto id : range)
			if(s.to_string_view(key_of(c, id)) == name)
				return id;
		ADD_FAILURE() << "no " << name;
		return {};
	}
	dcon::issue_option_id option(std::string_view name) const {
		return named<dcon::issue_option_id>(c.issue_option_range(), name,
			[](dcon::data_container const& d, dcon::issue_option_id o) { return d.issue_option.name[o]; });
	}
	dcon::ideology_id ideology(std::string_view name) const {
		return named<dcon::ideology_id>(c.ideology_range(), name,
			[](dcon::data_container const& d, dcon::ideology_id i) { return d.ideology.name[i]; });
	}
	float support(dcon::pop_id p, dcon::issue_option_id o) const {
		return c.pop.demographics.get(p, demographics::pop_key(s, o));
	}
	float support(dcon::pop_id p, dcon::ideology_id i) const {
		return c.pop.demographics.get(p, demographics::pop_key(s, i));
	}
};

// Farmers value conservatives and liberals alike before 1900, and protectionism, free trade and no
// voting alike. A civilised owner whose voting right stands at no voting (Arnland) or next to it
// (Belmark) lets all three take part; uncivilised Dulmere only the two party options.
TEST(fixture_world_laws, farmers_opinions_from_their_pop_type) {
	fixture_world w;
	auto& c = w.c;
	auto const farmers = dcon::pop_type_id::from_index(7);
	auto const conservative = w.ideology("conservative");
	auto const liberal = w.ideology("liberal");
	auto const reformist = w.ideology("reformist");
	ASSERT_TRUE(c.ideology.enabled.get(conservative) && c.ideology.enabled.get(liberal));
	ASSERT_FALSE(c.ideology.enabled.get(reformist));
	auto const protectionism = w.option("protectionism");
	auto const free_trade = w.option("free_trade");
	auto const no_voting = w.option("no_voting");

	culture::init_pop_ideology_and_issue_support(w.s);

	int32_t seen[3] = {};
	for(auto p : c.pop_range()) {
		if(c.pop.poptype[p] != farmers)
			continue;
		auto const owner = c.province_ownership.nation[c.pop_location.province[p]];
		SCOPED_TRACE(::testing::Message() << "pop " << p.index() << " of nation " << owner.index());
		EXPECT_FLOAT_EQ(w.support(p, conservative), 0.5f);
		EXPECT_FLOAT_EQ(w.support(p, liberal), 0.5f);
		EXPECT_FLOAT_EQ(w.support(p, reformist), 0.0f);
		if(owner == w.nation_of("DUL")) {
			++seen[0];
			EXPECT_FLOAT_EQ(w.support(p, protectionism), 0.5f);
			EXPECT_FLOAT_EQ(w.support(p, free_trade), 0.5f);
		} else {
			++seen[owner == w.nation_of("ARN") ? 1 : 2];
			EXPECT_FLOAT_EQ(w.support(p, protectionism), 1.0f / 3.0f);
			EXPECT_FLOAT_EQ(w.support(p, free_trade), 1.0f / 3.0f);
			EXPECT_FLOAT_EQ(w.support(p, no_voting), 1.0f / 3.0f);
		}
	}
	// Two farmer pops in Dulmere, one in Arnland, one in Belmark.
	EXPECT_EQ(seen[0], 2);
	EXPECT_EQ(seen[1], 1);
	EXPECT_EQ(seen[2], 1);
}

// Free press grants the railway and factory rules; its effect (5 prestige) waits for 1840. Arnland
// first leaves protectionism, whose rules grant the same bits.
TEST(fixture_world_laws, free_press_under_its_dated_condition) {
	fixture_world w;
	auto& c = w.c;
	auto const arn = w.nation_of("ARN");
	auto const free_press = w.option("free_press");
	auto constexpr state_builds = culture::issue_rule::build_factory | culture::issue_rule::build_railway;
	culture::enact_issue_option(w.s, arn, w.option("free_trade"));
	ASSERT_EQ(c.nation.combined_issue_rules[arn] & state_builds, 0u);
	float const prestige = c.nation.prestige[arn];
	culture::enact_issue_option(w.s, arn, free_press);
	EXPECT_EQ(c.nation.issues.get(arn, c.issue_option.parent_issue[free_press]), free_press);
	EXPECT_EQ(c.nation.combined_issue_rules[arn] & state_builds, state_builds);
	EXPECT_FLOAT_EQ(c.nation.prestige[arn], prestige);

	w.s.current_date += 5 * 365; // 1841
	float const scale =
		1.0f + c.nation.modifier_values.get(arn, dcon::national_modifier_value_key(uint32_t(sys::national_mod_offsets::prestige)));
	culture::enact_issue_option(w.s, arn, free_press);
	EXPECT_FLOAT_EQ(c.nation.prestige[arn], prestige + 5.0f * scale);
}

// Dulmere stands at the first option of both reforms: its progress is the lower bound in both kinds;
// it leaves with both reforms cleared and its political and social issues at their first options,
// so its rules are protectionism's alone.
TEST(fixture_world_laws, dulmere_westernises) {
	fixture_world w;
	auto& c = w.c;
	auto const dul = w.nation_of("DUL");
	ASSERT_FALSE(c.nation.is_civilized.get(dul));
	culture::make_civilized(w.s, dul);
	EXPECT_TRUE(c.nation.is_civilized.get(dul));
	for(auto r : c.reform_range())
		EXPECT_FALSE(c.nation.reforms.get(dul, r));
	for(auto const* list : {&w.s.culture_definitions.political_issues, &w.s.culture_definitions.social_issues})
		for(auto i : *list)
			EXPECT_EQ(c.nation.issues.get(dul, i), c.issue.options[i][0]);
	EXPECT_EQ(c.nation.issues.get(dul, w.s.culture_definitions.party_issues.front()), w.option("protectionism"));
	EXPECT_EQ(c.nation.combined_issue_rules[dul], c.issue_option.rules[w.option("protectionism")]);
}

} // namespace

} // namespace culture_fixture_world_integration_test

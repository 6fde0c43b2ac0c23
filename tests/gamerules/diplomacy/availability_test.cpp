// What a nation may do now: the decision alert (hidden decisions, potential and allow conditions,
// the empty from slot, a decision read from script) and releasing an identity as a vassal.
#include <gtest/gtest.h>

#include <functional>

#include "gamerules/nations/nations.hpp"
#include "parsing/context/building_context.hpp"
#include "parsing/text/error_handler.hpp"
#include "parsing/text/lexer.hpp"
#include "parsing/text/values.hpp"
#include "scenario/scripted/events.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/store.hpp"
#include "tests/gamerules/military/war_world.hpp"

namespace diplomacy_availability_test {

namespace {

using namespace war_test;

dcon::trigger_key leaf(sys::state& s, uint16_t code) {
	return sys::commit_trigger_data(s, {uint16_t(code | trigger::association_eq | trigger::no_payload)});
}

TEST(has_decision_available, only_visible_decisions_whose_conditions_hold_raise_the_alert) {
	struct decision_case {
		char const* name;
		bool hidden;
		bool potential_civilized; // potential "civilized = yes"
		bool allow_tag_from;      // allow "tag = from"
		bool civilized;           // the nation asked is civilised
		bool available;
	};
	decision_case const cases[] = {
		{"no conditions", false, false, false, false, true},
		{"hidden from notifications", true, false, false, true, false},
		{"potential fails", false, true, false, false, false},
		{"potential holds", false, true, false, true, true},
		// Nothing stands in the from slot: a condition on it cannot match the nation itself.
		{"allow reads the empty from slot", false, false, true, true, false},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		world w;
		auto& s = w.state();
		auto& c = w.con();
		EXPECT_FALSE(nations::has_decision_available(s, nation(0)));
		auto const d = c.create_decision();
		c.decision.hide_notification.set(d, k.hidden);
		if(k.potential_civilized)
			c.decision.potential[d] = leaf(s, trigger::codes::civilized_nation);
		if(k.allow_tag_from)
			c.decision.allow[d] = leaf(s, trigger::codes::tag_nation_from_nation);
		c.nation.is_civilized.set(nation(0), k.civilized);
		EXPECT_EQ(nations::has_decision_available(s, nation(0)), k.available);
	}
	// One decision the nation can take among others it cannot is enough.
	world w;
	auto& s = w.state();
	auto& c = w.con();
	auto const blocked = leaf(s, trigger::codes::civilized_nation);
	for(int32_t i = 0; i < 3; ++i)
		c.decision.allow[c.create_decision()] = blocked;
	EXPECT_FALSE(nations::has_decision_available(s, nation(0)));
	c.decision.allow[dcon::decision_id::from_index(1)] = dcon::trigger_key{};
	EXPECT_TRUE(nations::has_decision_available(s, nation(0)));
}

// A decision of the script whose potential asks for the nation's tag and that none of its provinces
// is a core of another tag: owning such a core hides it.
TEST(has_decision_available, a_core_of_another_tag_in_an_owned_province_hides_the_decision) {
	struct core_case {
		char const* name;
		int32_t core_identity; // a core in nation 0's province 1 (identity 0 is nation 0's own)
		int32_t asking;         // the nation asked
		bool available;
	};
	core_case const cases[] = {
		{"a core of CCC", 1, 0, false},
		{"only its own cores", 0, 0, true},
		{"another nation asks", 0, 1, false},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		world w;
		auto& c = w.con();
		(void)c.create_core(prov(1), dcon::national_identity_id::from_index(k.core_identity));
		parsers::scenario_building_context context{w.state()};
		context.map_of_national_tags.try_emplace(nations::tag_to_identifying_int('A', 'A', 'A'), dcon::national_identity_id::from_index(0));
		context.map_of_national_tags.try_emplace(nations::tag_to_identifying_int('C', 'C', 'C'), dcon::national_identity_id::from_index(1));
		parsers::error_handler err("decisions.txt");
		parsers::token_generator gen(R"(political_decisions = {
			become_other = {
				potential = { tag = AAA NOT = { any_owned_province = { is_core = CCC } } }
				effect = { prestige = 10 }
			}
		})");
		parsers::parse_decisions_file(gen, err, context);
		ASSERT_EQ(err.errors(), "");
		ASSERT_EQ(c.decision_size(), 1u);
		EXPECT_EQ(nations::has_decision_available(w.state(), nation(k.asking)), k.available);
	}
}

TEST(can_release_as_vassal, needs_an_unheld_releasable_identity_with_cores_the_nation_owns_outside_its_capital) {
	// Identity 5 belongs to nation 5, which owns nothing; nation 0 owns provinces 0, 1 and 2 (capital 0).
	auto const tag = dcon::national_identity_id::from_index(5);
	struct release_case {
		char const* name;
		std::function<void(world&)> change;
		bool releasable;
	};
	release_case const cases[] = {
		{"cores in owned provinces", [](world&) {}, true},
		{"not releasable", [&](world& w) { w.con().national_identity.is_not_releasable.set(tag, true); }, false},
		{"its nation owns a province", [](world& w) { w.con().nation.owned_province_count[nation(5)] = 1; }, false},
		{"no cores", [&](world& w) {
			 while(!w.con().core_of_identity(tag).empty())
				 w.con().delete_core(dcon::core_id(w.con().core_of_identity(tag)[0].value));
		 }, false},
		{"the capital is a core", [&](world& w) { (void)w.con().create_core(prov(0), tag); }, false},
		{"cores only in others' provinces", [&](world& w) {
			 while(!w.con().core_of_identity(tag).empty())
				 w.con().delete_core(dcon::core_id(w.con().core_of_identity(tag)[0].value));
			 (void)w.con().create_core(prov(4), tag);
		 }, false},
		{"at war", [](world& w) { w.con().nation.is_at_war.set(nation(0), true); }, false},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		world w;
		(void)w.con().create_core(prov(1), tag);
		(void)w.con().create_core(prov(2), tag);
		(void)w.con().create_core(prov(4), tag); // nation 1's
		k.change(w);
		EXPECT_EQ(nations::can_release_as_vassal(w.state(), nation(0), tag), k.releasable);
	}
}

} // namespace

} // namespace diplomacy_availability_test

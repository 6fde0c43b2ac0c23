// The pops' change explanations on the fixture world: the number each headline gives is what the
// next update or the day's plan then does, a line that says nobody moves is never shown for a pop the
// plan moves, and the lines of a few pops written out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/state.hpp"
#include "descriptions/explanations/pop_texts.hpp"
#include "gamerules/population/demographics.hpp"
#include "gamerules/population/pop_day.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "parsing/interface/font_ids.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "tests/support/layout_lines.hpp"
#include "tests/support/listed.hpp"
#include "tests/support/window_world.hpp"
#include "text/locales.hpp"

namespace descriptions_pop_texts_test {

namespace {

using explanation = void (*)(sys::state&, text::layout_base&, dcon::pop_id);

struct written {
	std::vector<std::string> lines;
	std::vector<text::text_chunk> chunks;
	// The number behind the first chunk written from a number (the headline's value).
	double first_number() const {
		for(auto const& c : chunks) {
			if(auto const* v = std::get_if<text::fp_two_places>(&c.source))
				return v->value;
			if(auto const* v = std::get_if<text::fp_three_places>(&c.source))
				return v->value;
			if(auto const* v = std::get_if<int64_t>(&c.source))
				return double(*v);
		}
		ADD_FAILURE() << "no number written";
		return NAN;
	}
	// The whole number that ends the first line ("Converting: 1,200" is 1200).
	double headline_people() const {
		if(lines.empty())
			return NAN;
		auto const& l = lines.front();
		std::string digits;
		for(size_t i = l.rfind(' ') + 1; i < l.size(); ++i)
			if(l[i] != ',')
				digits.push_back(l[i]);
		return digits.empty() ? NAN : std::stod(digits);
	}
	text::text_colour first_number_colour() const {
		for(auto const& c : chunks)
			if(c.source.tag() == text::substitution_tag::fp_two_places || c.source.tag() == text::substitution_tag::fp_three_places ||
				c.source.tag() == text::substitution_tag::int64)
				return c.colour;
		return text::text_colour::unspecified;
	}
	bool has(std::string_view line_start) const {
		for(auto const& l : lines)
			if(l.starts_with(line_start))
				return true;
		return false;
	}
};

class pop_texts : public ::testing::Test {
protected:
	test_support::window_world world;
	sys::state& s() {
		return world.s();
	}
	void SetUp() override {
		ASSERT_TRUE(world);
		ASSERT_GT(s().container.pop_size(), 0u);
		// The fixture's chances are all 0 and its defines leave the scales out: give every movement a
		// chance of one half and small scales, so that people move.
		auto const& cd = s().culture_definitions;
		for(auto k : {cd.conversion_chance, cd.assimilation_chance, cd.migration_chance, cd.colonialmigration_chance,
				cd.emigration_chance, cd.promotion_chance}) {
			ASSERT_TRUE(k);
			s().value_modifiers[k.index()].base = 0.5f;
		}
		auto& d = s().defines;
		d.conversion_scale = 0.01f;
		d.assimilation_scale = 0.02f;
		d.immigration_scale = 0.03f;
		d.promotion_scale = 0.04f;
	}
	written explain(explanation f, dcon::pop_id p) {
		text::layout l;
		text::layout_parameters params;
		params.right = 4000;
		params.bottom = 30000;
		params.font_id = text::name_to_font_id(s(), "garamond_14");
		test_support::layout_lines w(s(), l, params);
		f(s(), w, p);
		return written{w.lines, l.chunks};
	}
	std::vector<dcon::pop_id> pops() {
		std::vector<dcon::pop_id> out;
		for(uint32_t i = 0; i < s().container.pop_size(); ++i)
			out.push_back(dcon::pop_id::from_index(int32_t(i)));
		return out;
	}
	// One whole month of a kind of work: every pop once.
	demographics::pop_move_plan plan(void (*f)(sys::state const&, demographics::pop_move_plan&, uint32_t, uint32_t)) {
		demographics::pop_move_plan out;
		f(s(), out, 0, 1);
		return out;
	}
	// A pop of an owned province and one of another pop's province, for the cases made below.
	dcon::pop_id owned_pop() {
		for(auto p : pops())
			if(s().container.province_ownership.nation[s().container.pop_get_province(p)])
				return p;
		return dcon::pop_id{};
	}
};

// Militancy, consciousness and literacy move by their headline's number (unless held at a bound);
// growth by its headline's people. Militancy is set high on every other pop so its fall shows.
TEST_F(pop_texts, the_headlines_are_what_the_next_update_does) {
	auto& c = s().container;
	auto const all = pops();
	for(size_t i = 0; i < all.size(); i += 2) {
		c.pop.militancy[all[i]] = 5.0f;
		c.pop.consciousness[all[i]] = 3.0f;
	}
	struct kind {
		char const* name;
		explanation describe;
		void (*update)(sys::state&, uint32_t, uint32_t);
		float (*value)(sys::state const&, dcon::pop_id);
		float low, high;
		bool rise_is_good;
	};
	kind const kinds[] = {
		{"militancy", &ui::describe_militancy, &demographics::update_militancy,
			[](sys::state const& s, dcon::pop_id p) { return s.container.pop.militancy[p]; }, 0.0f, 10.0f, false},
		{"consciousness", &ui::describe_consciousness, &demographics::update_consciousness,
			[](sys::state const& s, dcon::pop_id p) { return s.container.pop.consciousness[p]; }, 0.0f, 10.0f, true},
		{"literacy", &ui::describe_literacy, &demographics::update_literacy,
			[](sys::state const& s, dcon::pop_id p) { return s.container.pop.literacy[p]; }, 0.01f, 1.0f, true},
		{"growth", &ui::describe_growth, &demographics::grow_pops,
			[](sys::state const& s, dcon::pop_id p) { return s.container.pop.size[p]; }, 0.0f, 4.0e6f, true},
	};
	for(auto const& k : kinds) {
		std::vector<double> said;
		std::vector<text::text_colour> colour;
		std::vector<float> before;
		for(auto p : all) {
			auto const w = explain(k.describe, p);
			said.push_back(w.first_number());
			colour.push_back(w.first_number_colour());
			before.push_back(k.value(s(), p));
		}
		k.update(s(), 0, 1);
		size_t moved = 0;
		for(size_t i = 0; i < all.size(); ++i) {
			float const after = k.value(s(), all[i]);
			if(after <= k.low || after >= k.high)
				continue; // held at a bound
			double const change = double(after) - double(before[i]);
			// Growth is shown in whole people, cut toward zero.
			double const slack = k.update == &demographics::grow_pops ? 1.0 + std::abs(before[i]) * 1e-6 : 1e-6 + std::abs(before[i]) * 1e-6;
			EXPECT_NEAR(said[i], change, slack) << k.name << " of pop " << all[i].index();
			moved += change != 0.0 ? 1 : 0;
			if(said[i] != 0.0) { // (a growth below one person shows 0 in the colour of its sign)
				bool const good = (said[i] > 0.0) == k.rise_is_good;
				EXPECT_EQ(colour[i], good ? text::text_colour::green : text::text_colour::red) << k.name << " " << all[i].index();
			}
		}
		EXPECT_GT(moved, 0u) << k.name;
	}
}

// A pop set up by hand, with its terms worked out from the rules' formulas: each line the militancy
// and consciousness explanations show is that term, and the headline is the change the update makes.
// The world has no conservative ideology, whose support then adds nothing.
TEST_F(pop_texts, the_terms_shown_are_the_terms_the_update_adds) {
	using nm = sys::national_mod_offsets;
	using pm = sys::provincial_mod_offsets;
	auto& c = s().container;
	auto& d = s().defines;
	auto const p = owned_pop();
	ASSERT_TRUE(p);
	auto const location = c.pop_get_province(p);
	auto const owner = c.province_ownership.nation[location];
	ASSERT_FALSE(provinces::is_overseas(s(), location));
	s().culture_definitions.conservative = dcon::ideology_id{};
	c.province.is_colonial.set(location, false);
	c.pop.is_primary_or_accepted_culture.set(p, true);
	for(auto m : {nm::core_pop_militancy_modifier, nm::global_pop_militancy_modifier, nm::core_pop_consciousness_modifier,
			nm::global_pop_consciousness_modifier, nm::literacy_con_impact})
		c.nation.modifier_values.values(uint32_t(m))[owner.value] = 0.0f;
	c.province.modifier_values.values(uint32_t(pm::pop_militancy_modifier))[location.value] = 0.05f;
	c.province.modifier_values.values(uint32_t(pm::pop_consciousness_modifier))[location.value] = 0.05f;
	c.pop.life_needs_satisfaction[p] = 0.3f;
	c.pop.everyday_needs_satisfaction[p] = 0.1f;
	c.pop.luxury_needs_satisfaction[p] = 0.9f;
	c.pop.political_reform_desire[p] = 0.2f;
	c.pop.social_reform_desire[p] = 0.2f;
	c.pop.literacy[p] = 0.4f;
	c.pop.militancy[p] = 2.0f;
	c.pop.consciousness[p] = 1.0f;
	c.nation.war_exhaustion[owner] = 10.0f;
	c.nation.plurality[owner] = 20.0f;
	d.mil_no_life_need = 0.2f;
	d.mil_has_everyday_need = 0.7f;
	d.mil_lack_everyday_need = 0.1f;
	d.mil_has_luxury_need = 0.3f;
	d.mil_ideology = 1.0f;
	d.mil_ruling_party = 0.0f;
	d.mil_require_reform = 1.0f;
	d.mil_war_exhaustion = 0.01f;
	d.con_luxury_goods = 0.1f;
	d.con_poor_clergy = 0.0f;
	d.con_midrich_clergy = 0.0f;
	d.con_literacy = 0.5f;

	// Militancy: life 0.2 x 0.2 = 0.04, everyday 0.1 x 0.4 = 0.04, luxury 0.3 x 0.4 = 0.12, reforms
	// 0.25 x 0.4 = 0.10, the province 0.05, war exhaustion 10 x 0.01 = 0.1: 0.45 added to 0.99 x 2.
	auto const militancy = explain(&ui::describe_militancy, p);
	for(char const* line : {"0|Militancy change +0.43", "0|life needs 0.04", "0|luxury 0.12", "0|conservatism 0.00", "0|reforms 0.10",
			"0|war exhaustion 0.100"})
		EXPECT_TRUE(militancy.has(line)) << line << test_support::listed(militancy.lines);
	EXPECT_NEAR(militancy.first_number(), 0.43, 1e-5);
	// Consciousness: luxury 0.1 x 0.9 = 0.09, literacy 20 / 10 x 0.5 x 0.4 / 10 = 0.04, the province
	// 0.05: 0.18 added to 0.99 x 1.
	auto const consciousness = explain(&ui::describe_consciousness, p);
	for(char const* line : {"0|Consciousness change +0.17", "0|luxury 0.09", "0|literacy term 0.04", "15|plurality 20.00"})
		EXPECT_TRUE(consciousness.has(line)) << line << test_support::listed(consciousness.lines);
	EXPECT_NEAR(consciousness.first_number(), 0.17, 1e-5);

	demographics::update_militancy(s(), 0, 1);
	demographics::update_consciousness(s(), 0, 1);
	EXPECT_NEAR(c.pop.militancy[p], 2.43f, 1e-5f);
	EXPECT_NEAR(c.pop.consciousness[p], 1.17f, 1e-5f);
}

// Conversion and assimilation say how many people the day's plan moves: also for a pop whose two
// conversion rates are below -1 (the rule floors each factor at 0, so nobody converts, though the
// two negative factors multiplied would be positive) and for a pop in a province nobody owns.
TEST_F(pop_texts, the_people_said_to_move_are_what_the_days_plan_moves) {
	auto& c = s().container;
	auto const p = owned_pop();
	ASSERT_TRUE(p);
	auto const location = c.pop_get_province(p);
	auto const owner = c.province_ownership.nation[location];
	// A pop of another religion than its owner's beside believers of the owner's, so it converts.
	dcon::religion_id other;
	for(auto r : c.religion_range())
		if(r != c.nation.religion[owner])
			other = r;
	ASSERT_TRUE(other);
	dcon::pop_id believer;
	for(auto q : pops())
		if(q != p && c.pop_get_province(q) == location)
			believer = q;
	ASSERT_TRUE(believer);
	c.pop.religion[believer] = c.nation.religion[owner];
	c.pop.religion[p] = other;
	demographics::regenerate_from_pop_data(s());

	auto check = [&](char const* what) {
		auto const conversion = plan(&demographics::plan_conversion);
		auto const assimilation = plan(&demographics::plan_assimilation);
		size_t converting = 0;
		for(auto q : pops()) {
			EXPECT_EQ(explain(&ui::describe_conversion, q).headline_people(), double(conversion.amount[q.index()]))
				<< what << " conversion of pop " << q.index();
			EXPECT_EQ(explain(&ui::describe_assimilation, q).headline_people(), double(assimilation.amount[q.index()]))
				<< what << " assimilation of pop " << q.index();
			converting += conversion.amount[q.index()] > 0.0f ? 1 : 0;
		}
		return converting;
	};
	EXPECT_GT(check("as built"), 0u);
	EXPECT_GT(explain(&ui::describe_conversion, p).headline_people(), 0.0);

	c.province.modifier_values.values(uint32_t(sys::provincial_mod_offsets::conversion_rate))[location.value] = -2.0f;
	c.nation.modifier_values.values(uint32_t(sys::national_mod_offsets::global_conversion_rate))[owner.value] = -2.0f;
	(void)check("with negative rates");
	EXPECT_EQ(explain(&ui::describe_conversion, p).headline_people(), 0.0);

	ASSERT_TRUE(provinces::change_province_owner(s(), location, dcon::nation_id{}));
	(void)check("unowned");
	EXPECT_EQ(explain(&ui::describe_conversion, p).headline_people(), 0.0);
	EXPECT_EQ(explain(&ui::describe_assimilation, p).headline_people(), 0.0);
}

// The lines that end an explanation with a reason nobody moves never show for a pop the plan moves.
TEST_F(pop_texts, a_reason_nobody_moves_is_never_given_for_a_pop_the_plan_moves) {
	struct kind {
		explanation describe;
		void (*planner)(sys::state const&, demographics::pop_move_plan&, uint32_t, uint32_t);
		std::vector<std::string> stops;
	};
	std::vector<kind> const kinds = {
		{&ui::describe_migration, &demographics::plan_internal_migration, {"0|Pops in colonies do not migrate.", "0|Slaves do not migrate."}},
		{&ui::describe_colonial_migration, &demographics::plan_colonial_migration,
			{"0|Only a colonial nation's pops move to its colonies.", "0|Pops in colonies do not move to colonies.",
				"0|Slaves do not move.", "0|Rich pops do not move to colonies.", "0|Factory workers do not move to colonies."}},
		{&ui::describe_emigration, &demographics::plan_emigration,
			{"0|Only the pops of civilised nations emigrate.", "0|Pops in colonies do not emigrate.", "0|Slaves do not emigrate.",
				"0|Only pops of an overseas culture group emigrate."}},
		{&ui::describe_promotion_demotion, &demographics::plan_promotion, {"0|The pop neither promotes nor demotes."}},
	};
	size_t stopped = 0;
	size_t moving = 0;
	for(auto const& k : kinds) {
		auto const planned = plan(k.planner);
		for(auto p : pops()) {
			auto const w = explain(k.describe, p);
			bool stops = false;
			for(auto const& line : k.stops)
				stops = stops || w.has(line);
			stopped += stops ? 1 : 0;
			moving += planned.amount[p.index()] > 0.0f ? 1 : 0;
			if(stops) {
				EXPECT_EQ(planned.amount[p.index()], 0.0f) << w.lines.front() << " for pop " << p.index();
			}
		}
	}
	EXPECT_GT(stopped, 0u);
	EXPECT_GT(moving, 0u);
}

// A pop of its owner's religion: the headline, an empty line and the reason. The growth factors with
// a life rating of 35 raised by half, shown at the rating's cap of 40.
TEST_F(pop_texts, lines_of_a_believer_and_of_a_capped_life_rating) {
	auto& c = s().container;
	auto const p = owned_pop();
	ASSERT_TRUE(p);
	auto const location = c.pop_get_province(p);
	c.pop.religion[p] = c.nation.religion[c.province_ownership.nation[location]];
	demographics::regenerate_from_pop_data(s());
	EXPECT_EQ(explain(&ui::describe_conversion, p).lines, (std::vector<std::string>{"0|Converting: 0", "0| ", "0|The pop already holds the state religion."}));

	c.province.life_rating[location] = 35;
	c.province.modifier_values.values(uint32_t(sys::provincial_mod_offsets::life_rating))[location.value] = 0.5f;
	auto const growth = explain(&ui::describe_growth, p);
	ASSERT_GE(growth.lines.size(), 6u);
	EXPECT_TRUE(growth.has("30|rating 40.0 least ")) << growth.lines[5];
}

} // namespace

} // namespace descriptions_pop_texts_test

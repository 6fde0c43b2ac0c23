// Modifier texts: the display rows, one modifier's lines, and the explanations of a national and a
// provincial value, whose listed contributions add up to what the modifier rebuild computes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "descriptions/descriptions.hpp"
#include "descriptions/modifiers/modifier_texts.hpp"
#include "parsing/interface/font_ids.hpp"
#include "tests/gamerules/modifiers/modifier_world.hpp"
#include "tests/support/layout_lines.hpp"
#include "tests/text/text_world.hpp"

namespace descriptions_modifier_texts_test {

namespace {

using modifier_test::make_modifier;
using modifier_test::nid;
using modifier_test::pid;

// Checks modifier texts at three levels: the display row of a value index, the lines of a single
// modifier, and the breakdown of one value over its sources. The fixture swaps the base world's
// state for one from make_world, then tests build modifiers in it, attach them to a nation or
// province and read the written lines back. The breakdown tests run the modifier rebuild before
// comparing, since the listed numbers are checked against the stored totals as well as against
// fixed texts.
class modifier_texts : public text_test::world {
protected:
	text::layout l;
	void SetUp() override {
		text_test::world::SetUp();
		state = modifier_test::make_world();
		ASSERT_TRUE(state->file_roots.add_root("."));
		state->user_settings.use_classic_fonts = 1; // one glyph per character: lines read back exactly
		make_current({});
	}
	text::layout_parameters params() {
		text::layout_parameters p;
		p.right = 2000;
		p.bottom = 30000;
		p.font_id = text::name_to_font_id(*state, "garamond_14");
		p.default_colour = text::text_colour::white;
		return p;
	}
	// Returns the id it was given, so a modifier can be built, named and assigned in one
	// expression. The name is a plain key, and the expected lines show it unchanged.
	dcon::modifier_id named(dcon::modifier_id m, std::string const& name) {
		state->container.modifier.name[m] = state->add_key_win1252(name);
		return m;
	}
	// The numbers of the lines below the heading ("indent|name: value").
	static float sum_of_values(std::vector<std::string> const& lines) {
		float sum = 0.0f;
		for(size_t i = 1; i < lines.size(); ++i)
			sum += std::stof(lines[i].substr(lines[i].rfind(": ") + 2));
		return sum;
	}
};

TEST(modifier_display, rows_carry_their_kind_and_good_direction) {
	struct row {
		bool national;
		uint32_t index;
		uint8_t kind;
		bool positive_is_good;
		std::string_view name;
	};
	// Rows are found by index within their own table, not by name: modifier_life_rating is kind 0
	// with positive bad at national 116, but kind 1 with positive good at provincial 27.
	row const rows[] = {
		{true, 1, 2, false, "war_exhaustion"},
		{true, 10, 0, true, "modifier_research_points"},
		{true, 116, 0, false, "modifier_life_rating"},
		{true, 115, 3, true, "tech_pop_growth"},
		{true, 15, 1, true, "modifier_tax_efficiency"},
		{true, 13, 1, false, "modifier_import_cost"},
		{false, 3, 0, false, "modifier_max_attrition"},
		{false, 14, 3, true, "modifier_population_growth"},
		{false, 32, 2, false, "modifier_pop_militancy_modifier"},
		{false, 33, 2, true, "modifier_pop_consciousness_modifier"},
		{false, 27, 1, true, "modifier_life_rating"},
	};
	for(auto const& r : rows) {
		auto const info = r.national ? ui::national_modifier_display(r.index) : ui::provincial_modifier_display(r.index);
		EXPECT_EQ(info.display_kind, r.kind) << r.name;
		EXPECT_EQ(info.positive_is_good, r.positive_is_good) << r.name;
		EXPECT_EQ(info.name, r.name);
	}
	// Indices without a row give an empty name.
	EXPECT_TRUE(ui::national_modifier_display(0).name.empty());
	EXPECT_TRUE(ui::national_modifier_display(127).name.empty());
	EXPECT_TRUE(ui::provincial_modifier_display(52).name.empty());
}

TEST(modifier_display, values_format_by_kind) {
	// Kind 0 writes whole numbers, kind 1 a percentage (0.1 becomes 10.0%), kinds 2 and 3 two and
	// three decimals. Zero takes a plus sign, also when the fraction is dropped, as with 0.5 here.
	EXPECT_EQ(ui::format_modifier_value(0.5f, 0), "+0");
	EXPECT_EQ(ui::format_modifier_value(-2.0f, 0), "-2");
	EXPECT_EQ(ui::format_modifier_value(0.1f, 1), "+10.0%");
	EXPECT_EQ(ui::format_modifier_value(0.0f, 2), "+0.00");
	EXPECT_EQ(ui::format_modifier_value(-0.125f, 3), "-0.125");
	EXPECT_EQ(ui::format_modifier_value(1.0f, 9), "x%");
}

TEST_F(modifier_texts, a_modifier_lists_its_provincial_values_first) {
	// The first list holds national values, the second provincial ones, so the output order is the
	// reverse of the arguments. The -2 is green because provincial value 3 is one where positive
	// is bad.
	auto const m = make_modifier(*state, {{43, 0.1f}}, {{3, -2.0f}});
	test_support::layout_lines w(*state, l, params(), true);
	ui::modifier_description(*state, w, m, 5);
	EXPECT_EQ(w.lines, (std::vector<std::string>{"5|Highest attrition: {green}-2", "5|Factory output: {green}+10.0%"}));
	// Zero of a value where negative is good is red; no modifier writes nothing.
	auto const zero = make_modifier(*state, {{1, 0.0f}});
	w.lines.clear();
	ui::modifier_description(*state, w, zero, 0);
	ui::modifier_description(*state, w, dcon::modifier_id{}, 0);
	EXPECT_EQ(w.lines, (std::vector<std::string>{"0|War exhaustion: {red}+0.00"}));
}

// A nation with every kind of source: the lines' values add up to the rebuilt value, and the heading
// comes once, above them.
TEST_F(modifier_texts, the_sources_of_a_national_value_add_up_to_the_rebuilt_value) {
	auto& s = *state;
	auto& c = s.container;
	auto& d = s.national_definitions;
	uint8_t const V = 73; // global pop consciousness: two places
	auto const n0 = nid(0);
	c.nation.is_civilized.set(n0, true);
	// The extra value 5 must not show up: the breakdown picks out V alone.
	c.nation.tech_school[n0] = named(make_modifier(s, {{V, 0.25f}, {5, 1.0f}}), "school");
	c.nation.national_value[n0] = named(make_modifier(s, {{V, 0.5f}}), "value");
	c.nation.current_modifiers.push_back(n0, sys::dated_modifier{sys::date(0), named(make_modifier(s, {{V, 0.2f}}), "timed").value, 0});
	c.technology.modifier[dcon::technology_id::from_index(1)] = named(make_modifier(s, {{V, 1.0f}}), "tech");
	c.nation.active_technologies.set(n0, dcon::technology_id::from_index(1), true);
	auto const option = dcon::issue_option_id::from_index(2);
	c.issue_option.modifier[option] = named(make_modifier(s, {{V, 0.75f}}), "issue");
	c.nation.issues.get(n0, dcon::issue_id::from_index(1)) = option;
	d.war = named(make_modifier(s, {{V, 2.0f}}), "war");
	// War and peace exclude each other. The nation joins a war below, so a -8.00 line would mean
	// the wrong one was taken.
	d.peace = named(make_modifier(s, {{V, -8.0f}}), "peace");
	(void)c.create_war_participant(c.create_war(), n0);
	// Scaled by the nation's infamy: 0.5 * 3.0 gives the +1.50 line, which carries the label
	// "Infamy" and not the modifier's own name.
	d.badboy = named(make_modifier(s, {{V, 0.5f}}), "infamy");
	c.nation.infamy[n0] = 3.0f;
	// "always" compared with ne can't hold, with eq it always does, so of the two triggered
	// modifiers only "holds" may contribute.
	auto const never = modifier_test::add_condition(s, {uint16_t(trigger::codes::always | trigger::no_payload | trigger::association_ne)});
	auto const always = modifier_test::add_condition(s, {uint16_t(trigger::codes::always | trigger::no_payload | trigger::association_eq)});
	d.triggered_modifiers.push_back({named(make_modifier(s, {{V, 4.0f}}), "fails"), never});
	d.triggered_modifiers.push_back({named(make_modifier(s, {{V, 0.25f}}), "holds"), always});
	// A province's terrain gives its owner national values too.
	c.province.terrain[pid(1)] = named(make_modifier(s, {{V, 0.5f}}, {{33, 0.5f}}), "hills");
	sys::recompute_all_national_modifiers(s, true); // the full rebuild, with the triggered modifiers
	sys::recompute_all_province_modifiers(s, false);

	test_support::layout_lines w(s, l, params());
	ui::active_modifiers_description(s, w, n0, 15, V, true);
	ASSERT_FALSE(w.lines.empty());
	EXPECT_EQ(w.lines[0], "0|National consciousness:");
	EXPECT_EQ(w.lines, (std::vector<std::string>{"0|National consciousness:", "15|value: +0.50",
		"15|school: +0.25", "15|timed: +0.20", "15|tech: +1.00", "15|issue: +0.75", "15|war: +2.00", "15|Infamy: +1.50",
		"15|holds: +0.25", "15|hills: +0.50"}));
	// The nine values add up to 6.95. The tolerance leaves room for float error and for lines that
	// show two decimals.
	EXPECT_NEAR(sum_of_values(w.lines), modifier_test::national(s, n0, V), 0.01f);

	// Without the heading: the same sources; a value nothing contributes to writes nothing at all.
	w.lines.clear();
	ui::active_modifiers_description(s, w, n0, 15, V, false);
	EXPECT_EQ(w.lines.size(), 9u);
	w.lines.clear();
	// The heading is asked for here, yet it must wait for a first contribution: value 74 has none,
	// and the null nation has no sources.
	ui::active_modifiers_description(s, w, n0, 15, 74, true);
	ui::active_modifiers_description(s, w, dcon::nation_id{}, 15, V, true);
	EXPECT_TRUE(w.lines.empty());
}

TEST_F(modifier_texts, nationalism_counts_on_a_province_that_is_no_core) {
	auto& s = *state;
	auto& c = s.container;
	uint8_t const V = 32; // militancy: two places, negative is good
	s.national_definitions.nationalism = named(make_modifier(s, {}, {{V, 0.25f}}), "nationalism");
	s.national_definitions.core = named(make_modifier(s, {}, {{V, -0.5f}}), "core");
	c.province.nationalism[pid(2)] = 3.0f;
	c.province.nationalism[pid(3)] = 3.0f;
	// Both provinces have nationalism 3, but province 3 is also a core, which swaps the
	// nationalism line for the core one. Province 2 gets 0.25 * 3 = 0.75.
	c.province.is_owner_core.set(pid(3), true);
	sys::recompute_all_province_modifiers(s, false);
	for(int32_t p : {2, 3}) {
		test_support::layout_lines w(s, l, params(), true);
		// Passed by reference: the call writes the heading if this is false and then sets it, so
		// several provinces can share one heading.
		bool heading = false;
		ui::province_modifier_breakdown(s, w, pid(p), 0, heading, V);
		EXPECT_TRUE(heading);
		EXPECT_EQ(w.lines, p == 2 ? (std::vector<std::string>{"0|{yellow}Militancy:",
									   "0|Nationalism: {red}+0.75"})
								  : (std::vector<std::string>{"0|{yellow}Militancy:",
									  "0|core: {green}-0.50"}));
		// With a single source, its line must equal the whole rebuilt value. The number follows
		// the colour mark, hence the search for '}'; 0.75 and -0.50 lose nothing at two decimals,
		// so the tolerance can be tight.
		EXPECT_NEAR(std::stof(w.lines[1].substr(w.lines[1].rfind('}') + 1)), modifier_test::provincial(s, pid(p), V), 1e-5f);
	}
	// A sea province has no sources; a heading already written is not written again.
	test_support::layout_lines w(s, l, params());
	bool heading = true;
	ui::province_modifier_breakdown(s, w, pid(11), 0, heading, V);
	ui::province_modifier_breakdown(s, w, pid(2), 0, heading, V);
	EXPECT_EQ(w.lines, (std::vector<std::string>{"0|Nationalism: +0.75"}));
}

} // namespace

} // namespace descriptions_modifier_texts_test

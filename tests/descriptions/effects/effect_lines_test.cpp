// The pieces of effect lines (signed amounts, slot placeholders, adjectives) and the lines of the
// capital, core and renaming effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parsing/definitions/modifier_keys.hpp"
#include "queries/demographics.hpp"
#include "text/resolved.hpp"
#include "tests/descriptions/effects/effect_world.hpp"

namespace descriptions_effect_lines_test {

namespace {

using namespace effect_world_support;
namespace ec = effect;

// The tests feed encoded effects, or single writers, to the description code and compare the
// resulting lines as text. A line reads as its indent, a bar and the words, so "15|..." sits 15
// deeper than "0|...". Names in angle brackets were written as objects such as a nation or
// province, while a bare name is plain text.
class effect_lines : public effect_world {
protected:
	// A copy of the usual parameters with only the default colour changed. Text after a coloured
	// amount then carries a {white} mark, where the unchanged parameters give {black}.
	text::layout_parameters white() {
		auto p = params();
		p.default_colour = text::text_colour::white;
		return p;
	}
};

// Calls the amount writers directly, without an effect around them, so sign, rounding and colour
// are checked apart from the wording of any line.
TEST_F(effect_lines, signed_amounts_take_the_colour_of_the_change) {
	struct example {
		char const* what;
		// A plain function pointer is enough because the lambdas below capture nothing; state,
		// layout and box all arrive as arguments.
		void (*write)(sys::state&, text::layout_base&, text::layout_box&);
		std::string line;
	};
	// The colour follows both the sign and the flag that says whether an increase is good: -3 with
	// the flag false is green. Zero counts as an increase, so it gets a plus sign and the colour
	// of one. Money ignores the flag, so a loss is red even with false. -1.25 is exact in binary
	// and therefore a true tie, and the expected text is -1.2, not -1.3.
	example const cases[] = {
		{"zero, positive good", [](sys::state& s, text::layout_base& w, text::layout_box& b) { ui::add_signed_integer(0, true, s, w, b); },
			"0|{green}+0"},
		{"zero, positive bad", [](sys::state& s, text::layout_base& w, text::layout_box& b) { ui::add_signed_integer(0, false, s, w, b); },
			"0|{red}+0"},
		{"negative, positive bad", [](sys::state& s, text::layout_base& w, text::layout_box& b) { ui::add_signed_integer(-3, false, s, w, b); },
			"0|{green}-3"},
		{"a quarter", [](sys::state& s, text::layout_base& w, text::layout_box& b) { ui::add_signed_percentage(0.25f, true, s, w, b); },
			"0|{green}+25%"},
		{"one place", [](sys::state& s, text::layout_base& w, text::layout_box& b) { ui::add_signed_float(-1.25f, true, s, w, b); },
			"0|{red}-1.2"},
		{"money lost, whatever the flag", [](sys::state& s, text::layout_base& w, text::layout_box& b) { ui::add_signed_money(-0.5f, false, s, w, b); },
			"0|{red}-0.50 \xC2\xA3"},
	};
	for(auto const& c : cases) {
		// A fresh layout for each case keeps lines from one writer out of the next comparison. The
		// last argument turns on the colour marks in the recorded text.
		test_support::layout_lines w(*state, l, white(), true);
		auto box = text::open_layout_box(w, 0);
		c.write(*state, w, box);
		// The extra word also shows that the writer's colour ends with its amount: the word must
		// come back in the default colour, hence " {white}after" in the expected line.
		ui::add_key_word(*state, w, box, "after"); // the writers end with a space
		w.close_box(box);
		EXPECT_EQ(w.lines, (std::vector<std::string>{c.line + " {white}after"})) << c.what;
	}
}

TEST_F(effect_lines, adjectives_name_the_nation_or_the_slot) {
	// Reads back what the last call left in the map. The "(unset)" text makes a variable that was
	// never filled fail with a clear message instead of dereferencing a null pointer.
	auto text_of = [&](text::substitution_map const& m) {
		auto const* v = m.find(text::variable::adj);
		return v ? text::substitution_to_string(*state, *v) : std::string("(unset)");
	};
	// One map serves all the calls below, so they also check that a later call replaces the
	// adjective already stored.
	text::substitution_map map;
	// The argument is the index plus one, which leaves 0 to mean an empty slot. A province without
	// an owner falls back to the placeholder for this nation.
	ui::add_adjective_of_province_owner(*state, map, 9 + 1); // province 9 has no owner
	EXPECT_EQ(text_of(map), "This nation");
	ui::add_adjective_of_province_owner(*state, map, 4 + 1); // nation 2 owns it: the later call wins
	EXPECT_EQ(text_of(map), "Adj3");
	ui::add_adjective_of_from_nation(*state, map, 0);
	EXPECT_EQ(text_of(map), "From nation");
	ui::add_adjective_of_rebel_independence(*state, map, 0);
	EXPECT_EQ(text_of(map), "From nation");
	// An index far beyond the pops of the test world must give the placeholder too, not a read
	// outside the container.
	ui::add_adjective_of_pop_owner(*state, map, 1000000);
	EXPECT_EQ(text_of(map), "This nation");
	// A localised placeholder shows its text.
	localise("this_nation", "our nation");
	ui::add_adjective_of_state_owner(*state, map, 0);
	EXPECT_EQ(text_of(map), "our nation");
}

// Templates localised here replace the program's own texts. Effects whose template is left alone,
// such as the capital move, are expected with the program's wording.
TEST_F(effect_lines, capital_core_and_renaming_lines) {
	localise("add_x_core", "Add $adj$ core");
	localise("remove_x_core", "Remove $adj$ core");
	localise("change_name_to", "Rename to $text$");
	localise("change_rgo_production_to", "Produce $text$");
	auto const new_name = state->add_key_win1252("New Name");
	// Effects store a text key as its value less one, split over two 16-bit words with the low
	// half first. The same two words serve the three renaming effects below.
	uint32_t const stored = new_name.value - 1;
	words const rename{ec::change_province_name, uint16_t(stored & 0xFFFF), uint16_t(stored >> 16)};
	struct example {
		words effect;
		// The this and from slots as zero-based indices, with -1 for an empty slot. Operands
		// inside an effect are one-based instead: capital 3 is province index 2, named Province3.
		int32_t t, f;
		std::string line;
	};
	std::vector<example> const cases = {
		{{ec::no_effect}, -1, -1, "0|No effect"},
		{{ec::capital, 3}, -1, -1, "0|Move the capital to <Province3>"},
		{{ec::remove_core_int, 0}, -1, -1, "0|Lose the core in"},
		{{ec::add_core_tag, 2}, -1, -1, "0|Add Adj2 core"},
		{{ec::remove_core_nation_tag, 2}, -1, -1, "0|Remove Adj2 core"},
		{{ec::add_core_tag, 0xFFFF}, -1, -1, "0|Add ??? core"},
		{{ec::add_core_this_province}, 9, -1, "0|Add This nation core"},
		{{ec::add_core_state_this_province}, 4, -1, "0|Add Adj3 core"},
		{{ec::add_core_reb}, -1, -1, "0|Add From nation core"},
		{{ec::remove_core_nation_this_nation}, 1, -1, "0|Remove Adj2 core"},
		{{ec::remove_core_from_province}, -1, 4, "0|Remove Adj3 core"},
		{{ec::remove_core_state_from_nation}, -1, 0, "0|Remove Adj1 core"},
		{rename, -1, -1, "0|Rename to New Name"},
		{{ec::change_region_name_state, rename[1], rename[2]}, -1, -1, "0|Rename to New Name"},
		{{ec::change_region_name_province, rename[1], rename[2]}, -1, -1, "0|The state is renamed to New Name"},
		{{ec::trade_goods, 0xFF}, -1, -1, "0|Produce ???"},
	};
	for(auto const& c : cases) {
		// The effect is stored first and then described with nation or province 0 as primary slot,
		// followed by the this and from slots of the case.
		auto const d = describe(store(c.effect), 0, c.t, c.f, 5, 6);
		EXPECT_EQ(d.lines, (std::vector<std::string>{c.line})) << ec::code_name(c.effect[0]);
		EXPECT_EQ(d.count, 0u);
	}
}

// Covers effects that point at one nation, where a missing target either drops the whole line or
// puts a placeholder in it, depending on how the target is given.
TEST_F(effect_lines, lines_naming_one_nation) {
	localise("annex_effect", "Annex $text$");
	localise("core_return", "Release $text$");
	localise("end_war_with", "Peace with $text$");
	localise("change_state_owner", "State to $text$");
	localise("railroad_level", "Railroads");
	struct example {
		words effect;
		int32_t t, f;
		std::vector<std::string> lines;
	};
	// A tag operand whose nation does not exist gives no line for annexing, because there is
	// nobody to annex. Releasing is different: operand 4 + 1 prints the identity's own name,
	// Nation5, without brackets, as no nation holds it yet. Empty slots, and provinces without an
	// owner, keep the line with a placeholder. The annexed_by_effect line has no text localised,
	// so the key itself is shown. Levels are read as signed, so uint16_t(-2) prints -2, and 0
	// prints +0.
	std::vector<example> const cases = {
		{{ec::inherit_tag, 2}, -1, -1, {"0|Annex <Nation2>"}},
		{{ec::inherit_tag, 4 + 1}, -1, -1, {}}, // identity 4 is held by nobody: no line
		{{ec::inherit_tag, 0}, -1, -1, {}},
		{{ec::annex_to_tag, 0xFFFF}, -1, -1, {}},
		{{ec::release_tag, 4 + 1}, -1, -1, {"0|Release Nation5"}}, // the identity itself
		{{ec::release_tag, 0}, -1, -1, {}},
		{{ec::inherit_this_state}, -1, -1, {"0|Annex This nation"}},
		{{ec::inherit_this_pop}, 1000000, -1, {"0|Annex This nation"}},
		{{ec::annex_to_this_province}, 4, -1, {"0|annexed_by_effect"}},
		{{ec::secede_province_state_reb}, -1, -1, {"0|State to From nation"}},
		{{ec::secede_province_state_from_nation}, -1, 2, {"0|State to <Nation3>"}},
		{{ec::end_war_from_province}, -1, 9, {"0|Peace with From nation"}},
		{{ec::end_war_this_province}, 4, -1, {"0|Peace with <Nation3>"}},
		{{ec::infrastructure_province, uint16_t(-2)}, -1, -1, {"0|Railroads -2"}},
		{{ec::infrastructure_state, 0}, -1, -1, {"0|Railroads +0"}},
		{{ec::leadership, 5}, -1, -1, {"0|Leadership points +5"}},
	};
	for(auto const& c : cases) {
		auto const d = describe(store(c.effect), 0, c.t, c.f, 5, 6);
		EXPECT_EQ(d.lines, c.lines) << ec::code_name(c.effect[0]);
		EXPECT_EQ(d.count, 0u);
	}
}

// Builds an effect whose operand is a float, kept as its raw bits in two words, low half first.
// For example 5.0f has the bits 0x40A00000, so the words after the code are 0x0000 and 0x40A0.
words with_float(uint16_t code, float v) {
	// The bits must be copied, not converted: a numeric cast of 5.0f would store the integer 5,
	// which reads back as a tiny float.
	uint32_t const bits = std::bit_cast<uint32_t>(v);
	return {code, uint16_t(bits & 0xFFFF), uint16_t(bits >> 16)};
}

TEST_F(effect_lines, amounts_added_to_national_scores) {
	auto& c = state->container;
	auto const n0 = dcon::nation_id::from_index(0);
	c.nation.prestige[n0] = 20.0f;
	// The array of a modifier is indexed by the id's value, not by its zero-based index. With 0.5
	// here, a prestige gain for nation 0 is multiplied by 1.5.
	c.nation.modifier_values.values(uint32_t(sys::national_mod_offsets::prestige))[n0.value] = 0.5f;
	localise("add_to_treasury", "to the treasury");
	localise("set_national_flag", "Set $text$");
	struct example {
		words effect;
		// The primary slot. With -1 there is no nation to read, so the line can only show the
		// plain amount from the effect.
		int32_t p;
		uint8_t spoilers;
		std::vector<std::string> lines;
	};
	// Prestige depends on the nation: 10 becomes 10 * 1.5 = 15, and a loss of 30 is cut to the 20
	// it holds. Without a nation neither step applies and 10 stays 10. Prestige is shown whole, so
	// -0.4 becomes +0 and takes the colour of a gain. War exhaustion is already in percent, so 5.0
	// reads +5%, and its growth is red. The country flag lines appear only with spoilers on.
	std::vector<example> const cases = {
		{with_float(ec::war_exhaustion, 5.0f), 0, 0, {"0|War exhaustion {red}+5%"}},
		{with_float(ec::war_exhaustion, -3.0f), 0, 0, {"0|War exhaustion {green}-3%"}},
		{with_float(ec::badboy, 0.0f), 0, 0, {"0|Infamy {red}+0.0"}},
		{with_float(ec::prestige, 10.0f), 0, 0, {"0|Prestige {green}+15"}},  // scaled by the modifier
		{with_float(ec::prestige, -30.0f), 0, 0, {"0|Prestige {red}-20"}},   // no more than it has
		{with_float(ec::prestige, 10.0f), -1, 0, {"0|Prestige {green}+10"}},
		{with_float(ec::prestige, -0.4f), -1, 0, {"0|Prestige {green}+0"}},
		{with_float(ec::treasury_nation, -2.0f), 0, 0, {"0|{red}-2.00 \xC2\xA3 {black}to the treasury"}},
		{{ec::life_rating_state, 0xFFFF}, 0, 0, {"0|Life rating {red}-1"}},
		{{ec::research_points, 0}, 0, 0, {"0|Research points {green}+0"}},
		{{ec::is_slave_province_yes}, 0, 0, {"0|The state allows slavery"}},
		{{ec::set_country_flag_pop, 2}, 0, 0, {}}, // spoilers off: nothing
		{{ec::set_country_flag_pop, 2}, 0, 1, {"0|Set flag_b"}},
		{{ec::clr_country_flag, 0}, 0, 1, {"0|Clear the national flag ???"}},
	};
	for(auto const& ex : cases) {
		// The setting lives in the shared state and outlasts a case, so it is written before each
		// description.
		state->user_settings.spoilers = ex.spoilers;
		test_support::layout_lines w(*state, l, params(), true);
		// The node points into the case's own words, so the case must outlive the call; the vector
		// of cases does.
		uint16_t const* node = ex.effect.data();
		// Passed by reference to the describing function, so it starts again at 0 for each case.
		uint8_t chain = 0;
		// The table is indexed by the effect code in the first word. Calling it directly, with a
		// layout made here, keeps the colour marks that the expected lines contain.
		EXPECT_EQ(ui::effect_description_functions[node[0]](*state, node, w, ex.p, -1, -1, 1, 2, 0, chain), 0u);
		EXPECT_EQ(w.lines, ex.lines) << ec::code_name(node[0]);
	}
}

// Event lines and variable lines both place a name looked up by id into a template, so both are
// checked for ids that name nothing.
TEST_F(effect_lines, events_and_national_variables) {
	auto& c = state->container;
	auto const national = c.create_national_event();
	c.national_event.name[national] = state->add_key_win1252("The Harvest");
	auto const provincial = c.create_provincial_event();
	c.provincial_event.name[provincial] = state->add_key_win1252("Floods");
	// A name with variables of its own reads them as the event would for its target: nation 0 or
	// province 0 here (identity i and province q are named Nation<i + 1> and Province<q + 1>).
	auto const merchants = c.create_national_event();
	c.national_event.name[merchants] = state->add_key_win1252("The Merchants of $country$ Return");
	auto const rains = c.create_provincial_event();
	c.provincial_event.name[rains] = state->add_key_win1252("Rain in $provincename$");
	localise("event_fires", "Event: $text$");
	localise("increase_national_variable_by", "$text$ up by $value$");
	localise("decrease_national_variable_by", "$text$ down by $value$");
	localise("set_national_variable_to", "$text$ set to $value$");
	// Like with_float, but with the variable's id between the code and the two halves of the
	// float.
	auto const raise = [](uint16_t code, uint16_t v, float amount) {
		uint32_t const bits = std::bit_cast<uint32_t>(amount);
		return words{code, v, uint16_t(bits & 0xFFFF), uint16_t(bits >> 16)};
	};
	struct example {
		words effect;
		std::string line;
	};
	std::vector<example> const cases = {
		{{ec::country_event_this_nation, uint16_t(national.value), 30}, "0|Event: The Harvest"},
		{{ec::country_event_immediate_this_nation, uint16_t(national.value)}, "0|Event: The Harvest"},
		{{ec::country_event_immediate_province_this_pop, uint16_t(national.value)}, "0|Event: The Harvest"},
		{{ec::province_event_this_pop, uint16_t(provincial.value), 2}, "0|Event: Floods"},
		{{ec::province_event_immediate_this_nation, 900}, "0|Event: ???"},
		{{ec::country_event_this_nation, uint16_t(merchants.value), 30}, "0|Event: The Merchants of Nation1 Return"},
		{{ec::province_event_immediate_this_nation, uint16_t(rains.value)}, "0|Event: Rain in Province1"},
		{{ec::sub_unit_int, 3, 4}, "0|No effect"},
		{raise(ec::change_variable, 1, 0.0f), "0|tally up by 0.0"},
		{raise(ec::change_variable, 1, -2.5f), "0|tally down by 2.5"},
		{raise(ec::set_variable, 1, -2.5f), "0|tally set to -2.5"},
		{raise(ec::set_variable, 0, 1.0f), "0|??? set to 1.0"},
	};
	for(auto const& ex : cases) {
		auto const d = describe(store(ex.effect), 0, -1, -1, 1, 2);
		EXPECT_EQ(d.lines, (std::vector<std::string>{ex.line})) << ec::code_name(ex.effect[0]);
		EXPECT_EQ(d.count, 0u);
	}
}

// The event line fills the event's own variables for the target execution would give the event: the
// primary nation (the owner of the primary province for the owner codes, none when it has none) or
// the primary province, and the this slot as its from object.
TEST_F(effect_lines, an_event_line_names_its_target_and_from_object_as_the_event_sees_them) {
	auto& c = state->container;
	auto const national = c.create_national_event();
	c.national_event.name[national] = state->add_key_win1252("The Harvest");
	auto const provincial = c.create_provincial_event();
	c.provincial_event.name[provincial] = state->add_key_win1252("Floods");
	// Both start as invalid ids, which is what the loop tests to keep just the first province of
	// each kind.
	dcon::province_id owned, unowned;
	for(auto q : c.province_range()) {
		if(c.province_ownership.nation[q] && !owned)
			owned = q;
		if(!c.province_ownership.nation[q] && !unowned)
			unowned = q;
	}
	// The owner is read from this province next, so the test stops here if the world has no owned
	// province.
	ASSERT_TRUE(owned);
	auto const owner = c.province_ownership.nation[owned];
	auto const n1 = dcon::nation_id::from_index(1);
	auto const n2 = dcon::nation_id::from_index(2);
	auto const p3 = dcon::province_id::from_index(3);
	using links = std::vector<std::string>;
	auto const nation = [](dcon::nation_id n) { return "nation " + std::to_string(n.index()); };
	auto const province = [](dcon::province_id q) { return "province " + std::to_string(q.index()); };
	// Turns the sources of the line's links into short strings, in the order they were written, so
	// that a nation and a province with the same index cannot be mistaken for each other. Any
	// other kind becomes "other" and makes the comparison fail.
	auto const named = [&](std::vector<text::substitution> const& sources) {
		links out;
		for(auto const& v : sources) {
			if(auto const* n = std::get_if<dcon::nation_id>(&v))
				out.push_back(nation(*n));
			else if(auto const* q = std::get_if<dcon::province_id>(&v))
				out.push_back(province(*q));
			else
				out.push_back("other");
		}
		return out;
	};
	struct example {
		words effect;
		int32_t primary;
		int32_t this_slot;
		// The event_fires template of this case. Its variables decide which links appear and in
		// what order, so expected follows the order in the text.
		std::string_view text;
		links expected;
	};
	// For a national event fired from a province, $country$ is the province's owner, but the from
	// object stays the province in the this slot. The third case shows it: primary is the owned
	// province, yet the first link is its owner and the second is province 3.
	std::vector<example> cases = {
		{{ec::country_event_this_nation, uint16_t(national.value), 30}, n1.index(), n2.index(),
			"Event: $text$ for $country$ from $fromcountry$", {nation(n1), nation(n2)}},
		{{ec::province_event_immediate_this_province, uint16_t(provincial.value)}, owned.index(), p3.index(),
			"Event: $text$ in $provincename$ from $fromprovince$", {province(owned), province(p3)}},
		{{ec::country_event_immediate_province_this_province, uint16_t(national.value)}, owned.index(), p3.index(),
			"Event: $text$ for $country$ from $fromprovince$", {nation(owner), province(p3)}},
	};
	// With no owner there is no target nation, so $country$ yields no link and only the from
	// nation is left. The case needs an unowned province and is added only when one was found.
	if(unowned) {
		cases.push_back({{ec::country_event_province_this_nation, uint16_t(national.value), 2}, unowned.index(), n2.index(),
			"Event: $text$ for $country$ from $fromcountry$", {nation(n2)}});
	}
	for(auto const& ex : cases) {
		localise("event_fires", ex.text);
		auto const d = describe(store(ex.effect), ex.primary, ex.this_slot, -1, 1, 2);
		// A fatal check, because the following lines read the first element.
		ASSERT_EQ(d.lines.size(), 1u) << ec::code_name(ex.effect[0]);
		// Only the start is compared as text; which objects fill the rest is checked through the
		// links, independent of how their names are written.
		EXPECT_TRUE(d.lines[0].starts_with("0|Event: ")) << d.lines[0];
		EXPECT_EQ(named(d.links), ex.expected) << ec::code_name(ex.effect[0]) << ": " << d.lines[0];
		EXPECT_EQ(d.count, 0u);
	}
}

// Country effects used in a province scope act on the owner and have templates of their own, with
// keys starting with o_, apart from those used in a nation scope.
TEST_F(effect_lines, province_scope_lines_of_the_owner_and_named_switches) {
	auto& s = *state;
	auto& c = s.container;
	c.technology.name[dcon::technology_id::from_index(0)] = s.add_key_win1252("Steam Power");
	auto const m = c.create_modifier();
	c.modifier.name[m] = s.add_key_win1252("Boom");
	// A modifier holds pairs of offset and value. This single pair is what the detail line
	// "Factory output: +10.0%" is made from.
	c.modifier.national_values[m].offsets[0] = 43;
	c.modifier.national_values[m].values[0] = 0.1f;
	s.current_date = sys::date(100);
	localise("enable_blank", "Enable $text$");
	localise("o_add_modifier_until", "$text$ until $date$");
	localise("o_relations_with", "Relations with $text$");
	localise("e_kill_leader", "Kill");
	auto const name = s.add_unit_name("Ilse Varn");
	// Leader names are stored in the same way as text keys: value less one, low half first. Two
	// words of 0xFFFF stand for no name, since 0 less one wraps to all ones.
	uint32_t const stored = name.value - 1;
	struct example {
		words effect;
		int32_t t, f;
		uint8_t spoilers;
		std::vector<std::string> lines;
	};
	// The timed modifier ends at the current date plus its days, 100 + 30 = 130. The modifier's
	// values follow 15 deeper, and only the case with spoilers on expects them. A relation with a
	// tag nobody holds gives no line, while empty slots give placeholders. Killing a leader
	// without a name leaves just the verb. The province flag line is expected even with spoilers
	// off, unlike the country and global flags.
	std::vector<example> const cases = {
		{{ec::variable_technology_name_yes, 1}, -1, -1, 0, {"0|Enable Steam Power"}},
		{{ec::variable_invention_name_no, 0}, -1, -1, 0, {"0|??? is disabled"}},
		{{ec::add_country_modifier_timed_province, uint16_t(m.value), 30}, -1, -1, 0,
			{"0|Boom until " + text::date_to_string(s, sys::date(130))}},
		{{ec::add_country_modifier_province, uint16_t(m.value)}, -1, -1, 1, {"0|The owner gains the modifier Boom", "15|Factory output: +10.0%"}},
		{{ec::relation_province_tag, 4 + 1, 10}, -1, -1, 0, {}}, // held by nobody: no line
		{{ec::relation_province_this_nation, uint16_t(-25)}, -1, -1, 0, {"0|Relations with This nation -25"}},
		{{ec::relation_province_from_province, 0}, -1, 4, 0, {"0|Relations with <Nation3> +0"}},
		{{ec::relation_province_reb, 5}, -1, -1, 0, {"0|Relations with From nation +5"}},
		{{ec::kill_leader, uint16_t(stored & 0xFFFF), uint16_t(stored >> 16)}, -1, -1, 0, {"0|Kill Ilse Varn"}},
		{{ec::kill_leader, 0xFFFF, 0xFFFF}, -1, -1, 0, {"0|Kill"}},
		{{ec::set_province_flag, 1}, -1, -1, 0, {"0|Set the province flag ???"}},
	};
	for(auto const& ex : cases) {
		s.user_settings.spoilers = ex.spoilers;
		auto const d = describe(store(ex.effect), 0, ex.t, ex.f, 1, 2);
		EXPECT_EQ(d.lines, ex.lines) << ec::code_name(ex.effect[0]);
		EXPECT_EQ(d.count, 0u);
	}
}

TEST_F(effect_lines, capital_buildings_levels_flags_renamings_terrain_and_masquerade) {
	auto& s = *state;
	auto& c = s.container;
	// Operands refer to these names by position counted from one, so old_flag is 1 and war_flag is
	// 2. Order matters here, as the cases below use the numbers.
	for(auto name : {"old_flag", "war_flag"})
		s.national_definitions.global_flag_variable_names.push_back(s.add_key_win1252(name));
	localise("remove_global_flag", "Clear $text$");
	localise("change_name_to", "renamed $text$");
	auto const new_name = s.add_key_win1252("Newport");
	uint32_t const stored = new_name.value - 1;
	auto const terrain = c.create_modifier();
	c.modifier.name[terrain] = s.add_key_win1252("marsh");
	c.modifier.province_values[terrain].offsets[0] = 2;
	c.modifier.province_values[terrain].values[0] = 0.5f;
	struct example {
		words effect;
		uint8_t spoilers;
		std::vector<std::string> lines;
	};
	std::vector<example> const cases = {
		{{ec::build_bank_in_capital_yes_whole_state_no_limit}, 0, {"15|A bank is built in every province of the capital's state"}},
		{{ec::build_university_in_capital_no_whole_state_yes_limit}, 0, {"15|A university is built in the capital"}},
		{{ec::bank_state, 2}, 0, {"0|Bank level +2"}},
		{{ec::university_province, uint16_t(-1)}, 0, {"0|University level -1"}},
		{{ec::annex_to_province_null}, 0, {"0|Annexes nobody"}},
		{{ec::clr_global_flags_2, 2, 1}, 0, {}},
		{{ec::clr_global_flags_3, 2, 1, 0}, 1, {"0|Clear war_flag", "0|Clear old_flag", "0|Clear ???"}},
		{{ec::change_province_name_of_number, uint16_t(stored & 0xFFFF), uint16_t(stored >> 16), 3}, 0,
			{"0|Province3 renamed Newport"}},
		{{ec::change_terrain_province, uint16_t(terrain.value)}, 1, {"0|The province's terrain becomes marsh", "15|Attrition: +50.0%"}},
		{{ec::change_terrain_pop, uint16_t(terrain.value)}, 0, {"0|The pop's terrain becomes marsh"}},
		{{ec::masquerade_as_nation_from}, 0, {"0|Appears as Nation2"}},
		{{ec::masquerade_as_nation_this}, 0, {"0|Appears as"}},
	};
	for(auto const& ex : cases) {
		s.user_settings.spoilers = ex.spoilers;
		// The slots are fixed for all cases: primary 0, this empty and from at nation index 1.
		auto const d = describe(store(ex.effect), 0, -1, 1, 1, 2);
		EXPECT_EQ(d.lines, ex.lines) << ec::code_name(ex.effect[0]);
		EXPECT_EQ(d.count, 0u);
	}
}

TEST_F(effect_lines, culture_lines) {
	auto& s = *state;
	auto& c = s.container;
	// Names follow the one-based number, so an operand k prints Culture<k>, while index k prints
	// Culture<k + 1>.
	for(int32_t k = 0; k < int32_t(c.culture_size()); ++k)
		c.culture.name[dcon::culture_id::from_index(k)] = s.add_key_win1252("Culture" + std::to_string(k + 1));
	c.nation.primary_culture[dcon::nation_id::from_index(1)] = dcon::culture_id::from_index(2);
	localise("primary_culture_changes_to", "Now $text$");
	localise("make_accepted_culture", "Accept $text$");
	struct example {
		words effect;
		int32_t t, f;
		std::string line;
	};
	// The two templates treat a missing culture differently. For an accepted culture the name is
	// simply left out, so the line ends after "Accept ". For a primary culture a placeholder key
	// is shown, here unlocalised and so printed as it is. Province 2 belongs to nation 1, whose
	// primary culture has index 2, which gives Culture3.
	std::vector<example> const cases = {
		{{ec::add_accepted_culture_name, 2}, -1, -1, "0|Accept Culture2"},
		{{ec::add_accepted_culture_name, 0}, -1, -1, "0|Accept "},
		{{ec::add_accepted_culture_this}, 1, -1, "0|Accept Culture3"},
		{{ec::add_accepted_culture_from}, -1, -1, "0|Accept "}, // an empty slot: no culture, no placeholder
		{{ec::add_accepted_culture_this_union}, -1, -1, "0|The cultures of the union become accepted"},
		{{ec::remove_accepted_culture, 1}, -1, -1, "0|Culture1 is no longer an accepted culture"}, // the program's text
		{{ec::primary_culture_this_nation}, -1, -1, "0|Now this_nation_culture"},
		{{ec::primary_culture_this_province}, 9, -1, "0|Now this_nation_culture"}, // no owner
		{{ec::primary_culture_this_province}, 2, -1, "0|Now Culture3"},           // nation 1 owns it
		{{ec::primary_culture_from_nation}, -1, -1, "0|Now from_nation_culture"},
	};
	for(auto const& ex : cases) {
		auto const d = describe(store(ex.effect), 0, ex.t, ex.f, 1, 2);
		EXPECT_EQ(d.lines, (std::vector<std::string>{ex.line})) << ec::code_name(ex.effect[0]);
	}
}

TEST_F(effect_lines, governments_and_tags) {
	auto& s = *state;
	auto& c = s.container;
	c.government_type.name[dcon::government_type_id::from_index(0)] = s.add_key_win1252("Monarchy");
	localise("change_government_to", "Becomes $text$");
	localise("become_blank", "Become $text$");
	localise("player_control_change", "Play $text$");
	struct example {
		words effect;
		int32_t p, f;
		std::string line;
	};
	std::vector<example> const cases = {
		{{ec::government_name, 1}, 0, -1, "0|Becomes Monarchy"},
		{{ec::government_name, 0xFF}, 0, -1, "0|Becomes ???"},
		{{ec::government_reb}, 0, -1, "0|Becomes ???"}, // no faction
		{{ec::change_tag_tag, 2}, 0, -1, "0|Become Nation2"},
		{{ec::change_tag_no_core_switch_tag, 4 + 1}, 0, -1, "0|Play Nation5"}, // nobody holds it: its own name
		{{ec::change_tag_culture}, -1, -1, "0|Become the nation of its cultural union"},
		{{ec::change_tag_no_core_switch_culture}, 5, -1, "0|Play ???"}, // no primary culture
	};
	for(auto const& ex : cases) {
		auto const d = describe(store(ex.effect), ex.p, -1, ex.f, 1, 2);
		EXPECT_EQ(d.lines, (std::vector<std::string>{ex.line})) << ec::code_name(ex.effect[0]);
	}
	// Set only after the loop, because a case above expects the program's own wording for the same
	// effect.
	localise("cultural_union_nation", "the union");
	EXPECT_EQ(describe(store({ec::change_tag_culture}), -1, -1, -1, 1, 2).lines, (std::vector<std::string>{"0|Become the union"}));
}

// These amounts are relative to a nation's figures, so a line shows the resulting sum when the
// primary slot has a nation and the bare factor when it is empty.
TEST_F(effect_lines, income_research_pop_sizes_and_prestige_factors) {
	auto& c = state->container;
	auto const n0 = dcon::nation_id::from_index(0);
	// The three incomes add up to 60, so half a year's income in the cases below comes out as 30.
	c.nation.total_poor_income[n0] = 10.0f;
	c.nation.total_middle_income[n0] = 20.0f;
	c.nation.total_rich_income[n0] = 30.0f;
	c.pop_type.name[dcon::pop_type_id::from_index(1)] = state->add_key_win1252("clerks");
	// 2 research points a day: years of research give 2 * 365 a year.
	c.nation.demographics.get(n0, demographics::key(demographics::total)) = 1000.0f;
	c.nation.modifier_values.values(uint32_t(sys::national_mod_offsets::research_points))[n0.value] = 2.0f;
	struct example {
		words effect;
		int32_t p;
		std::string line;
	};
	// Research is cut to a whole number: 730 * 0.25 = 182.5 shows as +182. The 1.3 case is
	// subtler: 1.3f lies slightly below 1.3, so the product falls just short of 949 and a bare cut
	// would show 948, yet +949 is expected. A pop factor is shown as its distance from 1, so 0.9
	// reads -10% and 1.0 reads +0%.
	std::vector<example> const cases = {
		{with_float(ec::add_tax_relative_income, 0.5f), -1, "0|+50% of a year's income"},
		{with_float(ec::add_tax_relative_income, 0.5f), 0, "0|+30.0 \xC2\xA3 to the treasury"},
		{with_float(ec::years_of_research, 2.5f), -1, "0|+2.5 years of research"},
		{with_float(ec::years_of_research, 1.3f), 0, "0|Research points +949"}, // 2 * 365 * 1.3
		{with_float(ec::years_of_research, 0.25f), 0, "0|Research points +182"}, // 182.5, cut
		{with_float(ec::reduce_pop_state, 0.9f), 0, "0|Pop size -10%"},
		{with_float(ec::reduce_pop_pop, 1.0f), 0, "0|Pop size +0%"},
		{with_float(ec::prestige_factor_negative, -0.05f), 0, "0|Prestige -5%"},
		{{ec::move_pop, 3}, 0, "0|The pop moves to <Province3>"},
		{{ec::pop_type, 2}, 0, "0|The pop becomes clerks"},
	};
	for(auto const& ex : cases) {
		auto const d = describe(store(ex.effect), ex.p, -1, -1, 1, 2);
		EXPECT_EQ(d.lines, (std::vector<std::string>{ex.line})) << ec::code_name(ex.effect[0]);
	}
	// These keys are localised after the loop so that both the program's text and the replaced
	// text of the same effects are checked.
	localise("move_pop_to", "Move to $text$");
	localise("change_pop_type", "Become $text$");
	EXPECT_EQ(describe(store({ec::move_pop, 3}), 0, -1, -1, 1, 2).lines, (std::vector<std::string>{"0|Move to <Province3>"}));
	EXPECT_EQ(describe(store({ec::pop_type, 2}), 0, -1, -1, 1, 2).lines, (std::vector<std::string>{"0|Become clerks"}));
	EXPECT_EQ(describe(store({ec::pop_type, 0xFF}), 0, -1, -1, 1, 2).lines, (std::vector<std::string>{"0|Become ???"}));
}

TEST_F(effect_lines, influence_relations_and_modifier_grants) {
	auto& s = *state;
	auto& c = s.container;
	auto const m = c.create_modifier();
	c.modifier.name[m] = s.add_key_win1252("Boom");
	// One pair of offset and value on the province side, which gives the detail line "Supply
	// limit: +2" when spoilers are on.
	c.modifier.province_values[m].offsets[0] = 1;
	c.modifier.province_values[m].values[0] = 2.0f;
	s.current_date = sys::date(100);
	localise("add_modifier_until", "$text$ until $date$");
	localise("relations_with", "Relations with $text$");
	struct example {
		words effect;
		int32_t t, f;
		uint8_t spoilers;
		std::vector<std::string> lines;
	};
	std::vector<example> const cases = {
		{{ec::diplomatic_influence_tag, 4 + 1, 10}, -1, -1, 0, {}},
		{{ec::diplomatic_influence_this_nation, 25}, -1, -1, 0, {"0|diplomatic_influence_with +25"}},
		{{ec::relation_tag, 2, uint16_t(-25)}, -1, -1, 0, {"0|Relations with <Nation2> -25"}},
		{{ec::relation_from_province, 0}, -1, 9, 0, {"0|Relations with From nation +0"}},
		{{ec::add_country_modifier_timed_nation, uint16_t(m.value), 365}, -1, -1, 0,
			{"0|Boom until " + text::date_to_string(s, sys::date(465))}},
		{{ec::add_province_modifier_state, uint16_t(m.value)}, -1, -1, 1, {"0|Gain the modifier Boom", "15|Supply limit: +2"}},
		{{ec::add_province_modifier_province, 0}, -1, -1, 1, {"0|Gain the modifier ???"}},
	};
	for(auto const& ex : cases) {
		s.user_settings.spoilers = ex.spoilers;
		auto const d = describe(store(ex.effect), 0, ex.t, ex.f, 1, 2);
		EXPECT_EQ(d.lines, ex.lines) << ec::code_name(ex.effect[0]);
		EXPECT_EQ(d.count, 0u);
	}
}

TEST_F(effect_lines, assimilation_attitudes_levels_and_revolts) {
	auto& s = *state;
	auto& c = s.container;
	for(int32_t k = 0; k < int32_t(c.culture_size()); ++k)
		c.culture.name[dcon::culture_id::from_index(k)] = s.add_key_win1252("Culture" + std::to_string(k + 1));
	c.nation.primary_culture[dcon::nation_id::from_index(2)] = dcon::culture_id::from_index(1);
	localise("assimilate_province", "Assimilate to $text$");
	// The bytes before R and before ! are a section sign in UTF-8, which starts and ends a colour
	// inside the localised text.
	localise("owner_primary_culture", "\xC2\xA7Rtheir\xC2\xA7! culture");
	localise("of_type", "of $text$");
	struct example {
		words effect;
		int32_t p;
		std::vector<std::string> lines;
	};
	// Province 4 leads through nation 2 to Culture2; without an owner or a primary slot the
	// wording about the owner is used. Literacy must not lose a point to float error, so 0.53
	// reads +53%. Crisis temperature and tension drop their fraction towards zero, so -0.5 becomes
	// +0 in the colour of a gain, and -1.7 becomes -1. Growth is red for militancy but green for
	// consciousness. A revolt lists only the filters whose operand is not 0.
	std::vector<example> const cases = {
		{{ec::assimilate_province}, 4, {"0|Assimilate to Culture2"}}, // nation 2 owns province 4
		{{ec::assimilate_state}, -1, {"0|Assimilate to their culture"}},
		{{ec::assimilate_province}, 9, {"0|Assimilate to their culture"}},
		{with_float(ec::literacy, 0.05f), 0, {"0|Literacy {green}+5%"}},
		{with_float(ec::literacy, 0.53f), 0, {"0|Literacy {green}+53%"}}, // 0.53f * 100 is 52.999996
		{with_float(ec::militancy_state, 2.0f), 0, {"0|Militancy {red}+2.0"}},
		{with_float(ec::militancy_pop, -1.5f), 0, {"0|Militancy {green}-1.5"}},
		{with_float(ec::consciousness_nation, 2.0f), 0, {"0|Consciousness {green}+2.0"}},
		{with_float(ec::add_crisis_temperature, -0.5f), 0, {"0|Crisis temperature {green}+0"}},
		{with_float(ec::flashpoint_tension_province, -1.7f), 0, {"0|Flashpoint tension {red}-1"}},
		{{ec::rgo_size, 1}, 0, {"0|Size of the resource gathering {red}+1"}},
		{{ec::naval_base_state, uint16_t(-1)}, 0, {"0|Naval base level {red}-1"}},
		{{ec::trigger_revolt_state, 1, 0, 0, 0}, 0, {"0|Every rebel faction rises", "15|of ???"}},
		{{ec::trigger_revolt_nation, 1, 2, 1, 1}, 0, {"0|Every rebel faction rises", "15|of ???", "15|{white}where_culture_is",
			"15|{white}where_religion_is", "15|{white}where_ideology_is"}},
	};
	for(auto const& ex : cases) {
		// Colour marks are switched off for the two assimilation effects, since their localised
		// text carries colour codes and the expected lines are written without marks.
		test_support::layout_lines w(s, l, params(), ex.effect[0] != ec::assimilate_province && ex.effect[0] != ec::assimilate_state);
		uint16_t const* node = ex.effect.data();
		uint8_t chain = 0;
		EXPECT_EQ(ui::effect_description_functions[node[0]](s, node, w, ex.p, -1, -1, 1, 2, 0, chain), 0u);
		EXPECT_EQ(w.lines, ex.lines) << ec::code_name(node[0]);
	}
}

TEST_F(effect_lines, political_lines_and_world_rules) {
	auto& s = *state;
	auto& c = s.container;
	auto const ideology = c.create_ideology();
	c.ideology.name[ideology] = s.add_key_win1252("Liberalism");
	auto const option = c.create_issue_option();
	c.issue_option.name[option] = s.add_key_win1252("Free trade");
	// The reform line also names the issue, which it can reach only through the option's parent.
	c.issue_option.parent_issue[option] = dcon::issue_id::from_index(0);
	c.issue.name[dcon::issue_id::from_index(0)] = s.add_key_win1252("Trade policy");
	localise("change_ruling_party", "Ruling party: $text$");
	localise("issue_change", "$issue$: $text$");
	localise("remove_mil_reforms", "Undo $value$ reforms");
	localise("make_alliance", "Ally with $text$");
	struct example {
		words effect;
		int32_t t;
		std::string line;
	};
	std::vector<example> const cases = {
		{{ec::ruling_party_ideology_name, uint16_t(ideology.value)}, -1, "0|Ruling party: Liberalism"},
		{{ec::ruling_party_ideology_name, 0}, -1, "0|Ruling party: ???"},
		{{ec::political_reform_province, uint16_t(option.value)}, -1, "0|Trade policy: Free trade"},
		{{ec::economic_reform, 0xFFFF}, -1, "0|???: ???"},
		{{ec::remove_random_military_reforms, 3}, -1, "0|Undo 3 reforms"},
		{{ec::add_crime_name, 900}, -1, "0|Crime in the province: ???"},
		{{ec::world_wars_enabled_no}, -1, "0|World wars are no longer possible"},
		{with_float(ec::plurality, 5.0f), -1, "0|Plurality +5%"},
		{{ec::create_alliance_this_province}, 9, "0|Ally with This nation"},
		{{ec::create_alliance_tag, 2}, -1, "0|Ally with <Nation2>"},
	};
	for(auto const& ex : cases) {
		auto const d = describe(store(ex.effect), 0, ex.t, -1, 1, 2);
		EXPECT_EQ(d.lines, (std::vector<std::string>{ex.line})) << ec::code_name(ex.effect[0]);
		// Among the effects whose count is compared in these tests, only the random removal of
		// reforms expects one above 0: its operand, 3.
		EXPECT_EQ(d.count, ex.effect[0] == ec::remove_random_military_reforms ? 3u : 0u);
	}
}

TEST_F(effect_lines, vassals_canals_global_flags_and_national_status) {
	auto& s = *state;
	s.national_definitions.global_flag_variable_names.push_back(s.add_key_win1252("great_fair"));
	localise("becomes_independent", "$text$ goes free");
	localise("release_as_vassal", "$text$ becomes a vassal");
	localise("enable_canal", "Open $name$");
	// The canal's name is looked up under a key built from its number, so operand 2 finds canal_2.
	localise("canal_2", "the Long Canal");
	struct example {
		words effect;
		int32_t t, f;
		uint8_t spoilers;
		std::vector<std::string> lines;
	};
	// What the release line says depends on the target. Nation 1 owns provinces and goes free,
	// while nation 5 owns none and becomes a vassal. A this slot without a nation takes the vassal
	// line with a placeholder. The rebel form uses a text of its own, which the two localised
	// templates do not change. The random form is described as having no effect.
	std::vector<example> const cases = {
		{{ec::release_vassal_tag, 2}, -1, -1, 0, {"0|<Nation2> goes free"}}, // nation 1 owns provinces
		{{ec::release_vassal_tag, 4 + 1}, -1, -1, 0, {}},
		{{ec::release_vassal_province_from_nation}, -1, 5, 0, {"0|<Nation6> becomes a vassal"}}, // nation 5 owns nothing
		{{ec::release_vassal_this_province}, 9, -1, 0, {"0|This nation becomes a vassal"}},
		{{ec::release_vassal_province_reb}, -1, -1, 0, {"0|From nation is released as an independent nation"}},
		{{ec::release_vassal_random}, -1, -1, 0, {"0|No effect"}},
		{{ec::enable_canal, 2}, -1, -1, 0, {"0|Open the Long Canal"}},
		{{ec::set_global_flag, 1}, -1, -1, 0, {}},
		{{ec::clr_global_flag, 1}, -1, -1, 1, {"0|Clear the global flag great_fair"}},
		{{ec::is_slave_province_no}, -1, -1, 0, {"0|Slavery ends in the state"}},
		{{ec::neutrality}, -1, -1, 0, {"0|The nation becomes neutral"}},
	};
	for(auto const& ex : cases) {
		s.user_settings.spoilers = ex.spoilers;
		auto const d = describe(store(ex.effect), 0, ex.t, ex.f, 1, 2);
		EXPECT_EQ(d.lines, ex.lines) << ec::code_name(ex.effect[0]);
	}
}

TEST_F(effect_lines, support_attitudes_war_goals_and_stockpiles) {
	auto& s = *state;
	auto& c = s.container;
	auto const ideology = c.create_ideology();
	c.ideology.name[ideology] = s.add_key_win1252("Liberalism");
	c.commodity.name[dcon::commodity_id::from_index(0)] = s.add_key_win1252("coal");
	auto const cb = c.create_cb_type();
	c.cb_type.name[cb] = s.add_key_win1252("Conquest");
	localise("blank_loyalty", "Loyalty to $text$");
	// Starts with a space because it is appended straight after the word Militancy or
	// Consciousness on the same line.
	localise("scaled_support", " by support of $text$");
	localise("add_war_goal", "$text$ against $nation$");
	localise("stockpile_of", "of $text$");
	// An id followed by a float, the layout shared by the scaled support effects and the commodity
	// amounts.
	auto const with_id_and_float = [](uint16_t code, uint16_t id, float v) {
		uint32_t const bits = std::bit_cast<uint32_t>(v);
		return words{code, id, uint16_t(bits & 0xFFFF), uint16_t(bits >> 16)};
	};
	struct example {
		words effect;
		int32_t p;
		std::vector<std::string> lines;
	};
	// Party loyalty for a named province first writes the province as a heading, then the change
	// 15 deeper; its operands are province, ideology, amount. In the scaled lines the amount comes
	// first, then the attitude in white, then the default colour for the rest. The same -0.5 is
	// green for militancy and red for consciousness. Commodity operand 1 is index 0, coal.
	std::vector<example> const cases = {
		{{ec::party_loyalty, uint16_t(ideology.value), uint16_t(-15)}, 0, {"0|Loyalty to Liberalism {red}-15%"}},
		{{ec::party_loyalty_province_id, 3, uint16_t(ideology.value), 15}, 0,
			{"0|{blue}<Province3>", "15|Loyalty to Liberalism {green}+15%"}},
		{with_id_and_float(ec::scaled_militancy_ideology_state, uint16_t(ideology.value), 0.5f), 0,
			{"0|{red}+0.5 {white}Militancy{black} by support of Liberalism"}},
		{with_id_and_float(ec::scaled_consciousness_issue_nation, 0, -0.5f), 0,
			{"0|{red}-0.5 {white}Consciousness{black} by support of ???"}},
		{with_float(ec::scaled_militancy_unemployment_province, -0.5f), 0,
			{"0|{green}-0.5 {white}Militancy{black} for each point of unemployment"}},
		{{ec::add_war_goal, uint16_t(cb.value)}, -1, {"0|Conquest against This nation"}},
		{{ec::build_fort_in_capital_no_whole_state_no_limit}, 0, {"15|A fort is built in the capital"}},
		{{ec::define_admiral, 0, 0, 0, 0}, 0, {"0|A new admiral appears"}},
		{with_id_and_float(ec::variable_commodity_name_province, 1, 2.5f), 0, {"0|{green}+2.5 {black}of coal"}},
		{{ec::relation_reb, 0}, 0, {"0|Relations with From nation {green}+0"}},
	};
	for(auto const& ex : cases) {
		test_support::layout_lines w(s, l, params(), true);
		uint16_t const* node = ex.effect.data();
		uint8_t chain = 0;
		EXPECT_EQ(ui::effect_description_functions[node[0]](s, node, w, ex.p, -1, -1, 1, 2, 0, chain), 0u);
		EXPECT_EQ(w.lines, ex.lines) << ec::code_name(node[0]);
	}
	// The issue move: the share leaves one option and reaches the other.
	words move{ec::move_issue_percentage_pop, 0, 0, 0, 0};
	uint32_t const bits = std::bit_cast<uint32_t>(0.2f);
	move[3] = uint16_t(bits & 0xFFFF);
	move[4] = uint16_t(bits >> 16);
	EXPECT_EQ(describe(store(move), 0, -1, -1, 1, 2).lines,
		(std::vector<std::string>{"0|Support for ??? -20%", "0|Support for ??? +20%"}));
}

// The program's own texts of the casus belli lines (assets/localisation/en-US/effects.csv).
TEST_F(effect_lines, casus_belli_grants_and_removals) {
	auto& s = *state;
	auto& c = s.container;
	auto const cb = c.create_cb_type();
	c.cb_type.name[cb] = s.add_key_win1252("Conquest");
	s.current_date = sys::date(100);
	// The date text a line should contain, for a number of days after the current date set above.
	auto const in = [&](int32_t days) { return text::date_to_string(s, sys::date(uint32_t(100 + days))); };
	struct example {
		words effect;
		int32_t t, f;
		std::vector<std::string> lines;
	};
	uint16_t const type = uint16_t(cb.value);
	// The duration is in months of 31 days, so 12 gives 372 days and 3 gives 93. With 0 or a
	// negative number the "until" part is left out. The operands are type, months, target. A
	// missing type leaves its name empty, hence the two spaces in "a  casus belli". Targets given
	// by tag or province produce no line when no nation is found, while slot targets use the
	// placeholder. The int form of the removal finds nation 1 through province index 2.
	std::vector<example> const cases = {
		{{ec::casus_belli_tag, type, 12, 2}, -1, -1, {"0|Gain a Conquest casus belli against <Nation2> until " + in(372)}},
		{{ec::casus_belli_tag, type, 12, 4 + 1}, -1, -1, {}}, // nobody holds the tag
		{{ec::casus_belli_int, type, 1, 9 + 1}, -1, -1, {}},   // an unowned province
		{{ec::casus_belli_this_state, type, 0}, -1, -1, {"0|Gain a Conquest casus belli against This nation"}},
		{{ec::add_casus_belli_from_province, type, uint16_t(-2)}, -1, 4, {"0|<Nation3> gains a Conquest casus belli against us"}},
		{{ec::add_casus_belli_this_pop, 0, 3}, -1, -1, {"0|This nation gains a  casus belli against us until " + in(93)}},
		{{ec::remove_casus_belli_from_nation, type}, -1, 0, {"0|Lose the Conquest casus belli against <Nation1>"}},
		{{ec::this_remove_casus_belli_int, type, 3}, -1, -1, {"0|<Nation2> loses its Conquest casus belli against us"}},
		{{ec::this_remove_casus_belli_tag, type, 0}, -1, -1, {}},
	};
	for(auto const& ex : cases) {
		auto const d = describe(store(ex.effect), 0, ex.t, ex.f, 1, 2);
		EXPECT_EQ(d.lines, ex.lines) << ec::code_name(ex.effect[0]);
		EXPECT_EQ(d.count, 0u);
	}
}

TEST_F(effect_lines, truces_calls_to_allies_and_ruling_parties) {
	auto& s = *state;
	s.current_date = sys::date(100);
	auto const in = [&](int32_t days) { return text::date_to_string(s, sys::date(uint32_t(100 + days))); };
	struct example {
		words effect;
		int32_t t, f;
		std::vector<std::string> lines;
	};
	// Truce months count 30.5 days with the fraction cut: 12 give 366 and 3 give 91, unlike the 31
	// days of a casus belli. A truce of 0 months still prints its end, which is the current date.
	// A ruling party taken from an empty slot leaves the ideology out and keeps the space before
	// it.
	std::vector<example> const cases = {
		{{ec::war_truce_tag, 2, 12}, -1, -1, {"0|A truce with <Nation2> until " + in(366)}},
		{{ec::war_truce_tag, 4 + 1, 12}, -1, -1, {}},
		{{ec::war_truce_this_state, 3}, -1, -1, {"0|A truce with This nation until " + in(91)}},
		{{ec::war_truce_from_province, 0}, -1, 9, {"0|A truce with From nation until " + in(0)}},
		{{ec::war_call_allies}, -1, -1, {"0|Our allies are called to arms"}},
		{{ec::ruling_party_ideology_from}, -1, -1, {"0|The ruling party takes up "}},
	};
	for(auto const& ex : cases) {
		auto const d = describe(store(ex.effect), 0, ex.t, ex.f, 1, 2);
		EXPECT_EQ(d.lines, ex.lines) << ec::code_name(ex.effect[0]);
	}
}

// The program's texts of the declaration (effects.csv): the target, then the goals 15 deeper.
TEST_F(effect_lines, war_declarations) {
	auto& s = *state;
	auto& c = s.container;
	auto const cb = c.create_cb_type();
	c.cb_type.name[cb] = s.add_key_win1252("Conquest");
	uint16_t const type = uint16_t(cb.value);
	// The state that holds province index 2. A war goal refers to a state through one of its
	// provinces, so operand 3 below must print this state's name.
	auto const first_state = c.province.state_membership[dcon::province_id::from_index(2)];
	// The expected text is built from the state's name, so the test cannot go on without it.
	ASSERT_TRUE(first_state);
	auto const state_name = text::get_dynamic_state_name(s, first_state);
	struct example {
		words effect;
		int32_t t, f;
		std::vector<std::string> lines;
	};
	// After the target come two groups of three words: type, province and tag, first for their
	// goal and then for ours. Our goal is written even when its type is 0, with an empty name.
	// Their goal is left out when its type is 0, even if a province and a tag are given, as the
	// last case shows. A tag that nobody holds drops the whole declaration.
	std::vector<example> const cases = {
		{{ec::war_no_ally_tag, 2, 0, 0, 0, type, 3, 4}, -1, -1,
			{"0|Declare war on <Nation2>", "0|Our allies are not called", "15|Our war goal: Conquest",
				"15|for <" + state_name + ">", "15|for Nation4"}},
		{{ec::war_tag, 4 + 1, type, 0, 0, type, 0, 0}, -1, -1, {}},
		{{ec::war_this_state, type, 0, 5, 0, 0, 0}, -1, -1,
			{"0|Declare war on This nation", "15|Our war goal: ", "15|Their war goal: Conquest", "15|for Nation5"}},
		{{ec::war_from_nation, 0, 3, 2, type, 0, 0}, -1, 1, {"0|Declare war on <Nation2>", "15|Our war goal: Conquest"}},
	};
	for(auto const& ex : cases) {
		auto const d = describe(store(ex.effect), 0, ex.t, ex.f, 1, 2);
		EXPECT_EQ(d.lines, ex.lines) << ec::code_name(ex.effect[0]);
		EXPECT_EQ(d.count, 0u);
	}
}

} // namespace

} // namespace descriptions_effect_lines_test

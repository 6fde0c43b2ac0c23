// Condition descriptions on hand-made bytecode over the small condition world: the frame (dispatch,
// walk, count, line start, comparison words), the entry, the scopes, the leaves' exact lines, the
// value modifiers, and a sweep of every code with hostile payloads and slots. No localisation is
// loaded, so every key shows as its name.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <limits>
#include <string>
#include <vector>

#include "core/settings/user_settings.hpp"
#include "descriptions/conditions/frame.hpp"
#include "descriptions/conditions/value_modifiers.hpp"
#include "descriptions/descriptions.hpp"
#include "parsing/interface/font_ids.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "tests/script/trigger/eval/eval_fixture.hpp"
#include "tests/support/recording_layout.hpp"
#include "tests/text/text_world.hpp"

namespace descriptions_conditions_test {

namespace {

namespace tc = trigger::codes;
using eval_test::nth;
using words = std::vector<uint16_t>;
using lines = std::vector<std::string>;

constexpr uint16_t eq = trigger::association_eq, gt = trigger::association_gt, ge = trigger::association_ge,
				   lt = trigger::association_lt, le = trigger::association_le, ne = trigger::association_ne;
constexpr uint16_t np = trigger::no_payload;

words scope(uint16_t code_word, std::initializer_list<words> members, int32_t parameter = -1) {
	words node{code_word, 0};
	if(parameter >= 0)
		node.push_back(uint16_t(parameter));
	for(auto const& m : members)
		node.insert(node.end(), m.begin(), m.end());
	node[1] = uint16_t(node.size() - 1);
	return node;
}
words with_float(uint16_t code_word, float f) {
	auto const bits = std::bit_cast<uint32_t>(f);
	return {code_word, uint16_t(bits & 0xFFFF), uint16_t(bits >> 16)};
}
words port(uint16_t assoc = eq) {
	return {uint16_t(tc::port_province | assoc | np)};
}
words year_at(uint16_t y, uint16_t assoc = ge) {
	return {uint16_t(tc::year | assoc), y};
}
words nation_flag(uint16_t flag) {
	return {uint16_t(tc::has_country_flag_nation | eq), flag};
}

class conditions : public text_test::world {
public:
	void SetUp() override {
		text_test::world::SetUp();
		// The program's faces without its texts: every key shows as its name.
		auto const assets = tmp.path() / "game" / "assets";
		std::filesystem::remove(assets);
		std::filesystem::create_directories(assets);
		std::filesystem::create_directory_symlink(text_test::assets_dir() / "fonts", assets / "fonts");
		state = eval_test::make_world();
		ASSERT_TRUE(state->file_roots.add_root("."));
		state->user_settings.use_classic_fonts = 0;
		state->user_settings.spoilers = 1;
		make_current({});
		auto& c = state->container;
		for(int32_t p = 0; p < eval_test::province_count; ++p)
			c.province.name[nth<dcon::province_id>(p)] = state->add_key_win1252("P" + std::to_string(p));
		for(int32_t i = 0; i < eval_test::identity_count; ++i)
			c.national_identity.name[nth<dcon::national_identity_id>(i)] = state->add_key_win1252("ID" + std::to_string(i));
	}
	text::layout_parameters params() {
		text::layout_parameters p;
		p.right = 4000;
		p.bottom = 30000;
		p.font_id = text::name_to_font_id(*state, "garamond_14");
		return p;
	}
	// The lines of one node described at indentation 0.
	lines describe(words const& node, int32_t primary, int32_t this_slot = -1, int32_t from_slot = -1, bool show_met = true) {
		text::layout l;
		test_support::recording_layout w(*state, l, params());
		ui::describe_condition_node(node.data(), *state, w, primary, this_slot, from_slot, 0, show_met);
		return w.lines();
	}
	// Stores the words as a condition; its key.
	dcon::trigger_key store(words const& node) {
		if(state->trigger_data_indices.empty()) {
			state->trigger_data.push_back(trigger::never_true_placeholder);
			state->trigger_data_indices.push_back(0);
		}
		state->trigger_data_indices.push_back(int32_t(state->trigger_data.size()));
		state->trigger_data.insert(state->trigger_data.end(), node.begin(), node.end());
		return dcon::trigger_key(uint16_t(state->trigger_data_indices.size() - 1));
	}
	lines entry(dcon::trigger_key key, int32_t primary, int32_t this_slot = -1, int32_t from_slot = -1) {
		text::layout l;
		test_support::recording_layout w(*state, l, params());
		ui::trigger_description(*state, w, key, primary, this_slot, from_slot);
		return w.lines();
	}
};

// The same lines in both ways of laying out text: shaped faces, and one glyph per character as the
// classic bitmap fonts are laid out (their widths, so the gaps between chunks are measured anew).
enum class text_mode { shaped, bitmap };

class condition_lines : public conditions, public ::testing::WithParamInterface<text_mode> {
public:
	void SetUp() override {
		conditions::SetUp();
		if(GetParam() == text_mode::bitmap)
			text::set_bitmap_mode(*state, true);
	}
};

INSTANTIATE_TEST_SUITE_P(modes, condition_lines, ::testing::Values(text_mode::shaped, text_mode::bitmap),
	[](::testing::TestParamInfo<text_mode> const& i) { return i.param == text_mode::bitmap ? "bitmap" : "shaped"; });

// ---- the frame ----

TEST_F(conditions, every_code_has_its_describer) {
	for(uint16_t c = 0; c <= trigger::last_scope_code; ++c)
		EXPECT_NE(ui::trigger_description_functions[c], nullptr) << c;
	// A code added to the list without its describer fails here.
	for(uint16_t c = 0; c <= trigger::last_scope_code; ++c)
		EXPECT_TRUE(ui::condition_code_described(c)) << c;
	EXPECT_FALSE(ui::condition_code_described(791));
}

TEST_P(condition_lines, comparison_words_by_the_association_bits) {
	struct row {
		uint16_t bits;
		std::string_view plain, has;
	} const rows[] = {{0, "cmp_eq", "cmp_has_eq"}, {1, "cmp_eq", "cmp_has_eq"}, {2, "cmp_gt", "cmp_has_gt"},
		{3, "cmp_ge", "cmp_has_ge"}, {4, "cmp_lt", "cmp_has_lt"}, {5, "cmp_le", "cmp_has_le"}, {6, "cmp_ne", "cmp_has_ne"},
		{7, "cmp_eq", "cmp_has_eq"}};
	for(auto const& r : rows) {
		uint16_t const word = uint16_t(tc::year | (r.bits << trigger::association_shift));
		EXPECT_EQ(ui::comparison_key(word), r.plain) << r.bits;
		EXPECT_EQ(ui::has_comparison_key(word), r.has) << r.bits;
	}
}

TEST_P(condition_lines, line_start_is_the_evaluated_mark_or_a_bullet) {
	state->current_date = sys::date{0};
	// Province 0 is a port in the world or not: the mark follows the evaluation, ne included.
	bool const is_port = trigger::scalar_trigger_functions[tc::port_province](port().data(), *state, 0, -1, -1);
	EXPECT_EQ(describe(port(), 0), lines{std::string("0|") + (is_port ? "[met]" : "[unmet]") + " cmp_has_eq a_port"});
	EXPECT_EQ(describe(port(ne), 0), lines{std::string("0|") + (is_port ? "[unmet]" : "[met]") + " cmp_has_ne a_port"});
	EXPECT_EQ(describe(port(), 0, -1, -1, false), lines{"0|\xE2\x80\xA2 cmp_has_eq a_port"});
	// The recording keeps the icon as a chunk of its own, then the words in white without a source.
	text::layout l;
	test_support::recording_layout w(*state, l, params());
	ui::describe_condition_node(port().data(), *state, w, 0, -1, -1, 30, true);
	ASSERT_EQ(w.boxes.size(), 1u);
	EXPECT_EQ(w.boxes[0].indent, 30);
	ASSERT_GE(w.boxes[0].chunks.size(), 2u);
	EXPECT_TRUE(w.boxes[0].chunks[0].icon);
	EXPECT_EQ(w.boxes[0].chunks[1].colour, text::text_colour::white);
	EXPECT_EQ(w.boxes[0].chunks[1].tag, text::substitution_tag::none);
}

TEST_F(conditions, member_walk_skips_parameters_and_nested_scopes_and_count_hides_flags_without_spoilers) {
	// A tag scope's parameter word (here 0x0001, which would read as code 1) is no member.
	auto const tag = scope(tc::tag_scope, {year_at(1836)}, 1);
	auto const nested = scope(tc::generic_scope, {scope(tc::generic_scope, {year_at(1), year_at(2)}), year_at(3)});
	EXPECT_EQ(ui::count_trigger_children(*state, tag.data()), 1u);
	EXPECT_EQ(ui::count_trigger_children(*state, nested.data()), 2u);
	EXPECT_EQ(ui::count_trigger_children(*state, year_at(1).data()), 0u);
	auto const with_flag = scope(tc::generic_scope, {year_at(1), nation_flag(1)});
	auto const with_pop_flag = scope(tc::generic_scope, {year_at(1), words{uint16_t(tc::has_country_flag_pop | eq), 1}});
	EXPECT_EQ(ui::count_trigger_children(*state, with_flag.data()), 2u);
	state->user_settings.spoilers = 0;
	EXPECT_EQ(ui::count_trigger_children(*state, with_flag.data()), 1u);
	EXPECT_EQ(ui::count_trigger_children(*state, with_pop_flag.data()), 1u);
	// Without spoilers the flag writes nothing and the other member stands alone, without a heading.
	EXPECT_EQ(describe(with_flag, 0, -1, -1, false), lines{"0|\xE2\x80\xA2 year cmp_ge 1"});
	EXPECT_EQ(describe(nested, 0, -1, -1, false),
		(lines{"0|\xE2\x80\xA2 all_of_the_following", "15|\xE2\x80\xA2 all_of_the_following", "30|\xE2\x80\xA2 year cmp_ge 1",
			"30|\xE2\x80\xA2 year cmp_ge 2", "15|\xE2\x80\xA2 year cmp_ge 3"}));
}

TEST_F(conditions, entry_writes_nothing_for_key_zero_a_stray_key_or_codes_0_and_577) {
	EXPECT_TRUE(entry(dcon::trigger_key{}, 0).empty());
	EXPECT_TRUE(entry(dcon::trigger_key(uint16_t(60000)), 0).empty());
	EXPECT_TRUE(entry(store({uint16_t(tc::spare_always_true | np)}), 0).empty());
	EXPECT_TRUE(entry(store({uint16_t(tc::none)}), 0).empty());
	// A code past the table (hand-made words) describes nothing either.
	EXPECT_TRUE(describe({uint16_t(0x07FF)}, 0).empty());
	// The top group of one member: the member at indentation 0, marked.
	state->current_date = sys::date{0};
	auto const key = store(scope(tc::generic_scope, {port()}));
	auto const got = entry(key, 0);
	ASSERT_EQ(got.size(), 1u);
	EXPECT_TRUE(got[0].starts_with("0|[")) << got[0];
}

// ---- scopes ----

TEST_P(condition_lines, groups_headings_and_marks) {
	// An or group of three: the group's own mark, then its members 15 deeper.
	auto const any = scope(tc::generic_scope | trigger::is_disjunctive_scope, {port(), port(ne), port()});
	auto const got = describe(any, 0);
	ASSERT_EQ(got.size(), 4u);
	bool const holds = trigger::scalar_trigger_functions[tc::generic_scope](any.data(), *state, 0, -1, -1);
	EXPECT_EQ(got[0], std::string("0|") + (holds ? "[met]" : "[unmet]") + " any_of_the_following");
	EXPECT_TRUE(got[1].starts_with("15|[")) << got[1];
	// An empty group writes nothing.
	EXPECT_TRUE(describe(scope(tc::generic_scope, {}), 0).empty());
	// A country scope in a nation scope: a heading without a mark for two members; one member is still
	// indented.
	EXPECT_EQ(describe(scope(tc::country_scope_nation, {year_at(1)}), 0, -1, -1, false),
		lines{"15|\xE2\x80\xA2 year cmp_ge 1"});
	EXPECT_EQ(describe(scope(tc::country_scope_nation, {year_at(1), year_at(2)}), 0, -1, -1, false),
		(lines{"0|all_of_the_following", "15|\xE2\x80\xA2 year cmp_ge 1", "15|\xE2\x80\xA2 year cmp_ge 2"}));
}

TEST_P(condition_lines, iterating_scopes_name_their_object_and_their_members_take_bullets) {
	auto const every_core = scope(tc::x_core_scope_province, {year_at(1), year_at(2)});
	auto const got = describe(every_core, 0, -1, -1, true);
	ASSERT_EQ(got.size(), 4u);
	EXPECT_TRUE(got[0].ends_with(" every core_in P0")) << got[0];
	EXPECT_EQ(got[1], "15|all_of_the_following");
	EXPECT_EQ(got[2], "15|\xE2\x80\xA2 year cmp_ge 1");
	// Inside another iterating scope the primary is not known: the generic key, and "any" by bit 13.
	auto const outer = scope(tc::x_neighbor_province_scope,
		{scope(tc::x_core_scope_province | trigger::is_existence_scope, {year_at(1)})});
	EXPECT_EQ(describe(outer, 0, -1, -1, false),
		(lines{"0|\xE2\x80\xA2 every neighboring_province", "15|\xE2\x80\xA2 any core_in singular_province",
			"30|\xE2\x80\xA2 year cmp_ge 1"}));
	// A this scope below it marks its members again when this is known.
	auto const with_this = scope(tc::x_neighbor_province_scope, {scope(tc::this_scope_province, {port()})});
	auto const marked = describe(with_this, 0, 2, -1, true);
	ASSERT_EQ(marked.size(), 3u);
	EXPECT_TRUE(marked[1].starts_with("15|\xE2\x80\xA2 P2")) << marked[1];
	EXPECT_TRUE(marked[2].starts_with("30|[")) << marked[2];
	EXPECT_TRUE(describe(with_this, 0, -1, -1, true)[2].starts_with("30|\xE2\x80\xA2")) << "this unknown: bullets";
	// The parameter of a state-definition scope is no member, and the definition is a link.
	state->container.state_definition.name[nth<dcon::state_definition_id>(1)] = state->add_key_win1252("Def1");
	text::layout l;
	test_support::recording_layout w(*state, l, params());
	auto const region = scope(tc::x_provinces_in_variable_region, {year_at(1)}, 2);
	ui::describe_condition_node(region.data(), *state, w, -1, -1, -1, 0, false);
	ASSERT_EQ(w.boxes.size(), 2u);
	EXPECT_EQ(w.boxes[0].chunks.back().tag, text::substitution_tag::state_definition_id);
}

// A member `port` of a moving scope is described for the object the evaluation moves to: its mark is
// the evaluation of port for that object.
TEST_P(condition_lines, moving_scopes_pass_the_evaluators_object_and_the_met_rules) {
	struct row {
		uint16_t code;
		int32_t primary;
		int32_t this_slot;
		int32_t from_slot;
		bool members_marked;
		std::string_view line; // the scope's own line after its mark
	} const rows[] = {
		{tc::owner_scope_province, 0, -1, -1, true, "owner_of P0"},
		{tc::owner_scope_province, 9, -1, -1, true, "owner_of P9"},  // unowned: primary -1, still marked
		{tc::owner_scope_province, -1, -1, -1, false, "owner_of singular_province"},
		{tc::controller_scope, 3, -1, -1, true, "controller_of P3"},
		{tc::this_scope_province, 0, 4, -1, true, "P4"},
		{tc::this_scope_province, 0, -1, -1, false, "this_province"},
		{tc::from_scope_province, 0, -1, 77, false, "from_province"}, // a from past the rows is not known
		{tc::sea_zone_scope, 0, -1, -1, true, "adjacent_sea"},
		{tc::sea_zone_scope, 1, -1, -1, false, "adjacent_sea"}, // no sea neighbour
		{tc::integer_scope, -1, -1, -1, true, "P5"},
		{tc::tag_scope, -1, -1, -1, false, "ID4"}, // identity 4 has no holder: its own name, members unmarked
	};
	for(auto const& r : rows) {
		int32_t const parameter = r.code == tc::integer_scope ? 6 : r.code == tc::tag_scope ? 5 : -1;
		auto const node = scope(r.code, {port()}, parameter);
		auto const got = describe(node, r.primary, r.this_slot, r.from_slot, true);
		ASSERT_EQ(got.size(), 2u) << r.code;
		EXPECT_EQ(got[0].substr(got[0].find(' ') + 1), r.line) << r.code;
		EXPECT_EQ(got[1].starts_with("15|["), r.members_marked) << r.code << " " << got[1];
		if(r.members_marked) {
			// The member's mark is port evaluated where the scope's evaluation tests it.
			bool const scope_holds = trigger::scalar_trigger_functions[r.code](node.data(), *state, r.primary, r.this_slot,
				r.from_slot);
			EXPECT_EQ(got[1].starts_with("15|[met]"), scope_holds) << r.code;
		}
	}
}

TEST_F(conditions, sea_zone_on_a_map_without_sea_is_none_for_evaluation_and_description) {
	// Without a recorded first sea province every province is land: no end is a sea zone.
	EXPECT_EQ(trigger::first_adjacent_sea_zone(*state, nth<dcon::province_id>(0)), nth<dcon::province_id>(10));
	state->province_definitions.first_sea_province = dcon::province_id{};
	EXPECT_FALSE(trigger::first_adjacent_sea_zone(*state, nth<dcon::province_id>(0)));
	auto const node = scope(tc::sea_zone_scope, {port()});
	auto const got = describe(node, 0, -1, -1, true);
	ASSERT_EQ(got.size(), 2u);
	EXPECT_TRUE(got[1].starts_with("15|\xE2\x80\xA2")) << got[1];
	EXPECT_FALSE(trigger::scalar_trigger_functions[tc::sea_zone_scope](node.data(), *state, 0, -1, -1));
}

// ---- leaves ----

struct golden {
	words node;
	int32_t primary;
	std::string line; // after the bullet and its space
};

void expect_lines(conditions& t, std::vector<golden> const& rows, lines (conditions::*describe)(words const&, int32_t,
	int32_t, int32_t, bool)) {
	for(auto const& r : rows) {
		auto const got = (t.*describe)(r.node, r.primary, -1, -1, false);
		ASSERT_EQ(got.size(), 1u) << r.line;
		EXPECT_EQ(got[0], "0|\xE2\x80\xA2 " + r.line);
	}
}

TEST_P(condition_lines, leaf_lines_of_dates_status_and_economy) {
	auto& c = state->container;
	c.technology.name[nth<dcon::technology_id>(1)] = state->add_key_win1252("Steam");
	c.government_type.name[nth<dcon::government_type_id>(2)] = state->add_key_win1252("Monarchy");
	std::vector<golden> const rows = {
		{year_at(1836), 0, "year cmp_ge 1836"},
		{year_at(0xFFFF, eq), 0, "year cmp_eq 65535"},
		{{uint16_t(tc::life_rating_province | lt), 0xFFFF}, 0, "life_rating cmp_lt -1"},
		{{uint16_t(tc::life_rating_state | ge), 30}, 0, "minimum_state_life_rating cmp_ge 30"},
		{{uint16_t(tc::invention_technology_nation | eq), 2}, 0, "cmp_has_eq att_technology Steam"},
		{with_float(tc::unemployment_nation | gt, 0.127f), 0, "unemployment cmp_gt 12%"},
		{with_float(tc::unemployment_state | gt, 0.004f), 0, "unemployment cmp_gt >0%"},
		{with_float(tc::unemployment_pop | gt, 0.0f), 0, "unemployment cmp_gt 0%"},
		{with_float(tc::unemployment_pop | gt, -0.004f), 0, "unemployment cmp_gt <0%"},
		{with_float(tc::cash_reserves_pop | ge, 1.5f), 0, "pop_savings cmp_ge 1.500 times_target_needs_spending"},
		{with_float(tc::cash_reserves_pop | ge, 0.0004f), 0, "pop_savings cmp_ge >0.000 times_target_needs_spending"},
		{{uint16_t(tc::government_nation | eq), 3}, 0, "government cmp_eq Monarchy"},
		{{uint16_t(tc::capital_nation | eq), 4}, 0, "capital cmp_eq P3"},
		{{uint16_t(tc::capital_nation | eq), 0}, 0, "capital cmp_eq"},
		{{uint16_t(tc::has_faction_nation | eq), 0}, 0, "cmp_eq an_active_rebel"},
		{{uint16_t(tc::strata_poor_pop | eq | np)}, 0, "strata cmp_eq poor"},
		{{uint16_t(tc::is_slave_province | ne | np)}, 0, "cmp_ne a_slave_state"},
	};
	expect_lines(*this, rows, &conditions::describe);
}

TEST_P(condition_lines, leaf_lines_of_the_other_shapes) {
	auto& c = state->container;
	c.culture.name[nth<dcon::culture_id>(1)] = state->add_key_win1252("Norse");
	auto const liberal = c.ideology_size() > 0 ? nth<dcon::ideology_id>(0) : c.create_ideology();
	c.ideology.name[liberal] = state->add_key_win1252("Liberal");
	state->national_definitions.flag_variable_names = {state->add_key_win1252("academy_founded")};
	std::vector<golden> const rows = {
		// name first
		{{uint16_t(tc::is_accepted_culture_nation | eq), 2}, 0, "Norse cmp_eq an_accepted_culture"},
		{{uint16_t(tc::culture_reb_nation | eq | np)}, 0, "rebel_culture cmp_eq a_primary_or_accepted"},
		{{uint16_t(tc::is_ideology_enabled | eq), liberal.value}, 0, "Liberal cmp_eq enabled"},
		{{uint16_t(tc::is_possible_vassal_tag_nation | eq), 5}, 0, "ID4 cmp_eq a_possible_vassal"},
		{{uint16_t(tc::is_accepted_culture_nation_this_nation | eq | np)}, 0,
			"this_nation_primary_culture cmp_eq an_accepted_culture"},
		{nation_flag(1), 0, "academy_founded cmp_eq att_set"},
		{{uint16_t(tc::has_country_flag_nation | ne), 0}, 0, "cmp_ne att_set"}, // id 0: no name, never entry -1
		{{uint16_t(tc::has_country_flag_nation | ne), 9}, 0, "cmp_ne att_set"}, // past the list
		// chosen keys, no comparison word
		{{uint16_t(tc::can_build_factory_pop | eq | np)}, 0, "capitalists_can_build"},
		{{uint16_t(tc::can_build_factory_pop | ne | np)}, 0, "capitalists_cannot_build"},
		{{uint16_t(tc::owns_nation | ne), 3}, 0, "does_not_own P2"},
		{{uint16_t(tc::constructing_cb_discovered_nation | ne | np)}, 0, "cb_not_discovered"},
		{{uint16_t(tc::great_wars_enabled | eq | np)}, 0, "gw_enabled"},
		{{uint16_t(tc::can_nationalize_nation | ne | np)}, 0, "cannot_perform_nationalization"},
		// slots: the nation of this, or the slot key
		{{uint16_t(tc::war_with_this_nation | eq | np)}, 0, "cmp_eq at_war_against this_nation"},
		{{uint16_t(tc::units_in_province_from_nation | eq | np)}, 0, "from_nation cmp_has_eq units_in_the_province"},
		{{uint16_t(tc::religion_nation_this_pop | eq | np)}, 0, "national_religion cmp_eq this_nat_religion"},
		// signedness: influence is unsigned, relation signed
		{{uint16_t(tc::relation_tag_nation | ge), uint16_t(int16_t(-50)), 2}, 0, "relationship_with ID1 cmp_ge -50"},
		// numbers
		{with_float(tc::prestige_nation | ge, 5.0f), 0, "prestige cmp_ge 5.0"},
		{{uint16_t(tc::rich_tax_nation | ge), uint16_t(int16_t(-3))}, 0, "rich_tax cmp_ge -3%"},
		{with_float(tc::crisis_temperature | ge, -3.7f), 0, "crisis_temperature_plain cmp_ge -3"},
		{{uint16_t(tc::variable_pop_type_name_nation | ge), 0, 0, 0x3E00}, 0, "percentage cmp_ge 12.5%"},
		{{uint16_t(tc::variable_good_name | ge), 0, std::bit_cast<std::array<uint16_t, 2>>(1234567.0f)[0],
			 std::bit_cast<std::array<uint16_t, 2>>(1234567.0f)[1]},
			0, "stockpile cmp_ge 1234,567"},
		{with_float(tc::constructing_cb_progress_nation | ge, 50.0f), 0, "cb_progress cmp_ge 50%"},
	};
	expect_lines(*this, rows, &conditions::describe);
	// ("fl" is shaped as one glyph, which the recording cannot read back.)
	auto const influence = describe({uint16_t(tc::diplomatic_influence_tag_nation | ge), 0xFFFF, 2}, 0, -1, -1, false);
	ASSERT_EQ(influence.size(), 1u);
	EXPECT_TRUE(influence[0].ends_with("uence_over ID1 cmp_ge 65535")) << influence[0];
	// One glyph a character: the bitmap layout shapes no ligature.
	if(GetParam() == text_mode::bitmap) {
		EXPECT_EQ(influence[0], "0|\xE2\x80\xA2 dip_influence_over ID1 cmp_ge 65535");
	}
	// No mark on the core-in-tag family: the bullet is not written either.
	EXPECT_EQ(describe({uint16_t(tc::have_core_in_tag_nation | eq), 2}, 0), lines{"0|cmp_has_eq a_core_ob ID1"});
	// Without spoilers the flag tests write nothing at all.
	state->user_settings.spoilers = 0;
	EXPECT_TRUE(describe(nation_flag(1), 0).empty());
	EXPECT_TRUE(describe({uint16_t(tc::has_global_flag | eq), 1}, 0).empty());
}

// The constant tests' word agrees with their mark, whatever comparison they were stored with.
TEST_P(condition_lines, constant_tests_say_what_their_mark_says) {
	for(uint16_t code : {uint16_t(tc::always), uint16_t(tc::war_score_nation), uint16_t(tc::big_producer_nation),
			uint16_t(tc::rebel_power_fraction_nation), uint16_t(tc::can_build_railway_in_capital_yes_whole_state_yes_limit),
			uint16_t(tc::social_movement_bool_from_rebel)}) {
		for(uint16_t assoc : {eq, ge, ne, gt, uint16_t(0)}) {
			words node{uint16_t(code | assoc)};
			for(int i = 0; i < trigger::data_sizes[code]; ++i)
				node.push_back(0);
			auto const got = describe(node, 0);
			ASSERT_EQ(got.size(), 1u) << code;
			bool const met = got[0].starts_with("0|[met]");
			EXPECT_EQ(got[0], met ? "0|[met] always" : "0|[unmet] never") << code << " " << assoc;
		}
	}
}

TEST_P(condition_lines, state_membership_needs_its_key_and_links_the_province) {
	// Without the key in the key buffer there is no line at all.
	words const same{uint16_t(tc::state_id_province | eq), 3};
	EXPECT_TRUE(describe(same, 0).empty());
	(void)state->add_key_win1252("belongs_to_same_state");
	(void)state->add_key_win1252("does_not_belong_to_same_state");
	EXPECT_EQ(describe(same, 0, -1, -1, false), lines{"0|\xE2\x80\xA2 belongs_to_same_state"});
	EXPECT_EQ(describe({uint16_t(tc::state_id_province | ne), 3}, 0, -1, -1, false),
		lines{"0|\xE2\x80\xA2 does_not_belong_to_same_state"});
}

TEST_P(condition_lines, stored_condition_lines_follow_deeper_and_an_empty_body_writes_only_its_line) {
	auto& c = state->container;
	auto const body = store(scope(tc::generic_scope, {year_at(1), year_at(2)}));
	auto const full = c.create_stored_trigger();
	c.stored_trigger.name[full] = state->add_key_win1252("is_old");
	c.stored_trigger.function[full] = body;
	auto const empty = c.create_stored_trigger();
	c.stored_trigger.name[empty] = state->add_key_win1252("is_nothing");
	EXPECT_EQ(describe({uint16_t(tc::test | ne), full.value}, 0, -1, -1, false),
		(lines{"0|\xE2\x80\xA2 does_not_meet_the_conditions_ofis_old", "15|\xE2\x80\xA2 all_of_the_following",
			"30|\xE2\x80\xA2 year cmp_ge 1", "30|\xE2\x80\xA2 year cmp_ge 2"}));
	// Function 0 and a test of id 0: only the first line, unmet as the evaluator has it (no "never").
	EXPECT_EQ(describe({uint16_t(tc::test | eq), empty.value}, 0), lines{"0|[unmet] meets_the_conditions_ofis_nothing"});
	EXPECT_EQ(describe({uint16_t(tc::test | eq), 0}, 0), lines{"0|[unmet] meets_the_conditions_of"});
}

// ---- value modifiers ----

TEST_P(condition_lines, value_modifier_texts) {
	auto const older = store(year_at(1));
	auto const multiplicative = eval_test::add_value_modifier(*state, 0.0f, 0.0f,
		{{-0.5f, older}, {0.0f, dcon::trigger_key{}}, {0.0f, store(scope(tc::generic_scope, {year_at(1), year_at(2)}))}});
	text::layout l;
	test_support::recording_layout w(*state, l, params());
	ui::multiplicative_value_modifier_description(*state, w, multiplicative, -1, -1, -1);
	// No heading without a primary, no base for factor 0, bullets; the key-0 segment takes no line.
	EXPECT_EQ(w.lines(), (lines{"15|\xE2\x80\xA2 -0.50", "30|\xE2\x80\xA2 year cmp_ge 1", "15|\xE2\x80\xA2 0.00",
		"30|\xE2\x80\xA2 all_of_the_following", "45|\xE2\x80\xA2 year cmp_ge 1", "45|\xE2\x80\xA2 year cmp_ge 2"}));
	EXPECT_EQ(w.boxes[0].chunks.back().colour, text::text_colour::red);
	EXPECT_EQ(w.boxes[2].chunks.back().colour, text::text_colour::green);
	w.clear();
	ui::multiplicative_value_modifier_description(*state, w, multiplicative, 0, 0, -1);
	EXPECT_EQ(w.lines().front(), "0|value_mod_product");
	// Additive: the heading by the factor, the base always.
	auto const sum = eval_test::add_value_modifier(*state, 1.0f, 0.0f, {{2.0f, older}});
	auto const scaled = eval_test::add_value_modifier(*state, 2.0f, 0.0f, {{2.0f, older}});
	w.clear();
	ui::additive_value_modifier_description(*state, w, sum, 0, 0, -1);
	EXPECT_EQ(w.lines(), (lines{"0|value_mod_sum", "15|comwid_base", "15|\xE2\x80\xA2 2.00", "30|[met] year cmp_ge 1"}));
	w.clear();
	ui::additive_value_modifier_description(*state, w, scaled, 0, 0, -1);
	EXPECT_EQ(w.lines().front(), "0|value_mod_sum_factor");
	// Key 0 and a key past the records write nothing.
	w.clear();
	ui::additive_value_modifier_description(*state, w, dcon::value_modifier_key{}, 0, 0, -1);
	ui::multiplicative_value_modifier_description(*state, w, dcon::value_modifier_key{}, 0, 0, -1);
	ui::multiplicative_value_modifier_description(*state, w, dcon::value_modifier_key(uint16_t(999)), 0, 0, -1);
	EXPECT_TRUE(w.boxes.empty());
}

TEST_P(condition_lines, additive_value_modifier_conditions_see_the_from_slot_given) {
	// A from scope member: with from -1 it is not known (the game's own evaluation); from 0 would
	// make it nation 0.
	auto const from_nation = store(scope(tc::from_scope_nation, {{uint16_t(tc::is_independant_nation | eq | np)}}));
	auto const key = eval_test::add_value_modifier(*state, 1.0f, 1.0f, {{1.0f, from_nation}});
	text::layout l;
	test_support::recording_layout w(*state, l, params());
	ui::additive_value_modifier_description(*state, w, key, 0, 0, -1);
	ASSERT_EQ(w.boxes.size(), 5u);
	EXPECT_TRUE(w.boxes[3].line.ends_with("from_nation")) << w.boxes[3].line;
	w.clear();
	ui::additive_value_modifier_description(*state, w, key, 0, 0, 1);
	ASSERT_EQ(w.boxes.size(), 5u);
	EXPECT_TRUE(w.boxes[3].line.ends_with("ID1")) << w.boxes[3].line;
}

// ---- every code with hostile words ----

// The largest payload id the world holds for a word of this kind (all bits for numbers).
uint16_t largest(sys::state const& s, trigger::payload_kind k) {
	using pk = trigger::payload_kind;
	auto const& c = s.container;
	switch(k) {
	case pk::province_id:
		return uint16_t(c.province_size());
	case pk::national_identity_id:
		return uint16_t(c.national_identity_size());
	case pk::culture_id:
		return uint16_t(c.culture_size());
	case pk::religion_id:
		return uint16_t(c.religion_size());
	case pk::technology_id:
		return uint16_t(c.technology_size());
	case pk::government_type_id:
		return uint16_t(c.government_type_size());
	case pk::pop_type_id:
		return uint16_t(c.pop_type_size());
	case pk::commodity_id:
		return uint16_t(c.commodity_size());
	case pk::count:
	case pk::signed_count:
	case pk::hundredths:
	case pk::float_low:
	case pk::float_high:
	case pk::int32_low:
	case pk::int32_high:
	case pk::none:
		return 0xFFFF;
	default:
		return 1;
	}
}

TEST_F(conditions, every_code_with_hostile_payloads_and_slots_and_one_box_per_member) {
	auto const& c = state->container;
	int32_t const past = int32_t(std::max({c.nation_size(), c.province_size(), c.state_instance_size(), c.pop_size()}));
	for(uint8_t spoilers : {uint8_t(0), uint8_t(1)}) {
		state->user_settings.spoilers = spoilers;
		for(uint16_t code = 1; code < trigger::first_scope_code; ++code) {
			if(!trigger::code_is_defined(code))
				continue;
			for(bool big : {false, true}) {
				words leaf{uint16_t(code | ge)};
				for(int i = 0; i < trigger::data_sizes[code]; ++i)
					leaf.push_back(big ? largest(*state, trigger::payload_kinds[code][i]) : 0);
				for(int32_t slot : {-1, 0, past}) {
					// Bullets: the describers are under test here, not the evaluator (which is only given
					// payloads the load check passes).
					auto const got = describe(leaf, slot, slot, slot, false);
					bool const hidden = code == tc::none || code == tc::spare_always_true || code == tc::state_id_province ||
						code == tc::state_id_state ||
						(spoilers == 0 && (code == 120 || code == 605 || code == 606 || code == 693 || code == 310 || code == 738));
					if(code == tc::test) {
						EXPECT_GE(got.size(), 1u); // a stored condition's own lines follow its line
					} else if(ui::condition_code_described(code)) {
						EXPECT_EQ(got.size(), hidden ? 0u : 1u) << code;
					}
				}
			}
		}
	}
	// Scopes over hostile slots (the member walk reads its sizes; the names their objects).
	for(uint16_t code = trigger::first_scope_code; code <= trigger::last_scope_code; ++code) {
		for(int32_t slot : {-1, 0, past}) {
			auto const node = scope(code, {port(), year_at(1)}, trigger::scope_has_parameter(code) ? 60000 : -1);
			EXPECT_GE(describe(node, slot, slot, slot, true).size(), 2u) << code;
		}
	}
}

TEST_P(condition_lines, one_and_scope_of_every_described_leaf_writes_one_box_per_member) {
	// A wrong payload size in a describer or in the walk shifts every later member.
	words and_scope{tc::generic_scope, 0};
	size_t expected = 0;
	for(uint16_t code = 1; code < trigger::first_scope_code; ++code) {
		if(!ui::condition_code_described(code) || !trigger::code_is_defined(code))
			continue;
		and_scope.push_back(uint16_t(code | eq));
		for(int i = 0; i < trigger::data_sizes[code]; ++i)
			and_scope.push_back(code == tc::test ? 0 : 1); // no stored body: its line alone
		bool const silent = code == tc::spare_always_true || code == tc::state_id_province || code == tc::state_id_state;
		expected += silent ? 0 : 1;
	}
	and_scope[1] = uint16_t(and_scope.size() - 1);
	// One heading, then the members.
	EXPECT_EQ(describe(and_scope, 0, 0, 0, false).size(), expected + 1);
}

} // namespace

} // namespace descriptions_conditions_test

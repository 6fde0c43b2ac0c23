// Nation value texts: the answer of the window decides the text, laid out only on change; the
// prestige score's clamp, the colonial points' truncation, the relation texts without a relation.
#include <gtest/gtest.h>

#include <limits>

#include "gamerules/economy/economy.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/typed_payload.hpp"
#include "queries/demographics.hpp"
#include "gamerules/military/units.hpp"
#include "tests/gui/gui_text_world.hpp"
#include "tests/gui/nation_world.hpp"
#include "tests/support/glyph_text.hpp"
#include "text/formats.hpp"

namespace nation_values_test {

namespace {

// Checks the texts and tooltips that value elements build from the world. An element is put into a
// window, `on_update` makes it ask that window by typed message which nation, movement or province
// it is about, and the resulting text is compared with a literal or with the output of the
// program's own formatter. Tests therefore set the world data and the window's answer first,
// update next and read last. A null answer stands for "no nation" and has its own expected text.
// Later tests use richer worlds with provinces, factories and relations in place of the bare
// two-nation one.
struct nation_window : ui::container {
	dcon::nation_id answer;
	ui::message_result on_message(sys::state&, ui::typed_payload& p) override {
		// `get` gives null when the payload asks for another type; such a message falls through as
		// unseen. A null `answer` is still consumed, which is how a test poses the case without a
		// nation.
		if(auto* v = p.get<dcon::nation_id>()) {
			*v = answer;
			return ui::message_result::consumed;
		}
		return ui::message_result::unseen;
	}
};

// Two bare nations, with the window answering for `other`. `player` is the local player, so texts
// about relations have a second side to look at.
struct values_world : gui_test::gui_text_world {
	nation_window window;
	dcon::nation_id player;
	dcon::nation_id other;
	values_world() {
		auto& c = s().container;
		// The keyed arrays get their key counts before any element reads a modifier or a stockpile
		// through them.
		c.nation.modifier_values.set_key_count(126);
		c.nation.stockpiles.set_key_count(2);
		player = c.create_nation();
		other = c.create_nation();
		s().local_player_nation = player;
		window.answer = other;
	}
	// Makes a fresh element for each call, so no text from an earlier call can be mistaken for the
	// new one. Earlier elements stay in the window as children behind it.
	template<typename T>
	std::string shown() {
		window.add_child_to_front(ui::make_element<T>(s(), definition(ui::element_kind::text, 200, 20)));
		// `add_child_to_front` puts the newest child at index 0, which is what makes this cast to
		// `T` valid.
		auto& t = *static_cast<T*>(window.child_at(0));
		t.on_update(s());
		return t.text;
	}
};

TEST(nation_value_text, prestige_score_is_held_within_its_range) {
	values_world w;
	auto& c = w.s().container;
	struct row {
		float prestige;
		std::string expected;
	};
	// 12.7 loses its fraction, -5 is raised to 0, 3.0e9 is held at the largest 32-bit signed
	// integer, and a NaN, which compares false with both bounds, must still come out as 0.
	row const rows[] = {
		{12.7f, "12"}, {-5.0f, "0"}, {3.0e9f, "2147483647"}, {std::numeric_limits<float>::quiet_NaN(), "0"},
	};
	for(auto const& r : rows) {
		c.nation.prestige[w.other] = r.prestige;
		EXPECT_EQ(w.shown<ui::nation_prestige_text>(), r.expected) << r.prestige;
	}
	c.nation.prestige[w.other] = 10.0f;
	c.nation.industrial_score[w.other] = 5;
	c.nation.military_score[w.other] = 7;
	// The total adds prestige, industry and military: 10 + 5 + 7 = 22.
	EXPECT_EQ(w.shown<ui::nation_total_score_text>(), "22");
	EXPECT_EQ(w.shown<ui::not_available_text>(), "N/A");
	EXPECT_EQ(w.shown<ui::empty_value_text>(), "");
	// No nation answered: empty texts and zeros.
	w.window.answer = dcon::nation_id{};
	EXPECT_EQ(w.shown<ui::nation_prestige_text>(), "");
	// Compared with the zero money element rather than a literal, so the check does not depend on
	// how money is written.
	EXPECT_EQ(w.shown<ui::nation_debt_text>(), w.shown<ui::zero_money_text>());
}

TEST(nation_value_text, relations_debt_and_the_set_text_comparison) {
	values_world w;
	auto& c = w.s().container;
	// Neither subject nor overlord: the satellite text with its colon; no relation: neutral and 0.
	auto const sat = w.s().add_key_win1252("satellite_of_nocolor");
	w.s().set_localised_text(sat, w.s().add_locale_data_utf8("Satellite of"));
	EXPECT_EQ(w.shown<ui::nation_overlord_text>(), "Satellite of:");
	// The first case without a relation is the player's own nation; the second is another nation
	// with no relation record yet. Both must read 0.
	w.window.answer = w.player;
	EXPECT_EQ(w.shown<ui::nation_opinion_text>(), "0");
	w.window.answer = w.other;
	EXPECT_EQ(w.shown<ui::nation_opinion_text>(), "0");
	// The fraction is cut towards zero: -42.9 shows as -42, where rounding down would give -43.
	c.diplomatic_relation.value[c.create_diplomatic_relation(w.player, w.other)] = -42.9f;
	EXPECT_EQ(w.shown<ui::nation_opinion_text>(), "-42");

	c.nation.stockpiles.get(w.other, economy::money) = -250.0f;
	// Debt shows the size of a negative stockpile without its sign, while the treasury keeps it:
	// -250 reads as 250 here and as -250 on the next line.
	EXPECT_EQ(w.shown<ui::nation_debt_text>(), text::format_money(250.0f));
	EXPECT_EQ(w.shown<ui::nation_treasury_text>(), text::format_money(-250.0f));

	// The same value again leaves the layout alone.
	w.window.add_child_to_front(ui::make_element<ui::nation_infamy_text>(w.s(), w.definition(ui::element_kind::text, 200, 20)));
	auto& infamy = *static_cast<ui::nation_infamy_text*>(w.window.child_at(0));
	c.nation.infamy[w.other] = 3.25f;
	infamy.on_update(w.s());
	// The next line indexes the first chunk, so an empty layout has to stop the test here.
	ASSERT_FALSE(infamy.text_layout.chunks.empty());
	// A position the layout would not choose serves as a mark. A second update that laid the text
	// out again would overwrite it, so its survival shows that an equal text is skipped.
	infamy.text_layout.chunks[0].x = 99.0f;
	infamy.on_update(w.s());
	EXPECT_EQ(infamy.text_layout.chunks[0].x, 99.0f);
	EXPECT_EQ(infamy.text, text::format_float(3.25f, 2));
}

} // namespace

namespace {

// Answers movement queries in the same way as the nation window does for nations, leaving other
// payloads unseen.
struct movement_window : ui::container {
	dcon::movement_id answer;
	ui::message_result on_message(sys::state&, ui::typed_payload& p) override {
		if(auto* v = p.get<dcon::movement_id>()) {
			*v = answer;
			return ui::message_result::consumed;
		}
		return ui::message_result::unseen;
	}
};


TEST(movement_texts, reform_and_national_movements_name_themselves) {
	gui_test::gui_text_world w;
	auto& s = w.s();
	auto& c = s.container;
	// Registers a key with its text and returns the key, so the result can be stored straight into
	// a name field of the world.
	auto localised = [&](std::string_view key, std::string_view text) {
		auto const k = s.add_key_win1252(key);
		s.set_localised_text(k, s.add_locale_data_utf8(text));
		return k;
	};
	// The name of a national movement is a template: `$country$` is filled in when the text is
	// laid out.
	localised("nationalist_liberation_movement", "Free $country$");
	auto const identity = c.create_national_identity();
	c.national_identity.adjective[identity] = localised("ARN_ADJ", "Arnlandic");
	c.national_identity.name[identity] = localised("ARN", "Arnland");
	auto const option = c.create_issue_option();
	c.issue_option.movement_name[option] = localised("suffrage_movement", "Suffragists");
	auto const reform = c.create_movement();
	// This movement has only an issue option and the next one only an independence identity. Which
	// of the two is set decides which element shows something.
	c.movement.associated_issue_option[reform] = option;
	auto const national = c.create_movement();
	c.movement.associated_independence[national] = identity;

	movement_window window;
	window.add_child_to_front(ui::make_element<ui::movement_issue_text>(s, w.definition(ui::element_kind::text, 300, 20)));
	window.add_child_to_front(ui::make_element<ui::movement_name_text>(s, w.definition(ui::element_kind::text, 300, 40)));
	// The name element was added last and so sits at index 0, with the issue element behind it at
	// 1. Swapping the two additions would make these casts wrong.
	auto& name = *static_cast<ui::movement_name_text*>(window.child_at(0));
	auto& issue = *static_cast<ui::movement_issue_text*>(window.child_at(1));

	window.answer = reform;
	issue.on_update(s);
	name.on_update(s);
	EXPECT_EQ(issue.text, "Suffragists");
	// A reform movement is named by the issue text alone, so the name element must lay out
	// nothing.
	EXPECT_TRUE(name.text_layout.chunks.empty());

	window.answer = national;
	issue.on_update(s);
	name.on_update(s);
	// The issue element showed "Suffragists" a moment ago; the update has to clear it, not keep
	// the old name.
	EXPECT_EQ(issue.text, "");
	test_support::glyph_text glyphs;
	// The composed name lives in the layout's glyphs, so it is read back from them with the
	// element's own font.
	EXPECT_EQ(glyphs.of(name.text_layout, s, ui::definition_font(name.base_data)), "Free Arnlandic"); // the adjective, under "country"
}

} // namespace

namespace {

struct province_window : ui::container {
	dcon::province_id answer;
	ui::message_result on_message(sys::state&, ui::typed_payload& p) override {
		if(auto* v = p.get<dcon::province_id>()) {
			*v = answer;
			return ui::message_result::consumed;
		}
		return ui::message_result::unseen;
	}
};

TEST(province_value_texts, shares_of_a_province_without_population_are_zero) {
	gui_test::gui_text_world w;
	auto& c = w.s().container;
	ASSERT_TRUE(c.province_resize(2));
	// Demographics are keyed, and the key count has to be set before `get` can reach the entries
	// used below.
	c.province.demographics.set_key_count(demographics::size(w.s()));
	auto const p = dcon::province_id(uint16_t(2));
	province_window window;
	window.answer = p;
	// Takes the raw pointer before the element is moved into the window. The window then owns it,
	// so the pointer stays good for the update and the read.
	auto shown = [&](auto made) {
		auto* t = made.get();
		window.add_child_to_front(std::move(made));
		t->on_update(w.s());
		return t->text;
	};
	auto const def = w.definition(ui::element_kind::text, 200, 20);
	// The total is still 0 here, so the share must come out as 0 instead of the result of dividing
	// by zero.
	EXPECT_EQ(shown(ui::make_element<ui::province_literacy_text>(w.s(), def)), text::format_float(0.0f, 1) + "%");
	EXPECT_EQ(shown(ui::make_element<ui::province_militancy_text>(w.s(), def)), text::format_float(0.0f, 2));
	// The shares are taken over the total: literacy 50 / 200 gives 25%, and militancy 300 / 200
	// gives an average of 1.5.
	c.province.demographics.get(p, demographics::key(demographics::total)) = 200.0f;
	c.province.demographics.get(p, demographics::key(demographics::literacy)) = 50.0f;
	c.province.demographics.get(p, demographics::key(demographics::militancy)) = 300.0f;
	EXPECT_EQ(shown(ui::make_element<ui::province_literacy_text>(w.s(), def)), text::format_float(25.0f, 1) + "%");
	EXPECT_EQ(shown(ui::make_element<ui::province_militancy_text>(w.s(), def)), text::format_float(1.5f, 2));
	EXPECT_EQ(shown(ui::make_element<ui::province_population_text>(w.s(), def)), text::format_large_number(200));
}

} // namespace

namespace {

TEST(score_explanations, the_military_score_and_suppression_tooltips_write_their_lines) {
	values_world w;
	// Fills the element's tooltip into a layout of its own and returns only the line count. The
	// width of 400 matters, as a narrower layout could wrap a line and change the count.
	auto lines_of = [&](ui::element& e) {
		text::layout l;
		text::layout_parameters p;
		p.right = 400;
		p.bottom = 1000;
		p.font_id = w.garamond;
		text::multi_column_layout writer(w.s(), l, p, 10);
		e.fill_tooltip(w.s(), 0, 0, writer);
		return l.number_of_lines;
	};
	w.window.add_child_to_front(ui::make_element<ui::nation_military_score_text>(w.s(), w.definition(ui::element_kind::text, 100, 20)));
	EXPECT_EQ(lines_of(*w.window.child_at(0)), 6);
	w.window.add_child_to_front(ui::make_element<ui::suppression_points_text>(w.s(), w.definition(ui::element_kind::text, 100, 20)));
	auto& sup = *static_cast<ui::suppression_points_text*>(w.window.child_at(0));
	w.s().container.nation.suppression_points[w.other] = 2.5f;
	sup.on_update(w.s());
	EXPECT_EQ(sup.text, text::format_float(2.5f, 1));
	EXPECT_EQ(lines_of(sup), 4); // two lines, each followed by a line of space
	// No update follows this change, so the empty tooltip shows that filling it asks the window
	// for the nation again rather than using a remembered one.
	w.window.answer = dcon::nation_id{};
	EXPECT_EQ(lines_of(sup), 0);
}

} // namespace

namespace {

// The nation world with figures set on the answered nation: counts, great-power relations,
// money, research and the army.
struct figures_world : gui_test::nation_world {
	// Adds figures to the nation world for `other`. They are chosen so that a truncated, a divided
	// and a directly copied value each give a distinct text.
	figures_world() {
		auto factory = [&](dcon::province_id p) { c.factory_set_province(c.create_factory(), p); };
		factory(home);
		factory(home);
		factory(second);
		factory(foreign); // the player's province in the same state: not counted
		// The player is at index 0 of the ranking and is the only one marked as a great power, so
		// index 0 has figures to show and index 1 has none.
		s().nations_by_rank = {player, other};
		c.nation.is_great_power.set(player, true);
		// The fraction is dropped for display: 37.9 is expected as "37".
		c.gp_relationship.influence[c.create_gp_relationship(other, player)] = 37.9f;
		c.unilateral_relationship.foreign_investment[c.create_unilateral_relationship(other, player)] = 120.5f;
		c.nation.stockpiles.get(other, economy::money) = -300.0f;
		// A modifier of 0.5 makes the interest factor 1 + 0.5 = 1.5, which with the debt of 300
		// gives the 0.3 expected in the table.
		modifier(other, sys::national_mod_offsets::loan_interest) = 0.5f;
		// Literacy of 50 over a total of 200 is the share of 0.25 that the table expects.
		demographic(other, demographics::total) = 200.0f;
		demographic(other, demographics::literacy) = 50.0f;
		c.nation.current_research[other] = steam;
		c.nation.research_points[other] = 12.25f;
		c.nation.active_regiments[other] = 3;
		c.nation.recruitable_regiments[other] = 5;
		c.nation.used_naval_supply_points[other] = 4;
		c.nation.naval_supply_points[other] = 9;
		c.nation.leadership_points[other] = 7.25f;
		c.nation.national_value[other] = national_value;
		auto const navy = c.create_navy();
		c.navy_set_controller(navy, other);
		c.ship_set_navy(c.create_ship(), navy);
		c.ship_set_navy(c.create_ship(), navy);
	}
	// Like `shown`, for elements tied to one great power. `gp_index` has to be set before the
	// update, since the update reads it.
	template<typename T>
	std::string shown_for_power(uint16_t index) {
		window.add_child_to_front(ui::make_element<T>(s(), definition(ui::element_kind::text, 200, 20)));
		auto& t = *static_cast<T*>(window.child_at(0));
		t.gp_index = index;
		t.on_update(s());
		return t.text;
	}
};

TEST(nation_value_text, each_member_shows_its_figure_and_nothing_for_no_nation) {
	figures_world w;
	struct row {
		char const* name;
		// A plain function pointer, since the lambdas in the table capture nothing. It lets
		// elements of different types share one row type.
		std::string (*shown)(figures_world&);
		std::string expected;
		std::string without_nation;
	};
	using namespace ui;
	row const rows[] = {
		{"ruling ideology", [](figures_world& w) { return w.shown<nation_ruling_ideology_text>(); }, "Liberal", ""},
		{"ruling party", [](figures_world& w) { return w.shown<nation_ruling_party_text>(); }, "Freedom Party", ""},
		{"government", [](figures_world& w) { return w.shown<nation_government_text>(); }, "Democracy", ""},
		{"factories", [](figures_world& w) { return w.shown<nation_factory_count_text>(); }, "3", "0"},
		{"provinces", [](figures_world& w) { return w.shown<nation_province_count_text>(); }, "2", "0"},
		{"first power's influence", [](figures_world& w) { return w.shown_for_power<gp_influence_text>(0); }, "37", "0"},
		{"no second power's influence", [](figures_world& w) { return w.shown_for_power<gp_influence_text>(1); }, "0", "0"},
		{"first power's investment", [](figures_world& w) { return w.shown_for_power<gp_investment_text>(0); },
			text::format_money(120.5f), text::format_money(0.0f)},
		{"no second power's investment", [](figures_world& w) { return w.shown_for_power<gp_investment_text>(1); },
			text::format_money(0.0f), text::format_money(0.0f)},
		{"player's investment", [](figures_world& w) { return w.shown<player_investment_text>(); }, text::format_money(120.5f),
			text::format_money(0.0f)},
		// max(0.01, 1.5 x 0.02) x 300 / 30
		{"interest", [](figures_world& w) { return w.shown<nation_interest_text>(); }, text::format_money(0.3f),
			text::format_money(0.0f)},
		{"literacy", [](figures_world& w) { return w.shown<nation_demographic_share_text>(); },
			text::format_percentage(0.25f, 1), text::format_percentage(0.0f, 1)},
		{"research", [](figures_world& w) { return w.shown<current_research_text>(); }, "Steam", ""},
		{"research points", [](figures_world& w) { return w.shown<nation_research_points_text>(); },
			text::format_float(12.25f, 1), text::format_float(0.0f, 1)},
		{"regiments", [](figures_world& w) { return w.shown<nation_regiments_ratio_text>(); }, text::format_ratio(3, 5),
			text::format_ratio(0, 0)},
		{"naval supply", [](figures_world& w) { return w.shown<nation_naval_supply_text>(); }, text::format_ratio(4, 9),
			text::format_ratio(0, 0)},
		{"active regiments", [](figures_world& w) { return w.shown<nation_active_regiments_text>(); },
			text::format_large_number(3), text::format_large_number(0)},
		{"ships", [](figures_world& w) { return w.shown<nation_ship_count_text>(); }, text::format_large_number(2),
			text::format_large_number(0)},
		{"leadership", [](figures_world& w) { return w.shown<nation_leadership_points_text>(); },
			text::format_float(7.25f, 1), text::format_float(0.0f, 1)},
		{"social reforms", [](figures_world& w) { return w.shown<social_reforms_available_text>(); },
			"No social reform can be passed", ""},
		{"political reforms", [](figures_world& w) { return w.shown<political_reforms_available_text>(); },
			"No political reform can be passed", ""},
		{"national value", [](figures_world& w) { return w.shown<national_value_text>(); }, "Order", ""},
	};
	for(auto const& r : rows)
		EXPECT_EQ(r.shown(w), r.expected) << r.name;
	// The whole table runs again on the same world with only the answer cleared, so the world's
	// figures must not leak into the second set of texts.
	w.window.value<dcon::nation_id>() = dcon::nation_id{};
	for(auto const& r : rows)
		EXPECT_EQ(r.shown(w), r.without_nation) << r.name << " without a nation";
}

TEST(nation_value_text, the_players_influence_level_and_none_for_its_own_nation) {
	figures_world w;
	auto const r = w.c.find_gp_relationship(w.other, w.player);
	ASSERT_TRUE(r);
	// The stored value is 0x18 | 4 = 28. The level has to be taken from the low bits alone, as 28
	// itself is not a level.
	w.c.gp_relationship.status[r] = 0x18 | 4; // a priority beside the friendly level
	EXPECT_EQ(w.shown<ui::nation_relation_text>(), "Friendly");
	// The player's own nation has no relation with itself.
	w.window.value<dcon::nation_id>() = w.player;
	EXPECT_EQ(w.shown<ui::nation_relation_text>(), "Neutral");
	EXPECT_EQ(w.shown<ui::nation_opinion_text>(), "0");
	EXPECT_EQ(w.shown<ui::player_investment_text>(), text::format_money(0.0f));
}

// Walks one nation down the standings. Great power is decided first, then rank, then civilisation,
// and progress matters only for an uncivilised nation: 0.6, 0.3 and 0.1 fall into three different
// bands.
TEST(nation_value_text, status_follows_the_standing_of_the_nation) {
	gui_test::nation_world w;
	auto& n = w.c.nation;
	auto progress = [&](float p) { w.modifier(w.other, sys::national_mod_offsets::civilization_progress_modifier) = p; };
	struct row {
		bool great;
		uint16_t rank;
		bool civilised;
		float progress;
		char const* expected;
	};
	row const rows[] = {
		{true, 1, true, 0.0f, "Great power"},
		{false, 0, false, 0.0f, "Secondary power"}, // an unranked nation counts as ranked within
		{false, 200, true, 0.0f, "Civilised nation"},
		{false, 200, false, 0.6f, "Nearly westernised"},
		{false, 200, false, 0.3f, "Uncivilised nation"},
		{false, 200, false, 0.1f, "Primitive nation"},
	};
	// One nation is reused, so each pass sets all four inputs; leaving one out would carry it over
	// from the row before.
	for(auto const& r : rows) {
		n.is_great_power.set(w.other, r.great);
		n.rank[w.other] = r.rank;
		n.is_civilized.set(w.other, r.civilised);
		progress(r.progress);
		EXPECT_EQ(w.shown<ui::nation_status_text>(), r.expected) << r.expected;
	}
}

TEST(nation_value_text, interest_research_and_mobilisation_edges) {
	figures_world w;
	// Interest is at least a hundredth, and nothing without debt.
	w.modifier(w.other, sys::national_mod_offsets::loan_interest) = -1.0f;
	// A modifier of -1 brings the rate to (1 - 1) x 0.02 = 0, so the floor applies: 0.01 x 300 /
	// 30 = 0.1.
	EXPECT_EQ(w.shown<ui::nation_interest_text>(), text::format_money(0.1f));
	// A positive stockpile means there is no debt, so the floor on the rate must not produce a
	// charge.
	w.c.nation.stockpiles.get(w.other, economy::money) = 10.0f;
	EXPECT_EQ(w.shown<ui::nation_interest_text>(), text::format_money(0.0f));

	// No research: the no-research text, red unless a colour-blind mode is on.
	w.localise("tb_tech_no_current", "Nothing");
	w.c.nation.current_research[w.other] = dcon::technology_id{};
	// `?R` is the colour mark written into the text itself, which is why it appears in the
	// compared string.
	EXPECT_EQ(w.shown<ui::current_research_text>(), "?RNothing");
	w.s().user_settings.color_blind_mode = sys::colour_blind_mode::deuteranopia;
	EXPECT_EQ(w.shown<ui::current_research_text>(), "Nothing");

	// Mobilisation adds up every owned province's regiments.
	auto const farmers = w.c.create_pop_type();
	dcon::size_all_arrays(w.s());
	w.modifier(w.other, sys::national_mod_offsets::mobilisation_size) = 0.1f;
	auto pop_in = [&](dcon::province_id p, float size) {
		auto const pop = w.c.create_pop();
		w.c.pop_set_province(pop, p);
		w.c.pop.poptype[pop] = farmers;
		w.c.pop.size[pop] = size;
		w.c.pop.is_primary_or_accepted_culture.set(pop, true);
	};
	for(auto p : {w.home, w.second, w.foreign})
		w.c.province_control_set_nation(p, w.c.province_ownership.nation[p]);
	pop_in(w.home, 90000.0f);
	pop_in(w.second, 60000.0f);
	// As large as the pop in `home`, so counting a province of another owner would plainly raise
	// the total.
	pop_in(w.foreign, 90000.0f); // the player's
	// The expected parts come from the same rule function the game uses. The test therefore checks
	// which provinces are added up, not the formula for one province.
	int32_t const home = military::mobilized_regiments_possible_from_province(w.s(), w.home);
	int32_t const second = military::mobilized_regiments_possible_from_province(w.s(), w.second);
	// Both parts must be above zero; otherwise a text that left one province out could still match
	// the sum.
	ASSERT_GT(home, 0);
	ASSERT_GT(second, 0);
	EXPECT_EQ(w.shown<ui::nation_mobilization_size_text>(), std::to_string(home + second));
}

} // namespace

namespace {

// The answered nation's one state holds three factories of level 2 needing 1,000 workers a level.
struct industry_world : gui_test::nation_world {
	dcon::pop_type_id craftsmen;
	// The four factories include one in the player's province. The three that count give 3 x 2 = 6
	// levels and 6 x 1000 = 6000 workers needed; counting the fourth would give 8 and 8000.
	industry_world() {
		craftsmen = c.create_pop_type();
		auto const mill = c.create_factory_type();
		dcon::size_all_arrays(s());
		s().culture_definitions.primary_factory_worker = craftsmen;
		c.factory_type.base_workforce[mill] = 1000;
		for(auto p : {home, home, second, foreign}) {
			auto const f = c.create_factory();
			c.factory_set_province(f, p);
			c.factory.building_type[f] = mill;
			c.factory.level[f] = 2;
		}
		c.state_definition.name[definition_of_state] = localise("STATE_1", "Northshire");
		localise("industry_score_explain_2", "Investments times $x$");
		localise("industry_score_explain_3", "In $x$: $y$");
	}
	// Returns a reference into the state's employment figures, so a test can assign the number of
	// workers directly.
	float& workers() {
		return c.state_instance.demographics.get(owned_state, demographics::to_employment_key(s(), craftsmen));
	}
	// Writes a value as the layout would, so expected tooltips can be put together without fixing
	// the number format here.
	std::string of(text::substitution v) {
		return text::substitution_to_string(s(), v);
	}
};

TEST(score_explanations, the_industry_score_takes_each_state_and_the_investments_apart) {
	industry_world w;
	auto& score = w.made<ui::nation_industry_score_text>();
	EXPECT_EQ(score.tooltip_kind(w.s()), ui::tooltip_behavior::rebuilt_after_updates);
	struct row {
		float workers;
		float contribution; // max(0.05, min(workers / 6000, 1)) x 6 levels x 4
	};
	// With no workers the floor gives 0.05 x 24 = 1.2, half staffing gives 0.5 x 24 = 12, and 9000
	// of 6000 is held at full staffing, 24.
	for(auto const r : {row{0.0f, 1.2f}, row{3000.0f, 12.0f}, row{9000.0f, 24.0f}}) {
		w.workers() = r.workers;
		auto const t = w.tooltip_of(score);
		// The pieces follow each other without spaces because the gaps come from column positions,
		// not from characters. The worker figure is the true count, so 9000 is shown even though
		// the contribution is capped.
		EXPECT_EQ(t.text, "Northshire" + w.of(int64_t(6)) + w.of(int64_t(r.workers)) + w.of(int64_t(6000)) +
				w.of(text::fp_two_places{r.contribution})) << r.workers;
		EXPECT_EQ(t.lines, 1) << r.workers;
	}
	{
		// The figures stand in their columns.
		text::layout l;
		text::layout_parameters p;
		p.right = 1000;
		p.bottom = 1000;
		p.font_id = w.garamond;
		text::multi_column_layout writer(w.s(), l, p, 10);
		score.fill_tooltip(w.s(), 0, 0, writer);
		// Five chunks: the state's name and four figures. The count is asserted because the loop
		// below indexes up to chunk 4.
		ASSERT_EQ(l.chunks.size(), 5u);
		EXPECT_EQ(l.chunks[0].colour, text::text_colour::yellow);
		float const columns[] = {150.0f, 180.0f, 250.0f, 350.0f};
		for(size_t i = 0; i < 4; ++i) {
			EXPECT_EQ(l.chunks[i + 1].x, columns[i]) << i;
			EXPECT_EQ(l.chunks[i + 1].colour, text::text_colour::white) << i;
		}
	}

	// Investments: the heading needs a positive total, and only positive ones get a line.
	auto const third = w.c.create_nation();
	auto const zero = w.c.create_unilateral_relationship(third, w.other);
	// The new relationship holds no investment, so the heading must stay away and only the state
	// line is left.
	EXPECT_EQ(w.tooltip_of(score).lines, 1);
	w.c.unilateral_relationship.foreign_investment[w.c.create_unilateral_relationship(w.player, w.other)] = 50.0f;
	auto const t = w.tooltip_of(score);
	// One state line, the heading and one investor make 3. The nation with zero investment adds no
	// line of its own.
	EXPECT_EQ(t.lines, 3);
	auto const belland = w.c.create_national_identity();
	dcon::size_all_arrays(w.s());
	w.c.national_identity.name[belland] = w.localise("BEL", "Belland");
	(void)w.c.try_create_identity_holder(w.player, belland);
	// The money's sign is a glyph of its own: the line is checked up to it.
	EXPECT_NE(w.tooltip_of(score).text.find("Investments times " +
									w.of(text::fp_three_places{w.s().defines.investment_score_factor}) + "In Belland: "),
			std::string::npos);
	(void)zero;

	// No factories: no state line; no province at all: nothing.
	for(auto f : w.c.factory_range())
		w.c.factory.level[f] = 0;
	// With every level at 0 the state line goes, leaving the heading and the one investor.
	EXPECT_EQ(w.tooltip_of(score).lines, 2);
	// Gives both provinces away while the investment record remains, so the empty tooltip below
	// comes from owning no province, not from a lack of investors.
	for(auto p : {w.home, w.second})
		w.c.province_ownership_set_nation(p, w.player);
	EXPECT_EQ(w.tooltip_of(score).lines, 0);
}

} // namespace

} // namespace nation_values_test

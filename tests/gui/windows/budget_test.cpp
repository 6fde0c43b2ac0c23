// The budget window on the fixture world: its sliders post the value their thumb shows, the money
// lines preview a moving slider as the day will pay it, and the loan dialogs open by bool message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "commands/commands.hpp"
#include "commands/economy.hpp"
#include "core/definitions/game_definitions.hpp"
#include "gamerules/economy/budget.hpp"
#include "gamerules/economy/economy.hpp"
#include "gamerules/population/pop_moves.hpp"
#include "gui/windows/budget/budget_window.hpp"
#include "queries/demographics.hpp"
#include "queries/modifier_values.hpp"
#include "tests/support/all_of.hpp"
#include "tests/support/read_tooltip.hpp"
#include "tests/support/window_world.hpp"
#include "tests/support/drawn_picture.hpp"
#include "text/fonts.hpp"
#include "text/formats.hpp"
#include "text/names.hpp"

namespace windows_budget_test {

namespace {

using test_support::all_of;

struct budget_world : test_support::window_world {
	dcon::nation_id n;
	ui::budget_window* window = nullptr;

	budget_world() {
		if(!*this)
			return;
		n = s().local_player_nation;
		window = dynamic_cast<ui::budget_window*>(open(ui::window_id::budget));
	}
	ui::budget_slider* slider(std::string_view name) {
		for(auto* sl : all_of<ui::budget_slider>(*window))
			if(sl->kind && sl->kind->name == name)
				return sl;
		return nullptr;
	}
	ui::budget_scaled_text* line(std::string_view name) {
		for(auto* l : all_of<ui::budget_scaled_text>(*window))
			if(l->kind && l->kind->name == name)
				return l;
		return nullptr;
	}
	std::vector<command::budget_settings_data> posts() {
		std::vector<command::budget_settings_data> out;
		(void)command::take_interface_posts(s(), [&](command::command_record const& r) {
			EXPECT_EQ(r.type, uint8_t(command::command_type::change_budget_settings));
			EXPECT_EQ(r.source, n);
			out.push_back(command::payload_of<command::budget_settings_data>(r));
		});
		return out;
	}
	float& modifier(sys::national_mod_offsets m) {
		return s().container.nation.modifier_values.get(n, dcon::national_modifier_value_key(uint8_t(m)));
	}
};

TEST(budget_window, opens_with_every_slider_and_line_of_its_definition) {
	budget_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.window, nullptr);
	EXPECT_TRUE(w.window->is_visible());
	EXPECT_EQ(all_of<ui::budget_slider>(*w.window).size(), 13u);
	EXPECT_EQ(all_of<ui::budget_scaled_text>(*w.window).size(), 15u);
	ASSERT_NE(w.window->take_loan, nullptr);
	ASSERT_NE(w.window->repay_loan, nullptr);
	EXPECT_FALSE(w.window->take_loan->is_visible() || w.window->repay_loan->is_visible());
	// The placeholder loan button of the fixture is no button.
	for(auto* b : all_of<ui::button>(*w.window))
		EXPECT_TRUE(b->parent != w.window || b->base_data.name != w.s().find_key("take_loan").value);
}

// The three strata charts stand side by side inside the window, right of the lines' values.
TEST(budget_window, the_strata_charts_stand_apart_inside_the_window) {
	budget_world w;
	ASSERT_TRUE(w && w.window);
	auto const charts = all_of<ui::strata_needs_chart>(*w.window);
	ASSERT_EQ(charts.size(), 3u);
	int32_t right_of_last = 0;
	for(uint8_t k = 0; k < 3; ++k) {
		ui::strata_needs_chart const* chart = nullptr;
		for(auto* c : charts)
			if(c->strata == k)
				chart = c;
		ASSERT_NE(chart, nullptr) << int32_t(k);
		auto const& d = chart->base_data;
		EXPECT_GE(d.position_x, right_of_last) << int32_t(k);
		EXPECT_LE(d.position_x + d.size_x, w.window->base_data.size_x) << int32_t(k);
		right_of_last = d.position_x + d.size_x;
	}
	for(auto* l : all_of<ui::budget_scaled_text>(*w.window)) {
		auto const& t = l->base_data;
		for(auto* c : charts) {
			auto const& d = c->base_data;
			bool const apart = t.position_x + t.size_x <= d.position_x || d.position_x + d.size_x <= t.position_x
				|| t.position_y + t.size_y <= d.position_y || d.position_y + d.size_y <= t.position_y;
			EXPECT_TRUE(apart) << l->kind->name;
		}
	}
}

// A slider whose definition steps by 10 keeps its thumb at ten raw units per percent: the tooltip,
// the preview and the command all read raw / step.
TEST(budget_window, a_slider_with_a_step_posts_the_setting_its_thumb_shows) {
	budget_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	auto* middle = w.slider("tax_1_slider");
	ASSERT_NE(middle, nullptr);
	ASSERT_EQ(middle->scale, 10);
	c.nation.middle_tax[w.n] = 50;
	(void)w.posts();
	w.window->dispatch_update(w.s());
	EXPECT_EQ(middle->raw_value, 500);
	EXPECT_EQ(middle->shown_value(), 50);
	auto* income = w.line("tax_1_inc");
	ASSERT_NE(income, nullptr);
	EXPECT_FLOAT_EQ(income->scales[size_t(ui::budget_category::middle_tax)], 0.5f);

	// One arrow step on the upper side: one percent more.
	middle->update_raw_value(w.s(), middle->raw_value + 10);
	middle->on_value_change(w.s(), middle->raw_value);
	auto const posted = w.posts();
	ASSERT_EQ(posted.size(), 1u);
	EXPECT_EQ(posted[0].middle_tax, 51);
	EXPECT_EQ(posted[0].poor_tax, command::budget_unchanged);
	EXPECT_EQ(posted[0].tariffs, command::budget_unchanged);
	EXPECT_FLOAT_EQ(income->scales[size_t(ui::budget_category::middle_tax)], 0.51f);
}

// The projects slider lists what the constructions take each day now: amount x the nation's
// satisfaction of the good / the build days, for every amount not yet bought to amount x (2 - the
// administrative efficiency); a construction begun today shows at once.
TEST(budget_window, the_projects_slider_lists_the_goods_the_constructions_take_a_day) {
	budget_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto* projects = w.slider("projects_stockpile_slider");
	ASSERT_NE(projects, nullptr);
	auto tooltip = [&] { return test_support::read_tooltip(s, *projects); };
	auto const n = w.n;
	while(!c.province_land_construction_of_nation(n).empty())
		c.delete_province_land_construction(c.province_land_construction_of_nation(n)[0]);
	while(!c.province_building_construction_of_nation(n).empty())
		c.delete_province_building_construction(c.province_building_construction_of_nation(n)[0]);
	while(!c.state_building_construction_of_nation(n).empty())
		c.delete_state_building_construction(c.state_building_construction_of_nation(n)[0]);
	for(auto ownership : c.province_ownership_of_nation(n))
		while(!c.province_naval_construction_of_province(dcon::province_id(ownership)).empty())
			c.delete_province_naval_construction(c.province_naval_construction_of_province(dcon::province_id(ownership))[0]);
	// The day's construction demand says otherwise: it is not what the list shows.
	for(auto g : c.commodity_range())
		c.nation.construction_demand.get(n, g) = 3.0f;
	auto const bare = tooltip();
	EXPECT_EQ(bare.find("Goods bought each day:"), std::string::npos) << bare;

	dcon::province_id own;
	for(auto ownership : c.province_ownership_of_nation(n))
		if(auto const p = dcon::province_id(ownership); c.province_control.nation[p] == n)
			own = p;
	ASSERT_TRUE(own);
	ASSERT_GE(c.commodity_size(), 3u);
	auto const good = dcon::commodity_id::from_index(2);
	auto& fort = s.economy_definitions.building_definitions[size_t(economy::province_building_type::fort)];
	fort.cost = {};
	fort.cost.commodity_type[0] = uint8_t(good.value);
	fort.cost.commodity_amounts[0] = 10.0f;
	fort.time = 100;
	c.nation.administrative_efficiency[n] = 0.5f;
	c.nation.demand_satisfaction.get(n, good) = 0.5f;
	auto const k = c.create_province_building_construction(own, n);
	ASSERT_TRUE(k);
	c.province_building_construction.type[k] = uint8_t(economy::province_building_type::fort);
	// 10 x 0.5 / 100 a day.
	auto const name = text::key_to_plain_string(s, c.commodity.name[good]);
	// The heading and the one good after the slider's own line.
	auto const listed = tooltip();
	EXPECT_EQ(listed.rfind(bare + "Goods bought each day:" + name + ": 0.050 at ", 0), 0u) << listed;
	EXPECT_EQ(listed.find(" at ", listed.find(" at ") + 1), std::string::npos) << "one good only: " << listed;
	// Bought to 10 x 1.5: nothing more to buy, no list, not even its heading.
	c.province_building_construction.purchased_goods[k].commodity_amounts[0] = 15.0f;
	EXPECT_EQ(tooltip(), bare);
	c.province_building_construction.purchased_goods[k].commodity_amounts[0] = 14.5f;
	EXPECT_EQ(tooltip(), listed);
	// A pop project is not the government's to pay.
	c.province_building_construction.is_pop_project.set(k, true);
	EXPECT_EQ(tooltip(), bare);
}

TEST(budget_window, a_drag_previews_the_lines_and_posts_once_on_release) {
	budget_world w;
	ASSERT_TRUE(w);
	auto* poor = w.slider("tax_0_slider");
	auto* income = w.line("tax_0_inc");
	auto* total = w.line("total_inc");
	auto* expenses = w.line("total_exp");
	ASSERT_TRUE(poor && income && total && expenses && poor->slider);
	(void)w.posts();
	w.s().ui_data.drag_target = poor->slider;
	for(int32_t v : {20, 30, 40}) {
		poor->update_raw_value(w.s(), v);
		poor->on_value_change(w.s(), v);
	}
	EXPECT_TRUE(w.posts().empty());
	for(auto* line : {income, total})
		EXPECT_FLOAT_EQ(line->scales[size_t(ui::budget_category::poor_tax)], 0.4f);
	EXPECT_FLOAT_EQ(expenses->scales[size_t(ui::budget_category::poor_tax)], 0.4f);
	// An update while dragging keeps the thumb's value, not the stored one.
	w.window->dispatch_update(w.s());
	EXPECT_EQ(poor->raw_value, 40);
	poor->on_drag_end(w.s());
	w.s().ui_data.drag_target = nullptr;
	auto const posted = w.posts();
	ASSERT_EQ(posted.size(), 1u);
	EXPECT_EQ(posted[0].poor_tax, 40);
}

TEST(budget_window, a_posted_byte_stays_in_the_settings_range) {
	budget_world w;
	ASSERT_TRUE(w);
	auto* education = w.slider("exp_0_slider");
	auto* tariff = w.slider("tariff_slider");
	ASSERT_TRUE(education && tariff);
	(void)w.posts();
	// A raw value past every range (a GUI file's own maximum may be anything).
	education->raw_value = 300;
	education->on_value_change(w.s(), 300);
	tariff->raw_value = -300;
	tariff->on_value_change(w.s(), -300);
	auto const posted = w.posts();
	ASSERT_EQ(posted.size(), 2u);
	EXPECT_EQ(posted[0].education_spending, 100);
	EXPECT_EQ(posted[1].tariffs, -100);
}

TEST(budget_window, limits_follow_the_modifiers_within_the_range) {
	budget_world w;
	ASSERT_TRUE(w);
	using m = sys::national_mod_offsets;
	float const nan = std::numeric_limits<float>::quiet_NaN();
	struct row {
		std::string_view slider;
		m min;
		m max;
		float min_value;
		float max_value;
		int32_t lower;
		int32_t upper;
	};
	row const rows[] = {
		{"tax_0_slider", m::min_tax, m::max_tax, 0.1f, 0.0f, 10, 100},       // no maximum: 100
		{"tax_0_slider", m::min_tax, m::max_tax, 0.6f, 0.4f, 60, 60},        // the maximum raised to the minimum
		{"tax_0_slider", m::min_tax, m::max_tax, -0.5f, 2.0f, 0, 100},       // clamped into the range
		{"tax_0_slider", m::min_tax, m::max_tax, nan, nan, 0, 100},          // no number counts as 0
		{"tariff_slider", m::min_tariff, m::max_tariff, 0.0f, 0.0f, 0, 0},   // a tariff has no default maximum
		{"tariff_slider", m::min_tariff, m::max_tariff, 0.05f, 0.3f, 5, 30},
		{"exp_3_slider", m::min_military_spending, m::max_military_spending, 0.2f, 0.0f, 20, 100},
	};
	for(auto const& r : rows) {
		w.modifier(r.min) = r.min_value;
		w.modifier(r.max) = r.max_value;
		auto* sl = w.slider(r.slider);
		ASSERT_NE(sl, nullptr);
		int32_t lower = -1;
		int32_t upper = -1;
		ASSERT_TRUE(sl->limits(w.s(), lower, upper));
		EXPECT_EQ(lower, r.lower) << r.slider << " " << r.min_value << " " << r.max_value;
		EXPECT_EQ(upper, r.upper) << r.slider << " " << r.min_value << " " << r.max_value;
	}
	int32_t lower = 0;
	int32_t upper = 0;
	EXPECT_FALSE(w.slider("exp_0_slider")->limits(w.s(), lower, upper));
}

// The day pays every line in proportion to its setting: a slider at half previews half of the term at
// the full setting, for the terms whose estimate already holds a setting too.
TEST(budget_window, lines_preview_what_the_day_pays) {
	budget_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	auto const& cd = w.s().culture_definitions;
	ASSERT_TRUE(cd.capitalists);
	// Something to invest: capitalists whose needs have a price.
	c.nation.luxury_needs_costs.get(w.n, cd.capitalists) = 4.0f;
	c.nation.demographics.get(w.n, demographics::to_key(w.s(), cd.capitalists)) = 2000.0f;
	c.nation.domestic_investment_spending[w.n] = 100;
	float const full = economy::estimate_domestic_investment(w.s(), w.n);
	ASSERT_GT(full, 0.0f);
	EXPECT_FLOAT_EQ(ui::budget_term(w.s(), w.n, ui::budget_category::domestic_investment), full);
	c.nation.domestic_investment_spending[w.n] = 50;
	c.nation.education_spending[w.n] = 50;
	w.window->dispatch_update(w.s());
	auto* education = w.line("exp_val_0");
	auto* expenses = w.line("total_exp");
	ASSERT_TRUE(education && expenses);
	EXPECT_FLOAT_EQ(education->scales[size_t(ui::budget_category::education)], 0.5f);
	EXPECT_FLOAT_EQ(expenses->scales[size_t(ui::budget_category::domestic_investment)], 0.5f);
	// The investment line's term at its scale is what the day pays at 50.
	EXPECT_FLOAT_EQ(expenses->values[size_t(ui::budget_category::domestic_investment)] * 0.5f,
		economy::estimate_domestic_investment(w.s(), w.n));
	auto* investment = all_of<ui::domestic_investment_value_text>(*w.window).at(0);
	EXPECT_EQ(investment->text, text::format_money(full * 0.5f));
}

TEST(budget_window, a_line_sums_its_scaled_terms_with_the_sign_of_its_kind) {
	budget_world w;
	ASSERT_TRUE(w);
	auto* balance = w.line("balance");
	auto* expenses = w.line("total_exp");
	ASSERT_TRUE(balance && expenses);
	struct row {
		ui::budget_scaled_text* line;
		float value;
		float scale;
		float shown;
		text::text_colour colour;
	};
	// The expense line holds its terms positive and shows them negated; the balance holds them negated.
	row const rows[] = {
		{expenses, 8.0f, 0.5f, -4.0f, text::text_colour::dark_red},
		{expenses, 0.0f, 0.5f, 0.0f, text::text_colour::black},
		{balance, -8.0f, 0.25f, -2.0f, text::text_colour::dark_red},
		{balance, 8.0f, 0.25f, 2.0f, text::text_colour::dark_green},
	};
	for(auto const& r : rows) {
		r.line->values.fill(0.0f);
		r.line->scales.fill(1.0f);
		r.line->values[size_t(ui::budget_category::education)] = r.value;
		ui::typed_payload change(ui::budget_scale_change{ui::budget_category::education, r.scale});
		EXPECT_EQ(r.line->on_broadcast(w.s(), change), ui::message_result::consumed);
		r.line->recompute(w.s());
		EXPECT_FLOAT_EQ(r.line->sum(), r.shown);
		EXPECT_EQ(r.line->color, r.colour);
		EXPECT_EQ(r.line->text, text::format_money(r.shown));
	}
}

TEST(budget_window, a_bool_message_opens_a_loan_dialog_and_cancel_closes_it) {
	budget_world w;
	ASSERT_TRUE(w);
	ui::yes_button yes;
	ui::no_button no;
	ui::send_bool_up(yes, w.s(), true); // no parent: nothing happens
	yes.parent = w.window;
	no.parent = w.window;
	yes.button_action(w.s());
	EXPECT_TRUE(w.window->take_loan->is_visible());
	EXPECT_FALSE(w.window->repay_loan->is_visible());
	no.button_action(w.s());
	EXPECT_TRUE(w.window->repay_loan->is_visible());
	auto const cancels = all_of<ui::generic_close_button>(*w.window->repay_loan);
	ASSERT_EQ(cancels.size(), 1u);
	cancels[0]->button_action(w.s());
	EXPECT_FALSE(w.window->repay_loan->is_visible());
	EXPECT_TRUE(w.window->is_visible());
	// The texts keep their definitions' words: no amount is written.
	(void)w.posts();
	EXPECT_TRUE(w.posts().empty());
}

} // namespace

} // namespace windows_budget_test

namespace windows_budget_test {

namespace {

struct debt_world : budget_world {
	std::vector<dcon::nation_id> others;
	debt_world() {
		if(!*this)
			return;
		auto& c = s().container;
		for(auto m : c.nation_range())
			if(m != n && c.nation_is_valid(m))
				others.push_back(m);
	}
	void set_debt(float d) {
		s().container.nation.stockpiles.get(n, economy::money) = -d;
	}
	void rank(std::vector<dcon::nation_id> order, std::vector<dcon::nation_id> powers) {
		auto& c = s().container;
		for(auto m : c.nation_range())
			c.nation.is_great_power.set(m, false);
		for(auto m : powers)
			c.nation.is_great_power.set(m, true);
		// The ranking's slots: the live nations, then empty ones.
		s().nations_by_rank.assign(16, dcon::nation_id{});
		std::copy(order.begin(), order.end(), s().nations_by_rank.begin());
	}
};

TEST(budget_debt, lenders_are_the_best_ranked_great_powers_by_the_size_of_the_debt) {
	debt_world w;
	ASSERT_TRUE(w);
	ASSERT_GE(w.others.size(), 3u);
	auto const a = w.others[0];
	auto const b = w.others[1];
	auto const d = w.others[2];
	std::vector<ui::lender_weight> out;
	w.rank({a, w.n, b, d}, {a, w.n, b, d});

	w.set_debt(0.0f);
	ui::select_lenders(w.s(), w.n, out);
	EXPECT_TRUE(out.empty());
	w.set_debt(900.0f);
	ui::select_lenders(w.s(), w.n, out);
	ASSERT_EQ(out.size(), 1u);
	EXPECT_EQ(out[0].lender, a);
	// Two wanted; the player's own nation is never its lender.
	w.set_debt(1500.0f);
	ui::select_lenders(w.s(), w.n, out);
	ASSERT_EQ(out.size(), 2u);
	EXPECT_EQ(out[1].lender, b);
	EXPECT_FLOAT_EQ(out[0].weight, 10.0f);
	EXPECT_FLOAT_EQ(out[1].weight, 9.0f);
	// Seven wanted, three there.
	w.set_debt(5000.0f);
	ui::select_lenders(w.s(), w.n, out);
	EXPECT_EQ(out.size(), 3u);

	// The walk ends at the ranking's first empty slot, whatever follows it.
	w.rank({a, dcon::nation_id{}, b}, {a, b});
	ui::select_lenders(w.s(), w.n, out);
	ASSERT_EQ(out.size(), 1u);
	EXPECT_EQ(out[0].lender, a);

	// The window's list shares the debt by the weights: 10/19 and 9/19 of 1500.
	w.rank({a, b}, {a, b});
	w.set_debt(1500.0f);
	w.window->dispatch_update(w.s());
	auto* list = all_of<ui::debt_listbox>(*w.window).at(0);
	ASSERT_EQ(list->items.size(), 2u);
	EXPECT_FLOAT_EQ(list->items[0].amount, 1500.0f * 10.0f / 19.0f);
	EXPECT_FLOAT_EQ(list->items[1].amount, 1500.0f * 9.0f / 19.0f);
	auto* chart = all_of<ui::debt_piechart>(*w.window).at(0);
	EXPECT_EQ(chart->entries.size(), 2u);
}

TEST(budget_debt, the_checkbox_is_off_while_no_loan_is_possible_and_posts_the_toggle) {
	debt_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	auto* box = all_of<ui::debt_checkbox>(*w.window).at(0);
	c.nation.total_poor_income[w.n] = 100.0f;
	c.nation.total_middle_income[w.n] = 0.0f;
	c.nation.total_rich_income[w.n] = 0.0f;
	c.nation.bankrupt_until[w.n] = sys::date{};
	w.modifier(sys::national_mod_offsets::max_loan_modifier) = 0.0f;
	c.nation.is_debt_spending.set(w.n, true);
	box->on_update(w.s());
	EXPECT_FALSE(box->disabled);
	EXPECT_EQ(box->frame, 1);
	// It draws the check box's two frames (the grey stand-in had one).
	auto const picture = test_support::picture_of(w.s(), *box);
	EXPECT_EQ(picture.frames, 2);
	EXPECT_TRUE(picture.path.ends_with("bramo_checkbox.dds")) << picture.path;
	EXPECT_FLOAT_EQ(ui::max_loan_amount(w.s(), w.n), 100.0f);
	w.modifier(sys::national_mod_offsets::max_loan_modifier) = -1.0f;
	box->on_update(w.s());
	EXPECT_TRUE(box->disabled);
	w.modifier(sys::national_mod_offsets::max_loan_modifier) = 0.0f;
	c.nation.bankrupt_until[w.n] = sys::date(w.s().current_date.value + 10);
	box->on_update(w.s());
	EXPECT_TRUE(box->disabled);

	(void)command::take_interface_posts(w.s(), [](command::command_record const&) {});
	box->button_action(w.s());
	std::vector<uint8_t> types;
	(void)command::take_interface_posts(w.s(), [&](command::command_record const& r) { types.push_back(r.type); });
	EXPECT_EQ(types, (std::vector<uint8_t>{uint8_t(command::command_type::toggle_debt_spending)}));
}

} // namespace

} // namespace windows_budget_test

namespace windows_budget_test {

namespace {

// The nation's pops of one strata, each with its needs set.
struct needs_world : budget_world {
	std::vector<dcon::pop_id> pops; // of the nation's owned provinces
	needs_world() {
		if(!*this)
			return;
		auto& c = s().container;
		for(auto owned : c.province_ownership_of_nation(n))
			for(auto located : c.pop_location_of_province(dcon::province_id(owned)))
				pops.push_back(dcon::pop_id(located));
	}
	void set_needs(dcon::pop_id p, float life, float everyday, float luxury) {
		auto& c = s().container;
		c.pop.life_needs_satisfaction[p] = life;
		c.pop.everyday_needs_satisfaction[p] = everyday;
		c.pop.luxury_needs_satisfaction[p] = luxury;
	}
};

TEST(budget_needs, pops_fall_into_the_highest_level_they_pass) {
	needs_world w;
	ASSERT_TRUE(w);
	ASSERT_FALSE(w.pops.empty());
	auto& c = w.s().container;
	auto const p = w.pops[0];
	auto const t = c.pop.poptype[p];
	// Every other pop of the type out of the way.
	for(auto q : w.pops)
		if(q != p && c.pop.poptype[q] == t)
			w.set_needs(q, 0.0f, 0.0f, 0.0f);
	struct row {
		float life, everyday, luxury;
		size_t bucket;
	};
	row const rows[] = {
		{0.95f, 0.95f, 0.95f, 1}, // exactly the threshold is not above it
		{0.0f, 0.0f, 0.96f, 4},   // luxury needs met count whatever the others
		{1.0f, 0.96f, 0.0f, 3},
		{0.96f, 0.0f, 0.0f, 2},
		{0.01f, 0.0f, 0.0f, 0},
	};
	for(auto const& r : rows) {
		w.set_needs(p, r.life, r.everyday, r.luxury);
		auto const counted = ui::count_strata_needs(w.s(), w.n, t);
		float others = 0.0f;
		for(auto q : w.pops)
			if(q != p && c.pop.poptype[q] == t)
				others += c.pop.size[q];
		EXPECT_FLOAT_EQ(counted.total, others + c.pop.size[p]);
		EXPECT_FLOAT_EQ(counted.buckets[r.bucket] - (r.bucket == 0 ? others : 0.0f), c.pop.size[p]) << r.bucket;
	}
	EXPECT_EQ(ui::count_strata_needs(w.s(), w.n, dcon::pop_type_id{}).total, 0.0f);
}

TEST(budget_needs, the_strata_chart_counts_each_level_and_colours_by_satisfaction) {
	needs_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	ASSERT_FALSE(w.pops.empty());
	uint8_t const strata = c.pop_type.strata[c.pop.poptype[w.pops[0]]];
	float size = 0.0f;
	for(auto q : w.pops) {
		if(c.pop_type.strata[c.pop.poptype[q]] == strata) {
			w.set_needs(q, 1.0f, 1.0f, 1.0f);
			size += c.pop.size[q];
		}
	}
	auto full = ui::strata_chart(w.s(), w.n, strata);
	EXPECT_FLOAT_EQ(full.total, size);
	for(auto l : full.levels)
		EXPECT_FLOAT_EQ(l, size);
	EXPECT_NEAR(full.colour.r, 0.5f, 1e-5f);
	EXPECT_NEAR(full.colour.g, 1.0f, 1e-5f);
	EXPECT_NEAR(full.colour.b, 0.8f, 1e-5f);
	// Half satisfied: the levels up to 0.49 hold everyone, the ones above nobody.
	for(auto q : w.pops)
		if(c.pop_type.strata[c.pop.poptype[q]] == strata)
			w.set_needs(q, 0.5f, 0.5f, 0.5f);
	auto half = ui::strata_chart(w.s(), w.n, strata);
	for(int32_t i = 0; i < ui::strata_chart_points; ++i)
		EXPECT_FLOAT_EQ(half.levels[size_t(i)], float(i) / 32.0f + 0.01f <= 0.5f ? size : 0.0f) << i;
	// No pops of the strata: every level 0, red.
	auto none = ui::strata_chart(w.s(), dcon::nation_id{}, strata);
	EXPECT_EQ(none.total, 0.0f);
	EXPECT_NEAR(none.colour.r, 1.0f, 1e-5f);
	EXPECT_NEAR(none.colour.g, 0.0f, 1e-5f);
}

// The chart as written: one pass for the total, then one pass over the pops per level.
ui::strata_chart_values strata_chart_by_passes(sys::state const& s, std::vector<dcon::pop_id> const& pops, uint8_t strata) {
	auto const& c = s.container;
	ui::strata_chart_values out;
	auto const of_strata = [&](dcon::pop_id p) {
		auto const t = c.pop.poptype[p];
		return t && c.pop_type.strata[t] == strata;
	};
	for(auto p : pops)
		if(of_strata(p))
			out.total += c.pop.size[p];
	float sizes = 0.0f;
	float products = 0.0f;
	for(int32_t i = 0; i < ui::strata_chart_points; ++i) {
		for(auto p : pops) {
			if(!of_strata(p))
				continue;
			float const a =
				(c.pop.life_needs_satisfaction[p] + c.pop.everyday_needs_satisfaction[p] + c.pop.luxury_needs_satisfaction[p]) / 3.0f;
			if(a >= float(i) / 32.0f + 0.01f) {
				out.levels[size_t(i)] += c.pop.size[p];
				sizes += c.pop.size[p];
				products += a * c.pop.size[p];
			}
		}
	}
	float const d = products / (sizes + 0.0001f);
	out.colour = ogl::color3{1.0f - d / 2.0f, std::sqrt(d), 0.8f * std::sqrt(d)};
	return out;
}

bool same_colour_part(float x, float y) {
	if(std::isnan(x) || std::isnan(y))
		return std::isnan(x) && std::isnan(y);
	if(std::isinf(x) || std::isinf(y))
		return x == y;
	return std::abs(x - y) <= 1e-5f * std::max(1.0f, std::abs(x));
}

TEST(budget_needs, the_strata_chart_walk_equals_a_pass_per_level) {
	needs_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	// More pops, several of each type in every owned province, so that the order of the adds shows.
	for(auto owned : c.province_ownership_of_nation(w.n))
		for(auto t : c.pop_type_range())
			for(auto cu : c.culture_range())
				if(auto p = demographics::find_or_create_pop(w.s(), dcon::province_id(owned), cu, dcon::religion_id::from_index(0), t, 0.0f);
					p && std::find(w.pops.begin(), w.pops.end(), p) == w.pops.end())
					w.pops.push_back(p);
	// The walk's own order of the pops, which the passes must follow too.
	w.pops.clear();
	for(auto owned : c.province_ownership_of_nation(w.n))
		for(auto located : c.pop_location_of_province(dcon::province_id(owned)))
			w.pops.push_back(dcon::pop_id(located));
	ASSERT_GE(w.pops.size(), 40u);
	// Satisfactions whose average lands exactly on a level's threshold, and just below it.
	std::vector<float> satisfactions = {0.0f, -0.0f, 1.0f, 0.5f, std::numeric_limits<float>::quiet_NaN(),
		-std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
		-std::numeric_limits<float>::infinity(), 1e30f, 3e38f, -1e30f, 0.33f};
	int32_t ties = 0;
	for(int32_t i = 0; i < ui::strata_chart_points; ++i) {
		float const threshold = float(i) / 32.0f + 0.01f;
		float v = threshold * 3.0f;
		for(int32_t step = 0; step < 8 && (v + 0.0f + 0.0f) / 3.0f != threshold; ++step)
			v = std::nextafter(v, (v + 0.0f + 0.0f) / 3.0f < threshold ? 2.0f : 0.0f);
		if((v + 0.0f + 0.0f) / 3.0f == threshold) {
			satisfactions.push_back(v);
			satisfactions.push_back(std::nextafter(v, 0.0f));
			++ties;
		}
	}
	ASSERT_GE(ties, 16);
	float const sizes[] = {1.0f, 1e8f, 0.0f, -0.0f, 3.5f, 1e30f, 123456.7f, 0.1f, 2e38f};
	// A fixed stream of choices (a 64-bit LCG): each round gives every pop a size and three satisfactions.
	uint64_t x = 0x2545F4914F6CDD1Dull;
	auto const next = [&](size_t n) {
		x = x * 6364136223846793005ull + 1442695040888963407ull;
		return size_t(x >> 33) % n;
	};
	auto const bits = [](float f) {
		uint32_t u;
		std::memcpy(&u, &f, sizeof u);
		return u;
	};
	for(int32_t round = 0; round < 60; ++round) {
		// The early rounds keep to ordinary values, so that those colours are finite and compared closely.
		bool const ordinary = round < 20;
		for(auto p : w.pops) {
			c.pop.size[p] = ordinary ? float(1 + next(1000)) * 7.25f : sizes[next(std::size(sizes))];
			auto const pick = [&] { return ordinary ? float(next(1000)) / 900.0f : satisfactions[next(satisfactions.size())]; };
			// A third of the pops take one satisfaction three times, the rest one and two zeros.
			if(next(3) == 0) {
				float const v = pick();
				w.set_needs(p, v, v, v);
			} else {
				w.set_needs(p, pick(), 0.0f, 0.0f);
			}
		}
		for(uint8_t strata = 0; strata < 3; ++strata) {
			auto const expected = strata_chart_by_passes(w.s(), w.pops, strata);
			auto const got = ui::strata_chart(w.s(), w.n, strata);
			EXPECT_EQ(bits(got.total), bits(expected.total)) << round << " " << int(strata);
			for(size_t i = 0; i < got.levels.size(); ++i)
				EXPECT_EQ(bits(got.levels[i]), bits(expected.levels[i])) << round << " " << int(strata) << " level " << i;
			EXPECT_TRUE(same_colour_part(got.colour.r, expected.colour.r)) << round << " " << got.colour.r << " " << expected.colour.r;
			EXPECT_TRUE(same_colour_part(got.colour.g, expected.colour.g)) << round << " " << got.colour.g << " " << expected.colour.g;
			EXPECT_TRUE(same_colour_part(got.colour.b, expected.colour.b)) << round << " " << got.colour.b << " " << expected.colour.b;
			if(ordinary && expected.levels[0] > 0.0f) {
				EXPECT_TRUE(std::isfinite(expected.colour.g) && expected.colour.g > 0.0f) << round;
			}
		}
	}
}

TEST(budget_needs, pop_lists_hold_the_types_of_their_strata_and_grey_the_absent) {
	needs_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	auto const lists = all_of<ui::budget_pop_list>(*w.window);
	ASSERT_EQ(lists.size(), 6u);
	for(auto* list : lists) {
		ASSERT_NE(list->kind, nullptr);
		std::vector<dcon::pop_type_id> expected;
		for(auto t : c.pop_type_range()) {
			auto const k = list->kind;
			bool const in = k->strata >= 0 ? c.pop_type.strata[t] == uint8_t(k->strata)
				: c.pop_type.life_needs_income_type[t] == k->income_type || c.pop_type.everyday_needs_income_type[t] == k->income_type ||
					c.pop_type.luxury_needs_income_type[t] == k->income_type;
			if(in)
				expected.push_back(t);
		}
		EXPECT_EQ(list->contents, expected) << list->kind->name;
		ASSERT_GE(list->subelements.size(), expected.size());
		for(size_t i = 0; i < expected.size(); ++i) {
			auto* icon = list->subelements[i]->icon;
			ASSERT_NE(icon, nullptr);
			EXPECT_EQ(icon->type, expected[i]);
			float const people = c.nation.demographics.get(w.n, demographics::to_key(w.s(), expected[i]));
			EXPECT_EQ(icon->disabled, !(people >= 1.0f));
		}
	}
	EXPECT_EQ(lists[0]->kind->name.substr(0, 3) == "tax" || lists[0]->kind->name.substr(0, 3) == "exp", true);
}

} // namespace

} // namespace windows_budget_test

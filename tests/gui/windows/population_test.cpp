// The population window on the fixture world: its pop list by selection, filter and sort, the
// location list, the rows' fields and the size breakdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "commands/commands.hpp"
#include "commands/economy.hpp"
#include "core/make_state.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/population/pop_moves.hpp"
#include "queries/demographics.hpp"
#include "queries/modifier_values.hpp"
#include "gui/framework/container.hpp"
#include "network/save_stream.hpp"
#include "descriptions/explanations/pop_texts.hpp"
#include "parsing/interface/font_ids.hpp"
#include "tests/support/mod_shaped_world.hpp"
#include "tests/support/window_world.hpp"
#include "text/layout.hpp"
#include "script/trigger/codes.hpp"
#include "text/fonts.hpp"
#include "tests/support/glyph_text.hpp"
#include "tests/support/all_of.hpp"
#include "tests/support/drawn_picture.hpp"
#include "gui/windows/population/pop_distributions.hpp"
#include "gui/values/nation_icons.hpp"
#include "gui/windows/population/population_window.hpp"
#include "text/formats.hpp"
#include "text/names.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "serialization/game_files.hpp"
#include "simulation/game_day.hpp"

namespace population_test {

namespace {

struct population_world : test_support::window_world {
	ui::population_window* window = nullptr;
	population_world() {
		if(state)
			window = dynamic_cast<ui::population_window*>(open(ui::window_id::population));
	}
	std::vector<dcon::pop_id> listed() const {
		return window->pop_list->items;
	}
	template<typename T>
	T* child(std::string_view name) {
		return dynamic_cast<T*>(window->find_child_by_name(s(), name));
	}
	// The pops of the nation's provinces, from the pops' own columns.
	std::vector<dcon::pop_id> pops_owned_by(dcon::nation_id n) {
		std::vector<dcon::pop_id> out;
		auto& c = s().container;
		for(uint32_t i = 0; i < c.pop_size(); ++i) {
			auto const p = dcon::pop_id::from_index(i);
			if(c.province_ownership.nation[c.pop_get_province(p)] == n)
				out.push_back(p);
		}
		return out;
	}
	std::vector<ui::pop_type_filter_button*> filter_buttons() {
		std::vector<ui::pop_type_filter_button*> out;
		for(int32_t i = 0; auto* e = window->child_at(i); ++i) {
			if(auto* b = dynamic_cast<ui::pop_type_filter_button*>(e))
				out.push_back(b);
		}
		return out;
	}
};

std::vector<dcon::pop_id> sorted(std::vector<dcon::pop_id> v) {
	std::sort(v.begin(), v.end(), [](auto a, auto b) { return a.index() < b.index(); });
	return v;
}

TEST(population_window, opens_on_every_pop_of_the_player_smallest_first) {
	population_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.window, nullptr);
	ASSERT_NE(w.window->pop_list, nullptr);
	ASSERT_NE(w.window->location_list, nullptr);
	EXPECT_EQ(w.window->selection.kind, ui::pop_left_side_data::nothing);
	auto const pops = w.listed();
	ASSERT_FALSE(pops.empty());
	EXPECT_EQ(sorted(pops), sorted(w.pops_owned_by(w.s().local_player_nation)));
	auto& c = w.s().container;
	for(size_t i = 1; i < pops.size(); ++i) {
		float const a = c.pop.size[pops[i - 1]];
		float const b = c.pop.size[pops[i]];
		EXPECT_TRUE(a < b || (a == b && pops[i - 1].index() < pops[i].index())) << i;
	}
	// One filter button per pop type, in a row from popfilter_start by popfilter_offset.
	auto const buttons = w.filter_buttons();
	ASSERT_EQ(buttons.size(), size_t(c.pop_type_size()));
	std::vector<int32_t> xs;
	for(auto* b : buttons)
		xs.push_back(b->base_data.position_x);
	std::sort(xs.begin(), xs.end());
	for(size_t i = 0; i < xs.size(); ++i)
		EXPECT_EQ(xs[i], 250 + 26 * int32_t(i));
	// The rows hold the first pops.
	ASSERT_FALSE(w.window->pop_list->rows.empty());
	EXPECT_EQ(w.window->pop_list->rows[0]->content, pops[0]);
}

TEST(population_window, sort_buttons_reverse_on_a_second_click_and_start_afresh_on_another) {
	population_world w;
	ASSERT_TRUE(w && w.window);
	auto* size = w.child<ui::pop_sort_button>("sortby_size_button");
	auto* mil = w.child<ui::pop_sort_button>("sortby_mil_button");
	ASSERT_NE(size, nullptr);
	ASSERT_NE(mil, nullptr);
	auto const ascending = w.listed();
	std::vector<dcon::pop_id> reversed(ascending.rbegin(), ascending.rend());
	struct step {
		ui::pop_sort_button* button;
		ui::pop_sort_key key;
		uint8_t direction;
	};
	constexpr auto by_size = ui::pop_sort_key::size;
	constexpr auto by_militancy = ui::pop_sort_key::militancy;
	step const steps[] = {{size, by_size, 0}, {size, by_size, 1}, {size, by_size, 0}, {mil, by_militancy, 1}, {mil, by_militancy, 0}};
	for(auto const& st : steps) {
		st.button->button_action(w.s());
		EXPECT_EQ(w.window->sort_key, st.key);
		EXPECT_EQ(w.window->sort_direction, st.direction);
	}
	// Size again after militancy: the key's own order, whatever the direction was.
	size->button_action(w.s());
	EXPECT_EQ(w.window->sort_direction, 1);
	EXPECT_EQ(w.listed(), ascending);
	size->button_action(w.s());
	EXPECT_EQ(w.listed(), reversed);
	// The labelled buttons keep their text (the program's windows' text of its key, which the fixture's
	// tables lack); the others lose it and move up by one.
	EXPECT_EQ(size->text, "Size");
	EXPECT_EQ(mil->text, "");
	EXPECT_EQ(mil->base_data.position_y, 75);
	EXPECT_EQ(size->base_data.position_y, 76);
}

TEST(population_window, filters_hide_and_show_pop_types) {
	population_world w;
	ASSERT_TRUE(w && w.window);
	auto& c = w.s().container;
	auto const all = w.listed();
	auto* none = w.child<ui::action_button>("popfilter_deselect_all");
	auto* every = w.child<ui::action_button>("popfilter_all");
	ASSERT_TRUE(none && every);
	none->button_action(w.s());
	EXPECT_TRUE(w.listed().empty());
	// One type toggled back on shows exactly its pops.
	auto const type = c.pop.poptype[all.front()];
	auto buttons = w.filter_buttons();
	auto at = std::find_if(buttons.begin(), buttons.end(), [&](auto* b) { return b->type == type; });
	ASSERT_NE(at, buttons.end());
	(*at)->button_action(w.s());
	auto const only = w.listed();
	ASSERT_FALSE(only.empty());
	size_t expected = 0;
	for(auto p : all)
		expected += c.pop.poptype[p] == type ? 1 : 0;
	EXPECT_EQ(only.size(), expected);
	for(auto p : only)
		EXPECT_EQ(c.pop.poptype[p], type);
	// The window answers each button whether its type is shown.
	for(auto* b : buttons) {
		ui::typed_payload q(ui::pop_type_filter_action{uint8_t(b->type.value), ui::pop_type_filter_action::request});
		EXPECT_EQ(w.window->on_message(w.s(), q), ui::message_result::consumed);
		auto const* a = q.get<ui::pop_type_filter_action>();
		ASSERT_NE(a, nullptr);
		EXPECT_EQ(a->kind, ui::pop_type_filter_action::answer);
		EXPECT_EQ(a->value != 0, b->type == type);
	}
	every->button_action(w.s());
	EXPECT_EQ(w.listed().size(), all.size());
}

TEST(population_window, a_state_or_province_selection_lists_only_its_pops) {
	population_world w;
	ASSERT_TRUE(w && w.window);
	auto& c = w.s().container;
	auto const p = w.listed().front();
	auto const province = c.pop_get_province(p);
	auto const st = c.province.state_membership[province];
	ASSERT_TRUE(st);

	ui::typed_payload pick_state(ui::pop_left_side_data{uint16_t(st.value), ui::pop_left_side_data::state});
	(void)w.window->dispatch_broadcast(w.s(), pick_state);
	auto const in_state = w.listed();
	ASSERT_FALSE(in_state.empty());
	for(auto q : in_state)
		EXPECT_EQ(c.province.state_membership[c.pop_get_province(q)], st);
	// The country row still shows the player's nation.
	ASSERT_FALSE(w.window->location_list->items.empty());
	EXPECT_EQ(w.window->location_list->items[0],
		(ui::pop_left_side_data{uint16_t(w.s().local_player_nation.value), ui::pop_left_side_data::nation}));

	ui::typed_payload pick_province(ui::pop_left_side_data{uint16_t(province.value), ui::pop_left_side_data::province});
	(void)w.window->dispatch_broadcast(w.s(), pick_province);
	auto const in_province = w.listed();
	ASSERT_FALSE(in_province.empty());
	for(auto q : in_province)
		EXPECT_EQ(c.pop_get_province(q), province);

	// A province the player does not own lists nothing.
	dcon::province_id foreign;
	for(uint32_t i = 0; i < c.province_size(); ++i) {
		auto const q = dcon::province_id::from_index(i);
		auto const owner = c.province_ownership.nation[q];
		if(owner && owner != w.s().local_player_nation && c.pop_location_of_province(q).begin() != c.pop_location_of_province(q).end())
			foreign = q;
	}
	ASSERT_TRUE(foreign);
	ui::typed_payload pick_foreign(ui::pop_left_side_data{uint16_t(foreign.value), ui::pop_left_side_data::province});
	(void)w.window->dispatch_broadcast(w.s(), pick_foreign);
	EXPECT_TRUE(w.listed().empty());

	// Another nation chosen as a nation lists that nation's pops.
	auto const other = c.province_ownership.nation[foreign];
	ui::typed_payload pick_nation(ui::pop_left_side_data{uint16_t(other.value), ui::pop_left_side_data::nation});
	(void)w.window->dispatch_broadcast(w.s(), pick_nation);
	EXPECT_EQ(sorted(w.listed()), sorted(w.pops_owned_by(other)));
}

TEST(population_window, location_list_puts_colonies_last_and_expanded_provinces_under_their_state) {
	population_world w;
	ASSERT_TRUE(w && w.window);
	auto& c = w.s().container;
	auto const& items = w.window->location_list->items;
	ASSERT_GE(items.size(), 2u);
	EXPECT_EQ(items[0].kind, ui::pop_left_side_data::nation);
	auto total = [&](dcon::state_instance_id s) {
		return c.state_instance.demographics.get(s, demographics::key(demographics::total));
	};
	std::vector<dcon::state_instance_id> states;
	for(size_t i = 1; i < items.size(); ++i) {
		ASSERT_EQ(items[i].kind, ui::pop_left_side_data::state);
		states.push_back(dcon::state_instance_id(items[i].id));
	}
	for(size_t i = 1; i < states.size(); ++i) {
		bool const ca = c.province.is_colonial.get(c.state_instance.capital[states[i - 1]]);
		bool const cb = c.province.is_colonial.get(c.state_instance.capital[states[i]]);
		EXPECT_TRUE((!ca && cb) || (ca == cb && total(states[i - 1]) >= total(states[i])));
	}
	// Expanding the first state lists its owned provinces right after it, largest first; collapsing
	// removes them and keeps the state's entry.
	auto const first = states.front();
	ui::typed_payload expand(ui::pop_left_side_expand_action{uint16_t(first.value), false, ui::pop_left_side_expand_action::request});
	(void)w.window->dispatch_broadcast(w.s(), expand);
	ASSERT_GT(items.size(), states.size() + 1);
	size_t k = 2;
	float last = 1e30f;
	for(; k < items.size() && items[k].kind == ui::pop_left_side_data::province; ++k) {
		auto const p = dcon::province_id(items[k].id);
		EXPECT_EQ(c.province.state_membership[p], first);
		float const t = c.province.demographics.get(p, demographics::key(demographics::total));
		EXPECT_LE(t, last);
		last = t;
	}
	EXPECT_GT(k, 2u);
	ui::typed_payload ask(ui::pop_left_side_expand_action{uint16_t(first.value), false, ui::pop_left_side_expand_action::request});
	ASSERT_EQ(w.window->on_message(w.s(), ask), ui::message_result::consumed);
	EXPECT_TRUE(ask.get<ui::pop_left_side_expand_action>()->expanded);
	ui::typed_payload collapse(ui::pop_left_side_expand_action{uint16_t(first.value), false, ui::pop_left_side_expand_action::request});
	(void)w.window->dispatch_broadcast(w.s(), collapse);
	EXPECT_EQ(items.size(), states.size() + 1);
	EXPECT_EQ(w.window->expanded_states.count(uint16_t(first.index())), 1u);
}

TEST(population_window, size_breakdown_heads_with_the_sum_of_its_lines) {
	population_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	for(auto p : w.listed()) {
		auto const b = ui::pop_size_change(s, p);
		int64_t sum = 0;
		for(int32_t i = 1; i < 8; ++i)
			sum += b.lines[i];
		EXPECT_EQ(b.lines[0], sum);
		EXPECT_EQ(b.lines[1], int64_t(demographics::get_monthly_pop_increase(s, p)));
		// A pop of its owner's religion converts nobody.
		auto const owner = s.container.province_ownership.nation[s.container.pop_get_province(p)];
		if(s.container.pop.religion[p] == s.container.nation.religion[owner]) {
			EXPECT_EQ(b.lines[7], 0);
		}
	}
}

TEST(population_window, growth_frames_by_the_truncated_growth) {
	struct row {
		float growth;
		int32_t frame;
	};
	row const rows[] = {{0.9f, 1}, {-0.5f, 1}, {0.0f, 1}, {1.0f, 0}, {-1.2f, 2}, {250.0f, 0}};
	for(auto const& r : rows)
		EXPECT_EQ(ui::growth_frame(int64_t(r.growth)), r.frame) << r.growth;
}

// Each sort button stands over the column it sorts: the column starts under its button (a text may
// start a few pixels before an icon button) and ends before the next button, the last before the
// list's right edge.
TEST(population_window, each_sort_button_stands_over_the_column_it_sorts) {
	population_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	ASSERT_FALSE(w.window->pop_list->rows.empty());
	auto* row = w.window->pop_list->rows[0];
	int32_t const row_x = w.window->pop_list->base_data.position_x + row->base_data.position_x;
	int32_t const list_right = w.window->pop_list->base_data.position_x + w.window->pop_list->base_data.size_x;
	struct column {
		char const* button;
		char const* element;
	};
	column const columns[] = {{"sortby_size_button", "pop_size"}, {"sortby_type_button", "pop_type"},
		{"sortby_nationality_button", "pop_nation"}, {"sortby_religion_button", "pop_religion"},
		{"sortby_location_button", "pop_location"}, {"sortby_mil_button", "pop_mil"}, {"sortby_con_button", "pop_con"},
		{"sortby_ideology_button", "pop_ideology"}, {"sortby_issues_button", "pop_issues"},
		{"sortby_unemployment_button", "pop_unemployment_bar"}, {"sortby_cash_button", "pop_cash"},
		{"sortby_subsistence_button", "lifeneed_progress"}, {"sortby_eve_button", "eveneed_progress"},
		{"sortby_luxury_button", "luxneed_progress"}, {"sortby_revoltrisk_button", "pop_revolt"},
		{"sortby_change_button", "growth_indicator"}, {"sortby_literacy_button", "pop_literacy"}};
	constexpr int32_t lead = 4;
	for(size_t i = 0; i < std::size(columns); ++i) {
		auto* b = w.window->find_child_by_name(s, columns[i].button);
		auto* e = row->find_child_by_name(s, columns[i].element);
		ASSERT_TRUE(b && e) << columns[i].button;
		auto const& bd = b->base_data;
		auto const& ed = e->base_data;
		ASSERT_GT(bd.size_x, 0) << columns[i].button;
		ASSERT_GT(ed.size_x, 0) << columns[i].element;
		int32_t const left = row_x + ed.position_x;
		int32_t const right = left + ed.size_x;
		int32_t const next = i + 1 < std::size(columns)
			? w.window->find_child_by_name(s, columns[i + 1].button)->base_data.position_x
			: list_right;
		EXPECT_GE(left, bd.position_x - lead) << columns[i].element;
		EXPECT_LT(left, bd.position_x + bd.size_x) << columns[i].element;
		EXPECT_LE(right, next) << columns[i].element;
	}
	// After the rebel type, the movements and the flag end before the growth's button.
	auto const& flag = row->find_child_by_name(s, "pop_movement_flag")->base_data;
	EXPECT_LE(row_x + flag.position_x + flag.size_x, w.window->find_child_by_name(s, "sortby_change_button")->base_data.position_x);
}

TEST(population_window, row_bars_read_their_pop_and_an_empty_pop_is_fully_employed) {
	population_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto& c = s.container;
	auto* row = w.window->pop_list->rows[0];
	auto const p = row->content;
	ASSERT_TRUE(p);
	auto* bar = dynamic_cast<ui::pop_value_bar*>(row->find_child_by_name(s, "pop_unemployment_bar"));
	auto* life = dynamic_cast<ui::pop_value_bar*>(row->find_child_by_name(s, "lifeneed_progress"));
	ASSERT_TRUE(bar && life);
	EXPECT_EQ(bar->base_data.size_x, 13);
	EXPECT_EQ(bar->base_data.size_y, 25);
	EXPECT_EQ(bar->base_data.position_x, 468 - 14);
	// Inside its row, which is as tall as the bar: it ran 5 pixels into the next 20-pixel row.
	EXPECT_GE(bar->base_data.position_y, 0);
	EXPECT_LE(bar->base_data.position_y + bar->base_data.size_y, row->base_data.size_y);
	EXPECT_EQ(life->base_data.size_x, 15);
	EXPECT_EQ(life->base_data.position_y, 6 - 4);

	c.pop.life_needs_satisfaction[p] = 0.456f;
	auto const t = c.pop.poptype[p];
	bool const had = c.pop_type.has_unemployment.get(t);
	c.pop_type.has_unemployment.set(t, true);
	float const kept_size = c.pop.size[p];
	c.pop.size[p] = 1000.0f;
	c.pop.employment[p] = 250.0f;
	row->dispatch_update(s);
	EXPECT_FLOAT_EQ(bar->progress, 0.75f);
	EXPECT_FLOAT_EQ(life->progress, 0.456f);
	// No people: nobody out of work, not a division by zero.
	c.pop.size[p] = 0.0f;
	c.pop.employment[p] = 0.0f;
	row->dispatch_update(s);
	EXPECT_EQ(bar->progress, 0.0f);
	c.pop.size[p] = kept_size;
	c.pop_type.has_unemployment.set(t, had);
}

// The rows' and the filter's pictures of pop types and religions are frames of strips with a frame for
// every number the world's types and religions use, drawn at a size a row shows.
TEST(population_window, rows_and_filters_picture_each_type_and_religion_in_a_frame_of_its_own) {
	population_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto& c = s.container;
	auto frames_of = [&](ui::element const& e) {
		uint16_t const sprite =
			ui::get_kind(e.base_data) == ui::element_kind::image ? e.base_data.data.image.sprite : e.base_data.data.button.sprite;
		return sprite != 0 ? int32_t(s.ui_definitions.gfx[sprite - 1].number_of_frames) : 0;
	};
	int32_t highest_type = 0;
	for(auto t : c.pop_type_range())
		highest_type = std::max(highest_type, int32_t(c.pop_type.sprite[t]));
	int32_t highest_religion = 0;
	for(auto r : c.religion_range())
		highest_religion = std::max(highest_religion, int32_t(c.religion.icon[r]));
	ASSERT_GT(highest_type, 3);
	ASSERT_GT(highest_religion, 1);

	int32_t shown = 0;
	for(auto* row : w.window->pop_list->rows) {
		auto const p = row->content;
		if(!p)
			continue;
		++shown;
		auto* type = dynamic_cast<ui::pop_type_icon*>(row->find_child_by_name(s, "pop_type"));
		auto* religion = dynamic_cast<ui::religion_icon*>(row->find_child_by_name(s, "pop_religion"));
		auto* growth = dynamic_cast<ui::pop_growth_indicator*>(row->find_child_by_name(s, "growth_indicator"));
		ASSERT_TRUE(type && religion && growth);
		EXPECT_EQ(type->base_data.size_x, 20);
		EXPECT_EQ(type->base_data.size_y, 20);
		EXPECT_GE(frames_of(*type), highest_type);
		EXPECT_EQ(type->frame, int32_t(c.pop_type.sprite[c.pop.poptype[p]]) - 1);
		EXPECT_EQ(religion->base_data.size_x, 20);
		EXPECT_GE(frames_of(*religion), highest_religion);
		EXPECT_EQ(religion->frame, int32_t(c.religion.icon[c.pop.religion[p]]) - 1);
		EXPECT_EQ(growth->base_data.size_x, 12);
		EXPECT_EQ(frames_of(*growth), 3);
	}
	EXPECT_GT(shown, 1);
	// One filter button a type, each showing its own type's frame.
	auto const buttons = w.filter_buttons();
	ASSERT_EQ(buttons.size(), size_t(c.pop_type_size()));
	std::vector<int32_t> frames;
	for(auto* b : buttons) {
		b->on_update(s);
		EXPECT_EQ(b->base_data.size_x, 20);
		EXPECT_GE(frames_of(*b), highest_type);
		EXPECT_EQ(b->frame, int32_t(c.pop_type.sprite[b->type]) - 1);
		frames.push_back(b->frame);
	}
	std::sort(frames.begin(), frames.end());
	EXPECT_EQ(std::adjacent_find(frames.begin(), frames.end()), frames.end());
}

// The header's sort and filter buttons and a state row's fold each draw a picture of their own (they
// drew the grey stand-in square), at the size of the square they replace.
TEST(population_window, header_buttons_and_the_fold_draw_pictures_of_their_own) {
	population_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto texture_of = [&](ui::element const& e) { return test_support::picture_of(s, e).path; };
	struct named {
		char const* element;
		char const* picture;
	};
	named const buttons[] = {{"sortby_ideology_button", "bramo_pop_sort_ideology.dds"},
		{"sortby_issues_button", "bramo_pop_sort_issues.dds"}, {"sortby_unemployment_button", "bramo_pop_sort_unemployment.dds"},
		{"sortby_cash_button", "bramo_pop_sort_cash.dds"}, {"sortby_subsistence_button", "bramo_pop_sort_subsistence.dds"},
		{"sortby_eve_button", "bramo_pop_sort_eve.dds"}, {"sortby_luxury_button", "bramo_pop_sort_luxury.dds"},
		{"sortby_revoltrisk_button", "bramo_pop_sort_revoltrisk.dds"}, {"sortby_change_button", "bramo_pop_sort_change.dds"},
		{"sortby_literacy_button", "bramo_pop_sort_literacy.dds"}, {"popfilter_all", "bramo_prod_select_all.dds"},
		{"popfilter_deselect_all", "bramo_prod_deselect_all.dds"}};
	for(auto const& b : buttons) {
		auto* e = w.window->find_child_by_name(s, b.element);
		ASSERT_NE(e, nullptr) << b.element;
		EXPECT_EQ(e->base_data.size_x, 24) << b.element;
		EXPECT_EQ(e->base_data.size_y, 16) << b.element;
		EXPECT_TRUE(texture_of(*e).ends_with(b.picture)) << b.element << ": " << texture_of(*e);
	}
	// The fold of the first state row: a plus and a minus, two frames of one picture.
	ui::element* fold = test_support::named_in(s, *w.window->location_list, "expand");
	ASSERT_NE(fold, nullptr);
	auto const picture = test_support::picture_of(s, *fold);
	EXPECT_TRUE(picture.path.ends_with("bramo_expand.dds")) << picture.path;
	EXPECT_EQ(picture.frames, 2);
}

TEST(population_window, hovering_every_element_leaves_the_game_unchanged) {
	population_world w;
	ASSERT_TRUE(w && w.window);
	auto const before = network::state_checksum(w.s());
	EXPECT_GT(w.hover_subtree(*w.window), 40);
	EXPECT_TRUE(network::state_checksum(w.s()) == before);
}

} // namespace

} // namespace population_test

namespace population_test {

namespace {

ui::pop_details_window* open_details_on_first_row(population_world& w) {
	auto* row = w.window->pop_list->rows[0];
	auto* bg = dynamic_cast<ui::action_button*>(row->find_child_by_name(w.s(), "pops_pop_entry_bg"));
	if(!bg)
		return nullptr;
	bg->button_action(w.s());
	return w.window->details_panel;
}

TEST(pop_details, a_row_click_shows_the_panel_in_front_on_that_pop) {
	population_world w;
	ASSERT_TRUE(w && w.window);
	auto* panel = w.window->details_panel;
	ASSERT_NE(panel, nullptr);
	EXPECT_FALSE(panel->is_visible());
	auto const p = w.window->pop_list->rows[0]->content;
	ASSERT_EQ(open_details_on_first_row(w), panel);
	EXPECT_TRUE(panel->is_visible());
	EXPECT_EQ(w.window->child_at(0), panel);
	EXPECT_EQ(ui::population_window_details_pop(w.s()), p);
	auto& c = w.s().container;
	EXPECT_EQ(ui::query_up<dcon::pop_type_id>(w.s(), panel), c.pop.poptype[p]);
	EXPECT_EQ(ui::query_up<dcon::province_id>(w.s(), panel), c.pop_get_province(p));
	auto* bank = panel->bank;
	ASSERT_NE(bank, nullptr);
	EXPECT_EQ(bank->text, text::format_money(c.pop.savings[p]));
	// The promotion and demotion figures: at most one of them is above 0.
	auto* up = dynamic_cast<ui::simple_text*>(panel->find_child_by_name(w.s(), "promotions_val"));
	auto* down = dynamic_cast<ui::simple_text*>(panel->find_child_by_name(w.s(), "demotions_val"));
	ASSERT_TRUE(up && down);
	EXPECT_TRUE(up->text == "0" || down->text == "0") << up->text << " " << down->text;
	// The luxury list is found under its misspelt name too.
	EXPECT_NE(panel->luxury_needs, nullptr);
}

// A row's rebel faction and movement marks draw pictures of their own (they drew the grey stand-in
// strip of three frames), with a frame for every rebel icon and every issue place the code may set,
// and they sit with the fields beside them inside the row, none over another; so do the details
// panel's marks in their strip.
TEST(population_window, a_rows_rebel_and_movement_marks_have_a_frame_for_each_type_and_issue) {
	population_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto& c = s.container;
	int32_t rebel_icons = 0;
	for(auto t : c.rebel_type_range())
		rebel_icons = std::max(rebel_icons, int32_t(c.rebel_type.icon[t]));
	auto const social = int32_t(s.culture_definitions.social_issues.size());
	auto const political = int32_t(s.culture_definitions.political_issues.size());
	ASSERT_GT(rebel_icons, 1);
	ASSERT_GT(social, 0);
	ASSERT_GT(political, 0);
	struct mark {
		char const* element;
		char const* picture;
		int32_t frames_needed;
	};
	mark const marks[] = {{"pop_revolt", "bramo_rebel_types.dds", rebel_icons},
		{"pop_movement_social", "bramo_movement_social.dds", social},
		{"pop_movement_political", "bramo_movement_political.dds", political}, {"pop_movement_flag", "bramo_flag_frame.dds", 1}};
	auto* row = w.window->pop_list->rows[0];
	for(auto const& m : marks) {
		auto* e = row->find_child_by_name(s, m.element);
		ASSERT_NE(e, nullptr) << m.element;
		auto const picture = test_support::picture_of(s, *e);
		EXPECT_TRUE(picture.path.ends_with(m.picture)) << m.element << ": " << picture.path;
		EXPECT_GE(picture.frames, m.frames_needed) << m.element;
	}
	EXPECT_EQ(test_support::side_by_side_faults(s, *row,
				  {"pop_unemployment_bar", "pop_cash", "lifeneed_progress", "eveneed_progress", "luxneed_progress", "pop_revolt",
					  "pop_movement_social", "pop_movement_political", "pop_movement_flag", "growth_indicator", "pop_literacy"}),
		"");

	auto* panel = open_details_on_first_row(w);
	ASSERT_NE(panel, nullptr);
	auto* strip = test_support::named_in(s, *panel, "rebel_win");
	ASSERT_NE(strip, nullptr);
	mark const panel_marks[] = {{"rebel_faction_icon", "bramo_rebel_types.dds", rebel_icons},
		{"pop_movement_social_icon", "bramo_movement_social.dds", social},
		{"pop_movement_political_icon", "bramo_movement_political.dds", political}};
	for(auto const& m : panel_marks) {
		auto* e = strip->find_child_by_name(s, m.element);
		ASSERT_NE(e, nullptr) << m.element;
		auto const picture = test_support::picture_of(s, *e);
		EXPECT_TRUE(picture.path.ends_with(m.picture)) << m.element << ": " << picture.path;
		EXPECT_GE(picture.frames, m.frames_needed) << m.element;
		auto const& d = e->base_data;
		EXPECT_TRUE(d.position_y >= 0 && d.position_y + d.size_y <= strip->base_data.size_y) << m.element;
	}
}

TEST(pop_details, promotion_items_show_the_targets_with_a_chance_and_their_shares) {
	population_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto& c = s.container;
	auto* panel = w.window->details_panel;
	ASSERT_NE(panel, nullptr);
	ASSERT_EQ(panel->promotion_items.size(), size_t(ui::pop_details_window::promotion_item_count));
	for(int32_t k = 0; k < ui::pop_details_window::promotion_item_count; ++k) {
		EXPECT_EQ(panel->promotion_items[k]->base_data.position_x, 312 + 30 * k);
		EXPECT_EQ(panel->promotion_items[k]->base_data.position_y, 153);
	}
	auto const p = w.listed().front();
	auto const from = c.pop.poptype[p];
	auto& table = c.pop_type.promotion;
	ASSERT_GE(c.pop_type_size(), 9u);
	// Value modifiers of a fixed value: chance 1 and chance 3.
	auto add_modifier = [&](float base) {
		s.value_modifiers.push_back(sys::value_modifier_description{1.0f, base, 0, 0});
		return dcon::value_modifier_key(uint16_t(s.value_modifiers.size()));
	};
	auto const one = add_modifier(1.0f);
	auto const three = add_modifier(3.0f);
	auto const none = add_modifier(0.0f);
	for(uint32_t i = 0; i < c.pop_type_size(); ++i)
		table.get(from, dcon::pop_type_id::from_index(i)) = dcon::value_modifier_key{};
	auto const a = dcon::pop_type_id::from_index(from.index() == 0 ? 1 : 0);
	auto const b = dcon::pop_type_id::from_index(from.index() == 2 ? 3 : 2);
	auto const zero = dcon::pop_type_id::from_index(from.index() == 4 ? 5 : 4);
	table.get(from, a) = one;
	table.get(from, b) = three;
	table.get(from, zero) = none;
	auto show = [&] {
		ui::typed_payload request(ui::pop_details_request{p.value, 1});
		(void)w.window->dispatch_broadcast(s, request);
	};
	show();
	auto const& items = panel->promotion_items;
	ASSERT_TRUE(items[0]->is_visible() && items[1]->is_visible());
	EXPECT_FALSE(items[2]->is_visible());
	EXPECT_EQ(items[0]->type, a);
	EXPECT_EQ(items[1]->type, b);
	EXPECT_EQ(items[0]->percentage->text, "25.0%");
	EXPECT_EQ(items[1]->percentage->text, "75.0%");
	EXPECT_EQ(ui::query_up<dcon::pop_type_id>(s, items[1]), b);

	// More targets than items: the first seven in type order.
	for(uint32_t i = 0; i < c.pop_type_size(); ++i)
		table.get(from, dcon::pop_type_id::from_index(i)) = one;
	show();
	for(int32_t k = 0; k < ui::pop_details_window::promotion_item_count; ++k) {
		EXPECT_TRUE(items[k]->is_visible());
		EXPECT_EQ(items[k]->type, dcon::pop_type_id::from_index(uint32_t(k)));
	}
	// No chance anywhere: every item hidden.
	for(uint32_t i = 0; i < c.pop_type_size(); ++i)
		table.get(from, dcon::pop_type_id::from_index(i)) = none;
	show();
	for(auto* item : items)
		EXPECT_FALSE(item->is_visible());
}

// The chance's tooltip is its value modifier evaluated for the shown pop: a segment whose condition
// holds for that pop's strata, and not for the pop stored after it, counts and is marked met.
TEST(pop_details, the_promotion_chance_tooltip_evaluates_its_modifier_for_the_shown_pop) {
	population_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto& c = s.container;
	auto* panel = w.window->details_panel;
	ASSERT_NE(panel, nullptr);
	auto const strata_of = [&](dcon::pop_id q) { return int32_t(c.pop_type.strata[c.pop.poptype[q]]); };
	// A listed pop, and the pop stored after it made one of another stratum.
	dcon::pop_id p;
	for(auto const q : w.listed())
		if(uint32_t(q.index() + 1) < c.pop_size())
			p = q;
	ASSERT_TRUE(p);
	auto const next = dcon::pop_id::from_index(p.index() + 1);
	for(uint32_t i = 0; i < c.pop_type_size() && strata_of(next) == strata_of(p); ++i)
		c.pop.poptype[next] = dcon::pop_type_id::from_index(i);
	ASSERT_NE(strata_of(next), strata_of(p)) << "the fixture has pop types of two strata";
	uint16_t const strata_code[] = {uint16_t(trigger::codes::strata_poor_pop), uint16_t(trigger::codes::strata_middle_pop),
		uint16_t(trigger::codes::strata_rich_pop)};
	ASSERT_LT(strata_of(p), 3);
	if(s.trigger_data_indices.empty()) {
		s.trigger_data.push_back(trigger::never_true_placeholder);
		s.trigger_data_indices.push_back(0);
	}
	s.trigger_data_indices.push_back(int32_t(s.trigger_data.size()));
	s.trigger_data.push_back(uint16_t(strata_code[strata_of(p)] | trigger::association_eq | trigger::no_payload));
	auto const condition = dcon::trigger_key(uint16_t(s.trigger_data_indices.size() - 1));
	// Base 0.5, and 2 more in the pop's own stratum: 2.5 for the shown pop, 0.5 for its neighbour.
	s.value_modifier_segments.push_back(sys::value_modifier_segment{2.0f, condition});
	s.value_modifiers.push_back(
		sys::value_modifier_description{1.0f, 0.5f, uint16_t(s.value_modifier_segments.size() - 1), 1});
	auto const key = dcon::value_modifier_key(uint16_t(s.value_modifiers.size()));
	auto const from = c.pop.poptype[p];
	auto& table = c.pop_type.promotion;
	for(uint32_t i = 0; i < c.pop_type_size(); ++i)
		table.get(from, dcon::pop_type_id::from_index(i)) = dcon::value_modifier_key{};
	auto const target = dcon::pop_type_id::from_index(from.index() == 0 ? 1 : 0);
	table.get(from, target) = key;
	ui::typed_payload request(ui::pop_details_request{p.value, 1});
	(void)w.window->dispatch_broadcast(s, request);
	auto* percentage = panel->promotion_items[0]->percentage;
	ASSERT_TRUE(percentage && panel->promotion_items[0]->is_visible());
	EXPECT_EQ(percentage->text, "100.0%");
	EXPECT_EQ(percentage->tooltip_kind(s), ui::tooltip_behavior::rebuilt_after_updates);

	text::layout l;
	text::layout_parameters params;
	params.right = 4000;
	params.bottom = 30000;
	params.font_id = text::name_to_font_id(s, "garamond_14");
	text::multi_column_layout tooltip(s, l, params, 10);
	percentage->fill_tooltip(s, 0, 0, tooltip);
	test_support::glyph_text glyphs;
	auto const font = params.font_id;
	std::string all;
	for(auto const& ch : l.chunks)
		all += (ch.glyphs.empty() && ch.source.is_icon() ? test_support::glyph_text::icon(ch.source) : glyphs.of(ch, s, font)) + " ";
	// The world's texts "sum $val$" and "base $val$", read without the gaps between chunks.
	std::string words;
	for(char const ch : all)
		if(ch != ' ')
			words.push_back(ch);
	EXPECT_NE(words.find("sum2.50"), std::string::npos) << all;
	EXPECT_NE(words.find("base0.50"), std::string::npos) << all;
	EXPECT_NE(words.find("2.00[met]"), std::string::npos) << all;
	EXPECT_EQ(words.find("[unmet]"), std::string::npos) << all;
}

TEST(pop_details, needs_lists_hold_only_goods_the_owner_can_have) {
	population_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto& c = s.container;
	auto const p = w.listed().back();
	std::vector<ui::pop_need_entry> life, everyday, luxury;
	ui::fill_pop_needs(s, p, life, everyday, luxury);
	ASSERT_FALSE(life.empty());
	auto const t = c.pop.poptype[p];
	auto const good = life.front().commodity;
	EXPECT_FLOAT_EQ(life.front().amount, c.pop_type.life_needs.get(t, good) * c.pop.size[p] / s.defines.bramo_needs_scaling_factor *
		s.defines.bramo_lf_needs_scale);
	// A good neither available from the start nor unlocked is never listed.
	bool const was = c.commodity.is_available_from_start.get(good);
	auto const key = c.commodity.key_factory[good];
	c.commodity.is_available_from_start.set(good, false);
	c.commodity.key_factory[good] = dcon::factory_type_id{};
	ui::fill_pop_needs(s, p, life, everyday, luxury);
	for(auto const& e : life)
		EXPECT_NE(e.commodity, good);
	c.commodity.is_available_from_start.set(good, was);
	c.commodity.key_factory[good] = key;
	// A scaling factor of 0 lists nothing instead of infinite amounts.
	float const factor = s.defines.bramo_needs_scaling_factor;
	s.defines.bramo_needs_scaling_factor = 0.0f;
	ui::fill_pop_needs(s, p, life, everyday, luxury);
	EXPECT_TRUE(life.empty() && everyday.empty() && luxury.empty());
	s.defines.bramo_needs_scaling_factor = factor;
}

TEST(pop_details, a_pop_removed_after_it_was_chosen_is_no_longer_shown) {
	population_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto& c = s.container;
	auto* panel = w.window->details_panel;
	ASSERT_NE(panel, nullptr);
	// The last pop is chosen; removing any pop leaves its id past the pops in use.
	auto const last = dcon::pop_id::from_index(c.pop_size() - 1);
	ui::typed_payload request(ui::pop_details_request{last.value, 1});
	(void)w.window->dispatch_broadcast(s, request);
	EXPECT_TRUE(panel->is_visible());
	EXPECT_EQ(ui::population_window_details_pop(s), last);
	c.delete_pop(dcon::pop_id::from_index(0));
	w.window->dispatch_update(s);
	EXPECT_FALSE(panel->is_visible());
	EXPECT_EQ(ui::population_window_details_pop(s), dcon::pop_id{});
	ui::typed_payload ask(dcon::province_id{});
	EXPECT_EQ(panel->on_message(s, ask), ui::message_result::unseen);
}

} // namespace

} // namespace population_test

namespace population_test {

namespace {

std::vector<command::command_record> take_posts(sys::state& s) {
	std::vector<command::command_record> out;
	(void)command::take_interface_posts(s, [&](command::command_record const& r) { out.push_back(r); });
	return out;
}

struct focus_world : population_world {
	std::vector<dcon::state_instance_id> states;
	focus_world() {
		refresh_states();
	}
	void refresh_states() {
		states.clear();
		if(!window)
			return;
		for(auto const& item : window->location_list->items) {
			if(item.kind == ui::pop_left_side_data::state)
				states.push_back(dcon::state_instance_id(item.id));
		}
	}
	// The focus button of the category rows showing focus f.
	ui::national_focus_button* focus_button(dcon::national_focus_id f) {
		for(auto* row : window->focus_window->rows) {
			for(auto* item : row->icons->subelements) {
				if(item->focus == f && item->is_visible())
					return dynamic_cast<ui::national_focus_button*>(item->find_child_by_name(s(), "focus_icon"));
			}
		}
		return nullptr;
	}
	dcon::national_focus_id settable_on(dcon::state_instance_id st) {
		auto& c = s().container;
		for(uint32_t i = 0; i < c.national_focus_size(); ++i) {
			auto const f = dcon::national_focus_id::from_index(i);
			if(nations::can_set_national_focus(s(), s().local_player_nation, st, f))
				return f;
		}
		return dcon::national_focus_id{};
	}
	void open_focus_on(dcon::state_instance_id st) {
		window->focus_target = st;
		window->focus_window->set_visible(s(), true);
		window->dispatch_update(s());
	}
};

TEST(national_focus, rows_stand_one_per_used_category_in_category_order) {
	focus_world w;
	ASSERT_TRUE(w && w.window && w.window->focus_window);
	auto& c = w.s().container;
	std::vector<uint8_t> used;
	for(uint32_t i = 0; i < c.national_focus_size(); ++i) {
		auto const t = c.national_focus.type[dcon::national_focus_id::from_index(i)];
		if(t >= 1 && t <= 24 && std::find(used.begin(), used.end(), t) == used.end())
			used.push_back(t);
	}
	std::sort(used.begin(), used.end());
	auto const& rows = w.window->focus_window->rows;
	ASSERT_EQ(rows.size(), used.size());
	for(size_t k = 0; k < rows.size(); ++k) {
		EXPECT_EQ(rows[k]->base_data.position_x, 10);
		EXPECT_EQ(rows[k]->base_data.position_y, 30 + 40 * int32_t(k));
		for(auto f : rows[k]->icons->contents)
			EXPECT_EQ(c.national_focus.type[f], used[k]);
	}
}

// Each focus button draws its focus's own picture, a frame of the program's foci strip by the focus's
// icon number (they drew the stand-in strip's three frames, and most foci showed nothing).
TEST(national_focus, each_focus_button_draws_the_frame_of_its_icon_number) {
	focus_world w;
	ASSERT_TRUE(w && w.window && w.window->focus_window);
	auto& s = w.s();
	auto& c = s.container;
	w.window->focus_window->dispatch_update(s);
	auto const buttons = test_support::all_of<ui::national_focus_button>(*w.window->focus_window);
	ASSERT_EQ(buttons.size(), size_t(c.national_focus_size()));
	std::vector<int32_t> frames;
	for(auto* b : buttons) {
		auto const picture = test_support::picture_of(s, *b);
		EXPECT_TRUE(picture.path.ends_with("bramo_national_foci.dds")) << picture.path;
		auto const f = ui::query_up<dcon::national_focus_id>(s, b);
		ASSERT_TRUE(f);
		EXPECT_EQ(b->frame, int32_t(c.national_focus.icon[f]) - 1);
		EXPECT_LT(b->frame, picture.frames);
		frames.push_back(b->frame);
	}
	std::sort(frames.begin(), frames.end());
	EXPECT_GT(std::unique(frames.begin(), frames.end()) - frames.begin(), 3) << "foci of different icons look alike";
}

TEST(national_focus, an_enabled_focus_posts_its_command_and_closes_the_window) {
	focus_world w;
	ASSERT_TRUE(w && w.window && w.window->focus_window);
	ASSERT_FALSE(w.states.empty());
	auto& s = w.s();
	(void)take_posts(s);
	auto const st = w.states.front();
	auto const f = w.settable_on(st);
	ASSERT_TRUE(f);
	w.open_focus_on(st);
	auto* b = w.focus_button(f);
	ASSERT_NE(b, nullptr);
	EXPECT_FALSE(b->disabled);
	b->button_action(s);
	EXPECT_FALSE(w.window->focus_window->is_visible());
	auto const posts = take_posts(s);
	ASSERT_EQ(posts.size(), 1u);
	EXPECT_EQ(posts[0].type, uint8_t(command::command_type::set_national_focus));
	EXPECT_EQ(posts[0].source, s.local_player_nation);
	auto const d = command::payload_of<command::national_focus_data>(posts[0]);
	EXPECT_EQ(d.target_state, st);
	EXPECT_EQ(d.focus, f);
	// Run on the game thread, it sets the state's focus.
	command::execute_command(s, posts[0]);
	EXPECT_EQ(s.container.state_instance.owner_focus[st], f);

	// Cancel posts a removal, even for a state without a focus.
	auto const other = w.states.back();
	w.open_focus_on(other);
	auto* cancel = dynamic_cast<ui::button*>(w.window->focus_window->find_child_by_name(s, "cancel_button"));
	ASSERT_NE(cancel, nullptr);
	cancel->button_action(s);
	auto const removal = take_posts(s);
	ASSERT_EQ(removal.size(), 1u);
	EXPECT_EQ(command::payload_of<command::national_focus_data>(removal[0]).target_state, other);
	EXPECT_EQ(command::payload_of<command::national_focus_data>(removal[0]).focus, dcon::national_focus_id{});
	EXPECT_FALSE(w.window->focus_window->is_visible());
}

TEST(national_focus, at_the_limit_the_overwrite_pick_removes_first_then_sets) {
	focus_world w;
	ASSERT_TRUE(w && w.window && w.window->focus_window);
	ASSERT_FALSE(w.states.empty());
	auto& s = w.s();
	auto& c = s.container;
	auto const n = s.local_player_nation;
	auto const wanted = w.states[0];
	// A new focus, not a replacement: the start's computer player may have placed one there.
	c.state_instance.owner_focus[wanted] = dcon::national_focus_id{};
	auto const f = w.settable_on(wanted);
	ASSERT_TRUE(f);
	// The nation's one focus held by a flashpoint in a foreign state: it is at its limit.
	dcon::state_instance_id held;
	for(uint32_t i = 0; i < c.state_instance_size() && !held; ++i) {
		auto const st = dcon::state_instance_id::from_index(i);
		if(c.state_ownership.nation[st] && c.state_ownership.nation[st] != n)
			held = st;
	}
	ASSERT_TRUE(held);
	c.nation_set_state(n, held);
	ASSERT_GE(nations::national_focuses_in_use(s, n), nations::max_national_focuses(s, n));
	(void)take_posts(s);
	w.open_focus_on(wanted);
	auto* b = w.focus_button(f);
	ASSERT_NE(b, nullptr);
	ASSERT_FALSE(b->disabled);
	b->button_action(s);
	EXPECT_TRUE(take_posts(s).empty());
	auto* overwrite = ui::nf_overwrite_window_of(s);
	ASSERT_NE(overwrite, nullptr);
	EXPECT_TRUE(overwrite->is_visible());
	EXPECT_EQ(overwrite->request.state, wanted);
	EXPECT_EQ(overwrite->request.focus, f);
	// Its lower edge on the button's upper edge.
	auto const at = ui::absolute_position_unmirrored(*b);
	EXPECT_EQ(overwrite->base_data.position_y + overwrite->base_data.size_y, at.y);
	auto* list = dynamic_cast<ui::nf_overwrite_listbox*>(overwrite->find_child_by_name(s, "nf_listbox"));
	ASSERT_NE(list, nullptr);
	// The flashpoint state comes last, with the flashpoint focus's icon.
	ASSERT_FALSE(list->items.empty());
	EXPECT_EQ(list->items.back(), held);
	EXPECT_EQ(ui::overwrite_entry_focus(s, held), s.national_definitions.flashpoint_focus);
	auto* entry = list->rows.front();
	auto* pick = dynamic_cast<ui::button*>(entry->find_child_by_name(s, "background"));
	ASSERT_NE(pick, nullptr);
	pick->button_action(s);
	auto const posts = take_posts(s);
	ASSERT_EQ(posts.size(), 2u);
	auto const first = command::payload_of<command::national_focus_data>(posts[0]);
	auto const second = command::payload_of<command::national_focus_data>(posts[1]);
	EXPECT_EQ(first.target_state, held);
	EXPECT_EQ(first.focus, dcon::national_focus_id{});
	EXPECT_EQ(second.target_state, wanted);
	EXPECT_EQ(second.focus, f);
	EXPECT_FALSE(overwrite->is_visible());
	EXPECT_TRUE(w.window->focus_window->is_visible());
	// Run in that order, the second finds the place the first freed.
	for(auto const& r : posts)
		command::execute_command(s, r);
	EXPECT_EQ(c.nation_get_state(n), dcon::state_instance_id{});
	EXPECT_EQ(c.state_instance.owner_focus[wanted], f);
	// Closing the focus window while the overwrite window is open hides both.
	b->button_action(s);
	w.window->focus_window->set_visible(s, false);
	EXPECT_FALSE(overwrite->is_visible());
}

TEST(national_focus, the_location_list_focus_button_toggles_the_window_and_right_click_removes) {
	focus_world w;
	ASSERT_TRUE(w && w.window && w.window->focus_window);
	auto& s = w.s();
	ui::element* state_row = nullptr;
	for(auto* row : w.window->location_list->rows) {
		if(row->is_visible() && row->content.kind == ui::pop_left_side_data::state) {
			state_row = row;
			break;
		}
	}
	ASSERT_NE(state_row, nullptr);
	auto* st = dynamic_cast<ui::pop_left_side_item*>(state_row);
	auto* focus = dynamic_cast<ui::button*>(st->state_window->find_child_by_name(s, "state_focus"));
	ASSERT_NE(focus, nullptr);
	ASSERT_FALSE(focus->disabled);
	// Frame 0 shows no focus; a focus shows the frame of its icon number - 1 (the first icon's is 0 too).
	auto const picture = test_support::picture_of(s, *focus);
	EXPECT_TRUE(picture.path.ends_with("bramo_focus.dds")) << picture.path;
	auto& c = s.container;
	auto const target = dcon::state_instance_id(st->content.id);
	auto const kept = c.state_instance.owner_focus[target];
	for(auto f : c.national_focus_range()) {
		c.state_instance.owner_focus[target] = f;
		focus->on_update(s);
		EXPECT_EQ(focus->frame, std::max(int32_t(c.national_focus.icon[f]) - 1, 0)) << f.index();
		EXPECT_LT(focus->frame, picture.frames) << f.index();
	}
	c.state_instance.owner_focus[target] = dcon::national_focus_id{};
	focus->on_update(s);
	EXPECT_EQ(focus->frame, 0);
	c.state_instance.owner_focus[target] = kept;
	focus->on_update(s);
	focus->button_action(s);
	EXPECT_TRUE(w.window->focus_window->is_visible());
	EXPECT_EQ(w.window->focus_target, dcon::state_instance_id(st->content.id));
	EXPECT_EQ(w.window->child_at(0), w.window->focus_window);
	focus->button_action(s);
	EXPECT_FALSE(w.window->focus_window->is_visible());
	(void)take_posts(s);
	focus->button_right_action(s);
	auto const posts = take_posts(s);
	ASSERT_EQ(posts.size(), 1u);
	EXPECT_EQ(command::payload_of<command::national_focus_data>(posts[0]).target_state, dcon::state_instance_id(st->content.id));
	EXPECT_EQ(command::payload_of<command::national_focus_data>(posts[0]).focus, dcon::national_focus_id{});
}

} // namespace

} // namespace population_test

namespace population_test {

namespace {

TEST(pop_distributions, six_windows_in_a_grid_with_shares_largest_first) {
	population_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto const& windows = w.window->distribution_windows;
	ASSERT_EQ(windows.size(), 6u);
	// Three fit a row of the 900-wide window; the fourth wraps.
	std::pair<int32_t, int32_t> const at[] = {{250, 310}, {460, 310}, {670, 310}, {250, 415}, {460, 415}, {670, 415}};
	for(size_t i = 0; i < 6; ++i) {
		EXPECT_EQ(windows[i]->base_data.position_x, at[i].first) << i;
		EXPECT_EQ(windows[i]->base_data.position_y, at[i].second) << i;
	}
	auto* types = dynamic_cast<ui::pop_distribution_window<dcon::pop_type_id>*>(windows[0]);
	auto* ideologies = dynamic_cast<ui::pop_distribution_window<dcon::ideology_id>*>(windows[2]);
	ASSERT_TRUE(types && ideologies && types->legend && ideologies->legend);
	auto& c = s.container;
	// Sizes by type: the legend's shares are each type's people over all listed people.
	float people = 0.0f;
	for(auto p : w.listed())
		people += c.pop.size[p];
	auto const& items = types->legend->items;
	ASSERT_FALSE(items.empty());
	float sum = 0.0f;
	for(size_t i = 0; i < items.size(); ++i) {
		float of_type = 0.0f;
		for(auto p : w.listed())
			of_type += c.pop.poptype[p] == items[i].key ? c.pop.size[p] : 0.0f;
		EXPECT_NEAR(items[i].share, of_type / people, 1e-5f);
		if(i > 0) {
			EXPECT_GE(items[i - 1].share, items[i].share);
		}
		sum += items[i].share;
	}
	EXPECT_NEAR(sum, 1.0f, 1e-5f);
	// Support counts each pop once whatever its size.
	std::vector<float> support;
	ui::sum_contributions<dcon::ideology_id>(s, w.listed(), support);
	float expected = 0.0f;
	auto const first = dcon::ideology_id::from_index(0);
	for(auto p : w.listed())
		expected += c.pop.demographics.get(p, demographics::pop_key(s, first));
	ASSERT_FALSE(support.empty());
	EXPECT_FLOAT_EQ(support[0], expected);
	// The chart holds the same totals: w 10 gives a box 40 wide, radius 20, 27 left of its place.
	auto* chart = dynamic_cast<ui::pop_distribution_chart<dcon::pop_type_id>*>(types->find_child_by_name(s, "chart"));
	ASSERT_NE(chart, nullptr);
	EXPECT_EQ(chart->base_data.size_x, 40);
	EXPECT_EQ(chart->base_data.size_y, 40);
	EXPECT_EQ(chart->radius, 20.0f);
	EXPECT_EQ(chart->base_data.position_x, 27 - 27);
	EXPECT_EQ(chart->entries.size(), items.size());

	// No pop listed: every legend and chart empty.
	auto* none = w.child<ui::action_button>("popfilter_deselect_all");
	ASSERT_NE(none, nullptr);
	none->button_action(s);
	EXPECT_TRUE(types->legend->items.empty());
	EXPECT_TRUE(ideologies->legend->items.empty());
	EXPECT_TRUE(chart->entries.empty());
}

TEST(pop_distributions, the_details_panel_charts_its_pops_support) {
	population_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto* panel = open_details_on_first_row(w);
	ASSERT_NE(panel, nullptr);
	ASSERT_EQ(panel->distribution_windows.size(), 2u);
	EXPECT_EQ(panel->distribution_windows[0]->base_data.position_x, 10);
	EXPECT_EQ(panel->distribution_windows[1]->base_data.position_x, 220);
	EXPECT_EQ(panel->distribution_windows[1]->base_data.position_y, 160);
	auto* ideologies = dynamic_cast<ui::pop_distribution_window<dcon::ideology_id>*>(panel->distribution_windows[0]);
	ASSERT_TRUE(ideologies && ideologies->legend);
	auto const p = ui::population_window_details_pop(s);
	for(auto const& e : ideologies->legend->items) {
		float const v = s.container.pop.demographics.get(p, demographics::pop_key(s, e.key));
		EXPECT_GT(v, 0.0f);
	}
}

} // namespace

} // namespace population_test

namespace population_test {

namespace {

// The fixture world with the population window's GUI file replaced by one lacking most definitions,
// with a program that has no stand-in for them either.
struct missing_world {
	test_support::temp_dir folder;
	test_support::assets_without_world_interface assets;
	std::unique_ptr<test_support::window_world> world;
	missing_world() {
		namespace fs = std::filesystem;
		auto const target = folder.path() / "mini_world";
		fs::copy(test_support::data_path("mini_world"), target, fs::copy_options::recursive);
		fs::copy_file(test_support::data_path("population_missing") / "population.gui", target / "interface" / "population.gui",
			fs::copy_options::overwrite_existing);
		world = std::make_unique<test_support::window_world>(target);
	}
};

TEST(population_window, opens_from_a_gui_file_lacking_most_of_its_definitions) {
	missing_world m;
	ASSERT_TRUE(m.world && *m.world);
	auto& w = *m.world;
	auto& s = w.s();
	auto* window = dynamic_cast<ui::population_window*>(w.open(ui::window_id::population));
	ASSERT_NE(window, nullptr);
	EXPECT_TRUE(window->distribution_windows.empty());
	ASSERT_NE(window->pop_list, nullptr);
	EXPECT_FALSE(window->pop_list->items.empty());
	// No filter button definition: no buttons, every type still shown.
	EXPECT_EQ(window->type_filter.size(), size_t(s.container.pop_type_size()));
	ASSERT_NE(window->focus_window, nullptr);
	EXPECT_TRUE(window->focus_window->rows.empty());
	ASSERT_NE(window->details_panel, nullptr);
	EXPECT_TRUE(window->details_panel->promotion_items.empty());
	EXPECT_TRUE(window->details_panel->distribution_windows.empty());
	auto const before = network::state_checksum(s);
	EXPECT_GT(w.hover_subtree(*window), 3);
	// The sort, a row click and the state's focus button work with what is there.
	auto* mil = dynamic_cast<ui::pop_sort_button*>(window->find_child_by_name(s, "sortby_mil_button"));
	ASSERT_NE(mil, nullptr);
	mil->button_action(s);
	EXPECT_EQ(window->sort_key, ui::pop_sort_key::militancy);
	ui::typed_payload request(ui::pop_details_request{window->pop_list->items[0].value, 1});
	(void)window->dispatch_broadcast(s, request);
	EXPECT_TRUE(window->details_panel->is_visible());
	EXPECT_GT(w.hover_subtree(*window), 3);
	EXPECT_TRUE(network::state_checksum(s) == before);
}

} // namespace

} // namespace population_test

namespace population_test {

namespace {

TEST(national_focus, the_overwrite_pair_arrives_whole_and_in_order_when_the_ring_is_full) {
	focus_world w;
	ASSERT_TRUE(w && w.window && w.window->focus_window);
	ASSERT_FALSE(w.states.empty());
	auto& s = w.s();
	auto& c = s.container;
	auto const n = s.local_player_nation;
	auto const wanted = w.states[0];
	// A new focus, not a replacement: the start's computer player may have placed one there.
	c.state_instance.owner_focus[wanted] = dcon::national_focus_id{};
	auto const f = w.settable_on(wanted);
	ASSERT_TRUE(f);
	dcon::state_instance_id held;
	for(uint32_t i = 0; i < c.state_instance_size() && !held; ++i) {
		auto const st = dcon::state_instance_id::from_index(i);
		if(c.state_ownership.nation[st] && c.state_ownership.nation[st] != n)
			held = st;
	}
	ASSERT_TRUE(held);
	c.nation_set_state(n, held);
	(void)take_posts(s);
	w.open_focus_on(wanted);
	auto* b = w.focus_button(f);
	ASSERT_NE(b, nullptr);
	b->button_action(s);
	auto* overwrite = ui::nf_overwrite_window_of(s);
	ASSERT_TRUE(overwrite && overwrite->is_visible());
	auto* list = dynamic_cast<ui::nf_overwrite_listbox*>(overwrite->find_child_by_name(s, "nf_listbox"));
	ASSERT_TRUE(list && !list->rows.empty());
	auto* pick = dynamic_cast<ui::button*>(list->rows.front()->find_child_by_name(s, "background"));
	ASSERT_NE(pick, nullptr);
	// Fill the ring with removals of the wanted state's focus, then pick: the pair waits behind them.
	size_t const filler = sys::command_queue_capacity + 3;
	for(size_t i = 0; i < filler; ++i)
		command::post::set_national_focus(s, n, wanted, dcon::national_focus_id{});
	pick->button_action(s);
	auto const posts = take_posts(s);
	ASSERT_EQ(posts.size(), filler + 2);
	auto const first = command::payload_of<command::national_focus_data>(posts[filler]);
	auto const second = command::payload_of<command::national_focus_data>(posts[filler + 1]);
	EXPECT_EQ(first.target_state, held);
	EXPECT_EQ(first.focus, dcon::national_focus_id{});
	EXPECT_EQ(second.target_state, wanted);
	EXPECT_EQ(second.focus, f);
}

} // namespace

} // namespace population_test

namespace population_test {

namespace {

// The chunks an element's tooltip lays out (glyphs and places), and those of an explanation of its pop.
struct tooltip_lines {
	sys::state& s;
	text::layout_parameters params() {
		text::layout_parameters p;
		p.right = 4000;
		p.bottom = 30000;
		p.font_id = text::name_to_font_id(s, "garamond_14");
		return p;
	}
	std::vector<std::string> of(ui::element& e) {
		text::layout l;
		text::multi_column_layout tooltip(s, l, params(), 10);
		EXPECT_EQ(e.tooltip_kind(s), ui::tooltip_behavior::rebuilt_after_updates);
		e.fill_tooltip(s, 0, 0, tooltip);
		return chunks_text(l);
	}
	std::vector<std::string> of(void (*explain)(sys::state&, text::layout_base&, dcon::pop_id), dcon::pop_id p) {
		text::layout l;
		text::multi_column_layout writer(s, l, params(), 10);
		explain(s, writer, p);
		return chunks_text(l);
	}
	static std::vector<std::string> chunks_text(text::layout const& l) {
		std::vector<std::string> out;
		for(auto const& c : l.chunks) {
			std::string t;
			for(auto const& g : c.glyphs)
				t += std::to_string(g.glyph) + ",";
			out.push_back(std::to_string(int(c.x)) + "/" + std::to_string(c.y) + ":" + t);
		}
		return out;
	}
};

// The row's militancy, consciousness, literacy, culture, religion and growth fields and the details
// panel's movement figures and labels show their pop's change explanations as their tooltips.
TEST(population_window, the_pop_fields_explain_their_pops_changes) {
	population_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto* row = w.window->pop_list->rows[0];
	auto const p = row->content;
	ASSERT_TRUE(p);
	auto* panel = open_details_on_first_row(w);
	ASSERT_NE(panel, nullptr);
	using explanation = void (*)(sys::state&, text::layout_base&, dcon::pop_id);
	struct field {
		ui::element* holder;
		char const* name;
		explanation explain;
	};
	field const fields[] = {
		{row, "pop_mil", &ui::describe_militancy},
		{row, "pop_con", &ui::describe_consciousness},
		{row, "pop_literacy", &ui::describe_literacy},
		{row, "pop_nation", &ui::describe_assimilation},
		{row, "pop_religion", &ui::describe_conversion},
		{row, "growth_indicator", &ui::describe_growth},
		{panel, "growth_indicator", &ui::describe_growth},
		{panel, "internal_migration_label", &ui::describe_migration},
		{panel, "internal_migration_val", &ui::describe_migration},
		{panel, "colonial_migration_val", &ui::describe_colonial_migration},
		{panel, "external_migration_val", &ui::describe_emigration},
		{panel, "promotions_val", &ui::describe_promotion_demotion},
		{panel, "demotions_val", &ui::describe_promotion_demotion},
	};
	tooltip_lines t{s};
	for(auto const& f : fields) {
		auto* e = f.holder->find_child_by_name(s, f.name);
		ASSERT_NE(e, nullptr) << f.name;
		auto const expected = t.of(f.explain, p);
		EXPECT_FALSE(expected.empty()) << f.name;
		EXPECT_EQ(t.of(*e), expected) << f.name;
	}
}

} // namespace

} // namespace population_test

namespace population_test {

namespace {

// A plain reference for the window's order, written apart from the window's flat keys: stable sorts
// with comparisons on the pops' columns, names compared as strings.
int32_t plain_float_order(float a, float b) {
	bool const na = std::isnan(a);
	bool const nb = std::isnan(b);
	if(na || nb)
		return na == nb ? 0 : (na ? 1 : -1);
	return a < b ? -1 : (b < a ? 1 : 0);
}

void plain_sort(sys::state const& s, std::vector<dcon::pop_id>& pops, uint8_t key, bool ascending) {
	auto const& c = s.container;
	auto by_float = [&](auto const& value) {
		std::stable_sort(pops.begin(), pops.end(), [&](dcon::pop_id a, dcon::pop_id b) {
			int32_t const o = plain_float_order(value(a), value(b));
			return o != 0 ? o < 0 : a.index() < b.index();
		});
	};
	auto by_number = [&](auto const& value) {
		std::stable_sort(pops.begin(), pops.end(), [&](dcon::pop_id a, dcon::pop_id b) {
			auto const ka = value(a);
			auto const kb = value(b);
			return ka != kb ? ka < kb : a.index() < b.index();
		});
	};
	// No row before every name.
	auto by_name = [&](auto const& name_of) {
		by_number([&](dcon::pop_id p) {
			auto const k = name_of(p);
			return k ? std::make_pair(1, text::key_to_plain_string(s, k)) : std::make_pair(0, std::string());
		});
	};
	switch(key) {
	case 0: by_float([&](dcon::pop_id p) { return c.pop.size[p]; }); break;
	case 1: by_name([&](dcon::pop_id p) { auto const t = c.pop.poptype[p]; return t ? c.pop_type.name[t] : dcon::text_key{}; }); break;
	case 2: by_name([&](dcon::pop_id p) { auto const t = c.pop.culture[p]; return t ? c.culture.name[t] : dcon::text_key{}; }); break;
	case 3: by_name([&](dcon::pop_id p) { auto const t = c.pop.religion[p]; return t ? c.religion.name[t] : dcon::text_key{}; }); break;
	case 4: by_name([&](dcon::pop_id p) { auto const t = c.pop_get_province(p); return t ? c.province.name[t] : dcon::text_key{}; }); break;
	case 5: by_float([&](dcon::pop_id p) { return c.pop.militancy[p]; }); break;
	case 6: by_float([&](dcon::pop_id p) { return c.pop.consciousness[p]; }); break;
	case 7: by_number([&](dcon::pop_id p) { return c.pop.dominant_ideology[p].value; }); break;
	case 8: by_number([&](dcon::pop_id p) { return c.pop.dominant_issue_option[p].value; }); break;
	case 9: by_float([&](dcon::pop_id p) { return c.pop.employment[p] / c.pop.size[p]; }); break;
	case 10: by_float([&](dcon::pop_id p) { return c.pop.savings[p]; }); break;
	case 11: by_float([&](dcon::pop_id p) { return c.pop.life_needs_satisfaction[p]; }); break;
	case 12: by_float([&](dcon::pop_id p) { return c.pop.everyday_needs_satisfaction[p]; }); break;
	case 13: by_float([&](dcon::pop_id p) { return c.pop.luxury_needs_satisfaction[p]; }); break;
	case 14:
		std::stable_sort(pops.begin(), pops.end(), [&](dcon::pop_id a, dcon::pop_id b) {
			auto const fa = c.pop_get_rebel_faction(a);
			auto const fb = c.pop_get_rebel_faction(b);
			if(fa || fb)
				return fa != fb && (!fb || (fa && fa.index() > fb.index()));
			auto const ma = c.pop_get_movement(a);
			auto const mb = c.pop_get_movement(b);
			if(ma || mb)
				return ma != mb && (!mb || (ma && ma.index() > mb.index()));
			return a.index() > b.index();
		});
		break;
	case 15:
		std::stable_sort(pops.begin(), pops.end(), [&](dcon::pop_id a, dcon::pop_id b) {
			return plain_float_order(demographics::get_monthly_pop_increase(s, b), demographics::get_monthly_pop_increase(s, a)) < 0;
		});
		break;
	case 16: by_float([&](dcon::pop_id p) { return c.pop.literacy[p]; }); break;
	default: return;
	}
	if(!ascending)
		std::reverse(pops.begin(), pops.end());
}

// What the window must show now: a fresh gather and the plain reference's order.
std::vector<dcon::pop_id> fresh_list(sys::state const& s, ui::population_window const& win) {
	std::vector<dcon::pop_id> out;
	win.gather_pop_list(s, out);
	plain_sort(s, out, uint8_t(win.sort_key), win.sort_direction != 0);
	return out;
}

// The window keeps its last order between updates; after each change below its rows must be the
// same as a fresh gather and full sort under the window's current key and direction.
TEST(population_window, kept_order_matches_a_full_sort_as_the_world_changes) {
	population_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto& c = s.container;
	auto* win = w.window;
	// The listed nation's pops, by id (ids move when a pop is removed).
	auto own = [&] { return w.pops_owned_by(s.local_player_nation); };
	ASSERT_FALSE(own().empty());
	auto const province = c.pop_get_province(own().front());
	auto const type = c.pop.poptype[own().front()];
	// More pops in the nation's first province: several of each type and culture, equal sizes.
	for(uint32_t i = 0; i < 16; ++i) {
		auto const p = c.create_pop();
		c.pop.size[p] = float(100 + 10 * (i % 5));
		c.pop.poptype[p] = dcon::pop_type_id::from_index(int32_t(i % c.pop_type_size()));
		c.pop.culture[p] = dcon::culture_id::from_index(int32_t(i % c.culture_size()));
		c.pop.militancy[p] = float(i % 4);
		c.pop_set_province(p, province);
	}
	ASSERT_GE(own().size(), 16u);
	auto nth = [&](uint32_t i) {
		auto const pops = own();
		return pops[i % pops.size()];
	};
	auto set_key = [&](uint8_t key, uint8_t direction) {
		win->sort_key = ui::pop_sort_key(key);
		win->sort_direction = direction;
	};
	struct step {
		char const* what;
		std::function<void()> change;
	};
	step const steps[] = {
		{"first update by size", [&] { set_key(0, 1); }},
		{"nothing changed", [] {}},
		{"one size moved to the front", [&] { c.pop.size[nth(3)] = 0.5f; }},
		{"two sizes equal, tie by id", [&] { c.pop.size[nth(1)] = c.pop.size[nth(2)]; }},
		{"every size reversed", [&] {
			 for(uint32_t i = 0; i < own().size(); ++i)
				 c.pop.size[nth(i)] = 1000.0f - float(i);
		 }},
		{"militancy descending", [&] {
			 set_key(5, 0);
			 for(uint32_t i = 0; i < own().size(); ++i)
				 c.pop.militancy[nth(i)] = float(i % 3);
		 }},
		{"one militancy changed, one no number", [&] {
			 c.pop.militancy[nth(0)] = 2.5f;
			 c.pop.militancy[nth(2)] = std::numeric_limits<float>::quiet_NaN();
		 }},
		{"a pop added with equal militancy", [&] {
			 auto const p = c.create_pop();
			 c.pop.size[p] = 10.0f;
			 c.pop.poptype[p] = type;
			 c.pop.militancy[p] = 1.0f;
			 c.pop_set_province(p, province);
		 }},
		{"a pop removed", [&] { c.delete_pop(nth(1)); }},
		{"a type filtered out", [&] { win->type_filter[size_t(type.index())] = false; }},
		{"the type shown again with a key change", [&] {
			 win->type_filter[size_t(type.index())] = true;
			 c.pop.militancy[nth(4)] = -1.0f;
		 }},
		{"nationality ascending", [&] { set_key(2, 1); }},
		{"size again, nothing else changed", [&] { set_key(0, 1); }},
		// Growth and revolt risk keep the gathered order among equal keys.
		{"growth, every pop of one size", [&] {
			 set_key(15, 1);
			 for(auto p : own())
				 c.pop.size[p] = 100.0f;
		 }},
		{"a pop removed under growth", [&] { c.delete_pop(nth(2)); }},
		{"a pop added under growth", [&] {
			 auto const p = c.create_pop();
			 c.pop.size[p] = 5.0f;
			 c.pop.poptype[p] = type;
			 c.pop_set_province(p, province);
		 }},
		{"a type filtered out under growth", [&] { win->type_filter[size_t(type.index())] = false; }},
		{"the type shown again under growth", [&] { win->type_filter[size_t(type.index())] = true; }},
		// Every growth equal (empty pops grow by nothing): the order is the gathered one. Two pops
		// leave the province and one comes, so the positions kept from the last update are stale.
		{"growth, every pop empty", [&] {
			 for(auto p : own())
				 c.pop.size[p] = 0.0f;
		 }},
		{"two pops removed and one added, every growth equal", [&] {
			 c.pop_set_province(nth(1), dcon::province_id{});
			 c.pop_set_province(nth(3), dcon::province_id{});
			 auto const p = c.create_pop();
			 c.pop.size[p] = 0.0f;
			 c.pop.poptype[p] = type;
			 c.pop_set_province(p, province);
		 }},
		{"revolt risk descending, a pop removed", [&] {
			 set_key(14, 0);
			 c.delete_pop(nth(0));
		 }},
	};
	// The steps change the world directly, so each raises the change count as a day would.
	auto check = [&](char const* what) {
		s.game_state_changed();
		win->dispatch_update(s);
		auto const expected = fresh_list(s, *win);
		ASSERT_GE(expected.size(), 3u) << what;
		EXPECT_EQ(w.listed(), expected) << what << " (key " << int(win->sort_key) << ")";
		std::vector<dcon::pop_id> shared;
		win->gather_pop_list(s, shared);
		ui::sort_pop_list(s, shared, win->sort_key, win->sort_direction != 0);
		EXPECT_EQ(shared, expected) << what << " (key " << int(win->sort_key) << ")";
	};
	for(auto const& st : steps) {
		st.change();
		check(st.what);
	}
	// Every key both ways, twice each so that the kept order is reused, then once more after a
	// pop was removed (the gather order changes, which the growth and revolt keys tie by).
	for(int32_t round = 0; round < 2; ++round) {
		for(uint8_t key = 0; key <= ui::pop_sort_key_count; ++key) {
			for(uint8_t direction = 0; direction < 2; ++direction) {
				set_key(key, direction);
				check("every key");
				check("every key, kept");
			}
		}
		c.delete_pop(nth(0));
	}
}

// The window keeps its gather while the game state's change count stays. A pop moved in from
// another nation directly (which raises nothing) is not listed until a day, a command or a load
// raises the count.
TEST(population_window, a_day_a_command_and_a_load_each_make_the_list_gather_again) {
	focus_world w;
	ASSERT_TRUE(w && w.window && !w.states.empty());
	auto& s = w.s();
	auto& c = s.container;
	auto* win = w.window;
	// Another nation holding pops, to take them from.
	dcon::nation_id other;
	for(auto p : c.pop_range()) {
		auto const owner = c.province_ownership.nation[c.pop_get_province(p)];
		if(owner && owner != s.local_player_nation) {
			other = owner;
			break;
		}
	}
	ASSERT_TRUE(other);
	(void)take_posts(s);
	struct change {
		char const* what;
		std::function<void()> run;
	};
	change const changes[] = {
		{"a day", [&] { sys::single_game_tick(s); }},
		{"a command", [&] {
			 auto const st = w.states.front();
			 auto const f = w.settable_on(st);
			 ASSERT_TRUE(f);
			 command::post::set_national_focus(s, s.local_player_nation, st, f);
			 EXPECT_EQ(command::run_single_player_commands(s), 1u);
			 EXPECT_EQ(c.state_instance.owner_focus[st], f);
		 }},
		{"a load", [&] {
			 std::vector<uint8_t> save;
			 ASSERT_TRUE(sys::make_save_file(s, "pops", 1, save));
			 auto scratch = sys::make_state();
			 ASSERT_TRUE(sys::read_save_file(s, save.data(), save.size(), "pops.bin", *scratch));
		 }},
	};
	for(auto const& ch : changes) {
		win->dispatch_update(s);
		auto const before = w.listed();
		ASSERT_FALSE(before.empty()) << ch.what;
		ASSERT_EQ(before, fresh_list(s, *win)) << ch.what;
		auto const incomer = w.pops_owned_by(other);
		ASSERT_FALSE(incomer.empty()) << ch.what;
		c.pop_set_province(incomer.front(), c.pop_get_province(before.front()));
		win->dispatch_update(s);
		EXPECT_EQ(w.listed(), before) << ch.what << ": gathered again though nothing said the world changed";
		ASSERT_NE(fresh_list(s, *win), before) << ch.what;
		ch.run();
		win->dispatch_update(s);
		EXPECT_EQ(w.listed(), fresh_list(s, *win)) << ch.what;
	}
}

} // namespace

} // namespace population_test

namespace population_test {

namespace {

// The electorate pane on the start date. Belmark votes by wealth: only its 400 clergymen (middle
// strata, vote weight 1) vote, with a third of their issue support on protectionism and a third on
// free trade, so each of its two parties gets 400 / 3 times its ruling factor. Dulmere holds no
// vote and its pane stays empty.
TEST(pop_distributions, the_electorate_pane_shares_the_votes_of_a_voting_nation) {
	population_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto& c = s.container;
	auto const& windows = w.window->distribution_windows;
	ASSERT_EQ(windows.size(), 6u);
	auto* electorate = dynamic_cast<ui::pop_distribution_window<dcon::political_party_id>*>(windows[5]);
	ASSERT_TRUE(electorate && electorate->legend);
	auto* electorate_chart =
		dynamic_cast<ui::pop_distribution_chart<dcon::political_party_id>*>(electorate->find_child_by_name(s, "chart"));
	ASSERT_NE(electorate_chart, nullptr);
	ASSERT_FALSE(w.listed().empty());
	EXPECT_TRUE(electorate->legend->items.empty());
	EXPECT_TRUE(electorate_chart->entries.empty());

	auto const bel = w.nation_of("BEL");
	ASSERT_TRUE(bel);
	ui::typed_payload pick(ui::pop_left_side_data{uint16_t(bel.value), ui::pop_left_side_data::nation});
	(void)w.window->dispatch_broadcast(s, pick);
	ASSERT_EQ(w.listed().size(), 3u);
	auto const ruling = c.nation.ruling_party[bel];
	auto const capital = c.nation.capital[bel];
	ASSERT_TRUE(ruling && capital);
	for(auto p : w.listed()) {
		EXPECT_EQ(c.pop.consciousness[p], 0.0f);
		EXPECT_EQ(c.pop_get_province(p), capital);
	}
	float const r = 1.0f + nations::national_modifier(s, bel, sys::national_mod_offsets::ruling_party_support) +
		provinces::provincial_modifier(s, capital, sys::provincial_mod_offsets::local_ruling_party_support);
	auto const& votes = electorate->legend->items;
	ASSERT_EQ(votes.size(), 2u);
	EXPECT_EQ(votes[0].key, ruling);
	EXPECT_NEAR(votes[0].share, r / (r + 1.0f), 1e-5f);
	EXPECT_NE(votes[1].key, ruling);
	EXPECT_NEAR(votes[1].share, 1.0f / (r + 1.0f), 1e-5f);
	EXPECT_EQ(electorate_chart->entries.size(), 2u);
	std::vector<float> totals;
	ui::sum_contributions<dcon::political_party_id>(s, w.listed(), totals);
	EXPECT_NEAR(totals[size_t(votes[1].key.index())], 400.0f / 3.0f, 1e-2f);
}

} // namespace

} // namespace population_test

// The technology window on the fixture world: its tabs, groups and entries, the research queue and
// the start it posts, the selected technology's panel and the invention list.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "commands/commands.hpp"
#include "commands/economy.hpp"
#include "gamerules/culture/research.hpp"
#include "gui/frame/game_updates.hpp"
#include "descriptions/conditions/value_modifiers.hpp"
#include "descriptions/explanations/invention_texts.hpp"
#include "gui/framework/interface_state.hpp"
#include "gui/windows/technology/technology_window.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "tests/support/all_of.hpp"
#include "tests/support/glyph_text.hpp"
#include "tests/support/read_tooltip.hpp"
#include "text/fonts.hpp"
#include "text/names.hpp"
#include "tests/support/window_world.hpp"
#include "text/formats.hpp"
#include "text/layout.hpp"
#include "text/localisation.hpp"

namespace windows_technology_test {

namespace {

struct tech_world : test_support::window_world {
	dcon::nation_id n;
	dcon::technology_id line_drill, field_signals, guild_ledgers;
	dcon::invention_id percussion_caps, signal_flags, ledger_clerks;

	tech_world() {
		if(!*this)
			return;
		// The fixture's texts, read from its folder (the roots are relative to it).
		{
			test_support::in_folder const here(test_support::data_path("mini_world"));
			text::load_game_localisation(s(), text::content_localisation_folders(s()), text::localisation_column("en-US"));
		}
		auto& c = s().container;
		n = s().local_player_nation;
		for(auto t : c.technology_range()) {
			if(c.technology.name[t] == s().find_key("line_drill"))
				line_drill = t;
			if(c.technology.name[t] == s().find_key("field_signals"))
				field_signals = t;
			if(c.technology.name[t] == s().find_key("guild_ledgers"))
				guild_ledgers = t;
		}
		for(auto i : c.invention_range()) {
			if(c.invention.name[i] == s().find_key("percussion_caps"))
				percussion_caps = i;
			if(c.invention.name[i] == s().find_key("signal_flags"))
				signal_flags = i;
			if(c.invention.name[i] == s().find_key("ledger_clerks"))
				ledger_clerks = i;
		}
		// The player knows line drill and guild ledgers; field signals' year has not come.
		c.nation.is_civilized.set(n, true);
		c.nation.current_research[n] = dcon::technology_id{};
		c.nation.active_technologies.set(n, line_drill, true);
		c.nation.active_technologies.set(n, field_signals, false);
		c.nation.active_technologies.set(n, guild_ledgers, true);
	}
	ui::technology_window* window() {
		return dynamic_cast<ui::technology_window*>(open(ui::window_id::technology));
	}
	// Every post waiting from the interface, taken.
	std::vector<command::command_record> posts() {
		std::vector<command::command_record> out;
		(void)command::take_interface_posts(s(), [&](command::command_record const& r) { out.push_back(r); });
		return out;
	}
	void refresh() {
		s().ui_refresh_requested.store(1);
		ui::update_ui_from_game(s());
	}
};

using test_support::all_of;

// The same among the shown elements only.
template<typename T>
std::vector<T*> shown_of(ui::element& e) {
	std::vector<T*> out;
	if(!e.is_visible())
		return out;
	if(auto* t = dynamic_cast<T*>(&e))
		out.push_back(t);
	for(int32_t i = 0; auto* child = e.child_at(i); ++i) {
		auto more = shown_of<T>(*child);
		out.insert(out.end(), more.begin(), more.end());
	}
	return out;
}

ui::technology_folder_window* tab_of(ui::element& w, culture::tech_category c) {
	for(auto* tab : all_of<ui::technology_folder_window>(w))
		if(tab->category == c)
			return tab;
	return nullptr;
}

ui::technology_entry_window* entry_of(ui::element& w, dcon::technology_id t) {
	for(auto* e : all_of<ui::technology_entry_window>(w))
		if(e->technology == t)
			return e;
	return nullptr;
}

// The colours of a tooltip's chunks, each run of one colour once.
std::vector<text::text_colour> tooltip_colours(sys::state& s, ui::element& e) {
	text::layout l;
	text::layout_parameters p;
	p.right = 600;
	p.bottom = 1000;
	text::multi_column_layout writer(s, l, p, 10);
	e.fill_tooltip(s, 0, 0, writer);
	std::vector<text::text_colour> out;
	for(auto const& chunk : l.chunks)
		if(out.empty() || out.back() != chunk.colour)
			out.push_back(chunk.colour);
	return out;
}

TEST(technology_window, opens_on_the_army_tab_with_one_column_per_folder) {
	tech_world w;
	ASSERT_TRUE(w);
	ASSERT_TRUE(w.line_drill && w.field_signals && w.guild_ledgers);
	auto* window = w.window();
	ASSERT_NE(window, nullptr);
	EXPECT_EQ(window->shown_category, culture::tech_category::army);
	EXPECT_FALSE(window->selected);
	EXPECT_EQ(window->sort_order, ui::invention_order::by_type);

	auto const tabs = all_of<ui::technology_folder_window>(*window);
	ASSERT_EQ(tabs.size(), 5u);
	// Side by side from the first tab's place, in category order.
	std::vector<int32_t> xs;
	for(auto* tab : tabs)
		xs.push_back(tab->base_data.position_x + int32_t(tab->category) * 1000);
	std::sort(xs.begin(), xs.end());
	for(size_t i = 0; i < xs.size(); ++i)
		EXPECT_EQ(xs[i], int32_t(i) * 1000 + 20 + int32_t(i) * 170) << i;
	for(auto* tab : tabs) {
		// The nation knows line drill (army) and guild ledgers (commerce).
		int32_t const c = int32_t(tab->category);
		std::string const counts = c == 0 ? "1/2" : c == 2 ? "1/1" : "0/0";
		EXPECT_EQ(tab->discovered->text, counts) << c;
		EXPECT_FLOAT_EQ(tab->progress->progress, c == 0 ? 0.5f : c == 2 ? 1.0f : 0.0f) << c;
		EXPECT_EQ(tab->icon->frame, c);
	}

	// The army folder's two technologies stand one below the other under its heading.
	auto* drill = entry_of(*window, w.line_drill);
	auto* signals = entry_of(*window, w.field_signals);
	auto* ledgers = entry_of(*window, w.guild_ledgers);
	ASSERT_TRUE(drill && signals && ledgers);
	EXPECT_EQ(drill->base_data.position_x, 20);
	EXPECT_EQ(drill->base_data.position_y, 140 + 28);
	EXPECT_EQ(signals->base_data.position_y, 140 + 28 + 26);
	EXPECT_TRUE(drill->is_visible() && signals->is_visible());
	EXPECT_FALSE(ledgers->is_visible());
	auto const groups = all_of<ui::technology_group_window>(*window);
	ASSERT_EQ(groups.size(), 2u);
	for(auto* g : groups) {
		EXPECT_EQ(g->is_visible(), g->category == culture::tech_category::army);
		EXPECT_EQ(g->group_name->text, g->category == culture::tech_category::army ? "Doctrine" : "Trade");
	}

	// The commerce tab shows the commerce column only; the army tab again brings it back.
	auto* army = tab_of(*window, culture::tech_category::army);
	auto* commerce = tab_of(*window, culture::tech_category::commerce);
	commerce->button->button_action(w.s());
	EXPECT_EQ(window->shown_category, culture::tech_category::commerce);
	EXPECT_TRUE(ledgers->is_visible());
	EXPECT_FALSE(drill->is_visible() || signals->is_visible());
	EXPECT_TRUE(commerce->button->is_active(w.s()));
	EXPECT_FALSE(army->button->is_active(w.s()));
	army->button->button_action(w.s());
	EXPECT_TRUE(drill->is_visible() && !ledgers->is_visible());

	// Hidden and opened again, it keeps its tab, selection and order.
	commerce->button->button_action(w.s());
	window->sort_order = ui::invention_order::by_chance;
	ui::hide_group(w.s(), ui::window_group::topbar);
	EXPECT_FALSE(window->is_visible());
	EXPECT_EQ(w.window(), window);
	EXPECT_EQ(window->shown_category, culture::tech_category::commerce);
	EXPECT_EQ(window->sort_order, ui::invention_order::by_chance);
}

TEST(technology_window, the_folder_tooltip_colours_each_technology_by_its_state) {
	tech_world w;
	ASSERT_TRUE(w);
	auto* window = w.window();
	ASSERT_NE(window, nullptr);
	auto* army = tab_of(*window, culture::tech_category::army);
	ASSERT_NE(army, nullptr);
	using tc = text::text_colour;
	// Known, then not yet startable (its year has not come).
	EXPECT_EQ(tooltip_colours(w.s(), *army->button), (std::vector<tc>{tc::green, tc::grey}));
	w.s().container.technology.year[w.field_signals] = 1830;
	EXPECT_EQ(tooltip_colours(w.s(), *army->button), (std::vector<tc>{tc::green, tc::red}));
	w.s().container.nation.current_research[w.n] = w.field_signals;
	EXPECT_EQ(tooltip_colours(w.s(), *army->button), (std::vector<tc>{tc::green, tc::blue}));
}

TEST(technology_window, entries_show_the_research_state_and_queue_by_shift_click) {
	tech_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	auto* window = w.window();
	ASSERT_NE(window, nullptr);
	auto* drill = entry_of(*window, w.line_drill);
	auto* signals = entry_of(*window, w.field_signals);
	ASSERT_TRUE(drill && signals && drill->button && signals->button);

	struct row {
		int16_t year;
		bool researching;
		int32_t drill_frame;
		int32_t signals_frame;
	};
	row const rows[] = {
		{1845, false, 1, 3}, // known; too early to start
		{1830, false, 1, 2}, // can be started
		{1830, true, 1, 0},  // being researched
	};
	for(auto const& r : rows) {
		c.technology.year[w.field_signals] = r.year;
		c.nation.current_research[w.n] = r.researching ? w.field_signals : dcon::technology_id{};
		window->dispatch_update(w.s());
		EXPECT_EQ(drill->button->frame, r.drill_frame) << r.year << r.researching;
		EXPECT_EQ(signals->button->frame, r.signals_frame) << r.year << r.researching;
	}
	c.nation.current_research[w.n] = dcon::technology_id{};

	auto& queue = ui::window_records_of(w.s()).research_queue;
	auto name_of = [&](ui::technology_entry_window* e) {
		auto texts = all_of<ui::technology_entry_name_text>(*e);
		return texts.empty() ? std::string() : texts[0]->text;
	};
	// A known technology is never queued; the others go to the back, and again to the back.
	drill->button->button_shift_action(w.s());
	EXPECT_TRUE(queue.empty());
	signals->button->button_shift_action(w.s());
	queue.insert(queue.begin(), w.guild_ledgers); // as if queued earlier
	signals->button->button_shift_action(w.s());
	EXPECT_EQ(queue, (std::vector<dcon::technology_id>{w.guild_ledgers, w.field_signals}));
	EXPECT_EQ(name_of(signals), "(2) Field Signals");
	EXPECT_EQ(name_of(drill), "Line Drill");

	// A right click takes it out and asks for a refresh; on one that is not queued it does nothing.
	w.s().ui_refresh_requested.store(0);
	drill->button->button_right_action(w.s());
	EXPECT_EQ(w.s().ui_refresh_requested.load(), 0);
	signals->button->button_right_action(w.s());
	EXPECT_EQ(queue, (std::vector<dcon::technology_id>{w.guild_ledgers}));
	EXPECT_EQ(w.s().ui_refresh_requested.load(), 1);

	// A click selects the technology for the panel.
	signals->button->button_action(w.s());
	EXPECT_EQ(window->selected, w.field_signals);
}

// The queue posts a start, and a refresh before that start has run posts nothing more: otherwise the
// second start would replace the first, which has already left the queue.
TEST(technology_window, the_research_queue_waits_for_the_start_it_posted) {
	tech_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	c.technology.year[w.field_signals] = 1830;
	c.nation.active_technologies.set(w.n, w.guild_ledgers, false);
	auto& queue = ui::window_records_of(w.s()).research_queue;
	queue = {w.field_signals, w.guild_ledgers};
	(void)w.posts();

	w.refresh();
	auto first = w.posts();
	ASSERT_EQ(first.size(), 1u);
	EXPECT_EQ(first[0].type, uint8_t(command::command_type::start_research));
	EXPECT_EQ(first[0].source, w.n);
	EXPECT_EQ(command::payload_of<command::start_research_data>(first[0]).technology, w.field_signals);
	EXPECT_EQ(queue, (std::vector<dcon::technology_id>{w.guild_ledgers}));

	w.refresh(); // the interface's own refresh, before the game ran the start
	EXPECT_TRUE(w.posts().empty());
	EXPECT_EQ(queue.size(), 1u);

	command::execute_command(w.s(), first[0]);
	EXPECT_EQ(c.nation.current_research[w.n], w.field_signals);
	w.refresh(); // research running: the queue waits
	EXPECT_TRUE(w.posts().empty());

	// The research completes; the next one starts.
	c.nation.current_research[w.n] = dcon::technology_id{};
	c.nation.active_technologies.set(w.n, w.field_signals, true);
	w.refresh();
	auto second = w.posts();
	ASSERT_EQ(second.size(), 1u);
	EXPECT_EQ(command::payload_of<command::start_research_data>(second[0]).technology, w.guild_ledgers);
	EXPECT_TRUE(queue.empty());

	// A start the game refused holds the queue only for the day it was posted.
	queue = {w.field_signals};
	c.nation.active_technologies.set(w.n, w.field_signals, false);
	w.refresh();
	EXPECT_TRUE(w.posts().empty()); // the refused start still waits today
	w.s().current_date = sys::date(w.s().current_date.value + 1);
	w.refresh();
	EXPECT_EQ(w.posts().size(), 1u);
}

TEST(technology_window, the_panel_shows_the_selection_and_its_button_posts_the_start) {
	tech_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	auto* window = w.window();
	ASSERT_NE(window, nullptr);
	ASSERT_NE(window->panel, nullptr);
	auto* cost = all_of<ui::technology_cost_text>(*window->panel).at(0);
	auto* year = all_of<ui::technology_year_text>(*window->panel).at(0);
	auto* start = dynamic_cast<ui::action_button*>(window->panel->find_child_by_name(w.s(), "start"));
	ASSERT_NE(start, nullptr);
	auto* possible = all_of<ui::technology_possible_inventions>(*window->panel).at(0);
	EXPECT_EQ(cost->text, ""); // nothing selected
	EXPECT_TRUE(start->disabled);
	EXPECT_TRUE(possible->items.empty());

	c.technology.year[w.field_signals] = 1830;
	c.technology.cost[w.field_signals] = 5400;
	(void)w.posts();
	{
		ui::typed_payload selection(ui::technology_selection{w.field_signals});
		(void)window->dispatch_broadcast(w.s(), selection);
	}
	EXPECT_EQ(window->selected, w.field_signals);
	EXPECT_EQ(year->text, "1830");
	// Six years old in a span of 150: 5400 x 144 / 150.
	ASSERT_EQ(w.s().ui_date.to_ymd(w.s().start_date).year, 1836);
	ASSERT_EQ(w.s().defines.tech_year_span, 150.0f);
	EXPECT_EQ(cost->text, "5184");
	EXPECT_FALSE(start->disabled);
	EXPECT_EQ(possible->items, (std::vector<dcon::invention_id>{w.signal_flags}));
	auto* bulb = shown_of<ui::invention_bulb_icon>(*possible).at(0);
	EXPECT_EQ(bulb->frame, 0); // the technology is not known yet

	start->button_action(w.s());
	auto posted = w.posts();
	ASSERT_EQ(posted.size(), 1u);
	EXPECT_EQ(posted[0].type, uint8_t(command::command_type::start_research));
	EXPECT_EQ(posted[0].source, w.n);
	EXPECT_EQ(command::payload_of<command::start_research_data>(posted[0]).technology, w.field_signals);

	// A known technology: the button is off and its inventions' bulbs are lit.
	{
		ui::typed_payload selection(ui::technology_selection{w.line_drill});
		(void)window->dispatch_broadcast(w.s(), selection);
	}
	EXPECT_TRUE(start->disabled);
	ASSERT_EQ(possible->items, (std::vector<dcon::invention_id>{w.percussion_caps}));
	c.nation.active_inventions.set(w.n, w.percussion_caps, false);
	window->panel->dispatch_update(w.s());
	EXPECT_EQ(shown_of<ui::invention_bulb_icon>(*possible).at(0)->frame, 2);
	c.nation.active_inventions.set(w.n, w.percussion_caps, true);
	window->panel->dispatch_update(w.s());
	EXPECT_EQ(shown_of<ui::invention_bulb_icon>(*possible).at(0)->frame, 1);
}

// The start button's tooltip names each condition of research with its mark: a technology being
// researched, one researched and one of a later year each say what keeps the button off.
TEST(technology_window, the_start_tooltip_names_the_unmet_condition) {
	tech_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	auto* window = w.window();
	ASSERT_NE(window, nullptr);
	ASSERT_NE(window->panel, nullptr);
	auto* start = dynamic_cast<ui::action_button*>(window->panel->find_child_by_name(w.s(), "start"));
	ASSERT_NE(start, nullptr);
	ASSERT_EQ(c.technology.year[w.field_signals], 1845);
	auto select = [&](dcon::technology_id t) {
		ui::typed_payload selection(ui::technology_selection{t});
		(void)window->dispatch_broadcast(w.s(), selection);
		window->panel->dispatch_update(w.s());
	};
	struct case_row {
		char const* name;
		dcon::technology_id selected;
		uint16_t year;
		dcon::technology_id researching;
		bool disabled;
		std::string expected;
	};
	std::string const signals_after = " [met] The nation is civilised ";
	case_row const cases[] = {
		{"of a later year", w.field_signals, 1845, {}, true,
			"[met] Not researched yet [met] Not being researched now" + signals_after +
				"[unmet] The year 1845 reached [met] Line Drill researched before it"},
		{"being researched", w.field_signals, 1830, w.field_signals, true,
			"[met] Not researched yet [unmet] Not being researched now" + signals_after +
				"[met] The year 1830 reached [met] Line Drill researched before it"},
		{"open to research", w.field_signals, 1830, {}, false,
			"[met] Not researched yet [met] Not being researched now" + signals_after +
				"[met] The year 1830 reached [met] Line Drill researched before it"},
	};
	for(auto const& k : cases) {
		c.technology.year[k.selected] = k.year;
		c.nation.current_research[w.n] = k.researching;
		select(k.selected);
		EXPECT_EQ(start->disabled, k.disabled) << k.name;
		EXPECT_EQ(test_support::marked_tooltip(w.s(), *start), k.expected) << k.name;
	}
	// A researched one: its first line is the one not met.
	c.nation.current_research[w.n] = dcon::technology_id{};
	select(w.line_drill);
	EXPECT_TRUE(start->disabled);
	EXPECT_EQ(test_support::marked_tooltip(w.s(), *start).rfind("[unmet] Not researched yet [met] Not being researched now", 0), 0u)
		<< test_support::marked_tooltip(w.s(), *start);
}

TEST(technology_window, the_panel_and_the_invention_names_describe_their_effects) {
	tech_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* window = w.window();
	ASSERT_TRUE(window && window->panel);
	auto* effect = all_of<ui::technology_effect_text>(*window->panel).at(0);
	ASSERT_NE(effect->text_area, nullptr);
	auto text_of = [&](text::layout const& l) {
		auto const font = ui::definition_font(effect->text_area->base_data);
		test_support::glyph_text glyphs;
		std::string out;
		for(auto const& c : l.chunks)
			out += glyphs.of(c, s, font);
		return out;
	};
	EXPECT_TRUE(effect->text_area->text_layout.chunks.empty()); // nothing selected
	{
		ui::typed_payload selection(ui::technology_selection{w.field_signals});
		(void)window->dispatch_broadcast(s, selection);
	}
	// The technology's text names the invention it makes possible.
	auto const invention = text::key_to_plain_string(s, s.container.invention.name[w.signal_flags]);
	ASSERT_FALSE(invention.empty());
	EXPECT_NE(text_of(effect->text_area->text_layout).find(invention), std::string::npos);

	// The invention's name tooltip goes on past its name and description with its effects.
	auto* possible = all_of<ui::technology_possible_inventions>(*window->panel).at(0);
	auto* name = shown_of<ui::invention_name_text>(*possible).at(0);
	text::layout with;
	text::layout_parameters p;
	p.right = 600;
	p.bottom = 2000;
	text::multi_column_layout writer(s, with, p, 10);
	name->fill_tooltip(s, 0, 0, writer);
	text::layout alone;
	text::multi_column_layout writer2(s, alone, p, 10);
	ui::invention_description(s, writer2, w.signal_flags, 0);
	ASSERT_FALSE(alone.chunks.empty()) << "the fixture's invention does something";
	EXPECT_NE(text_of(with).find(text_of(alone)), std::string::npos);
}

TEST(technology_window, the_cost_is_cut_to_a_whole_number_and_a_non_number_shows_no_garbage) {
	struct row {
		float cost;
		int32_t shown;
	};
	row const rows[] = {
		{1234.9f, 1234},
		{-0.5f, 0},
		{std::numeric_limits<float>::quiet_NaN(), 0},
		{std::numeric_limits<float>::infinity(), INT32_MAX},
		{-std::numeric_limits<float>::infinity(), INT32_MIN},
	};
	for(auto const& r : rows)
		EXPECT_EQ(ui::whole_technology_cost(r.cost), r.shown) << r.cost;
}

// The shown cost is the whole number of base x (1 / (1 + research bonus)) x (1 - age / span), cut
// toward zero: a product a float step below its whole number shows that number. The tooltip's base
// value is written as plain digits.
TEST(technology_window, the_cost_shows_the_whole_number_of_its_product) {
	tech_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto* window = w.window();
	ASSERT_TRUE(window && window->panel);
	auto* cost = all_of<ui::technology_cost_text>(*window->panel).at(0);
	int32_t const now = s.ui_date.to_ymd(s.start_date).year;
	s.defines.tech_year_span = 150.0f;
	// No overlord's knowledge makes it cheaper.
	if(auto const overlord = c.overlord.ruler[w.n])
		c.nation.active_technologies.set(overlord, w.field_signals, false);
	struct row {
		uint32_t base;
		int32_t age; // years since the technology's year
		float bonus; // the research bonus of its category
		char const* shown;
		char const* base_shown;
	};
	row const rows[] = {
		{2200, 0, 0.1f, "2000", "2200"}, // 2200 / 1.1
		{1100, 0, 0.1f, "1000", "1100"},
		{2100, 14, 0.0f, "1904", "2100"}, // 2100 x 136 / 150
		{5400, 6, 0.0f, "5184", "5400"},  // 5400 x 144 / 150
		{1000, 1, 0.0f, "993", "1000"},   // 993.33 cut
		{1500, -3, 0.5f, "1000", "1500"}, // not yet of age: no reduction
	};
	using o = sys::national_mod_offsets;
	for(auto const& r : rows) {
		for(auto slot : {o::army_tech_research_bonus, o::navy_tech_research_bonus, o::commerce_tech_research_bonus,
					o::culture_tech_research_bonus, o::industry_tech_research_bonus, o::military_theory_tech_research_bonus,
					o::population_tech_research_bonus, o::diplomacy_tech_research_bonus, o::flavor_tech_research_bonus})
			c.nation.modifier_values.get(w.n, dcon::national_modifier_value_key(uint8_t(slot))) = r.bonus;
		c.technology.cost[w.field_signals] = r.base;
		c.technology.year[w.field_signals] = uint16_t(now - r.age);
		ui::typed_payload selection(ui::technology_selection{w.field_signals});
		(void)window->dispatch_broadcast(s, selection);
		window->panel->dispatch_update(s);
		EXPECT_EQ(cost->text, r.shown) << r.base << " at age " << r.age << " with " << r.bonus;
		auto const tip = test_support::read_tooltip(s, *cost);
		EXPECT_NE(tip.find(r.base_shown), std::string::npos) << tip;
		EXPECT_EQ(tip.find(','), std::string::npos) << tip;
	}
}

TEST(technology_window, inventions_within_reach_in_each_order) {
	tech_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	ASSERT_TRUE(w.percussion_caps && w.signal_flags && w.ledger_clerks);
	for(auto i : c.invention_range())
		c.nation.active_inventions.set(w.n, i, false);
	c.nation.active_technologies.set(w.n, w.field_signals, true);
	using ids = std::vector<dcon::invention_id>;
	ids all{w.percussion_caps, w.signal_flags, w.ledger_clerks};
	for(auto i : all)
		EXPECT_TRUE(ui::invention_within_reach(w.s(), w.n, i));

	struct row {
		ui::invention_order order;
		ids expected;
	};
	// Names: "Ledger Clerks", "Percussion Caps", "signal flags" (lower case after upper case).
	// Types: army, army, commerce. Chances: 3 (doubled from 1840), 1, 2.
	row const rows[] = {
		{ui::invention_order::by_name, {w.ledger_clerks, w.percussion_caps, w.signal_flags}},
		{ui::invention_order::by_type, {w.percussion_caps, w.signal_flags, w.ledger_clerks}},
		{ui::invention_order::by_chance, {w.percussion_caps, w.ledger_clerks, w.signal_flags}},
		{ui::invention_order(7), {w.ledger_clerks, w.signal_flags, w.percussion_caps}},
	};
	for(auto const& r : rows) {
		ids items{w.ledger_clerks, w.signal_flags, w.percussion_caps};
		ui::sort_inventions(w.s(), w.n, items, r.order);
		EXPECT_EQ(items, r.expected) << int(r.order);
	}

	// The list in the window follows the sort buttons; a discovered invention leaves it.
	auto* window = w.window();
	ASSERT_NE(window, nullptr);
	auto* list = all_of<ui::invention_list>(*window).at(0);
	EXPECT_EQ(list->items, rows[1].expected);
	for(auto* b : all_of<ui::technology_sort_button>(*window))
		if(b->order == ui::invention_order::by_name)
			b->button_action(w.s());
	EXPECT_EQ(window->sort_order, ui::invention_order::by_name);
	EXPECT_EQ(list->items, rows[0].expected);
	c.nation.active_inventions.set(w.n, w.ledger_clerks, true);
	window->dispatch_update(w.s());
	EXPECT_EQ(list->items, (ids{w.percussion_caps, w.signal_flags}));
	auto const chances = all_of<ui::invention_chance_text>(*list);
	ASSERT_FALSE(chances.empty());

	// An invention without a condition is within reach, as the monthly rolls treat it.
	c.invention.limit[w.signal_flags] = dcon::trigger_key{};
	c.nation.active_technologies.set(w.n, w.field_signals, false);
	EXPECT_TRUE(ui::invention_within_reach(w.s(), w.n, w.signal_flags));
	EXPECT_FALSE(ui::invention_within_reach(w.s(), w.n, w.ledger_clerks)); // discovered
}

TEST(technology_window, chance_texts_follow_the_percentage_format) {
	tech_world w;
	ASSERT_TRUE(w);
	// 3, doubled after 1840; the fixture starts in 1836.
	EXPECT_FLOAT_EQ(ui::invention_chance(w.s(), w.n, w.percussion_caps), 3.0f);
	EXPECT_EQ(text::format_percentage(ui::invention_chance(w.s(), w.n, w.percussion_caps) / 100.0f, 0), "3%");
}

TEST(technology_window, the_chance_tooltip_lists_the_sum_of_the_chance_under_its_heading) {
	tech_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	for(auto i : c.invention_range())
		c.nation.active_inventions.set(w.n, i, false);
	c.nation.active_technologies.set(w.n, w.field_signals, true);
	auto* window = w.window();
	ASSERT_NE(window, nullptr);
	ui::invention_chance_text* caps = nullptr;
	for(auto* t : all_of<ui::invention_chance_text>(*all_of<ui::invention_list>(*window).at(0)))
		if(t->text == "3%")
			caps = t;
	ASSERT_NE(caps, nullptr);
	text::layout_parameters p;
	p.right = 600;
	p.bottom = 2000;
	text::layout tooltip;
	text::multi_column_layout writer(s, tooltip, p, 10);
	caps->fill_tooltip(s, 0, 0, writer);
	text::layout alone;
	text::multi_column_layout writer2(s, alone, p, 10);
	auto const slot = int32_t(w.n.index());
	ui::additive_value_modifier_description(s, writer2, c.invention.chance[w.percussion_caps], slot, slot, -1);
	auto const font = p.font_id;
	test_support::glyph_text glyphs;
	auto const plain = [&](text::layout const& l) {
		std::string out;
		for(auto const& ch : l.chunks)
			out += glyphs.of(ch, s, font);
		return out;
	};
	auto const all = plain(tooltip);
	auto const lines = plain(alone);
	auto const heading = text::key_name_to_plain_string(s, "bramo_invention_chance");
	ASSERT_FALSE(lines.empty());
	EXPECT_EQ(all.rfind(heading, 0), 0u) << all;
	EXPECT_NE(all.find(lines, heading.size()), std::string::npos) << all;
	EXPECT_NE(lines.find("sum"), std::string::npos) << lines;
}

TEST(technology_window, opens_without_the_layout_definitions_it_lacks) {
	tech_world w;
	ASSERT_TRUE(w);
	auto& defs = w.s().ui_data.defs_by_name;
	for(auto const* name : {"folder_window", "tech_window"})
		defs.erase(w.s().find_key(name));
	auto* window = w.window();
	ASSERT_NE(window, nullptr);
	EXPECT_TRUE(window->is_visible());
	EXPECT_TRUE(all_of<ui::technology_folder_window>(*window).empty());
	EXPECT_TRUE(all_of<ui::technology_entry_window>(*window).empty());
	EXPECT_EQ(all_of<ui::technology_group_window>(*window).size(), 2u);
	EXPECT_GT(w.hover_subtree(*window), 1);
}

} // namespace

} // namespace windows_technology_test

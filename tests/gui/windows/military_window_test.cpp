// The military window on the fixture world: mobilisation figures and controls, the national values,
// the leader list's orders and recruit buttons, and the army and navy lists with their build buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/commands.hpp"
#include "commands/units.hpp"
#include "core/definitions/game_definitions.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/military/military_window.hpp"
#include "gui/framework/window_registry.hpp"
#include "network/save_stream.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "gamerules/military/units.hpp"
#include "tests/support/window_world.hpp"
#include "text/formats.hpp"

namespace military_window_test {

namespace {

using nmod = sys::national_mod_offsets;
using ui::window_id;

// Builds on the shared window world with a fixed player nation and helpers that write straight
// into the game's container. Nothing made here passes through a command, so a test that changes
// data after a window is open must run an update before it reads the texts.
struct military_world : test_support::window_world {
	dcon::nation_id player = dcon::nation_id(uint16_t(1));

	military_world() {
		// Without a loaded state there is nothing to fill in. Each test opens with ASSERT_TRUE(w),
		// which stops it before it touches s().
		if(!state)
			return;
		auto& c = s().container;
		// modifier() hands out a reference into this table by key, so every national modifier
		// needs its slot before a test writes one. The table is only ever widened here, not cut.
		if(c.nation.modifier_values.key_count() < sys::national_mod_offset_count)
			c.nation.modifier_values.set_key_count(sys::national_mod_offset_count);
		// Fixed texts for the keys whose captions the tests compare, so that the expected strings
		// do not hang on the fixture's own localisation.
		for(auto const& [key, text] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
				{"mobilize", "Mobilise"}, {"demobilize", "Demobilise"}, {"military_autocreate", "Admirals are recruited"},
				{"military_autocreate_2", "Generals are recruited"}, {"military_build_army_label", "Build army"}})
			s().set_localised_text(s().add_key_utf8(key), s().add_locale_data_utf8(text));
		// The pops of the fixture raise nothing: each test makes the ones it counts.
		for(auto pop : c.pop_range())
			c.pop.is_primary_or_accepted_culture.set(pop, false);
	}
	// Returns the stored value itself, so a test sets a modifier by assignment. Nothing here
	// recomputes modifiers, and the assigned number is what the window's figures read.
	float& modifier(nmod m) {
		return s().container.nation.modifier_values.get(player, dcon::national_modifier_value_key(uint8_t(m)));
	}
	// The first province the player owns, or an invalid id if it owns none.
	dcon::province_id home() {
		auto& c = s().container;
		for(auto p : c.province_ownership_of_nation(player))
			return dcon::province_id(p);
		return {};
	}
	// A pop that mobilisation may raise: a poor, accepted pop of neither the soldiers nor the slaves.
	dcon::pop_id mobilisable_pop(float size) {
		auto& c = s().container;
		dcon::pop_type_id type;
		// Stops at the first type that fits, by index. If no type fits, the pop is made with an
		// invalid type.
		for(uint32_t i = 0; i < c.pop_type_size() && !type; ++i) {
			auto const t = dcon::pop_type_id::from_index(int32_t(i));
			if(c.pop_type.strata[t] == 0 && t != s().culture_definitions.soldiers && t != s().culture_definitions.slaves)
				type = t;
		}
		// The pop has no province yet. A test that wants it counted among a province's pops must
		// place it there with pop_set_province.
		auto const pop = c.create_pop();
		c.pop.poptype[pop] = type;
		c.pop.size[pop] = size;
		c.pop.is_primary_or_accepted_culture.set(pop, true);
		return pop;
	}
	// Makes an army of full-strength regiments standing in the player's home province. With a
	// source, all its regiments are tied to that one pop; without one they have no pop at all.
	dcon::army_id army(int32_t regiments, dcon::pop_id source = {}) {
		auto& c = s().container;
		auto const a = c.create_army();
		c.army_control_set_controller(a, player);
		c.army_set_location(a, home());
		for(int32_t i = 0; i < regiments; ++i) {
			auto const r = c.create_regiment();
			c.regiment.strength[r] = 1.0f;
			c.regiment_set_army(r, a);
			if(source)
				c.regiment_set_pop(r, source);
		}
		return a;
	}
	dcon::leader_id leader(std::string_view name, float prestige, bool admiral = false) {
		auto& c = s().container;
		auto const l = c.create_leader();
		c.leader_set_nation(l, player);
		c.leader.name[l] = s().add_unit_name(name);
		c.leader.prestige[l] = prestige;
		c.leader.is_admiral.set(l, admiral);
		return l;
	}
	// Opens the window, or shows it again if it was closed. The result is null when no window is
	// made or when it is of another type, so tests check it before use.
	ui::military_window* window() {
		return dynamic_cast<ui::military_window*>(open(window_id::military));
	}
	// Accepts a null parent, so lookups can be chained and a missing parent shows up as a missing
	// child instead of a crash.
	ui::element* child(ui::element* w, std::string_view name) {
		return w ? w->find_child_by_name(s(), name) : nullptr;
	}
	// The marker for a missing element differs from an empty text, which some rows rightly show:
	// an idle leader's army reads "".
	std::string text_of(ui::element* w, std::string_view name) {
		auto* t = dynamic_cast<ui::simple_text*>(child(w, name));
		return t ? t->text : "<none>";
	}
	// Empties the command queue as it reads. A test therefore also calls it, ignoring the result,
	// just before a press to drop whatever was queued earlier.
	std::vector<command::command_record> posted() {
		std::vector<command::command_record> out;
		command::command_record r;
		while(s().command_queue.pop(r))
			out.push_back(r);
		return out;
	}
};

// Keeps the order of the records, so a comparison checks both which commands were posted and in
// what sequence.
std::vector<command::command_type> types_of(std::vector<command::command_record> const& records) {
	std::vector<command::command_type> out;
	for(auto const& r : records)
		out.push_back(command::command_type(r.type));
	return out;
}

// Progress is raised / (raised + pending). Three raised regiments with one still waiting give 3 /
// 4 = 0.75.
TEST(military_window, mobilisation_progress_counts_raised_regiments_against_the_pending_schedule) {
	military_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	s.defines.pop_size_per_regiment = 1000.0f;
	w.modifier(nmod::mobilisation_size) = 1.0f;
	auto const source = w.mobilisable_pop(1000.0f); // one regiment per pop
	w.army(3, source);
	// Three regiments from a mobilisable pop already exist here, yet the figure is 0 until the
	// nation's mobilised flag is set.
	EXPECT_EQ(ui::mobilisation_progress(s, w.player), 0.0f) << "not mobilised";
	c.nation.is_mobilized.set(w.player, true);
	c.nation.mobilization_schedule.resize(w.player, 0);
	// The raised regiments' pops moved out of the home province; nothing pending: all raised.
	EXPECT_EQ(ui::mobilisation_progress(s, w.player), 1.0f);
	// A second pop of one regiment's size, this time placed in the home province. It counts as
	// pending only because the schedule also gets an entry for that province.
	auto const waiting = w.mobilisable_pop(1000.0f);
	c.pop_set_province(waiting, w.home());
	c.nation.mobilization_schedule.push_back(w.player, military::mobilization_order{sys::date{}, uint16_t(w.home().value), 0});
	EXPECT_FLOAT_EQ(ui::mobilisation_progress(s, w.player), 0.75f);
	auto* win = w.window();
	ASSERT_NE(win, nullptr);
	EXPECT_EQ(w.text_of(win, "mobilize_progress_text"), "75%");
	// A regiment size that is no positive number raises nothing and leaves nothing pending.
	s.defines.pop_size_per_regiment = 0.0f;
	// The schedule still holds its entry, but with a size of 0 no regiment can come of it, so
	// progress reads as complete and no division by zero reaches the result.
	EXPECT_EQ(ui::mobilisation_progress(s, w.player), 1.0f);
}

TEST(military_window, mobilisation_size_is_capped_by_the_impact_and_skips_colonies) {
	military_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const home = w.home();
	ASSERT_TRUE(home);
	// The base that the impact scales: with 10 recruitable regiments an impact of 0.5 allows at
	// most 5 mobilised ones, and an impact of 1 at most 10.
	c.nation.recruitable_regiments[w.player] = 10;
	struct row {
		float impact, size;
		bool colonial;
		std::string impact_text;
	};
	// The rows cover a cap of zero, a half cap, a full cap with a doubled mobilisation size, and
	// the half cap again with every owned province made colonial.
	for(auto const& r : std::vector<row>{{0.0f, 1.0f, false, "0%"}, {0.5f, 1.0f, false, "50%"}, {1.0f, 2.0f, false, "100%"},
			{0.5f, 1.0f, true, "50%"}}) {
		w.modifier(nmod::mobilization_impact) = r.impact;
		w.modifier(nmod::mobilisation_size) = r.size;
		for(auto p : c.province_ownership_of_nation(w.player))
			c.province.is_colonial.set(dcon::province_id(p), r.colonial);
		// The uncapped total, summed from the per-province rule, so the expectation follows the
		// fixture's pops instead of a fixed number.
		int64_t possible = 0;
		for(auto p : c.province_ownership_of_nation(w.player))
			possible += military::mobilized_regiments_possible_from_province(s, dcon::province_id(p));
		int32_t const size = ui::mobilisation_size(s, w.player);
		// Two separate roads to zero: an impact of 0 makes the cap 0, while colonial provinces
		// contribute nothing although the cap would still be 5.
		if(r.colonial || r.impact == 0.0f)
			EXPECT_EQ(size, 0) << r.impact;
		else
			EXPECT_EQ(size, std::min<int64_t>(possible, int64_t(10 * r.impact))) << r.impact;
		EXPECT_EQ(text::format_float(ui::mobilisation_impact(s, w.player) * 100.0f, 0) + "%", r.impact_text) << r.impact;
	}
	// An impact that is not a number counts as 0, so it cannot reach the cap or the percentage
	// text.
	w.modifier(nmod::mobilization_impact) = std::numeric_limits<float>::quiet_NaN();
	EXPECT_EQ(ui::mobilisation_impact(s, w.player), 0.0f);
}

TEST(military_window, opens_hidden_once_and_shows_the_players_values) {
	military_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	c.nation.war_exhaustion[w.player] = 12.5f;
	w.modifier(nmod::max_war_exhaustion) = 40.0f;
	// Base 2.0 plus 1.9 is 3.9, and the window shows 3: the fraction is dropped, not rounded.
	w.modifier(nmod::combat_width) = 1.9f;
	s.defines.base_combat_width = 2.0f;
	// A cap below zero is shown as plain 0, with neither a sign nor a fraction.
	w.modifier(nmod::dig_in_cap) = -0.5f;
	// This modifier is added to a base of 1, so 0.25 reads as 125%.
	w.modifier(nmod::supply_consumption) = 0.25f;
	// Tactics are a sum, 0.5 + 0.1 = 60%. Scaling the base by the modifier would give 55%.
	w.modifier(nmod::military_tactics) = 0.1f;
	s.defines.base_military_tactics = 0.5f;
	auto* win = w.window();
	ASSERT_NE(win, nullptr);
	EXPECT_TRUE(win->is_visible());
	// The list holds no nation for this query in the test's eyes: the question goes up through its
	// parents, and the answer must be the player.
	EXPECT_EQ(ui::query_up<dcon::nation_id>(s, win->army_list), w.player);
	auto* stats = w.child(win, "stats");
	EXPECT_EQ(w.text_of(stats, "war_exhaustion"), "12.50/40.00");
	EXPECT_EQ(w.text_of(stats, "combat_width"), "3");
	EXPECT_EQ(w.text_of(stats, "digin_cap"), "0");
	EXPECT_EQ(w.text_of(stats, "supply_consumption"), "125.00%");
	EXPECT_EQ(w.text_of(stats, "tactics_level"), "60.00%");
	// The two lists from one definition, each at its own place.
	ASSERT_NE(win->army_list, nullptr);
	ASSERT_NE(win->navy_list, nullptr);
	EXPECT_EQ(win->army_list->base_data.position_x, 10);
	EXPECT_EQ(win->navy_list->base_data.position_x, 510);
	EXPECT_EQ(win->navy_list->base_data.position_y, 350);
	EXPECT_NE(w.child(win, "bramo_military_mobilized_is_ai_controlled"), nullptr);
	// The top bar's tab opens it as its group's one window; closing only hides it.
	EXPECT_EQ(ui::current_topbar_window(s), win);
	dynamic_cast<ui::button*>(w.child(win, "close_button"))->button_action(s);
	EXPECT_FALSE(win->is_visible());
	// Reopening gives back the same object, so pointers into the window stay usable after a close.
	EXPECT_EQ(w.window(), win);
}

TEST(military_window, mobilise_posts_one_toggle_and_the_right_press_two) {
	military_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* win = w.window();
	ASSERT_NE(win, nullptr);
	auto* mobilise = dynamic_cast<ui::button*>(w.child(win, "mobilize"));
	ASSERT_NE(mobilise, nullptr);
	EXPECT_EQ(mobilise->text, "Mobilise");
	s.container.nation.is_mobilized.set(w.player, true);
	// The caption follows the flag only on an update, so setting the flag alone would leave
	// "Mobilise" on the button.
	win->dispatch_update(s);
	EXPECT_EQ(mobilise->text, "Demobilise");
	(void)w.posted();
	mobilise->button_action(s);
	EXPECT_EQ(types_of(w.posted()), std::vector<command::command_type>{command::command_type::toggle_mobilization});
	(void)mobilise->on_rbutton_down(s, 1, 1, sys::key_modifiers::shift);
	auto const two = w.posted();
	EXPECT_EQ(types_of(two), std::vector<command::command_type>(2, command::command_type::toggle_mobilization));
	// Each record must carry the player as its source nation.
	for(auto const& r : two)
		EXPECT_EQ(r.source, w.player);
	auto* ai = dynamic_cast<ui::checkbox*>(w.child(win, "bramo_military_mobilized_is_ai_controlled"));
	ASSERT_NE(ai, nullptr);
	// The press below only posts a command. Nothing in this test carries it out.
	EXPECT_FALSE(ai->is_active(s));
	ai->button_action(s);
	EXPECT_EQ(types_of(w.posted()), std::vector<command::command_type>{command::command_type::toggle_mobilized_ai_control});
}

// ---- the leader list

struct leader_world : military_world {
	// Stays null when the window or its leader pane is missing or of another type, so tests that
	// use the list check it first.
	ui::military_leader_listbox* list = nullptr;
	ui::element* leaders = nullptr;
	leader_world() {
		if(!state)
			return;
		// Opens the window during construction, so leaders that a test adds later appear only
		// after an update.
		auto* win = window();
		leaders = child(win, "leaders");
		if(auto* l = dynamic_cast<ui::military_leaders_window*>(leaders))
			list = l->list;
	}
	// Presses a sort button by name. The result of the cast is used unchecked, so the name must be
	// that of a button in the leader pane.
	void press(std::string_view sort_button) {
		dynamic_cast<ui::button*>(child(leaders, sort_button))->button_action(s());
	}
	// A copy of the list's present order, which later presses do not change.
	std::vector<dcon::leader_id> shown() {
		return list ? list->items : std::vector<dcon::leader_id>{};
	}
};

TEST(military_leader_list, sort_clicks_reverse_the_same_order_and_keep_the_flag_across_orders) {
	leader_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.list, nullptr);
	auto& s = w.s();
	auto& c = s.container;
	// The ids are copied out before any deletion, because deleting a leader changes the very
	// relation being walked.
	for(auto l : std::vector<dcon::leader_id>(c.leader_loyalty_of_nation(w.player).begin(), c.leader_loyalty_of_nation(w.player).end()))
		c.delete_leader(dcon::leader_id(l));
	// Two leaders share the name "Al" to test ties, one of them is the only admiral, and all four
	// prestiges differ. Only Bea gets an army.
	auto const bea = w.leader("Bea", 0.3f);
	auto const al = w.leader("Al", 0.5f);
	auto const al2 = w.leader("Al", 0.1f, true);
	auto const alan = w.leader("Alan", 0.2f);
	auto const assigned = w.army(1);
	c.army.name[assigned] = s.add_unit_name("First");
	c.army_set_general(assigned, bea);
	w.list->on_update(s);
	// Army order: the unassigned (admiral included) by id, then the assigned by army name.
	EXPECT_EQ(w.shown(), (std::vector<dcon::leader_id>{std::min(al, al2), std::max(al, al2), alan, bea}));
	w.press("sort_leader_name");
	EXPECT_EQ(w.shown(), (std::vector<dcon::leader_id>{al, al2, alan, bea}));
	// The second press on the same button flips the whole sequence, ties included: al2 now stands
	// before al.
	w.press("sort_leader_name");
	EXPECT_EQ(w.shown(), (std::vector<dcon::leader_id>{bea, alan, al2, al}));
	// Another button changes the order but keeps the flag. Reversed prestige runs from the highest
	// down: 0.5, 0.3, 0.2, 0.1.
	w.press("sort_leader_prestige");
	EXPECT_EQ(w.shown(), (std::vector<dcon::leader_id>{al, bea, alan, al2})) << "still reversed";
	w.press("sort_leader_type");
	EXPECT_EQ(w.shown().front(), al2) << "reversed: the admiral first";
	// The order lives in the list: closing and reopening keeps it.
	w.window()->set_visible(s, false);
	w.window();
	EXPECT_EQ(w.list->order, ui::leader_sort::type);
	EXPECT_TRUE(w.list->reversed);
	EXPECT_EQ(w.text_of(w.leaders, "generals"), "3");
	EXPECT_EQ(w.text_of(w.leaders, "admirals"), "1");
}

TEST(military_leader_list, recruit_buttons_pay_for_as_many_leaders_as_the_points_allow) {
	leader_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	s.defines.leader_recruit_cost = 20.0f;
	auto* general = dynamic_cast<ui::button*>(w.child(w.leaders, "new_general"));
	auto* admiral = dynamic_cast<ui::button*>(w.child(w.leaders, "new_admiral"));
	ASSERT_NE(general, nullptr);
	ASSERT_NE(admiral, nullptr);
	// 50 points at a cost of 20 pay for 2.5 leaders, which rounds down to the 2 in the caption.
	c.nation.leadership_points[w.player] = 50.0f;
	w.leaders->dispatch_update(s);
	EXPECT_EQ(general->text, "New general (2)");
	EXPECT_FALSE(general->disabled);
	(void)w.posted();
	general->button_action(s);
	auto one = w.posted();
	ASSERT_EQ(one.size(), 1u);
	EXPECT_EQ(command::command_type(one[0].type), command::command_type::make_leader);
	EXPECT_EQ(command::payload_of<command::make_leader_data>(one[0]).is_general, 1);
	(void)admiral->on_rbutton_down(s, 1, 1, sys::key_modifiers::control);
	// The right press posts one record for each leader the points allow, here 2, and is_general is
	// 0 because the admiral button was used.
	auto two = w.posted();
	ASSERT_EQ(two.size(), 2u);
	EXPECT_EQ(command::payload_of<command::make_leader_data>(two[1]).is_general, 0);
	// Below the cost both are disabled and a right press posts nothing.
	c.nation.leadership_points[w.player] = 19.0f;
	w.leaders->dispatch_update(s);
	EXPECT_TRUE(admiral->disabled);
	(void)admiral->on_rbutton_down(s, 1, 1, sys::key_modifiers::none);
	EXPECT_TRUE(w.posted().empty());
	// A tiny cost would ask for millions of records: no more than a leader id can count.
	s.defines.leader_recruit_cost = 1.0e-6f;
	c.nation.leadership_points[w.player] = 1.0e6f;
	// The plain quotient would be about 1e12, far past a 32-bit integer, so the limit has to apply
	// before the value is narrowed.
	EXPECT_EQ(ui::affordable_leaders(s, w.player), 65535);
	s.defines.leader_recruit_cost = 0.0f;
	// A cost of 0 affords no leaders, not an unlimited number.
	EXPECT_EQ(ui::affordable_leaders(s, w.player), 0);
	// The switches.
	auto* create = dynamic_cast<ui::checkbox*>(w.child(w.leaders, "auto_create"));
	ASSERT_NE(create, nullptr);
	// The box is active while auto_create_admirals is clear, so active means generals. Setting the
	// flag turns it off and swaps the text.
	EXPECT_TRUE(create->is_active(s));
	EXPECT_EQ(w.text_of(w.leaders, "auto_create_text"), "Generals are recruited");
	c.nation.auto_create_admirals.set(w.player, true);
	w.leaders->dispatch_update(s);
	EXPECT_FALSE(create->is_active(s));
	EXPECT_EQ(w.text_of(w.leaders, "auto_create_text"), "Admirals are recruited");
	create->button_action(s);
	dynamic_cast<ui::button*>(w.child(w.leaders, "auto_assign"))->button_action(s);
	EXPECT_EQ(types_of(w.posted()), (std::vector<command::command_type>{command::command_type::toggle_auto_create_leaders,
										command::command_type::toggle_auto_assign_leaders}));
}

// One row is filled first with an idle leader and then with a commanding one, which also checks
// that the old content is replaced.
TEST(military_leader_list, a_rows_portrait_opens_the_panel_only_for_a_leader_in_command) {
	leader_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const idle = w.leader("Idle", 0.0f);
	auto const commanding = w.leader("Busy", 0.0f);
	auto const a = w.army(1);
	c.army_set_general(a, commanding);
	// release() gives up ownership, and the next line hands the row to the root element. The raw
	// pointer is then only borrowed.
	auto* row = ui::make_element_by_name<ui::military_leader_entry>(s, "milview_leader_entry").release();
	s.ui_data.root->add_child_to_back(ui::owned_element(row));
	(void)ui::send_row_content(s, row, idle);
	auto* portrait = dynamic_cast<ui::button*>(row->find_child_by_name(s, "leader"));
	ASSERT_NE(portrait, nullptr);
	EXPECT_EQ(w.text_of(row, "name"), "Idle");
	EXPECT_EQ(w.text_of(row, "army"), "");
	portrait->button_action(s);
	// The panel does not even exist yet, so the press on an idle leader opened nothing.
	EXPECT_EQ(ui::window_of(s, window_id::leader_selection), nullptr);
	(void)ui::send_row_content(s, row, commanding);
	EXPECT_EQ(w.text_of(row, "army"), std::string(s.to_string_view(c.army.name[a])));
	portrait->button_action(s);
	auto* panel = ui::window_of(s, window_id::leader_selection);
	ASSERT_NE(panel, nullptr);
	EXPECT_TRUE(panel->is_visible());
	// The panel is opened for the army the leader commands, and answers queries with that army.
	EXPECT_EQ(ui::query_up<dcon::army_id>(s, panel), a);
}

// ---- the unit lists

TEST(military_unit_lists, list_units_then_constructions_and_count_them) {
	military_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto* win = w.window();
	ASSERT_NE(win, nullptr);
	auto const a = w.army(3);
	auto const pop = c.create_pop();
	c.pop_set_province(pop, w.home());
	auto const lc = c.create_province_land_construction(pop, w.player);
	win->dispatch_update(s);
	auto* list = dynamic_cast<ui::military_unit_listbox<ui::army_list_entry>*>(w.child(win->army_list, "unit_listbox"));
	ASSERT_NE(list, nullptr);
	// The fixture may already give the player armies, so they are counted. The new army is
	// expected last among them, at armies - 1, with the construction right after it.
	int32_t armies = 0;
	for(auto v : c.army_control_of_controller(w.player)) {
		(void)v;
		++armies;
	}
	ASSERT_EQ(list->items.size(), size_t(armies + 1));
	EXPECT_EQ(list->items[size_t(armies - 1)].id, a.value);
	EXPECT_EQ(list->items.back().alternative, ui::regiment_in_construction);
	EXPECT_EQ(list->items.back().id, lc.value);
	EXPECT_EQ(w.text_of(win->army_list, "current_count"), text::format_large_number(armies));
	EXPECT_EQ(w.text_of(win->army_list, "under_construction"), "1");
	EXPECT_EQ(w.text_of(win->navy_list, "under_construction"), "0");
	auto* build = dynamic_cast<ui::button*>(w.child(win->army_list, "build_new"));
	ASSERT_NE(build, nullptr);
	EXPECT_EQ(build->text, "Build army");
	EXPECT_FALSE(w.child(win->army_list, "cut_down_to_size")->is_visible());
	// A row of the list is the military row: three full regiments of 3000 men.
	s.defines.pop_size_per_regiment = 3000.0f;
	// The regiment size was changed after the last update, so the rows must be refreshed before
	// their men are read.
	list->update_rows(s);
	int32_t matched = 0;
	for(auto* r : list->rows) {
		// The id alone is not enough: armies and constructions are numbered separately, so a
		// construction could carry the same raw value.
		if(r->is_visible() && r->item.id == a.value && r->item.alternative == ui::standing_unit) {
			EXPECT_EQ(r->men->text, text::format_large_number(9000));
			++matched;
		}
	}
	EXPECT_EQ(matched, 1);
}

TEST(military_unit_lists, the_build_buttons_refuse_when_disarmed_or_when_nothing_can_be_built) {
	military_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	// A land construction under way keeps the army button open.
	auto const pop = c.create_pop();
	c.pop_set_province(pop, w.home());
	(void)c.create_province_land_construction(pop, w.player);
	EXPECT_EQ(ui::army_build_refusal(s, w.player), ui::build_refusal::none);
	// No unit type of the kind at all: nothing can be built.
	auto defs = s.military_definitions.unit_definitions;
	// With every unit type marked as land, no naval type remains. The saved copy is put back
	// before the disarmament checks, so these do not run into a world without ships.
	for(auto& d : s.military_definitions.unit_definitions)
		d.is_land = true;
	EXPECT_EQ(ui::navy_build_refusal(s, w.player), ui::build_refusal::no_unit);
	s.military_definitions.unit_definitions = defs;
	c.nation.disarmed_until[w.player] = s.current_date + 10;
	// The same construction that kept this button open above no longer helps: disarmament is
	// reported instead.
	EXPECT_EQ(ui::army_build_refusal(s, w.player), ui::build_refusal::disarmed);
	EXPECT_EQ(ui::navy_build_refusal(s, w.player), ui::build_refusal::disarmed);
	auto* win = w.window();
	ASSERT_NE(win, nullptr);
	auto* build = dynamic_cast<ui::button*>(w.child(win->navy_list, "build_new"));
	ASSERT_NE(build, nullptr);
	EXPECT_TRUE(build->disabled);
}

TEST(military_unit_lists, a_build_button_opens_the_large_window_inside_the_military_window_and_hides_the_lists) {
	military_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const pop = c.create_pop();
	c.pop_set_province(pop, w.home());
	(void)c.create_province_land_construction(pop, w.player);
	auto* win = w.window();
	ASSERT_NE(win, nullptr);
	// Opening the military window is enough to make the large build window. It is already there as
	// a child, but hidden until a build button is pressed.
	auto* large = ui::window_of(s, ui::window_id::build_unit_view_large);
	ASSERT_NE(large, nullptr);
	EXPECT_EQ(large->parent, win);
	EXPECT_FALSE(large->is_visible());
	win->dispatch_update(s);
	auto* build = dynamic_cast<ui::button*>(w.child(win->army_list, "build_new"));
	ASSERT_NE(build, nullptr);
	// The construction made above is what keeps this button enabled. If it were disabled, the
	// press below would say nothing about the lists.
	ASSERT_FALSE(build->disabled);
	build->button_action(s);
	EXPECT_TRUE(large->is_visible());
	EXPECT_FALSE(win->army_list->is_visible());
	EXPECT_FALSE(win->navy_list->is_visible());
	// Its own close brings the lists back.
	auto* close = dynamic_cast<ui::button*>(w.child(large, "close"));
	ASSERT_NE(close, nullptr);
	close->button_action(s);
	EXPECT_FALSE(large->is_visible());
	EXPECT_TRUE(win->army_list->is_visible());
	EXPECT_TRUE(win->navy_list->is_visible());
}

TEST(military_window, hovering_every_element_leaves_the_game_unchanged) {
	leader_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const a = w.army(2);
	c.army_set_general(a, w.leader("Hover", 0.5f));
	auto const pop = c.create_pop();
	c.pop_set_province(pop, w.home());
	(void)c.create_province_land_construction(pop, w.player);
	auto* win = w.window();
	ASSERT_NE(win, nullptr);
	// The update comes before the first checksum, so whatever it might change is not put down to
	// the hovering.
	win->dispatch_update(s);
	auto const before = network::state_checksum(s);
	// The lower bound makes sure the walk really reached the window's many elements. Unchanged
	// checksums after a nearly empty walk would prove little.
	EXPECT_GT(w.hover_subtree(*win), 80);
	EXPECT_TRUE(network::state_checksum(s) == before);
}

} // namespace

} // namespace military_window_test

// The province view and the state selection's window on the fixture world: the panels the owner
// calls for, the answers to the window's queries, the close button, and a state picked from the
// selection's list.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <cmath>
#include <cstring>
#include <limits>

#include <string>
#include <vector>

#include "commands/economy.hpp"
#include "commands/commands.hpp"
#include "commands/province_commands.hpp"
#include "core/state.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/frame/ingame_root.hpp"
#include "gui/frame/map_legends.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/typed_payload.hpp"
#include "descriptions/explanations/goods_income.hpp"
#include "gui/values/province_header_values.hpp"
#include "gui/windows/population/population_window.hpp"
#include "gui/windows/province/minimap.hpp"
#include "gui/windows/province/province_panels.hpp"
#include "gui/windows/units/unit_building.hpp"
#include "gamerules/military/units.hpp"
#include "mapview/map_view.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "queries/province_kinds.hpp"
#include "text/formats.hpp"
#include "text/names.hpp"
#include "gui/elements/flags.hpp"
#include "gui/framework/window_registry.hpp"
#include "tests/support/drawn_picture.hpp"
#include "tests/support/layout_lines.hpp"
#include "tests/support/window_world.hpp"

namespace province_test {

namespace {

// Builds the in-game interface over the fixture world and samples one land province for each kind
// of ownership. When the world didn't load, the view stays null and the three ids stay empty, so a
// test has to assert the world before it uses them.
struct built_world : test_support::window_world {
	ui::element* view = nullptr;
	dcon::province_id own, foreign, unowned;

	built_world() {
		// A constructor can't hold gtest's fatal assertions, which return from a void function. It
		// leaves quietly here instead, and the test's own ASSERT_TRUE(w) reports the failed load.
		if(!*this)
			return;
		auto& c = s().container;
		// Land provinces have the ids 1 up to the land count, and id 0 is the empty one, hence the
		// + 1. With three land provinces the loop visits ids 1, 2 and 3 and never a sea province.
		for(uint32_t i = 0; i < provinces::land_province_count(s()); ++i) {
			auto const p = dcon::province_id(uint16_t(i + 1));
			auto const owner = c.province_ownership.nation[p];
			// The conditional yields a reference to one of the three members, so writing to slot
			// fills that member. A slot is written only while empty, so the lowest id of each kind
			// wins: if 1 and 2 are the player's and 3 is nobody's, own is 1, unowned is 3 and
			// foreign stays empty.
			auto& slot = !owner ? unowned : owner == s().local_player_nation ? own : foreign;
			if(!slot)
				slot = p;
		}
		// The interface has to be built before the lookup on the next line, because the view is
		// one of the windows this call makes.
		ui::build_ingame_ui(s());
		view = ui::window_of(s(), ui::window_id::province);
	}
	// Gives null both when there is no view and when the view has no such child. A dynamic_cast of
	// null is null again, so callers can cast the result directly and check once.
	ui::element* child(std::string_view name) {
		return view ? view->find_child_by_name(s(), name) : nullptr;
	}
	// The result follows the order of the name list here, not the order of the children. An
	// expected list must therefore name the statistics panel before the buildings panel.
	std::vector<std::string> shown_panels() {
		std::vector<std::string> out;
		for(auto const* name : {"province_other", "province_colony", "province_statistics", "province_buildings"})
			if(auto* e = child(name); e && e->is_visible())
				out.emplace_back(name);
		return out;
	}
};

TEST(province_view, is_made_hidden_by_the_in_game_root) {
	built_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.view, nullptr);
	EXPECT_EQ(w.view->parent, w.s().ui_data.root.get());
	EXPECT_FALSE(w.view->is_visible());
	// The other tests pick from these three samples mostly without checking them, so this is where
	// a fixture that lacks one of the kinds shows up.
	ASSERT_TRUE(w.own && w.foreign && w.unowned);
}

TEST(province_view, shows_the_panels_its_owner_calls_for) {
	built_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.view, nullptr);
	auto& s = w.s();
	struct panel_case {
		dcon::province_id p;
		std::vector<std::string> panels;
	};
	// The player's province comes twice, first and last. The second visit follows the unowned
	// province, so it also checks that the colony panel goes away again and that the two panels
	// hidden in between come back.
	for(auto const& c : {panel_case{w.own, {"province_statistics", "province_buildings"}},
			panel_case{w.foreign, {"province_other"}}, panel_case{w.unowned, {"province_colony"}},
			panel_case{w.own, {"province_statistics", "province_buildings"}}}) {
		ui::set_selected_province(s, c.p);
		EXPECT_TRUE(w.view->is_visible());
		EXPECT_EQ(w.shown_panels(), c.panels) << c.p.index();
		// The question is put to the header, a child, and not to the view itself, as the elements
		// inside the panels would ask it. The answer has to change with each selection.
		EXPECT_EQ(ui::query_up<dcon::province_id>(s, w.child("province_view_header")), c.p);
	}
}

TEST(province_view, answers_the_owner_and_the_state_even_while_hidden) {
	built_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.view, nullptr);
	auto& s = w.s();
	auto& c = s.container;
	// A real province is selected first and the empty one after it. The view hides on the empty id
	// but is expected to keep the last real province, which the queries below still get as their
	// answer.
	ui::set_selected_province(s, w.foreign);
	ui::set_selected_province(s, dcon::province_id{});
	EXPECT_FALSE(w.view->is_visible());
	auto* inside = w.child("province_other");
	EXPECT_EQ(ui::query_up<dcon::province_id>(s, inside), w.foreign);
	// The expected owner and state are read from the container and not written as constants, so
	// the test doesn't depend on which foreign province the fixture offers.
	EXPECT_EQ(ui::query_up<dcon::nation_id>(s, inside), c.province_ownership.nation[w.foreign]);
	EXPECT_EQ(ui::query_up<dcon::state_instance_id>(s, inside), c.province.state_membership[w.foreign]);
	ui::set_selected_province(s, w.unowned);
	// An unowned province must answer with the empty nation. The foreign owner was the answer just
	// before, so an owner that was remembered and not looked up again would be caught here.
	EXPECT_EQ(ui::query_up<dcon::nation_id>(s, inside), dcon::nation_id{});
}

TEST(province_view, its_close_button_clears_the_selection_and_hides_it) {
	built_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.view, nullptr);
	auto& s = w.s();
	// The map's own selection is set by hand. Otherwise the check that the close button clears it
	// could pass simply because it had been empty all along.
	s.map_view.selected_province = w.own;
	ui::set_selected_province(s, w.own);
	auto* close = dynamic_cast<ui::button*>(w.child("close_button"));
	ASSERT_NE(close, nullptr);
	close->button_action(s);
	EXPECT_FALSE(w.view->is_visible());
	EXPECT_FALSE(s.map_view.selected_province);
	EXPECT_EQ(ui::query_up<dcon::province_id>(s, w.child("province_view_header")), w.own); // kept until the next
}

// Starts a selection between two states with callbacks that record what happens, reads the
// window's rows, presses the row of the second state and checks that exactly this state was
// reported and that the game scene is back.
TEST(state_selection_window, lists_the_states_and_a_press_picks_one) {
	built_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* legend = s.ui_data.select_states_root.get();
	ASSERT_NE(legend, nullptr);
	auto const& c = s.container;
	auto const first = c.province.state_membership[w.own];
	auto const second = c.province.state_membership[w.foreign];
	// Both samples must lie in a state instance, since the definitions offered to the selection
	// are read through these ids on the next lines.
	ASSERT_TRUE(first && second);
	auto const a = c.state_instance.definition[first];
	auto const b = c.state_instance.definition[second];
	// The callbacks capture these two by reference, so they must live until the selection is over,
	// which here is when the row's button is pressed. A list, unlike a flag, also shows a pick
	// that is reported twice.
	std::vector<dcon::state_definition_id> picked;
	int cancels = 0;
	ui::start_state_selection(
		s, {a, b}, [&](sys::state&, dcon::state_definition_id d) { picked.push_back(d); }, [&](sys::state&) { ++cancels; });
	EXPECT_EQ(ui::current_scene_id(s), ui::scene_id::state_selection);
	auto* title = legend->find_child_by_name(s, "legend_title");
	auto* list = dynamic_cast<ui::container*>(legend->find_child_by_name(s, "selectable"));
	ASSERT_TRUE(title && list);
	EXPECT_EQ(dynamic_cast<ui::simple_text*>(title)->text, "Pick a state");
	// The rows from the top, each with its state's name and the owner of its first province.
	std::vector<std::string> names;
	std::vector<ui::button*> buttons;
	// The loop declares the row in its condition and so stops at the first index where child_at
	// gives null. The index is needed only to walk the children.
	for(int32_t i = 0; auto* row = list->child_at(i); ++i) {
		// Three things must hold for a row to count: it has a button, it is visible, and the
		// button can name a state. Rows that are hidden or carry no state would otherwise add to
		// the two that are expected.
		if(auto* b = dynamic_cast<ui::button*>(row->find_child_by_name(s, "button")); b && row->is_visible()) {
			if(ui::query_up<dcon::state_definition_id>(s, b)) {
				names.push_back(b->text);
				buttons.push_back(b);
			}
		}
	}
	ASSERT_EQ(names.size(), 2u);
	// The children run from the last row to the first, so the names were collected as b, a.
	// Reading them backwards gives a, b, the order in which the states were handed to the
	// selection.
	EXPECT_EQ(std::vector<std::string>(names.rbegin(), names.rend()),
		(std::vector<std::string>{text::key_to_plain_string(s, c.state_definition.name[a]),
			text::key_to_plain_string(s, c.state_definition.name[b])}));
	auto* b_button = buttons.front(); // rows are made front first: the last row holds the second state
	// The row answers the nation query with the owner of a province of its state. For the second
	// state this is expected to be the owner of the foreign sample.
	EXPECT_EQ(ui::query_up<dcon::nation_id>(s, b_button), c.province_ownership.nation[w.foreign]);
	b_button->button_action(s);
	// One press gives one pick and no cancel, and the selection ends by itself: the next checks
	// see the cancel counter at 0 and the scene back in the game.
	EXPECT_EQ(picked, std::vector<dcon::state_definition_id>{b});
	EXPECT_EQ(cancels, 0);
	EXPECT_EQ(ui::current_scene_id(s), ui::scene_id::in_game);
}

} // namespace

} // namespace province_test

namespace province_test {

namespace {

// The buildings panel's rows, front to back, by their description and place.
struct building_rows {
	// These pointers are borrowed from the panel, which owns its children, so they hold only while
	// the panel keeps them. Entry i of the positions belongs to entry i of the rows.
	std::vector<ui::element*> rows;
	std::vector<int> positions;
};
// Collects the rows in the order of the panel's children, front first. The tests rely on this: the
// last entry is the topmost row, the forts, and the one before it is the naval base. The list is
// empty when the panel is missing, and back() must not be called on it then.
building_rows rows_of(built_world& w) {
	building_rows out;
	auto* panel = dynamic_cast<ui::container*>(w.child("province_buildings"));
	if(!panel)
		return out;
	for(auto const& child : panel->children) {
		// Having an "expand" child is what marks a row. The panel also holds other elements, such
		// as the rally point boxes and the army button, and these are passed over.
		if(child->find_child_by_name(w.s(), "expand")) {
			out.rows.push_back(child.get());
			out.positions.push_back(child->base_data.position_y);
		}
	}
	return out;
}

// Empties the command queue and returns what was in it. Reading is also clearing: a second call
// right after gives nothing, and the tests call it and drop the result just before a press so that
// only the records of that press are seen afterwards.
std::vector<command::command_record> posted(sys::state& s) {
	std::vector<command::command_record> out;
	command::command_record r;
	while(s.command_queue.pop(r))
		out.push_back(r);
	return out;
}

// Raises the nation's highest permitted fort level to 6, so that this limit doesn't stand in the
// way when a test wants construction to be possible. It changes nothing else that the construction
// rule may ask for.
void allow_forts(sys::state& s, dcon::nation_id n) {
	auto const key = dcon::province_building_type_key::from_index(int32_t(economy::province_building_type::fort));
	s.container.nation.max_building_level.get(n, key) = uint8_t(6);
}

TEST(province_buildings, rows_follow_the_defined_types_in_order_and_place) {
	built_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.view, nullptr);
	auto const rows = rows_of(w);
	// Building types 3 to 7 are optional and get a row only when the game defines them, so they
	// are counted and not assumed. The first three types always count.
	int defined = 0;
	for(auto const t : {3, 4, 5, 6, 7})
		defined += w.s().economy_definitions.building_definitions[size_t(t)].defined ? 1 : 0;
	// The selector's and the immigrator's rows follow when the game defines them.
	int const specials = (w.s().economy_definitions.selector_modifier ? 1 : 0) +
		(w.s().economy_definitions.immigrator_modifier ? 1 : 0);
	// With two optional types and both special rows defined this expects 3 + 2 + 2 = 7 rows. The
	// loop below reads the positions from the back, because the topmost row is the last child: the
	// expected heights are 1, 36, 71 and so on.
	ASSERT_EQ(rows.rows.size(), size_t(3 + defined + specials));
	// Each row in front of the one before it, 35 below it.
	for(size_t i = 0; i < rows.positions.size(); ++i)
		EXPECT_EQ(rows.positions[rows.positions.size() - 1 - i], 1 + 35 * int(i));
	// Only a row's own level icon is shown; every other "build_icon" child stays hidden.
	auto& s = w.s();
	// The last entry is the topmost row. The pointer was taken before the selection below and
	// stays usable, since selecting a province updates the rows and doesn't make new ones here.
	auto* fort_row = rows.rows.back();
	ui::set_selected_province(s, w.own);
	int shown_icons = 0;
	for(int32_t i = 0; auto* e = fort_row->child_at(i); ++i) {
		// The element's name is stored as a text key and has to be turned into characters before
		// its beginning can be compared. The cast to an image leaves out elements of other kinds
		// that share the prefix.
		auto const name = s.to_string_view(dcon::text_key(e->base_data.name));
		if(name.starts_with("build_icon") && dynamic_cast<ui::image*>(e))
			++shown_icons;
	}
	EXPECT_EQ(shown_icons, 1);
	// Every row's expand button draws the expand picture (a dark stand-in before), the special rows'
	// with their on or off over it.
	for(auto* row : rows.rows) {
		auto* expand = row->find_child_by_name(s, "expand");
		ASSERT_NE(expand, nullptr);
		auto const path = test_support::picture_of(s, *expand).path;
		// Only the end of the path is compared, so the folder the picture was found in doesn't
		// matter. The special rows are in the list too and must draw the same picture.
		EXPECT_TRUE(path.ends_with("bramo_button_expand.dds")) << path;
	}
}

// Presses the fort row's button in two ways. The plain press must post one command for the
// selected province; the right press with shift must post one for each province of the player
// where a fort can be started.
TEST(province_buildings, expand_posts_for_the_player_and_shift_right_for_every_owned_province) {
	built_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.view, nullptr);
	auto& s = w.s();
	auto const player = s.local_player_nation;
	allow_forts(s, player);
	ui::set_selected_province(s, w.own);
	(void)posted(s);
	auto* fort_row = rows_of(w).rows.back(); // the first row: forts
	auto* expand = dynamic_cast<ui::button*>(fort_row->find_child_by_name(s, "expand"));
	ASSERT_NE(expand, nullptr);
	// The update is called by hand so that the disabled flag reflects the limit that was just
	// raised and the province that was just selected.
	expand->on_update(s);
	auto const fort = command::province_building_data{w.own, uint8_t(economy::province_building_type::fort)};
	// First the button must agree with the command's own rule, whatever that says. The next line
	// then requires the rule to say yes, since the presses below would prove nothing on a disabled
	// button.
	ASSERT_EQ(expand->disabled, !command::can_begin_province_building_construction(s, player, fort));
	ASSERT_FALSE(expand->disabled) << "the fixture lets the player fortify its province";

	expand->button_action(s);
	auto const one = posted(s);
	ASSERT_EQ(one.size(), 1u);
	EXPECT_EQ(one[0].type, uint8_t(command::command_type::begin_province_building_construction));
	EXPECT_EQ(one[0].source, player);
	// The province id fills the first two bytes, low byte first. Id 300 is stored as 44 and 1, and
	// 44 | (1 << 8) gives 300 again. The same reading is used for other commands further down.
	EXPECT_EQ(one[0].data[0] | (one[0].data[1] << 8), int(w.own.value));
	EXPECT_EQ(one[0].data[2], uint8_t(economy::province_building_type::fort));
	// Bytes 0 and 1 hold the province and byte 2 the building type. What follows must be zero, so
	// that nothing left over from elsewhere travels with the command.
	for(size_t i = 3; i < one[0].data.size(); ++i)
		EXPECT_EQ(one[0].data[i], 0) << i;

	// The expected list is worked out before the press, with the same rule the command uses, and
	// in the order in which the container lists the player's provinces. The comparison below
	// therefore checks the order of the posts as well as their set.
	std::vector<int> expected;
	for(auto owned : s.container.province_ownership_of_nation(player)) {
		auto const q = dcon::province_id(owned);
		if(command::can_begin_province_building_construction(s, player, {q, fort.building_type}))
			expected.push_back(q.value);
	}
	expand->button_shift_right_action(s);
	std::vector<int> got;
	for(auto const& r : posted(s)) {
		EXPECT_EQ(r.source, player);
		got.push_back(r.data[0] | (r.data[1] << 8));
	}
	EXPECT_EQ(got, expected);
	// Two empty lists would compare equal, so the test also requires at least one post.
	EXPECT_FALSE(got.empty());
}

// Starts a fort directly in the state and checks that the fort row trades its button for the
// progress bar and the construction icon, while the row of another building is left as it was.
TEST(province_buildings, a_running_construction_replaces_the_expand_button_with_its_progress) {
	built_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.view, nullptr);
	auto& s = w.s();
	auto const player = s.local_player_nation;
	allow_forts(s, player);
	auto const fort = command::province_building_data{w.own, uint8_t(economy::province_building_type::fort)};
	ASSERT_TRUE(command::can_begin_province_building_construction(s, player, fort));
	// The command is executed at once, without passing through the queue, so the construction
	// already exists when the province is selected and the rows are updated.
	ASSERT_TRUE(command::execute_begin_province_building_construction(s, player, fort));
	ui::set_selected_province(s, w.own);
	auto const rows = rows_of(w);
	auto* fort_row = rows.rows.back();
	// The naval base row is the second from the top and so the second from the end of the list.
	// Nothing is built there, and it would reveal progress shown on every row and not just on the
	// fort's.
	auto* naval_row = rows.rows[rows.rows.size() - 2];
	EXPECT_FALSE(fort_row->find_child_by_name(s, "expand")->is_visible());
	EXPECT_TRUE(fort_row->find_child_by_name(s, "building_progress")->is_visible());
	EXPECT_TRUE(fort_row->find_child_by_name(s, "underconstruction_icon")->is_visible());
	EXPECT_TRUE(naval_row->find_child_by_name(s, "expand")->is_visible());
	EXPECT_FALSE(naval_row->find_child_by_name(s, "building_progress")->is_visible());
}

} // namespace

} // namespace province_test

namespace province_test {

namespace {

// Holds the tooltip's lines against the command's rule for every pair of nation and province. The
// lines are a second statement of the rule, so a condition changed in one place and not the other
// shows up as a disagreement on some pair.
TEST(province_header, the_capital_moves_exactly_when_its_tooltip_meets_every_line) {
	built_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	int allowed = 0;
	int refused = 0;
	// The loop starts at 0, the empty id, and runs through the size itself, because valid ids go
	// from 1 to the size. The provinces below are walked in the same way.
	for(uint32_t ni = 0; ni <= c.nation_size(); ++ni) {
		auto const n = dcon::nation_id(uint16_t(ni)); // nation 0 included
		for(uint32_t pi = 0; pi <= c.province_size(); ++pi) {
			auto const p = dcon::province_id(uint16_t(pi));
			auto const met = ui::move_capital_conditions(s, n, p);
			bool const all = std::all_of(met.begin(), met.end(), [](bool b) { return b; });
			EXPECT_EQ(all, command::can_move_capital(s, n, command::province_data{p})) << ni << " " << pi;
			(all ? allowed : refused) += 1;
			// With no nation or no province, not a single line may read as met. Comparing only the
			// overall result would miss this, since one unmet line is enough for a refusal.
			if(!n || !p) {
				EXPECT_TRUE(std::none_of(met.begin(), met.end(), [](bool b) { return b; }));
			}
		}
	}
	EXPECT_GT(refused, 0);
	// A crisis refuses every move and shows in the first line.
	s.crisis_state.type = 1;
	auto const met = ui::move_capital_conditions(s, s.local_player_nation, w.own);
	EXPECT_FALSE(met[0]);
	EXPECT_FALSE(command::can_move_capital(s, s.local_player_nation, command::province_data{w.own}));
	// The crisis is taken back before the last check, so that it looks at the capital line, number
	// 2, under the same conditions as the loop.
	s.crisis_state.type = 0;
	// The capital itself: only "not the capital" fails there.
	auto const capital = c.nation.capital[s.local_player_nation];
	ASSERT_TRUE(capital);
	// For the current capital this line must be unmet, whatever the others say. Only its index is
	// looked at, so moving the lines of the tooltip means changing the numbers used here.
	EXPECT_FALSE(ui::move_capital_conditions(s, s.local_player_nation, capital)[2]);
}

TEST(province_header, the_move_button_posts_for_the_player_and_its_names_show) {
	built_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.view, nullptr);
	auto& s = w.s();
	auto* header = w.child("province_view_header");
	ASSERT_NE(header, nullptr);
	ui::set_selected_province(s, w.own);
	auto* name = dynamic_cast<ui::simple_text*>(header->find_child_by_name(s, "province_name"));
	ASSERT_NE(name, nullptr);
	EXPECT_EQ(name->text, text::key_to_plain_string(s, s.container.province.name[w.own]));
	EXPECT_FALSE(name->text.empty());

	auto* move = dynamic_cast<ui::button*>(header->find_child_by_name(s, "bramo_move_capital"));
	ASSERT_NE(move, nullptr);
	// A nation that lost its capital may name its own core of an accepted culture.
	auto& c = s.container;
	auto const player = s.local_player_nation;
	auto const target = w.own;
	// The next four lines set up a move that the rule allows: no present capital, the target a
	// core of its owner, not colonial, and mostly of the nation's primary culture. The assertion
	// after them confirms that nothing else in the fixture prevents it.
	c.nation.capital[player] = dcon::province_id{};
	c.province.is_owner_core.set(target, true);
	c.province.is_colonial.set(target, false);
	c.province.dominant_culture[target] = c.nation.primary_culture[player];
	ASSERT_TRUE(command::can_move_capital(s, player, command::province_data{target}));
	// The province is selected again and the button updated because the facts behind its disabled
	// flag were changed after the first selection.
	ui::set_selected_province(s, target);
	move->on_update(s);
	EXPECT_FALSE(move->disabled);
	(void)posted(s);
	move->button_action(s);
	auto const records = posted(s);
	ASSERT_EQ(records.size(), 1u);
	EXPECT_EQ(records[0].type, uint8_t(command::command_type::move_capital));
	EXPECT_EQ(records[0].source, s.local_player_nation);
	EXPECT_EQ(records[0].data[0] | (records[0].data[1] << 8), int(target.value));
}

TEST(province_header, the_siege_bar_follows_the_siege_and_takes_no_mouse) {
	built_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.view, nullptr);
	auto& s = w.s();
	auto* header = w.child("province_view_header");
	ASSERT_NE(header, nullptr);
	auto* bar = dynamic_cast<ui::province_occupation_progress_bar*>(header->find_child_by_name(s, "occupation_progress"));
	ASSERT_NE(bar, nullptr);
	// The siege value is written before the province is selected, since the selection is what
	// brings the bar up to date. A quarter of a siege is expected to fill a quarter of the bar,
	// without scaling.
	s.container.province.siege_progress[w.foreign] = 0.25f;
	ui::set_selected_province(s, w.foreign);
	EXPECT_FLOAT_EQ(bar->progress, 0.25f);
	// Neither the tooltip nor the click probe may be answered by the bar. A result of consumed
	// would mean that it keeps the mouse for itself although it has nothing to press or explain.
	EXPECT_EQ(bar->test_mouse(s, 1, 1, ui::mouse_probe::tooltip), ui::message_result::unseen);
	EXPECT_EQ(bar->test_mouse(s, 1, 1, ui::mouse_probe::click), ui::message_result::unseen);
}

} // namespace

} // namespace province_test

namespace province_test {

namespace {

// The part after the last underscore is read as a number, or the whole name when there is none.
// "mapmode_300" gives 300, which wraps to 300 - 256 = 44 in eight bits, "a_b_3" gives 3, and
// "mapmode_" has nothing to read and gives 0.
TEST(menu_bar, map_mode_numbers_are_read_from_the_last_underscore_on) {
	struct name_case {
		std::string_view name;
		uint8_t mode;
	};
	// Every character counts as a digit, in 8-bit arithmetic: "x" is 'x' - '0' = 72.
	for(auto const c : {name_case{"mapmode_7", 7}, name_case{"mapmode_07", 7}, name_case{"mapmode_12", 12},
			name_case{"mapmode_45", 45}, name_case{"mapmode_x", 72}, name_case{"mapmode_300", 44},
			name_case{"mapmode_", 0}, name_case{"a_b_3", 3}, name_case{"12", 12}}) {
		EXPECT_EQ(ui::map_mode_of_button_name(c.name), c.mode) << c.name;
	}
}

// Checks the two pure limits first. Doubling 50 would give 100 but stops at 75, and halving 1
// stays at 1. The NaN case matters because NaN compares false with both limits, so a plain clamp
// would let it through; 1 is expected instead.
TEST(menu_bar, zoom_and_minimap_presses_keep_the_camera_in_range) {
	EXPECT_EQ(ui::zoomed(50.0f, 2.0f), 75.0f);
	EXPECT_EQ(ui::zoomed(1.0f, 0.5f), 1.0f);
	EXPECT_EQ(ui::zoomed(1.0f, 2.0f), 2.0f);
	EXPECT_EQ(ui::zoomed(std::numeric_limits<float>::quiet_NaN(), 2.0f), 1.0f);
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	struct press_case {
		int32_t x, y;
		float cx, cy;
	};
	// On a minimap of 200 by 100 the camera wraps around sideways but stops at the top and bottom.
	// x 250 is 1.25 and becomes 0.25, and x 200 is 1.0 and becomes 0. y -10 becomes 0, and y 300,
	// which would be 3.0, becomes 1.
	for(auto const c : {press_case{200, 100, 0.0f, 1.0f}, press_case{100, 50, 0.5f, 0.5f}, press_case{0, 0, 0.0f, 0.0f},
			press_case{50, -10, 0.25f, 0.0f}, press_case{250, 300, 0.25f, 1.0f}}) {
		ui::place_camera_at_minimap_point(s, c.x, c.y, 200, 100);
		EXPECT_FLOAT_EQ(s.map_view.camera_position.x, c.cx) << c.x;
		EXPECT_FLOAT_EQ(s.map_view.camera_position.y, c.cy) << c.y;
	}
	// The camera starts away from 0, so that a changed position can be told from an untouched one.
	// A width of 0 would otherwise be a division by zero.
	s.map_view.camera_position = {0.3f, 0.3f};
	ui::place_camera_at_minimap_point(s, 10, 10, 0, 100); // an empty minimap changes nothing
	EXPECT_FLOAT_EQ(s.map_view.camera_position.x, 0.3f);
}

TEST(menu_bar, its_map_mode_buttons_switch_the_map_and_light_the_current_one) {
	built_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* bar = ui::window_of(s, ui::window_id::menubar);
	ASSERT_NE(bar, nullptr);
	EXPECT_EQ(bar->parent, s.ui_data.root.get());
	auto* minimap = ui::window_of(s, ui::window_id::minimap_picture);
	ASSERT_NE(minimap, nullptr);
	// The minimap lets the scroll wheel pass but takes clicks. Consuming the scroll probe would
	// stop the wheel from working while the mouse is over the picture.
	EXPECT_EQ(minimap->test_mouse(s, 1, 1, ui::mouse_probe::scroll), ui::message_result::unseen);
	EXPECT_EQ(minimap->test_mouse(s, 1, 1, ui::mouse_probe::click), ui::message_result::consumed);
	auto* political = dynamic_cast<ui::checkbox*>(bar->find_child_by_name(s, "mapmode_2"));
	auto* terrain = dynamic_cast<ui::checkbox*>(bar->find_child_by_name(s, "mapmode_1"));
	ASSERT_TRUE(political && terrain);
	// Terrain is pressed first and political second, so each press has to change the mode. Each
	// time both boxes are asked, since lighting the new one isn't enough if the old one stays lit.
	terrain->button_action(s);
	EXPECT_EQ(s.map_view.active_map_mode, map::mode::terrain);
	EXPECT_TRUE(terrain->is_active(s));
	EXPECT_FALSE(political->is_active(s));
	political->button_action(s);
	EXPECT_EQ(s.map_view.active_map_mode, map::mode::political);
	EXPECT_TRUE(political->is_active(s));
	EXPECT_FALSE(terrain->is_active(s));

	auto* zoom_in = dynamic_cast<ui::button*>(bar->find_child_by_name(s, "map_zoom_in"));
	ASSERT_NE(zoom_in, nullptr);
	// A starting zoom of 3 leaves room for a full doubling below the limit of 75, so the 6 that is
	// expected shows the button's factor and not the limit.
	s.map_view.zoom = 3.0f;
	zoom_in->button_action(s);
	EXPECT_FLOAT_EQ(s.map_view.zoom, 6.0f);
}

} // namespace

} // namespace province_test

namespace province_test {

namespace {

// Sets the employment of one good to chosen values and checks the picture frame and the two
// numbers made from it. The frame must stay between 0 and 10 whatever is stored, because it picks
// a picture from a strip.
TEST(province_statistics, the_employment_frame_stays_on_the_strip) {
	built_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const p = w.own;
	auto& employment = c.province.rgo_employment_per_good;
	ASSERT_GT(employment.key_count(), 0u);
	auto const good = dcon::commodity_id(uint8_t(1));
	// The workers of all goods are cleared first, so that the total is exactly what the test then
	// writes for good 1. The goods' keys start at 1 and include the count itself.
	for(uint32_t i = 1; i <= employment.key_count(); ++i)
		employment.get(p, dcon::commodity_id(uint8_t(i))) = 0.0f;
	EXPECT_EQ(ui::rgo_employment_figures(s, p).frame, 0);
	// More workers than the RGO has places would read past the strip's last frame.
	employment.get(p, good) = 1.0e9f;
	// A thousand million workers would give a huge frame number, and the result must stop at 10,
	// the last frame.
	auto const crowded = ui::rgo_employment_figures(s, p);
	EXPECT_EQ(crowded.frame, 10);
	// Converting NaN to a whole number is undefined in C++, so it has to be caught before the
	// frame is made. The expected answer is the empty frame 0.
	employment.get(p, good) = std::numeric_limits<float>::quiet_NaN();
	EXPECT_EQ(ui::rgo_employment_figures(s, p).frame, 0);
	// E / (S + 1) x 10 truncated, and the tooltip's two whole numbers rounded up.
	employment.get(p, good) = 0.0f;
	// The size is read back from the figures and not assumed, so the test works for any size the
	// fixture's RGO has.
	float const size = ui::rgo_employment_figures(s, p).size;
	// The workers are chosen so that E / (S + 1) x 10 is 4.5, halfway between two frames, where
	// small rounding errors can't tip the result. With S = 99 this stores 45 workers, the frame is
	// 4, and the tooltip numbers are 99 and 45, the latter being 44.55 rounded up.
	employment.get(p, good) = (size + 1.0f) * 0.45f;
	auto const f = ui::rgo_employment_figures(s, p);
	EXPECT_EQ(f.frame, 4);
	EXPECT_EQ(f.shown_size, int64_t(std::ceil(size)));
	EXPECT_EQ(f.shown_employed, int64_t(std::ceil(0.45f * size)));
}

TEST(province_statistics, shows_its_values_for_a_province_of_the_player) {
	built_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.view, nullptr);
	auto& s = w.s();
	auto* panel = w.child("province_statistics");
	ASSERT_NE(panel, nullptr);
	// The crime is removed so that the name and icon have a known result: an empty text and frame
	// 0.
	s.container.province.crime[w.own] = dcon::crime_id{};
	ui::set_selected_province(s, w.own);
	ASSERT_TRUE(panel->is_visible());
	// An absent element and one that isn't a text both give "(missing)". That keeps them apart
	// from a text that exists but is empty, which is just what the crime name is expected to be.
	auto text_of = [&](std::string_view name) {
		auto* t = dynamic_cast<ui::simple_text*>(panel->find_child_by_name(s, name));
		return t ? t->text : std::string("(missing)");
	};
	EXPECT_EQ(text_of("crime_name"), "");
	EXPECT_EQ(dynamic_cast<ui::image*>(panel->find_child_by_name(s, "crime_icon"))->frame, 0);
	// The stored employment is a fraction, so it is multiplied by 100 and shown with one decimal:
	// 0.4567 reads as 45.7%.
	EXPECT_EQ(text_of("rgo_percent"), text::format_float(s.container.province.rgo_employment[w.own] * 100.0f, 1) + "%");
	EXPECT_NE(text_of("total_population"), "(missing)");
	EXPECT_NE(text_of("rebel_percent").find('.'), std::string::npos); // two decimals
}

} // namespace

} // namespace province_test

namespace province_test {

namespace {

// Goes through a province without a coast and one with, with the points off and on, and checks
// both boxes and the command posted by the land box. A foreign province at the end must disable
// both.
TEST(province_rally_points, the_owner_switches_them_and_others_see_them_disabled) {
	built_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.view, nullptr);
	auto& s = w.s();
	auto& c = s.container;
	auto* panel = w.child("province_buildings");
	ASSERT_NE(panel, nullptr);
	auto* land = dynamic_cast<ui::button*>(panel->find_child_by_name(s, "rallypoint_checkbox"));
	auto* naval = dynamic_cast<ui::button*>(panel->find_child_by_name(s, "rallypoint_checkbox_naval"));
	ASSERT_TRUE(land && naval);
	struct rally_case {
		bool coast, set;
	};
	// The posted commands are only read and never carried out, so the state changes between the
	// cases through the setters below alone. The first case is the one without a coast, where the
	// naval box has to be disabled while the land box stays usable.
	for(auto const r : {rally_case{false, false}, rally_case{true, true}, rally_case{true, false}}) {
		c.province.is_coast.set(w.own, r.coast);
		c.province.land_rally_point.set(w.own, r.set);
		c.province.naval_rally_point.set(w.own, r.set);
		ui::set_selected_province(s, w.own);
		// Both buttons are updated by hand after the selection, because the flags and frames
		// checked next are worked out from the province in the update.
		land->on_update(s);
		naval->on_update(s);
		EXPECT_FALSE(land->disabled);
		EXPECT_EQ(naval->disabled, !r.coast);
		EXPECT_EQ(land->frame, r.set ? 1 : 0);
		(void)posted(s);
		land->button_action(s);
		auto const records = posted(s);
		ASSERT_EQ(records.size(), 1u);
		EXPECT_EQ(records[0].type, uint8_t(command::command_type::set_rally_point));
		EXPECT_EQ(records[0].source, s.local_player_nation);
		EXPECT_EQ(records[0].data[0] | (records[0].data[1] << 8), int(w.own.value));
		EXPECT_EQ(records[0].data[2], 0); // land
		// The last byte carries the wanted value, not the present one: with the point set the
		// command holds 0, and without it 1. Sending the present value would make a press do
		// nothing.
		EXPECT_EQ(records[0].data[3], r.set ? 0 : 1); // the switch flips what is set now
	}
	ui::set_selected_province(s, w.foreign);
	land->on_update(s);
	naval->on_update(s);
	EXPECT_TRUE(land->disabled);
	EXPECT_TRUE(naval->disabled);
}

} // namespace

} // namespace province_test

namespace province_test {

namespace {

// Adds what the colony tests need: the state definition that the unowned sample lies in and the
// nations that can compete for it. The base constructor has already run, so the unowned province
// is known when the lookup is made.
struct colony_world : built_world {
	dcon::state_definition_id d;
	std::vector<dcon::nation_id> others;
	colony_world() {
		if(!*this)
			return;
		auto& c = s().container;
		// Without an unowned province there is no state to look up, and d stays empty. The tests
		// that use it assert it before they write to its fields.
		d = unowned ? c.abstract_state_membership.state[unowned] : dcon::state_definition_id{};
		// The ids run from 1 to the nation count, and the player is left out, so every entry of
		// the list can stand for a rival of the player in the race.
		for(uint32_t i = 1; i <= c.nation_size(); ++i)
			if(auto const n = dcon::nation_id(uint16_t(i)); n != s().local_player_nation)
				others.push_back(n);
	}
	// Adds a nation to the race for the state at the given level and returns the new entry. The
	// stage of the state itself isn't touched, so a test has to set the stage that suits its
	// levels.
	dcon::colonization_id colonise(dcon::nation_id n, uint8_t level) {
		auto& c = s().container;
		auto const k = c.create_colonization(d, n);
		c.colonization.level[k] = level;
		return k;
	}
};

// Turns the level codes into plain integers, which compare easily with a written list. A code from
// 0 up is an icon with that frame; a negative code is a button whose frame is the complement, so
// -1 is a button at frame 0 and ~4, which is -5, a button at frame 4.
std::vector<int> codes_of(colony_world& w, dcon::colonization_id r) {
	auto const codes = ui::colonist_level_codes(w.s(), w.d, r);
	return std::vector<int>(codes.begin(), codes.end());
}

TEST(province_colony, rows_hold_the_race_and_the_players_start_while_it_is_open) {
	colony_world w;
	ASSERT_TRUE(w);
	ASSERT_TRUE(w.d);
	// The full race needs four nations besides the player, because the row for the player's own
	// start disappears only with the fourth one.
	ASSERT_GE(w.others.size(), 4u);
	auto& s = w.s();
	auto& c = s.container;
	c.state_definition.colonization_stage[w.d] = 1;
	// An empty id in the list stands for the row where the player could start. With nobody in the
	// race it is the only row.
	EXPECT_EQ(ui::colonist_rows(s, w.d), std::vector<dcon::colonization_id>{dcon::colonization_id{}});
	EXPECT_EQ(codes_of(w, dcon::colonization_id{}), std::vector<int>{-1}); // one button at frame 0
	std::vector<dcon::colonization_id> race;
	for(size_t i = 0; i < 3; ++i)
		race.push_back(w.colonise(w.others[i], 1));
	// Three nations are in the race, so the player's start is still open and comes after their
	// rows.
	auto with_start = race;
	with_start.push_back(dcon::colonization_id{});
	EXPECT_EQ(ui::colonist_rows(s, w.d), with_start);
	race.push_back(w.colonise(w.others[3], 1));
	// With four in the race the start row must be gone, so the list is exactly the entries in the
	// order they were created.
	EXPECT_EQ(ui::colonist_rows(s, w.d), race); // four: no start
	// Three in the race past stage 1: closed to newcomers.
	c.delete_colonization(race.back());
	// The entry is deleted from the container first, while the vector still holds its id, and is
	// then dropped from the vector too. This leaves three nations, a number that allowed a start
	// in stage 1, so only the stage below can be what closes the race.
	race.pop_back();
	c.state_definition.colonization_stage[w.d] = 2;
	EXPECT_EQ(ui::colonist_rows(s, w.d), race);
}

// Compares the codes of three entries in the same state and then reads the player's row from the
// panel, to check that the codes turn into the right icons and button.
TEST(province_colony, levels_show_icons_and_the_players_next_level_as_a_button) {
	colony_world w;
	ASSERT_TRUE(w);
	ASSERT_TRUE(w.d);
	auto& s = w.s();
	auto& c = s.container;
	c.state_definition.colonization_stage[w.d] = 2;
	auto const mine = w.colonise(s.local_player_nation, 6);
	auto const theirs = w.colonise(w.others[0], 7);
	auto const low = w.colonise(w.others[1], 2);
	// The player's entry ends in a button for the next level, while a rival's entry holds icons
	// only, even the one that is a level further. Nobody but the player can press for the player.
	EXPECT_EQ(codes_of(w, mine), (std::vector<int>{0, 1, 2, 3, ~4}));
	EXPECT_EQ(codes_of(w, theirs), (std::vector<int>{0, 1, 2, 3, 4}));
	EXPECT_EQ(codes_of(w, low), (std::vector<int>{0, 1}));
	// In stage 3 the levels no longer matter: the entry at level 2 shows the same five icons as
	// the player's at level 6, and the player's button is gone.
	c.state_definition.colonization_stage[w.d] = 3;
	EXPECT_EQ(codes_of(w, mine), (std::vector<int>{0, 1, 2, 3, 4}));
	EXPECT_EQ(codes_of(w, low), (std::vector<int>{0, 1, 2, 3, 4}));
	// The stage goes back to 2, because the panel part below expects the button that stage 3 takes
	// away.
	c.state_definition.colonization_stage[w.d] = 2;

	// The panel shows them: the player's row has the counter 2 and a button at frame 4.
	ui::set_selected_province(s, w.unowned);
	auto* panel = w.child("province_colony");
	ASSERT_TRUE(panel && panel->is_visible());
	auto* list = dynamic_cast<ui::container*>(panel->find_child_by_name(s, "colonist_list"));
	ASSERT_NE(list, nullptr);
	ui::element* my_row = nullptr;
	// The row is found by asking each visible one for its colonisation entry. The position can't
	// be used for this, since the order of the children isn't the order of the race that the
	// reader has in mind.
	for(int32_t i = 0; auto* row = list->child_at(i); ++i)
		if(row->is_visible() && ui::query_up<dcon::colonization_id>(s, row) == mine)
			my_row = row;
	ASSERT_NE(my_row, nullptr);
	auto* counter = dynamic_cast<ui::simple_text*>(my_row->find_child_by_name(s, "progress_counter"));
	ASSERT_NE(counter, nullptr);
	EXPECT_EQ(counter->text, "2");
	// The query asks the counter, deep inside the row, for a national identity. It must be that of
	// the nation the row belongs to, here the player's.
	EXPECT_EQ(ui::query_up<dcon::national_identity_id>(s, counter).value,
		s.container.identity_holder_of_nation(s.local_player_nation).value);
	int buttons = 0;
	int icons = 0;
	auto* levels = dynamic_cast<ui::container*>(my_row->find_child_by_name(s, "levels"));
	ASSERT_NE(levels, nullptr);
	for(int32_t i = 0; auto* entry = levels->child_at(i); ++i) {
		// A level entry may be present but hidden, and its children must not be counted then, even
		// when they are marked visible themselves.
		if(!entry->is_visible())
			continue;
		auto* b = dynamic_cast<ui::button*>(entry->find_child_by_name(s, "progress_button"));
		auto* icon = entry->find_child_by_name(s, "progress_icon");
		if(b && b->is_visible()) {
			++buttons;
			// The code was ~4, so the button has to show frame 4. Using the code unchanged would
			// set the frame to -5.
			EXPECT_EQ(b->frame, 4);
		}
		if(icon && icon->is_visible())
			++icons;
	}
	EXPECT_EQ(buttons, 1);
	// The four icons and the one button together make up the five codes 0, 1, 2, 3 and ~4 that the
	// first part of the test expects.
	EXPECT_EQ(icons, 4);
}

TEST(province_colony, its_buttons_post_for_the_player) {
	colony_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.view, nullptr);
	auto& s = w.s();
	ui::set_selected_province(s, w.unowned);
	auto* panel = w.child("province_colony");
	ASSERT_NE(panel, nullptr);
	(void)posted(s);
	// The order matters. The button that finishes the colony closes the view and clears the
	// selection, which is checked after the loop, so the withdraw button has to be pressed first
	// while the province is still selected.
	for(auto const& [name, type] : {std::pair{"withdraw_button", command::command_type::abandon_colony},
			std::pair{"colonize_button", command::command_type::finish_colonization}}) {
		auto* b = dynamic_cast<ui::button*>(panel->find_child_by_name(s, name));
		ASSERT_NE(b, nullptr) << name;
		b->button_action(s);
		auto const records = posted(s);
		ASSERT_EQ(records.size(), 1u) << name;
		EXPECT_EQ(records[0].type, uint8_t(type));
		EXPECT_EQ(records[0].source, s.local_player_nation);
		EXPECT_EQ(records[0].data[0] | (records[0].data[1] << 8), int(w.unowned.value));
	}
	// Finishing the colony closes the view and clears the selection.
	EXPECT_FALSE(w.view->is_visible());
	EXPECT_FALSE(s.map_view.selected_province);
}

} // namespace

} // namespace province_test

namespace province_test {

namespace {

// Accepts a null element and passes the null on, so a lookup through several levels can be written
// without a check at each step. The assertion on the final pointer then catches any missing link.
ui::element* find_named(sys::state& s, ui::element* e, std::string_view name) {
	return e ? e->find_child_by_name(s, name) : nullptr;
}

// The visible rows of a list whose item answers the query.
template<typename Item>
std::vector<ui::element*> shown_rows(sys::state& s, ui::element* list) {
	// The rows come back in the order of the children, front first, so the topmost row is the last
	// one. A null list gives an empty result. A row that can't answer with an Item is treated like
	// one that answers with an empty Item, and both are left out.
	std::vector<ui::element*> rows;
	for(int32_t i = 0; list && list->child_at(i); ++i) {
		auto* row = list->child_at(i);
		if(row->is_visible() && ui::query_up<Item>(s, row) != Item{})
			rows.push_back(row);
	}
	return rows;
}

// The first pop of the player's province made soldiers of the nation's culture, enough for regiments.
dcon::pop_id make_soldiers(built_world& w) {
	auto& s = w.s();
	auto& c = s.container;
	// The loop returns in its first round, so only the first pop is changed. With no pops the
	// empty id comes back, and the callers assert the result. The type, the size of 20000 and the
	// culture are all set, as a pop lacking one of them might not be able to supply a regiment.
	for(auto member : c.pop_location_of_province(w.own)) {
		auto const p = dcon::pop_id(member);
		c.pop.poptype[p] = s.culture_definitions.soldiers;
		c.pop.size[p] = 20000.0f;
		c.pop.culture[p] = c.nation.primary_culture[s.local_player_nation];
		return p;
	}
	return {};
}

TEST(build_units, the_army_button_lists_what_the_province_can_raise_and_a_row_builds_it) {
	built_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.view, nullptr);
	auto& s = w.s();
	auto* build = ui::window_of(s, ui::window_id::build_unit_view);
	ASSERT_NE(build, nullptr);
	EXPECT_EQ(build->parent, w.view);
	EXPECT_FALSE(build->is_visible());
	// The soldiers must exist before the province is selected and the army button pressed, because
	// the list is filled from the pops that are there at that moment.
	ASSERT_TRUE(make_soldiers(w));
	ui::set_selected_province(s, w.own);
	auto* panel = w.child("province_buildings");
	auto* army = dynamic_cast<ui::button*>(find_named(s, panel, "build_army"));
	ASSERT_NE(army, nullptr);
	army->button_action(s);
	EXPECT_TRUE(build->is_visible());
	// The expected rows come from the same function that tells what the province can raise, with
	// false asking for land units. The assertion after it keeps an empty list from passing as a
	// match.
	auto const expected = ui::province_buildable_units(s, w.own, false);
	ASSERT_FALSE(expected.empty()) << "the fixture's player can raise a regiment in its province";
	auto const rows = shown_rows<ui::buildable_unit_entry>(s, find_named(s, build, "list"));
	ASSERT_EQ(rows.size(), expected.size());
	auto const entry = ui::query_up<ui::buildable_unit_entry>(s, rows.back()); // rows are made front first
	// The topmost row is the last child, so it is compared with the first unit of the list. This
	// checks the order of the rows and not only their number.
	EXPECT_EQ(entry, expected.front());
	EXPECT_TRUE(entry.pop);
	EXPECT_EQ(s.container.pop.poptype[entry.pop], s.culture_definitions.soldiers);

	(void)posted(s);
	auto* b = dynamic_cast<ui::button*>(find_named(s, rows.back(), "build_button"));
	ASSERT_NE(b, nullptr);
	b->button_action(s);
	auto const records = posted(s);
	ASSERT_EQ(records.size(), 1u);
	EXPECT_EQ(records[0].type, uint8_t(command::command_type::start_land_unit_construction));
	EXPECT_EQ(records[0].source, s.local_player_nation);
	command::land_unit_construction_data d;
	// The command's payload is raw bytes, so it is copied into the struct. Reading it through a
	// cast pointer could break the alignment and aliasing rules of C++.
	std::memcpy(&d, records[0].data.data(), sizeof(d));
	EXPECT_EQ(d.location, w.own);
	EXPECT_EQ(d.pop_culture, s.container.pop.culture[entry.pop]);
	EXPECT_EQ(d.type, entry.unit_type);
	// A unit built from a row has no template, so this field has to be empty. A leftover value
	// here would name a province.
	EXPECT_FALSE(d.template_province);

	// Another nation's province closes the window on the view's next update.
	ui::set_selected_province(s, w.foreign);
	// Only the selection changed, and nobody closed the window by hand. Left open, it would go on
	// offering units for a province that isn't the player's.
	EXPECT_FALSE(build->is_visible());
}

TEST(build_units, the_queue_cancels_the_players_constructions_only) {
	built_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.view, nullptr);
	auto& s = w.s();
	auto& c = s.container;
	auto const player = s.local_player_nation;
	ASSERT_TRUE(make_soldiers(w));
	auto const units = ui::province_buildable_units(s, w.own, false);
	ASSERT_FALSE(units.empty());
	auto const& u = units.front();
	// The start is checked before it is carried out, so that a fixture that doesn't allow it fails
	// here and not later as a missing row in the queue.
	ASSERT_TRUE(command::can_start_land_unit_construction(s, player,
		command::land_unit_construction_data{w.own, c.pop.culture[u.pop], u.unit_type}));
	command::execute_start_land_unit_construction(s, player,
		command::land_unit_construction_data{w.own, c.pop.culture[u.pop], u.unit_type});
	// A ship another nation lays down here is listed in navy mode but is not the player's to cancel.
	auto const ship_type = dcon::unit_type_id(uint8_t(1));
	// The ship is put straight into the container, without the rule for starting one, because the
	// test only needs a construction here that belongs to someone else.
	auto const foreign_ship = c.create_province_naval_construction(w.own, c.province_ownership.nation[w.foreign]);
	ASSERT_TRUE(foreign_ship);
	c.province_naval_construction.type[foreign_ship] = ship_type;

	ui::set_selected_province(s, w.own);
	auto* build = ui::window_of(s, ui::window_id::build_unit_view);
	ASSERT_NE(build, nullptr);
	build->set_visible(s, true);
	// The id inside the message is empty; the type of the payload is what tells the window to list
	// land units. A navy id does the same for ships further down.
	ui::typed_payload army{dcon::army_id{}};
	EXPECT_EQ(build->on_message(s, army), ui::message_result::consumed);
	auto* queue = find_named(s, build, "queue");
	auto const land_rows = shown_rows<ui::unit_construction_entry>(s, queue);
	// There is one regiment and one ship in the province. Land mode must show just the first, so a
	// list that mixes both would have two rows here.
	ASSERT_EQ(land_rows.size(), 1u);
	(void)posted(s);
	auto* cancel = dynamic_cast<ui::button*>(find_named(s, land_rows[0], "button2"));
	ASSERT_NE(cancel, nullptr);
	cancel->on_update(s);
	EXPECT_FALSE(cancel->disabled);
	cancel->button_action(s);
	// Posting a cancellation doesn't carry it out, so the regiment remains in the queue. That is
	// why cancelling everything at the end can still post a command for it.
	auto records = posted(s);
	ASSERT_EQ(records.size(), 1u);
	EXPECT_EQ(records[0].type, uint8_t(command::command_type::cancel_land_unit_construction));
	EXPECT_EQ(records[0].source, player);
	EXPECT_EQ(records[0].data[0] | (records[0].data[1] << 8), int(w.own.value));

	ui::typed_payload navy{dcon::navy_id{}};
	EXPECT_EQ(build->on_message(s, navy), ui::message_result::consumed);
	auto const ship_rows = shown_rows<ui::unit_construction_entry>(s, queue);
	ASSERT_EQ(ship_rows.size(), 1u);
	auto* ship_cancel = dynamic_cast<ui::button*>(find_named(s, ship_rows[0], "button2"));
	ASSERT_NE(ship_cancel, nullptr);
	ship_cancel->on_update(s);
	EXPECT_TRUE(ship_cancel->disabled);
	// The press is made although the button is disabled. The action itself has to refuse, since it
	// can be called without going through the disabled flag.
	ship_cancel->button_action(s); // even when pressed: nothing is posted for another nation
	EXPECT_TRUE(posted(s).empty());
	// Cancelling all in navy mode leaves the foreign ship alone too.
	auto* all = dynamic_cast<ui::button*>(find_named(s, build, "cancel_all_units"));
	ASSERT_NE(all, nullptr);
	// In navy mode the only construction listed is another nation's ship, so cancelling everything
	// must post nothing, neither for the ship nor for the regiment that isn't listed.
	all->button_action(s);
	EXPECT_TRUE(posted(s).empty());
	ui::typed_payload army_again{dcon::army_id{}};
	(void)build->on_message(s, army_again);
	// Back in land mode the same button posts exactly one command, for the player's regiment. This
	// shows that the silence before came from the ship's owner and not from a button that does
	// nothing.
	all->button_action(s);
	records = posted(s);
	ASSERT_EQ(records.size(), 1u);
	EXPECT_EQ(records[0].type, uint8_t(command::command_type::cancel_land_unit_construction));
}

} // namespace

} // namespace province_test

namespace province_test {

namespace {

// Keeps the order of the ids it is given, so comparing the names also checks the order of the
// search result.
std::vector<std::string> names_of(sys::state& s, std::vector<dcon::province_id> const& ps) {
	std::vector<std::string> out;
	for(auto const p : ps)
		out.push_back(text::key_to_plain_string(s, s.container.province.name[p]));
	return out;
}

TEST(goto_box, lists_the_provinces_whose_names_begin_with_the_text) {
	built_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	// An empty text is a prefix of every name, but it must find nothing, so that the list starts
	// out empty and not with the whole world.
	auto const all = ui::find_provinces_by_name_prefix(s, "");
	EXPECT_TRUE(all.empty());
	// Any case of the typed letters, a prefix only, in id order; other bytes as they are.
	EXPECT_EQ(names_of(s, ui::find_provinces_by_name_prefix(s, "aRN")), std::vector<std::string>{"Arnholt"});
	// The first of these two texts occurs inside a name but not at its beginning, and the second
	// is one letter longer than the name it starts like. Neither may match.
	EXPECT_TRUE(ui::find_provinces_by_name_prefix(s, "holt").empty());
	EXPECT_TRUE(ui::find_provinces_by_name_prefix(s, "Arnholtx").empty());
	auto const two = ui::find_provinces_by_name_prefix(s, "co");
	EXPECT_EQ(names_of(s, two), (std::vector<std::string>{"Coldmere", "Corvain"}));
	EXPECT_TRUE(std::is_sorted(two.begin(), two.end(), [](auto a, auto b) { return a.value < b.value; }));
	// The two bytes C3 B4 are the UTF-8 form of a small o with a circumflex. The letters before
	// them match in either case, while these bytes must be equal. The escape in the literal ends
	// before the r, which isn't a hexadecimal digit.
	EXPECT_EQ(names_of(s, ui::find_provinces_by_name_prefix(s, "velm\xC3\xB4")), std::vector<std::string>{"Velm\xC3\xB4ra"});
	// The capital form of the letter is C3 94, which differs from the stored C3 B4 in the second
	// byte. Only plain letters are compared without regard to case, so this finds nothing.
	EXPECT_TRUE(ui::find_provinces_by_name_prefix(s, "VELM\xC3\x94").empty()); // an accented capital is another letter
	// A sea province is listed, but its row does nothing.
	auto const sea = ui::find_provinces_by_name_prefix(s, "glass");
	ASSERT_EQ(sea.size(), 1u);
	EXPECT_TRUE(provinces::is_sea(s, sea[0]));
}

TEST(goto_box, typing_fills_the_list_and_a_press_opens_the_province) {
	built_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* box = ui::open_window(s, ui::window_id::go_to);
	ASSERT_NE(box, nullptr);
	// Opening the box is expected to give its text field the keyboard at once. The field is
	// reached through that focus here, and its parent shows that it is the one in the box.
	auto* edit = s.ui_data.edit_target;
	ASSERT_NE(edit, nullptr);
	EXPECT_EQ(edit->parent, box);
	// The letters are sent one at a time, as typing does, so the list has to be brought up to date
	// by the text events themselves.
	for(char const ch : std::string_view("arn"))
		edit->on_text(s, uint32_t(ch));
	auto* list = box->find_child_by_name(s, "provinces");
	ASSERT_NE(list, nullptr);
	EXPECT_EQ(box->child_at(0), list); // the list in front
	// Rows that are hidden or have no province are left out by the helper, so one row means
	// exactly one match for "arn".
	auto const rows = shown_rows<dcon::province_id>(s, list);
	ASSERT_EQ(rows.size(), 1u);
	auto const p = ui::query_up<dcon::province_id>(s, rows[0]);
	EXPECT_EQ(text::key_to_plain_string(s, s.container.province.name[p]), "Arnholt");
	dynamic_cast<ui::button*>(rows[0])->button_action(s);
	EXPECT_EQ(s.map_view.selected_province, p);
	EXPECT_TRUE(w.view->is_visible());
	// The second press of the menu bar's button hides it and gives up the keyboard.
	EXPECT_EQ(ui::open_window(s, ui::window_id::go_to), nullptr);
	// The second call returned null because it hid the box. The pointer can still be asked, since
	// the window is hidden and not destroyed. Its field must no longer have the keyboard, or keys
	// would go on reaching a box nobody sees.
	EXPECT_FALSE(box->is_visible());
	EXPECT_EQ(s.ui_data.edit_target, nullptr);
}

} // namespace

} // namespace province_test

namespace province_test {

namespace {

TEST(province_other, shows_the_owner_and_offers_the_railroad_investment_for_the_player) {
	built_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.view, nullptr);
	auto& s = w.s();
	auto& c = s.container;
	ui::set_selected_province(s, w.foreign);
	auto* panel = w.child("province_other");
	ASSERT_TRUE(panel && panel->is_visible());
	auto* name = dynamic_cast<ui::simple_text*>(panel->find_child_by_name(s, "country_name"));
	ASSERT_NE(name, nullptr);
	auto const owner = c.province_ownership.nation[w.foreign];
	EXPECT_EQ(name->text, text::key_to_plain_string(s, text::get_name(s, owner)));
	EXPECT_FALSE(name->text.empty());
	auto* level = dynamic_cast<ui::image*>(panel->find_child_by_name(s, "build_icon_infra"));
	ASSERT_NE(level, nullptr);
	// The picture's frame is the railroad level itself, without an offset, read for the foreign
	// province that is selected.
	EXPECT_EQ(level->frame, c.province.building_level.get(w.foreign,
		dcon::province_building_type_key::from_index(int32_t(economy::province_building_type::railroad))));
	EXPECT_EQ(level->tooltip_kind(s), ui::tooltip_behavior::rebuilt_after_updates);

	auto* invest = dynamic_cast<ui::button*>(panel->find_child_by_name(s, "invest_build_infra"));
	ASSERT_NE(invest, nullptr);
	invest->on_update(s);
	auto const rail = command::province_building_data{w.foreign, uint8_t(economy::province_building_type::railroad)};
	// The fixture may or may not allow the investment. The test accepts either, as long as the
	// button and the command's rule agree, and the check on the number of posts below follows the
	// same flag.
	EXPECT_EQ(invest->disabled, !command::can_begin_province_building_construction(s, s.local_player_nation, rail));
	(void)posted(s);
	invest->button_action(s);
	auto const records = posted(s);
	// A click posts exactly when the player may invest, and always as the player.
	EXPECT_EQ(records.size(), invest->disabled ? 0u : 1u);
	for(auto const& r : records) {
		EXPECT_EQ(r.source, s.local_player_nation);
		EXPECT_EQ(r.data[2], uint8_t(economy::province_building_type::railroad));
	}
}

} // namespace

} // namespace province_test

namespace province_test {

namespace {

// Puts more ships into one province than the command ring can hold and cancels them all with one
// press. Each cancellation must arrive, once and in order.
TEST(build_units, cancelling_more_ships_than_the_ring_holds_loses_none) {
	built_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const player = s.local_player_nation;
	constexpr size_t ships = 1100; // more than the ring's 1024
	for(size_t i = 0; i < ships; ++i) {
		auto const k = c.create_province_naval_construction(w.own, player);
		ASSERT_TRUE(k);
		// The types alternate 1, 2, 1, 2, so that the order can be read from the commands later:
		// ship 0 has type 1, ship 1 has type 2, ship 2 has type 1 again.
		c.province_naval_construction.type[k] = dcon::unit_type_id(uint8_t(1 + i % 2));
	}
	ui::set_selected_province(s, w.own);
	auto* build = ui::window_of(s, ui::window_id::build_unit_view);
	ASSERT_NE(build, nullptr);
	ui::typed_payload navy{dcon::navy_id{}};
	(void)build->on_message(s, navy);
	auto* all = dynamic_cast<ui::button*>(build->find_child_by_name(s, "cancel_all_units"));
	ASSERT_NE(all, nullptr);
	all->button_action(s);
	std::vector<command::command_record> got;
	// The posts are taken through this function and not with the posted helper above, which only
	// empties the ring. With 1100 commands for 1024 places, some have to wait outside it. The
	// function hands over each record and returns how many there were.
	EXPECT_EQ(command::take_interface_posts(s, [&](command::command_record const& r) { got.push_back(r); }), ships);
	ASSERT_EQ(got.size(), ships);
	for(size_t i = 0; i < ships; ++i) {
		EXPECT_EQ(got[i].type, uint8_t(command::command_type::cancel_naval_unit_construction));
		EXPECT_EQ(got[i].source, player);
		// In the order of the province's constructions, alternating types.
		command::cancel_naval_unit_data d;
		std::memcpy(&d, got[i].data.data(), sizeof(d));
		// Since neighbouring ships differ in type, a single lost or swapped command shifts the
		// pattern, and the first index where it breaks is printed.
		EXPECT_EQ(d.type.value, uint8_t(1 + i % 2)) << i;
	}
}

} // namespace

} // namespace province_test

namespace province_test {

namespace {

// Only the one character after "build_icon" is read, so "build_icon9x" still matches 9, and
// "build_icon1" can't match 10. A name that ends there has no digit, which is not the same as the
// digit 0: it matches nothing.
TEST(province_special_rows, the_icon_digit_is_read_only_when_the_name_has_one) {
	struct digit_case {
		std::string_view name;
		int32_t digit;
		bool matches;
	};
	for(auto const c : {digit_case{"build_icon8", 8, true}, digit_case{"build_icon3", 8, false},
			digit_case{"build_icon", 0, false}, digit_case{"build_icon", 8, false}, digit_case{"build_icon9x", 9, true},
			digit_case{"build_icon1", 10, false}, digit_case{"build_icon0", 0, true}}) {
		EXPECT_EQ(ui::special_icon_digit_matches(c.name, c.digit), c.matches) << c.name << " " << c.digit;
	}
}

// Uses the plain window world, because the selector's modifier has to be defined before the
// interface is built. The other fixture builds it in its constructor, which would be too early for
// the row to be made.
TEST(province_special_rows, the_selector_row_toggles_the_province_and_with_shift_its_state) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	ASSERT_GT(c.modifier_size(), 0u);
	s.economy_definitions.selector_modifier = dcon::modifier_id(uint16_t(1));
	ui::build_ingame_ui(s);
	auto* view = ui::window_of(s, ui::window_id::province);
	ASSERT_NE(view, nullptr);
	dcon::province_id own;
	// Takes the first province that the container lists for the player, as the samples of the
	// other fixture aren't available here.
	for(auto owned : c.province_ownership_of_nation(s.local_player_nation))
		if(!own)
			own = dcon::province_id(owned);
	ASSERT_TRUE(own);
	ui::set_selected_province(s, own);
	auto* panel = dynamic_cast<ui::container*>(view->find_child_by_name(s, "province_buildings"));
	ASSERT_NE(panel, nullptr);
	// The selector's row, below the building rows (the fixture defines the immigrator too).
	ui::element* row = nullptr;
	auto const selector_name = text::key_name_to_plain_string(s, "province_selector");
	// The row is recognised by its description text. Its place in the list depends on which
	// buildings the game defines and on the immigrator's row, so an index wouldn't do.
	for(auto const& child : panel->children) {
		auto* description = dynamic_cast<ui::simple_text*>(child->find_child_by_name(s, "description"));
		if(description && description->text == selector_name)
			row = child.get();
	}
	ASSERT_NE(row, nullptr);
	// Counts the optional building types, 3 to 7, as their rows lie above this one. With two of
	// them defined, the selector's row is expected at 1 + 35 * 5 = 176.
	int optional = 0;
	for(size_t t = 3; t < 8; ++t)
		optional += s.economy_definitions.building_definitions[t].defined ? 1 : 0;
	EXPECT_EQ(row->base_data.position_y, 1 + 35 * (3 + optional)); // right below the building rows
	auto* toggle = dynamic_cast<ui::button*>(row->find_child_by_name(s, "expand"));
	ASSERT_NE(toggle, nullptr);
	toggle->on_update(s);
	EXPECT_FALSE(toggle->disabled);
	(void)posted(s);
	toggle->button_action(s);
	auto records = posted(s);
	ASSERT_EQ(records.size(), 1u);
	EXPECT_EQ(records[0].type, uint8_t(command::command_type::toggle_province_selector));
	EXPECT_EQ(records[0].source, s.local_player_nation);
	EXPECT_EQ(records[0].data[0] | (records[0].data[1] << 8), int(own.value));

	std::vector<int> expected;
	auto const si = c.province.state_membership[own];
	// A state definition can be divided between nations. Only the provinces held by the owner of
	// this state instance are expected, in the order of the definition's members, and the shift
	// press has to post for just these.
	for(auto member : c.abstract_state_membership_of_state(c.state_instance.definition[si]))
		if(c.province_ownership.nation[dcon::province_id(member)] == c.state_ownership.nation[si])
			expected.push_back(dcon::province_id(member).value);
	toggle->button_shift_action(s);
	std::vector<int> got;
	for(auto const& r : posted(s))
		got.push_back(r.data[0] | (r.data[1] << 8));
	EXPECT_EQ(got, expected);

}

} // namespace

} // namespace province_test

namespace province_test {

namespace {

TEST(province_header, the_modifier_strip_shows_one_icon_per_modifier_of_the_province) {
	built_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.view, nullptr);
	auto& s = w.s();
	auto& c = s.container;
	ASSERT_GE(c.modifier_size(), 3u);
	auto* header = w.child("province_view_header");
	auto* strip = dynamic_cast<ui::container*>(header->find_child_by_name(s, "province_modifiers"));
	ASSERT_NE(strip, nullptr);
	// Reads the modifier ids of the visible entries through each entry's first child, the icon.
	// They are sorted, so the test says which modifiers are shown but not in which order.
	auto shown = [&] {
		std::vector<uint16_t> mods;
		for(int32_t i = 0; auto* e = strip->child_at(i); ++i)
			if(e->is_visible())
				mods.push_back(ui::query_up<sys::dated_modifier>(s, e->child_at(0)).mod_id);
		std::sort(mods.begin(), mods.end());
		return mods;
	};
	// The three modifiers have the ids 1, 2 and 3, and only the second has a date other than 0, so
	// a timed one is among them.
	std::vector<sys::dated_modifier> three{{sys::date(0), 1, 0}, {sys::date(40), 2, 0}, {sys::date(0), 3, 0}};
	c.province.current_modifiers.assign(w.own, three);
	ui::set_selected_province(s, w.own);
	EXPECT_EQ(shown(), (std::vector<uint16_t>{1, 2, 3}));
	// The icon's frame is its modifier's icon, and a timed one says when it expires.
	for(int32_t i = 0; auto* e = strip->child_at(i); ++i) {
		auto* icon = dynamic_cast<ui::image*>(e->child_at(0));
		ASSERT_NE(icon, nullptr);
		auto const m = dcon::modifier_id(ui::query_up<sys::dated_modifier>(s, icon).mod_id);
		// Icon numbers start at 1 and frames at 0, so icon 5 is frame 4. A modifier without an
		// icon has the number 0, and the maximum keeps its frame at 0 and not at -1.
		EXPECT_EQ(icon->frame, std::max(int32_t(c.modifier.icon[m]) - 1, 0));
		EXPECT_EQ(icon->tooltip_kind(s), ui::tooltip_behavior::rebuilt_after_updates);
	}
	// Going from three modifiers to one checks that the entries no longer needed are hidden. The
	// test then reads the number of children to see that they are kept for the next province.
	c.province.current_modifiers.assign(w.own, std::vector<sys::dated_modifier>{{sys::date(0), 3, 0}});
	ui::set_selected_province(s, w.own);
	EXPECT_EQ(shown(), std::vector<uint16_t>{3}); // the others hidden, not destroyed
	EXPECT_GE(strip->children.size(), 3u);
	c.province.current_modifiers.assign(w.own, std::vector<sys::dated_modifier>{});
	ui::set_selected_province(s, w.own);
	EXPECT_TRUE(shown().empty());
}

} // namespace

} // namespace province_test

namespace province_test {

namespace {

TEST(province_other, its_good_supply_limit_and_core_flags_follow_the_province) {
	built_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.view, nullptr);
	auto& s = w.s();
	auto& c = s.container;
	ui::set_selected_province(s, w.foreign);
	auto* panel = w.child("province_other");
	ASSERT_NE(panel, nullptr);
	auto* good = dynamic_cast<ui::image*>(panel->find_child_by_name(s, "goods_type"));
	ASSERT_NE(good, nullptr);
	auto const k = c.province.rgo[w.foreign];
	ASSERT_TRUE(k);
	EXPECT_EQ(good->frame, int32_t(c.commodity.icon[k])); // the icon number itself
	auto* supply = dynamic_cast<ui::simple_text*>(panel->find_child_by_name(s, "supply_limit"));
	ASSERT_NE(supply, nullptr);
	// The limit is asked for the player's nation, not for the owner of the province: the panel
	// tells the player how many troops of their own could stand there.
	EXPECT_EQ(supply->text, std::to_string(military::supply_limit_in_province(s, s.local_player_nation, w.foreign)));
	auto* cores = dynamic_cast<ui::container*>(panel->find_child_by_name(s, "core_icons"));
	ASSERT_NE(cores, nullptr);
	size_t expected = 0;
	// The cores are counted by walking the relation, and the loop variable itself isn't needed.
	// The number of visible flags must match, while spare hidden ones may exist.
	for(auto k2 : c.core_of_province(w.foreign)) {
		(void)k2;
		++expected;
	}
	size_t shown = 0;
	for(int32_t i = 0; auto* f = cores->child_at(i); ++i)
		shown += f->is_visible() ? 1 : 0;
	EXPECT_EQ(shown, expected);
}

} // namespace

} // namespace province_test

namespace province_test {

namespace {

// Writes a building level directly, without a construction, so that the layout test can set any
// level at once. Nothing is redrawn by this, and the caller has to force the update.
void set_level(sys::state& s, dcon::province_id p, economy::province_building_type t, uint8_t v) {
	s.container.province.building_level.get(p, dcon::province_building_type_key::from_index(int32_t(t))) = v;
}

// Checks that both layers hold one element for each land province, then sets up the player's
// province in several ways and reads where the icons end up. Icons are placed by what else is
// shown, so each part first clears what would shift them.
TEST(province_details, one_per_land_province_laid_out_by_what_it_has) {
	built_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const land = provinces::land_province_count(s);
	EXPECT_EQ(s.ui_data.rgo_icons_root->children.size(), land);
	EXPECT_EQ(s.ui_data.province_values_root->children.size(), land);
	ui::element* details = nullptr;
	// The element is found by asking each one for its province, so the test doesn't rely on the
	// order in which the elements were made.
	for(auto const& e : s.ui_data.province_values_root->children)
		if(ui::query_up<dcon::province_id>(s, e.get()) == w.own)
			details = e.get();
	ASSERT_NE(details, nullptr);
	using economy::province_building_type;
	// The fixture may already have buildings here. Setting the four levels to 0 first means that
	// only what the test adds afterwards takes part in the layout.
	for(auto const t : {province_building_type::railroad, province_building_type::fort, province_building_type::bank,
			province_building_type::university})
		set_level(s, w.own, t, 0);
	c.nation.capital[c.province_ownership.nation[w.own]] = w.own;
	set_level(s, w.own, province_building_type::railroad, 2);
	ui::force_province_details_update(*details, s);
	// Gives the position of a visible child. A missing and a hidden one both give 9999, 9999, far
	// from any real place, so the same comparison can also say that an icon isn't shown.
	auto at = [&](std::string_view name) {
		auto* e = details->find_child_by_name(s, name);
		return e && e->is_visible() ? std::pair<int, int>{e->base_data.position_x, e->base_data.position_y}
									: std::pair<int, int>{9999, 9999};
	};
	EXPECT_EQ(at("capital_icon"), (std::pair<int, int>{-10, -18}));
	EXPECT_EQ(at("rail_icon"), (std::pair<int, int>{-15, 0}));
	EXPECT_EQ(at("rail_dots"), (std::pair<int, int>{5, 0}));
	// The strip runs from full to empty: level 2 shows frame 6 - 2 = 4. At level 9 the same sum
	// would be -3, below the first frame, and the later check expects 0.
	EXPECT_EQ(dynamic_cast<ui::image*>(details->find_child_by_name(s, "rail_dots"))->frame, 4);
	EXPECT_EQ(at("fort_icon"), (std::pair<int, int>{9999, 9999}));
	// Levels past the strip's six keep the fullest frame.
	set_level(s, w.own, province_building_type::railroad, 9);
	ui::force_province_details_update(*details, s);
	EXPECT_EQ(dynamic_cast<ui::image*>(details->find_child_by_name(s, "rail_dots"))->frame, 0);
	// Bank and university in one row when both are defined; only the university when banks are not.
	set_level(s, w.own, province_building_type::railroad, 0);
	// Without the capital and the railroad, the row of buildings is the only one left. It is
	// expected at height -8, no longer pushed aside by the rows above it.
	c.nation.capital[c.province_ownership.nation[w.own]] = dcon::province_id{};
	set_level(s, w.own, province_building_type::bank, 1);
	set_level(s, w.own, province_building_type::university, 1);
	auto& defs = s.economy_definitions.building_definitions;
	defs[size_t(province_building_type::bank)].defined = 1;
	defs[size_t(province_building_type::university)].defined = 1;
	ui::force_province_details_update(*details, s);
	// Two icons stand 32 apart at -32 and 0, which centres the pair. Once banks are undefined, the
	// university is alone and moves to -16, which centres a single icon.
	EXPECT_EQ(at("university_icon"), (std::pair<int, int>{0, -8}));
	EXPECT_EQ(at("bank_icon"), (std::pair<int, int>{-32, -8}));
	// The bank's level of 1 is still stored. The icon must go because the type isn't defined any
	// more, so the level alone can't decide whether it is drawn.
	defs[size_t(province_building_type::bank)].defined = 0;
	ui::force_province_details_update(*details, s);
	EXPECT_EQ(at("university_icon"), (std::pair<int, int>{-16, -8}));
	EXPECT_EQ(at("bank_icon"), (std::pair<int, int>{9999, 9999}));
}

} // namespace

} // namespace province_test

namespace province_test {

namespace {

TEST(map_legend_windows, sit_centred_above_the_message_log_and_follow_the_mode) {
	// A 1000-wide root and a 201-wide legend: x 399; the log lifts the legend by its height plus 42.
	auto const low = ui::legend_position(1000, 700, 201, 60, nullptr);
	// (1000 - 201) / 2 is 399.5 and the half is dropped. Without a log the legend ends 12 above
	// the bottom, so its top is at 700 - 60 - 12 = 628.
	EXPECT_EQ(low.x, 399);
	EXPECT_EQ(low.y, 700 - 60 - 12);
	// A bare element stands in for the log, because the function reads only its height and whether
	// it is shown. At height 100 the legend rises by 100 + 42 = 142, from 628 to 486.
	ui::element log;
	log.base_data.size_y = 100;
	EXPECT_EQ(ui::legend_position(1000, 700, 201, 60, &log).y, 700 - 60 - 154);
	// With the log hidden the legend drops back to 628. The height is still 100, so the visibility
	// has to be checked too. The cast is needed because the or of two bytes is an int.
	log.flags = uint8_t(log.flags | ui::element::is_invisible_mask);
	EXPECT_EQ(ui::legend_position(1000, 700, 201, 60, &log).y, 700 - 60 - 12);

	for(auto const& [mode, frame] : {std::pair{3, 3}, std::pair{12, 3}, std::pair{44, 1}, std::pair{17, 1}, std::pair{2, 0}})
		EXPECT_EQ(ui::gradient_legend_frame(map::mode(mode)), frame) << mode;

	built_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	ui::show_map_legends(s, 12);
	// The mode is written by hand because the call above only chooses which legend is shown. The
	// legend's title and picture are read from the active mode when it updates.
	s.map_view.active_map_mode = map::mode::population_density;
	auto* gradient = ui::window_of(s, ui::window_id::gradient_legend);
	ASSERT_NE(gradient, nullptr);
	gradient->dispatch_update(s);
	auto* title = dynamic_cast<ui::simple_text*>(gradient->find_child_by_name(s, "legend_title"));
	auto* icon = dynamic_cast<ui::image*>(gradient->find_child_by_name(s, "gradient_icon"));
	ASSERT_TRUE(title && icon);
	EXPECT_EQ(title->text, text::key_name_to_plain_string(s, "mapmode_12"));
	EXPECT_EQ(icon->frame, 3);
	ui::show_map_legends(s, 6);
	ui::show_map_legends(s, 24); // forts: the same legend stays shown
	auto* infrastructure = ui::window_of(s, ui::window_id::infrastructure_legend);
	ASSERT_NE(infrastructure, nullptr);
	EXPECT_TRUE(infrastructure->is_visible());
	// Both modes 6 and 24 use the infrastructure legend. It has to be the visible one, and the
	// gradient legend from the earlier mode must have been hidden, as the two would lie on top of
	// each other.
	EXPECT_FALSE(gradient->is_visible());
	auto* swatch = dynamic_cast<ui::tinted_image*>(infrastructure->find_child_by_name(s, "s1_ico"));
	ASSERT_NE(swatch, nullptr);
	// The three colour parts are compared as one tuple, so a failure prints the whole colour.
	EXPECT_EQ(std::tuple(swatch->red, swatch->green, swatch->blue), std::tuple(uint8_t(41), uint8_t(5), uint8_t(245)));
}

} // namespace

} // namespace province_test

namespace province_test {

namespace {

TEST(menu_bar, the_ledger_button_opens_and_hides_the_ledger) {
	built_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* bar = ui::window_of(s, ui::window_id::menubar);
	ASSERT_NE(bar, nullptr);
	auto* button = dynamic_cast<ui::button*>(bar->find_child_by_name(s, "ledger_button"));
	ASSERT_NE(button, nullptr);
	EXPECT_EQ(button->tooltip_kind(s), ui::tooltip_behavior::built_on_arrival);
	button->button_action(s);
	// The ledger is looked up only after the first press. The same pointer is compared at the end
	// to show that the later presses hide and show this one window and don't make another.
	auto* ledger = ui::window_of(s, ui::window_id::ledger);
	ASSERT_NE(ledger, nullptr);
	EXPECT_TRUE(ledger->is_visible());
	// Child 0 of the root is the frontmost, so a ledger that opens behind other windows fails here
	// although it is visible.
	EXPECT_EQ(s.ui_data.root->child_at(0), ledger) << "in front";
	button->button_action(s);
	EXPECT_FALSE(ledger->is_visible());
	button->button_action(s);
	EXPECT_TRUE(ledger->is_visible());
	EXPECT_EQ(ui::window_of(s, ui::window_id::ledger), ledger) << "the same window again";
}

} // namespace

} // namespace province_test

namespace province_test {

namespace {

// A press that arrives before the frame after the mouse reached a button (the frame finds the element
// under the mouse) is the button's: it switches the map mode and selects nothing on the map beneath.
TEST(menu_bar, a_press_on_a_map_mode_button_before_the_next_frame_is_no_click_on_the_map) {
	built_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	// The size is set by hand to fixed values, because the press is turned into a place on the map
	// with the size of the window. The vector used for the search below must hold the same two
	// numbers.
	s.window_size.x_size = 1024;
	s.window_size.y_size = 768;
	auto* bar = ui::window_of(s, ui::window_id::menubar);
	ASSERT_NE(bar, nullptr);
	// The camera puts a land province under the button.
	auto* political = dynamic_cast<ui::checkbox*>(bar->find_child_by_name(s, "mapmode_2"));
	ASSERT_NE(political, nullptr);
	auto const at = ui::absolute_position(s, *political);
	// Aims at the middle of the button, in coordinates of the whole window, so that a border or a
	// transparent edge can't decide the result.
	int32_t const x = at.x + political->base_data.size_x / 2, y = at.y + political->base_data.size_y / 2;
	auto const size = glm::vec2(1024.0f, 768.0f);
	dcon::province_id beneath;
	// Tries up to a hundred steps in each direction until a camera position brings land under the
	// button. Both loops test the result before the next position is written, so the camera stays
	// at the one that worked.
	for(float cx = 0.0f; cx < 1.0f && !beneath; cx += 0.01f) {
		for(float cy = 0.0f; cy < 1.0f && !beneath; cy += 0.01f) {
			s.map_view.camera_position = glm::vec2(cx, cy);
			auto const pick = map::province_at_screen(s, glm::vec2(float(x), float(y)), size);
			if(pick.on_map && pick.province && !provinces::is_sea(s, pick.province))
				beneath = pick.province;
		}
	}
	ASSERT_TRUE(beneath) << "no camera puts a land province under the button";
	// The political mode must not be active already, or the check after the press would pass
	// without the button having done anything.
	ASSERT_NE(s.map_view.active_map_mode, map::mode::political);
	s.ui_data.under_mouse = nullptr; // the last frame saw the mouse over the map
	// A click is a press and a release, sent here without a frame in between. The remembered
	// element under the mouse is null, so the press has to find the button by itself.
	ui::on_lbutton_down_map(s, x, y, uint8_t(sys::key_modifiers::none));
	ui::on_lbutton_up(s, x, y, uint8_t(sys::key_modifiers::none));
	EXPECT_EQ(s.map_view.active_map_mode, map::mode::political) << "the button took the press";
	EXPECT_FALSE(s.map_view.selected_province);
	EXPECT_FALSE(w.view->is_visible());
	// A press on the map there still selects the province.
	bar->set_visible(s, false);
	// With the bar hidden, the same press at the same place must now reach the map. This proves
	// that a province really was there to be selected, so the first half of the test wasn't empty.
	s.ui_data.under_mouse = nullptr;
	ui::on_lbutton_down_map(s, x, y, uint8_t(sys::key_modifiers::none));
	ui::on_lbutton_up(s, x, y, uint8_t(sys::key_modifiers::none));
	EXPECT_EQ(s.map_view.selected_province, beneath);
}

} // namespace

} // namespace province_test

namespace province_test {

namespace {

TEST(province_header, the_focus_button_opens_the_chooser_and_a_right_press_clears_the_focus) {
	built_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.view, nullptr);
	auto& s = w.s();
	auto& c = s.container;
	ui::set_selected_province(s, w.own);
	auto* header = w.child("province_view_header");
	ASSERT_NE(header, nullptr);
	auto* focus = dynamic_cast<ui::button*>(header->find_child_by_name(s, "national_focus"));
	// The chooser is a child of the province view and starts out hidden. The focus button works as
	// a switch for it: the first press shows it and the second hides it.
	auto* chooser = w.child("national_focus_window");
	ASSERT_TRUE(focus && chooser);
	EXPECT_FALSE(chooser->is_visible());
	focus->button_action(s);
	EXPECT_TRUE(chooser->is_visible());
	focus->button_action(s);
	EXPECT_FALSE(chooser->is_visible());

	// The frame is the state's focus's icon number - 1, a frame of the focus picture; no focus shows
	// frame 0, as the first icon does.
	auto const st = dcon::state_instance_id(c.province.state_membership[w.own]);
	ASSERT_TRUE(st);
	ASSERT_GT(c.national_focus_size(), 0u);
	auto const f = dcon::national_focus_id::from_index(0);
	auto const picture = test_support::picture_of(s, *focus);
	EXPECT_TRUE(picture.path.ends_with("bramo_focus.dds")) << picture.path;
	c.state_instance.owner_focus[st] = f;
	// The icon numbers 1, 2 and 4 are expected as frames 0, 1 and 3. Each frame is also held
	// against the number of frames in the picture, since a frame past the end would have nothing
	// to draw.
	for(uint8_t icon : {uint8_t(1), uint8_t(2), uint8_t(4)}) {
		c.national_focus.icon[f] = icon;
		focus->on_update(s);
		EXPECT_EQ(focus->frame, int32_t(icon) - 1);
		EXPECT_LT(focus->frame, picture.frames);
	}
	c.state_instance.owner_focus[st] = dcon::national_focus_id{};
	focus->on_update(s);
	EXPECT_EQ(focus->frame, 0);

	(void)posted(s);
	// The plain right press and the one with shift are both meant to clear the focus, so the two
	// calls together must post two records that are alike.
	focus->button_right_action(s);
	focus->button_shift_right_action(s);
	auto const records = posted(s);
	ASSERT_EQ(records.size(), 2u);
	for(auto const& r : records) {
		EXPECT_EQ(r.type, uint8_t(command::command_type::set_national_focus));
		EXPECT_EQ(r.source, s.local_player_nation);
		command::national_focus_data d;
		std::memcpy(&d, r.data.data(), sizeof(d));
		EXPECT_EQ(d.target_state, st);
		// An empty focus in the command is how the focus of the state is cleared, so the target
		// state has to be filled in while this field isn't.
		EXPECT_FALSE(d.focus);
	}
}

TEST(province_header, shows_the_pop_type_icons_the_owners_share_and_a_flashpoint) {
	built_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	ui::set_selected_province(s, w.own);
	auto* header = w.child("province_view_header");
	ASSERT_NE(header, nullptr);
	// A missing button gives -1. The expected frames are never below 0, so a missing button can't
	// pass for a right one.
	auto const frame_of = [&](std::string_view name) {
		auto* b = dynamic_cast<ui::button*>(header->find_child_by_name(s, name));
		return b ? b->frame : -1;
	};
	auto const sprite = [&](dcon::pop_type_id t) { return std::max(int32_t(c.pop_type.sprite[t]) - 1, 0); };
	EXPECT_EQ(frame_of("admin_icon"), sprite(s.culture_definitions.bureaucrats));
	EXPECT_EQ(frame_of("owner_icon"), sprite(s.culture_definitions.rgo_owner));
	// The slave state icon shows only in a slave province.
	auto* slave = header->find_child_by_name(s, "slave_state_icon");
	ASSERT_NE(slave, nullptr);
	// Goes through both values, beginning with true, so the icon has to appear and then disappear
	// again. Checking one value alone would pass for an icon that never changes.
	for(bool is_slave : {true, false}) {
		c.province.is_slave.set(w.own, is_slave);
		header->dispatch_update(s);
		EXPECT_EQ(slave->is_visible(), is_slave);
	}
	auto* share = dynamic_cast<ui::simple_text*>(header->find_child_by_name(s, "owner_presence"));
	ASSERT_NE(share, nullptr);
	EXPECT_TRUE(share->text.ends_with("%")) << share->text;

	auto* flashpoint = header->find_child_by_name(s, "flashpoint_indicator");
	ASSERT_NE(flashpoint, nullptr);
	auto const st = dcon::state_instance_id(c.province.state_membership[w.own]);
	// Lets the element write its tooltip into an empty layout and returns the number of text
	// pieces. Zero means that nothing was written, which is how an element has no tooltip.
	auto const tip = [&] {
		text::layout l;
		text::layout_parameters p;
		p.right = 400;
		p.bottom = 400;
		text::multi_column_layout contents(s, l, p, 10);
		flashpoint->fill_tooltip(s, 0, 0, contents);
		return l.chunks.size();
	};
	c.state_instance.flashpoint_tag[st] = dcon::national_identity_id{};
	EXPECT_EQ(tip(), 0u) << "no flashpoint: no tooltip";
	// With an identity and a tension set, the tooltip must have some content. The exact words
	// aren't checked, only that something appears where there was nothing before.
	c.state_instance.flashpoint_tag[st] = dcon::national_identity_id::from_index(0);
	c.state_instance.flashpoint_tension[st] = 12.5f;
	EXPECT_GT(tip(), 0u);
}

} // namespace

} // namespace province_test

namespace province_test {

namespace {

TEST(province_statistics, the_population_button_opens_the_pops_of_the_province) {
	built_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	ui::set_selected_province(s, w.own);
	auto* panel = w.child("province_statistics");
	ASSERT_TRUE(panel && panel->is_visible());
	auto* open = dynamic_cast<ui::button*>(panel->find_child_by_name(s, "open_popscreen"));
	ASSERT_NE(open, nullptr);
	EXPECT_EQ(open->tooltip_kind(s), ui::tooltip_behavior::rebuilt_after_updates);
	open->button_action(s);
	auto* pops = dynamic_cast<ui::population_window*>(ui::window_of(s, ui::window_id::population));
	ASSERT_NE(pops, nullptr);
	EXPECT_TRUE(pops->is_visible());
	// The window has to open on the province that is selected in the view, not on the whole
	// nation. The id and the kind are compared together.
	EXPECT_EQ(pops->selection, (ui::pop_left_side_data{uint16_t(w.own.value), ui::pop_left_side_data::province}));
	open->button_action(s); // again while shown: it stays open on the province
	EXPECT_TRUE(pops->is_visible());
}

TEST(province_other, the_invest_button_is_usable_when_the_player_may_build_a_factory_in_the_state) {
	built_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	ui::set_selected_province(s, w.foreign);
	auto* panel = w.child("province_other");
	ASSERT_TRUE(panel && panel->is_visible());
	auto* invest = dynamic_cast<ui::button*>(panel->find_child_by_name(s, "invest_factory_button"));
	ASSERT_NE(invest, nullptr);
	invest->on_update(s);
	auto const st = dcon::state_instance_id(c.province.state_membership[w.foreign]);
	// Works out whether any factory type at all could be started in the state, using the command's
	// rule. The button must be usable in just that case, so the test holds whether or not the
	// fixture allows it.
	bool any = false;
	for(uint32_t i = 0; i < c.factory_type_size(); ++i)
		any = any || command::can_begin_factory_building_construction(s, s.local_player_nation,
			command::factory_building_data{st, dcon::factory_type_id::from_index(int32_t(i)), 0});
	EXPECT_EQ(invest->disabled, !any);
	// Without a province there is no state to invest in.
	ui::set_selected_province(s, dcon::province_id{});
	// Here the view is hidden, but the button can still be updated. It must end up disabled.
	invest->on_update(s);
	EXPECT_TRUE(invest->disabled);
}

} // namespace

} // namespace province_test

namespace province_test {

namespace {

TEST(province_header, the_occupation_flag_is_the_first_standing_army_at_war_with_the_controller) {
	built_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	ui::set_selected_province(s, w.own);
	auto* header = w.child("province_view_header");
	ASSERT_NE(header, nullptr);
	auto* flag = dynamic_cast<ui::flag_button*>(header->find_child_by_name(s, "occupation_flag"));
	ASSERT_NE(flag, nullptr);
	auto const x = dcon::nation_id(uint16_t(2)), y = dcon::nation_id(uint16_t(3));
	ASSERT_TRUE(c.nation_is_valid(y));
	auto const identity = [&](dcon::nation_id n) { return dcon::national_identity_id(c.identity_holder_of_nation(n).value); };
	// Creates an army under the nation's control and puts it in the player's province. It has no
	// black flag and isn't moving unless the test says so afterwards.
	auto const army = [&](dcon::nation_id n) {
		auto const a = c.create_army();
		c.army_control_set_controller(a, n);
		c.army_set_location(a, w.own);
		return a;
	};
	// Nobody controls the province: the first army that stands there is the besieger.
	c.province_control_set_nation(w.own, dcon::nation_id{});
	// The order of creation matters: the two armies that must be passed over are made first and
	// both belong to x. If either were accepted, the flag would be that of x and not that of y.
	auto const flying = army(x);
	c.army.black_flag.set(flying, true);
	auto const moving = army(x);
	// An arrival date five days ahead marks the army as on its way out, so it isn't standing in
	// the province although it is still located there.
	c.army.arrival_time[moving] = s.current_date + 5;
	army(y);
	EXPECT_EQ(flag->get_current_nation(s), identity(y)) << "the black flag and the moving army are passed over";
	// The player controls it and is at war with neither: no besieger, the rebels' flag.
	c.province_control_set_nation(w.own, s.local_player_nation);
	// The armies are the same as before and only the controller has changed. Being present isn't
	// enough, then: the army's nation has to be at war with the controller, and without such an
	// army the rebels' identity is the answer.
	EXPECT_EQ(flag->get_current_nation(s), s.national_definitions.rebel_id);
	// It takes the mouse only during a siege.
	c.province.siege_progress[w.own] = 0.0f;
	// Outside a siege the flag lets the mouse pass, and as soon as there is progress it takes the
	// click. The value is read at each probe, without an update in between.
	EXPECT_EQ(flag->test_mouse(s, 1, 1, ui::mouse_probe::click), ui::message_result::unseen);
	c.province.siege_progress[w.own] = 0.5f;
	EXPECT_EQ(flag->test_mouse(s, 1, 1, ui::mouse_probe::click), ui::message_result::consumed);
}

TEST(province_header, the_controller_flag_names_who_controls_the_province) {
	built_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	ui::set_selected_province(s, w.own);
	auto* header = w.child("province_view_header");
	auto* flag = header ? dynamic_cast<ui::flag_button*>(header->find_child_by_name(s, "controller_flag")) : nullptr;
	ASSERT_NE(flag, nullptr);
	auto const tip = [&] {
		text::layout l;
		text::layout_parameters p;
		p.right = 400;
		p.bottom = 400;
		text::multi_column_layout contents(s, l, p, 10);
		flag->fill_tooltip(s, 0, 0, contents);
		return l.chunks.size();
	};
	auto const player = s.local_player_nation;
	EXPECT_EQ(flag->get_current_nation(s), dcon::national_identity_id(c.identity_holder_of_nation(player).value));
	// At least two pieces of text are expected, the label and the controller's name, so a tooltip
	// that holds just the label fails.
	EXPECT_GE(tip(), 2u) << "the key's text and the controller's name";
	c.province_control_set_nation(w.own, dcon::nation_id{});
	// The province wasn't selected again and nothing was updated, so the tooltip has to look up
	// the controller when it is written.
	EXPECT_EQ(tip(), 0u) << "nobody controls it";
}

} // namespace

} // namespace province_test

namespace province_test {

namespace {

TEST(province_header, the_life_rating_lists_the_inventions_that_raise_it_coloured_by_whether_the_player_has_them) {
	built_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	// The invention with index 1 is used below, so there must be at least two.
	ASSERT_GT(c.invention_size(), 1u);
	c.province.life_rating[w.own] = 35;
	// One invention raises colonial life rating (its value in the second slot of its modifier); the
	// others raise nothing.
	auto const raising = dcon::invention_id::from_index(1);
	auto const m = c.create_modifier();
	ASSERT_TRUE(m);
	// The first slot is given another kind of effect on purpose. A search that looks only at the
	// first slot of a modifier would miss the colonial life rating in the second.
	c.modifier.national_values[m].offsets[0] = uint8_t(sys::national_mod_offsets::war_exhaustion);
	c.modifier.national_values[m].offsets[1] = uint8_t(sys::national_mod_offsets::colonial_life_rating);
	c.modifier.national_values[m].values[1] = 5.0f;
	// Takes the modifiers away from all inventions, so that exactly one of them raises the life
	// rating and the tooltip has a known number of lines.
	for(uint32_t i = 0; i < c.invention_size(); ++i)
		c.invention.modifier[dcon::invention_id::from_index(int32_t(i))] = dcon::modifier_id{};
	c.invention.modifier[raising] = m;
	// The invention's condition is emptied as well, so that the tooltip has no further lines to
	// write for it.
	c.invention.limit[raising] = dcon::trigger_key{};
	auto const name = text::key_to_plain_string(s, c.invention.name[raising]);
	auto const lines = [&] {
		text::layout l;
		text::layout_parameters p;
		p.right = 600;
		p.bottom = 2000;
		// Records the tooltip as plain lines, each with its indentation in front, and here with
		// the colours written out in braces. That is how the expected line can name green or red.
		test_support::layout_lines writer(s, l, p, true);
		ui::province_liferating_tooltip(s, writer, w.own);
		return writer.lines;
	};
	auto const player = s.local_player_nation;
	// The same invention is tested as not yet made and as made. The number of lines stays at four
	// in both rounds and only the colour of the last one may change.
	for(bool has : {false, true}) {
		c.nation.active_inventions.set(player, raising, has);
		auto const got = lines();
		ASSERT_EQ(got.size(), 4u) << has;
		EXPECT_NE(got[0].find("35"), std::string::npos) << got[0];
		EXPECT_EQ(got[3], std::string("0|{") + (has ? "green" : "red") + "}" + name);
	}
	EXPECT_TRUE(lines().size() == 4u);
	auto* bar = dynamic_cast<ui::progress_bar*>(w.child("province_view_header")->find_child_by_name(s, "liferating"));
	ASSERT_NE(bar, nullptr);
	ui::set_selected_province(s, w.own);
	// The bar runs from 0 to 1, so a life rating of 35 is expected as 0.35.
	EXPECT_FLOAT_EQ(bar->progress, 0.35f);
}

} // namespace

} // namespace province_test

namespace province_test {

namespace {

TEST(province_buildings, the_progress_tooltip_shows_each_goods_bought_against_what_is_needed) {
	built_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	ASSERT_GE(c.commodity_size(), 3u);
	auto const fort = economy::province_building_type::fort;
	auto& cost = s.economy_definitions.building_definitions[size_t(fort)].cost;
	// The fixture's own cost is cleared, so that the list holds only the goods that are put in
	// next.
	cost = {};
	for(uint32_t i = 0; i < 3; ++i) {
		// The goods 1, 2 and 3 go into slots 0, 2 and 4 with the amounts 10, 20 and 30. The gaps
		// check that the tooltip passes over an empty slot and doesn't stop at the first one.
		cost.commodity_type[i * 2] = uint8_t(i + 1); // slots 0, 2 and 4; the others empty
		cost.commodity_amounts[i * 2] = 10.0f * float(i + 1);
	}
	auto const lines = [&] {
		text::layout l;
		text::layout_parameters p;
		p.right = 600;
		p.bottom = 2000;
		test_support::layout_lines writer(s, l, p);
		ui::province_building_progress_tooltip(s, writer, w.own, fort);
		return writer.lines;
	};
	EXPECT_TRUE(lines().empty()) << "nothing being built";
	auto const player = s.local_player_nation;
	c.nation.administrative_efficiency[player] = 0.5f;
	auto const k = c.create_province_building_construction(w.own, player);
	ASSERT_TRUE(k);
	c.province_building_construction.type[k] = uint8_t(fort);
	// The bought amount lies in slot 2, which is also the slot of good 2 in the cost, since the
	// two lists are matched by slot. The other goods must therefore read 0.0, and 7.25 is shown as
	// 7.2.
	c.province_building_construction.purchased_goods[k].commodity_amounts[2] = 7.25f;
	auto const name = [&](uint32_t g) {
		return text::key_to_plain_string(s, c.commodity.name[dcon::commodity_id(uint8_t(g))]);
	};
	// (The recording reads the step from the goods' name to the next run as a space.)
	EXPECT_EQ(lines(), (std::vector<std::string>{"0|" + name(1) + " : 0.0 / 15.0", "0|" + name(2) + " : 7.2 / 30.0",
		"0|" + name(3) + " : 0.0 / 45.0"}));
	// At an efficiency of 0.5 the amounts needed were one and a half times the cost: 15, 30 and
	// 45. For a pop project the third good must fall from 45 back to its plain 30.
	c.province_building_construction.is_pop_project.set(k, true); // a pop project pays the plain cost
	ASSERT_EQ(lines().size(), 3u);
	EXPECT_EQ(lines()[2], "0|" + name(3) + " : 0.0 / 30.0");
}

} // namespace

} // namespace province_test

namespace province_test {

namespace {

TEST(province_statistics, the_goods_icon_output_and_income_explain_what_the_rgo_produces) {
	built_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	ui::set_selected_province(s, w.own);
	ASSERT_TRUE(s.container.province.rgo[w.own]) << "the fixture's province gathers a good";
	auto* panel = w.child("province_statistics");
	ASSERT_TRUE(panel && panel->is_visible());
	// Counts the text pieces that an element's tooltip writes. The size of the layout must be the
	// same as for the expected text below, because a different width could break lines elsewhere
	// and change the count.
	auto const chunks = [&](ui::element* e) {
		text::layout l;
		text::layout_parameters p;
		p.right = 600;
		p.bottom = 2000;
		text::multi_column_layout contents(s, l, p, 10);
		e->fill_tooltip(s, 0, 0, contents);
		return l.chunks.size();
	};
	text::layout expected_layout;
	{
		text::layout_parameters p;
		p.right = 600;
		p.bottom = 2000;
		text::multi_column_layout contents(s, expected_layout, p, 10);
		// The shared explanation is written directly, without any element, and its length is the
		// yardstick. The three elements of the panel must each give the same number of pieces.
		ui::province_goods_income_description(s, contents, w.own);
	}
	ASSERT_GT(expected_layout.chunks.size(), 0u);
	for(auto const* name : {"goods_type", "produced", "income"}) {
		auto* e = panel->find_child_by_name(s, name);
		ASSERT_NE(e, nullptr) << name;
		EXPECT_EQ(e->tooltip_kind(s), ui::tooltip_behavior::rebuilt_after_updates) << name;
		EXPECT_EQ(chunks(e), expected_layout.chunks.size()) << name;
	}
	// The foreign panel's goods icon keeps the plain name of the good.
	ui::set_selected_province(s, w.foreign);
	auto* other = w.child("province_other");
	auto* icon = other ? other->find_child_by_name(s, "goods_type") : nullptr;
	ASSERT_NE(icon, nullptr);
	// A plain name is a single piece of text. If the foreign province has no good, there is
	// nothing to name and the count must be 0.
	EXPECT_EQ(chunks(icon), s.container.province.rgo[w.foreign] ? 1u : 0u);
}

} // namespace

} // namespace province_test

namespace province_test {

namespace {

TEST(province_other, the_sphere_label_and_the_mobilisation_icon_follow_the_owner) {
	built_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const owner = c.province_ownership.nation[w.foreign];
	ui::set_selected_province(s, w.foreign);
	auto* panel = w.child("province_other");
	ASSERT_TRUE(panel && panel->is_visible());
	auto* label = dynamic_cast<ui::simple_text*>(panel->find_child_by_name(s, "sphere_label"));
	auto* icon = dynamic_cast<ui::image*>(panel->find_child_by_name(s, "selected_military_icon"));
	ASSERT_TRUE(label && icon);
	// The owner is first outside any sphere and mobilised, then in the player's sphere and not
	// mobilised. Both facts change at once, but each is read from its own element.
	c.nation.in_sphere_of[owner] = dcon::nation_id{};
	c.nation.is_mobilized.set(owner, true);
	panel->dispatch_update(s);
	// This is a copy of the text, so it keeps its value when the label is updated and can be
	// compared with the new one below.
	auto const outside = label->text;
	EXPECT_EQ(icon->frame, 1);
	c.nation.in_sphere_of[owner] = s.local_player_nation;
	c.nation.is_mobilized.set(owner, false);
	panel->dispatch_update(s);
	EXPECT_NE(label->text, outside);
	EXPECT_TRUE(label->text.ends_with(":")) << label->text;
	EXPECT_EQ(icon->frame, 0);
}

} // namespace

} // namespace province_test

namespace province_test {

namespace {

TEST(province_statistics, the_build_factory_button_opens_the_production_window_at_the_state) {
	built_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	ui::set_selected_province(s, w.own);
	auto* panel = w.child("province_statistics");
	ASSERT_TRUE(panel && panel->is_visible());
	auto* build = dynamic_cast<ui::button*>(panel->find_child_by_name(s, "build_factory_button"));
	ASSERT_NE(build, nullptr);
	auto const st = dcon::state_instance_id(c.province.state_membership[w.own]);
	// The same question as the button has to answer: can the player start a factory of any type in
	// this state? The button is compared with the result and not with a fixed value.
	bool any = false;
	for(uint32_t i = 0; i < c.factory_type_size(); ++i)
		any = any || command::can_begin_factory_building_construction(s, s.local_player_nation,
			command::factory_building_data{st, dcon::factory_type_id::from_index(int32_t(i)), 0});
	build->on_update(s);
	EXPECT_EQ(build->disabled, !any);
	text::layout l;
	text::layout_parameters p;
	p.right = 600;
	p.bottom = 2000;
	text::multi_column_layout contents(s, l, p, 10);
	build->fill_tooltip(s, 0, 0, contents);
	// The tooltip must have content whether or not the button is usable, since its conditions are
	// most useful to a player who can't press it.
	EXPECT_GT(l.chunks.size(), 0u) << "the new factory's conditions";
	// The press opens the window whatever the disabled flag says, and the test therefore doesn't
	// depend on the fixture allowing a factory.
	build->button_action(s);
	auto* production = ui::window_of(s, ui::window_id::production);
	ASSERT_NE(production, nullptr);
	EXPECT_TRUE(production->is_visible());
}

} // namespace

} // namespace province_test

namespace province_test {

namespace {

// The keys of the lines in order, with their indentation and met marks: each line that holds the
// text of a condition key ("col_start_1" ... or "col_invest_1" ..., as the title tells; the longest
// piece of its text outside the variables) gets the key in its place; the empty lines stay, the
// modifier lines go.
std::vector<std::string> colony_tooltip(sys::state& s, dcon::province_id p) {
	// Writes the tooltip as plain lines first. The rest of the function swaps the localised
	// wording for the keys, so that the test doesn't depend on how the texts are phrased.
	text::layout l;
	text::layout_parameters lp;
	lp.right = 800;
	lp.bottom = 4000;
	test_support::layout_lines writer(s, l, lp);
	ui::colony_invest_tooltip(s, writer, p);
	// The longest piece of the key's text outside its variables.
	auto const fixed_part = [&](std::string const& key) {
		auto const text = std::string(s.key_to_localised_text_view(s.find_key(key)));
		std::string longest;
		size_t from = 0;
		// The text is cut at each $, and the pieces are in turn outside and inside a variable.
		// "Need $x$ points" gives "Need " outside, "x" inside and " points" outside, and the last
		// is returned as the longest with 7 characters. At the end of the text the search finds
		// nothing, so the limit is the length and the next start lies past it.
		for(bool outside = true; from <= text.size(); outside = !outside) {
			size_t const to = std::min(text.find('$', from), text.size());
			if(outside && to - from > longest.size())
				longest = text.substr(from, to - from);
			from = to + 1;
		}
		return longest;
	};
	// The first line decides which of the two tooltips was written. The two kinds have different
	// keys and a different number of conditions, so the list of names to look for depends on it.
	bool const investing = !writer.lines.empty() && writer.lines[0].find(fixed_part("col_invest_title")) != std::string::npos;
	std::vector<std::string> names = { investing ? "col_invest_title" : "col_start_title" };
	for(int32_t i = 1; i <= (investing ? 6 : 9); ++i)
		names.push_back((investing ? "col_invest_" : "col_start_") + std::to_string(i));
	std::vector<std::string> keys;
	for(auto const& line : writer.lines) {
		// A line with only a space at indentation 0 is a blank line. It is kept because it takes
		// up a place in the numbering that the test counts on.
		if(line == "0| ") {
			keys.push_back(line);
			continue;
		}
		for(auto const& name : names) {
			auto const part = fixed_part(name);
			// The first key whose fixed text occurs in the line wins, and only that text is
			// replaced, so the indentation and the met mark in front remain. An empty piece would
			// be found in every line and is therefore refused.
			if(auto const at = line.find(part); !part.empty() && at != std::string::npos) {
				keys.push_back(line.substr(0, at) + name + line.substr(at + part.size()));
				break;
			}
		}
	}
	return keys;
}

TEST(province_colony, the_invest_tooltip_lists_the_start_then_the_investment_conditions) {
	built_world w;
	ASSERT_TRUE(w);
	ASSERT_TRUE(w.unowned);
	auto& s = w.s();
	auto& c = s.container;
	auto const d = dcon::state_definition_id(c.abstract_state_membership.state[w.unowned]);
	ASSERT_TRUE(d);
	c.state_definition.colonization_stage[d] = 2;
	auto start = colony_tooltip(s, w.unowned);
	// The title, a blank line and nine conditions make eleven lines. Condition i is thus at index
	// i + 1, which the loop below uses.
	ASSERT_EQ(start.size(), 11u);
	EXPECT_EQ(start[0], "0|col_start_title");
	EXPECT_EQ(start[1], "0| ");
	EXPECT_EQ(start[2], "0|[unmet] col_start_1") << "stage 2 is past the start";
	for(int i = 2; i <= 9; ++i)
		EXPECT_NE(start[size_t(i + 1)].find("col_start_" + std::to_string(i)), std::string::npos) << start[size_t(i + 1)];
	EXPECT_EQ(start[7].substr(0, 3), "15|") << "the life rating define's line is indented";
	c.state_definition.colonization_stage[d] = 1;
	// Only the stage has changed from 2 to 1, and the first condition must turn from unmet to met.
	EXPECT_EQ(colony_tooltip(s, w.unowned)[2], "0|[met] col_start_1");

	// Colonising: the investment's conditions; with the only colonisation, the date of the first step.
	auto const player = s.local_player_nation;
	// As soon as the player has a colonisation in the state, the tooltip changes from the
	// conditions for starting to those for investing.
	auto const mine = c.create_colonization(d, player);
	ASSERT_TRUE(mine);
	auto invest = colony_tooltip(s, w.unowned);
	ASSERT_EQ(invest.size(), 7u);
	EXPECT_EQ(invest[0], "0|col_invest_title");
	EXPECT_NE(invest[6].find("col_invest_4"), std::string::npos) << invest[6];
	// A second nation joins the race. The number of lines stays at seven, but the last two are now
	// conditions 5 and 6, where the last one was condition 4 while the player was alone.
	auto const rival = c.create_colonization(d, c.province_ownership.nation[w.foreign]);
	ASSERT_TRUE(rival);
	invest = colony_tooltip(s, w.unowned);
	ASSERT_EQ(invest.size(), 7u);
	EXPECT_NE(invest[5].find("col_invest_5"), std::string::npos) << invest[5];
	EXPECT_NE(invest[6].find("col_invest_6"), std::string::npos) << invest[6];
}

} // namespace

} // namespace province_test

namespace province_test {

namespace {

// The program's menu bar holds no log of its own: the bar makes it from the log's own definition,
// hidden, so that messages reach it and the open button shows it (and hides itself meanwhile).
TEST(menu_bar, makes_the_message_log_its_definition_lacks_and_its_open_button_shows_it) {
	built_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* bar = ui::window_of(s, ui::window_id::menubar);
	ASSERT_NE(bar, nullptr);
	auto* log = ui::window_of(s, ui::window_id::message_log);
	ASSERT_NE(log, nullptr);
	// The log hangs under the menu bar and not under the root, although the bar's own definition
	// doesn't contain it.
	EXPECT_EQ(log->parent, bar);
	EXPECT_FALSE(log->is_visible());
	auto* open = dynamic_cast<ui::button*>(bar->find_child_by_name(s, "openbutton"));
	ASSERT_NE(open, nullptr);
	open->button_action(s);
	EXPECT_TRUE(log->is_visible());
	// The press shows the log at once, while the open button hides itself only when the bar is
	// updated, so this call has to come before the last check.
	bar->dispatch_update(s);
	EXPECT_FALSE(open->is_visible());
}

} // namespace

} // namespace province_test

namespace province_test {

namespace {

// "Build army" is usable when, for an available land unit type and a culture, the construction may
// start and the province has a soldier pop of that culture of at least the regiment size, or when it
// may not start while a pop here has a regiment being raised. The player's province has two pops: A
// comes first in the province's list, B after it.
TEST(build_units, the_army_button_follows_the_land_test) {
	struct army_case {
		char const* what;
		bool b_soldiers;  // B made soldiers of the culture too, with room for regiments
		bool a_regiments; // A's regiments all exist
		bool a_raising;   // A's regiments are all being raised
		bool enabled;
	};
	army_case const cases[] = {
		{"A with room", false, false, false, true},
		{"A full of regiments, B of the same culture with room", true, true, false, true},
		{"A full of regiments and nobody else", false, true, false, false},
		{"A full of regiments being raised and nobody else", false, false, true, true},
	};
	// Each case builds a world of its own. The regiments and constructions made for one case would
	// otherwise still be there for the next and change which pops have room.
	for(auto const& t : cases) {
		built_world w;
		ASSERT_TRUE(w && w.view);
		auto& s = w.s();
		auto& c = s.container;
		auto const player = s.local_player_nation;
		auto const culture = c.nation.primary_culture[player];
		std::vector<dcon::pop_id> pops;
		for(auto member : c.pop_location_of_province(w.own))
			pops.push_back(dcon::pop_id(member));
		ASSERT_GE(pops.size(), 2u);
		auto const a = pops[0], b = pops[1];
		// Both pops get the same culture and size, and only A is always made a soldier. B differs
		// from A in its type alone, so it can take part only when the case says so.
		for(auto p : {a, b}) {
			c.pop.culture[p] = culture;
			c.pop.size[p] = 20000.0f;
		}
		c.pop.poptype[a] = s.culture_definitions.soldiers;
		if(t.b_soldiers)
			c.pop.poptype[b] = s.culture_definitions.soldiers;
		ASSERT_GE(c.pop.size[a], s.defines.pop_min_size_for_regiment);
		// The number of regiments A can supply comes from the rules and isn't written down here.
		// The loop then uses up exactly that many, either with regiments that exist or with
		// constructions.
		int32_t const room = military::regiments_possible_from_pop(s, a);
		ASSERT_GT(room, 0);
		for(int32_t i = 0; i < room; ++i) {
			if(t.a_regiments) {
				auto const r = c.create_regiment();
				ASSERT_TRUE(r);
				c.regiment_set_pop(r, a);
			} else if(t.a_raising) {
				ASSERT_TRUE(c.create_province_land_construction(a, player));
			}
		}
		if(t.a_regiments || t.a_raising) {
			// Checks the set-up before the button: once A is full, the search must find B when B
			// is a soldier and nobody otherwise. In the case where A has room this is skipped,
			// since nothing was filled.
			ASSERT_EQ(military::find_available_soldier_pop(s, w.own, culture), t.b_soldiers ? b : dcon::pop_id{}) << t.what;
		}
		ui::set_selected_province(s, w.own);
		auto* army = dynamic_cast<ui::button*>(find_named(s, w.child("province_buildings"), "build_army"));
		ASSERT_NE(army, nullptr);
		army->on_update(s);
		// The last two cases both have no pop with room. They differ only in whether A's regiments
		// exist or are still being raised, and it is the raising that keeps the button usable.
		EXPECT_EQ(!army->disabled, t.enabled) << t.what;
	}
}

} // namespace

} // namespace province_test

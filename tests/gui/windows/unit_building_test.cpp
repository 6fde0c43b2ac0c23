// The military window's large build-units window on the fixture world (standing alone, as its opener
// makes it before a military window does): its modes and unit-type buttons, the places it lists by
// continent, the rows' costs and texts, the unit tooltips, and what its buttons post.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "commands/commands.hpp"
#include "commands/economy.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "queries/province_kinds.hpp"
#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/frame/ingame_root.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/windows/units/army_templates.hpp"
#include "gui/windows/units/unit_building.hpp"
#include "tests/support/read_tooltip.hpp"
#include "tests/support/layout_lines.hpp"
#include "tests/support/planted_window.hpp"
#include "tests/support/window_world.hpp"
#include "text/names.hpp"

namespace unit_building_test {

namespace {

// Base of the tests below. The constructor builds the in-game interface on a world that started,
// and a test asserts the object itself before it touches the state. The large window is not made
// here: a test calls open_large first, as the look-ups below find nothing before that.
struct unit_world : test_support::window_world {
	unit_world() {
		// A world that did not start is left as it is. The object then tests false, and the
		// ASSERT_TRUE(w) at the head of a test ends that test.
		if(!*this)
			return;
		ui::build_ingame_ui(s());
	}
	// Opens the large window in the mode; the first time made alone, at the back of the root as its
	// parent would make it among its children (the military window is not open here).
	void open_large(bool naval) {
		(void)ui::make_window(s(), ui::window_id::build_unit_view_large, *s().ui_data.root, false);
		(void)ui::open_window_with(s(), ui::window_id::build_unit_view_large, ui::build_units_mode{naval});
	}
	// The fixture's unit types have one icon number each: 1 infantry, 2 irregular, 3 artillery, 4 frigate.
	dcon::unit_type_id by_icon(int32_t icon) {
		// Ids are one higher than the position in the list: the definition at position 0 has id 1,
		// so that the null id can stand for no match. The first definition with the icon wins,
		// which matters once a test gives two types the same icon.
		auto const& defs = s().military_definitions.unit_definitions;
		for(size_t i = 0; i < defs.size(); ++i)
			if(defs[i].icon == icon)
				return dcon::unit_type_id(uint8_t(i + 1));
		return {};
	}
	// Gives a reference, so a test can change a definition in place and the interface reads the
	// new figures. The id must be a real one: it is used as a position without a range check.
	military::unit_definition& def(dcon::unit_type_id u) {
		return s().military_definitions.unit_definitions[size_t(u.index())];
	}
	// Looked up anew on each call, so no pointer is kept from before the window was made.
	ui::element* large() {
		return ui::window_of(s(), ui::window_id::build_unit_view_large);
	}
	// Null while the window is not made, so a test can assert on the child alone.
	ui::element* child(std::string_view name) {
		return large() ? large()->find_child_by_name(s(), name) : nullptr;
	}
	// Null as well when the child is something other than a button, since dynamic_cast passes a
	// null pointer on and turns a wrong type into one.
	ui::button* folder(int n) {
		return dynamic_cast<ui::button*>(child("unit_folder_" + std::to_string(n)));
	}
	// The chosen type is read the way the list's own rows learn it, by asking upward from the
	// list, and not from a field of the window.
	dcon::unit_type_id selected() {
		return ui::query_up<dcon::unit_type_id>(s(), child("list"));
	}
	// The texts of the window's visible children made from "units_being_built_number".
	std::vector<std::string> shown_counters() {
		// Several children can share this name, so a look-up by name would not tell which of them
		// is shown. Walking the children and keeping the visible ones does, and a test can then
		// require exactly one.
		std::vector<std::string> out;
		for(int32_t i = 0; large()->child_at(i); ++i) {
			// child_at gives null past the last child, which ends the loop. A child that is no
			// simple text fails the cast and is passed over before its name is read.
			auto* t = dynamic_cast<ui::simple_text*>(large()->child_at(i));
			if(t && t->is_visible() && text::key_to_plain_string(s(), dcon::text_key(t->base_data.name)) == "units_being_built_number")
				out.push_back(t->text);
		}
		return out;
	}
	// Every land province of the player with a soldier pop of the primary culture that can raise regiments.
	std::vector<dcon::province_id> arm_the_player(float pop_size = 20000.0f) {
		auto& c = s().container;
		auto const player = s().local_player_nation;
		std::vector<dcon::province_id> out;
		// The result keeps the order of the nation's province list. Later tests rely on it when
		// they compare the places ordered with this list.
		for(auto const member : c.province_ownership_of_nation(player)) {
			auto const p = dcon::province_id(member);
			// The first pop alone is turned into soldiers, then the loop breaks; the province's
			// other pops keep their type, size and culture.
			for(auto const pm : c.pop_location_of_province(p)) {
				auto const pop = dcon::pop_id(pm);
				c.pop.poptype[pop] = s().culture_definitions.soldiers;
				c.pop.size[pop] = pop_size;
				c.pop.culture[pop] = c.nation.primary_culture[player];
				break;
			}
			// The game's own look-up decides whether the province counts. One without pops, or one
			// where the look-up refuses the new soldiers, is left out, so the result can be
			// shorter than the province list.
			if(ui::soldier_pop_of(s(), p, c.nation.primary_culture[player]))
				out.push_back(p);
		}
		return out;
	}
};

// Empties the command queue as it reads. A test therefore calls it once and drops the result
// before a click, so that what it reads afterwards was posted by that click alone.
std::vector<command::command_record> posted(sys::state& s) {
	std::vector<command::command_record> out;
	command::command_record r;
	while(s.command_queue.pop(r))
		out.push_back(r);
	return out;
}

// The rows a list shows, front first as they are laid out (rows are made front first, so backwards).
template<typename Item>
std::vector<ui::element*> shown_rows(sys::state& s, ui::element* list) {
	// A null list gives no rows, as the loop condition tests it first.
	std::vector<ui::element*> rows;
	for(int32_t i = 0; list && list->child_at(i); ++i) {
		auto* row = list->child_at(i);
		// A row that answers with a default item holds no content at the moment and is skipped.
		// The list may keep more row elements than it has entries.
		if(row->is_visible() && ui::query_up<Item>(s, row) != Item{})
			rows.insert(rows.begin(), row);
	}
	return rows;
}

// Runs a tooltip writer against a recording layout and returns the lines it wrote. The callback is
// run once before the return, so the callers' lambdas may capture their locals by reference.
std::vector<std::string> lines_of(sys::state& s, auto&& fill) {
	text::layout l;
	text::layout_parameters p;
	// The box is given explicit bounds, as the layout has no window here to take them from.
	p.right = 600;
	p.bottom = 4000;
	test_support::layout_lines writer(s, l, p);
	fill(writer);
	return writer.lines;
}

// Opens the one window in army mode and then in navy mode without closing it between, so whatever
// the first mode lit, hid or counted has to be undone by the second opening.
TEST(large_build_window, each_mode_selects_its_default_type_and_shows_only_its_elements) {
	unit_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const infantry = w.by_icon(1), irregular = w.by_icon(2), frigate = w.by_icon(4);
	// by_icon gives a null id when nothing matches. Without this check two missing types would
	// compare equal further down.
	ASSERT_TRUE(infantry && irregular && frigate);
	w.open_large(false);
	ASSERT_NE(w.large(), nullptr);
	EXPECT_TRUE(w.large()->is_visible());
	// The last button made (children are made from the last definition to the first) that matched a
	// land unit gives the army's default, and it alone is lit.
	EXPECT_EQ(w.selected(), infantry);
	// A lit button has frame 1 and an unlit one frame 0. Checking the four in turn shows that the
	// default type lights one button and no second one.
	for(int n = 1; n <= 4; ++n) {
		ASSERT_NE(w.folder(n), nullptr);
		EXPECT_EQ(w.folder(n)->frame, n == 1 ? 1 : 0) << n;
	}
	EXPECT_TRUE(w.child("build_army_label")->is_visible());
	EXPECT_FALSE(w.child("build_navy_label")->is_visible());
	EXPECT_FALSE(w.folder(4)->is_visible());
	// One visible counter, reading 0: the other mode's counter has to be hidden, or the list would
	// have two entries.
	EXPECT_EQ(w.shown_counters(), std::vector<std::string>{"0"});

	// Two ships of the player and one of another nation: only the player's are counted, in navy mode.
	auto& c = s.container;
	auto const player = s.local_player_nation;
	auto const home = dcon::province_id(c.province_ownership_of_nation(player).front());
	// The id after the player's serves just as a nation that is not the player's.
	auto const other = dcon::nation_id(uint16_t(player.value + 1));
	// The three ships lie in the same province, so a count by province would give 3. The expected
	// 2 comes from counting by the nation that builds them.
	for(auto n : {player, player, other})
		c.province_naval_construction.type[c.create_province_naval_construction(home, n)] = frigate;
	// The ships were put straight into the container, with no command or update, and the counter
	// is expected to have picked them up on this opening.
	w.open_large(true);
	EXPECT_EQ(w.selected(), frigate);
	EXPECT_EQ(w.folder(4)->frame, 1);
	EXPECT_EQ(w.folder(1)->frame, 0);
	EXPECT_FALSE(w.child("build_army_label")->is_visible());
	EXPECT_TRUE(w.child("build_navy_label")->is_visible());
	EXPECT_FALSE(w.folder(1)->is_visible());
	EXPECT_EQ(w.shown_counters(), std::vector<std::string>{"2"});

	// A click on a type changes the type, not the mode; the lit button follows.
	w.folder(2)->button_action(s);
	// button_action is called on the element itself, past the mouse, so it does not matter here
	// whether the button is shown in this mode. The selection moves to a land type while the navy
	// label stays.
	EXPECT_EQ(w.selected(), irregular);
	EXPECT_EQ(w.folder(2)->frame, 1);
	EXPECT_EQ(w.folder(4)->frame, 0);
	EXPECT_TRUE(w.child("build_navy_label")->is_visible());
	w.folder(2)->button_action(s); // again: it stays lit
	EXPECT_EQ(w.folder(2)->frame, 1);
}

// The flag is switched off and on by hand and on_update called after each change, because the
// button works out its disabled state in the update and not when the flag changes.
TEST(large_build_window, a_type_the_nation_cannot_build_is_disabled) {
	unit_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const artillery = w.by_icon(3);
	w.open_large(false);
	ASSERT_NE(w.folder(3), nullptr);
	// Set explicitly, so the result does not hang on what the fixture's start left in the flag.
	c.nation.active_unit.set(s.local_player_nation, artillery, false);
	w.folder(3)->on_update(s);
	EXPECT_TRUE(w.folder(3)->disabled) << "artillery is not active from the start";
	c.nation.active_unit.set(s.local_player_nation, artillery, true);
	w.folder(3)->on_update(s);
	EXPECT_FALSE(w.folder(3)->disabled);
	// Nothing in this test touched the infantry flag, so this reads the state the world started
	// with.
	w.folder(1)->on_update(s);
	EXPECT_FALSE(w.folder(1)->disabled) << "infantry is active from the start";
}

TEST(large_build_window, reads_the_icon_number_of_a_button_name) {
	struct row {
		std::string_view name;
		int32_t number;
	};
	// Reading stops at the first character that is no digit, so "3a" gives 3 and "-1" gives 0. A
	// name with no digits after the prefix, or without the whole prefix, gives 0 too, so 0 also
	// means no number. 99999999999 is above 2147483647, the largest int32_t, and is held at that
	// limit instead of wrapping round.
	for(auto const& r : {row{"unit_folder_12", 12}, row{"unit_folder_0", 0}, row{"unit_folder_", 0}, row{"unit_folder_x", 0},
			row{"unit_folder_3a", 3}, row{"unit_folder_-1", 0}, row{"unit_folder_99999999999", std::numeric_limits<int32_t>::max()},
			row{"unit", 0}})
		EXPECT_EQ(ui::unit_folder_number(r.name), r.number) << r.name;
}

// Covers the two ways in which buttons and unit types fail to pair off: two types for one button,
// and a button with no type.
TEST(large_build_window, a_shared_icon_gives_the_later_type_and_an_unmatched_button_does_nothing) {
	unit_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const infantry = w.by_icon(1), irregular = w.by_icon(2);
	// Ids rise with the position in the definitions, so the larger value is the later definition.
	// Taking the maximum keeps the test independent of the order in which the fixture lists the
	// two.
	auto const later = std::max(infantry.value, irregular.value);
	// Done before the window is first made, so its buttons are made with the changed icon already
	// in place.
	w.def(irregular).icon = 1; // two land types on button 1; button 2 matches nothing
	w.open_large(true);
	w.folder(1)->button_action(s);
	// by_icon(1) would give the earlier of the two types here, which is why the ids were taken
	// before the icon was changed.
	EXPECT_EQ(w.selected().value, later);
	auto* unmatched = w.folder(2);
	ASSERT_NE(unmatched, nullptr);
	EXPECT_TRUE(unmatched->is_visible()) << "in neither mode's list: never hidden";
	unmatched->button_action(s);
	// The click left the selection as it was: it neither cleared it nor fell back to a default
	// type.
	EXPECT_EQ(w.selected().value, later);
	unmatched->on_update(s);
	EXPECT_TRUE(unmatched->disabled) << "no unit type: nothing to look up";
	auto const tip = test_support::marked_tooltip(s, *unmatched);
	EXPECT_NE(tip.find("[unmet] The game has a unit type of this kind"), std::string::npos) << "greyed, it says why: " << tip;
	// Both modes are tried, since a button hidden by either one would pass the check made in the
	// other.
	w.open_large(false);
	EXPECT_TRUE(unmatched->is_visible());
}

TEST(large_build_window, closing_brings_back_the_unit_lists_and_disarmament_closes_it) {
	unit_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	// Plain containers stand in for the two list windows, so that their visibility can be watched
	// without building the real ones. The registry is handed pointers to these locals, so both are
	// taken out again at the end of the test.
	ui::container armies, navies;
	test_support::plant_window(s, ui::window_id::army_unit_list, &armies);
	test_support::plant_window(s, ui::window_id::navy_unit_list, &navies);
	// Army mode hides the navy list too: the large window takes the place of both, whichever mode
	// it is in.
	w.open_large(false);
	EXPECT_FALSE(armies.is_visible());
	EXPECT_FALSE(navies.is_visible());
	auto* close = dynamic_cast<ui::button*>(w.child("close"));
	ASSERT_NE(close, nullptr);
	close->button_action(s);
	EXPECT_FALSE(w.large()->is_visible());
	EXPECT_TRUE(armies.is_visible());
	EXPECT_TRUE(navies.is_visible());

	// No disarmament date: the update leaves it open; one after today closes it on the update.
	auto& until = s.container.nation.disarmed_until[s.local_player_nation];
	// A default date stands for no disarmament. It is written first so that the check does not
	// depend on the fixture's value.
	until = sys::date{};
	w.open_large(false);
	w.large()->dispatch_update(s);
	EXPECT_TRUE(w.large()->is_visible());
	// Thirty days ahead, so the nation counts as disarmed today. Changing the date does nothing by
	// itself: the window closes on the dispatched update that follows.
	until = s.current_date + 30;
	w.large()->dispatch_update(s);
	EXPECT_FALSE(w.large()->is_visible());
	// Closing through the update has to bring the lists back just as the close button does, or the
	// player would be left with neither window.
	EXPECT_TRUE(armies.is_visible());
	// Planting null takes the entry out of the registry before the containers go out of scope.
	test_support::plant_window(s, ui::window_id::army_unit_list, nullptr);
	test_support::plant_window(s, ui::window_id::navy_unit_list, nullptr);
}

// Three provinces of the player, in the nation's list order: the first and third on one continent,
// the second on another; the first one's soldiers too few for a whole regiment.
struct continents_world : unit_world {
	// Filled in the order of the nation's province list. Position 0 is the understaffed place, and
	// positions 0 and 2 share continent a while position 1 lies on b. The tests index it by these
	// fixed roles.
	std::vector<dcon::province_id> places;
	dcon::modifier_id a, b;
	dcon::unit_type_id infantry;
	continents_world() {
		if(!*this)
			return;
		auto& c = s().container;
		auto const player = s().local_player_nation;
		// Hands the player provinces until three are owned. The order of the conditions matters:
		// change_province_owner changes the world, so it stands last and runs just for a land
		// province with pops that the player does not own yet. The controller follows when the
		// change of owner succeeded.
		for(uint32_t i = 0; c.province_ownership_of_nation(player).size() < 3 && i < c.province_size(); ++i) {
			auto const p = dcon::province_id(uint16_t(i + 1));
			if(c.province_ownership.nation[p] != player && c.pop_location_of_province(p).size() > 0 &&
					!provinces_is_sea(p) && provinces::change_province_owner(s(), p, player))
				provinces::set_province_controller(s(), p, player);
		}
		// Comes after the provinces were handed over, so the new ones get their soldiers as well.
		places = arm_the_player();
		// Any other number leaves the remaining fields unset. ready() then gives false and the
		// test stops at its first assertion.
		if(places.size() != 3)
			return;
		a = dcon::modifier_id(c.province.continent[places[0]]);
		// Any continent other than a will do. With a = 1 this gives 2, and with a = 5 it gives 1.
		b = dcon::modifier_id(uint16_t(a.value == 1 ? 2 : 1));
		c.province.continent[places[1]] = b;
		c.province.continent[places[2]] = a;
		// At 0 a pop too small for a whole regiment counts as understaffed. At 1 none would, and
		// the first place would lose its special role.
		s().defines.bramo_full_reinforce = 0.0f;
		// Written after arm_the_player, which gave the pop 20000 like the rest. 2500 is too few
		// for a whole regiment but still enough for the place to be listed.
		c.pop.size[ui::soldier_pop_of(s(), places[0], c.nation.primary_culture[player])] = 2500.0f;
		infantry = by_icon(1);
	}
	bool provinces_is_sea(dcon::province_id p) {
		return provinces::is_sea(s(), p);
	}
	// The tests ask this instead of the object's own truth value, as the world can start and still
	// not yield three places.
	bool ready() {
		return bool(*this) && places.size() == 3;
	}
};

// Compares the whole list of entries, headings included, so a wrong order, count or continent
// shows up alike.
TEST(large_build_list, groups_the_places_by_continent_in_the_order_found_staffed_first) {
	continents_world w;
	ASSERT_TRUE(w.ready());
	auto& s = w.s();
	auto const culture = s.container.nation.primary_culture[s.local_player_nation];
	auto const pop = [&](int i) { return ui::soldier_pop_of(s, w.places[size_t(i)], culture); };
	// Worked out anew on each call, so it falls as constructions are added later in this test. It
	// is narrowed to the type the entry stores.
	auto const spare = [&](int i) { return int16_t(ui::possible_regiments_of(s, pop(i))); };
	// The two places on continent a must differ in staffing, or the order checked below would
	// prove nothing.
	ASSERT_TRUE(ui::pop_understaffed(s, pop(0)));
	ASSERT_FALSE(ui::pop_understaffed(s, pop(2)));
	// A place entry leaves the continent null and the group count 0 and carries the regiments its
	// pop can still raise. A heading does the reverse: null pop and place, a continent and a group
	// count.
	auto const place = [&](int i) { return ui::buildable_unit_entry{pop(i), w.places[size_t(i)], ui::unit_branch::army, {}, 0, spare(i), {}}; };
	auto const got = ui::nation_buildable_units(s, w.infantry, false);
	// Continent a comes first because the first place found lies on it, not because of its id.
	// Within it the third place goes before the first, as staffed places lead. The heading's count
	// is the sum over its places, spare(0) + spare(2), with the understaffed one included.
	std::vector<ui::buildable_unit_entry> const expected{
		{{}, {}, ui::unit_branch::army, w.a, int16_t(spare(0) + spare(2)), 0, {}}, place(2), place(0),
		{{}, {}, ui::unit_branch::army, w.b, spare(1), 0, {}}, place(1)};
	EXPECT_EQ(got, expected);
	EXPECT_TRUE(ui::nation_buildable_units(s, {}, false).empty()) << "no unit type chosen: nothing";
	// Without a player nation the list is empty even for a valid type. The nation is put back
	// straight away, as the rest of the test needs it.
	auto const player = s.local_player_nation;
	s.local_player_nation = {};
	EXPECT_TRUE(ui::nation_buildable_units(s, w.infantry, false).empty());
	s.local_player_nation = player;
	// The first soldier pop of the culture decides: with none to spare, the province gives no row.
	for(int k = 0, n = spare(1) + 1; k < n; ++k)
		(void)s.container.create_province_land_construction(pop(1), player);
	// One construction more than the spare count was made, the number being fixed before the loop.
	// The count stops at 0 and does not go below it.
	ASSERT_EQ(spare(1), 0);
	auto const fewer = ui::nation_buildable_units(s, w.infantry, false);
	// Five entries less the place and its heading leave three: heading a and its two places.
	EXPECT_EQ(fewer.size(), 3u) << "continent b's heading went with its only place";
}

// The heading's button posts one command for each place, so the locations in the queue show how
// far the click and the shift click reach.
TEST(large_build_list, a_heading_builds_on_its_continent_and_with_shift_everywhere) {
	continents_world w;
	ASSERT_TRUE(w.ready());
	auto& s = w.s();
	w.open_large(false);
	// The heading's button takes its unit type from the window, so the default selection has to be
	// infantry for the records checked below.
	ASSERT_EQ(ui::query_up<dcon::unit_type_id>(s, w.child("list")), w.infantry);
	auto const rows = shown_rows<ui::buildable_unit_entry>(s, w.child("list"));
	ASSERT_EQ(rows.size(), 5u);
	// Every row has both build buttons. A heading shows the group one and hides the single one,
	// and a place row does the opposite.
	auto* group = dynamic_cast<ui::button*>(rows[0]->find_child_by_name(s, "build_button_group"));
	ASSERT_NE(group, nullptr);
	EXPECT_TRUE(group->is_visible());
	EXPECT_FALSE(rows[0]->find_child_by_name(s, "build_button")->is_visible());
	// Checks the fixed parts of each record on the way and returns the locations, so that one
	// comparison settles both which places were ordered and in what order.
	auto const locations = [&](std::vector<command::command_record> const& records) {
		std::vector<dcon::province_id> out;
		for(auto const& r : records) {
			EXPECT_EQ(r.type, uint8_t(command::command_type::start_land_unit_construction));
			EXPECT_EQ(r.source, s.local_player_nation);
			command::land_unit_construction_data d;
			// The record carries its payload as raw bytes. Copying them into the struct reads them
			// without regard to alignment.
			std::memcpy(&d, r.data.data(), sizeof(d));
			EXPECT_EQ(d.type, w.infantry);
			EXPECT_EQ(d.pop_culture, s.container.nation.primary_culture[s.local_player_nation]);
			// A null template province marks an order for a single regiment, not one that belongs
			// to an army template.
			EXPECT_FALSE(d.template_province);
			out.push_back(d.location);
		}
		return out;
	};
	(void)posted(s);
	group->button_action(s);
	// The commands follow the nation's province list, places 0 and 2, and not the rows on screen,
	// where the staffed place 2 stands above place 0.
	EXPECT_EQ(locations(posted(s)), (std::vector<dcon::province_id>{w.places[0], w.places[2]}));
	group->button_shift_action(s);
	// With shift the second continent's place is ordered too, although the button belongs to the
	// heading of continent a.
	EXPECT_EQ(locations(posted(s)), w.places);
	// A place row's button orders the window's unit type there.
	auto* build = dynamic_cast<ui::button*>(rows[1]->find_child_by_name(s, "build_button"));
	ASSERT_NE(build, nullptr);
	build->button_action(s);
	// Row 1 is the staffed third place, hence places[2]. One record also shows that a place's
	// button orders one regiment.
	EXPECT_EQ(locations(posted(s)), std::vector<dcon::province_id>{w.places[2]});
}

// Cancels by way of the queue's commands: the button posts them and changes nothing in the world
// itself.
TEST(large_build_list, cancel_all_cancels_every_construction_of_the_mode) {
	continents_world w;
	ASSERT_TRUE(w.ready());
	auto& s = w.s();
	auto& c = s.container;
	auto const player = s.local_player_nation;
	auto const culture = c.nation.primary_culture[player];
	// The orders are executed directly instead of being posted, so the constructions exist before
	// the window opens and its queue has something to show.
	for(auto p : w.places)
		command::execute_start_land_unit_construction(s, player, command::land_unit_construction_data{p, culture, w.infantry});
	w.open_large(false);
	auto const queued = shown_rows<ui::unit_construction_entry>(s, w.child("queue"));
	EXPECT_EQ(queued.size(), 3u);
	auto* all = dynamic_cast<ui::button*>(w.child("cancel_all_units"));
	ASSERT_NE(all, nullptr);
	(void)posted(s);
	all->button_action(s);
	auto const records = posted(s);
	ASSERT_EQ(records.size(), 3u);
	// The loop checks kind, nation, culture and type. It does not compare locations, so the order
	// in which the three are cancelled is left open.
	for(size_t i = 0; i < records.size(); ++i) {
		EXPECT_EQ(records[i].type, uint8_t(command::command_type::cancel_land_unit_construction));
		EXPECT_EQ(records[i].source, player);
		command::cancel_land_unit_data d;
		std::memcpy(&d, records[i].data.data(), sizeof(d));
		EXPECT_EQ(d.pop_culture, culture);
		EXPECT_EQ(d.type, w.infantry);
	}
	// The posted cancels were never executed, so the three regiments are still under construction
	// here. The queue is empty because of the mode, not because they are gone.
	w.open_large(true);
	EXPECT_TRUE(shown_rows<ui::unit_construction_entry>(s, w.child("queue")).empty());
	all->button_action(s);
	EXPECT_TRUE(posted(s).empty()) << "navy mode without ships";
}

// Spaces left out: the recording reads the gap around a substitution as a space of its own.
std::string without_spaces(std::string_view text) {
	// Removes the blank character and no other. "Only 2,499 soldiers" becomes "Only2,499soldiers",
	// and the expected lines are written in that form.
	std::string out;
	for(char ch : text)
		if(ch != ' ')
			out.push_back(ch);
	return out;
}
// The same for a whole recording, line by line, so the number and order of the lines stay as they
// were.
std::vector<std::string> without_spaces(std::vector<std::string> const& lines) {
	std::vector<std::string> out;
	for(auto const& l : lines)
		out.push_back(without_spaces(l));
	return out;
}

// The texts of the row's children of that name, front first.
std::vector<std::string> texts_named(sys::state& s, ui::element* row, std::string_view name) {
	// Takes hidden children as well, unlike shown_counters: a row blanks the texts it does not
	// need, and the blank ones are to be seen in the result.
	std::vector<std::string> out;
	for(int32_t i = 0; row->child_at(i); ++i)
		if(auto* t = dynamic_cast<ui::simple_text*>(row->child_at(i));
				t && text::key_to_plain_string(s, dcon::text_key(t->base_data.name)) == name)
			out.push_back(t->text);
	return out;
}

std::string text_of(sys::state& s, ui::element* row, std::string_view name) {
	// A null row, a missing child and a child that is no text end in the same marker word. A blank
	// text stays distinct from it, so a check for a blank cannot pass on a missing child.
	auto* t = row ? dynamic_cast<ui::simple_text*>(row->find_child_by_name(s, name)) : nullptr;
	return t ? t->text : "<none>";
}

// The shown cost slots of a row, right to left: "x:amount".
std::vector<std::string> costs_of(sys::state& s, ui::element* row) {
	// The position is kept as a number next to the finished string, because sorting the strings
	// would put "58" after "424".
	std::vector<std::pair<int32_t, std::string>> slots;
	for(int32_t i = 0; row->child_at(i); ++i) {
		auto* slot = row->child_at(i);
		// A slot without goods is hidden and not removed, so the shown ones are what counts.
		if(!slot->is_visible() || text::key_to_plain_string(s, dcon::text_key(slot->base_data.name)) != "build_resource_cost")
			continue;
		slots.emplace_back(slot->base_data.position_x,
			std::to_string(slot->base_data.position_x) + ":" + text_of(s, slot, "value"));
	}
	// Descending by position, since the slots are filled from the right. The first goods therefore
	// comes first in the result.
	std::sort(slots.begin(), slots.end(), [](auto const& x, auto const& y) { return x.first > y.first; });
	std::vector<std::string> out;
	for(auto const& [x, t] : slots)
		out.push_back(t);
	return out;
}

// One row element is filled with entry after entry. What an earlier entry left in it has to be
// cleared by the next, so the order of the blocks is part of the test.
TEST(large_build_rows, show_costs_build_time_and_pop_size_by_kind_of_row) {
	continents_world w;
	ASSERT_TRUE(w.ready());
	auto& s = w.s();
	auto& c = s.container;
	auto const player = s.local_player_nation;
	// A reference into the definition: an amount changed later in the test is seen by the next
	// entry shown.
	auto& cost = w.def(w.infantry).build_cost;
	cost = {};
	cost.commodity_type[0] = 1;
	cost.commodity_amounts[0] = 10.0f;
	cost.commodity_type[1] = 2;
	cost.commodity_amounts[1] = 0.0f; // a goods of no amount takes no slot
	cost.commodity_type[2] = 3;
	cost.commodity_amounts[2] = 4.0f;
	// The amounts are multiplied by 2 less the efficiency, so 0.5 gives a factor of 1.5. 10
	// becomes 15 and 4 becomes 6.
	c.nation.administrative_efficiency[player] = 0.5f;
	w.open_large(false);
	auto const rows = shown_rows<ui::buildable_unit_entry>(s, w.child("list"));
	ASSERT_FALSE(rows.empty());
	auto* row = rows[0];
	// Sends the row the message it would get from its list, so any entry can be shown without
	// arranging a world that yields it. The unit type still comes from the open window.
	auto const show = [&](ui::buildable_unit_entry const& e) {
		ui::typed_payload fresh{ui::new_row_content<ui::buildable_unit_entry>{e}};
		(void)row->on_message(s, fresh);
	};
	auto const infantry = ui::unit_type_name(s, w.infantry);
	auto const culture = c.nation.primary_culture[player];
	auto const culture_name = text::key_to_plain_string(s, c.culture.name[culture]);
	auto const pop = ui::soldier_pop_of(s, w.places[2], culture);
	c.pop.size[pop] = 20000.0f;

	// A heading: the costs of the whole group, first goods rightmost from the build button's right end.
	show({{}, {}, ui::unit_branch::army, w.a, 3, 0, {}});
	// Three regiments at a factor of 1.5: 10 gives 45 and 4 gives 18. The goods of no amount
	// leaves no gap, so the third goods moves up into the second slot at 424.
	EXPECT_EQ(costs_of(s, row), (std::vector<std::string>{"482:45", "424:18"}));
	EXPECT_EQ(text_of(s, row, "name"), "3 " + infantry);
	EXPECT_EQ(text_of(s, row, "province"), text::key_to_plain_string(s, c.modifier.name[w.a]));
	EXPECT_FALSE(row->find_child_by_name(s, "build_button")->is_visible());
	EXPECT_FALSE(row->find_child_by_name(s, "time_to_build")->is_visible());

	// A place: one regiment's costs, the build time and the pop's size.
	show({pop, w.places[2], ui::unit_branch::army, {}, 0, 4, {}});
	EXPECT_EQ(costs_of(s, row), (std::vector<std::string>{"482:15", "424:6"}));
	// The number in brackets is how many regiments the pop can still raise. At 1 it is dropped, as
	// the entry with a count of 1 below shows.
	EXPECT_EQ(text_of(s, row, "name"), "(4) " + culture_name + " " + infantry);
	EXPECT_EQ(text_of(s, row, "time_to_build"), std::to_string(w.def(w.infantry).build_time) + " days");
	// The pop size, and 14 lower the brigades raised in the province against those it can raise.
	auto const max = military::regiments_max_possible_from_province(s, w.places[2]);
	EXPECT_EQ(texts_named(s, row, "popsize"), (std::vector<std::string>{"0/" + std::to_string(max) + " brigades", "20.0k"}));
	EXPECT_TRUE(row->find_child_by_name(s, "build_button")->is_visible());
	EXPECT_FALSE(row->find_child_by_name(s, "build_button_group")->is_visible());
	show({pop, w.places[2], ui::unit_branch::army, {}, 0, 1, {}});
	EXPECT_EQ(text_of(s, row, "name"), culture_name + " " + infantry);
	// At an efficiency of 0.92 a regiment takes 1.08 of each amount: 25 gives 27 (a float step below
	// it in the product), 4 gives 4.32, cut to 4.
	c.nation.administrative_efficiency[player] = 0.92f;
	cost.commodity_amounts[0] = 25.0f;
	show({pop, w.places[2], ui::unit_branch::army, {}, 0, 2, {}});
	// Cutting the float product as it stands would show 26 for the first goods. The shown amount
	// has to allow for that last step and still cut 4.32 to 4 without rounding up.
	EXPECT_EQ(costs_of(s, row), (std::vector<std::string>{"482:27", "424:4"}));

	// A ship: no pop texts, the button's second frame.
	auto const frigate = w.by_icon(4);
	// A ship's entry carries its own type in the last field, so the frigate is shown although the
	// window has infantry selected.
	show({{}, w.places[2], ui::unit_branch::navy, {}, 0, 0, frigate});
	EXPECT_EQ(text_of(s, row, "name"), ui::unit_type_name(s, frigate));
	// The row held a pop's size and brigades a moment ago. Blank texts show that they were cleared
	// and not just left alone.
	EXPECT_EQ(texts_named(s, row, "popsize"), (std::vector<std::string>{"", ""}));
	EXPECT_EQ(dynamic_cast<ui::button*>(row->find_child_by_name(s, "build_button"))->frame, 1);
	EXPECT_EQ(costs_of(s, row).size(), 2u) << "the frigate's own two goods";
}

TEST(large_build_rows, an_understaffed_pop_tints_its_build_button_by_colour_blind_mode) {
	continents_world w;
	ASSERT_TRUE(w.ready());
	auto& s = w.s();
	w.open_large(false);
	auto const rows = shown_rows<ui::buildable_unit_entry>(s, w.child("list"));
	ASSERT_EQ(rows.size(), 5u);
	// Rows: heading a, the staffed third place, the understaffed first place, heading b, the second.
	auto* understaffed = dynamic_cast<ui::tinted_button*>(rows[2]->find_child_by_name(s, "build_button"));
	auto* staffed = dynamic_cast<ui::tinted_button*>(rows[1]->find_child_by_name(s, "build_button"));
	ASSERT_TRUE(understaffed && staffed);
	struct row {
		int32_t mode;
		uint32_t tint;
	};
	// The tint is packed with red in the lowest byte: 0xC4C4FF keeps red whole and lowers green
	// and blue to C4, which gives a reddish button.
	for(auto const& r : {row{0, 0xC4C4FF}, row{1, 0xFF64FF}, row{2, 0xFF64FF}, row{3, 0xC4C4FF}, row{4, 0xC4C4C4}}) {
		s.user_settings.color_blind_mode = sys::colour_blind_mode(r.mode);
		// The colour is chosen in the update. Changing the setting alone would leave the tint of
		// the mode before.
		understaffed->on_update(s);
		staffed->on_update(s);
		EXPECT_EQ(understaffed->color, r.tint) << r.mode;
		// White leaves the button's picture as it is, and it stays white in all five modes.
		EXPECT_EQ(staffed->color, 0xFFFFFFu) << r.mode;
	}
	// Put back to the setting without a colour-blind mode once the loop has tried the others.
	s.user_settings.color_blind_mode = sys::colour_blind_mode::none;
}

TEST(unit_tooltips, list_the_players_statistics_of_the_unit_kind) {
	unit_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const player = s.local_player_nation;
	auto const infantry = w.by_icon(1), frigate = w.by_icon(4);
	// The nation's figures differ from the base ones, so the lines show which they read.
	auto& land = c.nation.unit_stats.get(player, infantry);
	// Clearing the figures first means that a value this test does not set is 0, and a line that
	// appears can be traced to what is set here.
	land = {};
	land.attack_or_gun_power = 2.5f;
	land.defence_or_hull = 3.0f;
	land.support = 5.0f; // base support 0: no line
	land.maximum_speed = 4.25f;
	land.supply_consumption = 1.1f;
	// Discipline and maneuver are set on the definition while the nation's figures hold 0 for
	// them. The expected 90% and 2 can therefore come from the definition alone.
	w.def(infantry).discipline_or_evasion = 0.9f;
	w.def(infantry).maneuver = 2.0f;
	auto const iname = ui::unit_type_name(s, infantry);
	// Recon and siege are 0 and get no line. The supply use is 1.1 times 100, written for a land
	// type without a percent sign.
	EXPECT_EQ(lines_of(s, [&](auto& l) { ui::unit_type_tooltip(s, l, infantry); }),
		(std::vector<std::string>{"0|" + iname, "0|Attack: 2.50", "0|Defence: 3.00", "0|Discipline: 90%", "0|Maneuver: 2",
			"0|Speed: 4.25", "0|Supply use: 110"}));
	land.reconnaissance_or_fire_range = 1.0f;
	land.siege_or_torpedo_attack = 0.5f;
	w.def(infantry).support = 1.0f;
	auto const more = lines_of(s, [&](auto& l) { ui::unit_type_tooltip(s, l, infantry); });
	// The seven lines from before, with recon, siege and support added. Support appears now that
	// the base value is 1, and shows 5.0 times 1.0.
	ASSERT_EQ(more.size(), 10u);
	EXPECT_EQ(more[1], "0|Recon: 1.00");
	EXPECT_EQ(more[2], "0|Siege: 0.50");
	EXPECT_EQ(more[6], "0|Support: 5");

	// A ship uses the same fields as a regiment under other headings: defence_or_hull is written
	// as Hull and reconnaissance_or_fire_range as Range.
	auto& sea = c.nation.unit_stats.get(player, frigate);
	sea = {};
	sea.maximum_speed = 8.0f;
	sea.attack_or_gun_power = 8.0f;
	sea.defence_or_hull = 20.0f;
	sea.reconnaissance_or_fire_range = 0.5f;
	sea.supply_consumption = 1.0f;
	w.def(frigate).supply_consumption_score = 3;
	auto const fname = ui::unit_type_name(s, frigate);
	// The evasion is in neither the figures set above nor the cleared rest, so 30% is the
	// fixture's own value in the frigate's definition.
	std::vector<std::string> const naval{"0|Speed: 8.00", "0|Attack: 8.00", "0|Hull: 20.00", "0|Range: 0.50",
		"0|Evasion: 30%"};
	// Takes the first list by value, so the shared naval lines stay unchanged for the second
	// comparison.
	auto with = [](std::vector<std::string> v, std::vector<std::string> const& tail) {
		v.insert(v.end(), tail.begin(), tail.end());
		return v;
	};
	// The unit-type button writes the supply use as a percentage, a build button as a number.
	auto type_lines = with(std::vector<std::string>{"0|" + fname}, naval);
	EXPECT_EQ(lines_of(s, [&](auto& l) { ui::unit_type_tooltip(s, l, frigate); }),
		with(type_lines, {"0|Supply use: 100%", "0|Supply load: 3"}));
	auto const home = dcon::province_id(c.province_ownership_of_nation(player).front());
	auto const build_lines = lines_of(s, [&](auto& l) { ui::unit_build_tooltip(s, l, frigate, home, {}, true); });
	// Needed before the next check, which skips the first line and would step past the end of an
	// empty list.
	ASSERT_FALSE(build_lines.empty());
	EXPECT_EQ(std::vector<std::string>(build_lines.begin() + 1, build_lines.end()),
		with(naval, {"0|Supply use: 100", "0|Supply load: 3"}));
	// A null unit type writes nothing at all, not even a heading.
	EXPECT_TRUE(lines_of(s, [&](auto& l) { ui::unit_build_tooltip(s, l, {}, home, {}, true); }).empty());
}

TEST(unit_tooltips, a_build_row_names_an_understaffed_pop_and_a_locked_type_its_inventions) {
	unit_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const player = s.local_player_nation;
	auto const infantry = w.by_icon(1), artillery = w.by_icon(3);
	auto const home = dcon::province_id(c.province_ownership_of_nation(player).front());
	auto const pop = dcon::pop_id(c.pop_location_of_province(home).front());
	// The fraction is there to show that the number is cut: rounding would give 2,500 where 2,499
	// is expected.
	c.pop.size[pop] = 2499.6f;
	// Sets the size of a whole regiment above the pop's size, so the pop is understaffed whatever
	// the fixture's own value is.
	s.defines.pop_size_per_regiment = 3000.0f;
	s.defines.bramo_full_reinforce = 0.0f;
	auto lines = lines_of(s, [&](auto& l) { ui::unit_build_tooltip(s, l, infantry, home, pop, false); });
	ASSERT_GE(lines.size(), 2u);
	EXPECT_EQ(without_spaces(lines[1]), "0|Only2,499soldiers");
	s.defines.bramo_full_reinforce = 1.0f; // full reinforcement: never understaffed
	lines = lines_of(s, [&](auto& l) { ui::unit_build_tooltip(s, l, infantry, home, pop, false); });
	ASSERT_GE(lines.size(), 2u);
	EXPECT_NE(without_spaces(lines[1]), "0|Only2,499soldiers");

	// A type not active from the start lists the inventions that activate it, whether or not unlocked.
	ASSERT_GT(c.invention_size(), 0u);
	auto const inv = dcon::invention_id(uint16_t(1));
	c.invention.activate_unit.set(inv, artillery, true);
	// Built from the invention's own name, so the test does not depend on which invention comes
	// first in the fixture.
	auto const activation = without_spaces("0|Activated by " + text::key_to_plain_string(s, c.invention.name[inv]) + " with a chance of:");
	// Exactly one line is expected both times: the line must neither vanish on unlocking nor be
	// written twice.
	for(bool unlocked : {false, true}) {
		c.nation.active_unit.set(player, artillery, unlocked);
		lines = without_spaces(lines_of(s, [&](auto& l) { ui::unit_type_tooltip(s, l, artillery); }));
		EXPECT_EQ(std::count(lines.begin(), lines.end(), activation), 1) << unlocked;
	}
	// Active from the start and unlocked: none.
	c.invention.activate_unit.set(inv, infantry, true);
	// The invention now activates infantry as well, so the missing line is due to the type being
	// active from the start.
	c.nation.active_unit.set(player, infantry, true);
	lines = without_spaces(lines_of(s, [&](auto& l) { ui::unit_type_tooltip(s, l, infantry); }));
	EXPECT_EQ(std::count(lines.begin(), lines.end(), activation), 0);
}

TEST(army_template_details, an_empty_template_shows_zero_totals_of_its_mode) {
	unit_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto t = ui::new_army_template();
	// Counts are indexed by the type's zero-based position, not by its id value, which is one
	// higher.
	t.counts[size_t(w.by_icon(4).index())] = 3; // a ship: not counted in land mode
	// The main figures are written even at zero, while recon, siege and support get no line. No
	// block for a unit type follows, as no land type has a count.
	EXPECT_EQ(without_spaces(lines_of(s, [&](auto& l) { ui::army_template_details(s, l, t, true); })),
		(std::vector<std::string>{"0|Thewholetemplate:", "0|Attack:0.00", "0|Defence:0.00", "0|Discipline:0%",
			"0|Maneuver:0", "0|Speed:0.00", "0|Supplyuse:0%", "0|"}));
	// A fresh template, so the three frigates are gone and the navy mode has nothing to add up
	// either.
	t = ui::new_army_template();
	EXPECT_EQ(without_spaces(lines_of(s, [&](auto& l) { ui::army_template_details(s, l, t, false); })),
		(std::vector<std::string>{"0|Thewholetemplate:", "0|Speed:0.00", "0|Attack:0.00", "0|Hull:0.00", "0|Range:0.00",
			"0|Supplyuse:0%", "0|Supplyload:0", "0|"}));
}

TEST(army_template_details, sums_the_counted_types_takes_the_slowest_and_warns) {
	unit_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const player = s.local_player_nation;
	auto const infantry = w.by_icon(1), irregular = w.by_icon(2), artillery = w.by_icon(3);
	// Gives a type known figures in the nation's statistics and in its definition, and clears the
	// flags that would raise a warning. The first comparison can thus expect no warnings at all.
	auto set = [&](dcon::unit_type_id u, float attack, float speed, float discipline) {
		auto& st = c.nation.unit_stats.get(player, u);
		st = {};
		st.attack_or_gun_power = attack;
		st.defence_or_hull = 1.0f;
		st.maximum_speed = speed;
		st.discipline_or_evasion = discipline;
		st.supply_consumption = 0.5f;
		w.def(u).discipline_or_evasion = discipline;
		w.def(u).maneuver = 1.0f;
		w.def(u).support = 0.0f;
		w.def(u).primary_culture = false;
		w.def(u).can_build_overseas = false;
	};
	set(infantry, 2.0f, 4.0f, 0.9f);
	set(irregular, 1.0f, 3.0f, 0.8f);
	auto t = ui::new_army_template();
	t.counts[size_t(infantry.index())] = 2;
	t.counts[size_t(irregular.index())] = 1;
	t.counts[40] = 9; // a type the scenario lacks
	auto const lines = without_spaces(lines_of(s, [&](auto& l) { ui::army_template_details(s, l, t, true); }));
	auto const name = [&](dcon::unit_type_id u) { return "0|" + without_spaces(ui::unit_type_name(s, u)); };
	// For the whole template attack is 2 x 2 + 1 x 1 = 5 and supply 3 x 0.5 = 150%. Discipline and
	// speed take the lowest value, 80% and 3, and maneuver shows 1 and not the sum of 3. A type's
	// own block multiplies throughout: two infantry give a discipline of 180% and a speed of 8.
	std::vector<std::string> const expected{"0|Thewholetemplate:", "0|Attack:5.00", "0|Defence:3.00", "0|Discipline:80%",
		"0|Maneuver:1", "0|Speed:3.00", "0|Supplyuse:150%", "0|",
		name(infantry), "0|Attack:4.00", "0|Defence:2.00", "0|Discipline:180%", "0|Maneuver:2", "0|Speed:8.00",
		"0|Supplyuse:100%", "0|",
		name(irregular), "0|Attack:1.00", "0|Defence:1.00", "0|Discipline:80%", "0|Maneuver:1", "0|Speed:3.00",
		"0|Supplyuse:50%", "0|"};
	EXPECT_EQ(lines, expected);

	// The warnings, in their order, for what the counted types need.
	w.def(infantry).can_build_overseas = true;
	// The three warnings are each caused by a different type, so they have to be gathered over the
	// whole template before the first line is written.
	w.def(irregular).primary_culture = true;
	set(artillery, 1.0f, 2.0f, 0.5f);
	c.nation.active_unit.set(player, artillery, false);
	t.counts[size_t(artillery.index())] = 1;
	auto const warned = without_spaces(lines_of(s, [&](auto& l) { ui::army_template_details(s, l, t, true); }));
	ASSERT_GE(warned.size(), 4u);
	EXPECT_EQ(std::vector<std::string>(warned.begin(), warned.begin() + 4),
		(std::vector<std::string>{"0|Someunitscanbebuiltoverseas", "0|Someunitsneedtheprimaryculture",
			"0|Someunitsarenotunlocked", "0|Thewholetemplate:"}));
	// Being locked brings a warning but does not take the type out of the listing.
	EXPECT_EQ(std::count(warned.begin(), warned.end(), name(artillery)), 1) << "listed all the same";
}

TEST(army_template_details, a_whole_support_or_maneuver_shows_whole_where_its_float_product_falls_short) {
	// 30 regiments of support 2.1 give 63 and 25 of maneuver 2.12 give 53, though in float each
	// product is a step short of it (62.999996, 52.999996).
	unit_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const player = s.local_player_nation;
	auto const infantry = w.by_icon(1), irregular = w.by_icon(2);
	// Both types start from cleared figures, so each total checked below has a single source:
	// support from the infantry, maneuver from the irregulars.
	for(auto const u : {infantry, irregular}) {
		c.nation.unit_stats.get(player, u) = {};
		w.def(u).maneuver = 1.0f;
		w.def(u).support = 0.0f;
	}
	c.nation.unit_stats.get(player, infantry).support = 2.1f;
	w.def(infantry).support = 1.0f;
	w.def(irregular).maneuver = 2.12f;
	auto t = ui::new_army_template();
	t.counts[size_t(infantry.index())] = 30;
	t.counts[size_t(irregular.index())] = 25;
	auto const lines = without_spaces(lines_of(s, [&](auto& l) { ui::army_template_details(s, l, t, true); }));
	auto const name = [&](dcon::unit_type_id u) { return "0|" + without_spaces(ui::unit_type_name(s, u)); };
	// A block's lines: from below its heading to the empty line that ends it.
	auto const shown_under = [&](std::string const& heading, std::string const& line) {
		// The same line can occur in several blocks, so the search is held between a heading and
		// the next empty line.
		auto at = std::find(lines.begin(), lines.end(), heading);
		auto const end = std::find(at, lines.end(), std::string("0|"));
		// The heading is tested for first: with none found, at is the end of the list and at + 1
		// must not be formed.
		return at != lines.end() && std::find(at + 1, end, line) != end;
	};
	// The total is computed apart from the type's own block, so both are checked for the value cut
	// one too low, 62.
	EXPECT_TRUE(shown_under("0|Thewholetemplate:", "0|Support:63")) << testing::PrintToString(lines);
	EXPECT_TRUE(shown_under(name(infantry), "0|Support:63")) << testing::PrintToString(lines);
	EXPECT_TRUE(shown_under(name(irregular), "0|Maneuver:53")) << testing::PrintToString(lines);
}

TEST(unit_construction_progress, is_the_goods_bought_over_the_goods_needed_in_the_province) {
	unit_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const player = s.local_player_nation;
	auto const home = dcon::province_id(c.province_ownership_of_nation(player).front());
	auto const pops = c.pop_location_of_province(home);
	ASSERT_GE(pops.size(), 2u);
	auto const soldiers = dcon::pop_id(pops[0]), others = dcon::pop_id(pops[1]);
	c.pop.poptype[soldiers] = s.culture_definitions.soldiers;
	// Any type other than soldiers will do: 1, or 2 when the soldiers themselves are type 1.
	c.pop.poptype[others] = dcon::pop_type_id(uint8_t(s.culture_definitions.soldiers.value == 1 ? 2 : 1));
	auto const infantry = w.by_icon(1), frigate = w.by_icon(4);
	auto const goods = [&](dcon::unit_type_id u, uint32_t i) { return w.def(u).build_cost.commodity_type[i]; };
	// With nothing under construction the goods needed are 0. The result is 0 and not a division
	// by zero, and a null province gives the same.
	EXPECT_EQ(ui::unit_construction_progress(s, home, false), 0.0f);
	EXPECT_EQ(ui::unit_construction_progress(s, home, true), 0.0f);
	EXPECT_EQ(ui::unit_construction_progress(s, {}, false), 0.0f);

	// Infantry costs 10 of one goods: 4 bought, and 20 bought (counted as 10): 14 of 20.
	ASSERT_EQ(w.def(infantry).build_cost.commodity_amounts[0], 10.0f);
	// (4 + 10) / (10 + 10) = 0.7. Without the limit on the second regiment it would be 24 / 20,
	// more than a finished bar.
	for(float bought : {4.0f, 20.0f}) {
		auto const k = c.create_province_land_construction(soldiers, player);
		c.province_land_construction.type[k] = infantry;
		c.province_land_construction.purchased_goods[k].commodity_type[0] = goods(infantry, 0);
		c.province_land_construction.purchased_goods[k].commodity_amounts[0] = bought;
	}
	// Regiments of a pop that is no soldier pop do not count.
	c.province_land_construction.type[c.create_province_land_construction(others, player)] = infantry;
	// Had the regiment of the other pop been counted, the goods needed would be 30 and the result
	// about 0.47.
	EXPECT_FLOAT_EQ(ui::unit_construction_progress(s, home, false), 0.7f);
	// A frigate costs 40 and 5 of two goods: all of the first bought.
	auto const ship = c.create_province_naval_construction(home, player);
	c.province_naval_construction.type[ship] = frigate;
	// The bought goods lie in slot 3 while the cost names them in slot 0, so the two have to be
	// matched by commodity and not by position.
	c.province_naval_construction.purchased_goods[ship].commodity_type[3] = goods(frigate, 0);
	c.province_naval_construction.purchased_goods[ship].commodity_amounts[3] = 40.0f;
	// The progress is weighed by amount over both goods: 40 of 45, although one of the two has not
	// been bought at all.
	EXPECT_FLOAT_EQ(ui::unit_construction_progress(s, home, true), 40.0f / 45.0f);

	// The province view's panel shows both.
	ui::set_selected_province(s, home);
	// Selecting the province opened its view, so the window is looked up after that step.
	auto* view = ui::window_of(s, ui::window_id::province);
	ASSERT_NE(view, nullptr);
	auto* panel = view->find_child_by_name(s, "province_buildings");
	ASSERT_TRUE(panel && panel->is_visible());
	// The panel has to show the same fractions as the function, as percentages with two decimals:
	// 0.7 and 40 / 45.
	EXPECT_EQ(text_of(s, panel, "army_text"), "70.00%");
	EXPECT_EQ(text_of(s, panel, "navy_text"), "88.89%");
	auto* bar = dynamic_cast<ui::progress_bar*>(panel->find_child_by_name(s, "army_progress"));
	ASSERT_NE(bar, nullptr);
	// The bar takes the plain fraction from 0 to 1, not the percentage written beside it.
	EXPECT_FLOAT_EQ(bar->progress, 0.7f);
}

} // namespace

} // namespace unit_building_test

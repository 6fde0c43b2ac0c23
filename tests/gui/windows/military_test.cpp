// The unit details window on the fixture world: which form the selection shows, how it learns and
// keeps its unit, its layout and its status row's values.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "core/definitions/game_definitions.hpp"
#include "core/container_sizing.hpp"
#include "gamerules/culture/research.hpp"
#include "gamerules/military/land_battles.hpp"
#include "gamerules/military/units.hpp"
#include "gui/elements/flags.hpp"
#include "queries/province_kinds.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/frame/ingame_root.hpp"
#include "gui/framework/factory.hpp"
#include "graphics/draw_sink.hpp"
#include "mapview/projections.hpp"
#include "commands/commands.hpp"
#include "commands/economy.hpp"
#include "commands/movement.hpp"
#include "text/names.hpp"
#include "commands/units.hpp"
#include "gui/windows/military/leader_selection_window.hpp"
#include "gui/windows/military/reorganisation_window.hpp"
#include "gui/windows/military/subunit_list.hpp"
#include "gui/windows/military/battle_window.hpp"
#include "gui/windows/military/multi_unit_window.hpp"
#include "gui/windows/military/unit_entry_rows.hpp"
#include "gui/windows/military/unit_map_icons.hpp"
#include "gui/windows/military/unit_orders.hpp"
#include "gui/windows/military/unit_top_panel.hpp"
#include "gui/elements/conditional.hpp"
#include "core/settings/user_settings.hpp"
#include "gui/windows/military/unit_details_window.hpp"
#include "network/save_stream.hpp"
#include "tests/support/planted_window.hpp"
#include "tests/support/window_world.hpp"
#include "tests/support/drawn_picture.hpp"

namespace military_test {

namespace {

using ui::window_id;

// The world nearly every test below builds on. army() and navy() put what they make under the
// player, so a test that needs a foreign or rebel unit changes its controller afterwards. Changes
// go straight into the container, which tells no window; a test therefore calls the selection
// hook, or an update on the window, before it reads what is shown.
struct unit_world : test_support::window_world {
	// The constructor takes an id's value, which is its index plus one, so 1 is the nation at
	// index 0. Value 0 is the invalid id, the same as a default-made nation_id. from_index takes
	// the index itself; mixing the two shifts a test to the neighbouring nation.
	dcon::nation_id player = dcon::nation_id(uint16_t(1));

	// Plants the text behind the speed line: $val$ is where the shown speed goes, which is why a
	// later test can expect exactly "Speed 0". With no state there is nothing to plant it in,
	// hence the guard.
	unit_world() {
		if(state)
			s().set_localised_text(s().add_key_utf8("speed"), s().add_locale_data_utf8("Speed $val$"));
	}

	// The first province the player owns: its armies stand there.
	dcon::province_id home() {
		auto& c = s().container;
		// A fresh scan on each call, so the answer follows the ownership of the moment. A test
		// that gives the province to another nation has to keep the id beforehand, or the next
		// call returns a different province.
		for(uint32_t i = 0; i < c.province_size(); ++i) {
			auto const p = dcon::province_id::from_index(int32_t(i));
			if(c.province_ownership.nation[p] == player)
				return p;
		}
		// When the player owns nothing the id is invalid, and army() would then put its army in no
		// province at all.
		return {};
	}
	// Makes an army of the player at home with the given number of regiments, all of one type.
	// Left out, the type stays invalid, which the counters treat as infantry and the subunit list
	// sorts last. The regiments have no source pop, so a test about pops links one itself.
	dcon::army_id army(int32_t regiments = 0, dcon::unit_type_id type = {}) {
		auto& c = s().container;
		auto const a = c.create_army();
		c.army_control_set_controller(a, player);
		c.army_set_location(a, home());
		for(int32_t i = 0; i < regiments; ++i) {
			auto const r = c.create_regiment();
			c.regiment.type[r] = type;
			// Full strength. With the fixture's regiment size this is 3,000 men, the base of the
			// texts expected below: two regiments, one of them cut to 0.5, make 1.5 * 3,000 =
			// 4,500.
			c.regiment.strength[r] = 1.0f;
			c.regiment_set_army(r, a);
		}
		return a;
	}
	// The navy has no location and no ships. Tests about ports, transports or merging set the
	// location themselves, and strength texts count the ships added afterwards.
	dcon::navy_id navy() {
		auto& c = s().container;
		auto const v = c.create_navy();
		c.navy_control_set_controller(v, player);
		return v;
	}
	// Replaces both lists and only then runs the hook. The order matters: run between the two
	// assignments, the hook would see the new armies beside the old navies and could show the
	// wrong form for a moment.
	void select(std::initializer_list<dcon::army_id> armies, std::initializer_list<dcon::navy_id> navies) {
		s().selected_armies.assign(armies);
		s().selected_navies.assign(navies);
		ui::ingame_on_selection_update(s());
	}
	ui::element* window(window_id id) {
		return ui::window_of(s(), id);
	}
	// A window that was not made yet counts as hidden, so a test may ask before anything has
	// opened it.
	bool shown(window_id id) {
		auto* w = window(id);
		return w && w->is_visible();
	}
	// Finds a part by its name anywhere in the window's subtree. A window that does not exist and
	// a name that is not in it both give null, so callers check the pointer before they use it.
	ui::element* child(window_id id, std::string_view name) {
		auto* w = window(id);
		return w ? w->find_child_by_name(s(), name) : nullptr;
	}
	std::string text_of(window_id id, std::string_view name) {
		auto* t = dynamic_cast<ui::simple_text*>(child(id, name));
		return t ? t->text : "<none>";
	}
};

// Counts what the hook does to the army window it finds registered.
class counting_army_window : public ui::army_details_window {
public:
	// Each override counts first and then runs the base class's handler, so the window behaves as
	// the real one does while the counts tell a fresh show from a mere change of unit.
	int32_t shows = 0, hides = 0, updates = 0;
	void on_show(sys::state& state) override {
		++shows;
		ui::army_details_window::on_show(state);
	}
	void on_hide(sys::state& state) override {
		++hides;
		ui::army_details_window::on_hide(state);
	}
	void on_update(sys::state& state) override {
		++updates;
		ui::army_details_window::on_update(state);
	}
};

// One army alone shows the army form, one navy alone the navy form; two units, a mixed pair or
// nothing show neither.
TEST(unit_details_window, the_selection_decides_which_form_is_shown) {
	unit_world w;
	ASSERT_TRUE(w);
	auto const a1 = w.army(), a2 = w.army();
	auto const v1 = w.navy();
	// An initializer_list only points at its values. Here the arrays behind the members live as
	// long as rows, because the braces initialise the members directly; lists assigned to the
	// members later would be left pointing at dead temporaries.
	struct row {
		std::initializer_list<dcon::army_id> armies;
		std::initializer_list<dcon::navy_id> navies;
		bool army_shown, navy_shown;
	};
	// The rows run one after another on the same world, so each also tests the step from the row
	// before it: the second has to hide the army form the first one showed, and the third has to
	// hide the navy form again.
	row const rows[] = {
		{{a1}, {}, true, false},
		{{}, {v1}, false, true},
		{{a1, a2}, {}, false, false},
		{{a1}, {v1}, false, false},
		{{}, {}, false, false},
	};
	for(auto const& r : rows) {
		w.select(r.armies, r.navies);
		EXPECT_EQ(w.shown(window_id::army_status), r.army_shown) << r.armies.size() << "," << r.navies.size();
		EXPECT_EQ(w.shown(window_id::navy_status), r.navy_shown) << r.armies.size() << "," << r.navies.size();
	}
	// Each form answers the query of its own unit, and only that one.
	w.select({a1}, {});
	// query_up starts at the element it is given and asks upwards until something answers, so a
	// part deep in the window learns its unit without holding the id. Starting at the parent shows
	// that the answer comes from above the speed text.
	auto* speed = w.child(window_id::army_status, "speed");
	ASSERT_NE(speed, nullptr);
	EXPECT_EQ(ui::query_up<dcon::army_id>(w.s(), speed->parent), a1);
	// Asked for a navy, the army form gives the invalid id rather than something built from its
	// army.
	EXPECT_EQ(ui::query_up<dcon::navy_id>(w.s(), speed->parent), dcon::navy_id{});
	w.select({}, {v1});
	EXPECT_EQ(ui::query_up<dcon::navy_id>(w.s(), w.child(window_id::navy_status, "speed")), v1);
}

TEST(unit_details_window, another_army_alone_retargets_the_shown_window_without_hiding_it) {
	unit_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const id = ui::find_definition_by_name(s, "sup_unit_status");
	auto made = ui::make_element<counting_army_window>(s, id);
	ASSERT_NE(made, nullptr);
	// It starts hidden, as a window does before its first selection. Were it visible from the
	// start, the first select would find it already up and the count of shows would not begin at
	// 1.
	made->flags |= ui::element::is_invisible_mask;
	// The plain pointer is taken before the move, because the root owns the element from the next
	// line on and made is empty afterwards.
	auto* counted = made.get();
	s.ui_data.root->add_child_to_front(std::move(made));
	// Registering the counting window has to come before the first select: the hook looks the
	// window up by its id, and with nothing registered it would not reach this one.
	test_support::plant_window(s, window_id::army_status, counted);

	auto const x = w.army(), y = w.army();
	w.select({x}, {});
	EXPECT_EQ(counted->unit, x);
	EXPECT_EQ(counted->shows, 1);
	// Only the difference matters. How many updates the first show causes is not pinned down here,
	// so the count after it is the base for the checks that follow.
	int32_t const updates = counted->updates;
	w.select({y}, {});
	EXPECT_EQ(counted->unit, y);
	EXPECT_TRUE(counted->is_visible());
	EXPECT_EQ(counted->shows, 1);
	EXPECT_EQ(counted->hides, 0);
	// Exactly one update for the change of army. None would leave the old army's figures on
	// screen, and a second would be wasted work.
	EXPECT_EQ(counted->updates, updates + 1);
	w.select({y}, {}); // the same army again: left alone
	EXPECT_EQ(counted->updates, updates + 1);
}

TEST(unit_details_window, deselect_empties_the_selection_and_hides_the_window) {
	unit_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const a = w.army();
	w.select({a}, {});
	ASSERT_TRUE(w.shown(window_id::army_status));
	// Pushed into the list without running the hook, so the army window stays open over a
	// selection it would not normally be shown for, and the action still has to clear both lists.
	s.selected_navies.push_back(w.navy()); // whatever else is selected goes too
	// Cleared first, so that the 1 read afterwards can only come from the deselect action.
	s.ui_refresh_requested.store(0);
	EXPECT_EQ(ui::send_up(w.child(window_id::army_status, "speed"), s, ui::unit_panel_action::deselect),
		ui::message_result::consumed);
	EXPECT_TRUE(s.selected_armies.empty());
	EXPECT_TRUE(s.selected_navies.empty());
	EXPECT_FALSE(w.shown(window_id::army_status));
	EXPECT_EQ(s.ui_refresh_requested.load(), 1);
	// Another action is swallowed and changes nothing.
	w.select({a}, {});
	// The window consumes each unit panel action that reaches it, known or not, so it does not
	// travel on to the windows above. For this one the window stays up and the army stays
	// selected.
	EXPECT_EQ(ui::send_up(w.child(window_id::army_status, "speed"), s, ui::unit_panel_action::open_reorganisation),
		ui::message_result::consumed);
	EXPECT_TRUE(w.shown(window_id::army_status));
	EXPECT_EQ(s.selected_armies.size(), 1u);
}

TEST(unit_details_window, its_parts_sit_where_the_layout_puts_them) {
	unit_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	w.select({w.army()}, {});
	auto* win = w.window(window_id::army_status);
	ASSERT_NE(win, nullptr);
	EXPECT_EQ(win->base_data.position_y, 250);
	EXPECT_EQ(win->base_data.position_x, 620); // the definition's
	// Front to back: the top panel, the orders strip, the subunit list, the three counters.
	std::vector<std::pair<int16_t, int16_t>> placed;
	// child_at counts from the front, so index 0 is the part drawn last and hit first. The helpers
	// below that take child 0 for the top panel and child 1 for the orders strip rest on this
	// order.
	for(int32_t i = 0; i < 6; ++i) {
		auto* e = win->child_at(i);
		ASSERT_NE(e, nullptr);
		placed.emplace_back(e->base_data.position_x, e->base_data.position_y);
	}
	using p = std::pair<int16_t, int16_t>;
	// The offset is (60, 0); the counter definition stands at y 10, the list is 100 high.
	std::vector<p> const expected = {p{0, -80}, p{0, 220}, p{10, 50}, p{140, 0}, p{80, 0}, p{20, 0}};
	// The three counters start at x 20 and step by the offset of 60: 20, 80 and 140. The one at 20
	// is the furthest back, which is why the x values fall as the index rises.
	EXPECT_EQ(placed, expected);
	EXPECT_EQ(win->child_at(2)->base_data.size_y, 100 + 30 + 32); // grown by a row, then by 32
	// The front child is the top panel, from its own definition.
	EXPECT_NE(win->child_at(0)->find_child_by_name(s, "unitpanel_bg"), nullptr);
}

TEST(unit_details_window, the_navy_form_shows_no_reconnaissance_or_engineering) {
	unit_world w;
	ASSERT_TRUE(w);
	w.select({}, {w.navy()});
	// The navy form has these elements too; they are hidden, not left out. Hence each is checked
	// for existence first, so that a renamed element cannot pass as a hidden one.
	for(auto const name : {"icon_recon", "recon", "icon_engineer", "engineer"}) {
		auto* e = w.child(window_id::navy_status, name);
		ASSERT_NE(e, nullptr) << name;
		EXPECT_FALSE(e->is_visible()) << name;
	}
	for(auto const name : {"speed", "supply_status"}) {
		auto* e = w.child(window_id::navy_status, name);
		ASSERT_NE(e, nullptr) << name;
		EXPECT_TRUE(e->is_visible()) << name;
	}
	w.select({w.army()}, {});
	EXPECT_TRUE(w.child(window_id::army_status, "recon")->is_visible());
}

TEST(unit_status_row, reconnaissance_and_engineering_are_the_best_of_the_regiments) {
	unit_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& defs = s.military_definitions.unit_definitions;
	ASSERT_GE(defs.size(), 2u);
	// The two values differ so that the way they are combined shows: the larger of 0.5 and 1.25
	// reads 125.00%, while their sum would read 175.00% and their mean 87.50%.
	defs[0].reconnaissance_or_fire_range = 0.5f;
	defs[1].reconnaissance_or_fire_range = 1.25f;
	defs[0].siege_or_torpedo_attack = 0.0f;
	defs[1].siege_or_torpedo_attack = 0.0f;
	auto const a = w.army(1, dcon::unit_type_id::from_index(0));
	auto const r = s.container.create_regiment();
	s.container.regiment.type[r] = dcon::unit_type_id::from_index(1);
	s.container.regiment_set_army(r, a);
	// A regiment without a type has no definition to read from. It must be skipped; looking its
	// type up would index the definitions with an invalid id.
	auto const untyped = s.container.create_regiment(); // adds nothing
	s.container.regiment_set_army(untyped, a);
	w.select({a}, {});
	EXPECT_EQ(w.text_of(window_id::army_status, "recon"), "125.00%");
	EXPECT_EQ(w.text_of(window_id::army_status, "engineer"), "0.00%");

	// The window still holds a unit the game deleted: nothing of it is read.
	s.container.delete_army(a);
	// The update is sent straight to the window and the selection hook is not run, so the window
	// keeps the id of the deleted army and has to notice for itself that the army is no longer
	// valid.
	w.window(window_id::army_status)->dispatch_update(s);
	EXPECT_EQ(w.text_of(window_id::army_status, "recon"), "0.00%");
	auto* bar = dynamic_cast<ui::unit_supply_status_bar*>(w.child(window_id::army_status, "supply_status"));
	ASSERT_NE(bar, nullptr);
	EXPECT_EQ(bar->progress, 0.0f);
	// With no valid unit the line falls back to speed 0 and is still filled in, so the last speed
	// of the deleted army does not stay on screen.
	EXPECT_EQ(w.text_of(window_id::army_status, "speed"), "Speed 0");
}

TEST(unit_status_row, the_speed_is_shown_whole_and_never_below_zero) {
	struct row {
		float speed;
		uint16_t shown;
	};
	// The value is cut, not rounded: 5.9 gives 5. It is held within 0 to 65535 before the
	// conversion, because turning a float outside the range of uint16_t into one is undefined in
	// C++. NaN fails every ordered comparison, so it needs its own way to 0.
	row const rows[] = {
		{5.9f, 5}, {0.0f, 0}, {-3.0f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}, {65535.5f, 65535},
		{1.0e9f, 65535}, {std::numeric_limits<float>::infinity(), 65535},
	};
	for(auto const& r : rows)
		EXPECT_EQ(ui::shown_unit_speed(r.speed), r.shown) << r.speed;
}

TEST(unit_status_row, supply_is_the_weighted_share_met_at_the_spending) {
	unit_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	ASSERT_GE(c.commodity_size(), 2u);
	auto const g1 = dcon::commodity_id::from_index(0), g2 = dcon::commodity_id::from_index(1);
	auto const type = dcon::unit_type_id::from_index(0);
	auto& def = s.military_definitions.unit_definitions[0];
	// The definition's own costs are emptied first, so the two commodities entered below are the
	// whole weight of the sum and the expected share can be worked out by hand.
	def.supply_cost = economy::commodity_set{};
	def.supply_cost.commodity_type[0] = g1.value;
	def.supply_cost.commodity_amounts[0] = 2.0f;
	def.supply_cost.commodity_type[1] = g2.value;
	def.supply_cost.commodity_amounts[1] = 1.0f;
	c.nation.unit_stats.get(w.player, type).supply_consumption = 1.0f;
	c.nation.demand_satisfaction.get(w.player, g1) = 1.0f;
	c.nation.demand_satisfaction.get(w.player, g2) = 0.4f;
	// The nation's general spending level is set to full, so that the land slider alone scales the
	// result when it is halved further down.
	c.nation.spending_level[w.player] = 1.0f;
	c.nation.land_spending[w.player] = 100;
	auto const a = w.army(1, type);
	auto const modifier = 1.0f; // no supply modifier in the fixture at the start
	// Checks the premise of the numbers below. One regiment consumes 2 of the first good, so no
	// modifier of the nation or the leader bends the weights.
	ASSERT_EQ(military::army_supply_consumption(s, w.player, a).commodity_amounts[0], 2.0f * modifier);
	// The goods are weighted by the amount needed: 2 at satisfaction 1.0 and 1 at 0.4 give (2.0 +
	// 0.4) / 3 = 0.8. A plain mean of the two satisfactions would give 0.7.
	EXPECT_FLOAT_EQ(ui::unit_supply_share(s, a, {}), 0.8f);
	w.select({a}, {});
	auto* bar = dynamic_cast<ui::unit_supply_status_bar*>(w.child(window_id::army_status, "supply_status"));
	ASSERT_NE(bar, nullptr);
	EXPECT_FLOAT_EQ(bar->progress, 0.8f);
	c.nation.land_spending[w.player] = 50;
	// Half the land spending halves the share: 0.8 * 0.5 = 0.4. The window is not updated here;
	// the function is asked directly.
	EXPECT_FLOAT_EQ(ui::unit_supply_share(s, a, {}), 0.4f);
	// A navy never reads the land slider; nothing at all gives 0.
	EXPECT_EQ(ui::unit_supply_share(s, {}, w.navy()), 0.0f);
	// Without a unit, and below with an army that has no regiments, nothing is needed. The total
	// weight is then 0, and the answer has to be 0 rather than 0 divided by 0.
	EXPECT_EQ(ui::unit_supply_share(s, {}, {}), 0.0f);
	EXPECT_EQ(ui::unit_supply_share(s, w.army(), {}), 0.0f);
}

TEST(unit_status_row, supply_line_keys_by_the_share_met) {
	struct row {
		float share;
		std::string_view key;
	};
	float const below_half = 0.4999f;
	// High begins just above 0.95 and mid at 0.5 itself. NaN ends at low, since comparisons with
	// it are false.
	row const rows[] = {
		{1.0f, "unit_current_supply_high"},
		{0.95f, "unit_current_supply_mid"}, // the float nearest 0.95 lies below it
		{std::nextafter(0.95f, 1.0f), "unit_current_supply_high"},
		{0.5f, "unit_current_supply_mid"},
		{below_half, "unit_current_supply_low"},
		{std::numeric_limits<float>::quiet_NaN(), "unit_current_supply_low"},
	};
	for(auto const& r : rows)
		EXPECT_EQ(ui::supply_line_key(r.share), r.key) << r.share;
}

// ---- the subunit list

TEST(subunit_list, larger_type_ids_first_untyped_last_then_by_id) {
	unit_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	auto const t0 = dcon::unit_type_id::from_index(0), t2 = dcon::unit_type_id::from_index(2);
	// The regiments are made in the order type 0, untyped, type 2, type 0, type 2, so the ids rise
	// with the index while the types are mixed.
	std::vector<dcon::regiment_id> made;
	for(auto t : {t0, dcon::unit_type_id{}, t2, t0, t2}) {
		auto const r = c.create_regiment();
		c.regiment.type[r] = t;
		made.push_back(r);
	}
	// Within each type the later id is put first (4 before 2, 3 before 0). A sort that looked at
	// the type alone and kept the order of equals would leave them so and fail.
	std::vector<dcon::regiment_id> items = {made[4], made[1], made[3], made[0], made[2]};
	ui::sort_subunits(w.s(), items);
	// Both of type 2 come first, then both of type 0, then the untyped one, each group by rising
	// id.
	EXPECT_EQ(items, (std::vector<dcon::regiment_id>{made[2], made[4], made[0], made[3], made[1]}));
}

TEST(subunit_list, rows_show_the_regiments_and_scroll_to_the_later_ones) {
	unit_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const a = w.army(6, dcon::unit_type_id::from_index(0));
	auto const members = c.army_membership_of_army(a);
	// Copied out of the container's range, so the ids can be indexed while names and strengths are
	// written.
	std::vector<dcon::regiment_id> regiments(members.begin(), members.end());
	for(size_t i = 0; i < regiments.size(); ++i) {
		c.regiment.name[regiments[i]] = s.add_unit_name_utf8("Regiment " + std::to_string(i + 1));
		c.regiment.strength[regiments[i]] = 0.5f;
	}
	w.select({a}, {});
	auto* list = dynamic_cast<ui::subunit_list<dcon::army_id>*>(w.child(window_id::army_status, "sup_subunits"));
	ASSERT_NE(list, nullptr);
	// Only as many rows exist as fit whole: 130 / 30 is 4, and the 10 units left over hold none.
	// Scrolling changes what the rows show, not how many there are.
	ASSERT_EQ(list->rows.size(), 4u); // 130 units high, 30 a row
	// Reads the names in row order. A hidden row gives "-", so a row left over from a longer list
	// shows up as a difference in the comparison.
	auto shown = [&] {
		std::vector<std::string> names;
		for(auto* row : list->rows) {
			auto* t = row->is_visible() ? dynamic_cast<ui::simple_text*>(row->find_child_by_name(s, "subunit_name")) : nullptr;
			names.push_back(t ? t->text : "-");
		}
		return names;
	};
	EXPECT_EQ(shown(), (std::vector<std::string>{"Regiment 1", "Regiment 2", "Regiment 3", "Regiment 4"}));
	auto* men = dynamic_cast<ui::simple_text*>(list->rows[0]->find_child_by_name(s, "subunit_amount"));
	ASSERT_NE(men, nullptr);
	// Half of the fixture's 3,000 men a regiment, with a separator for the thousands.
	EXPECT_EQ(men->text, "1,500");
	// A turn of -1 moves the list one row on. After two turns the third regiment leads, and with
	// six regiments in four rows that is the furthest start that still fills every row.
	EXPECT_EQ(list->on_scroll(s, 0, 0, -1.0f, sys::key_modifiers{}), ui::message_result::consumed);
	EXPECT_EQ(list->on_scroll(s, 0, 0, -1.0f, sys::key_modifiers{}), ui::message_result::consumed);
	EXPECT_EQ(shown(), (std::vector<std::string>{"Regiment 3", "Regiment 4", "Regiment 5", "Regiment 6"}));
	// A navy's rows show the naval parts only.
	auto const v = w.navy();
	auto const ship = c.create_ship();
	c.ship_set_navy(ship, v);
	w.select({}, {v});
	auto* ships = dynamic_cast<ui::subunit_list<dcon::navy_id>*>(w.child(window_id::navy_status, "sup_subunits"));
	ASSERT_NE(ships, nullptr);
	// Land and naval parts lie in the same row definition under different names, so the row shows
	// one set and hides the other by the kind of unit it was given.
	auto* row = ships->rows[0];
	for(auto const name : {"select", "subunit_amount", "connected_pop", "rebel_faction"})
		EXPECT_FALSE(row->find_child_by_name(s, name)->is_visible()) << name;
	for(auto const name : {"select_naval", "subunit_amount_naval"})
		EXPECT_TRUE(row->find_child_by_name(s, name)->is_visible()) << name;
}

// A regiment row's pictures: its type, its source pop's type and its experience are frames of strips
// with a frame for every number the code picks (they drew the stand-in strip's three frames), and its
// organisation and strength are bars that fill.
TEST(subunit_list, a_rows_pictures_have_a_frame_for_every_value_and_its_bars_fill) {
	unit_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const a = w.army(1, dcon::unit_type_id::from_index(0));
	w.select({a}, {});
	auto* list = dynamic_cast<ui::subunit_list<dcon::army_id>*>(w.child(window_id::army_status, "sup_subunits"));
	ASSERT_NE(list, nullptr);
	auto* row = list->rows[0];
	// The sprite is kept in a different member of the definition's data for a button than for an
	// image, so the kind decides which one may be read. Sprite numbers begin at 1, hence the minus
	// one into the table, and 0 means no sprite.
	auto sprite_of = [&](ui::element const& e) -> ui::gfx_object const* {
		uint16_t const sprite = ui::get_kind(e.base_data) == ui::element_kind::button ? e.base_data.data.button.sprite
																					   : e.base_data.data.image.sprite;
		return sprite != 0 ? &s.ui_definitions.gfx[sprite - 1] : nullptr;
	};
	// An icon number counts from 1 and is drawn as frame number minus one, so a strip needs at
	// least as many frames as the highest number used in any definition.
	int32_t highest_unit_icon = 0;
	for(auto const& d : s.military_definitions.unit_definitions)
		highest_unit_icon = std::max(highest_unit_icon, int32_t(d.icon));
	int32_t highest_pop_sprite = 0;
	for(auto t : c.pop_type_range())
		highest_pop_sprite = std::max(highest_pop_sprite, int32_t(c.pop_type.sprite[t]));
	struct strip {
		char const* element;
		int32_t least_frames;
	};
	// Experience uses the frames 0 to 10, which makes eleven; the frame test further down covers
	// the same range.
	strip const strips[] = {{"sunit_icon", highest_unit_icon}, {"connected_pop", highest_pop_sprite}, {"unit_experience", 11}};
	for(auto const& st : strips) {
		auto* e = row->find_child_by_name(s, st.element);
		ASSERT_NE(e, nullptr) << st.element;
		// At least four, so a strip of three frames fails even in a world whose highest icon
		// number is small.
		EXPECT_GE(test_support::picture_of(s, *e).frames, std::max(st.least_frames, 4)) << st.element;
	}
	for(auto const* name : {"org_bar", "str_bar"}) {
		auto* e = row->find_child_by_name(s, name);
		ASSERT_NE(e, nullptr) << name;
		// A bar's object has to be a horizontal progress bar, not a plain picture, or progress
		// would have nothing to fill; its second texture is drawn where the bar is still empty.
		auto const* g = sprite_of(*e);
		ASSERT_NE(g, nullptr) << name;
		EXPECT_EQ(g->get_object_type(), ui::gfx_object::horizontal_progress_bar) << name;
		EXPECT_TRUE(g->type_dependent != 0) << name << ": a bar has a texture for its empty part";
	}
}

// The army window's buttons and value lines each draw a picture of their own (they drew the grey
// stand-in), wherever the window keeps them: in its top panel, its buttons strip or its status lines.
TEST(unit_details_window, its_buttons_and_lines_draw_pictures_of_their_own) {
	unit_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const a = w.army(2, dcon::unit_type_id::from_index(0));
	w.select({a}, {});
	auto* window = w.window(window_id::army_status);
	ASSERT_NE(window, nullptr);
	struct named {
		char const* element;
		char const* picture;
	};
	named const pictures[] = {{"remove_unit_from_selection_button", "bramo_button_close.dds"},
		{"splitinhalf", "bramo_button_split.dds"}, {"disbandtoosmallbutton", "bramo_button_disband.dds"},
		{"load_button", "bramo_button_load.dds"}, {"unload_button", "bramo_button_unload.dds"},
		{"enable_rebel_button", "bramo_button_hunt_rebels.dds"}, {"disable_rebel_button", "bramo_button_stop_hunting.dds"},
		{"icon_recon", "bramo_reconnaissance.dds"}, {"icon_engineer", "bramo_engineering.dds"},
		{"unit_inf", "bramo_unit_infantry.dds"}, {"unit_cav", "bramo_unit_cavalry.dds"}, {"unit_art", "bramo_unit_artillery.dds"}};
	for(auto const& p : pictures) {
		auto* e = test_support::named_in(s, *window, p.element);
		ASSERT_NE(e, nullptr) << p.element;
		auto const path = test_support::picture_of(s, *e).path;
		// Only the end of the path is compared, so the test does not depend on the folder the
		// pictures are loaded from.
		EXPECT_TRUE(path.ends_with(p.picture)) << p.element << ": " << path;
	}
}

// The unit panel's leader photo, its leader button, the unit's standard and the panels' grounds draw
// pictures of their own (they drew grey stand-ins); they and the buttons and lines beside them stay
// inside the panel, none over another.
TEST(unit_details_window, the_leader_and_the_standard_draw_pictures_of_their_own_beside_the_buttons) {
	unit_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const a = w.army(2, dcon::unit_type_id::from_index(0));
	w.select({a}, {});
	auto* window = w.window(window_id::army_status);
	ASSERT_NE(window, nullptr);
	auto* panel = test_support::named_in(s, *window, "unitpanel_bg");
	ASSERT_TRUE(panel && panel->parent);
	// The background is used to find the panel. Its parent holds the photo, the buttons and the
	// bars, whose positions are relative to that parent, so they can be checked against each other
	// there.
	panel = panel->parent;
	// The helper returns the faults as text and an empty string for none, so a failure names each
	// element and picture at once instead of stopping at the first.
	EXPECT_EQ(test_support::picture_faults(s, *window,
				  {{"leader_button", "bramo_button_leader.dds"}, {"unit_activity", "bramo_unit_standard.dds"},
					  {"unitpanel_bg", "bramo_dark_panel.dds"}, {"unit_bottom_bg", "bramo_dark_panel.dds"},
					  {"sup_buttons_bg", "bramo_dark_panel.dds"}}),
		"");
	// Without a portrait of the leader the photo shows the program's leader.
	auto* photo = panel->find_child_by_name(s, "leader_photo");
	ASSERT_NE(photo, nullptr);
	// A premise for the next check: the army has no general, so no portrait sprite takes the place
	// of the picture expected here.
	ASSERT_NE(ui::leader_portrait(s, s.container.army_get_general(a)).shown, ui::leader_picture::kind::sprite);
	auto const photo_path = test_support::picture_of(s, *photo).path;
	EXPECT_TRUE(photo_path.ends_with("bramo_leader.dds")) << photo_path;

	EXPECT_EQ(test_support::side_by_side_faults(s, *panel,
				  {"leader_photo", "leader_button", "unit_activity", "unitname", "unitstrength", "unitleader", "unitattrition",
					  "unitattrition_icon", "newunitbutton", "splitinhalf", "disbandbutton", "disbandtoosmallbutton", "str_bar",
					  "org_bar", "unit_location_button", "remove_unit_from_selection_button"}),
		"");
}

TEST(subunit_list, experience_frames_and_share_colours) {
	struct frame_row {
		float experience;
		int32_t frame;
	};
	// Ten steps from 0 to 1: 0.5 is frame 5 and 1.0 frame 10, while 0.05 already reaches frame 1.
	// Values beyond either end are held to 0 and 10, and NaN gives 0, so the result is a frame the
	// strip has.
	frame_row const frames[] = {{0.0f, 0}, {0.05f, 1}, {0.5f, 5}, {1.0f, 10}, {2.0f, 10}, {-1.0f, 0},
		{std::numeric_limits<float>::quiet_NaN(), 0}};
	for(auto const& r : frames)
		EXPECT_EQ(ui::experience_frame(r.experience), r.frame) << r.experience;
	struct colour_row {
		float share;
		text::text_colour colour;
	};
	// Green starts at 0.9 and yellow at 0.5, both borders included; 0.89 is still yellow and 0.45
	// is red.
	colour_row const colours[] = {{0.95f, text::text_colour::green}, {0.9f, text::text_colour::green},
		{0.45f, text::text_colour::red}, {0.5f, text::text_colour::yellow}, {0.89f, text::text_colour::yellow}};
	for(auto const& r : colours)
		EXPECT_EQ(ui::share_colour(r.share), r.colour) << r.share;
}

TEST(subunit_list, the_source_pop_tints_by_its_size_and_reinforcement_stops_in_battle_aboard_or_retreating) {
	unit_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const a = w.army(1, dcon::unit_type_id::from_index(0));
	auto const r = dcon::regiment_id(c.army_membership_of_army(a)[0]);
	auto const pop = c.create_pop();
	c.pop_set_province(pop, dcon::province_id(uint16_t(1)));
	// The source pop is made a soldier pop, the kind a regiment is raised from, so that its size
	// is the only thing the rows below change.
	c.pop.poptype[pop] = s.culture_definitions.soldiers;
	c.regiment_set_pop(r, pop);
	w.select({a}, {});
	auto* list = dynamic_cast<ui::subunit_list<dcon::army_id>*>(w.child(window_id::army_status, "sup_subunits"));
	ASSERT_NE(list, nullptr);
	auto* icon = dynamic_cast<ui::regiment_pop_icon*>(list->rows[0]->find_child_by_name(s, "connected_pop"));
	ASSERT_NE(icon, nullptr);
	struct row {
		float size;
		uint8_t red, green, blue;
	};
	// The borders are read from the defines rather than written as numbers, so the rows stay on
	// either side of them if the fixture's values change.
	float const min = s.defines.pop_min_size_for_regiment, full = s.defines.pop_size_per_regiment;
	// Below the least size the tint is red, from there up to one short of a full regiment's pop it
	// is yellow, and from the full size on it is white, which leaves the picture as it is.
	row const rows[] = {{min - 1.0f, 220, 75, 75}, {min, 200, 200, 0}, {full - 1.0f, 200, 200, 0}, {full, 255, 255, 255}};
	for(auto const& t : rows) {
		c.pop.size[pop] = t.size;
		// The size is written straight into the container, so the icon is updated by hand before
		// its colour is read.
		icon->on_update(s);
		EXPECT_EQ(std::tuple(icon->red, icon->green, icon->blue), std::tuple(t.red, t.green, t.blue)) << t.size;
	}
	c.regiment_set_pop(r, dcon::pop_id{});
	icon->on_update(s);
	// A regiment with no source pop gets a red of its own, 255 against the 220 of a pop that is
	// too small, so the two cases can be told apart.
	EXPECT_EQ(std::tuple(icon->red, icon->green, icon->blue), std::tuple(uint8_t(255), uint8_t(75), uint8_t(75)));

	// In the player's own province twice the full rate, in a foreign one a tenth of it.
	c.nation.effective_land_spending[w.player] = 1.0f;
	dcon::province_id own, foreign;
	for(uint32_t i = 0; i < c.province_size(); ++i) {
		auto const p = dcon::province_id::from_index(int32_t(i));
		auto const owner = c.province_ownership.nation[p];
		if(owner == w.player && !own)
			own = p;
		// The foreign province must be neither owned nor controlled by the player, because
		// occupied land could count as friendly and give a higher rate.
		if(owner && owner != w.player && c.province_control.nation[p] != w.player && !foreign)
			foreign = p;
	}
	ASSERT_TRUE(own && foreign);
	c.army_set_location(a, own);
	float const at_home = ui::regiment_reinforcement_rate(s, r);
	EXPECT_GT(at_home, 0.0f);
	c.army_set_location(a, foreign);
	// Twice the full rate at home against a tenth of it abroad is a ratio of 2 / 0.1 = 20.
	// Comparing the two avoids repeating the formula of the rate in the test.
	EXPECT_FLOAT_EQ(ui::regiment_reinforcement_rate(s, r) * 20.0f, at_home);
	c.army.is_retreating.set(a, true);
	EXPECT_EQ(ui::regiment_reinforcement_rate(s, r), 0.0f);
	// Each reason to stop is taken back before the next is set, so every 0 has a single cause.
	c.army.is_retreating.set(a, false);
	c.army_set_navy(a, w.navy());
	EXPECT_EQ(ui::regiment_reinforcement_rate(s, r), 0.0f);
	c.army_set_navy(a, dcon::navy_id{});
	// The id outlives its regiment, as it can in a window that has not been updated yet; asking
	// for the rate of a deleted regiment has to give 0.
	c.delete_regiment(r);
	EXPECT_EQ(ui::regiment_reinforcement_rate(s, r), 0.0f);
}

// ---- the reorganisation window

struct reorganisation_world : unit_world {
	// Opening works as a toggle: for the unit already shown it closes the window, for another unit
	// it switches over. The pointer returned is the window in either case, so tests read
	// is_visible() to learn which of the two happened.
	ui::army_reorganisation_window* open(dcon::army_id a) {
		(void)ui::open_window_with(s(), ui::window_id::army_reorg, ui::reorganisation_opening<dcon::army_id>{a}, ui::window_keeps_place);
		return dynamic_cast<ui::army_reorganisation_window*>(window(window_id::army_reorg));
	}
	// Returns a copy of the membership, which stays valid when a test then moves or deletes
	// regiments.
	std::vector<dcon::regiment_id> regiments(dcon::army_id a) {
		auto const m = s().container.army_membership_of_army(a);
		return {m.begin(), m.end()};
	}
	// What the window posted: each record's type, and the ids of a mark record up to its first 0.
	std::vector<std::pair<command::command_type, std::vector<uint16_t>>> posted() {
		std::vector<std::pair<command::command_type, std::vector<uint16_t>>> out;
		command::command_record r;
		// Popping empties the queue, so each call reports only what was posted since the last one.
		// That lets a test end with an expectation that nothing more went out.
		while(s().command_queue.pop(r)) {
			std::vector<uint16_t> ids;
			auto const type = command::command_type(r.type);
			if(type == command::command_type::mark_regiments_to_split) {
				for(auto id : command::payload_of<command::mark_regiments_data>(r).regiments)
					ids.push_back(id.value);
				// The id array of the record has a fixed length with 0 in its unused places. Zeros
				// are taken off the end only, so a 0 in the middle of the ids would stay and make
				// the comparison fail.
				while(!ids.empty() && ids.back() == 0)
					ids.pop_back();
			} else if(type == command::command_type::split_army) {
				ids.push_back(command::payload_of<command::army_data>(r).army.value);
			}
			// Commands carry the nation that gave them, and each record has to name the player;
			// other types are kept with an empty list of ids.
			EXPECT_EQ(r.source, player);
			out.emplace_back(type, ids);
		}
		return out;
	}
	// The ids of one slice, for comparing with a record: from 20 to 23 gives the last three of
	// twenty-three. The end is cut to the length of the vector, so the default takes everything.
	std::vector<uint16_t> values(std::vector<dcon::regiment_id> const& v, size_t from = 0, size_t to = SIZE_MAX) {
		std::vector<uint16_t> out;
		for(size_t i = from; i < std::min(to, v.size()); ++i)
			out.push_back(v[i].value);
		return out;
	}
	// Calls the button's action directly, without going through the mouse. An ASSERT in a helper
	// leaves only the helper, so after a failed lookup the test itself runs on.
	void press(ui::element* w, std::string_view button) {
		auto* b = dynamic_cast<ui::button*>(w->find_child_by_name(s(), button));
		ASSERT_NE(b, nullptr) << button;
		b->button_action(s());
	}
};

using mark = command::command_type;

// Balance and keep-and-close draw pictures of their own (a pair of scales, a tick: the grey stand-in
// had no label), side by side inside the window.
TEST(reorganisation_window, balance_and_close_draw_their_own_pictures) {
	reorganisation_world w;
	ASSERT_TRUE(w);
	auto const a = w.army(2, dcon::unit_type_id::from_index(0));
	auto* win = w.open(a);
	ASSERT_NE(win, nullptr);
	auto& s = w.s();
	auto* balance = win->find_child_by_name(s, "balancebutton");
	auto* close = win->find_child_by_name(s, "closebutton");
	ASSERT_TRUE(balance && close);
	EXPECT_TRUE(test_support::picture_of(s, *balance).path.ends_with("bramo_button_balance.dds"));
	EXPECT_TRUE(test_support::picture_of(s, *close).path.ends_with("bramo_button_confirm.dds"));
	for(auto* e : {balance, close}) {
		auto const& d = e->base_data;
		// All four edges are compared with the window's size, in the coordinates of the window the
		// two buttons lie in.
		EXPECT_TRUE(d.position_x >= 0 && d.position_y >= 0 && d.position_x + d.size_x <= win->base_data.size_x
			&& d.position_y + d.size_y <= win->base_data.size_y);
	}
	// Balance has to end at or before the point where close begins; touching is allowed.
	EXPECT_LE(balance->base_data.position_x + balance->base_data.size_x, close->base_data.position_x);
}

TEST(reorganisation_window, balance_marks_every_second_and_close_posts_the_plan) {
	reorganisation_world w;
	ASSERT_TRUE(w);
	auto const a = w.army(7, dcon::unit_type_id::from_index(0));
	auto* win = w.open(a);
	ASSERT_NE(win, nullptr);
	EXPECT_TRUE(win->is_visible());
	w.press(win, "balancebutton");
	// Every second of seven is three, so the larger half, four regiments, stays with the army.
	ASSERT_EQ(win->marked.size(), 3u);
	auto* left = dynamic_cast<ui::reorganisation_list<dcon::regiment_id>*>(win->find_child_by_name(w.s(), "left_list"));
	auto* right = dynamic_cast<ui::reorganisation_list<dcon::regiment_id>*>(win->find_child_by_name(w.s(), "right_list"));
	ASSERT_TRUE(left && right);
	EXPECT_EQ(left->items.size(), 4u);
	EXPECT_EQ(right->items.size(), 3u);
	// Copied before the close button is pressed, because closing clears the marks and the posted
	// ids could no longer be compared.
	auto const marked = win->marked;
	w.press(win, "closebutton");
	EXPECT_FALSE(win->is_visible());
	auto const records = w.posted();
	ASSERT_EQ(records.size(), 2u);
	// The marks have to go out before the split: the split command carries only the army and takes
	// whatever regiments are flagged when it runs.
	EXPECT_EQ(records[0], std::pair(mark::mark_regiments_to_split, w.values(marked)));
	EXPECT_EQ(records[1], std::pair(mark::split_army, std::vector<uint16_t>{a.value}));
	// Nothing marked: nothing posted, and the window closes.
	win = w.open(a);
	w.press(win, "closebutton");
	EXPECT_FALSE(win->is_visible());
	EXPECT_TRUE(w.posted().empty());
}

TEST(reorganisation_window, twenty_three_marked_go_out_ten_a_record_in_the_order_marked) {
	reorganisation_world w;
	ASSERT_TRUE(w);
	auto const a = w.army(25, dcon::unit_type_id::from_index(0));
	auto* win = w.open(a);
	ASSERT_NE(win, nullptr);
	auto r = w.regiments(a);
	// Reversed and then cut to 23, so the marks are set against the order of the ids. A window
	// that sorted its marks, or walked the army's own list, would post them in another order.
	std::reverse(r.begin(), r.end());
	r.resize(23);
	for(auto x : r)
		EXPECT_EQ(ui::send_up(win, w.s(), ui::reorganisation_toggle<dcon::regiment_id>{x}), ui::message_result::consumed);
	EXPECT_EQ(win->marked, r);
	(void)ui::send_up(win, w.s(), ui::reorganisation_action::commit_and_close);
	auto const records = w.posted();
	// 23 marks at ten a record make three mark records of 10, 10 and 3, and the split follows as
	// the fourth.
	ASSERT_EQ(records.size(), 4u);
	EXPECT_EQ(records[0].second, w.values(r, 0, 10));
	EXPECT_EQ(records[1].second, w.values(r, 10, 20));
	EXPECT_EQ(records[2].second, w.values(r, 20, 23));
	EXPECT_EQ(records[3].first, mark::split_army);
}

TEST(reorganisation_window, a_plan_is_posted_only_for_a_unit_that_may_split_and_as_the_change_from_its_flags) {
	reorganisation_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	auto const a = w.army(4, dcon::unit_type_id::from_index(0));
	auto const r = w.regiments(a);
	auto* win = w.open(a);
	ASSERT_NE(win, nullptr);
	(void)ui::send_up(win, w.s(), ui::reorganisation_toggle<dcon::regiment_id>{r[0]});
	(void)ui::send_up(win, w.s(), ui::reorganisation_toggle<dcon::regiment_id>{r[1]});
	// Aboard a fleet it may not split: nothing goes out, and the plan stays.
	c.army_set_navy(a, w.navy());
	(void)ui::send_up(win, w.s(), ui::reorganisation_action::commit_and_close);
	EXPECT_TRUE(w.posted().empty());
	// The window has to stay open with both marks, so that the player can carry on once the army
	// is ashore again.
	EXPECT_TRUE(win->is_visible());
	EXPECT_EQ(win->marked.size(), 2u);
	c.army_set_navy(a, dcon::navy_id{});
	// Flags left from before: r[1] already flagged, r[3] flagged but not marked; a marked regiment
	// that left for another army is not posted.
	c.regiment.pending_split.set(r[1], true);
	// pending_split is the flag a mark command flips, so the window must post the difference
	// between its marks and the flags already set, not the marks themselves.
	c.regiment.pending_split.set(r[3], true);
	auto const elsewhere = w.army(1, dcon::unit_type_id::from_index(0));
	auto const moved = w.regiments(elsewhere)[0];
	(void)ui::send_up(win, w.s(), ui::reorganisation_toggle<dcon::regiment_id>{moved});
	(void)ui::send_up(win, w.s(), ui::reorganisation_action::commit_and_close);
	auto const records = w.posted();
	ASSERT_EQ(records.size(), 2u);
	// r[0] is marked but not flagged, so it is flipped on; r[3] is flagged but not marked, so it
	// is flipped off. r[1] is both already and must not be posted, since a flip would take it out
	// of the split again.
	EXPECT_EQ(records[0].second, (std::vector<uint16_t>{r[0].value, r[3].value}));
	EXPECT_FALSE(win->is_visible());
}

TEST(reorganisation_window, transfer_buttons_move_rows_and_shift_flips_a_whole_type) {
	reorganisation_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	// Index 2 is given to the regiments made last, so sorting by type has to bring them to the
	// front, ahead of older ids.
	auto const infantry = dcon::unit_type_id::from_index(0), artillery = dcon::unit_type_id::from_index(2);
	auto const a = w.army(2, infantry);
	for(int32_t i = 0; i < 2; ++i) {
		auto const x = c.create_regiment();
		c.regiment.type[x] = artillery;
		c.regiment.strength[x] = 1.0f;
		c.regiment_set_army(x, a);
	}
	auto const r = w.regiments(a);
	auto* win = w.open(a);
	ASSERT_NE(win, nullptr);
	auto* left = dynamic_cast<ui::reorganisation_list<dcon::regiment_id>*>(win->find_child_by_name(s, "left_list"));
	auto* right = dynamic_cast<ui::reorganisation_list<dcon::regiment_id>*>(win->find_child_by_name(s, "right_list"));
	ASSERT_TRUE(left && right);
	// Artillery (the larger type id) first, each type by id.
	EXPECT_EQ(left->items, (std::vector<dcon::regiment_id>{r[2], r[3], r[0], r[1]}));
	// The rows stand where the definition and the shift put them (the definition is -256, -128).
	EXPECT_EQ(left->rows[0]->base_data.position_x, 0);
	EXPECT_EQ(left->rows[1]->base_data.position_y, 30);
	// The rows are shifted right by 256 to bring the -256 of their definition to 0, and the list
	// is widened by the same 256 so that it still covers them.
	EXPECT_EQ(left->base_data.size_x, 220 + 256);
	auto* transfer = dynamic_cast<ui::button*>(left->rows[0]->find_child_by_name(s, "transferbutton"));
	ASSERT_NE(transfer, nullptr);
	transfer->button_action(s);
	// The list on the left is what stays, the one on the right what is marked; one press moves one
	// regiment and the same button on the other side brings it back.
	EXPECT_EQ(right->items, (std::vector<dcon::regiment_id>{r[2]}));
	auto* back = dynamic_cast<ui::button*>(right->rows[0]->find_child_by_name(s, "transferbutton"));
	back->button_action(s);
	EXPECT_TRUE(right->items.empty());
	// Shift on an artillery row: both artillery regiments leave; again, both come back.
	transfer = dynamic_cast<ui::button*>(left->rows[0]->find_child_by_name(s, "transferbutton"));
	transfer->button_shift_action(s);
	// Shift acts on the type of the row it is pressed on, so the two infantry regiments stay where
	// they are.
	EXPECT_EQ(right->items, (std::vector<dcon::regiment_id>{r[2], r[3]}));
	back = dynamic_cast<ui::button*>(right->rows[0]->find_child_by_name(s, "transferbutton"));
	back->button_shift_action(s);
	EXPECT_TRUE(win->marked.empty());
	// A regiment row shows men, not a ship's strength.
	auto* men = dynamic_cast<ui::simple_text*>(left->rows[0]->find_child_by_name(s, "subunit_strength"));
	auto* naval = dynamic_cast<ui::simple_text*>(left->rows[0]->find_child_by_name(s, "subunit_strength_naval"));
	ASSERT_TRUE(men && naval);
	EXPECT_EQ(men->text, "3,000");
	// The naval text is empty rather than hidden, so a regiment row checks its content and not its
	// visibility.
	EXPECT_EQ(naval->text, "");
}

TEST(reorganisation_window, opening_twice_closes_and_another_unit_switches_without_its_marks) {
	reorganisation_world w;
	ASSERT_TRUE(w);
	auto const a = w.army(3, dcon::unit_type_id::from_index(0)), b = w.army(2, dcon::unit_type_id::from_index(0));
	auto* win = w.open(a);
	ASSERT_NE(win, nullptr);
	(void)ui::send_up(win, w.s(), ui::reorganisation_toggle<dcon::regiment_id>{w.regiments(a)[0]});
	// A switch to another army keeps the window open but drops the marks: they name regiments of
	// the first army, which the second one could not split off.
	w.open(b);
	EXPECT_TRUE(win->is_visible());
	EXPECT_EQ(win->unit, b);
	EXPECT_TRUE(win->marked.empty());
	(void)ui::send_up(win, w.s(), ui::reorganisation_toggle<dcon::regiment_id>{w.regiments(b)[0]});
	w.open(b);
	EXPECT_FALSE(win->is_visible());
	// Closing without committing throws the plan away, so the next opening starts with no marks.
	EXPECT_TRUE(win->marked.empty());
	// Nothing selected any more: the hook hides it.
	w.open(a);
	// The window also depends on the selection: with no unit selected the hook hides it, though no
	// one pressed its close button.
	w.select({}, {});
	EXPECT_FALSE(win->is_visible());
}

TEST(reorganisation_window, balance_on_a_navy_shares_each_ship_type) {
	reorganisation_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	auto const v = w.navy();
	auto const big = dcon::unit_type_id::from_index(3), small = dcon::unit_type_id::from_index(1);
	for(auto t : {big, big, small, small}) {
		auto const x = c.create_ship();
		c.ship.type[x] = t;
		c.ship_set_navy(x, v);
	}
	(void)ui::open_window_with(w.s(), ui::window_id::navy_reorg, ui::reorganisation_opening<dcon::navy_id>{v}, ui::window_keeps_place);
	auto* win = dynamic_cast<ui::navy_reorganisation_window*>(w.window(window_id::navy_reorg));
	ASSERT_NE(win, nullptr);
	win->balance(w.s());
	// Each ship type is halved by itself, so of two big and two small ships one of each is marked,
	// and neither fleet ends up with a single kind.
	ASSERT_EQ(win->marked.size(), 2u);
	EXPECT_EQ(c.ship.type[win->marked[0]], big);
	EXPECT_EQ(c.ship.type[win->marked[1]], small);
}

// ---- the leader selection panel

struct leader_world : unit_world {
	// Sets just the two values the sorting tests need; the others keep the zero of a new trait, so
	// they cannot change a total by accident.
	dcon::leader_trait_id trait(float attack, float organisation = 0.0f) {
		auto& c = s().container;
		auto const t = c.create_leader_trait();
		c.leader_trait.attack[t] = attack;
		c.leader_trait.organisation[t] = organisation;
		return t;
	}
	// The leader belongs to the player and commands nothing, so the panel may offer it. A test
	// makes it unavailable by giving it an army.
	dcon::leader_id leader(bool admiral, dcon::leader_trait_id personality = {}, dcon::leader_trait_id background = {}) {
		auto& c = s().container;
		auto const l = c.create_leader();
		c.leader_set_nation(l, player);
		c.leader.is_admiral.set(l, admiral);
		c.leader.personality[l] = personality;
		c.leader.background[l] = background;
		return l;
	}
	ui::leader_selection_window* panel() {
		return dynamic_cast<ui::leader_selection_window*>(window(window_id::leader_selection));
	}
	// Copied into a vector so that the caller can change the nation of each leader on the way; the
	// loyalty range itself would change under such a loop.
	std::vector<dcon::leader_id> player_leaders_before() {
		std::vector<dcon::leader_id> out;
		for(auto l : s().container.leader_loyalty_of_nation(player))
			out.push_back(dcon::leader_id(l));
		return out;
	}
};

TEST(leader_selection, offers_the_free_leaders_of_the_units_kind_by_trait_total_then_id) {
	leader_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	// Leaders the fixture gives the player are left out of the lists compared below.
	for(auto l : w.player_leaders_before())
		c.leader_set_nation(l, dcon::nation_id{});
	auto const strong = w.trait(2.0f), weak = w.trait(-1.0f), tidy = w.trait(0.0f, 3.0f);
	// A leader's value is the sum of personality and background, here 2 - 1 = 1. g1 and g3 are
	// made equal on purpose, so their order can come from the id alone.
	auto const g1 = w.leader(false, strong, weak);  // attack 1
	auto const g2 = w.leader(false, strong);        // attack 2
	auto const g3 = w.leader(false, strong, weak);  // attack 1, after g1 by id
	auto const g4 = w.leader(false, tidy);          // attack 0, organisation 3
	auto const busy = w.leader(false, strong);
	auto const admiral = w.leader(true, strong);
	auto const a = w.army(), other = w.army();
	// A leader who already has an army is not offered, even though his attack would put him level
	// with g2 at the top. The admiral is left out because the unit is an army.
	c.army_set_general(other, busy);
	(void)ui::open_window_with(s, ui::window_id::leader_selection, ui::leader_selection_target{a, {}, 100, 100});
	auto* p = w.panel();
	ASSERT_NE(p, nullptr);
	ASSERT_TRUE(p->is_visible());
	ASSERT_NE(p->list, nullptr);
	EXPECT_EQ(p->list->items, (std::vector<dcon::leader_id>{g2, g1, g3, g4}));
	auto press = [&](std::string_view name) {
		auto* b = dynamic_cast<ui::button*>(p->find_child_by_name(s, name));
		ASSERT_NE(b, nullptr) << name;
		b->button_action(s);
	};
	press("sort_c"); // organisation
	EXPECT_EQ(p->list->sort, ui::leader_selection_sort::organisation);
	// Only g4 has any organisation. The other three are equal and stand by id, g1, g2, g3, not in
	// the order the attack sort had left them in.
	EXPECT_EQ(p->list->items, (std::vector<dcon::leader_id>{g4, g1, g2, g3}));
	press("sort_f");
	EXPECT_EQ(p->list->sort, ui::leader_selection_sort::reconnaissance);
	// A navy is offered the free admirals only.
	(void)ui::open_window_with(s, ui::window_id::leader_selection, ui::leader_selection_target{{}, w.navy(), 100, 100}); // closes
	// While the panel is up, any opening closes it, even one for another unit; the reorganisation
	// window would switch instead. The panel has taken the new navy over all the same, which is
	// why the next opening can read it from p->navy.
	EXPECT_FALSE(p->is_visible());
	(void)ui::open_window_with(s, ui::window_id::leader_selection, ui::leader_selection_target{{}, p->navy, 100, 100});
	EXPECT_TRUE(p->is_visible());
	EXPECT_EQ(p->list->items, (std::vector<dcon::leader_id>{admiral}));
}

TEST(leader_selection, trait_totals_are_signed_and_coloured) {
	leader_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	struct row {
		float personality, background;
		std::string text;
		text::text_colour colour;
	};
	// The totals are 2 - 1, 1 - 1 and -0.5 + 0. A gain carries a plus sign, and an exact zero is a
	// bare "0" in black, without decimals.
	row const rows[] = {
		{2.0f, -1.0f, "+1.00", text::text_colour::dark_green},
		{1.0f, -1.0f, "0", text::text_colour::black},
		{-0.5f, 0.0f, "-0.50", text::text_colour::red},
	};
	for(auto const& r : rows) {
		auto const l = w.leader(false, w.trait(r.personality), w.trait(r.background));
		auto const a = w.army();
		s.container.army_set_general(a, l);
		(void)ui::open_window_with(s, ui::window_id::leader_selection, ui::leader_selection_target{a, {}, 0, 0});
		auto* p = w.panel();
		ASSERT_NE(p, nullptr);
		auto* t = dynamic_cast<ui::leader_trait_total_text*>(p->find_child_by_name(s, "unitleader_a"));
		ASSERT_NE(t, nullptr);
		EXPECT_EQ(t->text, r.text);
		EXPECT_EQ(t->color, r.colour) << r.text;
		auto* name = dynamic_cast<ui::leader_name_text*>(p->find_child_by_name(s, "selected_leader_name"));
		ASSERT_NE(name, nullptr);
		// Hidden again before the next row, because an opening would otherwise close the panel
		// instead of showing the next leader.
		p->set_visible(s, false);
	}
	// Without a unit: no leader, and "0".
	(void)ui::open_window_with(s, ui::window_id::leader_selection, ui::leader_selection_target{{}, {}, 0, 0});
	auto* t = dynamic_cast<ui::simple_text*>(w.panel()->find_child_by_name(s, "unitleader_a"));
	EXPECT_EQ(t->text, "0");
	EXPECT_TRUE(w.panel()->list->items.empty());
}

TEST(leader_selection, assigning_posts_the_change_and_closes_the_panel) {
	leader_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const g = w.leader(false);
	auto const a = w.army();
	(void)ui::open_window_with(s, ui::window_id::leader_selection, ui::leader_selection_target{a, {}, 0, 0});
	auto* p = w.panel();
	ASSERT_NE(p, nullptr);
	// The list may hold leaders the fixture gave the player, so the new one is looked up by id and
	// not expected at a fixed place.
	auto it = std::find(p->list->items.begin(), p->list->items.end(), g);
	ASSERT_NE(it, p->list->items.end());
	ui::leader_selection_entry* row = nullptr;
	// Rows hold only the part of the list that is scrolled into view, and a hidden row can keep an
	// old content. Hence the check for visibility as well as for the leader.
	for(auto* r : p->list->rows)
		if(r->is_visible() && r->content == g)
			row = r;
	ASSERT_NE(row, nullptr) << "the new leader is on the first rows";
	// Pressing the button in a row assigns that row's leader; the change is only queued as a
	// command, so the army's general is not different yet when the panel closes.
	dynamic_cast<ui::button*>(row->find_child_by_name(s, "leader_button"))->button_action(s);
	EXPECT_FALSE(p->is_visible());
	command::command_record r;
	ASSERT_TRUE(s.command_queue.pop(r));
	EXPECT_EQ(command::command_type(r.type), command::command_type::change_general);
	auto const d = command::payload_of<command::change_general_data>(r);
	EXPECT_EQ(d.army, a);
	EXPECT_EQ(d.leader, g);
	EXPECT_EQ(r.source, w.player);
	// The no-leader button on a navy posts the admiral's removal.
	auto const v = w.navy();
	(void)ui::open_window_with(s, ui::window_id::leader_selection, ui::leader_selection_target{{}, v, 0, 0});
	dynamic_cast<ui::button*>(p->find_child_by_name(s, "noleader_button"))->button_action(s);
	ASSERT_TRUE(s.command_queue.pop(r));
	EXPECT_EQ(command::command_type(r.type), command::command_type::change_admiral);
	EXPECT_EQ(command::payload_of<command::change_admiral_data>(r).navy, v);
	// An invalid leader in the command means that the post is to be left empty; there is no
	// separate command for a removal.
	EXPECT_EQ(command::payload_of<command::change_admiral_data>(r).leader, dcon::leader_id{});
	// Together with the two pops above this shows that each press posted one record and that
	// closing the panel posted none.
	EXPECT_FALSE(s.command_queue.pop(r));
}

TEST(leader_selection, the_panel_stays_inside_the_root_and_closes_when_its_unit_is_deselected) {
	leader_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const a = w.army();
	(void)ui::open_window_with(s, ui::window_id::leader_selection, ui::leader_selection_target{a, {}, 1000, 5});
	auto* p = w.panel();
	ASSERT_NE(p, nullptr);
	int16_t const width = p->base_data.size_x, height = p->base_data.size_y;
	// The panel normally opens with its left edge at the x it is given. At 1000 it would not fit,
	// so its right edge is put there instead.
	EXPECT_EQ(p->base_data.position_x, 1000 - width); // it would reach the right edge: to the left
	// A y of 5 is pushed down to 64, the least the panel takes, which keeps the top edge of the
	// screen free.
	EXPECT_EQ(p->base_data.position_y, 64);
	// The panel is brought to the front when it opens, so the windows already up cannot cover it.
	EXPECT_EQ(s.ui_data.root->child_at(0), p);
	(void)ui::open_window_with(s, ui::window_id::leader_selection, ui::leader_selection_target{a, {}, 10, 1000}); // closes
	EXPECT_FALSE(p->is_visible());
	(void)ui::open_window_with(s, ui::window_id::leader_selection, ui::leader_selection_target{a, {}, 10, 1000});
	EXPECT_EQ(p->base_data.position_x, 10);
	// At the bottom the panel is moved up until it just fits: 768 is the height of the root.
	EXPECT_EQ(p->base_data.position_y, 768 - height);
	// Selected, it stays; deselected, the next frame closes it.
	s.selected_armies = {a};
	// The selection hook is not run here; the panel checks for itself, once a frame, whether its
	// unit is still selected.
	ui::ingame_per_frame_update(s);
	EXPECT_TRUE(p->is_visible());
	s.selected_armies.clear();
	ui::ingame_per_frame_update(s);
	EXPECT_FALSE(p->is_visible());
}

TEST(leader_selection, a_portrait_is_the_same_on_every_call) {
	leader_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const l = w.leader(false);
	auto const culture = c.nation.primary_culture[w.player];
	ASSERT_TRUE(culture);
	auto const group = c.culture_get_group(culture);
	ASSERT_TRUE(group);
	// The group's set of images is kept and put back at the end, since the test replaces it to
	// walk through the three kinds of answer.
	auto const before = c.culture_group.leader[group];
	c.culture_group.leader[group] = dcon::leader_images_id{};
	EXPECT_EQ(ui::leader_portrait(s, l).shown, ui::leader_picture::kind::fallback);
	auto const set = c.create_leader_images();
	c.culture_group.leader[group] = set;
	// A set without any general's picture differs from no set at all: with no set the fallback is
	// shown, with an empty one the element keeps the picture it has.
	EXPECT_EQ(ui::leader_portrait(s, l).shown, ui::leader_picture::kind::keep);
	for(uint16_t i = 1; i <= 5; ++i)
		c.leader_images.generals.push_back(set, dcon::gfx_object_id(i));
	auto const first = ui::leader_portrait(s, l);
	EXPECT_EQ(first.shown, ui::leader_picture::kind::sprite);
	EXPECT_GE(first.sprite, 1);
	EXPECT_LE(first.sprite, 5);
	// The choice among the five has to depend on the leader and not on chance, or the portrait
	// would change with every update of a window.
	EXPECT_EQ(ui::leader_portrait(s, l).sprite, first.sprite);
	c.culture_group.leader[group] = before;
}

// ---- the top panel

struct panel_world : reorganisation_world {
	// Searches the top panel, the front child, and not the whole window. str_bar and org_bar are
	// also the names of the bars in the subunit rows, and a search from the window could end at
	// one of those.
	ui::element* panel_child(window_id id, std::string_view name) {
		auto* top = window(id) ? window(id)->child_at(0) : nullptr;
		return top ? top->find_child_by_name(s(), name) : nullptr;
	}
	ui::button* panel_button(std::string_view name, window_id id = window_id::army_status) {
		return dynamic_cast<ui::button*>(panel_child(id, name));
	}
	std::string panel_text(std::string_view name, window_id id = window_id::army_status) {
		auto* t = dynamic_cast<ui::simple_text*>(panel_child(id, name));
		return t ? t->text : "<none>";
	}
	// Sends an update through the whole window, which is how a change made directly in the
	// container reaches its parts.
	void refresh(window_id id = window_id::army_status) {
		window(id)->dispatch_update(s());
	}
};

TEST(unit_top_panel, men_ships_and_means_of_the_unit) {
	panel_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const a = w.army(2, dcon::unit_type_id::from_index(0));
	auto const r = w.regiments(a);
	c.regiment.strength[r[0]] = 0.5f;
	c.regiment.org[r[0]] = 0.2f;
	c.regiment.org[r[1]] = 0.6f;
	w.select({a}, {});
	// Strengths of 0.5 and 1.0 make 1.5 regiments of 3,000, so 4,500 men, shortened to thousands
	// with two decimals.
	EXPECT_EQ(w.panel_text("unitstrength"), "4.50K");
	auto* str = dynamic_cast<ui::progress_bar*>(w.panel_child(window_id::army_status, "str_bar"));
	auto* org = dynamic_cast<ui::progress_bar*>(w.panel_child(window_id::army_status, "org_bar"));
	ASSERT_TRUE(str && org);
	// The bars show means over the regiments: (0.5 + 1.0) / 2 = 0.75 for strength and (0.2 + 0.6)
	// / 2 = 0.4 for organisation.
	EXPECT_FLOAT_EQ(str->progress, 0.75f);
	EXPECT_FLOAT_EQ(org->progress, 0.4f);
	// Abroad, the fixture's foreign province takes 1% a month; at home nothing.
	dcon::province_id abroad;
	// Stops at the first province owned by another nation; unowned provinces are passed over.
	for(uint32_t i = 0; i < c.province_size() && !abroad; ++i) {
		auto const p = dcon::province_id::from_index(int32_t(i));
		if(c.province_ownership.nation[p] && c.province_ownership.nation[p] != w.player)
			abroad = p;
	}
	// At home the text is empty rather than "0.0%", so no figure stands there when there is
	// nothing to report.
	EXPECT_EQ(w.panel_text("unitattrition"), "");
	c.army_set_location(a, abroad);
	w.refresh();
	EXPECT_EQ(w.panel_text("unitattrition"), "1.0%");
	EXPECT_TRUE(dynamic_cast<ui::conditional_image*>(w.panel_child(window_id::army_status, "unitattrition_icon"))->shown);
	c.army_set_location(a, w.home());
	w.refresh();
	// No regiments: the means are 0, not 0/0.
	auto const empty = w.army();
	w.select({empty}, {});
	// The window is kept and given the new army, so the pointers to its bars taken earlier still
	// hold and now show the empty army.
	EXPECT_EQ(str->progress, 0.0f);
	EXPECT_EQ(org->progress, 0.0f);
	EXPECT_EQ(w.panel_text("unitstrength"), "0");
	// A navy shows its ship count.
	auto const v = w.navy();
	for(int32_t i = 0; i < 12; ++i)
		c.ship_set_navy(c.create_ship(), v);
	w.select({}, {v});
	EXPECT_EQ(w.panel_text("unitstrength", window_id::navy_status), "12");
	EXPECT_EQ(w.panel_text("unitattrition", window_id::navy_status), "");
	// Disbanding undermanned regiments means nothing for ships, so the navy form hides the button.
	EXPECT_FALSE(w.panel_child(window_id::navy_status, "disbandtoosmallbutton")->is_visible());
}

TEST(unit_top_panel, split_and_disband_post_their_commands) {
	panel_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const a = w.army(4, dcon::unit_type_id::from_index(0));
	w.select({a}, {});
	auto* split = w.panel_button("splitinhalf");
	auto* small = w.panel_button("disbandtoosmallbutton");
	ASSERT_TRUE(split && small);
	EXPECT_FALSE(split->disabled);
	EXPECT_FALSE(small->disabled);
	// Aboard: no split, but disbanding the undermanned stays; retreating: neither.
	c.army_set_navy(a, w.navy());
	w.refresh();
	EXPECT_TRUE(split->disabled);
	EXPECT_FALSE(small->disabled);
	c.army_set_navy(a, dcon::navy_id{});
	c.army.is_retreating.set(a, true);
	w.refresh();
	// The army is put ashore before it is made to retreat, so both buttons are now disabled by the
	// retreat alone.
	EXPECT_TRUE(split->disabled);
	EXPECT_TRUE(small->disabled);
	c.army.is_retreating.set(a, false);
	w.refresh();

	split->button_action(s);
	small->button_action(s);
	command::command_record r;
	// Commands come out of the queue in the order they were posted, so the split is expected
	// first.
	ASSERT_TRUE(s.command_queue.pop(r));
	EXPECT_EQ(command::command_type(r.type), command::command_type::evenly_split_army);
	EXPECT_EQ(command::payload_of<command::army_data>(r).army, a);
	ASSERT_TRUE(s.command_queue.pop(r));
	EXPECT_EQ(command::command_type(r.type), command::command_type::disband_undermanned_regiments);
	// Neither of these two commands ends the selection: the army goes on existing after both.
	EXPECT_EQ(s.selected_armies, (std::vector<dcon::army_id>{a}));

	auto* disband = w.panel_button("disbandbutton");
	ASSERT_NE(disband, nullptr);
	disband->button_action(s);
	ASSERT_TRUE(s.command_queue.pop(r));
	EXPECT_EQ(command::command_type(r.type), command::command_type::delete_army);
	EXPECT_EQ(command::payload_of<command::army_data>(r).army, a);
	// Disbanding drops the selection at once, although the command is only queued and the army
	// still exists until it is carried out. Otherwise the player could go on giving orders to an
	// army that is about to vanish.
	EXPECT_FALSE(w.shown(window_id::army_status));
	EXPECT_TRUE(s.selected_armies.empty());
	EXPECT_FALSE(s.command_queue.pop(r));
	// The window still holds the deleted army: its buttons post nothing for it.
	c.delete_army(a);
	// Deleted now, the army is still the unit the hidden window holds. The actions have to check
	// it again, since a press can arrive between the deletion and the next update.
	split->button_action(s);
	disband->button_action(s);
	EXPECT_FALSE(s.command_queue.pop(r));
}

TEST(unit_top_panel, the_new_unit_button_toggles_and_retargets_the_reorganisation) {
	panel_world w;
	ASSERT_TRUE(w);
	auto const a = w.army(2, dcon::unit_type_id::from_index(0)), b = w.army(2, dcon::unit_type_id::from_index(0));
	w.select({a}, {});
	auto* button = w.panel_button("newunitbutton");
	ASSERT_NE(button, nullptr);
	button->button_action(w.s());
	auto* reorg = dynamic_cast<ui::army_reorganisation_window*>(w.window(window_id::army_reorg));
	ASSERT_NE(reorg, nullptr);
	EXPECT_TRUE(reorg->is_visible());
	EXPECT_EQ(reorg->unit, a);
	button->button_action(w.s());
	EXPECT_FALSE(reorg->is_visible());
	button->button_action(w.s());
	w.select({b}, {});
	button->button_action(w.s());
	EXPECT_TRUE(reorg->is_visible());
	// The window was open for the first army when the selection changed, so this press switches it
	// to the second instead of closing it.
	EXPECT_EQ(reorg->unit, b);
}

TEST(unit_top_panel, the_undermanned_button_is_untinted_only_for_red_green_blindness) {
	panel_world w;
	ASSERT_TRUE(w);
	w.select({w.army(1, dcon::unit_type_id::from_index(0))}, {});
	auto* small = dynamic_cast<ui::tinted_button*>(w.panel_child(window_id::army_status, "disbandtoosmallbutton"));
	ASSERT_NE(small, nullptr);
	// Red is in the lowest byte, green and blue above it, so the three shifts make 0xC4C4FF: full
	// red with the other two lowered.
	uint32_t const light_red = 255u | (196u << 8) | (196u << 16);
	// Modes 1 and 2 give white, which leaves the picture untinted; 0 and 3 give the light red. The
	// window is updated after each change, because the tint is worked out on update.
	for(auto const& [mode, colour] : {std::pair{0, light_red}, {1, 0xFFFFFFu}, {2, 0xFFFFFFu}, {3, light_red}}) {
		w.s().user_settings.color_blind_mode = sys::colour_blind_mode(mode);
		w.refresh();
		EXPECT_EQ(small->color, colour) << mode;
	}
}

TEST(unit_top_panel, the_leader_button_toggles_the_leader_panel_for_the_unit) {
	panel_world w;
	ASSERT_TRUE(w);
	auto const a = w.army(1, dcon::unit_type_id::from_index(0));
	w.select({a}, {});
	// The button acts only when the general may be changed, so that is settled first; otherwise a
	// panel that does not open would not say why.
	ASSERT_TRUE(command::can_change_general(w.s(), w.player, command::change_general_data{a, {}}));
	auto* leader = w.panel_button("leader_button");
	ASSERT_NE(leader, nullptr);
	leader->button_action(w.s());
	auto* panel = dynamic_cast<ui::leader_selection_window*>(w.window(window_id::leader_selection));
	ASSERT_NE(panel, nullptr);
	EXPECT_TRUE(panel->is_visible());
	EXPECT_EQ(panel->army, a);
	leader->button_action(w.s());
	EXPECT_FALSE(panel->is_visible());
	// Retreating, the general may not change: the click does nothing.
	w.s().container.army.is_retreating.set(a, true);
	leader->button_action(w.s());
	// The press now has to fail on the retreat: the panel was closed before it, so a toggle that
	// ignored the rule would have opened it.
	EXPECT_FALSE(panel->is_visible());
}

// ---- the orders strip and the counters

struct orders_world : panel_world {
	// Adds a unit type the fixture lacks, so that a test can have a transport or a special unit.
	// Adding to the definitions can move them in memory, so a reference to one taken earlier must
	// not be used afterwards.
	dcon::unit_type_id add_type(military::unit_type kind, bool land) {
		military::unit_definition d;
		d.type = kind;
		d.is_land = land;
		s().military_definitions.unit_definitions.push_back(d);
		// The arrays are sized again after the addition, since the container keeps data by unit
		// type and the new id would otherwise lie past the end of it.
		dcon::size_all_arrays(s());
		return dcon::unit_type_id::from_index(int32_t(s().military_definitions.unit_definitions.size() - 1));
	}
	// The orders strip is the second child from the front, right behind the top panel.
	ui::element* strip_child(window_id id, std::string_view name) {
		auto* strip = window(id) ? window(id)->child_at(1) : nullptr;
		return strip ? strip->find_child_by_name(s(), name) : nullptr;
	}
	// For tests that care only about which commands went out and in which order. It empties the
	// queue, so the next call starts from nothing.
	std::vector<command::command_type> drain_types() {
		std::vector<command::command_type> out;
		command::command_record r;
		while(s().command_queue.pop(r))
			out.push_back(command::command_type(r.type));
		return out;
	}
};

TEST(unit_orders_strip, counters_by_class_with_men_summed_from_truncated_regiments) {
	orders_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	// A round size, so the men follow from the strengths at a glance: 0.9995 of a regiment is
	// 999.5 men.
	s.defines.pop_size_per_regiment = 1000.0f;
	auto const special = w.add_type(military::unit_type::special, true);
	auto const a = w.army(2, dcon::unit_type_id{}); // untyped: infantry
	for(auto r : w.regiments(a))
		c.regiment.strength[r] = 0.9995f;
	auto const odd = c.create_regiment();
	c.regiment.type[odd] = special;
	c.regiment.strength[odd] = 1.0f;
	c.regiment_set_army(odd, a);
	w.select({a}, {});
	auto* win = w.window(window_id::army_status);
	ASSERT_NE(win, nullptr);
	// Counters are children 3 to 5 from the front: support, cavalry, infantry.
	auto* support = dynamic_cast<ui::unit_type_summary_item*>(win->child_at(3));
	auto* infantry = dynamic_cast<ui::unit_type_summary_item*>(win->child_at(5));
	ASSERT_TRUE(support && infantry && infantry->amount && infantry->strength);
	EXPECT_EQ(infantry->amount->text, "2");
	// Each regiment is cut to whole men before adding: 999 + 999 = 1,998. Adding first would give
	// 1,999.
	EXPECT_EQ(infantry->strength->text, "1,998");
	// The special type has no counter of its own and is counted with the support units.
	EXPECT_EQ(support->amount->text, "1");
	EXPECT_EQ(support->strength->text, "1,000");
	// Navy counters show no men.
	auto const v = w.navy();
	w.select({}, {v});
	auto* big = dynamic_cast<ui::unit_type_summary_item*>(w.window(window_id::navy_status)->child_at(5));
	ASSERT_TRUE(big && big->strength);
	EXPECT_EQ(big->kind, ui::unit_counter_kind::big_ships);
	// The men's text is there in the navy form too, but hidden, because the counter's number of
	// ships is all that applies.
	EXPECT_FALSE(big->strength->is_visible());
}

TEST(unit_orders_strip, load_splits_off_what_the_best_fleet_cannot_take) {
	orders_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const transport = w.add_type(military::unit_type::transport, false);
	auto const a = w.army(5, dcon::unit_type_id::from_index(0));
	auto const r = w.regiments(a);
	auto const fleet = w.navy();
	c.navy_set_location(fleet, w.home());
	for(int32_t i = 0; i < 3; ++i) {
		auto const ship = c.create_ship();
		c.ship.type[ship] = transport;
		c.ship_set_navy(ship, fleet);
	}
	// Each transport takes one regiment, so three empty ones have room for three of the army's
	// five.
	ASSERT_EQ(ui::best_free_transport(s, w.home()), 3);
	w.select({a}, {});
	auto* load = dynamic_cast<ui::conditional_button*>(w.strip_child(window_id::army_status, "load_button"));
	auto* unload = dynamic_cast<ui::conditional_button*>(w.strip_child(window_id::army_status, "unload_button"));
	ASSERT_TRUE(load && unload);
	EXPECT_TRUE(load->shown);
	EXPECT_FALSE(unload->shown);
	EXPECT_FALSE(load->disabled);
	EXPECT_EQ(load->frame, 1);
	// A hidden button must not take the mouse either: the load and unload buttons share a strip,
	// and one that is not shown could swallow a press meant for the other.
	EXPECT_EQ(unload->test_mouse(s, 1, 1, ui::mouse_probe::click), ui::message_result::unseen);
	load->button_action(s);
	command::command_record rec;
	ASSERT_TRUE(s.command_queue.pop(rec));
	EXPECT_EQ(command::command_type(rec.type), command::command_type::mark_regiments_to_split);
	auto const marks = command::payload_of<command::mark_regiments_data>(rec).regiments;
	// Two regiments, 5 - 3, are marked to be left ashore; the first invalid id ends the list.
	EXPECT_EQ(marks[0], r[0]);
	EXPECT_EQ(marks[1], r[1]);
	EXPECT_EQ(marks[2], dcon::regiment_id{});
	// The order matters: the split has to be carried out before the embarkation, or the army would
	// still be too large for the fleet.
	EXPECT_EQ(w.drain_types(), (std::vector<command::command_type>{command::command_type::split_army,
		command::command_type::embark_army}));
	// An army that may not split now: only the embark goes out.
	c.army.is_retreating.set(a, true);
	load->button_action(s);
	EXPECT_EQ(w.drain_types(), (std::vector<command::command_type>{command::command_type::embark_army}));
	// A fleet in another nation's hands offers nothing.
	c.navy_control_set_controller(fleet, dcon::nation_id(uint16_t(2)));
	EXPECT_EQ(ui::best_free_transport(s, w.home()), 0);
}

TEST(unit_orders_strip, rebel_hunting_shows_one_button_and_ai_control_toggles) {
	orders_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const a = w.army(1, dcon::unit_type_id::from_index(0));
	// The flag is set before the selection, so the window shows its "stop" button from its first
	// update.
	s.container.army.is_rebel_hunter.set(a, true);
	w.select({a}, {});
	auto* on = dynamic_cast<ui::conditional_button*>(w.strip_child(window_id::army_status, "enable_rebel_button"));
	auto* off = dynamic_cast<ui::conditional_button*>(w.strip_child(window_id::army_status, "disable_rebel_button"));
	ASSERT_TRUE(on && off);
	EXPECT_FALSE(on->shown);
	EXPECT_TRUE(off->shown);
	EXPECT_EQ(on->test_mouse(s, 1, 1, ui::mouse_probe::click), ui::message_result::unseen);
	off->button_action(s);
	auto* ai = dynamic_cast<ui::checkbox*>(w.strip_child(window_id::army_status, "bramo_enable_ai_controlled"));
	ASSERT_NE(ai, nullptr) << "the program's own definition";
	EXPECT_FALSE(ai->is_active(s));
	ai->button_action(s);
	// Both presses only queue a command; the same toggle serves to start and to stop, and the
	// army's present state decides which it is.
	EXPECT_EQ(w.drain_types(), (std::vector<command::command_type>{command::command_type::toggle_rebel_hunting,
		command::command_type::toggle_unit_ai_control}));
}

TEST(unit_orders_strip, a_fleet_unloads_and_selects_what_it_carries) {
	orders_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const v = w.navy();
	c.navy_set_location(v, w.home());
	auto const a1 = w.army(1, dcon::unit_type_id::from_index(0)), a2 = w.army(1, dcon::unit_type_id::from_index(0));
	c.army_set_navy(a1, v);
	c.army_set_navy(a2, v);
	w.select({}, {v});
	auto* unload = dynamic_cast<ui::button*>(w.strip_child(window_id::navy_status, "unload_button"));
	auto* select = dynamic_cast<ui::button*>(w.strip_child(window_id::navy_status, "select_land"));
	ASSERT_TRUE(unload && select);
	EXPECT_FALSE(unload->disabled);
	unload->button_action(s);
	// Unloading uses the embark command too, posted once for each army aboard, so a fleet with two
	// armies sends two.
	EXPECT_EQ(w.drain_types(), (std::vector<command::command_type>{command::command_type::embark_army,
		command::command_type::embark_army}));
	select->button_action(s);
	EXPECT_TRUE(s.selected_navies.empty());
	// The fleet leaves the selection and the armies it carries take its place.
	EXPECT_EQ(s.selected_armies.size(), 2u);
	// The capacity label's value.
	struct row {
		int32_t free, total;
		std::string shown;
	};
	// The total stands in brackets only when it differs from what is free. Free space can go below
	// 0: five regiments on room for four give -1.
	row const rows[] = {{4, 4, "4"}, {1, 4, "1 (4)"}, {-1, 4, "-1 (4)"}, {0, 0, "0"}};
	for(auto const& r : rows)
		EXPECT_EQ(ui::transport_capacity_value(r.free, r.total), r.shown);
}

// ---- the unit icons on the map

struct icon_world : orders_world {
	// A coastal province can have two icons, one for its armies and one for the navies in port.
	// The port icon is a kind of unit_map_icon, so the cast alone cannot tell them apart and the
	// second cast decides.
	ui::unit_map_icon* icon(dcon::province_id p, bool port = false) {
		for(int32_t i = 0; auto* e = s().ui_data.units_root->child_at(i); ++i) {
			auto* u = dynamic_cast<ui::unit_map_icon*>(e);
			bool const is_port = dynamic_cast<ui::port_unit_map_icon*>(e) != nullptr;
			if(u && u->province == p && is_port == port)
				return u;
		}
		return nullptr;
	}
	// Made as the player's and handed over, so it stands in the player's home province.
	dcon::army_id foreign_army(int32_t regiments) {
		auto const a = army(regiments, dcon::unit_type_id::from_index(0));
		s().container.army_control_set_controller(a, dcon::nation_id(uint16_t(2)));
		return a;
	}
	std::string strength_of(ui::unit_map_icon* i) {
		auto* t = dynamic_cast<ui::simple_text*>(i->find_child_by_name(s(), "unit_strength"));
		return t ? t->text : "<none>";
	}
	// Gives -1, which is no frame, when the name is not an image.
	int32_t frame_of(ui::unit_map_icon* i, std::string_view name) {
		auto* e = dynamic_cast<ui::image*>(i->find_child_by_name(s(), name));
		return e ? e->frame : -1;
	}
};

TEST(unit_map_icons, show_the_players_army_first_count_every_army_and_skip_the_carried) {
	icon_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	ui::make_unit_map_icons(s);
	auto* i = w.icon(w.home());
	ASSERT_NE(i, nullptr);
	auto const f1 = w.foreign_army(1);
	auto const f2 = w.foreign_army(1);
	i->dispatch_update(s);
	EXPECT_TRUE(i->shown);
	EXPECT_EQ(i->army, f2); // only foreign ones: the last of the list
	// Nation 2 is at war with no one here, so its unit has the frame of the others, neither enemy
	// nor ally.
	EXPECT_EQ(w.frame_of(i, "unit_panel_color"), 2);
	auto const own = w.army(1, dcon::unit_type_id::from_index(0));
	auto const carried = w.army(2, dcon::unit_type_id::from_index(0));
	auto const fleet = w.navy();
	c.army_set_navy(carried, fleet);
	i->dispatch_update(s);
	// The player's own army comes before any foreign one, whatever the order in the province's
	// list.
	EXPECT_EQ(i->army, own);
	EXPECT_EQ(w.frame_of(i, "unit_panel_color"), 0);
	EXPECT_EQ(w.frame_of(i, "unit_panel_bg"), 0);
	// The sum is over everyone in the province, friend and foreign alike: 3 regiments * 3 thousand
	// = 9. With the two carried regiments counted it would read 15.
	EXPECT_EQ(w.strength_of(i), "9"); // three regiments of strength 1, three each; the carried two left out
	// A click selects the player's armies there that are not aboard.
	dynamic_cast<ui::button*>(i->find_child_by_name(s, "unit_panel_bg"))->button_action(s);
	EXPECT_EQ(s.selected_armies, (std::vector<dcon::army_id>{own}));
	EXPECT_TRUE(s.selected_navies.empty());
	(void)f1;
	// Rebels are the enemy.
	EXPECT_EQ(ui::unit_relation_frame(s, dcon::nation_id{}, true), 1);
	EXPECT_EQ(ui::unit_relation_frame(s, w.player, false), 0);
}

// The frame of a unit's controller: 0 own, 1 enemy or rebels, 3 ally, 2 other; in the first war the
// two share, as the war questions answer.
TEST(unit_map_icons, the_relation_frame_of_own_rebel_enemy_allied_and_other_units) {
	icon_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	ASSERT_GE(c.nation_size(), 5u);
	// Counts nations from 0 as the arrays do and adds the one that turns an index into an id's
	// value.
	auto const nation = [](int32_t i) { return dcon::nation_id(uint16_t(i + 1)); };
	auto const player = s.local_player_nation;
	// Puts a nation into a war on one of its two sides; sharing a side makes an ally, opposite
	// sides an enemy.
	auto const join = [&](dcon::war_id war, dcon::nation_id n, bool attacker) {
		c.war_participant.is_attacker.set(c.create_war_participant(war, n), attacker);
	};
	ASSERT_TRUE(player == nation(0));
	// War 1: the player and nation 1 against nation 2. War 2: nation 3 against nation 4, the player not in it.
	auto const first = c.create_war();
	join(first, player, true);
	join(first, nation(1), true);
	join(first, nation(2), false);
	auto const second = c.create_war();
	join(second, nation(3), true);
	join(second, nation(4), false);
	struct row {
		dcon::nation_id controller;
		bool rebels;
		int32_t frame;
	} const rows[] = {
		{player, false, 0}, {dcon::nation_id{}, true, 1}, {player, true, 1}, {nation(1), false, 3},
		{nation(2), false, 1}, {nation(3), false, 2}, {nation(4), false, 2}, {dcon::nation_id{}, false, 2},
	};
	for(auto const& r : rows)
		EXPECT_EQ(ui::unit_relation_frame(s, r.controller, r.rebels), r.frame)
			<< "nation " << r.controller.value << (r.rebels ? " as rebels" : "");
	// The units root, which looks at the player's wars once for every nation, gives the icons of
	// armies of the player and nations 1 to 4 (one in each of five land provinces) the same frames.
	std::vector<dcon::province_id> land;
	for(uint32_t i = 0; i < c.province_size() && land.size() < 5; ++i)
		if(auto const p = dcon::province_id::from_index(int32_t(i)); provinces::is_land(s, p))
			land.push_back(p);
	ASSERT_EQ(land.size(), 5u);
	for(int32_t k = 0; k < 5; ++k) {
		auto const a = w.army(1, dcon::unit_type_id::from_index(0));
		c.army_control_set_controller(a, nation(k));
		c.army_set_location(a, land[size_t(k)]);
	}
	ui::make_unit_map_icons(s);
	// Updates the whole root once and compares the relation each of the five icons took from it.
	// An ASSERT in here leaves only this lambda, so a failure in one call does not stop the later
	// ones.
	auto const root_frames = [&](std::vector<int32_t> const& expected) {
		s.ui_data.units_root->dispatch_update(s);
		for(int32_t k = 0; k < 5; ++k) {
			auto* i = w.icon(land[size_t(k)]);
			ASSERT_NE(i, nullptr);
			ASSERT_TRUE(i->shown);
			EXPECT_EQ(i->shown_figures.relation, expected[size_t(k)]) << "nation " << nation(k).value;
		}
	};
	// In order: the player's own, an ally of war 1, an enemy of war 1, and the two nations whose
	// war does not concern the player.
	root_frames({0, 3, 1, 2, 2});
	// Nation 2 joins the player's side in war 2 as well: the first common war still makes it the enemy.
	join(second, player, false);
	join(second, nation(2), false);
	EXPECT_EQ(ui::unit_relation_frame(s, nation(2), false), 1);
	EXPECT_EQ(ui::unit_relation_frame(s, nation(4), false), 3);
	EXPECT_EQ(ui::unit_relation_frame(s, nation(3), false), 1);
	// Nation 2 now shares a side with the player in war 2 but stays an enemy because of war 1.
	// Nation 3 turned enemy and nation 4 ally when the player joined the defenders.
	root_frames({0, 3, 1, 1, 3});
	// The player leaves both wars: every other nation is neither enemy nor ally.
	for(auto const wp : std::vector<dcon::war_participant_id>(c.war_participant_of_nation(player).begin(),
				c.war_participant_of_nation(player).end()))
		c.delete_war_participant(wp);
	// The participants were copied into a vector before the deletion, because deleting one changes
	// the list being walked. With no common war left, only the player's own army keeps a frame
	// other than 2.
	root_frames({0, 2, 2, 2, 2});
}

TEST(unit_map_icons, a_hidden_or_undrawn_icon_takes_no_clicks_and_stands_centred_and_lifted) {
	icon_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	ui::make_unit_map_icons(s);
	auto* i = w.icon(w.home());
	ASSERT_NE(i, nullptr);
	i->dispatch_update(s);
	// With no unit in the province the icon draws nothing and lets the mouse through to the map.
	EXPECT_FALSE(i->shown);
	EXPECT_EQ(i->hit_test(s, 5, 5, ui::mouse_probe::click).under_mouse, nullptr);
	(void)w.army(1, dcon::unit_type_id::from_index(0));
	i->dispatch_update(s);
	ASSERT_TRUE(i->shown);
	EXPECT_NE(i->hit_test(s, 5, 5, ui::mouse_probe::click).under_mouse, nullptr);
	// drawn is separate from shown: an icon can have something to show and still not have been
	// drawn in the last frame. Such an icon holds an old position and must not catch a press
	// there.
	i->drawn = false;
	EXPECT_EQ(i->hit_test(s, 5, 5, ui::mouse_probe::click).under_mouse, nullptr);
	// The flag answers only the tooltip probe: presses reach the background.
	i->drawn = true;
	auto* flag = i->find_child_by_name(s, "unit_panel_country_flag");
	ASSERT_NE(flag, nullptr);
	// Two units inside the flag's corner, in the icon's own coordinates, so the point lies over
	// both the flag and the background.
	int32_t const fx = flag->base_data.position_x + 2, fy = flag->base_data.position_y + 2;
	EXPECT_EQ(i->hit_test(s, fx, fy, ui::mouse_probe::click).under_mouse, i->find_child_by_name(s, "unit_panel_bg"));
	EXPECT_EQ(i->hit_test(s, fx, fy, ui::mouse_probe::tooltip).under_mouse, flag);
	struct row {
		glm::vec2 screen;
		int16_t width, lift;
		int16_t x, y;
	};
	// The point is cut to whole pixels, moved left by half the width, right by 7 and up by the
	// lift: 100 - 30 + 7 = 77 and 200 - 22 = 178. Half of 61 is cut to 30, giving -23. NaN counts
	// as 0: 0 - 5 + 7 = 2.
	row const rows[] = {{{100.7f, 200.9f}, 60, 22, 100 - 30 + 7, 200 - 22}, {{0.0f, 0.0f}, 61, 72, -23, -72},
		{{std::numeric_limits<float>::quiet_NaN(), 10.0f}, 10, 4, 2, 6}};
	for(auto const& r : rows) {
		auto const p = ui::map_icon_position(r.screen, r.width, r.lift);
		EXPECT_EQ(p.x, r.x);
		EXPECT_EQ(p.y, r.y);
	}
}

TEST(unit_map_icons, a_sea_province_shows_its_navy_and_a_port_icon_the_navies_in_port) {
	icon_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	ui::make_unit_map_icons(s);
	dcon::province_id sea, coast;
	for(uint32_t i = 0; i < c.province_size(); ++i) {
		auto const p = dcon::province_id::from_index(int32_t(i));
		// Both are searched in the fixture's map, the first sea province and the first land
		// province with a port.
		if(provinces::is_sea(s, p) && !sea)
			sea = p;
		if(c.province.port_to[p] && !coast)
			coast = p;
	}
	ASSERT_TRUE(sea);
	auto const v = w.navy();
	c.navy_set_location(v, sea);
	for(int32_t k = 0; k < 2; ++k) {
		auto const ship = c.create_ship();
		c.ship.strength[ship] = 1.0f;
		c.ship_set_navy(ship, v);
	}
	auto* at_sea = w.icon(sea);
	ASSERT_NE(at_sea, nullptr);
	at_sea->dispatch_update(s);
	EXPECT_EQ(at_sea->navy, v);
	EXPECT_EQ(w.frame_of(at_sea, "unit_panel_bg"), 1);
	// Ships count by their strength, two at 1.0, and not by thousands of men as regiments do.
	EXPECT_EQ(w.strength_of(at_sea), "2");
	dynamic_cast<ui::button*>(at_sea->find_child_by_name(s, "unit_panel_bg"))->button_action(s);
	EXPECT_EQ(s.selected_navies, (std::vector<dcon::navy_id>{v}));
	ASSERT_TRUE(coast);
	c.navy_set_location(v, coast);
	auto* port = w.icon(coast, true);
	ASSERT_NE(port, nullptr);
	port->dispatch_update(s);
	// A navy in port has the coastal land province as its location, not the sea in front of it, so
	// the port icon finds it there.
	EXPECT_EQ(port->navy, v);
	auto* land = w.icon(coast);
	land->dispatch_update(s);
	EXPECT_FALSE(land->navy); // a land province's own icon shows armies only
}

// ---- the military window's unit rows

struct entry_world : orders_world {
	template<typename Row>
	Row* row() {
		// The pointer is taken before the element moves into the root, which then owns the row. It
		// is null when the definition cannot be made, and the tests assert on that.
		auto made = ui::make_element_by_name<Row>(s(), "unit_entry");
		auto* r = made.get();
		if(r)
			s().ui_data.root->add_child_to_back(std::move(made));
		return r;
	}
	// Fills a row the way the list does, by sending it an entry. The same id can be a unit or a
	// construction, and alternative says which, so it has to be set with it.
	template<typename Entry, typename Row>
	void show(Row* r, uint16_t id, uint8_t alternative) {
		Entry e;
		e.id = id;
		e.alternative = alternative;
		(void)ui::send_row_content(s(), r, e);
	}
	template<typename Row>
	std::string text(Row* r, std::string_view name) {
		auto* t = dynamic_cast<ui::simple_text*>(r->find_child_by_name(s(), name));
		return t ? t->text : "<none>";
	}
};

TEST(unit_entry_rows, a_standing_unit_shows_its_men_regiments_and_strength) {
	entry_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto* r = w.row<ui::army_unit_entry>();
	ASSERT_NE(r, nullptr);
	auto const a = w.army(2, dcon::unit_type_id::from_index(0));
	c.regiment.strength[w.regiments(a)[1]] = 0.5f;
	w.show<ui::army_list_entry>(r, a.value, ui::standing_unit);
	EXPECT_EQ(w.text(r, "men"), "4.50K");
	EXPECT_EQ(w.text(r, "regiments"), "2");
	// Men against the full size of the regiments: 4,500 of 2 * 3,000 is 0.75.
	EXPECT_FLOAT_EQ(r->strength_progress->progress, 0.75f);
	EXPECT_TRUE(r->strength_progress->is_visible());
	EXPECT_FALSE(r->military_cancel_unit->is_visible());
	EXPECT_FALSE(r->combat->is_visible());
	// The row answers for its unit's province, so a part such as the name can ask upwards for it.
	EXPECT_EQ(ui::query_up<dcon::province_id>(s, r->name), c.army_get_location(a));
	auto const empty = w.army();
	w.show<ui::army_list_entry>(r, empty.value, ui::standing_unit);
	EXPECT_EQ(w.text(r, "men"), "0");
	EXPECT_EQ(w.text(r, "regiments"), "0");
	EXPECT_EQ(r->strength_progress->progress, 0.0f);
	// A regiment size that is no positive number gives an empty bar.
	s.defines.pop_size_per_regiment = -1.0f;
	w.show<ui::army_list_entry>(r, a.value, ui::standing_unit);
	// The full size is the divisor, so a negative or zero one has to be caught before it gives a
	// negative or endless bar.
	EXPECT_EQ(r->strength_progress->progress, 0.0f);
	// Three ships at full strength: 3 men, a full bar.
	auto* navy_row = w.row<ui::navy_unit_entry>();
	auto const v = w.navy();
	for(int32_t i = 0; i < 3; ++i) {
		auto const ship = c.create_ship();
		c.ship.strength[ship] = 1.0f;
		c.ship_set_navy(ship, v);
	}
	w.show<ui::navy_list_entry>(navy_row, v.value, ui::standing_unit);
	EXPECT_EQ(w.text(navy_row, "men"), "3");
	EXPECT_FLOAT_EQ(navy_row->strength_progress->progress, 1.0f);
	// A click on the background selects the unit and centres the map on it.
	dynamic_cast<ui::button*>(r->find_child_by_name(s, "military_unit_entry_bg"))->button_action(s);
	// The row was last filled with the first army again, so that is the one a click selects, not
	// the empty army shown in between.
	EXPECT_EQ(s.selected_armies, (std::vector<dcon::army_id>{a}));
}

TEST(unit_entry_rows, a_regiment_in_the_making_shows_its_progress_and_cancels_with_its_pops_culture) {
	entry_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto* r = w.row<ui::army_unit_entry>();
	ASSERT_NE(r, nullptr);
	// A culture other than the first one, so a command that carried a default or the first culture
	// would not match.
	auto const culture = dcon::culture_id::from_index(1);
	auto const pop = c.create_pop();
	c.pop_set_province(pop, w.home());
	c.pop.culture[pop] = culture;
	auto const type = dcon::unit_type_id::from_index(0);
	// The construction is tied to the pop it recruits from and has no location of its own; the
	// province and the culture are found through that pop.
	auto const lc = c.create_province_land_construction(pop, w.player);
	c.province_land_construction.type[lc] = type;
	w.show<ui::army_list_entry>(r, lc.value, ui::regiment_in_construction);
	EXPECT_TRUE(r->military_cancel_unit->is_visible());
	EXPECT_TRUE(r->unit_progress->is_visible());
	EXPECT_TRUE(r->unit_eta->is_visible());
	EXPECT_FALSE(r->leader->is_visible());
	EXPECT_FALSE(r->men->is_visible());
	// Icon numbers begin at 1 and frames at 0. The lower limit keeps a definition with icon 0 at
	// frame 0 instead of -1.
	EXPECT_EQ(r->unit_strip->frame, std::max(s.military_definitions.unit_definitions[0].icon - 1, 0));
	EXPECT_EQ(ui::query_up<dcon::province_id>(s, r->name), w.home());
	EXPECT_FALSE(r->military_cancel_unit->disabled);
	// The background takes no highlight and no action for it.
	auto* bg = dynamic_cast<ui::button*>(r->find_child_by_name(s, "military_unit_entry_bg"));
	EXPECT_FALSE(bg->interactable);
	// Pressed all the same. The empty queue and the empty selection checked below show that it did
	// nothing; a construction's id read as an army's would select some unrelated army.
	bg->button_action(s);
	r->military_cancel_unit->button_action(s);
	command::command_record rec;
	ASSERT_TRUE(s.command_queue.pop(rec));
	EXPECT_EQ(command::command_type(rec.type), command::command_type::cancel_land_unit_construction);
	auto const d = command::payload_of<command::cancel_land_unit_data>(rec);
	EXPECT_EQ(d.location, w.home());
	// The command names no construction: province, culture and type together say which one to
	// cancel, so all three have to be right.
	EXPECT_EQ(d.pop_culture, culture);
	EXPECT_EQ(d.type, type);
	EXPECT_FALSE(s.command_queue.pop(rec));
	EXPECT_TRUE(s.selected_armies.empty());
	// In a province the player no longer owns, the cancel is disabled and posts nothing.
	auto const home = w.home();
	c.province_ownership_set_nation(home, dcon::nation_id(uint16_t(2)));
	r->dispatch_update(s);
	EXPECT_TRUE(r->military_cancel_unit->disabled);
	r->military_cancel_unit->button_action(s);
	EXPECT_FALSE(s.command_queue.pop(rec));
	(void)home;
	// An id past the constructions stands for no province.
	w.show<ui::army_list_entry>(r, uint16_t(60000), ui::regiment_in_construction);
	// Far past the last construction, as an id can be after the list has shrunk: the row has to
	// give the invalid province and not read beyond the array.
	EXPECT_EQ(ui::query_up<dcon::province_id>(s, r->name), dcon::province_id{});
}

// ---- the battle windows

struct battle_world : entry_world {
	// A battle against rebels at home that the player's army attacks.
	dcon::land_battle_id land_battle(dcon::army_id a) {
		// The battle belongs to no war, which is what makes it one against rebels. The cleared
		// flag then puts the rebels on the defending side, so the player's army is the attacker.
		auto& c = s().container;
		auto const b = c.create_land_battle();
		c.land_battle_set_location(b, home());
		c.land_battle.start_date[b] = s().current_date;
		c.land_battle.war_attacker_is_attacker.set(b, false);
		c.army_set_battle(a, b);
		return b;
	}
	// A naval battle with no fleets and no location, enough to open and close its window.
	dcon::naval_battle_id naval_battle() {
		auto& c = s().container;
		auto const b = c.create_naval_battle();
		c.naval_battle.start_date[b] = s().current_date;
		return b;
	}
	ui::land_combat_window* land() {
		return dynamic_cast<ui::land_combat_window*>(window(window_id::land_combat));
	}
	ui::naval_combat_window* naval() {
		return dynamic_cast<ui::naval_combat_window*>(window(window_id::naval_combat));
	}
};

TEST(battle_window, opening_clears_the_selection_and_shows_one_kind_at_a_time) {
	battle_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const a = w.army(1, dcon::unit_type_id::from_index(0));
	w.select({a}, {});
	ASSERT_TRUE(w.shown(window_id::army_status));
	auto const b1 = w.land_battle(a);
	auto const b2 = w.land_battle(w.army(1, dcon::unit_type_id::from_index(0)));
	auto const sea = w.naval_battle();
	// A province is selected beforehand so that the test can see the opening clear it.
	s.map_view.selected_province = w.home();
	(void)ui::open_window_with(s, ui::window_id::land_combat, ui::battle_opening<dcon::land_battle_id>{b1}, ui::window_keeps_place);
	ASSERT_NE(w.land(), nullptr);
	EXPECT_TRUE(w.land()->is_visible());
	EXPECT_EQ(w.land()->battle, b1);
	EXPECT_TRUE(s.selected_armies.empty());
	EXPECT_FALSE(w.shown(window_id::army_status));
	EXPECT_EQ(s.map_view.selected_province, dcon::province_id{});
	// The map redraws its selection when this flag is set, so clearing the province without it
	// would leave the old outline.
	EXPECT_TRUE(s.map_view.selection_changed);
	(void)ui::open_window_with(s, ui::window_id::land_combat, ui::battle_opening<dcon::land_battle_id>{b2}, ui::window_keeps_place);
	// Another battle of the same kind takes over the open window instead of closing it.
	EXPECT_EQ(w.land()->battle, b2);
	EXPECT_TRUE(w.land()->is_visible());
	(void)ui::open_window_with(s, ui::window_id::naval_combat, ui::battle_opening<dcon::naval_battle_id>{sea}, ui::window_keeps_place);
	ASSERT_NE(w.naval(), nullptr);
	EXPECT_TRUE(w.naval()->is_visible());
	// The land and the naval window stand for each other: showing one hides the other.
	EXPECT_FALSE(w.land()->is_visible());
	(void)ui::open_window_with(s, ui::window_id::land_combat, ui::battle_opening<dcon::land_battle_id>{b1}, ui::window_keeps_place);
	EXPECT_TRUE(w.land()->is_visible());
	EXPECT_FALSE(w.naval()->is_visible());
	// The title names the battle's province.
	auto* title = dynamic_cast<ui::simple_text*>(w.land()->find_child_by_name(s, "label_battlename"));
	ASSERT_NE(title, nullptr);
	EXPECT_EQ(title->text, text::key_name_to_plain_string(s, "battle_of") + " "
		+ text::key_to_plain_string(s, s.container.province.name[w.home()]));
}

TEST(battle_window, retreat_is_open_to_a_side_leader_from_the_twelfth_day) {
	battle_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const a = w.army(1, dcon::unit_type_id::from_index(0));
	auto const b = w.land_battle(a);
	// Eleven days old, one short of the limit, so the button is still disabled; moving the start
	// back by one more day opens it.
	s.container.land_battle.start_date[b] = sys::date(s.current_date.to_raw_value() - 11);
	(void)ui::open_window_with(s, ui::window_id::land_combat, ui::battle_opening<dcon::land_battle_id>{b}, ui::window_keeps_place);
	auto* retreat = dynamic_cast<ui::button*>(w.land()->find_child_by_name(s, "combat_retreat"));
	ASSERT_NE(retreat, nullptr);
	EXPECT_TRUE(retreat->disabled);
	s.container.land_battle.start_date[b] = sys::date(s.current_date.to_raw_value() - 12);
	w.land()->dispatch_update(s);
	EXPECT_FALSE(retreat->disabled);
	retreat->button_action(s);
	command::command_record r;
	ASSERT_TRUE(s.command_queue.pop(r));
	EXPECT_EQ(command::command_type(r.type), command::command_type::retreat_from_land_battle);
	EXPECT_EQ(command::payload_of<command::land_battle_data>(r).battle, b);
	// Not a side's leader: disabled.
	s.local_player_nation = dcon::nation_id(uint16_t(2));
	w.land()->dispatch_update(s);
	EXPECT_TRUE(retreat->disabled);
}

TEST(battle_window, an_ended_battle_closes_its_window_and_a_closed_naval_window_stays_closed) {
	battle_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const b = w.land_battle(w.army(1, dcon::unit_type_id::from_index(0)));
	(void)ui::open_window_with(s, ui::window_id::land_combat, ui::battle_opening<dcon::land_battle_id>{b}, ui::window_keeps_place);
	ASSERT_TRUE(w.land()->is_visible());
	s.container.delete_land_battle(b);
	// The game update looks at the battle the open window holds and closes the window once that
	// battle is gone.
	ui::ingame_on_game_update(s);
	EXPECT_FALSE(w.land()->is_visible());
	// The naval window hides itself on its update once its battle is gone, and forgets it.
	auto const sea = w.naval_battle();
	(void)ui::open_window_with(s, ui::window_id::naval_combat, ui::battle_opening<dcon::naval_battle_id>{sea}, ui::window_keeps_place);
	ASSERT_TRUE(w.naval()->is_visible());
	s.container.delete_naval_battle(sea);
	w.naval()->dispatch_update(s);
	EXPECT_FALSE(w.naval()->is_visible());
	// The id is dropped as well, because the container can give the same id to a later battle and
	// the window would then show one that was never opened.
	EXPECT_EQ(w.naval()->battle, dcon::naval_battle_id{});
	// A unit window shown closes both.
	auto const b2 = w.land_battle(w.army(1, dcon::unit_type_id::from_index(0)));
	(void)ui::open_window_with(s, ui::window_id::land_combat, ui::battle_opening<dcon::land_battle_id>{b2}, ui::window_keeps_place);
	w.select({w.army()}, {});
	// Selecting an army shows its window; the battle window goes with the next game update, so
	// that is called before the check.
	ui::ingame_on_game_update(s);
	EXPECT_FALSE(w.land()->is_visible());
}

TEST(combat_map_icon, each_flag_stands_over_its_own_sides_numbers_and_a_click_opens_the_battle) {
	battle_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	ui::make_unit_map_icons(s);
	ui::combat_map_icon* icon = nullptr;
	for(int32_t i = 0; auto* e = s.ui_data.units_root->child_at(i); ++i)
		if(auto* ci = dynamic_cast<ui::combat_map_icon*>(e); ci && ci->province == w.home())
			icon = ci;
	ASSERT_NE(icon, nullptr);
	icon->dispatch_update(s);
	EXPECT_FALSE(icon->shown);
	// The player's two and a half regiments against one rebel regiment; the rebels attack.
	auto const own = w.army(3, dcon::unit_type_id::from_index(0));
	// 2.5 regiments of 3 thousand are 7.5, so the text shows whether the figure is cut or rounded.
	c.regiment.strength[w.regiments(own)[2]] = 0.5f;
	auto const b = w.land_battle(own);
	c.land_battle.war_attacker_is_attacker.set(b, true);
	auto const rebels = w.army(1, dcon::unit_type_id::from_index(0));
	c.army_control_set_controller(rebels, dcon::nation_id{});
	c.army_set_battle(rebels, b);
	icon->dispatch_update(s);
	ASSERT_TRUE(icon->shown);
	EXPECT_EQ(icon->land_battle, b);
	auto text = [&](std::string_view n) { return dynamic_cast<ui::simple_text*>(icon->find_child_by_name(s, n))->text; };
	EXPECT_EQ(text("unit_strengthr"), "3"); // the attacking rebels
	EXPECT_EQ(text("unit_strengthl"), "7"); // 7.5 cut
	auto* right = dynamic_cast<ui::flag_button*>(icon->find_child_by_name(s, "combat_country_flagr"));
	auto* left = dynamic_cast<ui::flag_button*>(icon->find_child_by_name(s, "combat_country_flagl"));
	ASSERT_TRUE(left && right);
	EXPECT_EQ(military::get_land_battle_lead_defender(s, b), w.player);
	// Flags are asked by national identity and not by nation, so the expected value is the
	// identity the player holds.
	EXPECT_EQ(left->get_current_nation(s), dcon::national_identity_id(c.identity_holder_of_nation(w.player).value));
	EXPECT_EQ(right->get_current_nation(s), dcon::national_identity_id{}); // the rebels' flag
	// With the flag clear the rebels defend: the numbers swap sides with the flags.
	c.land_battle.war_attacker_is_attacker.set(b, false);
	// The battle and its armies stay the same; only the flag that says which side attacks is
	// turned over, so any change comes from that.
	icon->dispatch_update(s);
	EXPECT_EQ(text("unit_strengthr"), "7");
	EXPECT_EQ(text("unit_strengthl"), "3");
	// Presses pass the flags; the background opens the battle.
	dynamic_cast<ui::button*>(icon->find_child_by_name(s, "combat_panel_bg"))->button_action(s);
	ASSERT_NE(w.land(), nullptr);
	EXPECT_TRUE(w.land()->is_visible());
	EXPECT_EQ(w.land()->battle, b);
	// Sides in a war: by role against the attacker flag; no role, no side (or the defenders').
	EXPECT_EQ(ui::side_in_battle(s, dcon::war_id{}, true, dcon::nation_id{}, false), ui::battle_side::attacking);
	// With no war the two sides are the rebels and the rest: a set flag makes the rebels the
	// attackers, a clear one makes the nation the attacker.
	EXPECT_EQ(ui::side_in_battle(s, dcon::war_id{}, false, w.player, false), ui::battle_side::attacking);
}

TEST(siege_and_mobilization_icons, show_a_siege_in_progress_and_the_players_pending_mobilisation) {
	battle_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	ui::make_unit_map_icons(s);
	ui::siege_map_icon* siege = nullptr;
	ui::mobilization_map_icon* mobilization = nullptr;
	int32_t sieges_at_sea = 0;
	for(int32_t i = 0; auto* e = s.ui_data.units_root->child_at(i); ++i) {
		if(auto* si = dynamic_cast<ui::siege_map_icon*>(e)) {
			// Counts siege icons that stand at sea. Nothing there can be besieged, so none should
			// have been made.
			sieges_at_sea += provinces::is_sea(s, si->province) ? 1 : 0;
			if(si->province == w.home())
				siege = si;
		}
		if(auto* mi = dynamic_cast<ui::mobilization_map_icon*>(e); mi && mi->province == w.home())
			mobilization = mi;
	}
	EXPECT_EQ(sieges_at_sea, 0);
	ASSERT_TRUE(siege && mobilization);
	c.province.siege_progress[w.home()] = 0.25f;
	siege->dispatch_update(s);
	EXPECT_TRUE(siege->shown);
	auto* bar = dynamic_cast<ui::progress_bar*>(siege->find_child_by_name(s, "siege_progress_bar"));
	ASSERT_NE(bar, nullptr);
	EXPECT_EQ(bar->progress, 0.25f);
	EXPECT_EQ(bar->base_data.position_y, 1); // one above its definition
	mobilization->dispatch_update(s);
	EXPECT_FALSE(mobilization->shown);
	// An order names the province by its id value; one order for the home province is one regiment
	// still to come.
	c.nation.mobilization_schedule.push_back(w.player, military::mobilization_order{s.current_date, w.home().value, 0});
	mobilization->dispatch_update(s);
	EXPECT_TRUE(mobilization->shown);
	auto* left = dynamic_cast<ui::simple_text*>(mobilization->find_child_by_name(s, "units_left"));
	auto* progress = dynamic_cast<ui::progress_bar*>(mobilization->find_child_by_name(s, "mobilization_progress_bar"));
	ASSERT_TRUE(left && progress);
	EXPECT_EQ(left->text, "1");
	int32_t const possible = military::mobilized_regiments_possible_from_province(s, w.home());
	// The bar is what is left against what the province could raise: one order out of four
	// possible is 0.25. With none possible the bar is 0, so nothing is divided by 0.
	EXPECT_FLOAT_EQ(progress->progress, possible > 0 ? 1.0f / float(possible) : 0.0f);
}

TEST(multi_unit_window, lists_the_selection_and_merges_or_disbands_it_as_pressed) {
	orders_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const a1 = w.army(1, dcon::unit_type_id::from_index(0)), a2 = w.army(1, dcon::unit_type_id::from_index(0)),
			   a3 = w.army(1, dcon::unit_type_id::from_index(0));
	// Both fleets are put in the same province, as units can only merge where they stand together.
	auto const n1 = w.navy(), n2 = w.navy();
	s.container.navy_set_location(n1, w.home());
	s.container.navy_set_location(n2, w.home());
	w.select({a1, a2, a3}, {n1, n2});
	auto* win = dynamic_cast<ui::multi_unit_window*>(w.window(window_id::multi_unit));
	ASSERT_NE(win, nullptr);
	EXPECT_TRUE(win->is_visible());
	EXPECT_FALSE(w.shown(window_id::army_status));
	auto* list = dynamic_cast<ui::multi_unit_listbox*>(win->child_at(0));
	ASSERT_NE(list, nullptr);
	using su = ui::selected_unit;
	// Armies come first, then navies, each in the order of the selection. The kind is kept with
	// the value because an army and a navy can have the same number.
	EXPECT_EQ(list->items, (std::vector<su>{{a1.value, su::army_kind}, {a2.value, su::army_kind}, {a3.value, su::army_kind},
		{n1.value, su::navy_kind}, {n2.value, su::navy_kind}}));
	EXPECT_EQ(dynamic_cast<ui::simple_text*>(win->find_child_by_name(s, "desc"))->text, "5 units selected");
	auto* merge = dynamic_cast<ui::button*>(win->find_child_by_name(s, "mergebutton"));
	ASSERT_NE(merge, nullptr);
	EXPECT_FALSE(merge->disabled);
	merge->button_action(s);
	std::vector<std::tuple<command::command_type, uint16_t, uint16_t>> posted;
	command::command_record r;
	while(s.command_queue.pop(r)) {
		// Anything that is not an army merge is read as a navy merge. The type goes into the tuple
		// as well, so a record of a third kind would still fail the comparison.
		auto const type = command::command_type(r.type);
		if(type == command::command_type::merge_armies) {
			auto const d = command::payload_of<command::merge_armies_data>(r);
			posted.emplace_back(type, d.kept.value, d.merged.value);
		} else {
			auto const d = command::payload_of<command::merge_navies_data>(r);
			posted.emplace_back(type, d.kept.value, d.merged.value);
		}
	}
	using ct = command::command_type;
	// The first unit of each kind is kept and the others are merged into it one command at a time;
	// armies and navies are never mixed in a pair.
	EXPECT_EQ(posted, (std::vector<std::tuple<ct, uint16_t, uint16_t>>{{ct::merge_armies, a1.value, a2.value},
		{ct::merge_armies, a1.value, a3.value}, {ct::merge_navies, n1.value, n2.value}}));
	dynamic_cast<ui::button*>(win->find_child_by_name(s, "disband_multiunit"))->button_action(s);
	EXPECT_EQ(w.drain_types(), (std::vector<ct>{ct::delete_army, ct::delete_army, ct::delete_army, ct::delete_navy,
		ct::delete_navy}));
	// A second army in battle: no pair to merge.
	s.container.army.is_retreating.set(a2, true);
	w.select({a1, a2}, {});
	win->dispatch_update(s);
	// A retreating army cannot be merged, which leaves a1 without a partner.
	EXPECT_TRUE(merge->disabled);
	// Close drops the selection; the hook then hides the window.
	dynamic_cast<ui::button*>(win->find_child_by_name(s, "close_multiunit"))->button_action(s);
	EXPECT_TRUE(s.selected_armies.empty());
	// The button only empties the lists. The windows follow the selection through the hook, which
	// the test has to run itself.
	ui::ingame_on_selection_update(s);
	EXPECT_FALSE(win->is_visible());
}

// Every military window open on real units, every element hovered and every tooltip filled: the
// game's state is the same afterwards.
TEST(military_windows, hovering_every_element_of_every_window_leaves_the_game_unchanged) {
	battle_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const a = w.army(3, dcon::unit_type_id::from_index(0));
	auto const general = c.create_leader();
	c.leader_set_nation(general, w.player);
	c.army_set_general(a, general);
	auto const pop = c.create_pop();
	c.pop_set_province(pop, w.home());
	c.regiment_set_pop(w.regiments(a)[0], pop);
	auto const v = w.navy();
	auto const ship = c.create_ship();
	c.ship_set_navy(ship, v);
	auto const b = w.land_battle(w.army(1, dcon::unit_type_id::from_index(0)));
	ui::make_unit_map_icons(s);
	// Updated before the checksum is taken, so that the comparison covers the windows, the
	// hovering and the tooltips alone.
	s.ui_data.units_root->dispatch_update(s);
	// The checksum is taken after all units, leaders and battles exist. From here on nothing may
	// write to the game's state: in a game with several players each machine hovers on its own,
	// and a change made by one would set it apart from the rest.
	auto const before = network::state_checksum(s);
	int32_t hovered = 0;
	auto hover = [&](window_id id) {
		// A window that is not there adds nothing to the count, which is why the count is checked
		// at the end.
		if(auto* e = w.window(id))
			hovered += w.hover_subtree(*e);
	};
	w.select({a}, {});
	hover(window_id::army_status);
	(void)ui::open_window_with(s, ui::window_id::army_reorg, ui::reorganisation_opening<dcon::army_id>{a}, ui::window_keeps_place);
	hover(window_id::army_reorg);
	(void)ui::open_window_with(s, ui::window_id::leader_selection, ui::leader_selection_target{a, {}, 10, 10});
	hover(window_id::leader_selection);
	w.select({}, {v});
	hover(window_id::navy_status);
	w.select({a}, {v});
	hover(window_id::multi_unit);
	(void)ui::open_window_with(s, ui::window_id::land_combat, ui::battle_opening<dcon::land_battle_id>{b}, ui::window_keeps_place);
	hover(window_id::land_combat);
	hovered += w.hover_subtree(*s.ui_data.units_root);
	auto* row = w.row<ui::army_unit_entry>();
	w.show<ui::army_list_entry>(row, a.value, ui::standing_unit);
	hovered += w.hover_subtree(*row);
	// Guards against an empty pass: had the windows not opened, the checksum would be unchanged as
	// well.
	EXPECT_GT(hovered, 100);
	EXPECT_TRUE(network::state_checksum(s) == before);
}

// A row of the selection draws its leader's prestige as an upright bar in its frame beside the photo,
// under a star (the row's elements drew grey stand-ins, the bar outside the row); they, the photo
// and the leader button stay inside the row, none over another, the bar inside its frame.
TEST(multi_unit_window, a_rows_leader_prestige_stands_in_its_frame_beside_the_photo) {
	orders_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const a = w.army(2, dcon::unit_type_id::from_index(0));
	auto const b = w.army(1, dcon::unit_type_id::from_index(0));
	w.select({a, b}, {});
	auto* win = w.window(window_id::multi_unit);
	ASSERT_NE(win, nullptr);
	auto* list = dynamic_cast<ui::multi_unit_listbox*>(win->child_at(0));
	ASSERT_TRUE(list && !list->rows.empty());
	ui::element* row = list->rows[0];
	EXPECT_EQ(test_support::picture_faults(s, *row,
				  {{"leader_prestige_bar", "bramo_bar_prestige_fill.dds"}, {"prestige_bar_frame", "bramo_bar_frame_upright.dds"},
					  {"leader_prestige_icon", "bramo_prestige.dds"}, {"leader_button", "bramo_button_leader.dds"},
					  {"unit_activity", "bramo_unit_standard.dds"}}),
		"");
	// The edges in the order left, top, right, bottom, relative to the row, so boxes of elements
	// lying directly in it can be compared.
	auto box = [&](char const* name) {
		auto const& d = row->find_child_by_name(s, name)->base_data;
		return std::array<int32_t, 4>{d.position_x, d.position_y, d.position_x + d.size_x, d.position_y + d.size_y};
	};
	auto const bar = box("leader_prestige_bar");
	auto const frame = box("prestige_bar_frame");
	// The bar's width is less than its height, so it stands rather than lies.
	EXPECT_LT(bar[2] - bar[0], bar[3] - bar[1]) << "upright";
	EXPECT_TRUE(bar[0] >= frame[0] && bar[1] >= frame[1] && bar[2] <= frame[2] && bar[3] <= frame[3]);
	EXPECT_EQ(test_support::side_by_side_faults(s, *row,
				  {"leader_photo", "leader_button", "prestige_bar_frame", "leader_prestige_icon", "unitname", "unitstrength",
					  "unit_activity"}),
		"");
}

TEST(multi_unit_window, each_row_shows_its_unit_and_acts_on_it_alone) {
	orders_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const a = w.army(2, dcon::unit_type_id::from_index(0));
	c.regiment.strength[w.regiments(a)[1]] = 0.5f;
	auto const v = w.navy();
	c.navy_set_location(v, w.home());
	for(float strength : {1.0f, 0.3f}) {
		auto const ship = c.create_ship();
		c.ship.strength[ship] = strength;
		c.ship_set_navy(ship, v);
	}
	w.select({a}, {v});
	auto* win = w.window(window_id::multi_unit);
	ASSERT_NE(win, nullptr);
	auto* list = dynamic_cast<ui::multi_unit_listbox*>(win->child_at(0));
	ASSERT_NE(list, nullptr);
	// Each row takes 80 - 20 = 60, and 170 / 60 is 2 whole rows.
	ASSERT_EQ(list->rows.size(), 2u); // 170 high, each row 20 shorter than its 80
	auto* army_row = list->rows[0];
	auto* navy_row = list->rows[1];
	auto text = [&](ui::element* r, std::string_view n) {
		auto* t = dynamic_cast<ui::simple_text*>(r->find_child_by_name(s, n));
		return t ? t->text : std::string("<none>");
	};
	EXPECT_EQ(text(army_row, "unitstrength"), "4,500");
	// The ships' strengths are added, 1.0 + 0.3, and shown with one decimal; the army row shows
	// 1.5 * 3,000 men.
	EXPECT_EQ(text(navy_row, "unitstrength"), "1.3");
	EXPECT_EQ(text(army_row, "unitattrition"), "0.00%");
	EXPECT_EQ(text(navy_row, "unitattrition"), "0.00%");
	EXPECT_EQ(text(army_row, "unit_inf_count"), "2");
	auto frame = [&](ui::element* r, std::string_view n) { return dynamic_cast<ui::image*>(r->find_child_by_name(s, n))->frame; };
	// The counters are one strip of pictures: the army's second is frame 1, while the navy's first
	// and third are 3 and 5, so a navy starts three frames further on.
	EXPECT_EQ(frame(navy_row, "unit_inf"), 3);
	EXPECT_EQ(frame(navy_row, "unit_art"), 5);
	EXPECT_EQ(frame(army_row, "unit_cav"), 1);
	// Its reorganisation button toggles the window for its own unit.
	auto* reorganise = dynamic_cast<ui::button*>(army_row->find_child_by_name(s, "newunitbutton"));
	reorganise->button_action(s);
	auto* reorg = dynamic_cast<ui::army_reorganisation_window*>(w.window(window_id::army_reorg));
	ASSERT_NE(reorg, nullptr);
	EXPECT_TRUE(reorg->is_visible());
	EXPECT_EQ(reorg->unit, a);
	reorganise->button_action(s);
	EXPECT_FALSE(reorg->is_visible());
	// Disband posts for its unit only; a shift-click on its background drops it from the selection.
	dynamic_cast<ui::button*>(navy_row->find_child_by_name(s, "disbandbutton"))->button_action(s);
	command::command_record r;
	ASSERT_TRUE(s.command_queue.pop(r));
	EXPECT_EQ(command::command_type(r.type), command::command_type::delete_navy);
	EXPECT_EQ(command::payload_of<command::navy_data>(r).navy, v);
	// Shift takes one unit out of the selection and leaves the rest, so the army alone remains.
	dynamic_cast<ui::button*>(navy_row->find_child_by_name(s, "unitpanel_bg"))->button_shift_action(s);
	EXPECT_EQ(s.selected_armies, (std::vector<dcon::army_id>{a}));
	EXPECT_TRUE(s.selected_navies.empty());
	ui::ingame_on_selection_update(s);
	EXPECT_FALSE(win->is_visible());
	// With one army left the selection is no longer one for the list, so the hook hides it and
	// shows the army's own window.
	EXPECT_TRUE(w.shown(window_id::army_status));
}

// ---- the units root against a plain walk of the same icons

// The icons of every units row made a second time, into a plain container: it updates, draws and
// hit-tests by walking every icon, as the units root did before it indexed them.
struct plain_icons {
	// Built from the same table of rows and in the same order as the units root, because the test
	// pairs the children of the two by their index.
	ui::container root;
	explicit plain_icons(sys::state& s) {
		std::vector<ui::owned_element> made;
		for(auto const& row : ui::map_icon_rows()) {
			// The table also has icons that belong to other roots; taking them in would shift the
			// indexes.
			if(row.root != ui::icon_root::units)
				continue;
			// A definition that is not found drops its whole row of icons. The test compares the
			// number of children in both roots first, so a difference here ends it early.
			auto const d = ui::definition_or_report(s, row.gui_name);
			if(!d)
				continue;
			for(auto const p : ui::icon_provinces_of(s, row.provinces))
				made.push_back(row.make(s, d, p));
		}
		// Added in one go, and the container then owns the icons; made is left empty.
		ui::add_children_to_front(root, std::move(made));
	}
};

// What an element and its subtree show: visibility, texts, frames, bars and flags.
void describe_subtree(sys::state& s, ui::element& e, std::string& out) {
	// Brackets nest with the tree, so two descriptions are equal only if the same parts lie at the
	// same depth and in the same order.
	out += e.is_visible() ? "[" : "[hidden ";
	if(auto* icon = dynamic_cast<ui::province_map_icon*>(&e))
		out += "p" + std::to_string(icon->province.value) + (icon->shown ? " shown" : " -") + (icon->drawn ? " drawn" : "") +
			" @" + std::to_string(icon->base_data.position_x) + "," + std::to_string(icon->base_data.position_y);
	if(auto* u = dynamic_cast<ui::unit_map_icon*>(&e))
		out += " a" + std::to_string(u->army.value) + " n" + std::to_string(u->navy.value);
	if(auto* b = dynamic_cast<ui::combat_map_icon*>(&e))
		out += " lb" + std::to_string(b->land_battle.value) + " nb" + std::to_string(b->naval_battle.value);
	if(auto* t = dynamic_cast<ui::simple_text*>(&e))
		out += " '" + t->text + "'";
	// One chain, since the casts are tried from the more special flag elements to the plain image:
	// an element that fits more than one of them is described once, by the first that matches.
	if(auto* f = dynamic_cast<ui::flag_button*>(&e))
		out += " flag" + std::to_string(f->flag_texture_handle) + "/" + std::to_string(f->get_current_nation(s).value);
	else if(auto* u = dynamic_cast<ui::unit_panel_flag*>(&e))
		out += " flag" + std::to_string(u->flag_texture_handle);
	else if(auto* i = dynamic_cast<ui::image*>(&e))
		out += " f" + std::to_string(i->frame);
	if(auto* bar = dynamic_cast<ui::progress_bar*>(&e))
		out += " " + std::to_string(bar->progress);
	// The children are described as well when the element itself is hidden, so a stale part in a
	// hidden icon still counts as a difference.
	if(auto* c = dynamic_cast<ui::container*>(&e))
		for(auto& child : c->children)
			describe_subtree(s, *child, out);
	out += "]";
}

// One string for each child, so a failed comparison points at the icon by its place.
std::vector<std::string> describe_children(sys::state& s, ui::container& root) {
	std::vector<std::string> out;
	for(auto& c : root.children) {
		out.emplace_back();
		describe_subtree(s, *c, out.back());
	}
	return out;
}

// The draws of a root, in order, as text.
std::vector<std::string> draws_of(sys::state& s, ui::element& root) {
	// While the sink is installed the draws are recorded instead of reaching the graphics device,
	// which a test does not have. It is uninstalled before the records are read.
	ogl::recording_sink sink;
	sink.install(s);
	root.dispatch_render(s, 0, 0);
	sink.uninstall();
	std::vector<std::string> out;
	for(auto const& r : sink.records())
		out.push_back(std::to_string(int(r.kind)) + " " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
			std::to_string(r.frame) + " " + std::to_string(r.texture) + " " + std::to_string(r.value) + " " + std::to_string(r.colour.r) + "/" +
			std::to_string(r.colour.g) + "/" + std::to_string(r.colour.b) + " " + r.text);
	return out;
}

// The index of the child of `root` whose subtree holds `e`, or -1.
int32_t child_holding(ui::container& root, ui::element* e) {
	// Climbs from the element to the child directly under the root. An element outside the root
	// runs out of parents, and the index is then -1, as it is for null.
	for(; e && e->parent != &root; e = e->parent) { }
	for(size_t i = 0; e && i < root.children.size(); ++i)
		if(root.children[i].get() == e)
			return int32_t(i);
	return -1;
}

// A flag texture per identity and variant, and a texture for every other sprite, so that both draw.
uint32_t flag_of(sys::state&, dcon::national_identity_id i, uint8_t type) {
	// A different number for each identity and variant, so a change of government that alters
	// nothing but the flag still shows in the recorded draws. Textures count from 1000 and flags
	// from 7000, which keeps the two apart for small ids.
	return 7000u + 100u * i.value + type;
}
uint32_t texture_of(sys::state&, dcon::texture_id t, bool) {
	return 1000u + t.value;
}

// The units root keeps an index so as not to walk every icon. This test changes the world step by
// step and after each step compares its state, its draws and its hits with the plain container's.
TEST(unit_icons_root, shows_draws_and_hits_what_a_walk_of_every_icon_does_while_the_world_changes) {
	battle_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	s.ui_data.textures.flag = &flag_of;
	s.ui_data.textures.handle = &texture_of;
	// The whole map on screen, every province seen.
	s.window_size.x_size = 1280;
	s.window_size.y_size = 900;
	// A map without a size could not place an icon on screen, so one is given where the fixture
	// has none.
	if(s.world_map.size_x == 0 || s.world_map.size_y == 0) {
		s.world_map.size_x = 256;
		s.world_map.size_y = 128;
	}
	s.user_settings.map_projection = map::projection::flat;
	s.map_view.zoom = 1.0f;
	s.map_view.camera_position = {0.5f, 0.5f};
	s.map_view.map_data.visible_provinces.assign(c.province_size() + 1, true);
	ui::make_unit_map_icons(s);
	auto* root = dynamic_cast<ui::unit_icons_root*>(s.ui_data.units_root.get());
	ASSERT_NE(root, nullptr);
	plain_icons plain(s);
	// The same number of children is the least that pairing them by index needs.
	ASSERT_EQ(root->children.size(), plain.root.children.size());
	ASSERT_GT(root->children.size(), 0u);

	dcon::province_id sea, coast, other, third;
	for(uint32_t i = 0; i < c.province_size(); ++i) {
		auto const p = dcon::province_id::from_index(int32_t(i));
		if(provinces::is_sea(s, p) && !sea)
			sea = p;
		if(c.province.port_to[p] && !coast)
			coast = p;
		// Looked at before the search for the other province below, so a province just taken as
		// the other one cannot become the third in the same pass.
		if(provinces::is_land(s, p) && p != w.home() && other && p != other && !third)
			third = p;
		if(provinces::is_land(s, p) && p != w.home() && !other)
			other = p;
	}
	ASSERT_TRUE(sea && coast && other && third);

	int32_t drawn_somewhere = 0;
	// One step of the comparison: both roots are updated from the same world, drawn, described and
	// probed with the mouse. The name of the step is added to each failure inside.
	auto const same = [&](std::string const& step) {
		SCOPED_TRACE(step);
		root->dispatch_update(s);
		plain.root.dispatch_update(s);
		// The index counts as valid after an update of the whole root. Out of step, the root would
		// walk all its children and the comparison would prove nothing about the index.
		ASSERT_TRUE(root->in_step());
		// Both roots are drawn before either is described, so whatever a draw leaves in an icon,
		// such as its position, is compared too.
		auto const draws = draws_of(s, *root);
		EXPECT_EQ(draws, draws_of(s, plain.root));
		EXPECT_EQ(describe_children(s, *root), describe_children(s, plain.root));
		// The attrition mark against the check that sums the province's load itself.
		for(auto& child : root->children)
			if(auto* u = dynamic_cast<ui::unit_map_icon*>(child.get()); u && u->shown) {
				EXPECT_EQ(u->shown_figures.attrition, u->army && c.army_is_valid(u->army) && military::will_receive_attrition(s, u->army))
					<< "province " << u->province.value;
			}
		// A press on each drawn icon finds the same icon and child in both.
		for(size_t i = 0; i < plain.root.children.size(); ++i) {
			// The icons to press on are taken from the plain container, so an icon the indexed
			// root forgot is pressed as well.
			auto* icon = dynamic_cast<ui::province_map_icon*>(plain.root.children[i].get());
			if(!icon || !icon->shown || !icon->drawn)
				continue;
			++drawn_somewhere;
			// Three units in from the icon's corner. Icons can overlap there, so the test also
			// settles which of them lies in front.
			int32_t const x = icon->base_data.position_x + 3, y = icon->base_data.position_y + 3;
			for(auto const probe : {ui::mouse_probe::click, ui::mouse_probe::tooltip}) {
				auto const a = root->hit_test(s, x, y, probe);
				auto const b = plain.root.hit_test(s, x, y, probe);
				// The two roots hold different elements, so pointers cannot be compared; the place
				// of the child that was hit can.
				EXPECT_EQ(child_holding(*root, a.under_mouse), child_holding(plain.root, b.under_mouse));
				EXPECT_EQ(a.relative_location.x, b.relative_location.x);
				EXPECT_EQ(a.relative_location.y, b.relative_location.y);
			}
		}
	};

	same("nothing on the map");
	auto const a = w.army(2, dcon::unit_type_id::from_index(0));
	auto const foreign = w.army(1, dcon::unit_type_id::from_index(0));
	c.army_control_set_controller(foreign, dcon::nation_id(uint16_t(2)));
	c.army_set_location(foreign, other);
	same("an army at home, a foreign one elsewhere");
	c.army_set_location(a, other);
	same("the army moves in with the foreign one");
	auto const split = c.create_army();
	c.army_control_set_controller(split, w.player);
	c.army_set_location(split, other);
	// One of the two regiments changes over, so both armies exist with one regiment each and the
	// province's total stays the same.
	c.regiment_set_army(w.regiments(a)[1], split);
	same("the army splits");
	// What the icons ask of the nations, of the units and of the province, changing one at a time,
	// with the foreign army on its own so that its icon shows it.
	c.army_set_location(foreign, third);
	same("the foreign army moves on alone");
	auto const other_nation = dcon::nation_id(uint16_t(2));
	auto const war = c.create_war();
	c.war_participant.is_attacker.set(c.create_war_participant(war, w.player), true);
	c.war_participant.is_attacker.set(c.create_war_participant(war, other_nation), false);
	// Checks that the war really made the nation an enemy before the roots are compared. Two roots
	// that both saw no change would agree as well.
	ASSERT_EQ(ui::unit_relation_frame(s, other_nation, false), 1);
	same("the player goes to war with the foreign army's nation");
	c.nation.owned_province_count[other_nation] = std::max<uint16_t>(c.nation.owned_province_count[other_nation], 1);
	auto const flag_before = culture::get_flag_type_of_nation(s, other_nation);
	// Takes any government whose flag variant differs from the present one; when several do, the
	// last one found stays.
	for(uint32_t i = 0; i < c.government_type_size(); ++i) {
		auto const g = dcon::government_type_id::from_index(int32_t(i));
		if(c.government_type.flag[g] != flag_before)
			c.nation.government_type[other_nation] = g;
	}
	ASSERT_NE(culture::get_flag_type_of_nation(s, other_nation), flag_before);
	same("the foreign nation takes a government with another flag");
	c.regiment.strength[w.regiments(foreign)[0]] *= 0.5f;
	// Strength and organisation change together here and organisation alone in the next step, so a
	// root that watches only one of the two is caught.
	c.regiment.org[w.regiments(foreign)[0]] = 0.25f;
	same("a regiment loses strength and organisation");
	c.regiment.org[w.regiments(foreign)[0]] = 0.5f;
	same("the regiment regains some organisation");
	// A crowd of the same nation joins it, and the load brings attrition; retreating or under the
	// black flag, the crowd no longer counts for the load.
	auto const crowd = w.army(60, dcon::unit_type_id::from_index(0));
	c.army_control_set_controller(crowd, other_nation);
	c.army_set_location(crowd, third);
	// Sixty more regiments push the province past what it can supply. The assertions before each
	// step make sure that attrition really switches on and off.
	ASSERT_TRUE(military::will_receive_attrition(s, foreign));
	same("a crowd of the same nation joins the foreign army");
	c.army.is_retreating.set(crowd, true);
	ASSERT_FALSE(military::will_receive_attrition(s, foreign));
	same("the crowd retreats");
	c.army.is_retreating.set(crowd, false);
	c.army.black_flag.set(crowd, true);
	ASSERT_FALSE(military::will_receive_attrition(s, foreign));
	same("the crowd under the black flag");
	c.army.black_flag.set(crowd, false);
	// Taken out before the next steps, where the foreign army has to stand alone so that its icon
	// shows it.
	c.delete_army(crowd);
	// An icon hidden while its army changes is not updated; shown again, it is.
	size_t at_third = root->children.size();
	for(size_t i = 0; i < root->children.size() && at_third == root->children.size(); ++i)
		if(auto* u = dynamic_cast<ui::unit_map_icon*>(root->children[i].get());
				u && u->province == third && !dynamic_cast<ui::port_unit_map_icon*>(u))
			at_third = i;
	ASSERT_LT(at_third, root->children.size());
	// Hidden in both roots at the same index. A hidden icon gets no update, so it keeps its old
	// figures while the army under it changes.
	root->children[at_third]->set_visible(s, false);
	plain.root.children[at_third]->set_visible(s, false);
	c.regiment.strength[w.regiments(foreign)[0]] *= 0.5f;
	same("the foreign army's icon is hidden while a regiment loses strength");
	root->children[at_third]->set_visible(s, true);
	// The army does not change between this step and the last. The root has to remember that the
	// icon missed an update, or it would come back with the old strength.
	plain.root.children[at_third]->set_visible(s, true);
	same("the icon is shown again");
	// An army of the same nation and figures takes the foreign army's place: the icon shows the same
	// figures for another army.
	auto* plain_third = dynamic_cast<ui::unit_map_icon*>(plain.root.children[at_third].get());
	ASSERT_NE(plain_third, nullptr);
	// A copy of the figures, to be held against what the icon shows once another army has taken
	// the place.
	auto const figures_before = plain_third->shown_figures;
	auto const twin = w.army(0);
	c.army_control_set_controller(twin, other_nation);
	for(auto const r : w.regiments(foreign)) {
		// Type, strength and organisation are copied from each regiment, so the twin differs from
		// the first army in nothing but its id.
		auto const copy = c.create_regiment();
		c.regiment.type[copy] = c.regiment.type[r];
		c.regiment.strength[copy] = c.regiment.strength[r];
		c.regiment.org[copy] = c.regiment.org[r];
		c.regiment_set_army(copy, twin);
	}
	c.army_set_location(twin, third);
	c.army_set_location(foreign, other);
	same("an army of the same nation and figures takes the foreign army's place");
	EXPECT_EQ(plain_third->army, twin);
	// Equal figures must not let the root skip the icon: it still has to take over the new army,
	// or a click would select the one that left.
	EXPECT_TRUE(plain_third->shown_figures.same_as(figures_before));
	c.delete_army(twin);
	c.army_set_location(foreign, third);
	ASSERT_FALSE(military::will_receive_attrition(s, foreign));
	c.province.siege_progress[third] = 0.25f;
	// The siege alone changes the answer. The army and its figures stay as they were, so the root
	// has to look at the province as well.
	ASSERT_TRUE(military::will_receive_attrition(s, foreign));
	same("a siege brings attrition to the army there");
	c.province.siege_progress[third] = 0.0f;
	c.delete_war(war);
	c.army_set_location(foreign, other);
	same("the siege lifts, the war ends, the foreign army comes back");
	c.army_set_location(split, w.home());
	auto const fleet = w.navy();
	c.navy_set_location(fleet, sea);
	auto const in_port = w.navy();
	c.navy_set_location(in_port, coast);
	for(dcon::navy_id const v : {fleet, in_port}) {
		auto const ship = c.create_ship();
		c.ship.strength[ship] = 0.5f;
		c.ship_set_navy(ship, v);
	}
	same("half the army goes home; a fleet at sea and one in port");
	// Aboard, the army is no longer shown by the land icon, although its location is the same
	// coastal province as the fleet's.
	c.army_set_navy(split, in_port);
	c.army_set_location(split, coast);
	same("half the army boards the fleet in port");
	auto const battle = w.land_battle(a);
	c.land_battle_set_location(battle, other);
	c.army_set_battle(foreign, battle);
	auto const sea_battle = w.naval_battle();
	c.naval_battle_set_location(sea_battle, sea);
	// Set in the same step as the battles, so icons of four kinds change within one update.
	c.province.siege_progress[w.home()] = 0.5f;
	c.nation.mobilization_schedule.push_back(w.player, military::mobilization_order{s.current_date, w.home().value, 0});
	same("battles start; a siege and a mobilisation at home");
	c.delete_land_battle(battle);
	c.province.siege_progress[w.home()] = 0.0f;
	same("the land battle ends, the siege lifts");
	// Progress that is not above 0 (with bits set all the same) is no siege.
	c.province.siege_progress[w.home()] = -0.0f;
	// None of the three is above 0, yet -0.0 equals 0 with its sign bit set and NaN compares with
	// nothing. A quick test of the raw bits would take them for a siege.
	c.province.siege_progress[third] = std::numeric_limits<float>::quiet_NaN();
	c.province.siege_progress[other] = -0.5f;
	same("progress of -0, NaN and below 0 shows no siege");
	c.province.siege_progress[w.home()] = 0.0f;
	c.province.siege_progress[third] = 0.0f;
	c.province.siege_progress[other] = 0.0f;
	// No unit moves here. Every relation frame, the choice of the army shown and the mobilisation
	// icon depend on who the player is, so a change of player has to refresh them all.
	s.local_player_nation = dcon::nation_id(uint16_t(2));
	same("the other nation is the player");
	s.local_player_nation = w.player;
	c.nation.mobilization_schedule.resize(w.player, 0);
	c.delete_army(a);
	c.delete_naval_battle(sea_battle);
	c.navy_set_location(fleet, coast);
	same("the army is gone, the fleet is in port, the sea is quiet");
	// Without this, a world in which no icon came on screen would pass with no press ever
	// compared.
	EXPECT_GT(drawn_somewhere, 0);

	// An icon updated on its own, or a child taken out, puts the root out of step: it draws every
	// child until its next update walks them all.
	auto* first = root->children.front().get();
	// The icon changes without the root taking part, so what the root has indexed about it may no
	// longer be true.
	first->dispatch_update(s);
	EXPECT_FALSE(root->in_step());
	root->dispatch_update(s);
	EXPECT_TRUE(root->in_step());
	// The returned owner is kept in a variable, so the element taken out lives on to the end of
	// the test.
	auto const taken = root->remove_child(first);
	EXPECT_FALSE(root->in_step());
	(void)plain.root.remove_child(plain.root.children.front().get());
	// The same child has been taken out of the plain container, so the indexes match again and the
	// comparison holds for one icon less.
	same("an icon taken out");
}

} // namespace

} // namespace military_test

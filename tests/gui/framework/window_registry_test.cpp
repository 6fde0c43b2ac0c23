// The window registry and its opener: a window is made once from its row's definition, one window
// of a group is shown at a time, a shown window opened again is refreshed, a toggling row hides,
// a missing definition is reported once and opens nothing, a window its parent makes opens only
// inside it, and a made window is never made a second time.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "gui/elements/default_factory.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/console/console_window.hpp"
#include "gui/windows/units/unit_building.hpp"
#include "tests/gui/gui_world.hpp"
#include "tests/support/planted_window.hpp"
#include "tests/support/window_world.hpp"

namespace window_registry_test {

namespace {

using gui_test::gui_world;
using gui_test::probe_container;

ui::element_definition_id add_window(gui_world& w, std::string_view name) {
	auto d = ui::make_element_definition(ui::element_kind::window);
	d.name = w.s().add_key_utf8(name).value;
	d.flags |= ui::flag_top_level;
	d.size_x = 120;
	d.size_y = 40;
	auto const id = w.add_definition(d);
	ui::fill_definitions_by_name(w.s());
	ui::install_default_factory(w.s());
	return id;
}

// A top-bar window made by hand, as a window's own class would be, recording what it receives.
struct recorded_window : probe_container {
	std::vector<dcon::nation_id> nations;
	using probe_container::probe_container;
	void on_show(sys::state&) override { note("show"); }
	void on_hide(sys::state&) override { note("hide"); }
	ui::message_result on_message(sys::state&, ui::typed_payload& p) override {
		if(auto const* n = p.get<dcon::nation_id>()) {
			nations.push_back(*n);
			return ui::message_result::consumed;
		}
		return ui::message_result::unseen;
	}
};

recorded_window* attach(gui_world& w, std::vector<std::string>& log, ui::window_id id, std::string tag) {
	auto made = std::make_unique<recorded_window>(&log, std::move(tag));
	made->flags |= ui::element::is_invisible_mask;
	auto* kept = made.get();
	w.s().ui_data.root->add_child_to_back(std::move(made));
	test_support::plant_window(w.s(), id, kept);
	return kept;
}

TEST(window_registry, rows_are_in_id_order_with_unique_names) {
	std::set<std::string_view> names;
	for(size_t i = 0; i < ui::window_rows().size(); ++i) {
		auto const& row = ui::window_rows()[i];
		EXPECT_EQ(size_t(row.id), i);
		EXPECT_NE(row.make, nullptr);
		if(!row.gui_name.empty()) {
			EXPECT_TRUE(names.insert(row.gui_name).second) << row.gui_name;
		}
	}
}

TEST(window_registry, one_window_of_a_group_is_shown_and_a_shown_one_is_refreshed) {
	gui_world w;
	auto& s = w.s();
	std::vector<std::string> log;
	auto* population = attach(w, log, ui::window_id::population, "pop");
	auto* diplomacy = attach(w, log, ui::window_id::diplomacy, "dip");
	auto* root = s.ui_data.root.get();

	EXPECT_EQ(ui::open_window(s, ui::window_id::population), population);
	EXPECT_TRUE(population->is_visible());
	EXPECT_EQ(root->child_at(0), population);
	EXPECT_EQ(ui::current_topbar_window(s), population);

	log.clear();
	EXPECT_EQ(ui::open_window_with(s, ui::window_id::diplomacy, dcon::nation_id{3}), diplomacy);
	EXPECT_FALSE(population->is_visible());
	EXPECT_TRUE(diplomacy->is_visible());
	EXPECT_EQ(root->child_at(0), diplomacy);
	EXPECT_EQ(diplomacy->nations, (std::vector<dcon::nation_id>{dcon::nation_id{3}}));
	EXPECT_EQ(log, (std::vector<std::string>{"pop:hide", "dip:update", "dip:show"}));

	// Opened again while shown: hidden, updated and shown, and it stays the open one.
	log.clear();
	EXPECT_EQ(ui::open_window(s, ui::window_id::diplomacy), diplomacy);
	EXPECT_EQ(log, (std::vector<std::string>{"dip:hide", "dip:update", "dip:show"}));
	EXPECT_EQ(ui::current_topbar_window(s), diplomacy);

	// A window outside the group leaves the group alone.
	add_window(w, "bramo_map_legend_rank");
	auto* legend = ui::open_window(s, ui::window_id::rank_legend);
	ASSERT_NE(legend, nullptr);
	EXPECT_TRUE(diplomacy->is_visible());
	EXPECT_EQ(root->child_at(0), legend);
}

TEST(window_registry, made_once_from_the_definition_and_a_toggling_row_hides) {
	gui_world w;
	auto& s = w.s();
	add_window(w, "bramo_console_window");
	auto* console = ui::open_window(s, ui::window_id::console);
	ASSERT_NE(console, nullptr);
	EXPECT_NE(dynamic_cast<ui::console_window*>(console), nullptr);
	EXPECT_EQ(console->parent, s.ui_data.root.get());
	EXPECT_TRUE(console->is_visible());
	EXPECT_EQ(ui::window_of(s, ui::window_id::console), console);

	EXPECT_EQ(ui::open_window(s, ui::window_id::console), nullptr);
	EXPECT_FALSE(console->is_visible());
	EXPECT_EQ(ui::open_window(s, ui::window_id::console), console);
	EXPECT_TRUE(console->is_visible());
	EXPECT_EQ(ui::window_of(s, ui::window_id::console), console);

	// Destroyed with its root: the registry forgets it.
	ui::destroy_element(s, s.ui_data.root->remove_child(console));
	EXPECT_EQ(ui::window_of(s, ui::window_id::console), nullptr);
}

// The front end is the registry's, made as its own root; its windows open in it, never in the in-game
// root, and it is made first for them when it is not yet.
TEST(window_registry, a_front_end_window_opens_in_the_front_end_made_as_its_root) {
	gui_world w;
	auto& s = w.s();
	add_window(w, "console_wnd");
	EXPECT_EQ(ui::open_window(s, ui::window_id::frontend_console), nullptr) << "no front end without its definition";
	add_window(w, "lobby");
	auto const in_game = s.ui_data.root->children.size();
	auto* console = ui::open_window(s, ui::window_id::frontend_console);
	ASSERT_NE(console, nullptr);
	auto* front = s.ui_data.nation_picker_root.get();
	ASSERT_NE(front, nullptr);
	EXPECT_EQ(ui::window_of(s, ui::window_id::frontend), front);
	EXPECT_EQ(front->parent, nullptr);
	EXPECT_EQ(console->parent, front);
	EXPECT_EQ(s.ui_data.root->children.size(), in_game);
	EXPECT_EQ(ui::open_window(s, ui::window_id::frontend), front) << "made once";
	EXPECT_EQ(s.ui_data.nation_picker_root.get(), front);
}

// An opener may toggle a row that does not: a shown window is hidden, and no payload reaches it.
TEST(window_registry, an_opener_that_toggles_hides_a_shown_window) {
	gui_world w;
	auto& s = w.s();
	std::vector<std::string> log;
	auto* politics = attach(w, log, ui::window_id::politics, "pol");
	ASSERT_EQ((ui::row_of(ui::window_id::politics).opening & ui::window_toggles), 0);

	EXPECT_EQ(ui::open_window_with(s, ui::window_id::politics, dcon::nation_id{2}, ui::window_toggles), politics);
	EXPECT_TRUE(politics->is_visible());
	log.clear();
	EXPECT_EQ(ui::open_window_with(s, ui::window_id::politics, dcon::nation_id{5}, ui::window_toggles), nullptr);
	EXPECT_FALSE(politics->is_visible());
	EXPECT_EQ(log, (std::vector<std::string>{"pol:hide"}));
	EXPECT_EQ(politics->nations, (std::vector<dcon::nation_id>{dcon::nation_id{2}}));
	// Without the toggle the same window is refreshed instead.
	(void)ui::open_window(s, ui::window_id::politics);
	log.clear();
	EXPECT_EQ(ui::open_window(s, ui::window_id::politics), politics);
	EXPECT_EQ(log, (std::vector<std::string>{"pol:hide", "pol:update", "pol:show"}));
}

// A window inside another window is brought to the front of its own parent.
TEST(window_registry, a_window_inside_another_comes_to_the_front_of_its_parent) {
	gui_world w;
	auto& s = w.s();
	std::vector<std::string> log;
	auto* outer = attach(w, log, ui::window_id::province, "view");
	outer->flags &= ~ui::element::is_invisible_mask;
	auto inner = std::make_unique<recorded_window>(&log, "focus");
	inner->flags |= ui::element::is_invisible_mask;
	auto* focus = inner.get();
	outer->add_child_to_front(std::move(inner));
	outer->add_child_to_front(std::make_unique<recorded_window>(&log, "other"));
	test_support::plant_window(s, ui::window_id::province_focus, focus);

	EXPECT_EQ(ui::open_window(s, ui::window_id::province_focus), focus);
	EXPECT_TRUE(focus->is_visible());
	EXPECT_EQ(outer->child_at(0), focus);
	EXPECT_EQ(focus->parent, outer);
	// Its row toggles.
	EXPECT_EQ(ui::open_window(s, ui::window_id::province_focus), nullptr);
	EXPECT_FALSE(focus->is_visible());
}

// A window offered its payload first: it switches before it is shown, and a shown one is only offered it.
struct offered_window : recorded_window {
	using recorded_window::recorded_window;
	ui::message_result on_message(sys::state& s, ui::typed_payload& p) override {
		if(p.holds<dcon::nation_id>())
			note("offered");
		return recorded_window::on_message(s, p);
	}
};

TEST(window_registry, a_window_offered_first_switches_before_it_shows) {
	gui_world w;
	auto& s = w.s();
	std::vector<std::string> log;
	ASSERT_NE((ui::row_of(ui::window_id::build_unit_view_large).flags & ui::window_offered_first), 0);
	auto made = std::make_unique<offered_window>(&log, "big");
	made->flags |= ui::element::is_invisible_mask;
	auto* big = made.get();
	s.ui_data.root->add_child_to_front(std::move(made));
	s.ui_data.root->add_child_to_front(std::make_unique<recorded_window>(&log, "front"));
	test_support::plant_window(s, ui::window_id::build_unit_view_large, big);

	EXPECT_EQ(ui::open_window_with(s, ui::window_id::build_unit_view_large, dcon::nation_id{1}), big);
	EXPECT_EQ(log, (std::vector<std::string>{"big:offered", "big:update", "big:show"}));
	EXPECT_EQ(s.ui_data.root->child_at(0), big);
	log.clear();
	EXPECT_EQ(ui::open_window_with(s, ui::window_id::build_unit_view_large, dcon::nation_id{4}), big);
	EXPECT_EQ(log, (std::vector<std::string>{"big:offered"}));
	EXPECT_EQ(big->nations, (std::vector<dcon::nation_id>{dcon::nation_id{1}, dcon::nation_id{4}}));
}

// A row's definition: its own name, the name of the row it is a second form of, or the last
// definition of its name where its row says so.
TEST(window_registry, a_rows_definition_follows_its_name_its_form_and_its_flags) {
	gui_world w;
	auto& s = w.s();
	auto const unit_status = add_window(w, "sup_unit_status");
	auto const lobby = add_window(w, "ingame_lobby_window");
	add_window(w, "topbar_outlinerbutton");
	auto const last_button = add_window(w, "topbar_outlinerbutton");
	using ui::window_id;
	EXPECT_EQ(ui::definition_of_row(s, ui::row_of(window_id::army_status)), unit_status);
	EXPECT_EQ(ui::definition_of_row(s, ui::row_of(window_id::navy_status)), unit_status);
	EXPECT_EQ(ui::definition_of_row(s, ui::row_of(window_id::ingame_lobby)), lobby);
	EXPECT_EQ(ui::definition_of_row(s, ui::row_of(window_id::outliner_button)), last_button);
	// No name of its own and no other row's: nothing, and nothing reported.
	EXPECT_FALSE(ui::definition_of_row(s, ui::row_of(window_id::province_focus)));
	EXPECT_TRUE(s.ui_data.reported_missing_definitions.empty());
}

TEST(window_registry, a_missing_definition_is_reported_once_and_nothing_opens) {
	gui_world w;
	auto& s = w.s();
	auto const children = s.ui_data.root->children.size();
	testing::internal::CaptureStderr();
	EXPECT_EQ(ui::open_window(s, ui::window_id::naval_legend), nullptr);
	EXPECT_EQ(ui::open_window(s, ui::window_id::naval_legend), nullptr);
	std::string const err = testing::internal::GetCapturedStderr();
	EXPECT_EQ(err, "missing GUI definition bramo_map_legend_naval\n");
	EXPECT_EQ(s.ui_data.root->children.size(), children);
}

// The large build-units window is the military window's: opened before the military window exists
// it is made nowhere, and once the military window has made it, it opens inside it, covering the
// unit lists.
TEST(window_registry, a_window_its_parent_makes_opens_only_inside_its_parent) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	using ui::window_id;
	auto const children = s.ui_data.root->children.size();
	EXPECT_EQ(ui::open_window_with(s, window_id::build_unit_view_large, ui::build_units_mode{false}), nullptr);
	EXPECT_EQ(ui::window_of(s, window_id::build_unit_view_large), nullptr);
	EXPECT_EQ(s.ui_data.root->children.size(), children);

	auto* military = w.open(window_id::military);
	ASSERT_NE(military, nullptr);
	auto* large = ui::open_window_with(s, window_id::build_unit_view_large, ui::build_units_mode{false});
	ASSERT_NE(large, nullptr);
	EXPECT_EQ(large->parent, military);
	EXPECT_TRUE(large->is_visible());
	auto* armies = ui::window_of(s, window_id::army_unit_list);
	ASSERT_NE(armies, nullptr);
	EXPECT_EQ(armies->parent, military);
	EXPECT_FALSE(armies->is_visible());
}

// A second military window, as a second maker would make it, takes none of the slots of the
// windows the first one made: each stays the first one's child.
TEST(window_registry, a_second_make_of_a_made_window_is_refused) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	using ui::window_id;
	auto* military = w.open(window_id::military);
	ASSERT_NE(military, nullptr);
	auto const& row = ui::row_of(window_id::military);
	auto second = row.make(s, ui::definition_of_row(s, row));
	ASSERT_NE(second, nullptr);
	for(auto const id : {window_id::build_unit_view_large, window_id::army_unit_list, window_id::navy_unit_list}) {
		auto* kept = ui::window_of(s, id);
		ASSERT_NE(kept, nullptr) << int(id);
		EXPECT_EQ(kept->parent, military) << int(id);
		EXPECT_EQ(ui::make_window_from(s, id, ui::definition_of_row(s, ui::row_of(id))), nullptr) << int(id);
		EXPECT_EQ(ui::window_of(s, id), kept) << int(id);
	}
}

} // namespace

} // namespace window_registry_test

// The interface state's roots, the clearing of its pointers when elements go away, and the
// destruction of everything attached when the state goes.
#include <gtest/gtest.h>

#include "gui/framework/window_registry.hpp"
#include "gui/frame/element_kinds.hpp"
#include "tests/gui/gui_world.hpp"
#include "tests/support/planted_window.hpp"

namespace interface_state_test {

namespace {

using gui_test::gui_world;

// Each test builds a fresh world and works on its ui_data, which owns the root containers and also
// holds raw pointers to elements, such as under_mouse and drag_target, beside the windows
// registered by id. The tests hang elements under the roots, aim those pointers at them, then
// remove a window, rebuild the roots or let the world go. They check that pointers into a
// destroyed subtree become null, that others stay, and that destruction reaches each attached
// window once.
TEST(interface_state, new_record_has_four_visible_empty_roots_and_a_hidden_tooltip) {
	gui_world w;
	auto& ui = w.s().ui_data;
	for(ui::container* r : {ui.units_root.get(), ui.rgo_icons_root.get(), ui.province_values_root.get(), ui.root.get()}) {
		ASSERT_NE(r, nullptr);
		EXPECT_TRUE(r->is_visible());
		EXPECT_TRUE(r->children.empty());
		EXPECT_EQ(r->parent, nullptr);
	}
	ASSERT_NE(ui.tooltip_window.get(), nullptr);
	EXPECT_FALSE(ui.tooltip_window->is_visible());
	EXPECT_EQ(ui.nation_picker_root.get(), nullptr);
	// element_pointers lists pointers to members, so the loop checks whatever pointer that list
	// holds without naming it.
	for(auto m : ui::state::element_pointers)
		EXPECT_EQ(ui.*m, nullptr);
	EXPECT_EQ(ui.paused_game_speed, 1);
}

TEST(interface_state, destroying_an_element_clears_pointers_into_its_subtree_only) {
	gui_world w;
	auto& ui = w.s().ui_data;
	auto window = ui::make_element_by_name<ui::window>(w.s(), "tree_window");
	auto other = ui::make_element_by_name<ui::window>(w.s(), "mini_window");
	ASSERT_TRUE(window && other);
	// The raw pointers are taken before the moves below, which leave both owning pointers empty.
	auto* win = window.get();
	auto* inner_icon = win->find_child_by_name(w.s(), "inner")->child_at(0);
	auto* close = win->find_child_by_name(w.s(), "close");
	auto* kept = other.get();
	ui.root->add_child_to_front(std::move(window));
	ui.root->add_child_to_front(std::move(other));

	// Three pointers aim at different depths of the window to be destroyed: a grandchild, the
	// window itself and a child. The tooltip pointer and the rank_legend entry aim at the other
	// window and must survive.
	ui.under_mouse = inner_icon;
	ui.drag_target = win;
	ui.edit_target = close;
	ui.last_tooltip_element = kept;
	test_support::plant_window(w.s(), ui::window_id::production, win);
	test_support::plant_window(w.s(), ui::window_id::rank_legend, kept);
	ui::remove_and_destroy(w.s(), *ui.root, win);

	EXPECT_EQ(ui.root->children.size(), 1u);
	EXPECT_EQ(ui.under_mouse, nullptr);
	EXPECT_EQ(ui.drag_target, nullptr);
	EXPECT_EQ(ui.edit_target, nullptr);
	EXPECT_EQ(ui::window_of(w.s(), ui::window_id::production), nullptr);
	EXPECT_EQ(ui.last_tooltip_element, kept);
	EXPECT_EQ(ui::window_of(w.s(), ui::window_id::rank_legend), kept);
	// Not a child of the root: nothing happens.
	ui::remove_and_destroy(w.s(), *ui.root, win);
	EXPECT_EQ(ui.root->children.size(), 1u);
}

// The count is shared by all instances, so a test sets it to zero before it makes any.
struct counted_window : ui::window {
	static inline int destroyed = 0;
	~counted_window() override { ++destroyed; }
};

TEST(interface_state, destroying_the_state_destroys_each_attached_window_once) {
	counted_window::destroyed = 0;
	{
		gui_world w;
		auto& ui = w.s().ui_data;
		for(ui::container* r : {ui.units_root.get(), ui.rgo_icons_root.get(), ui.province_values_root.get(), ui.root.get()}) {
			auto outer = std::make_unique<counted_window>();
			outer->add_child_to_back(std::make_unique<counted_window>());
			// Left aimed at a nested child, so the state is torn down with a pointer still set.
			ui.under_mouse = outer->child_at(0);
			r->add_child_to_back(std::move(outer));
		}
		auto picker = std::make_unique<counted_window>();
		ui.nation_picker_root.reset(picker.release(), [](ui::element* e) { delete e; });
		ui.drag_target = ui.nation_picker_root.get();
	}
	// Four roots with an outer and an inner window each make 8, and the picker makes 9. A lower
	// count means a leak, a higher one a double destruction.
	EXPECT_EQ(counted_window::destroyed, 9);
}

TEST(interface_state, making_the_roots_again_replaces_them_without_dangling_pointers) {
	gui_world w;
	auto& ui = w.s().ui_data;
	ui.root->add_child_to_back(std::make_unique<ui::element>());
	ui.under_mouse = ui.root->child_at(0);
	// The tooltip window hangs under none of the roots but is covered too: a pointer to it must
	// also be null afterwards.
	ui.last_tooltip_element = ui.tooltip_window.get();
	ui::make_interface_roots(w.s());
	EXPECT_TRUE(ui.root->children.empty());
	EXPECT_EQ(ui.under_mouse, nullptr);
	EXPECT_EQ(ui.last_tooltip_element, nullptr);
}

} // namespace

} // namespace interface_state_test

// A child table's names must be unique, since the lookup makes the first row of a name: the check
// every table is given where it is defined. A row's child given settings gets each of them once made.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/framework/child_table.hpp"
#include "tests/gui/gui_world.hpp"

namespace child_table_test {

namespace {

struct some_window { };
using row = ui::child_row<some_window>;

constexpr row distinct[] = {{"close", nullptr}, {"close_button", nullptr}, {"clos", nullptr}, {"Close", nullptr}};
constexpr row repeated_next[] = {{"title", nullptr}, {"list", nullptr}, {"list", nullptr}};
constexpr row repeated_far[] = {{"bg", nullptr}, {"title", nullptr}, {"list", nullptr}, {"bg", nullptr}};
constexpr row alone[] = {{"bg", nullptr}};

// Decided at compile time, where the tables of the windows are checked.
static_assert(ui::child_names_unique(distinct));
static_assert(!ui::child_names_unique(repeated_far));

TEST(child_table, names_are_unique_only_when_no_two_rows_share_one) {
	// Names that share a start, or differ in case only, are different names.
	EXPECT_TRUE(ui::child_names_unique(distinct));
	EXPECT_TRUE(ui::child_names_unique(alone));
	EXPECT_FALSE(ui::child_names_unique(repeated_next));
	EXPECT_FALSE(ui::child_names_unique(repeated_far));
}

std::vector<std::string> made_log;
struct settings_window;
struct made_child : gui_test::probe_element {
	int32_t value = 0;
	settings_window* window = nullptr;
	made_child() : probe_element(&made_log, "child") { }
};
struct settings_window {
	made_child* kept = nullptr;
	ui::element* kept_as_element = nullptr;
};

bool logged(std::string const& what) {
	return std::find(made_log.begin(), made_log.end(), what) != made_log.end();
}

TEST(child_table, a_child_with_settings_gets_each_of_them_once_made) {
	gui_test::gui_world w;
	auto& s = w.s();
	ui::element_definition d{};
	d.position_x = 5;
	d.position_y = 7;
	d.size_x = 20;
	d.size_y = 10;
	d.type = uint8_t(ui::element_kind::window);
	auto const id = w.add_definition(d);
	settings_window window;
	made_log.clear();

	auto const made = ui::child_with<settings_window, made_child, ui::member_is<&made_child::value, 42>, ui::moved_by<3, -9>,
		ui::kept_in<&settings_window::kept>, ui::knows_window<&made_child::window>, ui::set_hidden>(window, s, id);
	ASSERT_NE(made, nullptr);
	auto const* child = static_cast<made_child const*>(made.get());
	EXPECT_EQ(child->value, 42);
	EXPECT_EQ(child->base_data.position_x, 8);
	EXPECT_EQ(child->base_data.position_y, -2);
	EXPECT_EQ(child->base_data.size_x, 20);
	EXPECT_EQ(window.kept, child);
	EXPECT_EQ(child->window, &window);
	EXPECT_FALSE(child->is_visible());
	EXPECT_TRUE(logged("child:hide")) << "set_hidden goes through set_visible";

	// Hidden by its flag alone: nothing is told, and a member of a base class keeps it.
	made_log.clear();
	auto const flagged = ui::child_with<settings_window, made_child, ui::flagged_hidden,
		ui::kept_in<&settings_window::kept_as_element>>(window, s, id);
	ASSERT_NE(flagged, nullptr);
	EXPECT_FALSE(flagged->is_visible());
	EXPECT_FALSE(logged("child:hide"));
	EXPECT_EQ(window.kept_as_element, flagged.get());
	EXPECT_EQ(window.kept, child);
}

TEST(child_table, a_child_without_a_definition_is_not_made_and_not_kept) {
	gui_test::gui_world w;
	settings_window window;
	auto const made = ui::child_with<settings_window, made_child, ui::kept_in<&settings_window::kept>,
		ui::member_is<&made_child::value, 1>>(window, w.s(), ui::element_definition_id{});
	EXPECT_EQ(made, nullptr);
	EXPECT_EQ(window.kept, nullptr);
}

} // namespace

} // namespace child_table_test

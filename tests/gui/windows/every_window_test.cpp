// Every window of the registry opened, every element of it hovered and every tooltip filled, on the
// fixture world and on the generated one: the game's state is the same afterwards. A window reads the
// game and changes it only by commands, which nothing here executes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "gui/elements/line_graph.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "network/save_stream.hpp"
#include "tests/support/drawn_picture.hpp"
#include "tests/support/generated_window_world.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/window_world.hpp"
#include "worldgen/worldgen.hpp"

namespace every_window_test {

namespace {

// The names the GUI files in the folders define, in lower case (the program finds a definition by
// its name with ASCII case ignored): those of the elements directly inside a guiTypes block (the
// ones a window is made from by its name), and those of every element.
struct defined_names {
	std::set<std::string> top_level;
	std::set<std::string> all;
};

std::string lower(std::string_view text) {
	std::string out(text);
	for(auto& c : out)
		c = char(std::tolower(static_cast<unsigned char>(c)));
	return out;
}

// The file's words, quoted texts and braces and equals signs, comments left out.
std::vector<std::string> tokens_of(std::string const& text) {
	std::vector<std::string> out;
	for(size_t i = 0; i < text.size();) {
		char const c = text[i];
		if(std::isspace(static_cast<unsigned char>(c))) {
			++i;
		} else if(c == '#') {
			i = text.find('\n', i);
			i = i == std::string::npos ? text.size() : i;
		} else if(c == '{' || c == '}' || c == '=') {
			out.emplace_back(1, c);
			++i;
		} else if(c == '"') {
			size_t const end = std::min(text.find('"', i + 1), text.size());
			out.push_back(text.substr(i + 1, end - i - 1));
			i = end + 1;
		} else {
			size_t j = i;
			while(j < text.size() && !std::isspace(static_cast<unsigned char>(text[j])) && text[j] != '{' && text[j] != '}'
				&& text[j] != '=' && text[j] != '#')
				++j;
			out.push_back(text.substr(i, j - i));
			i = j;
		}
	}
	return out;
}

defined_names names_defined_in(std::vector<std::filesystem::path> const& folders) {
	defined_names found;
	for(auto const& folder : folders) {
		std::error_code ec;
		for(auto const& entry : std::filesystem::directory_iterator(folder, ec)) {
			if(!entry.is_regular_file() || lower(entry.path().extension().string()) != ".gui")
				continue;
			std::ifstream in(entry.path(), std::ios::binary);
			std::string const text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
			auto const t = tokens_of(text);
			int depth = 0;
			for(size_t i = 0; i < t.size(); ++i) {
				if(t[i] == "{")
					++depth;
				else if(t[i] == "}")
					--depth;
				else if(lower(t[i]) == "name" && i + 2 < t.size() && t[i + 1] == "=") {
					auto const name = lower(t[i + 2]);
					found.all.insert(name);
					if(depth == 2) // guiTypes = { someType = { name = ...
						found.top_level.insert(name);
				}
			}
		}
	}
	return found;
}

// The rows whose window must open on the world in the folder: every row named after a definition
// that the world's GUI files or the program's own hold (any element's name for a row made from the
// last definition of its name). A row its parent makes, or one that names no definition, is left out.
std::vector<std::string_view> rows_defined_by(std::filesystem::path const& folder) {
	auto const names = names_defined_in({folder / "interface", folder / "assets",
		std::filesystem::path(ENGINE_TEST_ASSETS_DIR) / "interface"});
	std::vector<std::string_view> out;
	for(auto const& row : ui::window_rows()) {
		auto const name = lower(ui::definition_name_of(row));
		if(name.empty() || (row.flags & ui::window_made_by_parent) != 0)
			continue;
		auto const& among = (row.flags & ui::window_last_definition) != 0 ? names.all : names.top_level;
		if(among.contains(name))
			out.push_back(ui::definition_name_of(row));
	}
	return out;
}

// The names of the opened rows that rows_defined_by counts (those named after a definition and not
// made by their parent), in row order.
std::vector<std::string_view> counted(std::vector<ui::window_row const*> const& opened) {
	std::vector<std::string_view> out;
	for(auto const* row : opened)
		if(!ui::definition_name_of(*row).empty() && (row->flags & ui::window_made_by_parent) == 0)
			out.push_back(ui::definition_name_of(*row));
	return out;
}

// The names of one list missing from the other, for a failure's message.
std::string missing_from(std::vector<std::string_view> const& names, std::vector<std::string_view> const& from) {
	std::string out;
	for(auto n : names)
		if(std::find(from.begin(), from.end(), n) == from.end())
			out += " " + std::string(n);
	return out;
}

struct opened_windows {
	std::vector<std::string_view> names; // of the rows whose window opened, in row order
	std::vector<ui::window_row const*> rows; // the same rows
	int32_t elements = 0;
};

opened_windows open_every_window(test_support::window_world& w) {
	auto& s = w.s();
	auto const before = network::state_checksum(s);
	opened_windows opened;
	for(auto const& row : ui::window_rows()) {
		auto* window = w.open(row.id);
		if(!window)
			continue;
		opened.names.push_back(row.gui_name);
		opened.rows.push_back(&row);
		opened.elements += w.hover_subtree(*window);
		EXPECT_TRUE(network::state_checksum(s) == before) << "the game changed under " << row.gui_name;
	}
	return opened;
}

TEST(every_window, opened_hovered_and_its_tooltips_filled_leaves_the_game_unchanged) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto const opened = open_every_window(w);
	auto const expected = rows_defined_by(test_support::data_path("mini_world"));
	EXPECT_GE(expected.size(), 9u); // the fixture's console and the program's legends at least
	auto const rows = counted(opened.rows);
	EXPECT_EQ(rows, expected) << "not opened:" << missing_from(expected, rows) << "; opened besides:" << missing_from(rows, expected);
	EXPECT_GT(size_t(opened.elements), opened.names.size());
	RecordProperty("windows_opened", int(opened.names.size()));
	RecordProperty("elements_hovered", opened.elements);
}

TEST(every_window, the_generated_world_opens_the_same_windows) {
	test_support::generated_window_world world;
	ASSERT_TRUE(world.generated) << world.error;
	test_support::window_world fixture;
	auto& generated = world.world;
	ASSERT_TRUE(fixture);
	ASSERT_TRUE(generated);
	// The generated world carries the fixture's interface files: the same windows open in both.
	auto const there = open_every_window(generated);
	EXPECT_EQ(there.names, open_every_window(fixture).names);
	auto const rows = counted(there.rows);
	auto const expected = rows_defined_by(world.folder.path());
	EXPECT_EQ(rows, expected) << "not opened:" << missing_from(expected, rows) << "; opened besides:" << missing_from(rows, expected);
}

// The elements under e that draw one of the grey stand-in pictures, by their definitions' names: an
// invisible element draws nothing and a line chart only its lines.
void stand_ins_under(sys::state& s, ui::element& e, std::set<std::string>& found) {
	if(dynamic_cast<ui::invisible_element*>(&e) || dynamic_cast<ui::line_graph*>(&e))
		return;
	auto const path = test_support::picture_of(s, e).path;
	auto const file = path.substr(path.find_last_of("/\\") + 1);
	if(file == "tree_sized.tga" || file == "tree_strip.tga" || file == "dark_panel.dds")
		found.insert(lower(s.to_string_view(dcon::text_key(e.base_data.name))));
	for(int32_t i = 0; auto* child = e.child_at(i); ++i)
		stand_ins_under(s, *child, found);
}

// No element the generated world's windows draw shows a grey stand-in picture, the windows'
// children and their lists' rows included.
TEST(every_window, the_generated_worlds_windows_draw_no_stand_in) {
	test_support::generated_window_world world;
	ASSERT_TRUE(world.generated) << world.error;
	auto& w = world.world;
	ASSERT_TRUE(w);
	auto& s = w.s();
	std::set<std::string> found;
	int32_t windows = 0;
	for(auto const& row : ui::window_rows()) {
		if(auto* window = w.open(row.id)) {
			++windows;
			stand_ins_under(s, *window, found);
		}
	}
	EXPECT_GT(windows, 20);
	std::string names;
	for(auto const& n : found)
		names += " " + n;
	EXPECT_TRUE(found.empty()) << "stand-ins drawn by:" << names;
}

// The country windows over the generated full-size world, for its largest nation: each opens and
// every element of it is hovered with its tooltip; the diplomacy list holds every nation with land.
TEST(every_window, the_full_size_world_opens_the_country_windows) {
	test_support::temp_dir folder;
	std::string error;
	ASSERT_TRUE(worldgen::generate(worldgen::options{11, 1.0}, folder.path(), error)) << error;
	test_support::window_world w(folder.path());
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	ASSERT_GT(c.province_size(), 2000u);
	// The nation with the most provinces plays (ties by id).
	std::vector<dcon::nation_id> landed;
	dcon::nation_id player;
	for(auto n : c.nation_range()) {
		if(c.nation.owned_province_count[n] == 0)
			continue;
		landed.push_back(n);
		if(!player || c.nation.owned_province_count[n] > c.nation.owned_province_count[player])
			player = n;
	}
	ASSERT_TRUE(player);
	ASSERT_GT(landed.size(), 100u);
	s.local_player_nation = player;
	auto const before = network::state_checksum(s);
	ui::window_id const ids[] = {ui::window_id::diplomacy, ui::window_id::technology, ui::window_id::politics,
		ui::window_id::budget, ui::window_id::trade};
	int32_t hovered = 0;
	for(auto id : ids) {
		auto* window = w.open(id);
		ASSERT_NE(window, nullptr) << ui::row_of(id).gui_name;
		int32_t const elements = w.hover_subtree(*window);
		EXPECT_GT(elements, 10) << ui::row_of(id).gui_name;
		hovered += elements;
		if(auto* diplomacy = dynamic_cast<ui::diplomacy_window*>(window)) {
			ASSERT_NE(diplomacy->country_list, nullptr);
			auto listed = diplomacy->country_list->items;
			std::sort(listed.begin(), listed.end(), [](auto a, auto b) { return a.index() < b.index(); });
			EXPECT_EQ(listed, landed);
		}
		EXPECT_TRUE(network::state_checksum(s) == before) << "the game changed under " << ui::row_of(id).gui_name;
	}
	RecordProperty("elements_hovered", hovered);
}

} // namespace

} // namespace every_window_test

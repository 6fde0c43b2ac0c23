// Copies of the fixture world shaped as the large mods are: a total conversion with ideologies of its
// own (none named conservative, none that can reduce militancy), and a top bar whose tabs are laid
// out as a mod lays them out over a base game's sprites and fonts that are not installed.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_dir.hpp"

namespace test_support {

// Writes the whole file (replacing it).
inline void write_file(std::filesystem::path const& p, std::string const& text) {
	std::FILE* out = std::fopen(p.c_str(), "wb");
	ASSERT_NE(out, nullptr) << p;
	std::fwrite(text.data(), 1, text.size(), out);
	std::fclose(out);
}

// The fixture world copied to `into`/world.
inline std::filesystem::path copy_fixture_world(std::filesystem::path const& into) {
	auto const world = into / "world";
	std::filesystem::copy(data_path("mini_world"), world, std::filesystem::copy_options::recursive);
	return world;
}

// The ideology "conservative" is called "traditional" in every script, history and text file, and
// no ideology says that it can reduce militancy.
inline void rename_conservative_ideology(std::filesystem::path const& world) {
	std::regex const word("\\bconservative\\b");
	int renamed = 0;
	for(auto const& e : std::filesystem::recursive_directory_iterator(world)) {
		auto const ext = e.path().extension();
		if(!e.is_regular_file() || (ext != ".txt" && ext != ".csv"))
			continue;
		auto const text = read_file(e.path());
		auto edited = std::regex_replace(text, word, "traditional");
		if(e.path().filename() == "ideologies.txt") {
			auto const key = edited.find("can_reduce_militancy = yes");
			ASSERT_NE(key, std::string::npos) << "the fixture's conservative ideology lost its key";
			edited.erase(key, std::string_view("can_reduce_militancy = yes").size());
		}
		if(auto const name = edited.find("traditional;Conservative;"); name != std::string::npos)
			edited.replace(name, std::string_view("traditional;Conservative;").size(), "traditional;Traditional;");
		if(edited != text) {
			write_file(e.path(), edited);
			++renamed;
		}
	}
	EXPECT_GT(renamed, 10) << "the fixture names its conservative ideology in fewer files than it did";
}

// The top bar's eight tabs, in the order of the bar.
inline constexpr std::string_view mod_tab_names[] = {"topbarbutton_production", "topbarbutton_budget", "topbarbutton_tech",
	"topbarbutton_politics", "topbarbutton_pops", "topbarbutton_trade", "topbarbutton_diplomacy", "topbarbutton_military"};
inline constexpr std::string_view mod_tab_texts[] = {"topbar_tab_production", "topbar_tab_budget", "topbar_tab_tech",
	"topbar_tab_politics", "topbar_tab_pops", "topbar_tab_trade", "topbar_tab_diplomacy", "topbar_tab_military"};
inline constexpr int mod_tab_step = 127;
inline constexpr int mod_label_w = 124;
inline constexpr int mod_label_h = 32;
// How far down the bar's own pieces move to make room for the tabs.
inline constexpr int mod_bar_room = 40;

// One tab's pieces, in the bar's space: its button (16 x 16 once its missing sprite gives no size)
// and its icon (as much) at their places, its shadow and its label, each mod_label_w x mod_label_h.
struct mod_tab {
	int x0;
	int button_x, button_y;
	int icon_x, icon_y;
	int shadow_x, shadow_y;
	int label_x, label_y;
};

// Tab k begins at x0 = 127k: its button at (x0 + 7, 5) (the first at (6, 5)), its icon at (x0 + 5 to
// x0 + 7, 1), a shadow at (x0 + 28, 5) and the label at (x0 + 27, 4). With `label_after_icon` given,
// the label stands that many pixels right of the icon's end instead (the shadow one right and down).
inline mod_tab mod_tab_at(int k, int label_after_icon = -1) {
	int const x0 = mod_tab_step * k;
	mod_tab t{x0, k == 0 ? 6 : x0 + 7, 5, x0 + 5 + k % 3, 1, x0 + 28, 5, x0 + 27, 4};
	if(label_after_icon >= 0) {
		t.label_x = t.icon_x + 16 + label_after_icon;
		t.shadow_x = t.label_x + 1;
	}
	return t;
}

// The fixture's top bar with its tabs in the mod's shape above: buttons and icons with sprites that
// no sprite file defines, and labels in a font that does not exist (the program's fallback face).
inline void shape_tabs_as_the_mod(std::filesystem::path const& world, int label_after_icon = -1) {
	auto const gui = world / "interface" / "frontend.gui";
	std::string text = read_file(gui);
	auto const bar = text.find("\twindowType = {\n\t\tname = \"topbar\"\n");
	auto const bar_end = bar == std::string::npos ? bar : text.find("\n\t}\n", bar);
	ASSERT_NE(bar_end, std::string::npos) << "the fixture's top bar changed shape";
	std::string const block = text.substr(bar, bar_end - bar);
	ASSERT_NE(block.find("name = \"topbarbutton_production\""), std::string::npos);
	// Line by line: the tabs' blocks go; the other pieces move down, the bar's background grows.
	std::regex const opens("\t\t\\w+ = \\{");
	std::regex const place("position = \\{ x = (-?\\d+) y = (-?\\d+) \\}");
	std::string kept;
	std::string piece;
	bool in_piece = false;
	for(size_t at = 0; at < block.size();) {
		auto end = block.find('\n', at);
		end = end == std::string::npos ? block.size() : end + 1;
		std::string const line = block.substr(at, end - at);
		at = end;
		std::string const bare = line.back() == '\n' ? line.substr(0, line.size() - 1) : line;
		if(!in_piece && std::regex_match(bare, opens)) {
			in_piece = true;
			piece = line;
			continue;
		}
		if(!in_piece) {
			kept += line;
			continue;
		}
		piece += line;
		if(bare != "\t\t}")
			continue;
		in_piece = false;
		if(piece.find("name = \"topbarbutton_") != std::string::npos) {
			if(piece.find("\"topbarbutton_production\"") != std::string::npos)
				kept += "@TABS@";
			continue;
		}
		std::smatch m;
		if(piece.find("name = \"topbar_bg\"") != std::string::npos)
			piece = std::regex_replace(piece, std::regex("size = \\{ x = (\\d+) y = 82 \\}"), "size = { x = $1 y = 122 }");
		else if(std::regex_search(piece, m, place))
			piece.replace(size_t(m.position(0)), size_t(m.length(0)),
				"position = { x = " + m[1].str() + " y = " + std::to_string(std::stoi(m[2].str()) + mod_bar_room) + " }");
		kept += piece;
	}
	kept = std::regex_replace(kept, std::regex("(name = \"topbar\"\n\t\tposition = \\{ x = 0 y = 0 \\}\n\t\tsize = \\{ x = \\d+) y = 82 \\}"),
		"$1 y = 122 }");
	auto position = [](int x, int y) { return "position = { x = " + std::to_string(x) + " y = " + std::to_string(y) + " }"; };
	auto text_box = [&](std::string const& name, int x, int y, std::string_view font, std::string_view key) {
		return "\t\tinstantTextBoxType = {\n\t\t\tname = \"" + name + "\"\n\t\t\t" + position(x, y) + "\n\t\t\tfont = \"" +
			std::string(font) + "\"\n\t\t\ttext = \"" + std::string(key) + "\"\n\t\t\tmaxWidth = " + std::to_string(mod_label_w) +
			"\n\t\t\tmaxHeight = " + std::to_string(mod_label_h) + "\n\t\t\tfixedsize = yes\n\t\t\tformat = left\n\t\t}\n";
	};
	std::string tabs;
	for(int k = 0; k < 8; ++k) {
		auto const t = mod_tab_at(k, label_after_icon);
		std::string const name(mod_tab_names[k]);
		tabs += "\t\tguiButtonType = {\n\t\t\tname = \"" + name + "\"\n\t\t\tspriteType = \"GFX_topbar_tab_quad_missing\"\n\t\t\t" +
			position(t.button_x, t.button_y) + "\n\t\t}\n";
		tabs += "\t\ticonType = {\n\t\t\tname = \"" + name + "_icon\"\n\t\t\tspriteType = \"GFX_topbar_tab_icon_missing\"\n\t\t\t" +
			position(t.icon_x, t.icon_y) + "\n\t\t}\n";
		tabs += text_box(name + "_shadow", t.shadow_x, t.shadow_y, "vic_18_black_missing", mod_tab_texts[k]);
		tabs += text_box(name + "_label", t.label_x, t.label_y, "vic_18_missing", mod_tab_texts[k]);
	}
	auto const slot = kept.find("@TABS@");
	ASSERT_NE(slot, std::string::npos);
	kept.replace(slot, 6, tabs);
	text.replace(bar, bar_end - bar, kept);
	write_file(gui, text);
}

// Windows that a mod finds in its base game's interface files: the budget, technology, population
// and military windows, the event window, the outliner, the generic popup and the declare-war dialog.
inline std::vector<std::string> base_game_window_names() {
	return {"country_budget", "country_technology", "country_pop", "country_military", "event_country_window", "outliner",
		"defaultpopup", "declarewardialog"};
}

// The top-level definitions of these names leave the world's interface files (a mod whose windows
// are in its base game's files, which are not installed).
inline void delete_top_level_definitions(std::filesystem::path const& world, std::vector<std::string> const& names) {
	std::vector<std::string> left = names;
	for(auto const& e : std::filesystem::directory_iterator(world / "interface")) {
		if(e.path().extension() != ".gui")
			continue;
		auto text = read_file(e.path());
		bool changed = false;
		for(auto it = left.begin(); it != left.end();) {
			auto const named = text.find("\n\t\tname = \"" + *it + "\"\n");
			auto const start = named == std::string::npos ? named : text.rfind("\n\t", named - 1);
			auto const end = start == std::string::npos ? start : text.find("\n\t}\n", named);
			// A top-level block: its opening line is one tab deep.
			if(end == std::string::npos || text.compare(start, 3, "\n\t\t") == 0) {
				++it;
				continue;
			}
			text.erase(start, end + 3 - start);
			changed = true;
			it = left.erase(it);
		}
		if(changed)
			write_file(e.path(), text);
	}
	EXPECT_TRUE(left.empty()) << "not among the world's top-level definitions: " << (left.empty() ? "" : left.front());
}

// While it lives, the program's assets are a copy of the build's without the interface of its own
// worlds (BRAMO_ASSETS_DIR points at it): a world whose files lack a window finds no stand-in.
class assets_without_world_interface {
public:
	assets_without_world_interface() {
		char const* was = std::getenv("BRAMO_ASSETS_DIR");
		previous = was ? was : "";
		for(auto const& e : std::filesystem::directory_iterator(ENGINE_TEST_ASSETS_DIR))
			if(e.path().filename() != "world_interface")
				std::filesystem::copy(e.path(), copy.path() / e.path().filename(), std::filesystem::copy_options::recursive);
		::setenv("BRAMO_ASSETS_DIR", copy.path().c_str(), 1);
	}
	~assets_without_world_interface() {
		if(previous.empty())
			::unsetenv("BRAMO_ASSETS_DIR");
		else
			::setenv("BRAMO_ASSETS_DIR", previous.c_str(), 1);
	}
	std::filesystem::path const& path() const {
		return copy.path();
	}
	assets_without_world_interface(assets_without_world_interface const&) = delete;
	assets_without_world_interface& operator=(assets_without_world_interface const&) = delete;

private:
	temp_dir copy;
	std::string previous;
};

} // namespace test_support

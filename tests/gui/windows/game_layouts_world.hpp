// A copy of the fixture world with interface files laid out as a game's own are (tests/data/
// game_layouts/), for the tests of windows built from such files.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/frame/ingame_root.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/window_world.hpp"
#include "text/locales.hpp"

namespace game_layouts_test {

// A copy of the fixture world with some of its interface text replaced, the given fixture files added
// to its interface folder and other files written, opened as the windows see it, with the in-game
// interface built.
struct layout_world {
	test_support::temp_dir folder;
	std::unique_ptr<test_support::window_world> world;

	// `replaced`: per interface file, a text and what replaces its first occurrence; `added`: fixture
	// files copied into the interface folder; `written`: files (a path in the world, the bytes).
	layout_world(std::vector<std::pair<std::string, std::pair<std::string, std::string>>> const& replaced,
		std::vector<std::string> const& added, std::vector<std::pair<std::string, std::string>> const& written = {}) {
		auto const target = folder.path() / "mini_world";
		std::filesystem::copy(test_support::data_path("mini_world"), target, std::filesystem::copy_options::recursive);
		for(auto const& [file, bytes] : written) {
			std::filesystem::create_directories((target / file).parent_path());
			std::ofstream(target / file, std::ios::binary) << bytes;
		}
		for(auto const& [file, change] : replaced) {
			auto const path = target / "interface" / file;
			auto text = test_support::read_file(path);
			auto const at = text.find(change.first);
			if(at == std::string::npos)
				return; // the fixture changed: the world stays unbuilt and the test fails
			text.replace(at, change.first.size(), change.second);
			std::ofstream(path, std::ios::binary) << text;
		}
		for(auto const& name : added)
			std::filesystem::copy_file(test_support::data_path("game_layouts") / name, target / "interface" / name,
				std::filesystem::copy_options::overwrite_existing);
		world = std::make_unique<test_support::window_world>(target);
		if(!*world)
			return;
		ui::build_ingame_ui(world->s());
	}
	explicit operator bool() const noexcept {
		return world && *world;
	}
	sys::state& s() {
		return world->s();
	}
};

} // namespace game_layouts_test

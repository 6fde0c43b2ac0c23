// A game folder's world built and loaded as the program's start builds and loads it, for tests linked
// with the engine: the one start every test of a loaded world shares.
#pragma once

#include <filesystem>
#include <memory>

#include "core/make_state.hpp"
#include "core/state.hpp"
#include "engine/startup.hpp"
#include "tests/support/temp_dir.hpp"

namespace test_support {

// The scenario file loaded from inside the game folder (the fixture world unless another is given),
// as engine::load_world loads it with the program's assets of the build tree: the scenario, the
// settings, the locale's texts (the world's own found through its relative roots) and the index of
// the interface's definitions. Null when it cannot be loaded or the assets are not found.
inline std::unique_ptr<sys::state> load_scenario_file(native_string const& scenario_file,
	std::filesystem::path const& folder = data_path("mini_world")) {
	in_folder const here(folder);
	auto s = sys::make_state();
	if(!engine::load_world(*s, ENGINE_TEST_ASSETS_DIR, scenario_file))
		return nullptr;
	return s;
}

struct loaded_world {
	engine::problem_report report;
	engine::build_result built;
	std::unique_ptr<sys::state> state; // null when no scenario file was built or it did not load
};

// The game folder's scenario built as the program builds it (every bookmark, its problems in the
// report), then loaded by load_scenario_file.
inline loaded_world load_world(std::filesystem::path const& folder = data_path("mini_world")) {
	loaded_world w;
	{
		in_folder const here(folder);
		w.built = engine::build_scenarios(engine::build_mod_path({}), false, w.report);
	}
	w.state = load_scenario_file(w.built.scenario_file, folder);
	return w;
}

} // namespace test_support

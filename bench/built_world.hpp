// The generated full-size world built into a state as the game builds a scenario: the folder is
// generated once per benchmark program and removed at its end; each build reads it afresh.
#pragma once
#include <cstdlib>
#include "core/make_state.hpp"
#include <filesystem>
#include <memory>
#include <string>

#include "bench/generated_world.hpp"
#include "core/state.hpp"
#include "scenario/refresh.hpp"
#include "scenario/build_scenario.hpp"
#include "core/settings/user_settings.hpp"
#include "platform/file_system.hpp"

namespace bench {

// A generated world's folder, removed with the object.
struct generated_folder {
	std::filesystem::path path;
	explicit generated_folder(std::string const& prefix, double scale = 1.0) : path(generate_world(prefix, scale)) { }
	~generated_folder() {
		std::error_code ec;
		std::filesystem::remove_all(path, ec);
	}
	generated_folder(generated_folder const&) = delete;
	generated_folder& operator=(generated_folder const&) = delete;
};

// The scenario of the folder from 1836-01-01 with its unsaved data filled in, a fixed seed and no
// autosaves; the program stops if the build fails. With an assets folder, the program's own
// interface files are read too, as the program's build reads them.
inline std::unique_ptr<sys::state> build_world(std::filesystem::path const& folder, char const* assets = nullptr) {
	std::filesystem::current_path(folder);
	auto state = sys::make_state();
	if(!state->file_roots.add_root("."))
		std::abort();
	if(assets && !state->file_roots.set_assets_folder(assets))
		std::abort();
	parsers::error_handler err;
	sys::build_scenario(*state, err, sys::year_month_day{ 1836, 1, 1 });
	if(err.fatal)
		std::abort();
	sys::fill_unsaved_data(*state);
	state->game_seed = 0x5EEDu;
	state->user_settings.autosaves = 0;
	return state;
}

} // namespace bench

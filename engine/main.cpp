// The program's entry point: the crash handler, the game folder, then the start-up and the run.
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "engine/startup.hpp"
#include "platform/crash_handler.hpp"
#include "platform/termination.hpp"

#ifndef ENGINE_FIXTURE_WORLD
#define ENGINE_FIXTURE_WORLD ""
#endif

namespace {

// A game folder holds "common", found as the content file system finds names: as written, else
// with ASCII letter case ignored.
bool is_game_folder() {
	std::error_code ec;
	if(std::filesystem::is_directory("common", ec))
		return true;
	for(auto const& entry : std::filesystem::directory_iterator(".", ec)) {
		auto const name = entry.path().filename().string();
		if(name.size() == 6 && entry.is_directory(ec)) {
			bool same = true;
			for(size_t i = 0; i < 6; ++i)
				same = same && (name[i] | 0x20) == "common"[i];
			if(same)
				return true;
		}
	}
	return false;
}

// The engine is started with the game folder as its working folder; without game data there,
// it plays the fixture world that comes with the sources.
bool enter_game_folder() {
	if(is_game_folder())
		return true;
	std::error_code ec;
	if(std::string_view(ENGINE_FIXTURE_WORLD).empty() || !std::filesystem::is_directory(ENGINE_FIXTURE_WORLD, ec))
		return false;
	std::filesystem::current_path(ENGINE_FIXTURE_WORLD, ec);
	if(ec)
		return false;
	std::printf("No game data in the working folder: using the fixture world %s\n", ENGINE_FIXTURE_WORLD);
	return true;
}

} // namespace

int main(int argc, char** argv) {
	sys::set_up_crash_handling();
	sys::install_termination_handler();
	if(!enter_game_folder()) {
		std::fputs("No game data found: start the engine from a game folder (one that holds common/).\n", stderr);
		return 1;
	}
	return engine::run(argc, argv);
}

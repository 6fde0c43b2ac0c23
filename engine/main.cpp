// The program's entry point: finds the game data, reads what the engine can read so far and reports it.
#include "core/state.hpp"
#include "parsing/definitions/bookmarks.hpp"
#include "parsing/text/error_handler.hpp"
#include "parsing/text/lexer.hpp"
#include "platform/assertion.hpp"
#include "platform/file_system.hpp"

#include <cstdio>
#include <filesystem>
#include <vector>

#ifndef ENGINE_FIXTURE_WORLD
#define ENGINE_FIXTURE_WORLD ""
#endif

namespace {

// The engine is started with the game folder as its working folder; without game data there,
// it plays the fixture world that comes with the sources.
bool enter_game_folder() {
	std::error_code ec;
	if(std::filesystem::exists("common", ec))
		return true;
	if(std::string_view(ENGINE_FIXTURE_WORLD).empty() || !std::filesystem::is_directory(ENGINE_FIXTURE_WORLD, ec))
		return false;
	std::filesystem::current_path(ENGINE_FIXTURE_WORLD, ec);
	if(ec)
		return false;
	std::printf("No game data in the working folder: using the fixture world %s\n", ENGINE_FIXTURE_WORLD);
	return true;
}

} // namespace

int main(int, char**) {
	std::puts("Sorvelin Engine");
	if(!enter_game_folder()) {
		std::fputs("No game data found: start the engine from a game folder (one that holds common/).\n", stderr);
		return 1;
	}

	sys::state& state = sys::game_state;
	[[maybe_unused]] bool const game_root = state.file_roots.add_root(".");
	ENGINE_ASSERT(game_root, "the game folder is always a valid root");

	parsers::error_handler err;
	std::vector<parsers::bookmark_definition> bookmarks;
	auto common = fs::subfolder(fs::root_folder(state.file_roots), "common");
	if(auto f = fs::open_file(common, "bookmarks.txt")) {
		err.file_name = "bookmarks.txt";
		auto bytes = f->contents();
		parsers::token_generator gen(bytes.data, bytes.data + bytes.file_size);
		parsers::parse_bookmarks_file(gen, err, bookmarks);
	} else {
		err.file_not_opened("common/bookmarks.txt");
	}

	std::printf("Content roots: %s\n", state.file_roots.roots_to_text().c_str());
	for(auto& b : bookmarks)
		std::printf("Bookmark %s: %04d-%02d-%02d\n", b.name.c_str(), int(b.date.year), int(b.date.month), int(b.date.day));
	if(!err.errors().empty() || !err.warnings().empty())
		std::printf("Problems:\n%s%s", err.errors().c_str(), err.warnings().c_str());

	std::puts("Building scenarios from game data is not implemented yet; nothing more to run.");
	return err.errors().empty() ? 0 : 1;
}

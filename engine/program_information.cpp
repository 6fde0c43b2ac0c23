// The answers to "--help" and "--version".
#include "engine/program_information.hpp"

#include <cstdio>
#include <string_view>

#include "engine/version.hpp"
#include "platform/file_system.hpp"

namespace engine {

// Answers a request for information from the command line: the argument scan picks one of two text
// builders, prints the finished text and turns the outcome into an exit code for main.
std::string_view help_text() noexcept {
	return "usage: bramo [option]...\n"
		"Started in a game data folder (one holding common/), plays that game; started anywhere else, plays\n"
		"the generated world (written once into the user data folder).\n"
		"\n"
		"  -mod <file>          add the mod described by mod/<file>\n"
		"  -scenario <file>     load a scenario file from the scenarios folder instead of building one\n"
		"  -headless            run without a window, every nation played by the computer, until stopped\n"
		"  -speed <n>           game speed (1 to 5; 6, the default headless, as fast as possible)\n"
		"  -repeat              headless: load the scenario again after each game over\n"
		"  -validate            after building, print every bookmark's problems and exit\n"
		"  -host                serve a multiplayer game on TCP port 1984 (or $BRAMO_PORT)\n"
		"  -join [address]      play in the game of the host at the address (default 127.0.0.1)\n"
		"  -name <n>            the nickname in a multiplayer game (8 bytes at most)\n"
		"  -password <p>        the lobby password (or $BRAMO_PASSWORD)\n"
		"  -v4, -v6             multiplayer over IPv4 (the default) or IPv6\n"
		"  --help               print this and exit\n"
		"  --version            print the version, the commit and the assets folder, and exit\n";
}

std::string version_text() {
	auto const assets = fs::find_program_assets_folder({});
	// An empty folder name means no assets were found; that is printed as a hint and does not
	// change the exit code.
	return std::string("bramo ") + program_version + " (commit " + program_commit + ")\nassets: " +
		(assets.empty() ? std::string("none found (set BRAMO_ASSETS_DIR)") : assets) + "\n";
}

int answer_information_request(int argc, char** argv) {
	// Starts at 1 to pass over the program name; "-headless --version" matches at i = 2.
	for(int i = 1; i < argc; ++i) {
		std::string_view const a = argv[i];
		if(a == "--help" || a == "--version") {
			// The copy gives both branches one type and the terminating null that fputs needs,
			// which a string_view does not promise.
			auto const text = a == "--help" ? std::string(help_text()) : version_text();
			std::fputs(text.c_str(), stdout);
			// Flushing here brings out a failure to write buffered text, such as a full disk, as
			// exit code 1.
			return std::fflush(stdout) == 0 ? 0 : 1;
		}
	}
	// Negative, because main ends the program on 0 or above.
	return -1;
}

} // namespace engine

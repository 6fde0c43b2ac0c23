// worldgen <folder> [-seed N] [-scale X] [-mod-shaped-pops]: writes a generated game data folder into
// <folder>.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "worldgen/worldgen.hpp"

namespace {

// Returns 2 so that main can end with it directly on bad arguments; a failed generation exits with
// 1 instead.
int usage() {
	std::fputs("usage: worldgen <folder> [-seed N] [-scale X] [-mod-shaped-pops]   (X in (0, 1], 1 is the full size)\n",
		stderr);
	return 2;
}

} // namespace

int main(int argc, char** argv) {
	worldgen::options o;
	std::string folder;
	for(int i = 1; i < argc; ++i) {
		std::string_view const a = argv[i];
		// An option given last, without its value, falls through to the usage branch.
		if((a == "-seed" || a == "-scale") && i + 1 < argc) {
			char* end = nullptr;
			char const* v = argv[++i];
			if(a == "-seed")
				o.seed = std::strtoull(v, &end, 10);
			else
				o.scale = std::strtod(v, &end);
			// Rejects a value with no number or with trailing text, such as "5x".
			if(end == v || *end != '\0')
				return usage();
		} else if(a == "-mod-shaped-pops") {
			o.mod_shaped_pops = true;
		} else if(!a.empty() && a[0] != '-' && folder.empty()) {
			folder = a;
		} else {
			return usage();
		}
	}
	// Written as a negated range so that "nan", which strtod accepts, fails too.
	if(folder.empty() || !(o.scale > 0.0 && o.scale <= 1.0))
		return usage();
	std::string error;
	if(!worldgen::generate(o, folder, error)) {
		std::fprintf(stderr, "worldgen: %s\n", error.c_str());
		return 1;
	}
	return 0;
}

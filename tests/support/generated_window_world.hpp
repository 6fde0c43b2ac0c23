// A window world over a world the generator writes into a folder of its own: seed 7 at a quarter of
// the full size, what the window tests of the generated interface play on.
#pragma once
#include <string>

#include "tests/support/temp_dir.hpp"
#include "tests/support/window_world.hpp"
#include "worldgen/worldgen.hpp"

namespace test_support {

struct generated_window_world {
	temp_dir folder;
	std::string error; // the generator's, when it wrote nothing
	bool generated = worldgen::generate(worldgen::options{7, 0.25}, folder.path(), error);
	window_world world{folder.path()};
};

} // namespace test_support

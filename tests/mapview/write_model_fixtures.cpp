// Writes the fixture world's model files (gfx/anims/cube.xac and cube_idle.xsm) from the test
// writer into the folder given: `write_model_fixtures assets/world_interface/gfx/anims`.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/mapview/model_file_writer.hpp"

namespace {

bool put(std::filesystem::path const& p, model_files::bytes const& b) {
	std::ofstream out(p, std::ios::binary | std::ios::trunc);
	out.write(reinterpret_cast<char const*>(b.data()), std::streamsize(b.size()));
	return bool(out);
}

} // namespace

int main(int argc, char** argv) {
	if(argc != 2) {
		std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
		return 2;
	}
	std::filesystem::path const folder(argv[1]);
	std::filesystem::create_directories(folder);
	if(!put(folder / "cube.xac", model_files::cube_xac()) || !put(folder / "cube_idle.xsm", model_files::cube_idle_xsm())) {
		std::fprintf(stderr, "could not write into %s\n", argv[1]);
		return 1;
	}
	return 0;
}

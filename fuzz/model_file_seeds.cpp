// Writes seeds for the model file fuzz target: the test writer's valid actor and motion files, each
// behind the selector byte of the reader it is for, and the cube with its motion for both readers.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/mapview/model_file_writer.hpp"

namespace {

bool put(std::filesystem::path const& p, uint8_t selector, std::vector<uint8_t> const& a, std::vector<uint8_t> const* b = nullptr) {
	std::vector<uint8_t> out{ selector };
	if(b) {
		uint32_t const length = uint32_t(a.size());
		out.insert(out.end(), reinterpret_cast<uint8_t const*>(&length), reinterpret_cast<uint8_t const*>(&length) + 4);
	}
	out.insert(out.end(), a.begin(), a.end());
	if(b)
		out.insert(out.end(), b->begin(), b->end());
	std::ofstream f(p, std::ios::binary | std::ios::trunc);
	f.write(reinterpret_cast<char const*>(out.data()), std::streamsize(out.size()));
	return bool(f);
}

} // namespace

int main(int argc, char** argv) {
	if(argc != 2) {
		std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
		return 2;
	}
	std::filesystem::path const folder(argv[1]);
	std::filesystem::create_directories(folder);
	using namespace model_files;
	auto const cube = cube_xac();
	auto const quad = skinned_quad_xac();
	auto const turn = root_turn_xsm(false);
	auto const turn_compressed = root_turn_xsm(true);
	bool ok = put(folder / "cube.bin", 0, cube) && put(folder / "skinned_quad.bin", 0, quad) && put(folder / "root_turn.bin", 1, turn)
		&& put(folder / "root_turn_compressed.bin", 1, turn_compressed) && put(folder / "quad_with_turn.bin", 2, quad, &turn)
		&& put(folder / "cube_with_turn.bin", 2, cube, &turn_compressed);
	if(!ok) {
		std::fprintf(stderr, "could not write the model file seeds into %s\n", argv[1]);
		return 1;
	}
	return 0;
}

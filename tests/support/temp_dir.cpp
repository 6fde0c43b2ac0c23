// Temporary folders and fixture paths for tests.
#include "tests/support/temp_dir.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "platform/assertion.hpp"

namespace test_support {

temp_dir::temp_dir() {
	std::string pattern = (std::filesystem::temp_directory_path() / "engine_test_XXXXXX").string();
	// mkdtemp overwrites the six X's in place, so it needs the string's own writable buffer; the
	// pointer it returns is into that buffer, and root takes a copy before the string goes.
	char* made = mkdtemp(pattern.data());
	ENGINE_ASSERT(made, "cannot make a temporary folder");
	root = made;
}

temp_dir::~temp_dir() {
	// With an error code a failed removal doesn't throw, which in a destructor would end the test
	// program.
	std::error_code ec;
	std::filesystem::remove_all(root, ec);
}

temp_home::temp_home() {
	// The member dir is built before this body runs, so its path exists; the 1 replaces values
	// already set.
	setenv("HOME", dir.path().c_str(), 1);
	setenv("XDG_DATA_HOME", (dir.path() / "data").c_str(), 1);
	setenv("XDG_DOCUMENTS_DIR", (dir.path() / "docs").c_str(), 1);
}

std::filesystem::path temp_dir::write(std::string_view relative, std::string_view contents) const {
	auto p = root / std::filesystem::path(relative);
	std::filesystem::create_directories(p.parent_path());
	std::ofstream out(p, std::ios::binary | std::ios::trunc);
	out.write(contents.data(), std::streamsize(contents.size()));
	return p;
}

std::filesystem::path data_path(std::string_view relative) {
	// The fixture world is the build's assembly of tests/data/mini_world and the program's interface files.
	constexpr std::string_view fixture = "mini_world";
	// The slash keeps names such as "mini_world2" out. "mini_world/gfx" leaves "/gfx", whose
	// leading slash relative_path drops, as joining an absolute path would discard the fixture's
	// folder.
	if(relative == fixture || relative.starts_with("mini_world/"))
		return std::filesystem::path(ENGINE_FIXTURE_WORLD) / std::filesystem::path(relative.substr(fixture.size())).relative_path();
	return std::filesystem::path(ENGINE_TEST_DATA_DIR) / std::filesystem::path(relative);
}

std::string read_file(std::filesystem::path const& p) {
	std::ifstream in(p, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace test_support

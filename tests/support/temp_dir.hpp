// A temporary folder for one test, removed with everything in it when the test ends.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace test_support {

class temp_dir {
public:
	temp_dir();
	~temp_dir();
	temp_dir(temp_dir const&) = delete;
	temp_dir& operator=(temp_dir const&) = delete;

	std::filesystem::path const& path() const { return root; }
	// Writes a file below the folder, creating the folders on its path.
	std::filesystem::path write(std::string_view relative, std::string_view contents) const;

private:
	std::filesystem::path root;
};

// A temporary home for one test: HOME, the data folder and the documents folder (saves, scenarios,
// dumps) all point into a fresh folder until the test ends.
struct temp_home {
	temp_dir dir;
	temp_home();
	std::filesystem::path scenarios() const { return dir.path() / "docs/Sorvelin Engine/scenarios"; }
	std::filesystem::path saves() const { return dir.path() / "docs/Sorvelin Engine/saved games"; }
};

// Path of a fixture below tests/data.
std::filesystem::path data_path(std::string_view relative);
// The whole file's bytes (empty when it cannot be read).
std::string read_file(std::filesystem::path const& p);

} // namespace test_support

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

// The working folder is `folder` (a game folder: content root ".") while it lives.
class in_folder {
public:
	explicit in_folder(std::filesystem::path const& folder) : previous(std::filesystem::current_path()) {
		std::filesystem::current_path(folder);
	}
	~in_folder() {
		std::filesystem::current_path(previous);
	}
	in_folder(in_folder const&) = delete;
	in_folder& operator=(in_folder const&) = delete;

private:
	std::filesystem::path previous;
};

// A temporary home for one test: HOME, the data folder and the documents folder (saves, scenarios,
// dumps) all point into a fresh folder until the test ends.
struct temp_home {
	temp_dir dir;
	temp_home();
	std::filesystem::path scenarios() const { return dir.path() / "docs/Sorvelin Engine/scenarios"; }
	std::filesystem::path saves() const { return dir.path() / "docs/Sorvelin Engine/saved games"; }
};

// Path of a fixture below tests/data; "mini_world" and the paths below it are the fixture world as
// the build assembles it (tests/data/mini_world with the program's interface files).
std::filesystem::path data_path(std::string_view relative);
// The whole file's bytes (empty when it cannot be read).
std::string read_file(std::filesystem::path const& p);

} // namespace test_support

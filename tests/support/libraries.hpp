// The engine's libraries as the repository lists them once (libraries.txt at its top), for the tests
// that walk the library folders.
#pragma once

#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.hpp"

namespace test_support {

// The folder names of a list of libraries, bottom to top: one a line, # lines and blank lines left out.
inline std::vector<std::string> libraries_of(std::string const& list) {
	std::vector<std::string> out;
	std::istringstream lines(list);
	for(std::string line; std::getline(lines, line);) {
		while(!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
			line.pop_back();
		if(!line.empty() && line[0] != '#')
			out.push_back(line);
	}
	return out;
}

// The libraries of the repository at `root`, bottom to top.
inline std::vector<std::string> engine_libraries(std::filesystem::path const& root) {
	return libraries_of(read_file(root / "libraries.txt"));
}

} // namespace test_support

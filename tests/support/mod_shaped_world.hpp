// Copies of the fixture world shaped as the large mods are: a total conversion with ideologies of its
// own (none named conservative, none that can reduce militancy).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "tests/support/temp_dir.hpp"

namespace test_support {

// Writes the whole file (replacing it).
inline void write_file(std::filesystem::path const& p, std::string const& text) {
	std::FILE* out = std::fopen(p.c_str(), "wb");
	ASSERT_NE(out, nullptr) << p;
	std::fwrite(text.data(), 1, text.size(), out);
	std::fclose(out);
}

// The fixture world copied to `into`/world.
inline std::filesystem::path copy_fixture_world(std::filesystem::path const& into) {
	auto const world = into / "world";
	std::filesystem::copy(data_path("mini_world"), world, std::filesystem::copy_options::recursive);
	return world;
}

// The ideology "conservative" is called "traditional" in every script, history and text file, and
// no ideology says that it can reduce militancy.
inline void rename_conservative_ideology(std::filesystem::path const& world) {
	std::regex const word("\\bconservative\\b");
	int renamed = 0;
	for(auto const& e : std::filesystem::recursive_directory_iterator(world)) {
		auto const ext = e.path().extension();
		if(!e.is_regular_file() || (ext != ".txt" && ext != ".csv"))
			continue;
		auto const text = read_file(e.path());
		auto edited = std::regex_replace(text, word, "traditional");
		if(e.path().filename() == "ideologies.txt") {
			auto const key = edited.find("can_reduce_militancy = yes");
			ASSERT_NE(key, std::string::npos) << "the fixture's conservative ideology lost its key";
			edited.erase(key, std::string_view("can_reduce_militancy = yes").size());
		}
		if(auto const name = edited.find("traditional;Conservative;"); name != std::string::npos)
			edited.replace(name, std::string_view("traditional;Conservative;").size(), "traditional;Traditional;");
		if(edited != text) {
			write_file(e.path(), edited);
			++renamed;
		}
	}
	EXPECT_GT(renamed, 10) << "the fixture names its conservative ideology in fewer files than it did";
}

} // namespace test_support

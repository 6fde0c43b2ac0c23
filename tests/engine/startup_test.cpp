// The command line and the problem report.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/command_line.hpp"
#include "engine/startup.hpp"
#include "platform/file_system.hpp"
#include "tests/support/temp_dir.hpp"

namespace startup_test {

namespace {

engine::launch_options parse(std::vector<std::string> args, char const* env = nullptr) {
	std::vector<std::vector<char>> storage;
	storage.push_back({ 'b', 0 });
	for(auto& a : args)
		storage.emplace_back(a.c_str(), a.c_str() + a.size() + 1);
	std::vector<char*> argv;
	for(auto& s : storage)
		argv.push_back(s.data());
	return engine::parse_command_line(int(argv.size()), argv.data(), env);
}

TEST(command_line, options_and_their_values) {
	auto o = parse({ "-host", "-join" });
	EXPECT_EQ(o.network_mode, 1);
	EXPECT_EQ(o.host_address, "127.0.0.1");
	o = parse({ "-join", "10.0.0.1", "-host" });
	EXPECT_EQ(o.network_mode, 2);
	EXPECT_EQ(o.host_address, "10.0.0.1");
	o = parse({ "-HEADLESS", "-speed" });
	EXPECT_FALSE(o.headless);
	EXPECT_EQ(o.speed, 6);
	o = parse({ "-headless", "-speed", "3x", "-repeat", "-validate", "-v6" });
	EXPECT_TRUE(o.headless && o.repeat && o.validate);
	EXPECT_EQ(o.speed, 3);
	EXPECT_EQ(o.as_v6, 1);
	o = parse({ "-speed", "fast" });
	EXPECT_EQ(o.speed, 0);
	o = parse({ "-name", "abcdefghij" });
	EXPECT_EQ(std::memcmp(o.player_name.data(), "abcdefgh", 8), 0);
	// A name longer than its eight bytes ends before a character that would not fit whole.
	o = parse({ "-name", "abcdefg\xC3\xA9" });
	EXPECT_EQ(std::memcmp(o.player_name.data(), "abcdefg\0", 8), 0);
	o = parse({ "-name", "abcdef\xC3\xA9z" });
	EXPECT_EQ(std::memcmp(o.player_name.data(), "abcdef\xC3\xA9", 8), 0);
	o = parse({ "-scenario", "-headless", "-mod", "a.mod" });
	ASSERT_EQ(o.scenario_files.size(), 1u);
	EXPECT_EQ(o.scenario_files[0], "-headless");
	EXPECT_TRUE(o.headless); // the file name is looked at as an option too
	EXPECT_EQ(o.mod_files, std::vector<std::string>{ "a.mod" });
	EXPECT_FALSE(parse({}).any_argument);
}

// The port hook takes a plain decimal port and nothing else: a wrong value keeps 1984 rather than
// dialling some other port.
TEST(command_line, port_text) {
	struct row {
		char const* text;
		uint16_t port;
	};
	for(auto const& r : { row{ "41234", 41234 }, row{ "1", 1 }, row{ "65535", 65535 }, row{ "65536", 0 },
			 row{ "99999999999", 0 }, row{ "0", 0 }, row{ "", 0 }, row{ "-5", 0 }, row{ "+5", 0 }, row{ "12ab", 0 },
			 row{ " 80", 0 }, row{ "80 ", 0 } }) {
		EXPECT_EQ(engine::port_from_text(r.text), r.port) << '"' << r.text << '"';
	}
	EXPECT_EQ(engine::port_from_text(nullptr), 0);
}

TEST(command_line, password_from_environment_and_wiped) {
	auto o = parse({ "-headless" }, "secret");
	EXPECT_EQ(std::memcmp(o.password.data(), "secret\0", 7), 0);
	char prog[] = "b";
	char flag[] = "-password";
	char value[] = "0123456789abcdefXYZ";
	char* argv[] = { prog, flag, value };
	o = engine::parse_command_line(3, argv, "secret");
	EXPECT_EQ(std::memcmp(o.password.data(), "0123456789abcdef", 16), 0);
	EXPECT_EQ(value[0], 0);
	EXPECT_EQ(value[18], 0);
}

parsers::error_handler collector(std::string_view errors, std::string_view warnings) {
	parsers::error_handler e;
	if(!errors.empty())
		e.error_at_line({ errors }, 1);
	if(!warnings.empty())
		e.warning_at_line({ warnings }, 1);
	return e;
}

TEST(problem_report, keeps_every_bookmark_and_drops_repeats_of_earlier_ones) {
	engine::problem_report r;
	auto first = collector("a ", "");
	first.error_at_line({ "a " }, 1); // repeated within one bookmark: kept
	r.append(first);
	r.append(collector("a ", "w "));
	r.append(collector("b ", ""));
	EXPECT_EQ(r.errors(), "a 1 of file \na 1 of file \nb 1 of file \n");
	EXPECT_EQ(r.warnings(), "w 1 of file \n");
	EXPECT_EQ(engine::validate_exit_code(r), 1);
	EXPECT_EQ(engine::report_text(r),
		"You can still play the mod, but it might be unstable\r\nThe following problems were encountered while "
		"creating the scenario:\r\n\r\nErrors:\r\na 1 of file \na 1 of file \nb 1 of file \n\r\n\r\nWarnings:\r\nw 1 of file \n");
	engine::problem_report warnings_only;
	warnings_only.append(collector("", "w "));
	EXPECT_EQ(engine::validate_exit_code(warnings_only), 0);
	// Warnings alone: no word of instability over an empty list of errors.
	EXPECT_EQ(engine::report_text(warnings_only),
		"The following problems were encountered while creating the scenario:\r\n\r\nWarnings:\r\nw 1 of file \n");
	EXPECT_EQ(engine::report_text(engine::problem_report{}), "");
}

} // namespace

namespace {

// The mod files of a game folder, read from inside it as the program does.
struct mod_folder_result {
	std::vector<sys::mod_descriptor> mods;
	parsers::error_handler err;
};
mod_folder_result read_mods(test_support::temp_dir const& game, std::vector<std::string> const& names) {
	mod_folder_result r;
	auto const cwd = std::filesystem::current_path();
	std::filesystem::current_path(game.path());
	r.mods = engine::read_mod_files(names, r.err);
	std::filesystem::current_path(cwd);
	return r;
}

TEST(read_mod_files, a_missing_folder_or_a_refused_replaced_folder_is_reported) {
	test_support::temp_dir game;
	game.write("mod/Here/common/defines.lua", "");
	game.write("mod/here.mod", "name = Here\npath = mod/here\n");
	game.write("mod/nowhere.mod", "name = Nowhere\npath = \"mod/nowhere\"\n");
	game.write("mod/partial.mod", "path = mod/here\nreplace_path = ../up\nreplace_path = map\nreplace_path = /etc\n");
	game.write("mod/pathless.mod", "name = Pathless\n");
	auto const r = read_mods(game, { "here.mod", "nowhere.mod", "partial.mod", "pathless.mod" });
	EXPECT_EQ(r.err.errors(),
		"Mod folder mod/nowhere does not exist, so the mod is not loaded\n"
		"Mod file mod/partial.mod names the replaced folder ../up outside the game folder, so that folder is not replaced\n"
		"Mod file mod/partial.mod names the replaced folder /etc outside the game folder, so that folder is not replaced\n");
	ASSERT_EQ(r.mods.size(), 3u);
	EXPECT_EQ(r.mods[0].name, "Here");
	// Kept with the replacement that stays inside the game folder.
	EXPECT_EQ(r.mods[1].replace_paths, (std::vector<std::string>{ "map" }));
	EXPECT_EQ(r.mods[2].name, "Pathless");
	// Every root of the mod path names a folder, so a scenario file made with it can be read back.
	fs::file_system files;
	ASSERT_TRUE(files.roots_from_text(engine::build_mod_path(r.mods)));
	EXPECT_EQ(files.roots().size(), 3u);
	auto const cwd = std::filesystem::current_path();
	std::filesystem::current_path(game.path());
	for(auto const& root : files.roots())
		EXPECT_TRUE(files.names_folder(root)) << root;
	std::filesystem::current_path(cwd);
}

} // namespace

} // namespace startup_test

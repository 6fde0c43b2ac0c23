// Mod descriptors: reading a .mod file and laying the mod's folder over the content roots.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "parsing/text/error_handler.hpp"
#include "parsing/text/lexer.hpp"
#include "platform/file_system.hpp"

namespace fs {
class file_system;
}

namespace sys {

struct mod_descriptor {
	std::string name;
	std::string path; // the mod's folder below the game folder, "/" or "\" separated; empty: none
	std::vector<std::string> replace_paths; // game folders the mod replaces, in file order
	std::vector<std::string> dependencies;  // other mods' names, carried only
	bool folder_refused = false; // the file named a folder outside the game folder: the mod adds nothing
	std::vector<std::string> refused_replace_paths; // replaced folders outside the game folder, not kept

	void add_replace_path(std::string_view text);
	// True when the mod has no path or its folder exists below the first root of the file system
	// (letter case ignored, as for every game file).
	[[nodiscard]] bool folder_exists(fs::file_system const& files) const;
	// Adds the mod's replaced folders as ignored prefixes and its folder as a root. Does nothing
	// without a path. The file system must already have its first root. False when the file system
	// refuses the mod's folder as a root; nothing is added then.
	[[nodiscard]] bool append_roots(fs::file_system& files) const;
};

} // namespace sys

namespace parsers {

// A whole descriptor file. A path or replace path that would leave the game folder (absolute,
// with "..", or holding a character the roots text cannot carry) is reported and not kept.
[[nodiscard]] sys::mod_descriptor parse_mod_file(token_generator& gen, error_handler& err);
// The dependencies group, after its "{", through its "}".
[[nodiscard]] std::vector<std::string> parse_mod_dependencies(token_generator& gen, error_handler& err);

// True for a folder path that stays below the game folder and fits the roots text.
[[nodiscard]] bool is_safe_mod_folder(std::string_view path);

} // namespace parsers

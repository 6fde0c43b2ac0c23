// Start-up: the mods, one scenario per bookmark, the problem report, loading the scenario, and the run.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "parsing/definitions/bookmarks.hpp"
#include "parsing/mods/mod_file.hpp"
#include "parsing/text/error_handler.hpp"
#include "platform/native_string.hpp"

namespace sys {
struct state;
}

namespace engine {

// The problems of a whole run. Each bookmark's texts are appended before the collector is emptied
// for the next one; a line that an earlier append already holds is dropped, while within one
// append order and repeats are kept.
class problem_report {
public:
	void append(parsers::error_handler const& err);
	std::string const& errors() const noexcept { return errors_text; }
	std::string const& warnings() const noexcept { return warnings_text; }
	bool empty() const noexcept { return errors_text.empty() && warnings_text.empty(); }

private:
	std::string errors_text;
	std::string warnings_text;
	std::set<std::string> earlier_errors;
	std::set<std::string> earlier_warnings;
};

// The report's text, CRLF line ends around the collected lines; empty without problems.
std::string report_text(problem_report const& report);
// Writes the text whole (by its length) to "scenario_errors.txt" in the settings folder.
[[nodiscard]] bool write_report_file(std::string const& text);
// -validate after a report with problems: 1 with any error, 0 with warnings only.
int validate_exit_code(problem_report const& report);

// The mods named by -mod, read from the folder "mod" below the game folder. A file that does not
// open, or that names a folder outside the game folder or one that does not exist, is left out with
// an error in `err`; a replaced folder outside the game folder is reported and the mod kept without
// it; a descriptor's other problems are dropped.
std::vector<sys::mod_descriptor> read_mod_files(std::vector<std::string> const& names, parsers::error_handler& err);
// The content roots text of the game folder with the mods laid over it, in list order; a mod whose
// folder the file system refuses is left out with an error in `err`.
native_string build_mod_path(std::vector<sys::mod_descriptor> const& mods, parsers::error_handler& err);
native_string build_mod_path(std::vector<sys::mod_descriptor> const& mods);

// Builds the scenario of one bookmark into a fresh state.
void build_one_bookmark(sys::state& s, parsers::bookmark_definition const& bookmark, parsers::error_handler& err);

using bookmark_builder = void (*)(sys::state&, parsers::bookmark_definition const&, parsers::error_handler&);

struct build_result {
	native_string scenario_file; // empty when nothing was built
	bool fatal = false;
	std::string fatal_problem; // the last error line of the build that was fatal
	size_t bookmarks_built = 0;
};

// Builds every bookmark of common/bookmarks.txt: the first becomes the scenario file (the
// development file, header value 0, when `development`; else a new time-named file, header
// value 1), every later one a bookmark save carrying the first one's checksum. Stops after a
// build that sets the fatal flag. Every problem goes into `report`.
build_result build_scenarios(native_string const& mod_path, bool development, problem_report& report,
	bookmark_builder build = &build_one_bookmark);
// The same, the first bookmark written to `development_file` (the development file's name).
build_result build_scenarios(native_string const& mod_path, native_string const& development_file, problem_report& report,
	bookmark_builder build = &build_one_bookmark);

// The development file of the roots: named by a digest of their content stamp, so that a file
// built from other roots or other files is never taken for it.
native_string development_file_name(native_string const& mod_path);
// Removes the development files in the scenarios folder other than `kept`: they were built from
// content that has changed or from another game folder.
void remove_other_development_files(native_string const& kept);

// The start without arguments: loads the game folder's development file, built first when there is
// none for its present content. False after a fatal build problem or an unreadable file, which are
// shown; the build's problems go to the report file.
[[nodiscard]] bool development_start(sys::state& s);

// The first free scenario file name for the time: hex digits, "-", n, ".bin".
native_string free_scenario_file_name(uint64_t seconds);

// Reads the scenario file into the state and refreshes its derived data; false when it could not
// be read.
[[nodiscard]] bool load_scenario(sys::state& s, native_string const& name);

// The world the program plays, once a scenario is in the state: the player's settings (the defaults
// where the file is missing or short) and the first autosave slot, then the locales and the current
// locale's fonts and texts through the scenario's content roots, and the index of the interface's
// definitions by name. Read from the working folder, which is the game folder.
void start_loaded_world(sys::state& s);
// A scenario file loaded as the program's start loads it: the program's own assets folder first (a
// load keeps it, and the interface's definitions and the locale's texts read from it), the scenario,
// then start_loaded_world. False, with nothing started, when the assets folder is refused or the file
// could not be read.
[[nodiscard]] bool load_world(sys::state& s, native_string_view assets_folder, native_string const& scenario_file);

// The fatal message for a scenario file that could not be read.
void show_unreadable_scenario(native_string const& name);
// The fatal message of a build that could not go on: its fatal problem's own line, then what the
// player can do about it.
void show_fatal_build(build_result const& built);

// Play without a player, as a start given -speed does: days pass at the speed, in game, while the
// computer plays every nation (the local player's nation is 0).
void start_headless_play(sys::state& s, int32_t speed);

// The whole program after the crash handler: returns the exit code.
int run(int argc, char** argv);

} // namespace engine

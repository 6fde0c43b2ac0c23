// The scenario builder: the game data folder (with its mods) into one start-date world, per bookmark.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/dates.hpp"
#include "parsing/text/error_handler.hpp"
#include "parsing/text/lexer.hpp"
#include "parsing/context/building_context.hpp"

namespace sys {
struct state;

struct build_options {
	// When set, called as each step of the build ends, with the step's name (benchmarks time the
	// steps with it).
	std::function<void(std::string_view step)> step_done;
};

// Reads every definition and history file in the fixed order of the build, then finishes the
// world. Problems go to err; the caller decides what a set fatal flag means.
void build_scenario(state& s, parsers::error_handler& err, year_month_day bookmark_date, build_options const& options = {});

// The history readers run again and again over one world built without them, each run from the
// world as prepared: for fuzzing the history files, where a whole build per file costs many times
// what the readers do. The readers read the history files of s's content roots as they are at each run.
class history_readers {
public:
	explicit history_readers(state& s);
	~history_readers();
	history_readers(history_readers const&) = delete;
	history_readers& operator=(history_readers const&) = delete;

	// Every step of build_scenario but the history readers and the finish; false when the build
	// was fatal (nothing is prepared).
	[[nodiscard]] bool prepare(parsers::error_handler& err, year_month_day bookmark_date);
	// Puts the world back as prepared, then reads the history files as build_scenario does, in its
	// order (the steps between them read no history). False when nothing was prepared or the world
	// could not be put back; nothing was read then.
	[[nodiscard]] bool read(parsers::error_handler& err);

private:
	struct prepared;
	state& s;
	std::unique_ptr<prepared> kept;
};

// The first day of a bookmark's game, from the start date the defines gave. A bookmark before the
// start date, or further after it than a date holds, is reported, and the game starts on the
// nearest day a date holds.
[[nodiscard]] date bookmark_start(state const& s, year_month_day bookmark_date, parsers::error_handler& err);

} // namespace sys

namespace parsers {

// Readers of the build's files. A step whose reader is null still opens its file, so a missing
// required file is reported, but reads nothing.
using file_parser = void (*)(token_generator&, error_handler&, scenario_building_context&);

// The event and decision files' pictures are looked for before the files are read: the value of
// every "picture" key of a text, in order; then every such name of the texts with each extension, in
// parallel, into `known`.
std::vector<std::string> picture_names_in(std::string_view text);
void look_for_pictures(std::vector<std::string_view> const& texts, fs::folder const& folder,
	std::array<char const*, 3> const& extensions, known_files& known);
// Every name with each extension looked for in the folder, from its listings, into `known`.
void look_for_files(std::vector<std::string> const& names, fs::folder const& folder,
	std::array<char const*, 3> const& extensions, known_files& known);

} // namespace parsers

// The scenario builder: the game data folder (with its mods) into one start-date world, per bookmark.
#pragma once
#include <cstdint>
#include <functional>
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

// The first day of a bookmark's game, from the start date the defines gave. A bookmark before the
// start date, or further after it than a date holds, is reported, and the game starts on the
// nearest day a date holds.
[[nodiscard]] date bookmark_start(state const& s, year_month_day bookmark_date, parsers::error_handler& err);

} // namespace sys

namespace parsers {

// Readers of the build's files. A step whose reader is null still opens its file, so a missing
// required file is reported, but reads nothing.
using file_parser = void (*)(token_generator&, error_handler&, scenario_building_context&);

} // namespace parsers

// The scenario builder: the game data folder (with its mods) into one start-date world, per bookmark.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/dates.hpp"
#include "parsing/text/error_handler.hpp"
#include "parsing/text/lexer.hpp"
#include "parsing/context/building_context.hpp"

namespace sys {
struct state;

// Reads every definition and history file in the fixed order of the build, then finishes the
// world. Problems go to err; the caller decides what a set fatal flag means.
void build_scenario(state& s, parsers::error_handler& err, year_month_day bookmark_date);

} // namespace sys

namespace parsers {

// Readers of the build's files. A step whose reader is null still opens its file, so a missing
// required file is reported, but reads nothing.
using file_parser = void (*)(token_generator&, error_handler&, scenario_building_context&);
// The ;-separated files take the whole text.
using csv_parser = void (*)(std::string_view text, error_handler&, scenario_building_context&);

// The second passes and the steps that read no file; a null reader skips its step.
struct scenario_readers {
	// Second passes over the blocks kept by the first passes.
	void (*ideology)(token_generator&, error_handler&, scenario_building_context&, dcon::ideology_id) = nullptr;
	void (*triggered_modifier_trigger)(token_generator&, error_handler&, scenario_building_context&, uint32_t index) = nullptr;
	void (*cb_type)(token_generator&, error_handler&, scenario_building_context&, dcon::cb_type_id) = nullptr;
	void (*crime)(token_generator&, error_handler&, scenario_building_context&, dcon::crime_id) = nullptr;
	void (*issue_option)(token_generator&, error_handler&, scenario_building_context&, dcon::issue_option_id) = nullptr;
	void (*reform_option)(token_generator&, error_handler&, scenario_building_context&, dcon::reform_option_id) = nullptr;
	void (*technology)(token_generator&, error_handler&, scenario_building_context&, dcon::technology_id) = nullptr;
	void (*invention)(token_generator&, error_handler&, scenario_building_context&, dcon::invention_id) = nullptr;
	void (*rebel_type)(token_generator&, error_handler&, scenario_building_context&, dcon::rebel_type_id) = nullptr;

	// Steps that read no file.
	void (*invention_categories)(error_handler&, scenario_building_context&) = nullptr;
	void (*event_references)(error_handler&, scenario_building_context&) = nullptr;
};

// The pop history folder of a date: year.month.day without leading zeros.
std::string pop_history_folder_name(sys::year_month_day date);

} // namespace parsers

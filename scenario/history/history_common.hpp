// Pieces every history reader shares: dated block dates, tags to nations, province numbers, full tables.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/data_container_ids.hpp"
#include "core/dates.hpp"
#include "parsing/text/error_handler.hpp"
#include "parsing/text/csv_lines.hpp"
#include "parsing/text/lexer.hpp"
#include "parsing/text/values.hpp"
#include "parsing/context/building_context.hpp"

namespace sys {
struct state;
}

namespace parsers {

// The date of a dated block's key (its read failures reported), relative to the start date.
sys::date history_block_date(sys::state const& state, std::string_view key, int32_t line, error_handler& err);
// True when a block of that date applies to the scenario being built.
bool history_date_applies(sys::state const& state, sys::date d);

// The identity a three-character tag names, or null: a tag of another length, or one not declared.
dcon::national_identity_id identity_of_tag(scenario_building_context const& context, std::string_view tag);
// The nation holding a tag's identity (may be null) in out; false after the "invalid tag" report.
bool tag_nation(scenario_building_context& ctx, std::string_view tag, error_handler& err, int32_t line, dcon::nation_id& out);

// The province a province number of the game files names: null outside the table or for a gap.
dcon::province_id province_of_number(scenario_building_context const& context, int64_t number);
// True when the number lies inside the province number table (its entry may still be null).
bool province_number_in_table(scenario_building_context const& context, int64_t number);

// A row a full table could not take: one error with file and line, nothing created.
void report_table_full(error_handler& err, std::string_view kind, int32_t line);

// Text values of the game files are Windows-1252; text keys are UTF-8, with the section sign as "?".
dcon::text_key find_text_key(sys::state const& state, std::string_view win1252_text);

// A value printed as "%f" prints it.
std::string fixed_six(double v);

} // namespace parsers

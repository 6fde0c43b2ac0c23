// First pass of crime.txt: one crime entry per block, the block kept for the second pass.
#include "core/state.hpp"
#include "parsing/text/block_parser.hpp"
#include "scenario/politics.hpp"
#include "scenario/politics_support.hpp"

namespace parsers {
namespace {

// Crime ids are 8 bits wide.
inline constexpr uint32_t crime_capacity = 255;

void make_crime(scenario_building_context& context, std::string_view name, token_generator& gen, error_handler& err, int32_t line) {
	auto& crimes = context.state.culture_definitions.crimes;
	if(!has_room_for(err, uint32_t(crimes.size()), crime_capacity, "crimes", name, line)) {
		gen.discard_group();
		return;
	}
	culture::crime_info crime;
	crime.name = context.state.add_key_win1252(name);
	crimes.push_back(crime);
	auto const id = dcon::crime_id::from_index(int32_t(crimes.size()) - 1);
	context.map_of_crimes.insert_or_assign(name, pending_content<dcon::crime_id>{gen, id});
	gen.discard_group();
}

inline constexpr auto crime_file_block = make_block<no_result, scenario_building_context>(any_group<&make_crime>());

} // namespace

void parse_crime_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	parse_file(crime_file_block, gen, err, context);
}

} // namespace parsers

// crime.txt: one crime entry per block, the block kept (first pass); its condition, active flag and
// province modifier (second pass).
#include "core/state.hpp"
#include "parsing/text/block_parser.hpp"
#include "scenario/scripted/modifiers.hpp"
#include "scenario/politics/politics.hpp"
#include "scenario/politics/politics_support.hpp"
#include "scenario/scripted/script_blocks.hpp"

namespace parsers {
namespace {

struct crime_modifier : modifier_base {
	bool active = false;
	dcon::trigger_key trigger;
};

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

// The condition holds for a province (main) of a nation (this).
inline constexpr auto crime_block = make_modifier_block<crime_modifier, scenario_building_context>(
	field<&crime_modifier::active>("active"),
	group_field<&read_condition<slot::province, slot::nation, slot::empty, scenario_building_context>, &crime_modifier::trigger>(
		"trigger"));

crime_modifier parse_crime(token_generator& gen, error_handler& err, scenario_building_context& context) {
	return parse_block(crime_block, gen, err, context);
}

} // namespace

// Crimes are province modifiers: only a provincial value makes the modifier.
void read_pending_crime(token_generator& gen, error_handler& err, scenario_building_context& context, dcon::crime_id id) {
	auto const record = parse_crime(gen, err, context);
	auto& crimes = context.state.culture_definitions.crimes;
	if(size_t(id.index()) >= crimes.size())
		return;
	auto& crime = crimes[size_t(id.index())];
	crime.trigger = record.trigger;
	crime.available_by_default = record.active;
	if(record.province_count == 0)
		return;
	crime.modifier = make_definition_modifier(crime.name, record, modifier_storage::both_lists, err, 0, context);
}

void parse_crime_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	parse_file(crime_file_block, gen, err, context);
}

} // namespace parsers

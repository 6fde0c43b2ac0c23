// First pass of ideologies.txt: ideology groups and their ideologies, each ideology's body kept for
// the second pass.
#include "core/state.hpp"
#include "parsing/text/block_parser.hpp"
#include "scenario/politics.hpp"
#include "scenario/politics_support.hpp"

namespace parsers {
namespace {

// An ideology of the group; its body is read again once every name exists. The container holds
// at most 64 ideologies (a government's allowed ideologies are one bit each of a 64-bit set): a
// 65th is refused, its body skipped.
void make_ideology(ideology_group_context& context, std::string_view name, token_generator& gen, error_handler& err,
	int32_t line) {
	auto& state = context.outer_context.state;
	auto& container = state.container;
	if(!has_room_for(err, container.ideology_size(), container.ideology.capacity, "ideologies", name, line)) {
		gen.discard_group();
		return;
	}
	auto const id = container.create_ideology();
	container.ideology.name[id] = state.add_key_win1252(name);
	container.ideology_set_ideology_group(id, context.id);
	context.outer_context.map_of_ideologies.insert_or_assign(name, pending_content<dcon::ideology_id>{gen, id});
	gen.discard_group();
}

inline constexpr auto ideology_group_block = make_block<no_result, ideology_group_context>(any_group<&make_ideology>());

void make_ideology_group(scenario_building_context& context, std::string_view name, token_generator& gen, error_handler& err,
	int32_t line) {
	auto& container = context.state.container;
	if(!has_room_for(err, container.ideology_group_size(), container.ideology_group.capacity, "ideology groups", name, line)) {
		gen.discard_group();
		return;
	}
	auto const id = container.create_ideology_group();
	container.ideology_group.name[id] = context.state.add_key_win1252(name);
	context.map_of_ideology_group_names.insert_or_assign(name, id);
	ideology_group_context group{context, id};
	parse_ideology_group(gen, err, group);
}

inline constexpr auto ideologies_file_block = make_block<no_result, scenario_building_context>(any_group<&make_ideology_group>());

} // namespace

void parse_ideology_group(token_generator& gen, error_handler& err, ideology_group_context& context) {
	parse_block(ideology_group_block, gen, err, context);
}

void parse_ideologies_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	parse_file(ideologies_file_block, gen, err, context);
}

} // namespace parsers

// First pass of cb_types.txt: casus belli types by name (a repeated name reuses its row), the three
// the rules look for by name, and the file's peace_order list.
#include "core/state.hpp"
#include "parsing/text/block_parser.hpp"
#include "scenario/politics.hpp"
#include "scenario/politics_support.hpp"

namespace parsers {
namespace {

void drop_word(scenario_building_context&, std::string_view) { }

inline constexpr auto peace_order_block = make_block<no_result, scenario_building_context>(free_value<&drop_word>());

inline constexpr auto cb_types_file_block = make_block<no_result, scenario_building_context>(
	group<&parse_peace_order>("peace_order"), any_group<&make_cb_type>());

} // namespace

void make_cb_type(scenario_building_context& context, std::string_view name, token_generator& gen, error_handler& err,
	int32_t line) {
	auto& state = context.state;
	auto& container = state.container;
	dcon::cb_type_id id;
	// A second block of the same name replaces the kept block: the second pass reads the later one.
	if(auto* existing = context.map_of_cb_types.find(name)) {
		existing->generator = gen;
		id = existing->id;
	} else {
		if(!has_room_for(err, container.cb_type_size(), container.cb_type.capacity, "casus belli types", name, line)) {
			gen.discard_group();
			return;
		}
		id = container.create_cb_type();
		context.map_of_cb_types.insert_or_assign(name, pending_content<dcon::cb_type_id>{gen, id});
	}
	container.cb_type.name[id] = state.add_key_win1252(name);
	container.cb_type.short_desc[id] = state.add_key_win1252_string(joined(name, "_desc"));
	container.cb_type.long_desc[id] = state.add_key_win1252_string(joined(name, "_setup"));
	container.cb_type.shortest_desc[id] = state.add_key_win1252_string(joined(name, "_short"));
	container.cb_type.construction_speed[id] = 1.0f;
	auto& md = state.military_definitions;
	if(equals_lower_ci(name, "uninstall_communist_gov_cb"))
		md.uninstall_communist_gov = id;
	else if(equals_lower_ci(name, "liberate_country"))
		md.liberate = id;
	else if(equals_lower_ci(name, "status_quo"))
		md.standard_status_quo = id;
	container.cb_type.type_bits[id] = 0;
	gen.discard_group();
}

void parse_peace_order(token_generator& gen, error_handler& err, scenario_building_context& context) {
	parse_block(peace_order_block, gen, err, context);
}

void read_cb_war_name(scenario_building_context& context, dcon::cb_type_id id, std::string_view value) {
	context.state.container.cb_type.war_name[id] = context.state.add_key_win1252_string(joined("normal_", value));
}

void parse_cb_types_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	parse_file(cb_types_file_block, gen, err, context);
}

} // namespace parsers

// Static modifiers: one procedure for the thirty-nine fixed names, driven by their table.
#include "scenario/scripted/static_modifiers.hpp"

#include <utility>

#include "core/state.hpp"

namespace parsers {
namespace {

// Reads one block (the generator after its "{") into a row of `row`'s kind, enters it in
// map_of_modifiers and stores its id in the row's member.
void make_static_modifier(static_modifier_row const& row, token_generator& gen, error_handler& err, int32_t line,
	scenario_building_context& ctx) {
	modifier_base const values = parse_modifier_base(gen, err, ctx);
	// The canonical lower-case name, whatever case the file writes; static modifiers have no description.
	dcon::modifier_id const id = make_modifier(row.name, false, err, line, ctx);
	if(!id)
		return;
	set_modifier_values(id, values,
		row.storage == static_modifier_storage::national ? modifier_storage::national_only : modifier_storage::both_lists, ctx.state);
	if(row.icon == static_modifier_icon::ten)
		ctx.state.container.modifier.icon[id] = 10;
	ctx.map_of_modifiers.insert_or_assign(row.name, id);
	ctx.state.national_definitions.*row.member = id;
}

constexpr size_t row_of(std::string_view name) {
	for(size_t i = 0; i < static_modifier_table.size(); ++i) {
		if(static_modifier_table[i].name == name)
			return i;
	}
	return static_modifier_table.size();
}

template<size_t i>
void read_static_modifier(scenario_building_context& ctx, token_generator& gen, error_handler& err, int32_t line) {
	make_static_modifier(static_modifier_table[i], gen, err, line, ctx);
}

template<size_t... i>
constexpr auto make_file_block(std::index_sequence<i...>) {
	return make_block<no_result, scenario_building_context>(group_reader<&read_static_modifier<i>>(static_modifier_table[i].name)...);
}

constexpr auto static_modifiers_file = make_file_block(std::make_index_sequence<static_modifier_table.size()>{});

} // namespace

#define SORVELIN_STATIC_HANDLER(name, storage, icon, reader) SORVELIN_STATIC_HANDLER_BODY_##reader(name)
#define SORVELIN_STATIC_HANDLER_BODY_file(name)
#define SORVELIN_STATIC_HANDLER_BODY_handler(name)                                                           \
	void make_static_modifier_##name(token_generator& gen, error_handler& err, scenario_building_context& ctx) { \
		static_assert(row_of(#name) < static_modifier_table.size());                                         \
		make_static_modifier(static_modifier_table[row_of(#name)], gen, err, gen.current_line, ctx);          \
	}
SORVELIN_STATIC_MODIFIERS(SORVELIN_STATIC_HANDLER)
#undef SORVELIN_STATIC_HANDLER
#undef SORVELIN_STATIC_HANDLER_BODY_file
#undef SORVELIN_STATIC_HANDLER_BODY_handler

void parse_static_modifiers_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_file(static_modifiers_file, gen, err, context);
}

} // namespace parsers

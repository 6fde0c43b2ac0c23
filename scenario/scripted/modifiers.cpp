// Modifier rows: the row maker with its capacity test, national values, triggered and event modifiers.
#include "scenario/scripted/modifiers.hpp"

#include <string>

#include "core/state.hpp"
#include "script/trigger/compiler.hpp"

namespace parsers {

namespace {

// One block of triggered_modifiers.txt: its entry index in national_definitions.triggered_modifiers.
struct triggered_modifier_context {
	// Shared by all blocks of the file, whereas the members below belong to the one block being
	// read.
	scenario_building_context& outer;
	// An index rather than a pointer, since a later push_back on the list can move its entries.
	uint32_t index = 0;
	std::string_view name;
	int32_t line = 0; // of the block's key, for reports about the block as a whole
};

// Used by both row makers, so a full table reads the same whichever of them meets it.
constexpr auto no_modifier_row = make_report("Too many modifiers; ", report::name, " was not created (", report::file, " line ",
	report::line, ")\n");

} // namespace

modifier_base parse_modifier_base(token_generator& gen, error_handler& err, scenario_building_context& ctx) {
	return parse_block(modifier_block<scenario_building_context>, gen, err, ctx);
}

// The caller must test the result before using it: an invalid id means no row exists. Values and
// the entry in map_of_modifiers are left to the caller.
dcon::modifier_id make_modifier(std::string_view name, bool with_desc, error_handler& err, int32_t line, scenario_building_context& ctx) {
	auto& container = ctx.state.container;
	// Tested before the row is created, so a refused modifier leaves the container untouched. With
	// a capacity of 100, the hundredth row is still made at size 99 and the next is refused at
	// size 100.
	if(container.modifier_size() >= dcon::detail::modifier_kind::capacity) {
		err.error(no_modifier_row, name, line);
		return dcon::modifier_id{};
	}
	dcon::modifier_id const id = container.create_modifier();
	container.modifier.name[id] = ctx.state.add_key_win1252(name);
	if(with_desc)
		container.modifier.desc[id] = ctx.state.add_key_win1252(std::string(name) + "_desc");
	return id;
}

// Unlike make_modifier, this takes a text key that already exists and fills in the values itself.
// It does not enter the row in map_of_modifiers.
dcon::modifier_id make_definition_modifier(dcon::text_key name, modifier_base const& values, modifier_storage storage,
	error_handler& err, int32_t line, scenario_building_context& ctx) {
	auto& container = ctx.state.container;
	if(container.modifier_size() >= dcon::detail::modifier_kind::capacity) {
		// The report takes text, so the key is turned back into its string here.
		err.error(no_modifier_row, ctx.state.to_string_view(name), line);
		return dcon::modifier_id{};
	}
	dcon::modifier_id const id = container.create_modifier();
	container.modifier.name[id] = name;
	set_modifier_values(id, values, storage, ctx.state);
	return id;
}

// Writes the icon for either storage kind, so a caller that wants a fixed icon must set it after
// this call.
void set_modifier_values(dcon::modifier_id id, modifier_base const& values, modifier_storage storage, sys::state& state) {
	auto& m = state.container.modifier;
	m.icon[id] = values.icon;
	if(storage == modifier_storage::national_only) {
		// Province values of the row are not written in this case; what the block gave is folded
		// into one national definition.
		m.national_values[id] = values.to_national_definition();
	} else {
		m.national_values[id] = values.national_values;
		m.province_values[id] = values.province_values;
	}
}

namespace {

// Handlers of one named block (the generator stands after its "{"; the block is read through "}").
void make_national_value(std::string_view name, token_generator& gen, error_handler& err, int32_t line, scenario_building_context& ctx) {
	// The block is read before a row is asked for, so the generator has passed it even when no row
	// can be made, and the next block starts at the right token.
	modifier_base const values = parse_modifier_base(gen, err, ctx);
	// National values are numbered in file order, and that number is their icon.
	uint8_t const number = uint8_t(ctx.number_of_national_values_seen);
	// Advanced before the row is tested: a refused block still uses up its number. If the counter
	// stands at 2, this block takes 2 and the next takes 3, whatever becomes of the row.
	++ctx.number_of_national_values_seen;
	dcon::modifier_id const id = make_modifier(name, true, err, line, ctx);
	if(!id)
		return;
	set_modifier_values(id, values, modifier_storage::national_only, ctx.state);
	// Must follow set_modifier_values, which has just stored the block's own icon here.
	ctx.state.container.modifier.icon[id] = number;
	// A repeated name now leads to the newer row; the earlier row stays in the container.
	ctx.map_of_modifiers.insert_or_assign(name, id);
}

// Works as for national values, but keeps both value lists and the icon given in the block.
void make_event_modifier(std::string_view name, token_generator& gen, error_handler& err, int32_t line, scenario_building_context& ctx) {
	modifier_base const values = parse_modifier_base(gen, err, ctx);
	dcon::modifier_id const id = make_modifier(name, true, err, line, ctx);
	if(!id)
		return;
	set_modifier_values(id, values, modifier_storage::both_lists, ctx.state);
	ctx.map_of_modifiers.insert_or_assign(name, id);
}

} // namespace

namespace {

// The condition is compiled in a second pass, once every name exists: keep the generator standing
// at the block's first token and skip the block.
void keep_trigger(modifier_base&, token_generator& gen, error_handler&, int32_t, triggered_modifier_context& ctx) {
	// Recorded before discard_group moves the generator past the block. Two "trigger" blocks in
	// one modifier give two records with the same index.
	ctx.outer.triggered_modifiers.push_back(pending_triggered_modifier{gen, ctx.index});
	gen.discard_group();
}

// The ordinary modifier keys plus "trigger", which is why the reader needs its own context type.
constexpr auto triggered_modifier_block =
	make_modifier_block<modifier_base, triggered_modifier_context>(group_reader<&keep_trigger>("trigger"));

// Without a row the list entry stays, with no modifier set, so the indexes already kept for the
// second pass still fit.
void make_triggered_modifier(modifier_base const& values, triggered_modifier_context& ctx, error_handler& err) {
	dcon::modifier_id const id = make_modifier(ctx.name, true, err, ctx.line, ctx.outer);
	if(!id)
		return;
	set_modifier_values(id, values, modifier_storage::national_only, ctx.outer.state);
	ctx.outer.map_of_modifiers.insert_or_assign(ctx.name, id);
	ctx.outer.state.national_definitions.triggered_modifiers[ctx.index].modifier = id;
}

} // namespace

void read_pending_triggered_modifier_trigger(token_generator& gen, error_handler& err, scenario_building_context& ctx,
	uint32_t index) {
	// Compiled before the index is tested, so the block is read and its errors are reported in
	// either case.
	auto const key = make_triggered_modifier_trigger(gen, err, ctx);
	auto& list = ctx.state.national_definitions.triggered_modifiers;
	if(index < list.size())
		list[index].trigger = key;
}

namespace {

// Reads the values, keeps each "trigger" block for the second pass and makes the row.
modifier_base parse_triggered_modifier(token_generator& gen, error_handler& err, triggered_modifier_context& ctx) {
	// Reading comes first because the row is filled from the finished values; any "trigger" block
	// is recorded along the way.
	modifier_base const values = parse_block(triggered_modifier_block, gen, err, ctx);
	make_triggered_modifier(values, ctx, err);
	return values;
}

} // namespace

namespace {

void read_triggered_modifier(scenario_building_context& ctx, std::string_view key, token_generator& gen, error_handler& err,
	int32_t line) {
	auto& list = ctx.state.national_definitions.triggered_modifiers;
	// The entry must exist before the block is read, because keep_trigger records its index. With
	// two entries in the list, the push makes three and this block gets index 2.
	list.push_back(sys::triggered_modifier{});
	triggered_modifier_context block{ctx, uint32_t(list.size() - 1), key, line};
	(void)parse_triggered_modifier(gen, err, block);
}

// In these three files each top-level key is itself the modifier's name, so one handler takes
// every group.
constexpr auto nationalvalues_file = make_block<no_result, scenario_building_context>(any_group<&make_national_value>());
constexpr auto event_modifiers_file = make_block<no_result, scenario_building_context>(any_group<&make_event_modifier>());
constexpr auto triggered_modifiers_file = make_block<no_result, scenario_building_context>(any_group<&read_triggered_modifier>());

} // namespace

void parse_nationalvalues_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_file(nationalvalues_file, gen, err, context);
}
// Leaves the entries without conditions; these arrive when read_pending_triggered_modifier_trigger
// is run on the kept blocks.
void parse_triggered_modifiers_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_file(triggered_modifiers_file, gen, err, context);
}
// May run for several files in turn: a name met again in a later file replaces the earlier one in
// map_of_modifiers.
void parse_event_modifiers_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_file(event_modifiers_file, gen, err, context);
}

} // namespace parsers

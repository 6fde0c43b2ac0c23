// governments.txt: government types with their elections, flag variant and allowed ideologies.
#include "core/definitions/flag_types.hpp"
#include "core/state.hpp"
#include "parsing/text/block_parser.hpp"
#include "platform/assertion.hpp"
#include "scenario/politics/politics.hpp"
#include "scenario/politics/politics_support.hpp"

namespace parsers {
namespace {

// Travels through the body of one government, so that a handler given just a key's value can reach
// both the shared tables and the row to fill. It holds a reference, so it must not outlive the
// building context; make_government keeps it on the stack for the length of one parse.
struct government_type_context {
	scenario_building_context& outer_context;
	dcon::government_type_id id;
};

void make_government(scenario_building_context& context, std::string_view name, token_generator& gen, error_handler& err,
	int32_t line);
void parse_government_type(token_generator& gen, error_handler& err, government_type_context& context);
void read_government_flag_type(government_type_context& context, std::string_view value, error_handler& err, int32_t line);
void read_government_ideology(government_type_context& context, std::string_view name, association_type, bool value,
	error_handler& err, int32_t line);

using culture::flag_type_names;

// The column is a signed 8-bit number: values from -128 to 127 are stored as written, so 48 stays
// 48.
void store_duration(government_type_context& context, int32_t value) {
	context.outer_context.state.container.government_type.duration[context.id] = int8_t(value);
}
void store_election(government_type_context& context, bool value) {
	context.outer_context.state.container.government_type.has_elections.set(context.id, value);
}
void store_appoint_ruling_party(government_type_context& context, bool value) {
	context.outer_context.state.container.government_type.can_appoint_ruling_party.set(context.id, value);
}

// Four keys have a handler of their own. Any other key with a value is taken for an ideology name,
// so a misspelt setting that reads as yes ends up in the unknown ideology report.
inline constexpr auto government_block = make_block<no_result, government_type_context>(value<&store_duration>("duration"),
	value<&store_election>("election"), value<&store_appoint_ruling_party>("appoint_ruling_party"),
	value<&read_government_flag_type>("flagtype"), any_value<&read_government_ideology>());

inline constexpr auto governments_file_block = make_block<no_result, scenario_building_context>(any_group<&make_government>());

// Unlike an ideology, a government is read in one pass: its row is made and its body parsed at
// once. When the container is full the block is still skipped, so that the parser goes on at the
// next entry.
void make_government(scenario_building_context& context, std::string_view name, token_generator& gen, error_handler& err,
	int32_t line) {
	auto& state = context.state;
	auto& container = state.container;
	if(!has_room_for(err, container.government_type_size(), container.government_type.capacity, "government types", name, line)) {
		gen.discard_group();
		return;
	}
	auto const id = container.create_government_type();
	container.government_type.name[id] = state.add_key_win1252(name);
	// The text keys are built from the name: democracy gives democracy_desc and democracy_ruler.
	container.government_type.desc[id] = state.add_key_win1252_string(joined(name, "_desc"));
	container.government_type.ruler_name[id] = state.add_key_win1252_string(joined(name, "_ruler"));
	// A repeated name makes a second row and points the map at it; the first row stays in the
	// container.
	context.map_of_governments.insert_or_assign(name, id);
	government_type_context body{context, id};
	parse_government_type(gen, err, body);
}

void parse_government_type(token_generator& gen, error_handler& err, government_type_context& context) {
	parse_block(government_block, gen, err, context);
}

void read_government_flag_type(government_type_context& context, std::string_view value, error_handler& err, int32_t line) {
	static constexpr auto unknown_flag = make_report("Unknown flag type ", report::name, " in file ", report::file, " line ",
		report::line, "\n");
	auto const code = find_name_ci(flag_type_names, value);
	if(code < 0) {
		err.error(unknown_flag, value, line);
		return;
	}
	// Stored one above the position in flag_type_names, so the first name gives 1 and a match
	// can't produce 0.
	context.outer_context.state.container.government_type.flag[context.id] = uint8_t(code + 1);
}

// A yes adds the ideology to the set. A no returns before the lookup, so it neither clears a bit
// set earlier nor reports an unknown name.
void read_government_ideology(government_type_context& context, std::string_view name, association_type, bool value,
	error_handler& err, int32_t line) {
	static constexpr auto unknown_ideology = make_report("Unknown ideology ", report::name, " in file ", report::file, " line ",
		report::line, "\n");
	if(!value)
		return;
	auto const* found = context.outer_context.map_of_ideologies.find(name);
	if(!found) {
		err.error(unknown_ideology, name, line);
		return;
	}
	// Ideology ids never pass 64: the container refuses a 65th ideology.
	auto const bit = uint32_t(found->id.index());
	ENGINE_ASSERT(bit < 64, "an ideology id beyond the 64 bits of a government's allowed set");
	// The 1 is widened before the shift, as a 32-bit value can't be shifted by 32 or more.
	// Ideologies 0 and 3 give 1 | 8 = 9.
	context.outer_context.state.container.government_type.ideologies_allowed[context.id] |= uint64_t(1) << bit;
}

} // namespace

// Ideology names are looked up while the bodies are read, so map_of_ideologies must be filled
// before this call.
void parse_governments_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	parse_file(governments_file_block, gen, err, context);
}

} // namespace parsers

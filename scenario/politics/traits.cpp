// traits.txt: leader personalities and backgrounds, told apart by id range.
#include "core/state.hpp"
#include "parsing/text/block_parser.hpp"
#include "scenario/politics/politics.hpp"
#include "scenario/politics/politics_support.hpp"

namespace parsers {
namespace {

// Reads the leader traits into one table, in which personalities and backgrounds are told apart by
// where their ids fall. A personality or background group reaches parse_trait_group, whose named
// groups go to make_leader_trait; that creates the row and lets trait_block fill its columns.
// trait_context carries the new row's id beside the build context, so the column readers know
// where to write. The boundary is taken as the background group opens, so the id split holds when
// the personality group has been read before it.
struct trait_context {
	scenario_building_context& outer_context;
	dcon::leader_trait_id id;
};

void parse_trait_group(token_generator& gen, error_handler& err, scenario_building_context& context);
void make_leader_trait(scenario_building_context& context, std::string_view name, token_generator& gen, error_handler& err,
	int32_t line);
void parse_trait(token_generator& gen, error_handler& err, trait_context& context);

auto& trait_rows(trait_context& context) {
	return context.outer_context.state.container.leader_trait;
}
using tk = dcon::detail::leader_trait_kind;

// Both spellings of defence fill the same column, and attrition is accepted but stored nowhere.
inline constexpr auto trait_block = make_block<no_result, trait_context>(
	column<&trait_rows, &tk::organisation>("organisation"),
	column<&trait_rows, &tk::morale>("morale"),
	column<&trait_rows, &tk::attack>("attack"),
	column<&trait_rows, &tk::defense>("defence"),
	column<&trait_rows, &tk::defense>("defense"),
	column<&trait_rows, &tk::reconnaissance>("reconnaissance"),
	column<&trait_rows, &tk::speed>("speed"),
	column<&trait_rows, &tk::experience>("experience"),
	column<&trait_rows, &tk::reliability>("reliability"),
	ignore_value("attrition"));

inline constexpr auto trait_group_block = make_block<no_result, scenario_building_context>(any_group<&make_leader_trait>());

// Traits made from here on are backgrounds.
void read_background_group(scenario_building_context& context, token_generator& gen, error_handler& err, int32_t) {
	// Must be taken before the group is parsed, since each trait made grows the table. With 12
	// traits present, index 12 is the row the next creation fills, so that trait is the first
	// background.
	context.state.military_definitions.first_background_trait =
		dcon::leader_trait_id::from_index(int32_t(context.state.container.leader_trait_size()));
	parse_trait_group(gen, err, context);
}

inline constexpr auto traits_file_block = make_block<no_result, scenario_building_context>(
	group<&parse_trait_group>("personality"), group_reader<&read_background_group>("background"));

void parse_trait_group(token_generator& gen, error_handler& err, scenario_building_context& context) {
	parse_block(trait_group_block, gen, err, context);
}

void make_leader_trait(scenario_building_context& context, std::string_view name, token_generator& gen, error_handler& err,
	int32_t line) {
	auto& state = context.state;
	auto& container = state.container;
	if(!has_room_for(err, container.leader_trait_size(), container.leader_trait.capacity, "leader traits", name, line)) {
		// The body must still be consumed when the table is full, or its keys would be read as
		// further trait names.
		gen.discard_group();
		return;
	}
	auto const id = container.create_leader_trait();
	auto const key = state.add_key_win1252(name);
	// These two names are matched exactly, letter case included. Their ids are remembered as the
	// "none" choices, but their rows are filled like the others.
	if(name == "no_background")
		state.military_definitions.no_background = id;
	else if(name == "no_personality")
		state.military_definitions.no_personality = id;
	container.leader_trait.name[id] = key;
	// A repeated name makes a second row and the map then points to the later one; the earlier row
	// stays in the table.
	context.map_of_leader_traits.insert_or_assign(name, id);
	trait_context body{context, id};
	parse_trait(gen, err, body);
}

void parse_trait(token_generator& gen, error_handler& err, trait_context& context) {
	parse_block(trait_block, gen, err, context);
}

} // namespace

void parse_traits_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	parse_file(traits_file_block, gen, err, context);
}

} // namespace parsers

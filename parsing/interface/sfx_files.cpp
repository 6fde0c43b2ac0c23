// The block table of the .sfx files: the 45 happening names whose blocks are accepted and skipped.
#include "parsing/interface/sfx_files.hpp"

#include <tuple>

#include "parsing/text/block_parser.hpp"
#include "core/interface/interface_members.hpp"

namespace parsers {

namespace {

// The accepted names, and the single source of the block table below: a group is known to the
// parser only if it is listed here.
constexpr std::string_view sound_names[] = {
	"pong", "click", "error", "peace", "revolt",
	"new_fort", "new_factory", "new_infrastructure", "new_land_unit", "new_naval_unit", "new_naval_base",
	"army_move", "navy_move", "cavalry_move", "steam_move",
	"army_selected", "navy_selected", "cavalry_selected", "steam_selected",
	"declarewar", "declarewar_onus", "start_game", "major_event", "news_printed", "chat_message", "close_window",
	"country_event", "province_event", "election_event", "tech_discovered",
	"diplomaticoffer", "diplomaticfailure", "diplomaticsuccess",
	"land_combat_1", "land_combat_2", "land_combat_3", "land_combat_4", "land_combat_5", "land_combat_6",
	"naval_combat_1", "naval_combat_2", "naval_combat_3", "naval_combat_4", "naval_combat_5", "naval_combat_6",
};
// Catches a name added or dropped by accident; a deliberate change to the list must change this
// number too.
static_assert(std::size(sound_names) == 45);

// Expands the index pack into one ignore_group per name, so the table is built at compile time
// without writing out each entry.
template<size_t... i>
constexpr auto make_sfx_block(std::index_sequence<i...>) {
	return make_block<no_result, building_gfx_context>(ignore_group(sound_names[i])...);
}

// The sequence takes its length from the array, so the table follows the list by itself.
constexpr auto sfx_file_block = make_sfx_block(std::make_index_sequence<std::size(sound_names)>{});

} // namespace

// Runs for its reports alone: the block has no result to hand back.
void parse_sfx_file(token_generator& gen, error_handler& err, building_gfx_context& context) {
	parse_file(sfx_file_block, gen, err, context);
}

} // namespace parsers

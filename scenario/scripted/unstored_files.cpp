// News, tutorial and battle plan files: read only for their reports, nothing of them is stored.
#include "parsing/text/block_parser.hpp"
#include "scenario/scripted/events.hpp"

namespace parsers {
namespace {

void skip_group(scenario_building_context&, std::string_view, token_generator& gen, error_handler&, int32_t) {
	gen.discard_group();
}

// Every group of a news file is a news pattern or style: skipped whatever its name.
inline constexpr auto news_file = make_block<no_result, scenario_building_context>(any_group<&skip_group>());

inline constexpr auto tutorial_file = make_block<no_result, scenario_building_context>(ignore_group("tutorial"));

inline constexpr auto battleplan_file = make_block<no_result, scenario_building_context>(ignore_group("tool_borders"),
	ignore_group("tool_arrow"), ignore_group("tool_color"), ignore_group("tool_icons"));

} // namespace

void parse_news_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_file(news_file, gen, err, context);
}

void parse_tutorial_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_file(tutorial_file, gen, err, context);
}

void parse_battleplan_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_file(battleplan_file, gen, err, context);
}

} // namespace parsers

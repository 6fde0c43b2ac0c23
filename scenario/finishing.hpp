// The map-image thread of a build, the points that size the container's arrays, and the finishing steps.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "map/map_loading.hpp"
#include "parsing/text/error_handler.hpp"
#include "parsing/context/building_context.hpp"

namespace sys {

// Loads the map images beside the text files. It works on a copy of the colour table, taken when it
// starts (nothing inserts colours afterwards), and keeps its problems in its own buffer until join.
class map_image_thread {
public:
	map_image_thread() = default;
	~map_image_thread();
	map_image_thread(map_image_thread const&) = delete;
	map_image_thread& operator=(map_image_thread const&) = delete;

	// A thread that cannot be started is reported (fatal) and the map stays without images.
	void start(state& s, parsers::scenario_building_context const& context, parsers::error_handler& err);
	// Waits for the thread, then appends its problems to err; a fatal image problem sets fatal.
	void join(parsers::error_handler& err);

private:
	map::colour_to_province_map colours;
	std::unique_ptr<map::loading_context> loading;
	std::thread worker;
};

// The points of the build after which the counts behind some array keys are final: each gives the
// arrays of those keys the widths of the schema (dcon::size_arrays). The finish sizes every array.
void size_arrays_after_unit_checks(state& s, parsers::scenario_building_context& context);
void size_arrays_after_diplomacy(state& s);

// Checks of the finished world; each reports and goes on.
// "Navy defined in ..." for a navy in a land province without a reachable port, "Army defined in ..."
// for an army in a sea province (errors).
void check_unit_locations(state& s, parsers::error_handler& err);
// "Flag missing ..." (warnings) for each tag's plain flag and its flag per distinct government flag type.
void check_flags(state& s, parsers::error_handler& err);
// The same in two parts: the files looked for (in parallel), then the warnings in tag and suffix order.
struct flag_files {
	std::vector<std::string> suffixes; // "" for the plain flag first
	std::vector<uint8_t> found;        // tag by tag, a suffix's file found
};
[[nodiscard]] flag_files find_flag_files(state const& s);
void report_missing_flags(state const& s, parsers::error_handler& err, flag_files const& files);
// Government ids of nations with provinces and the targets of rebel government changes (errors).
void check_government_ids(state& s, parsers::error_handler& err);

// Each issue and reform option's parent, and the category of every issue and reform.
void set_issue_and_reform_parents(state& s);
// "Army defined in ...; but regiment comes from a province owned by someone else" (warnings) for each
// regiment raised in a province its army's controller does not own; the regiment goes to the owner.
void move_regiments_to_their_owners(state& s, parsers::error_handler& err);
// The starting technologies and inventions of every nation, with their effects.
void apply_starting_technologies(state& s);
void apply_starting_inventions(state& s);
// The technologies' and inventions' tables rebuilt from the held bits, over the units' base values
// (the build's finishing and the refresh after a load derive them alike).
void rebuild_technology_effects(state& s);
// "Ownership of a province ... without an assigned state" for each owned or controlled province
// outside every state instance (errors).
void check_province_states(state& s, parsers::error_handler& err, parsers::scenario_building_context const& context);
// The first nations of the ranking, up to the great-power count, become great powers dated the start.
void set_starting_great_powers(state& s);
// Every owned province's slaves put right for its owner's rules (the nations' rule bits built first).
void fix_starting_slaves(state& s);

// The finishing steps after the last history file, in their order; joins the map thread. When set,
// step_done is called as each step ends, with the step's name (benchmarks time the steps with it).
void finish_scenario(state& s, parsers::error_handler& err, parsers::scenario_building_context& context, map_image_thread& map_thread,
	std::function<void(std::string_view step)> const& step_done = {});

} // namespace sys

namespace parsers {

// Compiles the kept scripts of the GUI script buttons (nation allows, nation effects, province
// allows, province effects) into their records' allow and effect keys, each under its .gui file's
// name, and sets each record's script bit. Blocks without a stored record are skipped.
void compile_button_scripts(sys::state& s, error_handler& err, scenario_building_context& context);

} // namespace parsers

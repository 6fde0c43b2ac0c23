// The map-image thread of a build and the steps that size the container's arrays and finish a build.
#pragma once
#include <memory>
#include <thread>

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

// Array widths that follow the counts read so far, at the points of the build that fix them.
void size_arrays_after_unit_checks(state& s, parsers::scenario_building_context& context);
void size_arrays_after_country_files(state& s);
void size_arrays_after_crimes(state& s);
void size_arrays_after_diplomacy(state& s);

// The finishing steps after the last history file; joins the map thread.
void finish_scenario(state& s, parsers::error_handler& err, parsers::scenario_building_context& context, map_image_thread& map_thread);

} // namespace sys

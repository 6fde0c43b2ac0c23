// Where the console's executor writes its answers, and the few things it asks of its window.
#pragma once

#include <string_view>

namespace console {

class line_sink {
public:
	virtual ~line_sink() = default;
	// One line of console markup ("?Y" colours, "@TAG" flags), copied.
	virtual void write_line(std::string_view line) = 0;
	// Empties the lines written so far.
	virtual void clear_lines() = 0;
	// Shows or hides the frame-rate counter, making it on first use.
	virtual void toggle_frame_rate_counter() { }
	// Releases the map's display data and loads it again (on the thread of the GL context).
	virtual void reload_map() { }
};

} // namespace console

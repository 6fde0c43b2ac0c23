// A virtual X display of a test's own (an Xvfb server it starts on a free display number), which the
// test can look at and end while programs it started still use it.
#pragma once

#include <sys/types.h>

#include <string>

namespace gltest {

class own_display {
public:
	// Starts the server and waits (up to 20 s) until it takes connections; started() says whether it did.
	own_display();
	~own_display();
	own_display(own_display const&) = delete;
	own_display& operator=(own_display const&) = delete;

	bool started() const { return pid > 0 && !name_.empty(); }
	// ":<number>", for DISPLAY.
	std::string const& name() const { return name_; }
	// A top-level window with this title is on the display.
	bool has_window(char const* title) const;
	// Asks the window with this title to close, as a window manager's close button does; false when
	// no window has the title.
	bool close_window(char const* title) const;
	// Ends the server at once (SIGKILL): its clients find their connection broken.
	void kill();

private:
	pid_t pid = -1;
	std::string name_;
};

// Whether the X server program is on the PATH.
bool virtual_display_program_found();

} // namespace gltest

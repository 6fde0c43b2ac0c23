// The test's own virtual display.
#include "tests/support/own_display.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

// Last: its macros (None, Bool, Status) would meet the names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace gltest {

namespace {

constexpr char server[] = "Xvfb";

// Window titles are compared in the top-level windows and one level below them (a window manager's
// frame holds the program's own window). The window with the title; 0 when none has it.
Window titled_below(Display* d, Window w, char const* title, int depth) {
	Window root_return = 0;
	Window parent = 0;
	Window* children = nullptr;
	unsigned int count = 0;
	if(!XQueryTree(d, w, &root_return, &parent, &children, &count))
		return 0;
	Window found = 0;
	for(unsigned int i = 0; i < count && !found; ++i) {
		// The name in whatever encoding it was set (a message box sets it as UTF-8), compared by bytes.
		XTextProperty name{};
		if(XGetWMName(d, children[i], &name) && name.value) {
			if(std::string_view(reinterpret_cast<char const*>(name.value), name.nitems) == title)
				found = children[i];
			XFree(name.value);
		}
		if(!found && depth > 0)
			found = titled_below(d, children[i], title, depth - 1);
	}
	if(children)
		XFree(children);
	return found;
}

// A window the program destroys between the walk's listing and its look at the window's name (a
// program's start makes and drops windows) fails that request: the walk passes over it, where the
// library's own handler would end the test process and leave the display and the program running.
int pass_over_error(Display*, XErrorEvent*) {
	return 0;
}

// titled_below with failed requests passed over, and every request answered before the handler
// goes back.
Window find_titled(Display* d, char const* title) {
	auto const previous = XSetErrorHandler(pass_over_error);
	Window const found = titled_below(d, DefaultRootWindow(d), title, 1);
	XSync(d, False);
	XSetErrorHandler(previous);
	return found;
}

} // namespace

bool virtual_display_program_found() {
	char const* path = std::getenv("PATH");
	std::string_view rest = path ? path : "";
	while(!rest.empty()) {
		auto const colon = rest.find(':');
		auto const folder = rest.substr(0, colon);
		rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
		auto const file = std::filesystem::path(folder) / server;
		if(!folder.empty() && access(file.c_str(), X_OK) == 0)
			return true;
	}
	return false;
}

own_display::own_display() {
	int fds[2];
	if(pipe(fds) != 0)
		return;
	pid = fork();
	if(pid == 0) {
		close(fds[0]);
		// The server writes its display number to this descriptor once it takes connections.
		std::string const fd = std::to_string(fds[1]);
		execlp(server, server, "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", nullptr);
		_exit(127);
	}
	close(fds[1]);
	if(pid < 0) {
		close(fds[0]);
		return;
	}
	std::string number;
	auto const until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
	while(std::chrono::steady_clock::now() < until) {
		pollfd p{ fds[0], POLLIN, 0 };
		if(poll(&p, 1, 200) <= 0)
			continue;
		char c = 0;
		if(read(fds[0], &c, 1) != 1)
			break;
		if(c == '\n')
			break;
		number.push_back(c);
	}
	close(fds[0]);
	if(!number.empty() && number.find_first_not_of("0123456789") == std::string::npos)
		name_ = ":" + number;
}

own_display::~own_display() {
	kill();
}

bool own_display::has_window(char const* title) const {
	if(!started())
		return false;
	Display* d = XOpenDisplay(name_.c_str());
	if(!d)
		return false;
	bool const found = find_titled(d, title) != 0;
	XCloseDisplay(d);
	return found;
}

bool own_display::close_window(char const* title) const {
	if(!started())
		return false;
	Display* d = XOpenDisplay(name_.c_str());
	if(!d)
		return false;
	Window const w = find_titled(d, title);
	if(w) {
		// As a window manager's close button asks it.
		XEvent e{};
		e.xclient.type = ClientMessage;
		e.xclient.window = w;
		e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
		e.xclient.format = 32;
		e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
		e.xclient.data.l[1] = CurrentTime;
		XSendEvent(d, w, False, NoEventMask, &e);
		XFlush(d);
	}
	XCloseDisplay(d);
	return w != 0;
}

void own_display::kill() {
	if(pid <= 0)
		return;
	::kill(pid, SIGKILL);
	int status = 0;
	(void)waitpid(pid, &status, 0);
	pid = -1;
}

} // namespace gltest

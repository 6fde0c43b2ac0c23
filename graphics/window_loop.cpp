// The window's event table and loop.
#include "graphics/window_loop.hpp"

#include <SDL.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>

#include "core/interface/interface_members.hpp"
#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "core/threads.hpp"
#include "graphics/renderer.hpp"
#include "platform/cursor_file.hpp"
#include "platform/file_system.hpp"
#include "platform/gl_context.hpp"
#include "platform/message_box.hpp"
#include "platform/termination.hpp"
#include "platform/virtual_keys.hpp"

namespace window {

namespace {

frame_timings timings;

// The window thread's shared hold of the game, known to the lost display's action, which lets go
// of it: the game thread may be waiting for it to take its own, and the action waits for that thread.
class window_hold {
public:
	explicit window_hold(sys::thread_records& t) : hold(t) { held = &t; }
	~window_hold() { held = nullptr; }
	window_hold(window_hold const&) = delete;
	window_hold& operator=(window_hold const&) = delete;
	static inline sys::thread_records* held = nullptr;

private:
	sys::game_state_read_hold hold;
};

// The running window's state and slots, for the lost display's action.
struct lost_display_target {
	sys::state* s = nullptr;
	void (*on_display_lost)(sys::state&) = nullptr;
} lost_display_of;

void display_lost(void*) {
	if(auto* t = window_hold::held) {
		window_hold::held = nullptr;
		t->game_state_mutex.unlock_shared();
	}
	if(lost_display_of.s && lost_display_of.on_display_lost)
		lost_display_of.on_display_lost(*lost_display_of.s);
}

// The action is set while run_window runs.
struct lost_display_action_set {
	lost_display_action_set(sys::state& s, handlers const& slots) {
		lost_display_of = lost_display_target{ &s, slots.on_display_lost };
		set_lost_display_action(&display_lost, nullptr);
	}
	~lost_display_action_set() {
		set_lost_display_action(nullptr, nullptr);
		lost_display_of = lost_display_target{};
	}
	lost_display_action_set(lost_display_action_set const&) = delete;
	lost_display_action_set& operator=(lost_display_action_set const&) = delete;
};

int64_t steady_ns() {
	return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
int64_t thread_cpu_ns() {
	timespec t{};
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
	return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

bool repeats(uint32_t vk) {
	return vk == vk::backspace || vk == vk::enter || (vk >= vk::left && vk <= vk::down) || vk == vk::del;
}

key_modifiers mouse_modifiers() {
	return modifier_bits(uint16_t(SDL_GetModState()));
}

void set_last_position(sys::state& s, int32_t x, int32_t y) {
	s.mouse_state.mouse_x = x;
	s.mouse_state.mouse_y = y;
	s.mouse_state.pointer_inside = 1;
}

void apply_size(sys::state& s, window_data& wd, int32_t w, int32_t h, bool minimised) {
	wd.minimised = minimised;
	if(minimised)
		w = h = 0;
	// The multisampled target is rebuilt at the new size once the renderer has started (its quad
	// buffers exist); a minimised window keeps the one it has.
	auto const& gl = s.gl_data;
	if(!minimised && w > 0 && h > 0 && gl.quad_vertex_array != 0 && s.user_settings.antialias_level > 0
			&& (!gl.msaa_enabled || gl.msaa_width != w || gl.msaa_height != h))
		ogl::create_msaa_buffers(s, w, h);
	if(wd.slots.on_resize)
		wd.slots.on_resize(s, w, h);
	if(!minimised && wd.slots.set_root_size) {
		float const scale = interface_scale(s);
		wd.slots.set_root_size(s, int32_t(float(w) / scale), int32_t(float(h) / scale));
	}
	s.window_size.x_size = w;
	s.window_size.y_size = h;
}

void handle_window_event(sys::state& s, window_data& wd, SDL_WindowEvent const& e) {
	switch(e.event) {
	case SDL_WINDOWEVENT_SIZE_CHANGED: // every change of size; RESIZED only repeats the ones from outside
		apply_size(s, wd, e.data1, e.data2, false);
		break;
	case SDL_WINDOWEVENT_MAXIMIZED:
	case SDL_WINDOWEVENT_RESTORED:
		if(wd.window) {
			int w = 0, h = 0;
			SDL_GetWindowSize(wd.window, &w, &h);
			apply_size(s, wd, w, h, false);
		} else {
			apply_size(s, wd, s.window_size.x_size, s.window_size.y_size, false);
		}
		break;
	case SDL_WINDOWEVENT_MINIMIZED:
		apply_size(s, wd, 0, 0, true);
		break;
	case SDL_WINDOWEVENT_LEAVE:
		s.mouse_state.pointer_inside = 0;
		break;
	case SDL_WINDOWEVENT_FOCUS_GAINED:
	case SDL_WINDOWEVENT_FOCUS_LOST:
		if(s.user_settings.mute_on_focus_lost && wd.slots.set_sound_muted)
			wd.slots.set_sound_muted(s, e.event == SDL_WINDOWEVENT_FOCUS_LOST);
		break;
	default:
		break;
	}
}

void key_down(sys::state& s, window_data& wd, SDL_KeyboardEvent const& e) {
	uint32_t const vk = virtual_key_of(e.keysym.sym);
	if(vk == 0)
		return;
	// A held key acts once; only the editing and moving keys repeat.
	if(e.repeat != 0 && !repeats(vk))
		return;
	if(vk == vk::control)
		s.ui_data.ctrl_held = true;
	key_modifiers const mods = modifier_bits(e.keysym.mod);
	uint32_t key = vk;
	if(vk == vk::minus)
		key = vk::subtract;
	else if(vk == vk::equals)
		key = vk::add;
	else if(wd.slots.translate_key)
		key = wd.slots.translate_key(s, vk);
	if(auto* target = s.ui_data.edit_target) {
		if(wd.slots.edit_key_down)
			wd.slots.edit_key_down(s, *target, key, mods);
	} else if(wd.slots.on_key_down) {
		wd.slots.on_key_down(s, key, mods);
	}
}

void key_up(sys::state& s, window_data& wd, SDL_KeyboardEvent const& e) {
	uint32_t vk = virtual_key_of(e.keysym.sym);
	if(vk == vk::control)
		s.ui_data.ctrl_held = false;
	if(s.user_settings.wasd_for_map_movement) {
		switch(vk) {
		case vk::w: vk = vk::up; break;
		case vk::a: vk = vk::left; break;
		case vk::s: vk = vk::down; break;
		case vk::d: vk = vk::right; break;
		default: break;
		}
	}
	bool const held_map_key = vk == vk::shift || vk == vk::page_up || vk == vk::page_down || (vk >= vk::left && vk <= vk::down);
	if(held_map_key && wd.slots.on_map_key_up)
		wd.slots.on_map_key_up(s, vk);
}

// Each code point of the UTF-8 text; a broken sequence gives U+FFFD and never reads past the end.
template<typename F>
void for_each_code_point(char const* text, size_t size, F&& f) {
	auto const* p = reinterpret_cast<unsigned char const*>(text);
	size_t i = 0;
	while(i < size) {
		unsigned char const lead = p[i];
		size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
		char32_t cp = 0xFFFD;
		if(length == 0 || i + length > size) {
			length = 1;
		} else if(length == 1) {
			cp = lead;
		} else {
			char32_t v = lead & (0x7F >> length);
			bool ok = true;
			for(size_t k = 1; k < length; ++k) {
				ok = ok && (p[i + k] & 0xC0) == 0x80;
				v = (v << 6) | (p[i + k] & 0x3F);
			}
			if(!ok)
				length = 1;
			else if(v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF))
				cp = v;
		}
		f(cp);
		i += length;
	}
}

void text_input(sys::state& s, window_data& wd, SDL_TextInputEvent const& e) {
	size_t size = 0;
	while(size < sizeof(e.text) && e.text[size] != 0)
		++size;
	for_each_code_point(e.text, size, [&](char32_t cp) {
		// The box may give up the keyboard on any character.
		if(auto* target = s.ui_data.edit_target; target && wd.slots.on_text)
			wd.slots.on_text(s, *target, cp);
	});
}

void mouse_motion(sys::state& s, window_data& wd, SDL_MouseMotionEvent const& e) {
	key_modifiers const mods = mouse_modifiers();
	if(wd.slots.on_mouse_move)
		wd.slots.on_mouse_move(s, e.x, e.y, mods);
	if(e.state & SDL_BUTTON_LMASK) {
		// A moved mouse never arms the drag box: the map's press handling decides that.
		s.mouse_state.left_mouse_dragged = 1;
		if(auto* target = s.ui_data.drag_target; target && wd.slots.on_drag) {
			float const scale = interface_scale(s);
			wd.slots.on_drag(s, *target, int32_t(float(s.mouse_state.mouse_x) / scale), int32_t(float(s.mouse_state.mouse_y) / scale),
				int32_t(float(e.x) / scale), int32_t(float(e.y) / scale), mods);
		}
	}
	set_last_position(s, e.x, e.y);
}

bool in_units_root(sys::state& s, window_data& wd, ui::element const& e) {
	return wd.slots.in_units_root && wd.slots.in_units_root(s, e);
}

// A press or a release goes to what lies under its own position: a move in the same frame has
// left the frame's finding behind.
void probe_at(sys::state& s, window_data& wd, SDL_MouseButtonEvent const& e) {
	if(wd.slots.probe_pointer)
		wd.slots.probe_pointer(s, e.x, e.y);
}

void button_down(sys::state& s, window_data& wd, SDL_MouseButtonEvent const& e) {
	key_modifiers const mods = mouse_modifiers();
	auto& ui = s.ui_data;
	if(e.button == SDL_BUTTON_LEFT || e.button == SDL_BUTTON_RIGHT)
		probe_at(s, wd, e);
	switch(e.button) {
	case SDL_BUTTON_LEFT:
		if(wd.window)
			SDL_CaptureMouse(SDL_TRUE);
		ui.edit_target = nullptr;
		s.mouse_state.left_mouse_dragged = 0;
		if(auto* under = ui.under_mouse) {
			if(wd.slots.lbutton_down_element)
				wd.slots.lbutton_down_element(s, *under, ui.relative_mouse_location.x, ui.relative_mouse_location.y, mods);
			ui.left_mouse_down_on = under;
		} else if(wd.slots.on_lbutton_down_map) {
			wd.slots.on_lbutton_down_map(s, e.x, e.y, mods);
		}
		set_last_position(s, e.x, e.y);
		s.mouse_state.is_left_mouse_down = 1;
		break;
	case SDL_BUTTON_RIGHT:
		ui.edit_target = nullptr;
		// A unit's map icon passes the click to the map, which gives the move order.
		if(auto* under = ui.under_mouse; under && !in_units_root(s, wd, *under)) {
			if(wd.slots.rbutton_down_element)
				wd.slots.rbutton_down_element(s, *under, ui.relative_mouse_location.x, ui.relative_mouse_location.y, mods);
		} else if(wd.slots.on_rbutton_down_map) {
			wd.slots.on_rbutton_down_map(s, e.x, e.y, mods);
		}
		set_last_position(s, e.x, e.y);
		break;
	case SDL_BUTTON_MIDDLE:
		ui.edit_target = nullptr;
		if(wd.slots.on_middle_down)
			wd.slots.on_middle_down(s, e.x, e.y);
		set_last_position(s, e.x, e.y);
		break;
	default:
		break;
	}
}

void button_up(sys::state& s, window_data& wd, SDL_MouseButtonEvent const& e) {
	switch(e.button) {
	case SDL_BUTTON_LEFT:
		if(wd.window)
			SDL_CaptureMouse(SDL_FALSE);
		probe_at(s, wd, e);
		if(wd.slots.on_lbutton_up)
			wd.slots.on_lbutton_up(s, e.x, e.y, mouse_modifiers());
		set_last_position(s, e.x, e.y);
		s.mouse_state.is_left_mouse_down = 0;
		break;
	case SDL_BUTTON_RIGHT:
		set_last_position(s, e.x, e.y);
		break;
	case SDL_BUTTON_MIDDLE:
		if(wd.slots.on_middle_up)
			wd.slots.on_middle_up(s);
		set_last_position(s, e.x, e.y);
		break;
	default:
		break;
	}
}

void wheel(sys::state& s, window_data& wd, SDL_MouseWheelEvent const& e) {
	float amount = e.preciseY;
	if(e.direction == SDL_MOUSEWHEEL_FLIPPED)
		amount = -amount;
	key_modifiers const mods = mouse_modifiers();
	auto& ui = s.ui_data;
	// The probe goes at the last known position, not the wheel event's own.
	float const scale = interface_scale(s);
	ui::xy_pair relative{ 0, 0 };
	ui::element* found = nullptr;
	if(wd.slots.scroll_probe)
		found = wd.slots.scroll_probe(s, int32_t(float(s.mouse_state.mouse_x) / scale), int32_t(float(s.mouse_state.mouse_y) / scale), relative);
	ui.scroll_target = found;
	if(found) {
		if(wd.slots.on_scroll)
			wd.slots.on_scroll(s, *found, relative.x, relative.y, amount, mods);
		return;
	}
	if(ui.under_mouse && !in_units_root(s, wd, *ui.under_mouse))
		return;
	if(wd.slots.on_map_wheel)
		wd.slots.on_map_wheel(s, amount);
	if(auto* sensitive = ui.mouse_sensitive_target) {
		if(wd.slots.hide_element)
			wd.slots.hide_element(s, *sensitive);
		ui.mouse_sensitive_target = nullptr;
	}
}

void free_cursors(window_data& wd) {
	for(auto& c : wd.cursors) {
		free_cursor(c);
		c = nullptr;
	}
}

} // namespace

float interface_scale(sys::state const& s) {
	float const scale = s.user_settings.ui_scale;
	return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

float zoom_change_after(float zoom_change, float amount) {
	return std::clamp(zoom_change + amount * 0.85f, -1.5f, 1.5f);
}

loop_action handle_event(sys::state& s, SDL_Event const& e) {
	if(e.type == SDL_QUIT)
		return loop_action::close;
	auto* wd = s.window_data;
	if(!wd) {
		if(e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)
			return loop_action::close;
		return loop_action::go_on;
	}
	switch(e.type) {
	case SDL_WINDOWEVENT:
		if(e.window.event == SDL_WINDOWEVENT_CLOSE)
			return loop_action::close;
		handle_window_event(s, *wd, e.window);
		return loop_action::go_on;
	case SDL_KEYDOWN:
		key_down(s, *wd, e.key);
		return loop_action::go_on;
	case SDL_KEYUP:
		key_up(s, *wd, e.key);
		return loop_action::go_on;
	case SDL_TEXTINPUT:
		text_input(s, *wd, e.text);
		return loop_action::go_on;
	case SDL_MOUSEMOTION:
		mouse_motion(s, *wd, e.motion);
		return loop_action::go_on;
	case SDL_MOUSEBUTTONDOWN:
		button_down(s, *wd, e.button);
		return loop_action::go_on;
	case SDL_MOUSEBUTTONUP:
		button_up(s, *wd, e.button);
		return loop_action::go_on;
	case SDL_MOUSEWHEEL:
		wheel(s, *wd, e.wheel);
		return loop_action::go_on;
	default:
		if(wd->slots.on_other_event)
			wd->slots.on_other_event(s, e);
		return loop_action::go_on;
	}
}

void sync_text_input(sys::state& s) {
	auto* wd = s.window_data;
	if(!wd)
		return;
	bool const wanted = s.ui_data.edit_target != nullptr;
	if(wanted == wd->text_input_on)
		return;
	wd->text_input_on = wanted;
	if(wanted)
		SDL_StartTextInput();
	else
		SDL_StopTextInput();
}

void set_full_screen(sys::state& s, bool full_screen) {
	auto* wd = s.window_data;
	if(!wd || !wd->window || wd->full_screen == full_screen)
		return;
	window::set_full_screen(wd->window, full_screen);
	wd->full_screen = full_screen;
}

void set_cursor(sys::state& s, cursor_type type) {
	auto* wd = s.window_data;
	if(!wd || !wd->window)
		return;
	size_t const i = size_t(type);
	if(i >= cursor_count)
		return;
	if(!wd->cursors[i]) {
		auto const folder = fs::subfolder(fs::subfolder(fs::root_folder(s.file_roots), "gfx"), "cursors");
		if(auto f = fs::open_file(folder, cursor_files[i])) {
			auto const bytes = f->contents();
			cursor_image image;
			if(decode_cursor_file(reinterpret_cast<uint8_t const*>(bytes.data), bytes.file_size, image) == cursor_error::none)
				wd->cursors[i] = make_cursor(image);
		}
		wd->cursor_is_arrow[i] = !wd->cursors[i];
		if(!wd->cursors[i])
			wd->cursors[i] = make_system_arrow();
	}
	if(wd->cursors[i])
		SDL_SetCursor(wd->cursors[i]);
}

int64_t frame_pacing_wait_ns(int64_t frame_start_ns, int64_t now_ns, int64_t period_ns) {
	int64_t const used = now_ns - frame_start_ns;
	if(period_ns <= 0 || used < 0 || used >= period_ns)
		return 0;
	return period_ns - used;
}

int64_t display_frame_period_ns(SDL_Window* window) {
	SDL_DisplayMode mode{};
	int const rate = window && SDL_GetWindowDisplayMode(window, &mode) == 0 ? mode.refresh_rate : 0;
	return 1'000'000'000 / int64_t(rate >= 24 && rate <= 1000 ? rate : default_refresh_rate);
}

frame_timings const& last_frame_timings() {
	return timings;
}

int run_window(sys::state& s, creation_settings const& settings, handlers const& slots) {
	timings = frame_timings{};
	timings.held_cpu_ns.reserve(frame_timings::kept);
	timings.held_wall_ns.reserve(frame_timings::kept);
	timings.submit_ns.reserve(frame_timings::kept);
	if(!start_video()) {
		emit_error_message(class_failed_text, true);
		return 1;
	}
	lost_display_action_set const on_lost_display(s, slots);
	auto wd = std::make_unique<window_data>();
	wd->slots = slots;
	wd->windowed_width = settings.width;
	wd->windowed_height = settings.height;
	wd->full_screen = settings.full_screen;

	ogl::set_context_attributes();
	wd->window = create_program_window(settings);
	if(!wd->window) {
		std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
		emit_error_message(window_failed_text, true);
		stop_video();
		return 1;
	}
	set_message_window(wd->window);
	auto const made = ogl::make_context(wd->window);
	if(made.failure != ogl::context_failure::none) {
		std::fprintf(stderr, "%s\n", SDL_GetError());
		emit_error_message(ogl::failure_text(made.failure), true);
		set_message_window(nullptr);
		SDL_DestroyWindow(wd->window);
		stop_video();
		return 1;
	}
	wd->context = made.context;
	// Frames then follow each other unsynchronised: nothing for the player to answer.
	bool const swaps_wait_for_display = ogl::choose_swap_interval();
	if(!swaps_wait_for_display)
		ogl::report_refused_swap_interval();
	// SDL starts with text input on; it runs only while an edit box has the keyboard.
	SDL_StopTextInput();
	s.window_data = wd.get();

	if(slots.on_context_ready) {
		window_hold const hold(s.threads);
		slots.on_context_ready(s);
	}
	{
		int w = 0, h = 0;
		SDL_GetWindowSize(wd->window, &w, &h);
		bool const minimised = (SDL_GetWindowFlags(wd->window) & SDL_WINDOW_MINIMIZED) != 0;
		apply_size(s, *wd, w, h, minimised);
	}
	set_cursor(s, cursor_type::busy);
	if(slots.create_ui_roots) {
		window_hold const hold(s.threads);
		slots.create_ui_roots(s);
	}
	set_cursor(s, cursor_type::normal);

	// A swap synchronised with the display waits by itself: only unsynchronised frames are paced.
	int64_t const frame_period = swaps_wait_for_display ? 0 : display_frame_period_ns(wd->window);
	for(bool open = true; open;) {
		// Minimised, frames come at most ten times a second (the rings are still drained).
		if(wd->minimised)
			(void)SDL_WaitEventTimeout(nullptr, 100);
		int64_t const asked = steady_ns();
		int64_t held_at = 0;
		int64_t held_cpu = 0;
		{
			// One shared hold for the waiting events' handlers and the frame: at full speed each
			// acquisition may wait for a day, so one per event would let input fall behind.
			window_hold const hold(s.threads);
			held_at = steady_ns();
			int64_t const cpu_at = thread_cpu_ns();
			if(slots.on_hold_taken)
				slots.on_hold_taken(s);
			SDL_Event e;
			// A termination signal closes the window as the player would, also in the middle of a
			// long queue of waiting events.
			while(open && !sys::termination_requested() && SDL_PollEvent(&e))
				open = handle_event(s, e) == loop_action::go_on;
			open = open && !sys::termination_requested();
			sync_text_input(s);
			if(open && slots.on_frame)
				slots.on_frame(s);
			held_cpu = thread_cpu_ns() - cpu_at;
		}
		int64_t const released_at = steady_ns();
		// Outside the hold: the drawing, while the game thread goes on.
		if(open && slots.on_frame_submit)
			slots.on_frame_submit(s);
		int64_t const submitted_at = steady_ns();
		timings.longest_hold_wait_ns = std::max(timings.longest_hold_wait_ns, held_at - asked);
		if(timings.held_cpu_ns.size() < frame_timings::kept) {
			timings.held_cpu_ns.push_back(held_cpu);
			timings.held_wall_ns.push_back(released_at - held_at);
			timings.submit_ns.push_back(submitted_at - released_at);
		}
		if(timings.frames++ == 0)
			timings.first_frame_ns = submitted_at;
		timings.last_frame_ns = submitted_at;
		if(open) {
			SDL_GL_SwapWindow(wd->window);
			// A swap that does not wait for the display would let frames come faster than it shows
			// them, on the cores the game's workers use.
			int64_t const rest = frame_pacing_wait_ns(asked, steady_ns(), frame_period);
			if(rest > 0)
				std::this_thread::sleep_for(std::chrono::nanoseconds(rest));
		}
	}

	// The GL objects of the map, the text and the textures go while the context is current.
	if(slots.on_teardown)
		slots.on_teardown(s);
	s.window_data = nullptr;
	ogl::delete_context(wd->context);
	free_cursors(*wd);
	set_message_window(nullptr);
	SDL_DestroyWindow(wd->window);
	stop_video();
	return 0;
}

} // namespace window

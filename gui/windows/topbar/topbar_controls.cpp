// The top bar's tabs, speed controls, date and background.
#include <algorithm>
#include <atomic>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/topbar/topbar_window.hpp"
#include "network/notices.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace ui {

namespace {

bool is_client(sys::state const& state) noexcept {
	return state.network_mode == sys::network_mode_type::client;
}

// Changes the running speed from the value read; a change from the game thread in between (a
// pause) is seen by the exchange failing, and the step is taken again from the new value.
template<typename Step>
void step_speed(sys::state& state, Step&& step) {
	int32_t speed = state.game_speed.load();
	while(true) {
		// While paused, only the remembered speed is stepped. The game stays paused, and the new
		// speed takes effect when the pause is lifted.
		if(speed <= 0) {
			state.ui_data.paused_game_speed = step(state.ui_data.paused_game_speed);
			return;
		}
		// On failure the exchange loads the current value into speed, and the loop starts over
		// with the pause test. If 3 was read and a pause has set 0 since, the remembered speed is
		// stepped and the pause is not overwritten.
		if(state.game_speed.compare_exchange_strong(speed, step(speed)))
			return;
	}
}

void add_key_line(sys::state& state, text::multi_column_layout& contents, std::string_view key) {
	text::add_key_name_line(state, contents, key, 0);
}

// A speed control's line: what it does, or, on a client, the unmet condition that only the host may.
void speed_line(sys::state& state, text::multi_column_layout& contents, std::string_view key) {
	if(is_client(state))
		text::add_condition_line(state, contents, "bramo_only_host_speed", false);
	else
		add_key_line(state, contents, key);
}

} // namespace

void topbar_speed_up(sys::state& state) {
	// At 5 the speed stays at 5.
	step_speed(state, [](int32_t v) { return std::clamp(v + 1, 1, 5); });
}
void topbar_slow_down(sys::state& state) {
	// The lower bound of 1 means slowing down never pauses the game: at 1 the speed stays at 1.
	step_speed(state, [](int32_t v) { return std::clamp(v - 1, 1, 5); });
}

void topbar_toggle_pause(sys::state& state) {
	int32_t const speed = state.game_speed.load();
	if(speed <= 0) {
		// The remembered speed is clamped on resuming, so even a remembered 0 starts the game at 1
		// instead of leaving it paused.
		state.game_speed.exchange(std::clamp(state.ui_data.paused_game_speed, 1, 5));
		return;
	}
	// Remembered before the speed is set to 0, since both resuming and stepping during a pause
	// start from this value.
	state.ui_data.paused_game_speed = speed;
	state.game_speed.exchange(0);
	// Reached only on pausing; the resuming branch has already returned and posts no notice.
	if(state.network_mode == sys::network_mode_type::host)
		command::post::notify_pause_game(state, state.local_player_nation);
}

int32_t topbar_speed_frame(sys::state const& state, int32_t frames) noexcept {
	int32_t frame = state.game_speed.load();
	// A popup's pause is held apart from game_speed, so the indicator has to be forced to the
	// paused frame here. A client ignores its popups and shows the running speed.
	if(!is_client(state) && state.paused_by_popup.load() != 0)
		frame = 0;
	// The inner max keeps the upper bound from falling below the lower one, which std::clamp does
	// not allow. Speed 5 shows frame 5 of a six-frame sprite but frame 3 of a four-frame one.
	return std::clamp(frame, 0, std::max(frames - 1, 0));
}

bool is_leap_year(int32_t year) noexcept {
	// Century years count only when divisible by 400: 1900 is not a leap year, 2000 is, and 1836
	// passes by the rule of four.
	return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}
std::string_view northern_season(uint32_t month) noexcept {
	if(month >= 3 && month <= 5)
		return "spring";
	if(month >= 6 && month <= 8)
		return "summer";
	if(month >= 9 && month <= 11)
		return "autumn";
	// Months 12, 1 and 2 fall through to here; they wrap around the year's end and so fit no
	// single range test.
	return "winter";
}
std::string_view southern_season(uint32_t month) noexcept {
	if(month >= 3 && month <= 5)
		return "autumn";
	if(month >= 6 && month <= 8)
		return "winter";
	if(month >= 9 && month <= 11)
		return "spring";
	return "summer";
}

// ---- Tabs

element* topbar_tab_button::target_window(sys::state& state) const noexcept {
	// A tab names its window in one of two ways: by id when target_name is empty, otherwise by a
	// GUI name looked up in the window rows. A name with no row yields null, which is_active
	// treats as not active.
	if(target_name.empty())
		return window_of(state, target);
	for(auto const& r : window_rows())
		if(r.gui_name == target_name)
			return window_of(state, r.id);
	return nullptr;
}

bool topbar_tab_button::is_active(sys::state& state) {
	auto* w = target_window(state);
	// Being visible is not enough: the window must also be the one the top bar holds as current.
	return w && w->is_visible() && current_topbar_window(state) == w;
}

void topbar_tab_button::button_action(sys::state& state) {
	// A shown window of the tab is hidden.
	if(target_name.empty()) {
		(void)open_window(state, target, window_toggles);
		return;
	}
	// A window of the tab known only by its GUI name: its row, once a window file adds one.
	for(auto const& r : window_rows()) {
		// The rows are searched again here because open_window needs the row's id, not the element
		// that target_window returns. The first match wins, and with no match the click does
		// nothing.
		if(r.gui_name == target_name) {
			(void)open_window(state, r.id, window_toggles);
			return;
		}
	}
}

tooltip_behavior topbar_tab_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::built_on_arrival;
}
void topbar_tab_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	add_key_line(state, contents, tooltip_key);
}

// ---- Speed

void topbar_speed_up_button::on_create(sys::state& state) {
	button::on_create(state);
	// Set after the base class has done its own creation step, on this element's own data.
	base_data.data.button.shortcut = ::window::vk::add;
	disabled = is_client(state);
}
// A client that lost its host plays alone: the speed is its own again.
void topbar_speed_up_button::on_update(sys::state& state) {
	disabled = is_client(state);
}
void topbar_speed_up_button::button_action(sys::state& state) {
	topbar_speed_up(state);
}
tooltip_behavior topbar_speed_up_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::built_on_arrival;
}
void topbar_speed_up_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	speed_line(state, contents, "topbar_inc_speed");
}

void topbar_speed_down_button::on_create(sys::state& state) {
	button::on_create(state);
	base_data.data.button.shortcut = ::window::vk::subtract;
	disabled = is_client(state);
}
// A client that lost its host plays alone: the speed is its own again.
void topbar_speed_down_button::on_update(sys::state& state) {
	disabled = is_client(state);
}
void topbar_speed_down_button::button_action(sys::state& state) {
	topbar_slow_down(state);
}
tooltip_behavior topbar_speed_down_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::built_on_arrival;
}
void topbar_speed_down_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	speed_line(state, contents, "topbar_dec_speed");
}

void topbar_pause_button::on_create(sys::state& state) {
	button::on_create(state);
	base_data.data.button.shortcut = ::window::vk::space;
}
void topbar_pause_button::on_update(sys::state& state) {
	// The popup's pause also disables the button on a host or in a single game: toggling writes
	// game_speed and would leave paused_by_popup as it is.
	disabled = is_client(state) || state.paused_by_popup.load() != 0;
}
void topbar_pause_button::button_action(sys::state& state) {
	topbar_toggle_pause(state);
}
// The text depends on the date and on the popup pause, both of which can change while the tooltip
// is open.
tooltip_behavior topbar_pause_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void topbar_pause_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	speed_line(state, contents, "topbar_pause_speed");
	// A client is left out, matching on the indicator side topbar_speed_frame, which ignores
	// popups there.
	if(!is_client(state) && state.paused_by_popup.load() != 0)
		text::add_condition_line(state, contents, "bramo_paused_by_popup", false);
	// The date needs start_date to be turned into a calendar year and month.
	auto const ymd = state.current_date.to_ymd(state.start_date);
	add_key_line(state, contents, is_leap_year(ymd.year) ? "date_is_leap" : "date_is_not_leap");
	auto const north = text::key_name_to_plain_string(state, northern_season(ymd.month));
	auto const south = text::key_name_to_plain_string(state, southern_season(ymd.month));
	text::add_line_with_variable(state, contents, "topbar_date_season_nh", text::variable::x, text::substitution{north});
	text::add_line_with_variable(state, contents, "topbar_date_season_sh", text::variable::x, text::substitution{south});
}

void topbar_speed_indicator::render(sys::state& state, int32_t x, int32_t y) {
	auto const sprite = resolve_sprite(state, base_data);
	int32_t const frames = sprite.sprite ? int32_t(sprite.sprite->number_of_frames) : 1;
	// Chosen at each draw, not in on_update, so a change of speed shows even when no update
	// follows it. A missing sprite counts as one frame, which forces frame 0.
	frame = topbar_speed_frame(state, frames);
	topbar_pause_button::render(state, x, y);
}

// ---- Date and background

void topbar_date_text::on_update(sys::state& state) {
	set_text(state, text::date_to_string(state, state.current_date));
}

void topbar_background::render(sys::state& state, int32_t x, int32_t y) {
	// The size follows the root at each draw, so the background keeps covering it after a resize.
	// Without a root the last size stays.
	if(auto* root = state.ui_data.root.get()) {
		base_data.size_x = root->base_data.size_x;
		base_data.size_y = root->base_data.size_y;
	}
	image::render(state, x, y);
	// Tested after drawing, so the current draw still uses the x and y it was given. Reaching 256
	// on either axis moves both coordinates.
	if(base_data.position_x >= 256 || base_data.position_y >= 256) {
		base_data.position_x = 16384;
		base_data.position_y = 16384;
	}
}

} // namespace ui

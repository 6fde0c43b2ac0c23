// The settings file's fields in file order, its reader and writer, and the repair of read values.
#include "core/settings/user_settings_file.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace ui {

namespace {

static_assert(std::endian::native == std::endian::little, "fields are copied as they lie in memory");

// Calls f(address, size) for each field or group in file order. Note that the left-click mode
// stands after the vassal colours in the file, not where the record keeps it.
template<typename S, typename F>
constexpr void for_each_field(S& s, F&& f) {
	// The field is taken by reference, so an array counts with its full size and a const record
	// stays const; one list thus serves both the writer and the reader. The order of the calls
	// below is the file format: moving, adding or dropping one shifts every later field in files
	// already saved.
	auto one = [&](auto& field) { f(&field, sizeof(field)); };
	one(s.ui_scale);
	one(s.master_volume);
	one(s.music_volume);
	one(s.effects_volume);
	one(s.interface_volume);
	one(s.prefer_fullscreen);
	one(s.map_projection);
	one(s.autosaves);
	one(s.tooltip_mode);
	one(s.use_classic_fonts);
	one(s.outliner_views);
	one(s.self_message_settings);
	one(s.interesting_message_settings);
	one(s.other_message_settings);
	one(s.fow_enabled);
	one(s.map_label);
	one(s.antialias_level);
	one(s.gaussianblur_level);
	one(s.gamma);
	one(s.railroads_enabled);
	one(s.rivers_enabled);
	one(s.zoom_mode);
	one(s.vassal_color);
	one(s.left_mouse_click_mode);
	one(s.render_models);
	one(s.mouse_edge_scrolling);
	one(s.black_map_font);
	one(s.spoilers);
	one(s.zoom_speed);
	one(s.mute_on_focus_lost);
	one(s.diplomatic_message_popup);
	one(s.wasd_for_map_movement);
	one(s.notify_rebels_defeat);
	one(s.color_blind_mode);
	one(s.settings_reserved);
	one(s.locale);
	one(s.map_perspective_factor);
}

// Sums the sizes through the same walk the reader and writer use, at compile time, so a field
// whose type changes size breaks the build and not the players' files.
constexpr size_t file_layout_size() noexcept {
	sys::user_settings s;
	size_t total = 0;
	for_each_field(s, [&](void const*, size_t n) { total += n; });
	return total;
}
static_assert(file_layout_size() == user_settings_file_size, "the fields fill the file exactly");

// Needed before std::clamp, which hands a NaN back unchanged because every comparison with it is
// false.
float finite_or(float v, float fallback) noexcept {
	return std::isfinite(v) ? v : fallback;
}

template<typename T>
void default_beyond(T& v, T lowest, T highest, T fallback) noexcept {
	// A choice out of range takes the fallback, not the nearest bound: a map projection of 7
	// becomes the default, not 2.
	if(v < lowest || v > highest)
		v = fallback;
}

} // namespace

user_settings_bytes write_user_settings(sys::user_settings const& settings) noexcept {
	user_settings_bytes out{};
	size_t at = 0;
	for_each_field(settings, [&](void const* field, size_t n) {
		// No bounds check is needed: the asserted layout size makes the last copy end exactly at
		// the array's end.
		std::memcpy(out.data() + at, field, n);
		at += n;
	});
	return out;
}

size_t read_user_settings(sys::user_settings& settings, uint8_t const* bytes, size_t size) noexcept {
	size_t at = 0;
	bool stopped = bytes == nullptr;
	for_each_field(settings, [&](void* field, size_t n) {
		// The offset grows only after a field has fitted, so it never passes the size and the
		// subtraction cannot wrap. The flag must stay set: with 6 bytes the scale takes 4 and the
		// next float does not fit, yet a later one-byte field would fit and would take a byte of
		// that float.
		if(stopped || size - at < n) {
			stopped = true;
			return;
		}
		std::memcpy(field, bytes + at, n);
		at += n;
	});
	return at;
}

void repair_user_settings(sys::user_settings& s) noexcept {
	sys::user_settings const defaults;
	// Zero, negative and non-finite scales become 1, while small positive ones are only raised: -2
	// gives 1.0, but 0.1 gives 0.25.
	if(!std::isfinite(s.ui_scale) || s.ui_scale <= 0.0f)
		s.ui_scale = 1.0f;
	s.ui_scale = std::clamp(s.ui_scale, 0.25f, 3.0f);
	// An infinite volume becomes 0 like a NaN, not 1, because it is replaced before the clamp.
	for(float* volume : {&s.master_volume, &s.music_volume, &s.effects_volume, &s.interface_volume})
		*volume = std::clamp(finite_or(*volume, 0.0f), 0.0f, 1.0f);
	if(s.antialias_level > 16)
		s.antialias_level = 0;
	s.gaussianblur_level = std::clamp(finite_or(s.gaussianblur_level, 1.0f), 1.0f, 1.5f);
	s.gamma = std::clamp(finite_or(s.gamma, 0.5f), 0.5f, 2.5f);
	s.zoom_speed = std::clamp(finite_or(s.zoom_speed, 15.0f), 15.0f, 25.0f);
	// This factor has no range here; any finite value is kept.
	s.map_perspective_factor = finite_or(s.map_perspective_factor, defaults.map_perspective_factor);
	default_beyond<uint8_t>(s.map_projection, 0, 2, defaults.map_projection);
	default_beyond<uint8_t>(s.autosaves, 0, 3, defaults.autosaves);
	default_beyond<uint8_t>(s.map_label, 0, 3, defaults.map_label);
	default_beyond<uint8_t>(s.zoom_mode, 0, 4, defaults.zoom_mode);
	default_beyond<uint8_t>(s.vassal_color, 0, 2, defaults.vassal_color);
	// The enumerators are compared by value, so a mode added outside these two bounds would be
	// reset on every load until the bounds follow.
	default_beyond<sys::colour_blind_mode>(s.color_blind_mode, sys::colour_blind_mode::none,
		sys::colour_blind_mode::achromatopsia, defaults.color_blind_mode);
}

} // namespace ui

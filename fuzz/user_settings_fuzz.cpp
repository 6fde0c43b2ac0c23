// Fuzz target: the player's settings file, read over the defaults and repaired as at start-up.
// Whatever the bytes, the read stays inside them, the repaired values are in range, and the file the
// program would write from them reads back to the same bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/settings/user_settings_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	sys::user_settings s;
	if(ui::read_user_settings(s, data, size) > size)
		__builtin_trap();
	ui::repair_user_settings(s);
	if(!(s.ui_scale >= 0.25f && s.ui_scale <= 3.0f) || !(s.gamma >= 0.5f && s.gamma <= 2.5f) ||
		!(s.zoom_speed >= 15.0f && s.zoom_speed <= 25.0f) || !std::isfinite(s.map_perspective_factor) ||
		!(s.master_volume >= 0.0f && s.master_volume <= 1.0f) || s.antialias_level > 16 || s.map_projection > 2 ||
		s.color_blind_mode < sys::colour_blind_mode::none || s.color_blind_mode > sys::colour_blind_mode::achromatopsia)
		__builtin_trap();
	auto const written = ui::write_user_settings(s);
	sys::user_settings again;
	if(ui::read_user_settings(again, written.data(), written.size()) != written.size())
		__builtin_trap();
	ui::repair_user_settings(again);
	if(ui::write_user_settings(again) != written)
		__builtin_trap(); // what the program writes must read back unchanged
	return 0;
}

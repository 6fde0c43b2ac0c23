// The element classes' interface sounds, played at the interface volume times the master volume.
#include "gui/elements/sounds.hpp"

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "graphics/sound.hpp"

namespace ui {

// Returns a pointer into the state's sound set, so the caller does not own it.
sound::sound_file* sound_of(sys::state& state, click_sound which) noexcept {
	auto* set = sound::get_sound_set(state);
	if(!set)
		return nullptr;
	switch(which) {
	case click_sound::click:
		return &set->alt_click_sound;
	case click_sound::checkbox:
		return &set->checkbox_sound;
	case click_sound::subtab:
		return &set->subtab_sound;
	case click_sound::step_left:
		return &set->click_left_sound;
	case click_sound::step_right:
		return &set->click_right_sound;
	// Covers `none`, which gives no file and so keeps play_click silent.
	default:
		return nullptr;
	}
}

void play_click(sys::state& state, click_sound which) {
	auto* file = sound_of(state, which);
	// A non-null file proves that the set exists, so the second half may read `muted` without its
	// own null check.
	if(!file || sound::get_sound_set(state)->muted)
		return;
	float const volume = sound::interface_volume(state);
	if(volume > 0.0f)
		sound::play_ui_sound(state, *file, volume);
}

} // namespace ui

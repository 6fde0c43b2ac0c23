// The interface sounds of the element classes, played on the interface channel at the interface
// volume times the master volume; nothing without a sound set, while muted or at volume 0.
#pragma once

namespace sys {
struct state;
}
namespace sound {
class sound_file;
}

namespace ui {

enum class click_sound : unsigned char { none, click, checkbox, subtab, step_left, step_right };

// The file of a sound of the set; null without a set or for none.
sound::sound_file* sound_of(sys::state& state, click_sound which) noexcept;
void play_click(sys::state& state, click_sound which);
inline void play_default_click(sys::state& state) {
	play_click(state, click_sound::click);
}

} // namespace ui

// The sound set: the sixty effect and interface sounds, the music tracks, and their playback on
// the mixer. Everything here runs on the main thread; the one exception is the mixer's end-of-track
// hook, which only pushes an event into the window's queue (see on_music_finished_event).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <span>
#include <vector>

#include "platform/native_string.hpp"

struct Mix_Chunk;
struct _Mix_Music;
union SDL_Event;

namespace sys {
struct state;
}

namespace sound {

// Mixer channels: effects never cut a sound still playing there, interface sounds replace theirs.
inline constexpr int effect_channel = 0;
inline constexpr int interface_channel = 1;
inline constexpr size_t sound_count = 60;

// Problem texts, written to standard error (a file's with its name); the program goes on.
inline constexpr char no_device_problem[] = "No sound device could be opened";
inline constexpr char unplayable_file_problem[] = "unable to play audio file";
inline constexpr char play_problem[] = "failed to Run";

// The mixer's volume (0..128) for an effective volume: the same decibel curve as a fall of 45 dB
// from 1 towards 0. 1 and above give 128; 0, below and NaN give 0.
[[nodiscard]] int mixer_volume(float volume) noexcept;

// One sound or track. Its samples (or the music stream) are loaded on its first play and kept.
class sound_file {
public:
	sound_file() = default;
	~sound_file();
	sound_file(sound_file const&) = delete;
	sound_file& operator=(sound_file const&) = delete;
	sound_file(sound_file&& other) noexcept;
	sound_file& operator=(sound_file&& other) noexcept;

	// Sets the volume of the loaded sound (a playing one included); at 0 it pauses it instead.
	void change_volume(float volume);

	native_string path;            // operating-system path; empty when the file was not found
	native_string name;            // the file's name, as the music player shows it
	float volume_multiplier = 1.0f; // 0 once the file could not be played: it stays silent
	bool is_music = false;
	Mix_Chunk* chunk = nullptr;     // a sound's samples, null until first played
	_Mix_Music* music = nullptr;    // a track's stream, null until first played

private:
	void release() noexcept;
};

struct sound_set {
	sound_set();
	~sound_set();
	sound_set(sound_set const&) = delete;
	sound_set& operator=(sound_set const&) = delete;

	sound_file* effect_channel_sound = nullptr;    // the last sound of play_effect_sound
	sound_file* interface_channel_sound = nullptr; // the last sound of play_ui_sound
	int32_t current_track = -1;                    // index into tracks, -1 none
	int32_t first_track = -1;                      // the title track, -1 when there is none
	uint8_t muted = 0;                             // while the window lacks focus (setting on)
	uint8_t device_open = 0;                       // 0: no audio device, nothing ever plays

	std::array<sound_file, sound_count> sounds;
	std::vector<sound_file> tracks;

	// The draws of track and province-click choices; a test may replace random_draw.
	std::minstd_rand random_engine;
	std::function<uint32_t()> random_draw;

	// Stops the current track and plays the track of the index (-1: none) as music; not while muted.
	void play_track(int32_t index, float volume);
	// A random track other than the current one (one draw and up to 16 more), at the settings' music
	// volume; the draws happen even while muted, the playing does not.
	void play_new_track(sys::state& state);

	sound_file& alt_click_sound = sounds[0];
	sound_file& click_left_sound = sounds[1];
	sound_file& click_right_sound = sounds[2];
	sound_file& tab_budget_sound = sounds[3];
	sound_file& hover_sound = sounds[4];
	sound_file& checkbox_sound = sounds[5];
	sound_file& enact_sound = sounds[6];
	sound_file& subtab_sound = sounds[7];
	sound_file& delete_sound = sounds[8];
	sound_file& autochoose_sound = sounds[9];
	sound_file& tab_politics_sound = sounds[10];
	sound_file& tab_diplomacy_sound = sounds[11];
	sound_file& tab_military_sound = sounds[12];
	sound_file& tab_population_sound = sounds[13];
	sound_file& tab_production_sound = sounds[14];
	sound_file& tab_technology_sound = sounds[15];
	sound_file& technology_finished_sound = sounds[16];
	sound_file& infantry_move_sound = sounds[17];
	sound_file& infantry_selected_sound = sounds[18];
	sound_file& sail_move_sound = sounds[19];
	sound_file& sail_selected_sound = sounds[20];
	sound_file& declaration_of_war_sound = sounds[21];
	sound_file& chat_message_sound = sounds[22];
	sound_file& error_blip_sound = sounds[23];
	sound_file& peace_sound = sounds[24];
	sound_file& land_unit_finished_sound = sounds[25];
	sound_file& naval_unit_finished_sound = sounds[26];
	sound_file& new_factory_sound = sounds[27];
	sound_file& election_held_sound = sounds[28];
	sound_file& revolt_sound = sounds[29];
	sound_file& fortification_sound = sounds[30];
	sound_file& infrastructure_sound = sounds[31];
	sound_file& coaling_station_sound = sounds[32];
	sound_file& minor_blip_sound = sounds[33];
	sound_file& attention_sound = sounds[34];
	sound_file& failure_blip_sound = sounds[35];
	sound_file& success_blip_sound = sounds[36];
	sound_file& message_window_sound = sounds[37];
	sound_file& open_console_sound = sounds[38];
	sound_file& close_console_sound = sounds[39];
	std::span<sound_file, 3> cavalry_sounds{ sounds.data() + 40, 3 };
	std::span<sound_file, 3> infantry_sounds{ sounds.data() + 43, 3 };
	std::span<sound_file, 3> major_ship_sounds{ sounds.data() + 46, 3 };
	std::span<sound_file, 3> minor_ship_sounds{ sounds.data() + 49, 3 };
	std::span<sound_file, 4> province_select_sounds{ sounds.data() + 52, 4 };
	sound_file& event_sound = sounds[56];
	sound_file& decision_sound = sounds[57];
	sound_file& pause_sound = sounds[58];
	sound_file& unpause_sound = sounds[59];
};

// The six land combat sounds (cavalry, then infantry) and the six naval ones (major, then minor ships).
std::span<sound_file, 6> land_combat_sounds(sound_set& set);
std::span<sound_file, 6> naval_combat_sounds(sound_set& set);

// File name and folder of each sound, by index: "sound" of the content roots, or "assets".
struct sound_source {
	char const* file_name;
	char const* folder;
};
extern std::array<sound_source, sound_count> const sound_sources;

// The state's sound set, null before start_sound (a headless run has none).
[[nodiscard]] sound_set* get_sound_set(sys::state& state) noexcept;

// Builds a new sound set from the content roots (it replaces the old one) and opens the audio
// device; without a device one line on standard error says why, and nothing plays for the run.
void init_sounds(sys::state& state);
// The windowed start's one entry: init_sounds, then start_music at the settings' volumes.
void start_sound(sys::state& state);
// Releases the set and closes the device; the window's teardown calls it before SDL_Quit (the
// state's own destruction would do it too, but later than SDL allows).
void end_sound(sys::state& state);

// Volumes from the user settings, each times the master volume.
[[nodiscard]] float effect_volume(sys::state const& state) noexcept;
[[nodiscard]] float interface_volume(sys::state const& state) noexcept;
[[nodiscard]] float music_volume(sys::state const& state) noexcept;

void play_effect_sound(sys::state& state, sound_file& file, float volume);
void play_ui_sound(sys::state& state, sound_file& file, float volume);

// The title track first (a random one without it); nothing at a volume of 0.
void start_music(sys::state& state, float volume);
void stop_music(sys::state& state);
// The current track's file name; empty when none.
[[nodiscard]] native_string current_track_name(sys::state& state);
// One of the four province-select sounds. Needs a sound set.
[[nodiscard]] sound_file& random_province_click_sound(sys::state& state);

// The event type the end-of-track hook pushes (0 before a device was opened).
[[nodiscard]] uint32_t music_finished_event_type() noexcept;
// For the window loop: an end-of-track event of the playing track starts another one. Gives true
// when the event was this kind (events of a track stopped or replaced since are ignored).
bool on_music_finished_event(sys::state& state, SDL_Event const& event);
// For the window loop on focus changes: with the mute-on-focus-lost setting on, losing focus mutes
// and pauses the two channels and the music, gaining it resumes them.
void on_focus_changed(sys::state& state, bool has_focus);

} // namespace sound

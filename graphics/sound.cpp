// The sound set on the mixer: channel 0 plays effects, channel 1 interface sounds, and the mixer's
// one music stream plays the tracks.
#include "graphics/sound.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "platform/ascii.hpp"
#include "platform/assertion.hpp"
#include "platform/file_system.hpp"

namespace sound {

namespace {

constexpr char sound_folder[] = "sound";
constexpr char assets_folder[] = "assets";
constexpr char music_folder[] = "music";
constexpr char title_track_name[] = "thecoronation_titletheme.mp3";

// The end-of-track hook runs on the audio thread (or inside Mix_HaltMusic) with no argument, so
// what it reads lives here. Each start or stop of a track moves the generation on; an event
// carrying an older one is about a track that was stopped or replaced since.
std::atomic<uint32_t> music_event{ 0 };
std::atomic<uint32_t> music_generation{ 1 };
// The stream the mixer plays now, so a track's volume change reaches only its own stream.
_Mix_Music* music_in_mixer = nullptr;
// Whether the open device holds a reference on SDL's events subsystem.
bool events_held = false;

void on_music_finished() {
	// Audio thread: nothing but the push.
	uint32_t const type = music_event.load();
	if(type == 0)
		return;
	SDL_Event event;
	SDL_zero(event);
	event.type = type;
	event.user.code = int32_t(music_generation.load());
	SDL_PushEvent(&event);
}

// A sound problem never stops the game and asks nothing of the player: it goes to standard error,
// with the file it is about.
void report(char const* text, sound_file const& f) {
	std::fprintf(stderr, "%s: %s\n", text, f.name.c_str());
	std::fflush(stderr);
}

// Opens the device once for the set; false, with SDL's reason, when there is none.
bool open_device(std::string& reason) {
	if(SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
		reason = SDL_GetError();
		return false;
	}
	if(Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
		reason = Mix_GetError();
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
		return false;
	}
	// The events subsystem carries the end-of-track events; the window usually has it already.
	events_held = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
	if(music_event.load() == 0) {
		uint32_t const type = SDL_RegisterEvents(1);
		if(type != uint32_t(-1))
			music_event.store(type);
	}
	Mix_AllocateChannels(2);
	Mix_HookMusicFinished(&on_music_finished);
	return true;
}

void destroy_set(sound_set* set) {
	bool const had_device = set->device_open != 0;
	if(had_device) {
		Mix_HookMusicFinished(nullptr);
		Mix_HaltMusic();
		Mix_HaltChannel(-1);
	}
	music_in_mixer = nullptr;
	music_generation.fetch_add(1);
	delete set; // frees the samples and streams while the device is still open
	if(had_device) {
		Mix_CloseAudio();
		if(events_held)
			SDL_QuitSubSystem(SDL_INIT_EVENTS);
		events_held = false;
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
	}
}

native_string absolute_path(native_string const& path) {
	std::error_code ec;
	auto const full = std::filesystem::absolute(path, ec);
	return ec ? path : full.string();
}

sound_file file_of(fs::found_file const& found, bool is_music) {
	sound_file f;
	f.path = absolute_path(found.path());
	f.name = found.name();
	f.is_music = is_music;
	return f;
}

uint32_t draw(sound_set& set) {
	return set.random_draw ? set.random_draw() : uint32_t(set.random_engine());
}

// Plays a sound from its start on the channel, loading it the first time. A file that cannot be
// loaded is reported once and stays silent.
void play_chunk(sound_file& f, float volume, int channel) {
	float const v = volume * f.volume_multiplier;
	if(!(v > 0.0f) || f.path.empty())
		return;
	if(!f.chunk) {
		f.chunk = Mix_LoadWAV_RW(SDL_RWFromFile(f.path.c_str(), "rb"), 1);
		// A file cut short may load without a single sample: nothing to play either.
		if(f.chunk && f.chunk->alen == 0) {
			Mix_FreeChunk(f.chunk);
			f.chunk = nullptr;
		}
		if(!f.chunk) {
			f.volume_multiplier = 0.0f;
			report(unplayable_file_problem, f);
			return;
		}
	}
	Mix_VolumeChunk(f.chunk, mixer_volume(v));
	// The mixer refuses a loaded sound the same way every time: shown once, then silent.
	if(Mix_PlayChannel(channel, f.chunk, 0) < 0) {
		f.volume_multiplier = 0.0f;
		report(play_problem, f);
	}
}

void halt_music() {
	Mix_HaltMusic();
	music_in_mixer = nullptr;
	// The hook has run for the halted track by now (Mix_HaltMusic holds the audio lock), with the
	// generation before this one.
	music_generation.fetch_add(1);
}

void play_music(sound_file& f, float volume) {
	float const v = volume * f.volume_multiplier;
	if(!(v > 0.0f) || f.path.empty())
		return;
	if(!f.music) {
		f.music = Mix_LoadMUS_RW(SDL_RWFromFile(f.path.c_str(), "rb"), 1);
		if(!f.music) {
			f.volume_multiplier = 0.0f;
			report(unplayable_file_problem, f);
			return;
		}
	}
	Mix_VolumeMusic(mixer_volume(v));
	if(Mix_PlayMusic(f.music, 0) != 0) {
		report(play_problem, f);
		return;
	}
	music_in_mixer = f.music;
}

} // namespace

std::array<sound_source, sound_count> const sound_sources = { {
	{ "NU_AltClick.wav", assets_folder },
	{ "NU_ClickL.wav", assets_folder },
	{ "NU_ClickR.wav", assets_folder },
	{ "NU_TabBudget.wav", assets_folder },
	{ "NU_Hover.wav", assets_folder },
	{ "NU_Checkbox.wav", assets_folder },
	{ "NU_Enact.wav", assets_folder },
	{ "NU_Subtab.wav", assets_folder },
	{ "NU_Delete.wav", assets_folder },
	{ "NU_Autochoose.wav", assets_folder },
	{ "NU_TabPolitics.wav", assets_folder },
	{ "NU_TabDiplomacy.wav", assets_folder },
	{ "NU_TabMilitary.wav", assets_folder },
	{ "NU_TabPopulation.wav", assets_folder },
	{ "NU_TabProduction.wav", assets_folder },
	{ "NU_TabTechnology.wav", assets_folder },
	{ "UI_TechnologyFinished.wav", sound_folder },
	{ "GI_InfantryMove.wav", sound_folder },
	{ "GI_InfantrySelected.wav", sound_folder },
	{ "UI_SailMove.wav", sound_folder },
	{ "UI_SailSelected.wav", sound_folder },
	{ "DeclarationofWar.wav", sound_folder },
	{ "GI_ChatMessage.wav", sound_folder },
	{ "GI_ErrorBlip.wav", sound_folder },
	{ "Misc_Peace.wav", sound_folder },
	{ "UI_LandUnitFinished.wav", sound_folder },
	{ "UI_NavalUnitFinished.wav", sound_folder },
	{ "Misc_NewFactory.wav", sound_folder },
	{ "Misc_ElectionHeld.wav", sound_folder },
	{ "Misc_revolt.wav", sound_folder },
	{ "Misc_Fortification.wav", sound_folder },
	{ "Misc_Infrastructure.wav", sound_folder },
	{ "Misc_CoalingStation.wav", sound_folder },
	{ "GI_MinorBlip.wav", sound_folder },
	{ "Misc_Attention.wav", sound_folder },
	{ "GI_FailureBlip.wav", sound_folder },
	{ "GI_SuccessBlip.wav", sound_folder },
	{ "GI_MessageWindow.wav", sound_folder },
	{ "NU_OpenConsole.wav", assets_folder },
	{ "NU_CloseConsole.wav", assets_folder },
	{ "Combat_Cavalry_1.wav", sound_folder },
	{ "Combat_Cavalry_2.wav", sound_folder },
	{ "Combat_Cavalry_3.wav", sound_folder },
	{ "Combat_Infantry_1.wav", sound_folder },
	{ "Combat_Infantry_2.wav", sound_folder },
	{ "Combat_Infantry_3.wav", sound_folder },
	{ "Combat_MajorShip_1.wav", sound_folder },
	{ "Combat_MajorShip_2.wav", sound_folder },
	{ "Combat_MajorShip_3.wav", sound_folder },
	{ "Combat_MinorShip_1.wav", sound_folder },
	{ "Combat_MinorShip_2.wav", sound_folder },
	{ "Combat_MinorShip_3.wav", sound_folder },
	{ "NU_ProvSelect1.wav", assets_folder },
	{ "NU_ProvSelect2.wav", assets_folder },
	{ "NU_ProvSelect3.wav", assets_folder },
	{ "NU_ProvSelect4.wav", assets_folder },
	{ "NU_Event.wav", assets_folder },
	{ "NU_Decision.wav", assets_folder },
	{ "NU_Pause.wav", assets_folder },
	{ "NU_Unpause.wav", assets_folder },
} };

int mixer_volume(float volume) noexcept {
	if(!(volume > 0.0f))
		return 0;
	if(volume >= 1.0f)
		return MIX_MAX_VOLUME;
	double const linear = double(MIX_MAX_VOLUME) * std::pow(10.0, (double(volume) - 1.0) * 2.25);
	return int(std::lround(std::clamp(linear, 0.0, double(MIX_MAX_VOLUME))));
}

sound_file::~sound_file() {
	release();
}

sound_file::sound_file(sound_file&& other) noexcept
	: path(std::move(other.path)), name(std::move(other.name)), volume_multiplier(other.volume_multiplier),
	  is_music(other.is_music), chunk(other.chunk), music(other.music) {
	other.chunk = nullptr;
	other.music = nullptr;
}

sound_file& sound_file::operator=(sound_file&& other) noexcept {
	if(this != &other) {
		release();
		path = std::move(other.path);
		name = std::move(other.name);
		volume_multiplier = other.volume_multiplier;
		is_music = other.is_music;
		chunk = other.chunk;
		music = other.music;
		other.chunk = nullptr;
		other.music = nullptr;
	}
	return *this;
}

void sound_file::release() noexcept {
	// Freeing stops the channel or stream that plays it.
	if(chunk)
		Mix_FreeChunk(chunk);
	if(music) {
		if(music == music_in_mixer)
			music_in_mixer = nullptr;
		Mix_FreeMusic(music);
	}
	chunk = nullptr;
	music = nullptr;
}

void sound_file::change_volume(float volume) {
	float const v = volume * volume_multiplier;
	if(v > 0.0f) {
		if(chunk)
			Mix_VolumeChunk(chunk, mixer_volume(v));
		if(music && music == music_in_mixer)
			Mix_VolumeMusic(mixer_volume(v));
		return;
	}
	if(chunk) {
		for(int channel : { effect_channel, interface_channel }) {
			if(Mix_Playing(channel) && Mix_GetChunk(channel) == chunk)
				Mix_Pause(channel);
		}
	}
	if(music && music == music_in_mixer)
		Mix_PauseMusic();
}

sound_set::sound_set()
	: random_engine(uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()) | 1u) { }

sound_set::~sound_set() = default;

void sound_set::play_track(int32_t index, float volume) {
	ENGINE_ASSERT(index >= -1 && index < int32_t(tracks.size()), "a track index of the set, or -1");
	if(muted || !device_open)
		return;
	halt_music();
	current_track = index;
	if(index >= 0)
		play_music(tracks[size_t(index)], volume);
}

void sound_set::play_new_track(sys::state& state) {
	if(tracks.empty())
		return;
	auto const count = uint32_t(tracks.size());
	auto index = int32_t(draw(*this) % count);
	for(int i = 0; i < 16 && index == current_track; ++i)
		index = int32_t(draw(*this) % count);
	if(!muted)
		play_track(index, music_volume(state));
}

std::span<sound_file, 6> land_combat_sounds(sound_set& set) {
	return std::span<sound_file, 6>(set.sounds.data() + 40, 6);
}

std::span<sound_file, 6> naval_combat_sounds(sound_set& set) {
	return std::span<sound_file, 6>(set.sounds.data() + 46, 6);
}

sound_set* get_sound_set(sys::state& state) noexcept {
	return state.records->sound_set.get();
}

void init_sounds(sys::state& state) {
	// The old set closes its device before the new one opens its own.
	state.records->sound_set.reset(nullptr, nullptr);
	auto* set = new sound_set();
	std::string reason;
	set->device_open = open_device(reason) ? 1 : 0;
	if(!set->device_open) {
		std::fprintf(stderr, "%s (%s): the game plays without sound.\n", no_device_problem, reason.c_str());
		std::fflush(stderr);
	}

	auto const root = fs::root_folder(state.file_roots);
	auto const music = fs::subfolder(root, music_folder);
	for(auto const& found : fs::list_files(music, ".mp3")) {
		if(text::ends_with_ascii_ci(found.name(), title_track_name))
			set->first_track = int32_t(set->tracks.size());
		set->tracks.push_back(file_of(found, true));
	}
	for(auto const& sub : fs::list_folders(music)) {
		for(auto const& found : fs::list_files(sub, ".mp3"))
			set->tracks.push_back(file_of(found, true));
	}

	auto const sounds = fs::subfolder(root, sound_folder);
	auto const assets = fs::subfolder(root, assets_folder);
	for(size_t i = 0; i < sound_count; ++i) {
		auto const& source = sound_sources[i];
		auto const found = fs::find_file(source.folder == assets_folder ? assets : sounds, source.file_name);
		if(found)
			set->sounds[i] = file_of(*found, false);
	}
	state.records->sound_set.reset(set, &destroy_set);
}

void start_sound(sys::state& state) {
	init_sounds(state);
	start_music(state, music_volume(state));
}

void end_sound(sys::state& state) {
	state.records->sound_set.reset(nullptr, nullptr);
}

float effect_volume(sys::state const& state) noexcept {
	return state.user_settings.effects_volume * state.user_settings.master_volume;
}

float interface_volume(sys::state const& state) noexcept {
	return state.user_settings.interface_volume * state.user_settings.master_volume;
}

float music_volume(sys::state const& state) noexcept {
	return state.user_settings.music_volume * state.user_settings.master_volume;
}

void play_effect_sound(sys::state& state, sound_file& file, float volume) {
	auto* set = get_sound_set(state);
	if(!set || !set->device_open || !(volume > 0.0f) || set->muted)
		return;
	// An effect never cuts the one still playing: the new one is dropped.
	if(set->effect_channel_sound && set->effect_channel_sound->volume_multiplier > 0.0f && Mix_Playing(effect_channel))
		return;
	set->effect_channel_sound = &file;
	play_chunk(file, volume, effect_channel);
}

void play_ui_sound(sys::state& state, sound_file& file, float volume) {
	auto* set = get_sound_set(state);
	if(!set || !set->device_open || !(volume > 0.0f) || set->muted)
		return;
	Mix_HaltChannel(interface_channel);
	set->interface_channel_sound = &file;
	play_chunk(file, volume, interface_channel);
}

void start_music(sys::state& state, float volume) {
	auto* set = get_sound_set(state);
	if(!set || !(volume > 0.0f) || set->tracks.empty())
		return;
	auto const index = set->first_track >= 0 ? set->first_track : int32_t(draw(*set) % uint32_t(set->tracks.size()));
	set->play_track(index, volume);
}

void stop_music(sys::state& state) {
	auto* set = get_sound_set(state);
	if(!set)
		return;
	if(set->device_open)
		halt_music();
	set->current_track = -1;
}

native_string current_track_name(sys::state& state) {
	auto* set = get_sound_set(state);
	if(!set || set->current_track < 0)
		return native_string();
	return set->tracks[size_t(set->current_track)].name;
}

sound_file& random_province_click_sound(sys::state& state) {
	auto* set = get_sound_set(state);
	ENGINE_ASSERT(set != nullptr, "the sound set is made before the interface plays sounds");
	return set->province_select_sounds[draw(*set) % 4u];
}

uint32_t music_finished_event_type() noexcept {
	return music_event.load();
}

bool on_music_finished_event(sys::state& state, SDL_Event const& event) {
	uint32_t const type = music_event.load();
	if(type == 0 || event.type != type)
		return false;
	auto* set = get_sound_set(state);
	if(!set || set->current_track < 0 || uint32_t(event.user.code) != music_generation.load())
		return true;
	set->play_new_track(state);
	return true;
}

void on_focus_changed(sys::state& state, bool has_focus) {
	auto* set = get_sound_set(state);
	if(!set || !state.user_settings.mute_on_focus_lost)
		return;
	if(!has_focus) {
		set->muted = 1;
		if(set->device_open) {
			Mix_Pause(effect_channel);
			Mix_Pause(interface_channel);
			Mix_PauseMusic();
		}
		return;
	}
	set->muted = 0;
	if(!set->device_open)
		return;
	Mix_Resume(effect_channel);
	Mix_Resume(interface_channel);
	Mix_ResumeMusic();
	// A track that ended while muted started nothing; the music goes on now.
	if(set->current_track >= 0 && !Mix_PlayingMusic())
		set->play_new_track(state);
}

} // namespace sound

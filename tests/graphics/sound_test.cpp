// The sound set on the mixer's dummy device: volumes, the two channels, music and its end-of-track
// events, focus muting, unreadable files and a missing device.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "graphics/sound.hpp"
#include "tests/support/temp_dir.hpp"

namespace sound_test {

namespace {

size_t count_of(std::string const& text, std::string const& part) {
	size_t n = 0;
	for(auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
		++n;
	return n;
}

// The next end-of-track event in the queue, waiting up to the given time for one.
bool wait_for_music_event(SDL_Event& event, uint32_t milliseconds) {
	auto const type = sound::music_finished_event_type();
	auto const until = SDL_GetTicks() + milliseconds;
	do {
		SDL_PumpEvents();
		if(SDL_PeepEvents(&event, 1, SDL_GETEVENT, type, type) == 1)
			return true;
		SDL_Delay(10);
	} while(SDL_GetTicks() < until);
	return false;
}

// Draws that a test decides, counted.
struct scripted_draws {
	std::vector<uint32_t> values;
	size_t taken = 0;
	uint32_t operator()() {
		auto const v = values.empty() ? 0u : values[std::min(taken, values.size() - 1)];
		++taken;
		return v;
	}
};

class sound_test : public ::testing::Test {
protected:
	void SetUp() override {
		// Only the windowed tests get the dummy driver from the build; these set it themselves.
		setenv("SDL_AUDIODRIVER", "dummy", 1);
		previous_folder = std::filesystem::current_path();
		state = sys::make_state();
	}
	void TearDown() override {
		sound::end_sound(*state);
		std::filesystem::current_path(previous_folder);
		setenv("SDL_AUDIODRIVER", "dummy", 1);
	}
	// The folder becomes the game folder, the only content root, and the set is built from it.
	void start_in(std::filesystem::path const& game) {
		std::filesystem::current_path(game);
		ASSERT_TRUE(state->file_roots.add_root("."));
		sound::init_sounds(*state);
		set = sound::get_sound_set(*state);
		ASSERT_NE(set, nullptr);
	}
	void start_in_mini_world() {
		start_in(test_support::data_path("mini_world"));
		ASSERT_EQ(set->device_open, 1) << SDL_GetError();
	}
	// A game folder of its own with copies of fixture sounds under the given names.
	void copy_fixture(std::string const& fixture, std::string const& as) {
		game.write(as, test_support::read_file(test_support::data_path("mini_world/" + fixture)));
	}
	void script_draws(std::vector<uint32_t> values) {
		draws = std::make_shared<scripted_draws>(scripted_draws{ std::move(values) });
		set->random_draw = [d = draws] { return (*d)(); };
	}

	std::filesystem::path previous_folder;
	std::unique_ptr<sys::state> state;
	sound::sound_set* set = nullptr;
	test_support::temp_dir game;
	std::shared_ptr<scripted_draws> draws;
};

TEST_F(sound_test, volumes_reach_the_mixer_on_the_dummy_device) {
	start_in_mini_world();
	struct volume_case {
		float volume;
		int mixer;
	};
	// 1 is full volume; 0.5 lies 22.5 dB down; above 1 stays full.
	for(auto const c : { volume_case{ 1.0f, 128 }, volume_case{ 0.5f, 10 }, volume_case{ 2.0f, 128 } }) {
		sound::play_ui_sound(*state, set->infantry_move_sound, c.volume);
		ASSERT_NE(set->infantry_move_sound.chunk, nullptr);
		EXPECT_EQ(Mix_VolumeChunk(set->infantry_move_sound.chunk, -1), c.mixer) << c.volume;
		EXPECT_EQ(Mix_Playing(sound::interface_channel), 1) << c.volume;
	}
	// A volume of 0 (or one that is not a number) never loads or plays anything.
	for(float const v : { 0.0f, -1.0f, std::nanf("") }) {
		sound::play_ui_sound(*state, set->sail_move_sound, v);
		sound::play_effect_sound(*state, set->error_blip_sound, v);
		EXPECT_EQ(set->sail_move_sound.chunk, nullptr) << v;
		EXPECT_EQ(set->error_blip_sound.chunk, nullptr) << v;
		EXPECT_EQ(Mix_Playing(sound::effect_channel), 0) << v;
	}

	sound::start_music(*state, 0.0f);
	EXPECT_EQ(set->current_track, -1);
	sound::start_music(*state, 0.5f);
	EXPECT_EQ(set->current_track, set->first_track);
	EXPECT_EQ(Mix_VolumeMusic(-1), 10);
	// The slider's change reaches the playing track; at 0 it pauses.
	auto& track = set->tracks[size_t(set->current_track)];
	track.change_volume(1.0f);
	EXPECT_EQ(Mix_VolumeMusic(-1), 128);
	track.change_volume(0.0f);
	EXPECT_EQ(Mix_PausedMusic(), 1);
}

TEST_F(sound_test, effects_wait_for_the_playing_one_while_interface_sounds_replace_theirs) {
	start_in_mini_world();
	// Misc_Attention lasts a second: still playing when the next effect comes.
	sound::play_effect_sound(*state, set->attention_sound, 1.0f);
	ASSERT_EQ(Mix_Playing(sound::effect_channel), 1);
	EXPECT_EQ(Mix_GetChunk(sound::effect_channel), set->attention_sound.chunk);
	sound::play_effect_sound(*state, set->error_blip_sound, 1.0f);
	EXPECT_EQ(Mix_GetChunk(sound::effect_channel), set->attention_sound.chunk);
	EXPECT_EQ(set->effect_channel_sound, &set->attention_sound);
	EXPECT_EQ(set->error_blip_sound.chunk, nullptr);
	// Once the channel is free the next effect plays there, and never on the interface channel.
	Mix_HaltChannel(sound::effect_channel);
	sound::play_effect_sound(*state, set->error_blip_sound, 1.0f);
	EXPECT_EQ(Mix_GetChunk(sound::effect_channel), set->error_blip_sound.chunk);
	EXPECT_EQ(Mix_Playing(sound::interface_channel), 0);

	sound::play_ui_sound(*state, set->attention_sound, 1.0f);
	sound::play_ui_sound(*state, set->sail_move_sound, 1.0f);
	EXPECT_EQ(Mix_GetChunk(sound::interface_channel), set->sail_move_sound.chunk);
	EXPECT_EQ(set->interface_channel_sound, &set->sail_move_sound);
	// A sound that was not found plays nothing and still stops the previous interface sound.
	ASSERT_TRUE(set->checkbox_sound.path.empty());
	sound::play_ui_sound(*state, set->checkbox_sound, 1.0f);
	EXPECT_EQ(Mix_Playing(sound::interface_channel), 0);
}

TEST_F(sound_test, title_track_comes_first_and_subfolders_last) {
	start_in_mini_world();
	ASSERT_EQ(set->tracks.size(), 3u);
	EXPECT_EQ(set->tracks[0].name, "Thecoronation_Titletheme.mp3");
	EXPECT_EQ(set->tracks[1].name, "second.mp3");
	EXPECT_EQ(set->tracks[2].name, "third.mp3");
	EXPECT_TRUE(std::filesystem::path(set->tracks[2].path).is_absolute());
	EXPECT_EQ(set->first_track, 0);
	EXPECT_EQ(sound::current_track_name(*state), "");
	sound::start_music(*state, 1.0f);
	EXPECT_EQ(sound::current_track_name(*state), "Thecoronation_Titletheme.mp3");
	EXPECT_EQ(Mix_PlayingMusic(), 1) << "the silent frames load as a track";
	EXPECT_EQ(set->tracks[0].volume_multiplier, 1.0f);
	sound::stop_music(*state);
	EXPECT_EQ(set->current_track, -1);
	EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(sound_test, title_track_is_found_whatever_its_letter_case_and_without_it_a_track_is_drawn) {
	copy_fixture("music/second.mp3", "music/a_first.mp3");
	copy_fixture("music/second.mp3", "music/THECORONATION_TITLETHEME.MP3");
	copy_fixture("music/second.mp3", "other/music/b.mp3");
	start_in(game.path());
	ASSERT_EQ(set->tracks.size(), 2u);
	ASSERT_GE(set->first_track, 0);
	EXPECT_EQ(set->tracks[size_t(set->first_track)].name, "THECORONATION_TITLETHEME.MP3");

	set->first_track = -1;
	script_draws({ 5 });
	sound::start_music(*state, 1.0f);
	EXPECT_EQ(draws->taken, 1u);
	EXPECT_EQ(set->current_track, 1) << "5 mod 2";
}

TEST_F(sound_test, new_track_draws_until_it_differs_from_the_current_one) {
	copy_fixture("music/second.mp3", "music/only.mp3");
	start_in(game.path());
	ASSERT_EQ(set->tracks.size(), 1u);
	script_draws({ 0 });
	sound::start_music(*state, 1.0f);
	ASSERT_EQ(set->current_track, 0);
	// One track: the first draw and sixteen more all give it, and it plays again.
	draws->taken = 0;
	set->play_new_track(*state);
	EXPECT_EQ(draws->taken, 17u);
	EXPECT_EQ(set->current_track, 0);
	EXPECT_EQ(Mix_PlayingMusic(), 1);
}

TEST_F(sound_test, new_track_with_several_stops_drawing_at_another_one) {
	start_in_mini_world();
	script_draws({ 0 });
	sound::start_music(*state, 1.0f);
	ASSERT_EQ(set->current_track, 0);
	script_draws({ 3, 6, 2, 1 }); // 0, 0, 2 (mod 3)
	set->play_new_track(*state);
	EXPECT_EQ(draws->taken, 3u);
	EXPECT_EQ(sound::current_track_name(*state), "third.mp3");
}

TEST_F(sound_test, track_end_starts_another_through_the_pushed_event_and_old_events_are_ignored) {
	start_in_mini_world();
	script_draws({ 1 });
	sound::start_music(*state, 1.0f);
	ASSERT_EQ(set->current_track, 0);

	// Replacing the playing track ends it: its event is about a track no longer playing.
	set->play_track(2, 1.0f);
	SDL_Event replaced;
	ASSERT_TRUE(wait_for_music_event(replaced, 100));
	EXPECT_TRUE(sound::on_music_finished_event(*state, replaced));
	EXPECT_EQ(set->current_track, 2);
	EXPECT_EQ(draws->taken, 0u);

	// The silent track ends by itself within about a third of a second.
	SDL_Event ended;
	ASSERT_TRUE(wait_for_music_event(ended, 3000));
	EXPECT_EQ(set->current_track, 2) << "the hook itself changes nothing";
	SDL_Event stale = ended;
	stale.user.code -= 1;
	EXPECT_TRUE(sound::on_music_finished_event(*state, stale));
	EXPECT_EQ(set->current_track, 2);
	EXPECT_TRUE(sound::on_music_finished_event(*state, ended));
	EXPECT_EQ(set->current_track, 1);
	EXPECT_EQ(Mix_PlayingMusic(), 1);
	// The same event again is stale now: the new track has its own.
	EXPECT_TRUE(sound::on_music_finished_event(*state, ended));
	EXPECT_EQ(draws->taken, 1u);

	SDL_Event other;
	SDL_zero(other);
	other.type = SDL_USEREVENT + 7;
	EXPECT_NE(other.type, sound::music_finished_event_type());
	EXPECT_FALSE(sound::on_music_finished_event(*state, other));
}

TEST_F(sound_test, focus_loss_mutes_only_with_the_setting_on) {
	start_in_mini_world();
	sound::start_music(*state, 1.0f);
	sound::on_focus_changed(*state, false);
	EXPECT_EQ(set->muted, 0) << "setting off";
	EXPECT_EQ(Mix_PausedMusic(), 0);

	state->user_settings.mute_on_focus_lost = 1;
	sound::play_effect_sound(*state, set->attention_sound, 1.0f);
	sound::on_focus_changed(*state, false);
	EXPECT_EQ(set->muted, 1);
	EXPECT_EQ(Mix_PausedMusic(), 1);
	EXPECT_EQ(Mix_Paused(sound::effect_channel), 1);
	// While muted nothing new starts, and a new track is drawn but not played.
	sound::play_ui_sound(*state, set->sail_move_sound, 1.0f);
	EXPECT_EQ(set->sail_move_sound.chunk, nullptr);
	Mix_HaltChannel(sound::effect_channel);
	sound::play_effect_sound(*state, set->error_blip_sound, 1.0f);
	EXPECT_EQ(set->error_blip_sound.chunk, nullptr);
	script_draws({ 1 });
	set->play_new_track(*state);
	EXPECT_EQ(draws->taken, 1u);
	EXPECT_EQ(set->current_track, 0);
	set->play_track(2, 1.0f);
	EXPECT_EQ(set->current_track, 0);

	sound::on_focus_changed(*state, true);
	EXPECT_EQ(set->muted, 0);
	EXPECT_EQ(Mix_PausedMusic(), 0);
	EXPECT_EQ(Mix_PlayingMusic(), 1);
	sound::play_ui_sound(*state, set->sail_move_sound, 1.0f);
	EXPECT_NE(set->sail_move_sound.chunk, nullptr);
}

TEST_F(sound_test, music_that_ended_while_muted_goes_on_when_focus_returns) {
	start_in_mini_world();
	state->user_settings.mute_on_focus_lost = 1;
	script_draws({ 2 });
	sound::start_music(*state, 1.0f);
	sound::on_focus_changed(*state, false);
	// The track ends by itself (as if just before the pause) and its event comes while muted.
	Mix_HaltMusic();
	SDL_Event ended;
	ASSERT_TRUE(wait_for_music_event(ended, 100));
	EXPECT_TRUE(sound::on_music_finished_event(*state, ended));
	EXPECT_EQ(set->current_track, 0);
	sound::on_focus_changed(*state, true);
	EXPECT_EQ(set->current_track, 2);
	EXPECT_EQ(Mix_PlayingMusic(), 1);
}

TEST_F(sound_test, unreadable_files_are_reported_once_and_then_stay_silent) {
	struct hostile_case {
		char const* title;
		std::string bytes;
		bool music_refused; // the same bytes as a track
	};
	std::vector<hostile_case> const cases = {
		{ "empty", "", true },
		{ "not a sound", "these bytes are text", true },
		{ "header without chunks", std::string("RIFF\x04\0\0\0WAVE", 12), true },
		// Loads as a sound without samples; as a track it is a (very short) stream.
		{ "data chunk past the end", std::string("RIFF\xff\xff\xff\x7fWAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xac\0\0\x02\0\x10\0data\xff\xff\xff\x7f", 44), false },
	};
	for(auto const& c : cases) {
		game.write("sound/GI_ErrorBlip.wav", c.bytes);
		game.write("music/broken.mp3", c.bytes);
		std::filesystem::current_path(previous_folder);
		state = sys::make_state();
		start_in(game.path());
		ASSERT_EQ(set->device_open, 1);
		ASSERT_FALSE(set->error_blip_sound.path.empty()) << c.title;
		ASSERT_EQ(set->tracks.size(), 1u) << c.title;

		testing::internal::CaptureStderr();
		sound::play_effect_sound(*state, set->error_blip_sound, 1.0f);
		sound::play_effect_sound(*state, set->error_blip_sound, 1.0f);
		sound::play_ui_sound(*state, set->error_blip_sound, 1.0f);
		sound::start_music(*state, 1.0f);
		set->play_new_track(*state);
		auto const shown = testing::internal::GetCapturedStderr();

		// One line per file, naming it; no box caption.
		std::string const expected = std::string("unable to play audio file: GI_ErrorBlip.wav\n") +
			(c.music_refused ? "unable to play audio file: broken.mp3\n" : "");
		EXPECT_EQ(shown, expected) << c.title;
		EXPECT_EQ(set->error_blip_sound.volume_multiplier, 0.0f) << c.title;
		EXPECT_EQ(Mix_Playing(-1), 0) << c.title;
		if(c.music_refused) {
			EXPECT_EQ(set->tracks[0].volume_multiplier, 0.0f) << c.title;
			EXPECT_EQ(Mix_PlayingMusic(), 0) << c.title;
		}
		sound::end_sound(*state);
	}
}

TEST_F(sound_test, without_a_device_one_line_says_why_and_the_game_goes_on) {
	setenv("SDL_AUDIODRIVER", "no_such_audio_driver", 1);
	testing::internal::CaptureStderr();
	start_in(test_support::data_path("mini_world"));
	sound::start_music(*state, 1.0f);
	sound::play_effect_sound(*state, set->attention_sound, 1.0f);
	sound::play_ui_sound(*state, set->sail_move_sound, 1.0f);
	set->play_new_track(*state);
	sound::stop_music(*state);
	auto const shown = testing::internal::GetCapturedStderr();

	// One line with SDL's reason, no box caption.
	std::string const opening = "No sound device could be opened (";
	std::string const ending = "): the game plays without sound.\n";
	ASSERT_GT(shown.size(), opening.size() + ending.size()) << shown;
	EXPECT_EQ(shown.substr(0, opening.size()), opening) << shown;
	EXPECT_EQ(shown.substr(shown.size() - ending.size()), ending) << shown;
	EXPECT_NE(shown.find("no_such_audio_driver"), std::string::npos) << shown;
	EXPECT_EQ(count_of(shown, "\n"), 1u) << shown;
	EXPECT_EQ(set->device_open, 0);
	EXPECT_EQ(set->tracks.size(), 3u);
	EXPECT_EQ(set->current_track, -1);
	EXPECT_EQ(sound::current_track_name(*state), "");
	EXPECT_EQ(set->attention_sound.chunk, nullptr);
}

TEST_F(sound_test, sounds_are_looked_up_in_their_folders_and_the_combat_groups_hold_theirs) {
	copy_fixture("sound/GI_InfantryMove.wav", "sound/Combat_Infantry_2.wav");
	copy_fixture("sound/GI_InfantryMove.wav", "sound/combat_minorship_1.WAV");
	copy_fixture("sound/GI_InfantryMove.wav", "assets/NU_ProvSelect3.wav");
	copy_fixture("sound/GI_InfantryMove.wav", "assets/NU_Checkbox.wav");
	// In the wrong folder it is not found.
	copy_fixture("sound/GI_InfantryMove.wav", "sound/NU_Subtab.wav");
	start_in(game.path());

	auto const land = sound::land_combat_sounds(*set);
	auto const naval = sound::naval_combat_sounds(*set);
	std::vector<std::string> found;
	for(size_t i = 0; i < sound::sound_count; ++i) {
		if(!set->sounds[i].path.empty())
			found.push_back(set->sounds[i].name);
	}
	EXPECT_EQ(found, (std::vector<std::string>{ "NU_Checkbox.wav", "Combat_Infantry_2.wav", "Combat_MinorShip_1.wav", "NU_ProvSelect3.wav" }));
	EXPECT_EQ(land[4].name, "Combat_Infantry_2.wav");
	EXPECT_EQ(&land[4], &set->infantry_sounds[1]);
	EXPECT_EQ(naval[3].name, "Combat_MinorShip_1.wav");
	EXPECT_EQ(&naval[0], &set->major_ship_sounds[0]);
	EXPECT_EQ(&naval[5], &set->minor_ship_sounds[2]);
	EXPECT_TRUE(set->subtab_sound.path.empty());

	script_draws({ 6 });
	EXPECT_EQ(&sound::random_province_click_sound(*state), &set->province_select_sounds[2]);
	sound::play_ui_sound(*state, set->checkbox_sound, sound::interface_volume(*state));
	EXPECT_EQ(Mix_GetChunk(sound::interface_channel), set->checkbox_sound.chunk);
	EXPECT_EQ(Mix_VolumeChunk(set->checkbox_sound.chunk, -1), sound::mixer_volume(0.5f)) << "the default master volume";
}

TEST_F(sound_test, every_interface_sound_is_in_the_program_assets_and_loads) {
	std::filesystem::create_directory_symlink(ENGINE_TEST_ASSETS_DIR, game.path() / "assets");
	start_in(game.path());
	ASSERT_EQ(set->device_open, 1);
	testing::internal::CaptureStderr();
	for(size_t i = 0; i < sound::sound_count; ++i) {
		if(std::string_view(sound::sound_sources[i].folder) != "assets")
			continue;
		auto& file = set->sounds[i];
		EXPECT_FALSE(file.path.empty()) << sound::sound_sources[i].file_name;
		Mix_HaltChannel(sound::interface_channel);
		sound::play_ui_sound(*state, file, 1.0f);
		EXPECT_NE(file.chunk, nullptr) << sound::sound_sources[i].file_name;
	}
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace

} // namespace sound_test

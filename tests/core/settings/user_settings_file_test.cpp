// The settings file: its byte layout, the partial read of short files, the repair of damaged
// values, hostile files, and the load and save through the settings folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include "core/make_state.hpp"
#include "core/state.hpp"
#include "core/settings/user_settings_file.hpp"
#include "tests/support/temp_dir.hpp"

namespace user_settings_file_test {

namespace {

using settings = sys::user_settings;

// Settings in which every field differs from its default and stays inside the repaired ranges.
settings all_changed() {
	// Because the values differ from the defaults, a field that is not written, not read, or read
	// from the wrong place shows up in the tests below. They also have to stay in range, since the
	// round trip expects the repair to leave them alone. A new setting needs a value here that
	// meets both conditions.
	settings s;
	s.ui_scale = 1.5f;
	s.master_volume = 0.25f;
	s.music_volume = 0.5f;
	s.effects_volume = 0.75f;
	s.interface_volume = 0.125f;
	s.prefer_fullscreen = 1;
	s.map_projection = 2;
	s.autosaves = 3;
	s.tooltip_mode = 0;
	s.use_classic_fonts = 0;
	s.left_mouse_click_mode = 1;
	for(auto& v : s.outliner_views)
		v = 0;
	// The high half of the byte tells the table and the low half is the index modulo 16, so
	// swapped tables and shifted entries are both visible. Entry 127 of the last table is 0x60 |
	// 15, or 0x6F, which the offset test expects at byte 422.
	for(size_t i = 0; i < sys::message_setting_count; ++i) {
		s.self_message_settings[i] = uint8_t(0x40 | (i & 15));
		s.interesting_message_settings[i] = uint8_t(0x50 | (i & 15));
		s.other_message_settings[i] = uint8_t(0x60 | (i & 15));
	}
	s.fow_enabled = 1;
	s.map_label = 3;
	s.antialias_level = 16;
	s.gaussianblur_level = 1.25f;
	s.gamma = 2.0f;
	s.railroads_enabled = 0;
	s.rivers_enabled = 0;
	s.zoom_mode = 4;
	s.vassal_color = 2;
	s.render_models = 0;
	s.mouse_edge_scrolling = 0;
	s.black_map_font = 0;
	s.spoilers = 1;
	s.zoom_speed = 24.0f;
	s.mute_on_focus_lost = 1;
	s.diplomatic_message_popup = 1;
	s.wasd_for_map_movement = 1;
	s.notify_rebels_defeat = 0;
	s.color_blind_mode = sys::colour_blind_mode::tritanopia;
	s.settings_reserved = 77;
	// Shorter than its 16-byte place in the file, so zero bytes follow the five letters and end
	// the text.
	s.locale = {'h', 'e', '-', 'I', 'L'};
	s.map_perspective_factor = 0.5f;
	return s;
}

template<typename T>
T at(ui::user_settings_bytes const& b, size_t offset) {
	T v;
	// Fields are packed without padding, so a float can start at byte 426 or 443, which are not
	// multiples of four. Copying the bytes avoids a misaligned read through a cast pointer.
	std::memcpy(&v, b.data() + offset, sizeof(T));
	return v;
}

TEST(user_settings_file, field_offsets_in_the_file) {
	// These numbers are the file format itself: moving a field would make existing files load into
	// the wrong settings. The 479 bytes run from the interface scale at 0 to the map perspective
	// factor, whose four bytes start at 475.
	auto const b = ui::write_user_settings(all_changed());
	static_assert(sizeof(b) == 479);
	EXPECT_EQ(at<float>(b, 0), 1.5f);
	EXPECT_EQ(at<float>(b, 16), 0.125f);
	EXPECT_EQ(b[20], 1);  // full screen
	EXPECT_EQ(b[21], 2);  // projection
	EXPECT_EQ(b[24], 0);  // classic fonts
	EXPECT_EQ(b[25], 0);  // first outliner view
	// The three message tables take 128 bytes each and follow one another: 39 to 166, 167 to 294
	// and 295 to 422.
	EXPECT_EQ(b[39], 0x40);
	EXPECT_EQ(b[167], 0x50);
	EXPECT_EQ(b[295], 0x60);
	EXPECT_EQ(b[422], 0x6F);
	EXPECT_EQ(b[423], 1);  // fog of war
	EXPECT_EQ(b[425], 16); // antialiasing
	EXPECT_EQ(at<float>(b, 426), 1.25f);
	EXPECT_EQ(at<float>(b, 430), 2.0f);
	EXPECT_EQ(b[437], 2); // vassal colours
	EXPECT_EQ(b[438], 1); // the left-click mode, after the vassal colours
	EXPECT_EQ(b[442], 1); // spoilers
	EXPECT_EQ(at<float>(b, 443), 24.0f);
	EXPECT_EQ(b[450], 0); // rebels' defeat
	// The colour-blind mode takes four bytes, not one, and tritanopia is stored as 3.
	EXPECT_EQ(at<int32_t>(b, 451), 3);
	// The reserved number has no range to be forced into, but it must be carried through the file
	// unchanged.
	EXPECT_EQ(at<int32_t>(b, 455), 77);
	EXPECT_EQ(std::string_view(reinterpret_cast<char const*>(b.data() + 459)), "he-IL");
	EXPECT_EQ(at<float>(b, 475), 0.5f);

	// The defaults as they stand in a new file.
	auto const d = ui::write_user_settings(settings{});
	EXPECT_EQ(at<float>(d, 4), 0.5f);
	EXPECT_EQ(d[39], 0x0f);
	EXPECT_EQ(d[39 + 101], 0x09);
	EXPECT_EQ(d[39 + 102], 0x01); // a save and a failed autosave: logged
	EXPECT_EQ(d[39 + 103], 0x01);
	EXPECT_EQ(d[39 + 104], 0x00);
	// This is the default map label, the same value the repair gives to a label that is out of
	// range.
	EXPECT_EQ(d[424], 2);
	EXPECT_EQ(std::string_view(reinterpret_cast<char const*>(d.data() + 459)), "en-US");
}

TEST(user_settings_file, round_trip_reproduces_every_byte) {
	auto const first = ui::write_user_settings(all_changed());
	settings read;
	// Comparing the bytes written again with the first ones covers writing, reading and repair
	// together: a field that any of the three drops or alters makes the two differ.
	EXPECT_EQ(ui::read_user_settings(read, first.data(), first.size()), 479u);
	ui::repair_user_settings(read);
	EXPECT_EQ(ui::write_user_settings(read), first);
	// The program's own defaults survive the repair too.
	settings d;
	// The bytes are taken before the repair; taken afterwards, they would match whatever the
	// repair had done.
	auto const defaults = ui::write_user_settings(d);
	ui::repair_user_settings(d);
	EXPECT_EQ(ui::write_user_settings(d), defaults);
}

TEST(user_settings_file, short_files_read_whole_fields_only) {
	auto const full = ui::write_user_settings(all_changed());
	settings const changed = all_changed();
	struct row {
		size_t size;
		size_t read;
	};
	// A field is read only if all of its bytes are there. At 38 bytes reading stops at 25, because
	// the 14 outliner views from 25 to 38 are one field and lack a byte. At 400 the last message
	// table is incomplete, so reading stops at 295. At 478 the final float lacks one byte, which
	// leaves 475.
	row const rows[] = {{0, 0}, {3, 0}, {20, 20}, {24, 24}, {38, 25}, {39, 39}, {400, 295}, {478, 475}, {479, 479}};
	for(auto const& r : rows) {
		// A fresh object for each row matters, since fields the file does not reach keep whatever
		// the object already held.
		settings s;
		EXPECT_EQ(ui::read_user_settings(s, full.data(), r.size), r.read) << r.size;
		auto const got = ui::write_user_settings(s);
		auto const defaults = ui::write_user_settings(settings{});
		// Bytes up to the last whole field come from the file, the rest are defaults.
		for(size_t i = 0; i < 479; ++i)
			ASSERT_EQ(got[i], i < r.read ? full[i] : defaults[i]) << "file of " << r.size << " at " << i;
	}
	settings s;
	(void)ui::read_user_settings(s, full.data(), 20);
	// Twenty bytes hold exactly the five leading floats, so the interface volume comes from the
	// file while the full-screen flag at byte 20 keeps its default.
	EXPECT_EQ(s.interface_volume, changed.interface_volume);
	EXPECT_EQ(s.prefer_fullscreen, 0);
	(void)ui::read_user_settings(s, full.data(), 38);
	EXPECT_EQ(s.use_classic_fonts, 0);
	// The views stay at their default of 1 although 13 of their 14 bytes were present; none of a
	// partial field is taken over.
	EXPECT_EQ(s.outliner_views[0], 1);
	settings longer;
	// Bytes after the 479th are ignored, so a longer file still loads and reports only the part
	// that was used. The call after it passes a null pointer with a size of 10 and must read
	// nothing.
	std::vector<uint8_t> with_tail(full.begin(), full.end());
	with_tail.resize(600, 0xEE);
	EXPECT_EQ(ui::read_user_settings(longer, with_tail.data(), with_tail.size()), 479u);
	EXPECT_EQ(ui::read_user_settings(longer, nullptr, 10), 0u);
}

TEST(user_settings_file, damaged_values_are_repaired) {
	float const nan = std::numeric_limits<float>::quiet_NaN();
	float const inf = std::numeric_limits<float>::infinity();
	// Each row pairs one damaged field with the value expected after the repair. Both are plain
	// function pointers, to which only lambdas without captures convert, so the rows take NaN and
	// infinity from numeric_limits instead of from a local variable.
	struct row {
		char const* what;
		void (*damage)(settings&);
		bool (*check)(settings const&);
	};
	// The replacement depends on the kind of damage. A finite volume or gamma goes to the nearer
	// bound, so gamma 9 becomes 2.5, but infinite gamma becomes 0.5. A scale that is zero,
	// negative or NaN returns to 1, while 0.01 is raised to 0.25 and 1e30 lowered to 3. Choices
	// such as projection 3 or autosaves 4 fall back to a fixed value, 1 in both cases, and not to
	// the nearest valid one.
	row const rows[] = {
		{"nan volume", [](settings& s) { s.master_volume = std::numeric_limits<float>::quiet_NaN(); }, [](settings const& s) { return s.master_volume == 0.0f; }},
		{"loud volume", [](settings& s) { s.music_volume = 7.0f; }, [](settings const& s) { return s.music_volume == 1.0f; }},
		{"negative volume", [](settings& s) { s.effects_volume = -1.0f; }, [](settings const& s) { return s.effects_volume == 0.0f; }},
		{"inf volume", [](settings& s) { s.interface_volume = std::numeric_limits<float>::infinity(); }, [](settings const& s) { return s.interface_volume == 0.0f; }},
		{"inf gamma", [](settings& s) { s.gamma = std::numeric_limits<float>::infinity(); }, [](settings const& s) { return s.gamma == 0.5f; }},
		{"high gamma", [](settings& s) { s.gamma = 9.0f; }, [](settings const& s) { return s.gamma == 2.5f; }},
		{"fast zoom", [](settings& s) { s.zoom_speed = 30.0f; }, [](settings const& s) { return s.zoom_speed == 25.0f; }},
		{"nan zoom", [](settings& s) { s.zoom_speed = std::numeric_limits<float>::quiet_NaN(); }, [](settings const& s) { return s.zoom_speed == 15.0f; }},
		{"nan blur", [](settings& s) { s.gaussianblur_level = std::numeric_limits<float>::quiet_NaN(); }, [](settings const& s) { return s.gaussianblur_level == 1.0f; }},
		{"low blur", [](settings& s) { s.gaussianblur_level = 0.0f; }, [](settings const& s) { return s.gaussianblur_level == 1.0f; }},
		{"antialiasing", [](settings& s) { s.antialias_level = 17; }, [](settings const& s) { return s.antialias_level == 0; }},
		{"zero scale", [](settings& s) { s.ui_scale = 0.0f; }, [](settings const& s) { return s.ui_scale == 1.0f; }},
		{"negative scale", [](settings& s) { s.ui_scale = -2.0f; }, [](settings const& s) { return s.ui_scale == 1.0f; }},
		{"nan scale", [](settings& s) { s.ui_scale = std::numeric_limits<float>::quiet_NaN(); }, [](settings const& s) { return s.ui_scale == 1.0f; }},
		{"tiny scale", [](settings& s) { s.ui_scale = 0.01f; }, [](settings const& s) { return s.ui_scale == 0.25f; }},
		{"huge scale", [](settings& s) { s.ui_scale = 1e30f; }, [](settings const& s) { return s.ui_scale == 3.0f; }},
		{"nan tilt", [](settings& s) { s.map_perspective_factor = std::numeric_limits<float>::quiet_NaN(); }, [](settings const& s) { return s.map_perspective_factor == 0.185f; }},
		{"projection", [](settings& s) { s.map_projection = 3; }, [](settings const& s) { return s.map_projection == 1; }},
		{"autosaves", [](settings& s) { s.autosaves = 4; }, [](settings const& s) { return s.autosaves == 1; }},
		{"labels", [](settings& s) { s.map_label = 200; }, [](settings const& s) { return s.map_label == 2; }},
		{"zoom mode", [](settings& s) { s.zoom_mode = 5; }, [](settings const& s) { return s.zoom_mode == 0; }},
		{"vassals", [](settings& s) { s.vassal_color = 3; }, [](settings const& s) { return s.vassal_color == 0; }},
		{"colour blind", [](settings& s) { s.color_blind_mode = sys::colour_blind_mode(-1); }, [](settings const& s) { return s.color_blind_mode == sys::colour_blind_mode::none; }},
		{"colour blind high", [](settings& s) { s.color_blind_mode = sys::colour_blind_mode(5); }, [](settings const& s) { return s.color_blind_mode == sys::colour_blind_mode::none; }},
	};
	(void)nan;
	(void)inf;
	for(auto const& r : rows) {
		// Starting from changed settings, not defaults, makes it visible if the repair resets
		// fields that were not damaged.
		settings s = all_changed();
		r.damage(s);
		auto bytes = ui::write_user_settings(s);
		settings read;
		(void)ui::read_user_settings(read, bytes.data(), bytes.size());
		ui::repair_user_settings(read);
		EXPECT_TRUE(r.check(read)) << r.what;
		// Nothing else changed.
		r.damage(read);
		// Damaging the repaired settings again must give back the damaged file, which proves that
		// the repair touched only that field. The bytes are compared because a NaN is never equal
		// to itself as a float.
		EXPECT_EQ(std::memcmp(ui::write_user_settings(read).data(), bytes.data(), 479), 0) << r.what;
	}
}

// Hostile files of every length: reading never goes past the bytes, and after the repair every
// value the program divides by or indexes with is in range.
TEST(user_settings_file, hostile_files_read_safely_and_repair_into_range) {
	// The fixed seed gives the same files on each run, so a failure can be repeated.
	std::mt19937 rng(12345);
	for(size_t size : {size_t(0), size_t(1), size_t(19), size_t(20), size_t(200), size_t(478), size_t(479), size_t(1000)}) {
		for(int trial = 0; trial < 20; ++trial) {
			std::vector<uint8_t> bytes(size);
			// Every third trial, starting with the first, fills the file with 0xFF. Each float is
			// then a NaN, each one-byte choice is 255 and the colour-blind mode is -1; the other
			// trials use random bytes.
			for(auto& b : bytes)
				b = uint8_t(trial % 3 == 0 ? 0xFF : rng());
			settings s;
			auto const read = ui::read_user_settings(s, bytes.data(), bytes.size());
			EXPECT_LE(read, size);
			ui::repair_user_settings(s);
			// Comparisons with a NaN are false, so these range checks also reject a NaN that the
			// repair let through.
			EXPECT_TRUE(s.ui_scale >= 0.25f && s.ui_scale <= 3.0f);
			for(float v : {s.master_volume, s.music_volume, s.effects_volume, s.interface_volume})
				EXPECT_TRUE(v >= 0.0f && v <= 1.0f);
			EXPECT_TRUE(s.gamma >= 0.5f && s.gamma <= 2.5f);
			EXPECT_TRUE(s.zoom_speed >= 15.0f && s.zoom_speed <= 25.0f);
			EXPECT_TRUE(s.gaussianblur_level >= 1.0f && s.gaussianblur_level <= 1.5f);
			// The perspective factor is only required to be finite; no bounds are checked for it.
			EXPECT_TRUE(std::isfinite(s.map_perspective_factor));
			EXPECT_LE(s.antialias_level, 16);
			EXPECT_LE(s.map_projection, 2);
			EXPECT_LE(int32_t(s.color_blind_mode), 4);
			// The mode is a signed number, so it needs a lower bound as well, unlike the unsigned
			// bytes above.
			EXPECT_GE(int32_t(s.color_blind_mode), 0);
		}
	}
}

TEST(user_settings_file, load_and_save_through_the_settings_folder) {
	test_support::temp_home home;
	auto state = sys::make_state();
	// No file: the defaults stay.
	ui::load_user_settings(*state);
	EXPECT_EQ(ui::write_user_settings(state->user_settings), ui::write_user_settings(settings{}));

	// A 20-byte file with a damaged volume and a locale of 16 letters in a full file.
	auto s = all_changed();
	s.ui_scale = 2.0f;
	s.master_volume = std::numeric_limits<float>::quiet_NaN();
	auto bytes = ui::write_user_settings(s);
	// Loading and saving must use this same folder: the test writes its files here directly and
	// later reads the saved one back from here.
	auto const folder = home.dir.path() / "data/Sorvelin Engine";
	std::filesystem::create_directories(folder);
	// The bytes are captured by reference, so a later change to them goes into the next file. Each
	// call replaces the old file, and the stream closes on return, before anything loads it.
	auto write = [&](size_t n) {
		std::ofstream out(folder / "user_settings.dat", std::ios::binary | std::ios::trunc);
		out.write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(n));
	};
	write(20);
	ui::load_user_settings(*state);
	EXPECT_EQ(state->user_settings.ui_scale, 2.0f);
	// The NaN written at byte 4 arrives as 0, which shows that loading runs the repair and does
	// not only read.
	EXPECT_EQ(state->user_settings.master_volume, 0.0f);
	EXPECT_EQ(state->user_settings.music_volume, 0.5f);
	// The projection lies at byte 21, beyond the 20 bytes written, so it keeps the default 1 and
	// not the 2 in the full settings.
	EXPECT_EQ(state->user_settings.map_projection, 1);

	// All 16 locale bytes become letters, leaving no zero to end the text. Loading has to end it
	// within the array, which keeps 15 letters; otherwise the string view below would run on into
	// the next field.
	std::memset(bytes.data() + 459, 'a', 16);
	write(479);
	// A new state is used so that no value left from the 20-byte load can pass for one read from
	// the full file.
	auto loaded = sys::make_state();
	ui::load_user_settings(*loaded);
	EXPECT_EQ(std::string_view(loaded->user_settings.locale.data()), std::string(15, 'a'));
	EXPECT_EQ(loaded->user_settings.vassal_color, 2);

	// What the program saves it reads back byte for byte.
	loaded->user_settings = all_changed();
	ASSERT_TRUE(ui::save_user_settings(*loaded));
	auto const on_disk = test_support::read_file(folder / "user_settings.dat");
	ASSERT_EQ(on_disk.size(), 479u);
	// The third state has never held the changed settings, so a match can only come from the saved
	// file.
	auto again = sys::make_state();
	ui::load_user_settings(*again);
	EXPECT_EQ(ui::write_user_settings(again->user_settings), ui::write_user_settings(all_changed()));
}

} // namespace

} // namespace user_settings_file_test

// A game state for the text tests: a game folder whose "assets" is the build's program assets (the
// DejaVu faces) and whose "gfx" is the mini world's (the bitmap fonts), locales made by hand, and
// helpers to make one current.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <hb.h>

#include "core/interface/interface_members.hpp"
#include "core/make_state.hpp"
#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "platform/file_system.hpp"
#include "tests/support/temp_dir.hpp"
#include "text/fonts.hpp"

namespace text_test {

inline std::filesystem::path assets_dir() {
	return std::filesystem::path(ENGINE_TEST_ASSETS_DIR);
}

inline std::string read_asset(std::string_view relative) {
	return test_support::read_file(assets_dir() / relative);
}

// The span points into `s` and copies nothing, so the string must outlive it and stay unchanged
// meanwhile; a temporary passed here leaves the span dangling once the full expression ends.
inline std::span<uint8_t const> bytes_of(std::string const& s) {
	return std::span<uint8_t const>(reinterpret_cast<uint8_t const*>(s.data()), s.size());
}

// Tests name just the fields they change, in the order declared here, as designated initialisers
// require: `{ .name = "he-IL", .rtl = true, .script = "Hebr" }` keeps the three DejaVu faces.
struct locale_spec {
	std::string_view name = "en-US";
	std::string_view body = "DejaVuSans.ttf";
	std::string_view header = "DejaVuSerif.ttf";
	std::string_view map = "DejaVuSans-Bold.ttf";
	bool rtl = false;
	std::string_view script = "Latn";
};

inline void assign_bytes(auto& property, dcon::locale_id l, std::string_view text) {
	property.assign(l, std::span<uint8_t const>(reinterpret_cast<uint8_t const*>(text.data()), text.size()));
}

class world : public ::testing::Test {
protected:
	void SetUp() override {
		previous = std::filesystem::current_path();
		auto const game = tmp.path() / "game";
		std::filesystem::create_directories(game);
		std::filesystem::create_directory_symlink(assets_dir(), game / "assets");
		std::filesystem::create_directory_symlink(test_support::data_path("mini_world/gfx"), game / "gfx");
		// The root "." added below is relative, so the process has to stand in the game folder
		// first. A failed ASSERT leaves SetUp at once and the test body is skipped, but TearDown
		// still runs, possibly with a null `state`.
		ASSERT_EQ(chdir(game.c_str()), 0);
		state = sys::make_state();
		ASSERT_TRUE(state->file_roots.add_root("."));
		state->user_settings.use_classic_fonts = 0;
	}
	void TearDown() override {
		// The state goes while the game folder is still the working directory, and the old
		// directory is restored before the member `tmp` is destroyed.
		state.reset();
		std::filesystem::current_path(previous);
	}

	dcon::locale_id add_locale(locale_spec const& spec) {
		auto& loc = state->container.locale;
		auto const l = state->container.create_locale();
		assign_bytes(loc.locale_name, l, spec.name);
		assign_bytes(loc.body_font, l, spec.body);
		assign_bytes(loc.header_font, l, spec.header);
		assign_bytes(loc.map_font, l, spec.map);
		loc.native_rtl.set(l, spec.rtl);
		// The length is passed because a string_view need not end in a null character.
		loc.hb_script[l] = uint32_t(hb_script_from_string(spec.script.data(), int(spec.script.size())));
		return l;
	}
	// Each call creates another locale, even for an equal spec.
	dcon::locale_id make_current(locale_spec const& spec) {
		auto const l = add_locale(spec);
		text::load_locale_fonts(*state, l);
		return l;
	}
	text::font_manager& manager() {
		return text::fonts(*state);
	}

	test_support::temp_dir tmp;
	std::filesystem::path previous;
	std::unique_ptr<sys::state> state;
};

} // namespace text_test

// The fixture world with a locale made current in bitmap mode, its tooltips laid out in garamond_14
// and read back as their text (glyph_text.hpp); localised texts for the keys a test needs, and the
// layout as one string per box line.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <hb.h>

#include "core/interface/interface_members.hpp"
#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/map_state.hpp"
#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "engine/startup.hpp"
#include "parsing/interface/font_ids.hpp"
#include "platform/file_system.hpp"
#include "parsing/text/values.hpp"
#include "queries/nation_queries.hpp"
#include "tests/support/glyph_text.hpp"
#include "tests/support/temp_dir.hpp"
#include "text/fonts.hpp"
#include "text/layout.hpp"

namespace tooltip_test {

inline std::unique_ptr<sys::state> build_fixture_world() {
	auto const cwd = std::filesystem::current_path();
	std::filesystem::current_path(test_support::data_path("mini_world"));
	auto s = sys::make_state();
	EXPECT_TRUE(s->file_roots.roots_from_text(engine::build_mod_path({})));
	parsers::error_handler err;
	engine::build_one_bookmark(*s, parsers::bookmark_definition{{1836, 1, 1}, "BM_FIRST_THAW"}, err);
	std::filesystem::current_path(cwd);
	EXPECT_FALSE(err.fatal) << err.errors();
	s->user_settings.autosaves = 0;
	return s;
}

inline void assign_bytes(auto& property, dcon::locale_id l, std::string_view text) {
	property.assign(l, std::span<uint8_t const>(reinterpret_cast<uint8_t const*>(text.data()), text.size()));
}

// The built world, its files read from a game folder holding the program's assets (the vector
// faces for spaces and icons) and the mini world's gfx (the bitmap fonts).
class world : public ::testing::Test {
protected:
	void SetUp() override {
		state = build_fixture_world();
		previous = std::filesystem::current_path();
		auto const game = tmp.path() / "game";
		std::filesystem::create_directories(game);
		std::filesystem::create_directory_symlink(std::filesystem::path(ENGINE_TEST_ASSETS_DIR), game / "assets");
		std::filesystem::create_directory_symlink(test_support::data_path("mini_world/gfx"), game / "gfx");
		std::filesystem::create_directory_symlink(test_support::data_path("mini_world/localisation"), game / "localisation");
		ASSERT_EQ(chdir(game.c_str()), 0);
		ASSERT_TRUE(state->file_roots.add_root("."));
		state->user_settings.use_classic_fonts = 1;
		auto& loc = state->container.locale;
		auto const l = state->container.create_locale();
		assign_bytes(loc.locale_name, l, "en-US");
		assign_bytes(loc.body_font, l, "DejaVuSans.ttf");
		assign_bytes(loc.header_font, l, "DejaVuSerif.ttf");
		assign_bytes(loc.map_font, l, "DejaVuSans-Bold.ttf");
		loc.hb_script[l] = uint32_t(hb_script_from_string("Latn", 4));
		text::load_locale_fonts(*state, l);
		garamond = text::name_to_font_id(*state, "garamond_14");
		state->current_scene.id = ui::scene_id::in_game;
		state->current_scene.nation_picking_tooltips = 0; // as the in-game scene has it
		state->map_view.active_map_mode = map::mode::political;
	}
	void TearDown() override {
		state.reset();
		std::filesystem::current_path(previous);
	}

	sys::state& s() { return *state; }
	void localised(std::string_view key, std::string_view text) {
		auto const k = state->add_key_utf8(key);
		state->set_localised_text(k, state->add_locale_data_utf8(text));
	}
	// Runs the writer on a fresh tooltip layout (400 wide) and gives its lines as text, a line being
	// the chunks that share a y, in the order written.
	template<typename F>
	std::vector<std::string> lines_of(F&& write) {
		layout = text::layout{};
		text::layout_parameters p;
		p.right = 400;
		p.bottom = 30000;
		p.font_id = garamond;
		p.default_colour = text::text_colour::white;
		text::multi_column_layout w(*state, layout, p, 20);
		write(w);
		return read_lines();
	}
	std::vector<std::string> read_lines() const {
		std::vector<std::string> out;
		test_support::glyph_text glyphs;
		int32_t last_y = INT32_MIN;
		int32_t last_x = 0;
		for(auto const& c : layout.chunks) {
			if(c.y != last_y) {
				out.emplace_back();
				last_y = c.y;
			} else if(int32_t(c.x) > last_x + 1 && !out.back().empty()) {
				out.back().push_back(' ');
			}
			if(c.glyphs.empty())
				out.back() += c.source.tag() == text::substitution_tag::flag_icon ? "[flag]" : "[icon]";
			out.back() += glyphs.of(c, *state, garamond);
			last_x = int32_t(c.x) + c.width;
		}
		return out;
	}
	// The colour of the first chunk whose text is `t`.
	text::text_colour colour_of(std::string_view t) const {
		test_support::glyph_text glyphs;
		for(auto const& c : layout.chunks) {
			if(glyphs.of(c, *state, garamond) == t)
				return c.colour;
		}
		ADD_FAILURE() << "no chunk " << t;
		return text::text_colour::unspecified;
	}
	dcon::nation_id nation_of(std::string_view tag) const {
		auto const& c = state->container;
		for(auto n : c.nation_range())
			if(auto const id = c.identity_holder_of_nation(n);
				id && nations::identifying_int_to_tag(c.national_identity.identifying_int[dcon::national_identity_id(id.value)]) == tag)
				return n;
		return {};
	}

	test_support::temp_dir tmp;
	std::filesystem::path previous;
	std::unique_ptr<sys::state> state;
	text::font_id garamond = 0;
	text::layout layout;
};

} // namespace tooltip_test

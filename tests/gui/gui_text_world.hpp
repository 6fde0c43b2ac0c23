// The GUI fixture world with text: a game folder whose "assets" is the build's program assets and
// whose "gfx" is the mini world's (its bitmap fonts), an English locale made current and the
// bitmap fonts on, so that laid-out text has known widths (garamond_14: 8 pixels a character, 16 a
// line). Textures answer fake handles; draws go to a recording.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

#include <hb.h>

#include "graphics/draw_sink.hpp"
#include "gui/frame/element_kinds.hpp"
#include "gui/windows/console/console_window.hpp"
#include "tests/gui/gui_world.hpp"
#include "text/fonts.hpp"
#include "text/layout.hpp"

namespace gui_test {

inline uint32_t fake_handle(sys::state&, dcon::texture_id t, bool) {
	return 1000u + t.value;
}

struct gui_text_world : gui_world {
	test_support::temp_dir tmp;
	std::filesystem::path previous = std::filesystem::current_path();
	ogl::recording_sink sink;
	text::font_id garamond = 0;

	gui_text_world() {
		auto const game = tmp.path() / "game";
		std::filesystem::create_directories(game);
		std::filesystem::create_directory_symlink(std::filesystem::path(ENGINE_TEST_ASSETS_DIR), game / "assets");
		std::filesystem::create_directory_symlink(test_support::data_path("mini_world/gfx"), game / "gfx");
		EXPECT_EQ(chdir(game.c_str()), 0);
		EXPECT_TRUE(s().file_roots.add_root("."));
		auto& loc = s().container.locale;
		auto const l = s().container.create_locale();
		auto assign = [&](auto& property, std::string_view text) {
			property.assign(l, std::span<uint8_t const>(reinterpret_cast<uint8_t const*>(text.data()), text.size()));
		};
		assign(loc.locale_name, "en-US");
		assign(loc.body_font, "DejaVuSans.ttf");
		assign(loc.header_font, "DejaVuSerif.ttf");
		assign(loc.map_font, "DejaVuSans-Bold.ttf");
		loc.hb_script[l] = uint32_t(hb_script_from_string("Latn", 4));
		text::load_locale_fonts(s(), l);
		s().user_settings.use_classic_fonts = 1;
		garamond = text::name_to_font_id(s(), "garamond_14");
		s().ui_data.textures.handle = &fake_handle;
		sink.install(s());
	}
	~gui_text_world() {
		sink.uninstall();
		state.reset();
		std::filesystem::current_path(previous);
	}
	// A definition of the kind with a box and the garamond font, appended to the records.
	ui::element_definition_id definition(ui::element_kind kind, int16_t w, int16_t h) {
		auto d = ui::make_element_definition(kind);
		d.size_x = w;
		d.size_y = h;
		if(kind == ui::element_kind::text)
			d.data.text.font = garamond;
		if(kind == ui::element_kind::button)
			d.data.button.font = garamond;
		return add_definition(d);
	}
	// The right edge of the rightmost chunk.
	static float right_edge(text::layout const& l) {
		float r = 0.0f;
		for(auto const& c : l.chunks)
			r = std::max(r, c.x + float(c.width));
		return r;
	}
	uint16_t sprite_where(bool (*pred)(ui::gfx_object const&)) const {
		auto const& gfx = state->ui_definitions.gfx;
		for(size_t i = 0; i < gfx.size(); ++i)
			if(pred(gfx[i]))
				return uint16_t(i + 1);
		return 0;
	}
};

} // namespace gui_test

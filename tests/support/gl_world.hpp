// The window world drawn with the program's renderer into a framebuffer. For tests linked with the
// engine and the windowed tests' harness.
#pragma once

#include <filesystem>

#include "gui/frame/ingame_root.hpp"
#include "gui/frame/roots.hpp"
#include "gui/frame/scenes.hpp"
#include "tests/support/gl_frames.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/window_world.hpp"
#include "text/fonts.hpp"
#include "text/locales.hpp"

namespace test_support {

// The window world (the fixture world unless another folder is given) drawn with the renderer on a
// 1024 x 768 target. The working folder is the game folder while the world lives: the scenario's
// roots are relative to it, and the sprites' textures and the texts are read from there.
struct gl_world : window_world {
	static constexpr int width = 1024;
	static constexpr int height = 768;

	in_folder here;
	bool renderer_started = false;

	explicit gl_world(std::filesystem::path const& folder = data_path("mini_world"))
		: window_world(folder), here(folder) {
	}
	~gl_world() {
		if(renderer_started)
			ogl::release_renderer(s());
	}
	gl_world(gl_world const&) = delete;
	gl_world& operator=(gl_world const&) = delete;

	// The program's assets, the locale's own font faces in place of the game's bitmap faces the window
	// world loaded, and the renderer with the interface's texture queries (released with the world).
	// False when the world was not loaded, or the assets or the interface's shader program are missing.
	[[nodiscard]] bool start() {
		if(!state)
			return false;
		auto& st = s();
		if(!st.file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR))
			return false;
		text::set_bitmap_mode(st, false);
		text::start_locale(st);
		renderer_started = true;
		return start_renderer(st);
	}
	// The interface as the program makes it at its start (the front end's root and the in-game
	// interface), in the fonts the user's settings choose (the game's bitmap faces by default), with
	// the locale's faces for the fonts the game has no bitmap face for, and the renderer. For a world
	// whose game folder was entered before it was made, so that its whole start reads the world's
	// own fonts and texts. False as start() is.
	[[nodiscard]] bool start_as_program() {
		if(!state)
			return false;
		auto& st = s();
		ui::create_ui_roots(st);
		ui::build_ingame_ui(st);
		if(!st.file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR))
			return false;
		text::start_locale(st);
		renderer_started = true;
		if(!start_renderer(st))
			return false;
		ui::scene_root(st)->dispatch_reset_text(st);
		return true;
	}
	// One frame of the interface's root into the target.
	void draw(gltest::framebuffer& target) {
		draw_frame(s(), target, *s().ui_data.root);
	}
};

} // namespace test_support

// The program's renderer on the windowed tests' context as the pixel tests want it, and frames of
// the interface drawn into a framebuffer. For tests linked with the engine and the windowed tests'
// harness.
#pragma once

#include <cstdlib>
#include <string>

#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "graphics/renderer.hpp"
#include "gui/framework/element.hpp"
#include "gui/framework/renderer_textures.hpp"
#include "tests/support/gl_harness.hpp"

namespace test_support {

// Whether the interface asks the renderer's texture slots for its sprites' handles and sizes.
enum class texture_queries : bool { none, installed };

// The renderer started on the current context as the pixel tests want it: no multisampling, so that
// a probed pixel is the one drawn. False when the interface's shader program was not made.
[[nodiscard]] inline bool start_renderer(sys::state& s, texture_queries queries = texture_queries::installed) {
	s.user_settings.antialias_level = 0;
	ogl::init_renderer(s);
	if(queries == texture_queries::installed)
		ui::install_renderer_texture_queries(s);
	return s.gl_data.ui_program != 0;
}

// The target bound, cleared to opaque black and the interface's pass begun over its size: what a
// frame does before it draws the interface.
inline void begin_frame(sys::state& s, gltest::framebuffer& target) {
	target.bind();
	glClearColor(0, 0, 0, 1);
	glClear(GL_COLOR_BUFFER_BIT);
	ogl::begin_interface_pass(s, target.width(), target.height());
}

// Where the environment variable is set, the target's picture is written to the file it names (with
// `suffix` appended), for a person to look at.
inline void write_png_if_asked(gltest::framebuffer const& target, char const* variable = "BRAMO_TEST_PNG",
	std::string const& suffix = {}) {
	if(auto const* out = std::getenv(variable))
		(void)target.write_png(std::string(out) + suffix);
}

// Whether a drawn element is updated in the frame before it draws.
enum class update_first : bool { no, yes };

// One frame of the element into the target: begun as above, the element updated where asked, then
// drawn at its place.
inline void draw_frame(sys::state& s, gltest::framebuffer& target, ui::element& e,
	update_first update = update_first::no) {
	begin_frame(s, target);
	if(update == update_first::yes)
		e.dispatch_update(s);
	e.dispatch_render(s, 0, 0);
}

} // namespace test_support

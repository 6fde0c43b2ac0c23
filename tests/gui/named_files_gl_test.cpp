// A start of the fixture world and of a generated one (the main job's world) as the program makes
// it: the scenario built, the interface made, the map loaded with its textures and models, the game
// and the front end drawn, every window of the registry opened and drawn once, the politics window's
// decisions and a national event among them, then every texture the interface files and the
// world's leader portraits name. Standard error, captured over all of it, holds no line
// about a file that is missing or cannot be read; a copy of the fixture without one of the map's
// arrows is found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "gui/frame/scenes.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/events/event_window.hpp"
#include "graphics/window_frame.hpp"
#include "gui/windows/politics/politics_window.hpp"
#include "mapview/map_gl.hpp"
#include "mapview/map_modes/map_modes.hpp"
#include "mapview/map_view.hpp"
#include "mapview/render_pass.hpp"
#include "tests/support/listed.hpp"
#include "tests/support/gl_frames.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_world.hpp"
#include "tests/support/temp_dir.hpp"
#include "worldgen/worldgen.hpp"

namespace named_files_gl_test {

namespace {

// Standard error goes to a temporary file while it lives; `finish` gives back what was written.
class captured_stderr {
public:
	captured_stderr() {
		std::fflush(stderr);
		file = std::tmpfile();
		saved = ::dup(2);
		if(file && saved >= 0)
			(void)::dup2(::fileno(file), 2);
	}
	~captured_stderr() {
		(void)finish();
		if(file)
			std::fclose(file);
	}
	captured_stderr(captured_stderr const&) = delete;
	captured_stderr& operator=(captured_stderr const&) = delete;
	std::string finish() {
		if(saved < 0 || !file)
			return {};
		std::fflush(stderr);
		(void)::dup2(saved, 2);
		::close(saved);
		saved = -1;
		std::string out;
		std::rewind(file);
		char buffer[4096];
		for(size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
			out.append(buffer, n);
		return out;
	}

private:
	std::FILE* file = nullptr;
	int saved = -1;
};

// Draws the root of the current scene, the map under it where the scene shows one.
void draw(test_support::gl_world& w, gltest::framebuffer& target) {
	auto& s = w.s();
	target.bind();
	glClearColor(0, 0, 0, 1);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
	if(s.current_scene.shows_map)
		map::render(s);
	target.bind();
	ogl::begin_interface_pass(s, w.width, w.height);
	ui::scene_root(s)->dispatch_render(s, 0, 0);
	ogl::end_interface_pass();
}

// Everything the start and the windows wrote to standard error.
std::string start_and_open_every_window(std::filesystem::path const& folder) {
	captured_stderr captured;
	{
		struct entered : test_support::in_folder, test_support::gl_world {
			explicit entered(std::filesystem::path const& f) : in_folder(f), gl_world(f) { }
		} w(folder);
		EXPECT_TRUE(w.start_as_program());
		if(!w.state)
			return captured.finish();
		auto& s = w.s();
		s.window_size.x_size = w.width;
		s.window_size.y_size = w.height;
		s.mouse_state.mouse_x = -10000;
		s.mouse_state.mouse_y = -10000;
		s.map_view.zoom = 1.0f;
		s.map_view.camera_position = {0.5f, 0.5f};
		map::load_map(s);
		EXPECT_TRUE(s.map_view.map_data.loaded);
		map::set_map_mode(s, map::mode::political);
		gltest::framebuffer target(w.width, w.height);
		draw(w, target);
		for(auto const& row : ui::window_rows()) {
			if((row.flags & ui::window_in_root) || row.id == ui::window_id::frontend)
				continue;
			auto const* made_before = ui::window_of(s, row.id);
			bool const shown_before = made_before && made_before->is_visible();
			auto* window = ui::open_window(s, row.id);
			if(!window)
				continue;
			draw(w, target);
			window->set_visible(s, shown_before && window == made_before);
		}
		if(auto* politics = dynamic_cast<ui::politics_window*>(ui::open_window(s, ui::window_id::politics))) {
			politics->show_tab(s, ui::politics_tab::decisions);
			politics->dispatch_update(s);
			draw(w, target);
			politics->set_visible(s, false);
		}
		if(s.container.national_event_size() > 0) {
			event::pending_national_event r;
			r.e = dcon::national_event_id::from_index(0);
			r.n = s.local_player_nation;
			r.date = s.current_date;
			r.pt = event::slot_type::nation;
			r.primary_slot = r.n.index();
			if(ui::open_event_window(s, event::pending_event(r), ui::event_window_kind::national))
				draw(w, target);
		}
		ui::switch_scene(s, ui::scene_id::nation_picking);
		draw(w, target);
		// Every texture the interface files and the world's portraits name, whether a window drew
		// it or not.
		for(size_t i = 1; i <= s.ui_definitions.textures.size() && s.ui_data.textures.handle; ++i)
			(void)s.ui_data.textures.handle(s, dcon::texture_id(uint16_t(i)), false);
		map::release(s.map_view.map_data);
	}
	return captured.finish();
}

// The lines that name a file which is missing or cannot be read.
std::vector<std::string> unread_files(std::string const& messages) {
	std::vector<std::string> out;
	for(size_t at = 0; at < messages.size();) {
		auto const end = std::min(messages.find('\n', at), messages.size());
		auto const line = messages.substr(at, end - at);
		at = end + 1;
		for(std::string_view mark : {"could not be read", "Can't load", "not in a form"})
			if(line.find(mark) != std::string::npos) {
				out.push_back(line);
				break;
			}
	}
	return out;
}

using test_support::listed;

TEST(named_files_gl, every_file_the_fixture_world_names_is_there_and_reads) {
	GL_TEST_REQUIRE_CONTEXT();
	auto const lines = unread_files(start_and_open_every_window(test_support::data_path("mini_world")));
	EXPECT_TRUE(lines.empty()) << listed(lines);
}

TEST(named_files_gl, every_file_a_generated_world_names_is_there_and_reads) {
	GL_TEST_REQUIRE_CONTEXT();
	test_support::temp_dir folder;
	std::string error;
	ASSERT_TRUE(worldgen::generate(worldgen::options{7, 0.03}, folder.path(), error)) << error;
	auto const lines = unread_files(start_and_open_every_window(folder.path()));
	EXPECT_TRUE(lines.empty()) << listed(lines);
}

TEST(named_files_gl, a_missing_arrow_of_the_map_is_named) {
	GL_TEST_REQUIRE_CONTEXT();
	test_support::temp_dir copy;
	auto const world = copy.path() / "world";
	std::filesystem::copy(test_support::data_path("mini_world"), world, std::filesystem::copy_options::recursive);
	ASSERT_TRUE(std::filesystem::remove(world / "gfx" / "mapitems" / "movearrow.tga"));
	auto const lines = unread_files(start_and_open_every_window(world));
	ASSERT_EQ(lines.size(), 1u) << listed(lines);
	EXPECT_NE(lines[0].find("movearrow.tga"), std::string::npos) << lines[0];
}

} // namespace

} // namespace named_files_gl_test

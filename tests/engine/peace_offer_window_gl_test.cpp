// The peace offer dialog in the running program on the fixture world: Corvania, having won its war
// against Belmark outright, opens the dialog in the diplomacy window on Belmark; a pushed click on
// its send button posts the offer, and once the game thread has run it the war is over.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <typeinfo>

#include "commands/commands.hpp"
#include "core/make_state.hpp"
#include "core/settings/user_settings_file.hpp"
#include "core/state.hpp"
#include "engine/startup.hpp"
#include "engine/windowed_start.hpp"
#include "graphics/window_loop.hpp"
#include "gui/elements/diplomacy_selection.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/diplomacy/peace_offer_window.hpp"
#include "network/notices.hpp"
#include "queries/military_queries.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/running_window.hpp"
#include "tests/support/temp_dir.hpp"
#include "text/locales.hpp"

namespace peace_offer_window_gl_test {

namespace {

using test_support::push_motion;
using test_support::push_click;

enum class step { start, in_game, shown, pointed, clicked, done };

struct seen_t {
	step at = step::start;
	int frames = 0;
	int step_frame = 0;
	dcon::nation_id target;
	dcon::war_id war;
	bool dialog_opened = false;
	bool send_enabled = false;
	bool dialog_hidden_after = false;
	bool war_over = false;
	int click_x = 0;
	int click_y = 0;
	uint64_t step_ticks = 0;
	// At the click: the button's state and what the frame had under the pointer, for a failure's message.
	bool disabled_at_click = false;
	std::string under_at_click;
} seen;

void (*program_frame)(sys::state&) = nullptr;
void (*program_submit)(sys::state&) = nullptr;

ui::action_button* send_button_of(ui::element& e) {
	if(auto* b = dynamic_cast<ui::action_button*>(&e))
		return b;
	for(int32_t i = 0; auto* child = e.child_at(i); ++i)
		if(auto* b = send_button_of(*child))
			return b;
	return nullptr;
}

void frame(sys::state& s) {
	program_frame(s);
	program_submit(s);
	++seen.frames;
	float const scale = window::interface_scale(s);
	auto* dialog = ui::window_of(s, ui::window_id::peace_offer);
	switch(seen.at) {
	case step::start:
		command::add_to_command_queue(s, command::make_record(command::command_type::notify_start_game, s.local_player_nation));
		seen.at = step::in_game;
		break;
	case step::in_game: {
		if(s.current_scene.installed_id != ui::scene_id::in_game || !s.ui_data.root)
			break;
		// The diplomacy window on the enemy, and the dialog that its make-peace action opens.
		auto* diplomacy = ui::open_window(s, ui::window_id::diplomacy);
		if(!diplomacy)
			break;
		ui::typed_payload select(ui::diplomacy_select_nation{seen.target});
		(void)diplomacy->on_message(s, select);
		seen.dialog_opened = ui::open_peace_offer_window(s) != nullptr;
		seen.at = step::shown;
		seen.step_frame = seen.frames;
		break;
	}
	case step::shown: {
		if(seen.frames < seen.step_frame + 10)
			break;
		auto* send = dialog ? send_button_of(*dialog) : nullptr;
		if(!send) {
			seen.at = step::done;
			::window::request_close();
			break;
		}
		seen.send_enabled = !send->disabled;
		if(auto const* out = std::getenv("BRAMO_TEST_PNG_PEACE_RUN"))
			(void)engine::write_back_buffer(s, out);
		auto const at = ui::absolute_position(s, *send);
		seen.click_x = int(float(at.x + send->base_data.size_x / 2) * scale);
		seen.click_y = int(float(at.y + send->base_data.size_y / 2) * scale);
		push_motion(s, seen.click_x, seen.click_y);
		seen.at = step::pointed;
		seen.step_frame = seen.frames;
		seen.step_ticks = SDL_GetTicks64();
		break;
	}
	case step::pointed: {
		// The frames are not paced: the wait for the frame to find the button under the pointer is
		// counted in frames and in time. The display's own pointer events (another program's window
		// opening or closing over this one) may move the program's idea of the pointer: the motion
		// is pushed again until the frame finds the button under it.
		if(seen.frames < seen.step_frame + 3 || SDL_GetTicks64() < seen.step_ticks + 300)
			break;
		auto* send = dialog ? send_button_of(*dialog) : nullptr;
		bool const rests = send && test_support::pointer_rests_on(s, send, seen.click_x, seen.click_y);
		if(!rests && SDL_GetTicks64() < seen.step_ticks + 20000)
			break;
		if(send) {
			seen.disabled_at_click = send->disabled;
			seen.under_at_click = "nothing";
			if(auto const* u = s.ui_data.under_mouse) {
				bool inside = false;
				for(auto const* e = u; e; e = e->parent)
					inside = inside || e == send;
				seen.under_at_click = std::string(typeid(*u).name()) + (inside ? ", inside the button" : ", outside the button");
			}
		}
		push_click(s, seen.click_x, seen.click_y);
		seen.at = step::clicked;
		seen.step_frame = seen.frames;
		seen.step_ticks = SDL_GetTicks64();
		break;
	}
	case step::clicked:
		seen.dialog_hidden_after = dialog && !dialog->is_visible();
		if(!s.container.war_is_valid(seen.war) || SDL_GetTicks64() > seen.step_ticks + 20000) {
			seen.war_over = !s.container.war_is_valid(seen.war);
			seen.at = step::done;
			::window::request_close();
		}
		break;
	case step::done:
		break;
	}
}

TEST(peace_offer_window_gl, a_pushed_click_on_send_makes_the_peace) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::running_fixture launch;
	ASSERT_TRUE(launch);
	auto& s = launch.state;
	seen = seen_t{};
	auto& c = s->container;
	for(auto war : c.war_range()) {
		seen.war = war;
		break;
	}
	ASSERT_TRUE(seen.war);
	s->local_player_nation = c.war.primary_attacker[seen.war];
	seen.target = c.war.primary_defender[seen.war];
	// The attacker's goal has scored far beyond what the war's other scores take away.
	for(auto g : c.wargoals_attached_of_war(seen.war))
		if(c.wargoal.added_by[g] == s->local_player_nation)
			c.wargoal.ticking_war_score[g] = 300.0f;
	int const exit_code = test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 1024, 768);
	ASSERT_EQ(exit_code, 0);

	std::printf("clicked at %d,%d after %d frames\n", seen.click_x, seen.click_y, seen.frames);
	EXPECT_TRUE(seen.dialog_opened);
	EXPECT_TRUE(seen.send_enabled);
	EXPECT_TRUE(seen.dialog_hidden_after) << "the click reached the send button; at the click it was "
		<< (seen.disabled_at_click ? "disabled" : "enabled") << ", under the pointer: " << seen.under_at_click;
	EXPECT_TRUE(seen.war_over);
	EXPECT_FALSE(military::find_war_between(*s, s->local_player_nation, seen.target));
}

} // namespace

} // namespace peace_offer_window_gl_test

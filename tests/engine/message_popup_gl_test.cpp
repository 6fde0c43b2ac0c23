// The notification popup in the running program on the fixture world: the great power messages of a
// game's first day, or a major event, open it, and it shows the shown message's
// body, laid out in its text box and drawn there as pixels that stand out from the popup behind them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "commands/commands.hpp"
#include "core/interface/interface_members.hpp"
#include "core/state.hpp"
#include "engine/windowed_start.hpp"
#include "gamerules/events/events.hpp"
#include "gamerules/nations/nations.hpp"
#include "graphics/window_loop.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/messages/message_popup.hpp"
#include "network/notices.hpp"
#include "parsing/text/values.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_steps.hpp"
#include "tests/support/glyph_text.hpp"
#include "tests/support/notification_bodies.hpp"
#include "tests/support/running_window.hpp"
#include "tests/support/temp_dir.hpp"
#include "text/fonts.hpp"
#include "text/locales.hpp"

namespace message_popup_gl_test {

namespace {

constexpr uint64_t step_limit_ms = 20'000;
constexpr uint64_t settle_ms = 300;

enum class step { start, in_game, done };

struct seen_t : test_support::step_run<step, step::done> {
	std::string source_tag; // of the message the popup shows
	std::string body;       // its text box's characters
	int box_pixels = 0;
	int standing_out = 0;
	std::string png;
} seen;

void (*program_frame)(sys::state&) = nullptr;
void (*program_submit)(sys::state&) = nullptr;

int luminance(gltest::rgba p) {
	return (int(p.r) * 299 + int(p.g) * 587 + int(p.b) * 114) / 1000;
}

// The body's characters and the pixels of its chunks' box against the popup's colour left of it.
void read_body(sys::state& s, ui::generic_popup& popup) {
	ui::typed_payload asked(ui::current_popup_message{});
	(void)popup.on_message(s, asked);
	auto const* m = asked.get<ui::current_popup_message>();
	if(!m || !m->message || !popup.body || !popup.body->text_area)
		return;
	auto const identity = s.container.identity_holder_of_nation(m->message->source);
	seen.source_tag = nations::identifying_int_to_tag(s.container.national_identity.identifying_int[identity]);
	auto const& area = *popup.body->text_area;
	float left = float(area.base_data.size_x);
	float right = 0.0f;
	int16_t top = area.base_data.size_y;
	int16_t bottom = 0;
	test_support::glyph_text glyphs;
	for(auto const& c : area.text_layout.chunks) {
		seen.body += glyphs.of(c, s, ui::definition_font(area.base_data));
		left = std::min(left, c.x);
		right = std::max(right, c.x + float(c.width));
		top = std::min(top, c.y);
		bottom = std::max(bottom, int16_t(c.y + c.height));
	}
	if(right <= left || bottom <= top)
		return;
	float const scale = ::window::interface_scale(s);
	auto const at = ui::absolute_position(s, area);
	int const x = int((float(at.x) + left) * scale);
	int const y = int(float(at.y + top) * scale);
	int const w = int((right - left) * scale);
	int const h = int(float(bottom - top) * scale);
	int const h_window = s.window_size.y_size;
	auto const beside = luminance(gltest::back_buffer_pixel(std::max(0, x - int(4 * scale)), y + h / 2, h_window));
	auto const box = gltest::back_buffer_rect(x, y, w, h, h_window);
	seen.box_pixels = int(box.size());
	for(auto const p : box)
		if(std::abs(luminance(p) - beside) > 24)
			++seen.standing_out;
}

void frame(sys::state& s) {
	program_frame(s);
	program_submit(s);
	switch(seen.at) {
	case step::start:
		command::add_to_command_queue(s, command::make_record(command::command_type::notify_start_game, s.local_player_nation));
		seen.next(step::in_game);
		break;
	case step::in_game: {
		auto* popup = dynamic_cast<ui::generic_popup*>(ui::window_of(s, ui::window_id::message_popup));
		if(s.current_scene.installed_id != ui::scene_id::in_game || !popup || !popup->is_visible() || !seen.waited(settle_ms)) {
			if(seen.waited(step_limit_ms))
				seen.fail("the message popup did not open");
			break;
		}
		if(!seen.png.empty())
			(void)engine::write_back_buffer(s, seen.png);
		read_body(s, *popup);
		seen.at = step::done;
		::window::request_close();
		break;
	}
	case step::done:
		break;
	}
}

// The running program's fixture world with the program's texts, played by its first nation.
bool start_popup_world(test_support::running_fixture& launch) {
	if(!launch)
		return false;
	auto& s = launch.state;
	s->local_player_nation = dcon::nation_id::from_index(0);
	return true;
}

TEST(message_popup_gl, a_great_power_message_shows_its_body) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::running_fixture launch;
	ASSERT_TRUE(start_popup_world(launch));
	auto& s = launch.state;
	// Every nation with land becomes a great power of an empty list: messages wait in the ring.
	s->great_powers.clear();
	for(auto n : s->container.nation_range())
		s->container.nation.is_great_power.set(n, false);
	nations::update_great_powers(*s);
	seen = seen_t{};
	if(auto const* png = std::getenv("BRAMO_TEST_PNG_MESSAGE_POPUP"))
		seen.png = png;
	ASSERT_EQ(test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 1024, 768), 0);
	ASSERT_EQ(seen.failed_at, "");
	std::map<std::string, std::string> const names = {
		{ "ARN", "Arnland" }, { "BEL", "Belmark" }, { "COR", "Corvania" }, { "DUL", "Dulmere" } };
	ASSERT_TRUE(names.contains(seen.source_tag)) << seen.source_tag;
	EXPECT_EQ(seen.body, names.at(seen.source_tag) + " is now a great power.");
	ASSERT_GT(seen.box_pixels, 0);
	EXPECT_GT(seen.standing_out * 20, seen.box_pixels) << seen.standing_out << " of " << seen.box_pixels;
}

// A major event of another nation (the player's own events open their window instead): the popup shows
// the event's name and then its description, with the nation filled in.
TEST(message_popup_gl, an_event_message_shows_the_events_name_and_description) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::running_fixture launch;
	ASSERT_TRUE(start_popup_world(launch));
	auto& s = launch.state;
	auto& c = s->container;
	auto const fair_name = s->find_key("EVT_1001_NAME");
	dcon::national_event_id fair;
	for(auto e : c.national_event_range())
		if(c.national_event.name[e] == fair_name)
			fair = e;
	ASSERT_TRUE(fair);
	s->set_localised_text(fair_name, s->add_locale_data_utf8("A Fair in $country$"));
	s->set_localised_text(s->find_key("EVT_1001_DESC"), s->add_locale_data_utf8("The granaries of $country$ are full."));
	c.national_event.is_major.set(fair, true);
	auto const other = test_support::nation_tagged(*s, "BEL");
	ASSERT_TRUE(other && other != s->local_player_nation);
	event::trigger_national_event(*s, fair, other, 1, 2, other.index(), event::slot_type::nation, 0, event::slot_type::none);
	ASSERT_EQ(s->notification_queue.read_available(), 1u);
	seen = seen_t{};
	if(auto const* png = std::getenv("BRAMO_TEST_PNG_EVENT_POPUP"))
		seen.png = png;
	ASSERT_EQ(test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 1024, 768), 0);
	ASSERT_EQ(seen.failed_at, "");
	EXPECT_EQ(seen.source_tag, "BEL");
	EXPECT_EQ(seen.body, "A Fair in BelmarkThe granaries of Belmark are full.");
	ASSERT_GT(seen.box_pixels, 0);
	EXPECT_GT(seen.standing_out * 20, seen.box_pixels) << seen.standing_out << " of " << seen.box_pixels;
}

} // namespace

} // namespace message_popup_gl_test

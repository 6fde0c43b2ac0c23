// The developer console on the fixture world: keys typed into its real command line run commands
// that post the expected cheat records or flip local switches, the hints, Tab completion and the
// history follow the typing, and the frame-rate counter counts frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

#include <stb/stb_image.h>

#include "commands/cheats.hpp"
#include "commands/commands.hpp"
#include "commands/notice_payloads.hpp"
#include "console/event_graph.hpp"
#include "console/execute.hpp"
#include "console/map_dump.hpp"
#include "script/effect/codes.hpp"
#include "console/fuzzy_match.hpp"
#include "gui/framework/container.hpp"
#include "gui/windows/console/console_window.hpp"
#include "queries/province_kinds.hpp"
#include "tests/support/window_world.hpp"
#include "text/fonts.hpp"
#include "text/names.hpp"

namespace console_test {

namespace {

using command::command_type;
using sys::key_modifiers;

struct console_world : test_support::window_world {
	ui::console_window* console = nullptr;

	console_world() {
		if(!*this)
			return;
		// The console key of the in-game scene opens it; the text of that key is dropped.
		s().current_scene.on_key_down(s(), window::vk::backslash, uint8_t(sys::key_modifiers::none));
		console = dynamic_cast<ui::console_window*>(ui::window_of(s(), ui::window_id::console));
		if(console)
			console->edit->on_text(s(), '\\');
	}
	ui::console_edit& edit() {
		return *console->edit;
	}
	// Characters and keys as the frame routes them: to the element with the keyboard.
	void type(std::string_view t) {
		for(char c : t) {
			auto* target = s().ui_data.edit_target;
			ASSERT_NE(target, nullptr);
			target->on_key_down(s(), sys::virtual_key(0), key_modifiers::none); // the key before its text
			target->on_text(s(), uint32_t(uint8_t(c)));
		}
	}
	void key(sys::virtual_key k) {
		auto* target = s().ui_data.edit_target;
		ASSERT_NE(target, nullptr);
		target->on_key_down(s(), k, key_modifiers::none);
	}
	void enter(std::string_view line) {
		type(line);
		key(window::vk::enter);
	}
	std::vector<command::command_record> posts() {
		std::vector<command::command_record> out;
		(void)command::take_interface_posts(s(), [&](command::command_record const& r) { out.push_back(r); });
		return out;
	}
	// The lines logged since the last call.
	std::vector<std::string> lines() {
		std::vector<std::string> out;
		std::string_view log = console->log;
		for(size_t at = log.find("\\n"); at != std::string_view::npos; at = log.find("\\n")) {
			out.emplace_back(log.substr(0, at));
			log.remove_prefix(at + 2);
		}
		console->clear_log(s());
		return out;
	}
	dcon::national_identity_id identity(std::string_view tag) {
		return console::identity_with_tag(s(), tag);
	}
	dcon::nation_id holder(std::string_view tag) {
		return s().container.identity_holder.nation[identity(tag)];
	}
};

struct counting_sink : console::line_sink {
	size_t lines = 0;
	void write_line(std::string_view) override { ++lines; }
	void clear_lines() override { }
};

TEST(console_window, opens_on_its_key_and_runs_typed_lines_into_cheat_records) {
	console_world w;
	ASSERT_TRUE(w && w.console);
	auto& s = w.s();
	EXPECT_TRUE(w.console->is_visible());
	EXPECT_EQ(s.ui_data.edit_target, w.console->edit);
	EXPECT_EQ(w.edit().text, ""); // the backslash that opened it typed nothing

	w.enter("money 100");
	EXPECT_EQ(w.edit().text, "");
	EXPECT_EQ(w.lines(), (std::vector<std::string>{"money 100", ""}));
	auto posted = w.posts();
	ASSERT_EQ(posted.size(), 1u);
	EXPECT_EQ(posted[0].type, uint8_t(command_type::cheat_add_money));
	EXPECT_EQ(posted[0].source, s.local_player_nation);
	auto const money = command::payload_of<command::cheat_amount_nation_data>(posted[0]);
	EXPECT_EQ(money.amount, 100.0f);
	EXPECT_FALSE(money.nation);
	EXPECT_EQ(w.edit().history, (std::vector<std::string>{"money 100"}));

	// Capitals, and a country by tag.
	ASSERT_TRUE(w.holder("BEL"));
	w.enter("DP 10 bel");
	posted = w.posts();
	ASSERT_EQ(posted.size(), 1u);
	EXPECT_EQ(posted[0].type, uint8_t(command_type::cheat_add_diplomatic_points));
	auto const dp = command::payload_of<command::cheat_amount_nation_data>(posted[0]);
	EXPECT_EQ(dp.amount, 10.0f);
	EXPECT_EQ(dp.nation, w.holder("BEL"));
	(void)w.lines();

	// Years become days; a province number is zero-based; the spectator is the rebels' identity.
	w.enter("add_year 2");
	w.enter("chow 0 bel");
	w.enter("spectate");
	w.enter("event 7");
	posted = w.posts();
	ASSERT_EQ(posted.size(), 4u);
	EXPECT_EQ(posted[0].type, uint8_t(command_type::cheat_add_days));
	EXPECT_EQ(command::payload_of<command::cheat_number_data>(posted[0]).number, 730);
	EXPECT_EQ(posted[1].type, uint8_t(command_type::cheat_change_province_owner));
	auto const chow = command::payload_of<command::cheat_province_nation_data>(posted[1]);
	EXPECT_EQ(chow.province, dcon::province_id::from_index(0));
	EXPECT_EQ(chow.nation, w.holder("BEL"));
	EXPECT_EQ(posted[2].type, uint8_t(command_type::cheat_switch_nation));
	EXPECT_EQ(command::payload_of<command::cheat_identity_data>(posted[2]).identity, s.national_definitions.rebel_id);
	// The player's nation holds an identity: the event fires for it.
	EXPECT_EQ(posted[3].type, uint8_t(command_type::cheat_fire_event_for_nation));
	auto const ev = command::payload_of<command::cheat_number_nation_data>(posted[3]);
	EXPECT_EQ(ev.number, 7);
	EXPECT_EQ(ev.nation, s.local_player_nation);
	EXPECT_EQ(w.edit().history.front(), "event 7");
	(void)w.lines();

	w.enter("tag bel");
	EXPECT_EQ(w.lines(), (std::vector<std::string>{"tag bel", "Switching to @BEL ?YBEL?W", ""}));
	posted = w.posts();
	ASSERT_EQ(posted.size(), 1u);
	EXPECT_EQ(posted[0].type, uint8_t(command_type::cheat_switch_nation));
	EXPECT_EQ(command::payload_of<command::cheat_identity_data>(posted[0]).identity, w.identity("BEL"));
	w.enter("tag blx");
	auto const suggested = w.lines();
	ASSERT_EQ(suggested.size(), 4u);
	EXPECT_TRUE(suggested[1].starts_with("Tag could refer to @BEL ")) << suggested[1];
	EXPECT_TRUE(w.posts().empty());
}

TEST(console_window, refuses_what_it_cannot_run_and_keeps_it_out_of_the_history) {
	console_world w;
	ASSERT_TRUE(w && w.console);
	auto& s = w.s();
	w.enter("xyz 5");
	w.enter("none");
	EXPECT_TRUE(w.lines().empty());
	w.enter("dp");
	EXPECT_EQ(w.lines(), (std::vector<std::string>{"dp", "Command requires a ?Ynumeric?W argument at 0"}));
	w.enter("tag");
	EXPECT_EQ(w.lines(), (std::vector<std::string>{"tag", "Command requires a ?Ytag?W argument at 0"}));
	EXPECT_TRUE(w.edit().history.empty());
	EXPECT_TRUE(w.posts().empty());

	// Province numbers past the map are refused with a line and post nothing.
	uint32_t const provinces = s.container.province_size();
	for(auto const* line : {"chow 99", "chcon -1", "tcore 2147483647"}) {
		w.enter(line);
		auto const l = w.lines();
		ASSERT_EQ(l.size(), 3u) << line;
		EXPECT_EQ(l[1], std::string("?RThere is no province ?W") + std::string(std::string_view(line).substr(std::string_view(line).find(' ') + 1)) +
			"?R (0 to " + std::to_string(provinces - 1) + ")");
	}
	EXPECT_TRUE(w.posts().empty());
	std::string const last = "chow " + std::to_string(provinces - 1);
	w.enter(last);
	EXPECT_EQ(w.posts().size(), 1u);
	EXPECT_EQ(w.lines().size(), 2u);

	// A tag that names no nation: suggestions, and a country slot left to the sender.
	w.enter("money 5 ARX");
	auto const l = w.lines();
	ASSERT_EQ(l.size(), 4u);
	EXPECT_EQ(l[1], "Tag could refer to @ARN \"?YARN?W\" (?Y" + console::identity_name(s, w.identity("ARN")) + "?W) Id #" +
		std::to_string(w.identity("ARN").value)); // the id as stored
	EXPECT_EQ(l[2], "Is this what you meant?");
	auto const posted = w.posts();
	ASSERT_EQ(posted.size(), 1u);
	EXPECT_FALSE(command::payload_of<command::cheat_amount_nation_data>(posted[0]).nation);

	// A full name is answered with the nation whose name has the closest word.
	w.enter("toggle_ai belmark");
	auto const n = w.lines();
	ASSERT_EQ(n.size(), 4u) << testing::PrintToString(n);
	EXPECT_EQ(n[1], "Name could refer to @BEL \"?YBEL?W\" (?Y" + console::identity_name(s, w.identity("BEL")) + "?W) Id #" +
		std::to_string(w.identity("BEL").value)); // the id as stored
	EXPECT_EQ(n[2], "You need to use ?Ytags?W (3-letters) instead of the full name");
	EXPECT_TRUE(w.posts().empty());

	// A 64 KB line of bytes of every value runs as what its first word names, and crashes nothing.
	std::string hostile = "help ";
	for(int i = 0; i < 64 * 1024; ++i)
		hostile.push_back(char(i % 256 == 0 ? 1 : i % 256));
	counting_sink sink;
	EXPECT_EQ(console::execute_line(s, hostile, sink), console::line_result::executed);
	EXPECT_EQ(sink.lines, 4u); // the echo, "not found", the closest command, the ending
}

TEST(console_window, finds_inventions_by_name_for_hints_and_innovate) {
	console_world w;
	ASSERT_TRUE(w && w.console);
	auto& s = w.s();
	ASSERT_GE(s.container.invention_size(), 2u);
	auto const engine = dcon::invention_id::from_index(0);
	auto const engines = dcon::invention_id::from_index(1);
	s.container.invention.name[engine] = s.add_key_win1252("Steam Engine Works");
	s.container.invention.name[engines] = s.add_key_win1252("Steam Engine");

	w.type("innovate STEAM");
	EXPECT_EQ(w.edit().completion_hint, "_Engine"); // the shortest name, in its own case
	EXPECT_EQ(w.edit().detail_hint, "Steam Engine");
	w.key(window::vk::backspace);
	w.type(" qq");
	EXPECT_EQ(w.edit().detail_hint, "");
	w.edit().set_text(s, "");

	w.enter("innovate Steam_engine_works");
	auto const posted = w.posts();
	ASSERT_EQ(posted.size(), 1u);
	EXPECT_EQ(posted[0].type, uint8_t(command_type::cheat_innovate));
	EXPECT_EQ(command::payload_of<command::cheat_invention_data>(posted[0]).invention, engine);
	(void)w.lines();
	w.enter("innovate steam_boat");
	EXPECT_EQ(w.lines()[1], "Couldn't find innovation: steam boat");
	EXPECT_TRUE(w.posts().empty());
}

TEST(console_window, sends_every_command_line_as_chat_in_a_network_game) {
	console_world w;
	ASSERT_TRUE(w && w.console);
	auto& s = w.s();
	s.network_mode = sys::network_mode_type::client;
	w.enter("xyz");
	w.enter("dp");
	w.enter("money 7");
	std::vector<command::command_record> sent;
	command::command_record r;
	while(s.network_data.outgoing_commands.pop(r))
		sent.push_back(r);
	s.network_mode = sys::network_mode_type::single_player;
	ASSERT_EQ(sent.size(), 3u);
	EXPECT_EQ(sent[0].type, uint8_t(command_type::chat_message));
	auto const chat = command::payload_of<command::chat_data>(sent[0]);
	EXPECT_STREQ(chat.body.data(), "dp");
	EXPECT_FALSE(chat.target);
	EXPECT_EQ(sent[0].source, s.local_player_nation);
	EXPECT_EQ(sent[1].type, uint8_t(command_type::chat_message));
	EXPECT_STREQ(command::payload_of<command::chat_data>(sent[1]).body.data(), "money 7");
	EXPECT_EQ(sent[2].type, uint8_t(command_type::cheat_add_money));
}

TEST(console_window, answers_help_and_local_switches) {
	console_world w;
	ASSERT_TRUE(w && w.console);
	auto& s = w.s();
	w.enter("help dpp");
	EXPECT_EQ(w.lines(), (std::vector<std::string>{"help dpp", "Command dpp not found :<",
		"Did you mean ?Ydp?! (Adds the specified number of diplo points)?", ""}));
	w.enter("help");
	EXPECT_EQ(w.lines().size(), 1u + 1u + 60u + 1u);

	EXPECT_EQ(s.console_cheats.show_ids_in_tooltips, 0);
	w.enter("provid");
	EXPECT_EQ(s.console_cheats.show_ids_in_tooltips, 1);
	w.enter("provid");
	EXPECT_EQ(s.console_cheats.show_ids_in_tooltips, 0);
	w.enter("doos");
	EXPECT_EQ(s.console_cheats.daily_oos_check, 1);
	EXPECT_EQ(w.lines(), (std::vector<std::string>{"provid", "\xE2\x9C\x94", "", "provid", "\xE2\x9C\x98", "", "doos",
		"\xE2\x9C\x94", ""}));
	EXPECT_TRUE(w.posts().empty());

	// The answers of the posting switches name the state once the record has run.
	w.enter("instant_army");
	w.enter("ar");
	EXPECT_EQ(w.lines(), (std::vector<std::string>{"instant_army", "\xE2\x9C\x94", "", "ar", "@(T)", ""}));
	EXPECT_EQ(command::run_single_player_commands(s), 2u);
	EXPECT_EQ(s.console_cheats.instant_army, 1);
	w.enter("instant_army");
	EXPECT_EQ(w.lines()[1], "\xE2\x9C\x98");

	// The whole world is every land province, and none of the sea.
	w.enter("conquer all");
	auto const posted = w.posts();
	uint32_t const land = provinces::land_province_count(s);
	ASSERT_LT(land, s.container.province_size());
	ASSERT_EQ(posted.size(), size_t(land) + 1); // and the earlier instant_army
	for(size_t i = 1; i < posted.size(); ++i) {
		auto const d = command::payload_of<command::cheat_province_nation_data>(posted[i]);
		EXPECT_EQ(d.province, dcon::province_id::from_index(int32_t(i - 1)));
		EXPECT_EQ(d.nation, s.local_player_nation);
	}

	// With the ring full every province still goes out, after what waited before it, in order.
	size_t filler = 0;
	while(s.command_overflow.waiting.load() == 0 && filler < 1000000) {
		command::post::cheat_add_money(s, s.local_player_nation, 1.0f, {});
		++filler;
	}
	ASSERT_GT(s.command_overflow.waiting.load(), 0u);
	w.enter("conquer ALL");
	auto const queued = w.posts();
	ASSERT_EQ(queued.size(), filler + land);
	for(size_t i = 0; i < land; ++i)
		EXPECT_EQ(command::payload_of<command::cheat_province_nation_data>(queued[filler + i]).province,
			dcon::province_id::from_index(int32_t(i)));
	(void)w.lines();

	// clr empties the log; fps makes the counter from the fixture's definition and toggles it.
	w.enter("clr");
	EXPECT_EQ(w.console->log, "\\n"); // the common ending's empty line
	w.enter("fps");
	auto* counter = dynamic_cast<ui::fps_counter*>(ui::window_of(s, ui::window_id::fps_counter));
	ASSERT_NE(counter, nullptr);
	EXPECT_TRUE(counter->is_visible());
	EXPECT_EQ(counter->text, "0");
	w.enter("fps");
	EXPECT_FALSE(counter->is_visible());
	EXPECT_EQ(w.console->parent, s.ui_data.root.get());
}

TEST(console_window, hints_complete_and_history_follow_the_typing) {
	console_world w;
	ASSERT_TRUE(w && w.console);
	struct hint_case {
		std::string typed, completion, detail;
	};
	std::string const arn = "ARN - " + console::identity_name(w.s(), w.identity("ARN"));
	hint_case const cases[] = {
		{"he", "lp", "Display help"},
		{"d", "p", "Adds the specified number of diplo points"},
		{"in", "f", "Adds the specified number of infamy"},
		{"dp", "", ""},
		{"help", "", ""},
		{"xy", "", ""},
		{"HE", "", ""},
		{"tag a", "RN", arn},
		{"tag ar", "N", arn},
		{"tag arn", "", arn},
		{"tagx a", "RN", arn},
		{"tag ab a", "RN", arn},
		{"tag zz", "", "ZZ? - ???"},
		{"tag z", "", "Z?? - ???"},
		{"tag zzz", "", ""},
		{"tag abcd", "", ""},
		{"tag ", "", ""},
		{"innovate ", "", ""},
		{"dp 10 ab", "", ""},
	};
	for(auto const& c : cases) {
		w.edit().set_text(w.s(), "");
		w.edit().cursor = 0;
		w.type(c.typed);
		EXPECT_EQ(w.edit().completion_hint, c.completion) << c.typed;
		EXPECT_EQ(w.edit().detail_hint, c.detail) << c.typed;
	}

	struct tab_case {
		std::string typed, after;
	};
	tab_case const tabs[] = {{"he", "help "}, {"d", "dp "}, {"in", "inf "}, {"dp", "dp "}, {"xy", "xy"}, {"HE", "HE"}};
	for(auto const& t : tabs) {
		w.edit().set_text(w.s(), "");
		w.edit().cursor = 0;
		w.type(t.typed);
		w.key(window::vk::tab);
		EXPECT_EQ(w.edit().text, t.after) << t.typed;
		EXPECT_EQ(w.edit().cursor, int32_t(t.after.size())) << t.typed;
		if(t.after.ends_with(' ')) {
			EXPECT_TRUE(w.edit().completion_hint.empty() && w.edit().detail_hint.empty()) << t.typed;
		}
	}

	// Entering a line leaves no hint of it on the emptied line.
	w.edit().set_text(w.s(), "");
	w.edit().cursor = 0;
	w.enter("d");
	EXPECT_EQ(w.edit().text, "");
	EXPECT_TRUE(w.edit().completion_hint.empty() && w.edit().detail_hint.empty());

	// History: up walks to older lines and stops at the oldest; down walks back and stops at the newest.
	w.edit().set_text(w.s(), "");
	w.key(window::vk::up);
	EXPECT_EQ(w.edit().text, "");
	EXPECT_EQ(w.edit().history_position, 0);
	w.enter("clr");
	w.enter("provid");
	w.key(window::vk::up);
	EXPECT_EQ(w.edit().text, "provid");
	w.key(window::vk::up);
	EXPECT_EQ(w.edit().text, "clr");
	w.key(window::vk::up);
	EXPECT_EQ(w.edit().text, "clr");
	EXPECT_EQ(w.edit().history_position, 2);
	w.key(window::vk::down);
	EXPECT_EQ(w.edit().text, "provid");
	w.key(window::vk::down);
	EXPECT_EQ(w.edit().text, "provid");
	EXPECT_EQ(w.edit().history_position, 0);

	// Escape closes it, and the console key opens it again with its log and history.
	w.key(window::vk::escape);
	EXPECT_FALSE(w.console->is_visible());
	EXPECT_EQ(w.s().ui_data.edit_target, nullptr);
	w.s().current_scene.on_key_down(w.s(), window::vk::backquote, uint8_t(sys::key_modifiers::none));
	EXPECT_TRUE(w.console->is_visible());
	EXPECT_EQ(w.edit().history.size(), 2u);
	w.key(window::vk::backslash);
	EXPECT_FALSE(w.console->is_visible());
}

TEST(console_window, keeps_the_newest_line_in_view_unless_scrolled_back) {
	console_world w;
	ASSERT_TRUE(w && w.console);
	auto& s = w.s();
	ASSERT_TRUE(w.console->list && w.console->list->text_area && w.console->list->text_slider);
	auto& list = *w.console->list;
	auto& area = *list.text_area;
	auto const last_first = [&] { return area.text_layout.number_of_lines - area.visible_lines; };
	// This world loads no face, so the log cannot count the lines its height takes: five, say.
	if(area.visible_lines == 0)
		area.visible_lines = 5;

	w.enter("help");
	ASSERT_GT(last_first(), 0) << "the help fits: the test shows nothing";
	EXPECT_EQ(area.current_line, last_first());
	EXPECT_EQ(list.text_slider->raw_value, area.current_line); // the slider shows the end too
	w.enter("help dp");
	EXPECT_EQ(area.current_line, last_first());

	// Three notches of the wheel back: later lines leave the view where the player put it.
	for(int i = 0; i < 3; ++i)
		EXPECT_EQ(list.on_scroll(s, 0, 0, 1.0f, key_modifiers::none), ui::message_result::consumed);
	int32_t const back = area.current_line;
	EXPECT_EQ(back, last_first() - 3);
	w.enter("help dp");
	EXPECT_EQ(area.current_line, back);
	EXPECT_LT(area.current_line, last_first());

	// Scrolled to the end again, it follows; a cleared log starts at the top.
	while(area.current_line < last_first())
		ASSERT_EQ(list.on_scroll(s, 0, 0, -1.0f, key_modifiers::none), ui::message_result::consumed);
	w.enter("help dp");
	EXPECT_EQ(area.current_line, last_first());
	w.enter("clr");
	EXPECT_EQ(area.current_line, 0);
	w.enter("help dp");
	EXPECT_EQ(area.current_line, 0); // it fits
}

// A word wider than the log goes on over as many lines as it takes, none of them past the log's edge.
TEST(console_window, a_word_wider_than_the_log_is_cut_at_its_edge) {
	console_world w;
	ASSERT_TRUE(w && w.console);
	auto& s = w.s();
	ASSERT_TRUE(w.console->list && w.console->list->text_area);
	auto& area = *w.console->list->text_area;
	// The locale's faces measure the letters (this world's bitmap faces have no console font).
	text::set_bitmap_mode(s, false);
	ui::typed_payload line(std::string(400, 'x'));
	EXPECT_EQ(w.console->on_message(s, line), ui::message_result::consumed);
	int32_t right = 0;
	size_t glyphs = 0;
	for(auto const& c : area.text_layout.chunks) {
		right = std::max(right, int32_t(c.x) + c.width);
		glyphs += c.glyphs.size();
	}
	ASSERT_GT(right, 0) << "the log's font measures nothing: the test shows nothing";
	EXPECT_LE(right, int32_t(area.base_data.size_x));
	EXPECT_GE(glyphs, size_t(400)) << "letters were lost";
	EXPECT_GT(area.text_layout.number_of_lines, 1);
}

TEST(console_window, the_command_line_takes_at_most_256_bytes) {
	console_world w;
	ASSERT_TRUE(w && w.console);
	auto& s = w.s();
	w.type(std::string(300, 'a'));
	EXPECT_EQ(w.edit().text, std::string(256, 'a'));
	EXPECT_EQ(w.edit().cursor, 256);
	// A character of two bytes that would pass the bound is refused whole; one byte still fits.
	w.key(window::vk::backspace);
	w.edit().on_text(s, 0xE9);
	EXPECT_EQ(w.edit().text.size(), 255u);
	w.type("b");
	EXPECT_EQ(w.edit().text, std::string(255, 'a') + "b");
}

TEST(console_window, prints_counts_game_information_and_the_colour_codes) {
	console_world w;
	ASSERT_TRUE(w && w.console);
	auto& s = w.s();
	w.enter("stats");
	EXPECT_EQ(w.lines(), (std::vector<std::string>{"stats", "Valid options: demo(graphics), diplo(macy), eco(nomy), event(s), mil(itary)",
		"tech(nology), pol(itics), a(ll)/all", "Ex: \"stats pol\"", ""}));
	w.enter("stats all");
	auto const all = w.lines();
	ASSERT_EQ(all.size(), 76u + 2u);
	EXPECT_EQ(all[1], "?YNational Identities?W: " + std::to_string(s.container.national_identity_size()));
	EXPECT_EQ(all[1], "?YNational Identities?W: 5");
	EXPECT_EQ(all[22], "?YProvinces?W: 8");
	EXPECT_EQ(all[76], "?YDecisions?W: " + std::to_string(s.container.decision_size()));

	// The area comes from the first letters.
	struct section_case {
		std::string word;
		size_t lines;
	};
	section_case const sections[] = {{"diplomacy", 10}, {"dip", 10}, {"d", 10}, {"demo", 27}, {"eco", 5}, {"events", 6},
		{"m", 16}, {"tech", 2}, {"pol", 10}, {"xyz", 0}};
	size_t total = 0;
	for(auto const& c : sections) {
		w.enter("stats " + c.word);
		EXPECT_EQ(w.lines().size(), c.lines + 2) << c.word;
		if(c.word == "dip" || c.word == "d" || c.word == "xyz")
			continue;
		total += c.lines;
	}
	EXPECT_EQ(total, 76u); // every line in exactly one area

	w.enter("gi");
	auto const gi = w.lines();
	ASSERT_EQ(gi.size(), 7u);
	EXPECT_EQ(gi[1], "Seed: " + std::to_string(s.game_seed));
	EXPECT_EQ(gi[2], "Great Wars: ");
	w.enter("aiel");
	auto const aiel = w.lines();
	ASSERT_EQ(aiel.size(), 4u);
	uint32_t const owned = s.container.nation.owned_province_count[s.local_player_nation];
	EXPECT_EQ(aiel[1], "Owned provinces: " + std::to_string(owned));
	EXPECT_EQ(aiel[2], owned ? "@(T)" : "@(F)");
	w.enter("colour");
	EXPECT_EQ(w.lines().size(), 13u);
	w.enter("laf");
	auto const laf = w.lines();
	ASSERT_GE(laf.size(), 8u);
	EXPECT_EQ(std::count(laf.begin(), laf.end(), "-------------------------------"), 3);
}

TEST(console_window, writes_its_dumps_into_the_out_of_sync_folder) {
	console_world w;
	ASSERT_TRUE(w && w.console);
	auto& s = w.s();
	auto const oos = w.home.dir.path() / "docs/Sorvelin Engine/oos";

	w.enter("dxlsl");
	EXPECT_EQ(w.lines(), (std::vector<std::string>{"dxlsl", ""}));
	auto const tags = test_support::read_file(oos / "pandn_localisations.txt");
	ASSERT_FALSE(tags.empty());
	EXPECT_EQ(tags[0], '\n');
	EXPECT_EQ(std::count(tags.begin(), tags.end(), '\n'), 1 + 2 * int64_t(s.container.national_identity_size()));
	EXPECT_NE(tags.find("\nARN;"), std::string::npos);
	EXPECT_NE(tags.find("\nARN_ADJ;"), std::string::npos);
	EXPECT_EQ(test_support::read_file(oos / "events.csv"), "\n");

	w.enter("oos");
	auto const l = w.lines();
	ASSERT_EQ(l.size(), 3u);
	EXPECT_EQ(l[1], "Check \"" + oos.string() + "\" for the OOS dump");
	EXPECT_TRUE(std::filesystem::exists(oos / "save.bin"));
	EXPECT_TRUE(std::filesystem::exists(oos / "unsaved.bin"));

	// The economy tables start with a row of the commodity names.
	std::string header;
	for(uint32_t i = 0; i < s.container.commodity_size(); ++i)
		header += text::key_to_plain_string(s, s.container.commodity.name[dcon::commodity_id::from_index(int32_t(i))]) + ",";
	w.enter("ecodump");
	EXPECT_EQ(w.lines()[1], "\xE2\x9C\x94");
	EXPECT_EQ(s.console_cheats.economy_dump, 1);
	EXPECT_EQ(s.console_cheats.prices_dump_text, header + "\n");
	EXPECT_EQ(s.console_cheats.supply_dump_text, header + "\n");
	w.enter("ecodump");
	EXPECT_EQ(w.lines()[1], "\xE2\x9C\x98");
	EXPECT_EQ(s.console_cheats.economy_dump, 0);
	EXPECT_EQ(s.console_cheats.prices_dump_text, header + "\n");
}

// Effect bytecode of the test appended to the store under a new key.
dcon::effect_key add_effect(sys::state& s, std::vector<uint16_t> const& words) {
	s.effect_data_indices.push_back(int32_t(s.effect_data.size()));
	s.effect_data.insert(s.effect_data.end(), words.begin(), words.end());
	return dcon::effect_key(uint16_t(s.effect_data_indices.size() - 1));
}

TEST(console_window, a_dump_that_cannot_be_written_says_which_file) {
	console_world w;
	ASSERT_TRUE(w && w.console);
	// A file where the out-of-sync folder should be: nothing can be written into it.
	auto const oos = w.home.dir.path() / "docs/Sorvelin Engine/oos";
	std::error_code ec;
	std::filesystem::remove_all(oos, ec);
	std::filesystem::create_directories(oos.parent_path());
	{
		std::FILE* f = std::fopen(oos.c_str(), "wb");
		ASSERT_NE(f, nullptr);
		std::fclose(f);
	}
	for(auto const& [line, file] : {std::pair{"dxlsl", "pandn_localisations.txt"}, std::pair{"graph", "graph.txt"},
			std::pair{"dmap x", "map.png"}}) {
		w.enter(line);
		auto const l = w.lines();
		ASSERT_EQ(l.size(), 3u) << line;
		EXPECT_TRUE(l[1].starts_with(std::string("?RCould not write ?W") + file + "?R in ?W")) << l[1];
	}
}

TEST(console_window, dumps_the_graph_of_the_events_effects_fire) {
	console_world w;
	ASSERT_TRUE(w && w.console);
	auto& s = w.s();
	auto& c = s.container;
	ASSERT_GE(c.national_event_size(), 2u);
	auto const first = dcon::national_event_id::from_index(0);
	auto const second = dcon::national_event_id::from_index(1);
	// Only the immediate effects of the test fire events: every option is cleared.
	for(uint32_t i = 0; i < c.national_event_size(); ++i) {
		auto& options = c.national_event.options[dcon::national_event_id::from_index(int32_t(i))];
		for(auto& o : options)
			o.effect = {};
		c.national_event.immediate_effect[dcon::national_event_id::from_index(int32_t(i))] = {};
	}
	for(uint32_t i = 0; i < c.provincial_event_size(); ++i) {
		auto const e = dcon::provincial_event_id::from_index(int32_t(i));
		c.provincial_event.immediate_effect[e] = {};
		for(auto& o : c.provincial_event.options[e])
			o.effect = {};
	}
	for(uint32_t i = 0; i < c.free_national_event_size(); ++i) {
		auto const e = dcon::free_national_event_id::from_index(int32_t(i));
		c.free_national_event.immediate_effect[e] = {};
		for(auto& o : c.free_national_event.options[e])
			o.effect = {};
	}
	for(uint32_t i = 0; i < c.free_provincial_event_size(); ++i) {
		auto const e = dcon::free_provincial_event_id::from_index(int32_t(i));
		c.free_provincial_event.immediate_effect[e] = {};
		for(auto& o : c.free_provincial_event.options[e])
			o.effect = {};
	}
	for(uint32_t i = 0; i < c.decision_size(); ++i)
		c.decision.effect[dcon::decision_id::from_index(int32_t(i))] = {};
	for(uint32_t i = 0; i < c.cb_type_size(); ++i) {
		c.cb_type.on_add[dcon::cb_type_id::from_index(int32_t(i))] = {};
		c.cb_type.on_po_accepted[dcon::cb_type_id::from_index(int32_t(i))] = {};
	}
	for(uint32_t i = 0; i < c.rebel_type_size(); ++i) {
		c.rebel_type.siege_won_effect[dcon::rebel_type_id::from_index(int32_t(i))] = {};
		c.rebel_type.demands_enforced_effect[dcon::rebel_type_id::from_index(int32_t(i))] = {};
	}
	for(uint32_t i = 0; i < c.issue_option_size(); ++i)
		c.issue_option.on_execute_effect[dcon::issue_option_id::from_index(int32_t(i))] = {};
	EXPECT_EQ(console::build_event_graph(s), "digraph {\n}\n");

	// The first event fires the second from inside a random list's limited scope, and an event no
	// node stands for; its first option fires the first event again.
	uint16_t const fire = effect::country_event_immediate_this_nation;
	c.national_event.immediate_effect[first] = add_effect(s, {uint16_t(effect::generic_scope), 12,
		uint16_t(effect::random_list_scope), 8, 100, 100,
		uint16_t(effect::generic_scope | effect::scope_has_limit), 4, 0, fire, uint16_t(second.value),
		fire, 999});
	c.national_event.options[first][0].effect = add_effect(s, {fire, uint16_t(first.value)});
	c.national_event.name[first] = s.add_key_win1252("Say \"hi\" \\ now");
	auto const graph = console::build_event_graph(s);
	size_t const a = 0, b = 1 + sys::max_event_options, option = 1;
	std::string const expected = "digraph {\n"
		"A_" + std::to_string(a) + " -> A_" + std::to_string(b) + ";\n"
		"A_" + std::to_string(option) + " -> A_" + std::to_string(a) + ";\n"
		"A_" + std::to_string(a) + " -> A_" + std::to_string(option) + ";\n"
		"A_0 [label=\"Say 'hi' ' now\", style=\"filled\", fillcolor=crimson, shape=box];\n"
		"A_1 [label=\"" + text::key_to_plain_string(s, c.national_event.options[first][0].name) +
		"\", style=\"filled\", fillcolor=mediumturquoise];\n"
		"A_" + std::to_string(b) + " [label=\"" + text::key_to_plain_string(s, c.national_event.name[second]) +
		"\", style=\"filled\", fillcolor=crimson, shape=box];\n"
		"}\n";
	EXPECT_EQ(graph, expected);

	// A scope without a parameter word among the numbers that have one elsewhere (a capital scope),
	// and a region scope whose parameter word must be skipped: both members are found.
	c.national_event.immediate_effect[second] = add_effect(s, {uint16_t(effect::generic_scope), 10, uint16_t(effect::capital_scope_province), 3, fire,
		uint16_t(first.value), uint16_t(effect::region_scope), 4, uint16_t(fire), fire, uint16_t(first.value)});
	auto const more = console::build_event_graph(s);
	EXPECT_NE(more.find("A_" + std::to_string(b) + " -> A_0;\n"), std::string::npos);
	EXPECT_EQ(std::count(more.begin(), more.end(), '>'), 3 + 2) << more;
	c.national_event.immediate_effect[second] = {};

	w.enter("graph");
	EXPECT_EQ(w.lines(), (std::vector<std::string>{"graph", ""}));
	EXPECT_EQ(test_support::read_file(w.home.dir.path() / "docs/Sorvelin Engine/oos/graph.txt"), expected);
}

TEST(console_map_dump, borders_darken_by_the_settings) {
	struct border_case {
		std::string option;
		bool neighbour_sea, pixel_sea;
		uint16_t neighbour, pixel;
		std::array<uint8_t, 3> after;
	};
	// A pixel of colour (64, 128, 255).
	border_case const cases[] = {
		{"vanilla", true, false, 9, 1, {0, 0, 0}},       // a coast is black whatever the switches
		{"vanilla", false, false, 2, 1, {64, 128, 255}}, // no land borders
		{"other", false, false, 2, 1, {64, 0, 127}},     // darkened
		{"noblend", false, false, 2, 1, {0, 0, 0}},
		{"other", false, false, 1, 1, {64, 128, 255}},  // one province
		{"nosealine", true, true, 9, 8, {64, 128, 255}},
		{"noblend", true, true, 9, 8, {0, 0, 0}},
		{"blendnosea", false, false, 2, 1, {0, 0, 0}},
		{"nosealine2", false, false, 2, 1, {64, 0, 127}},
		{"nosealine2", true, true, 9, 8, {64, 128, 255}},
	};
	for(auto const& c : cases) {
		std::vector<uint8_t> image = {1, 1, 1, 64, 128, 255};
		console::darken_map_border(image, console::map_dump_settings_of(c.option), 1, c.neighbour_sea, c.pixel_sea, c.neighbour,
			c.pixel);
		EXPECT_EQ((std::array<uint8_t, 3>{image[3], image[4], image[5]}), c.after) << c.option;
		EXPECT_EQ(image[0], 1); // only the pixel changes
	}
}

TEST(console_window, dumps_the_map_as_a_png_whose_top_row_is_the_maps_last) {
	console_world w;
	ASSERT_TRUE(w && w.console);
	auto& s = w.s();
	w.enter("dmap");
	EXPECT_EQ(w.lines(), (std::vector<std::string>{"dmap", "Valid options: nosealine, noblend, nosealine2, blendnosea, vanilla",
		"Ex: \"dmap nosealine2\"", ""}));
	auto const path = w.home.dir.path() / "docs/Sorvelin Engine/oos/map.png";
	EXPECT_FALSE(std::filesystem::exists(path));

	w.enter("dmap VANILLA");
	EXPECT_EQ(w.lines(), (std::vector<std::string>{"dmap VANILLA", ""}));
	auto const png = test_support::read_file(path);
	ASSERT_FALSE(png.empty());
	int x = 0, y = 0, n = 0;
	auto* decoded = stbi_load_from_memory(reinterpret_cast<stbi_uc const*>(png.data()), int(png.size()), &x, &y, &n, 3);
	ASSERT_NE(decoded, nullptr);
	auto const image = console::map_dump_image(s, console::map_dump_settings_of("vanilla"));
	ASSERT_EQ(uint32_t(x), s.world_map.size_x);
	ASSERT_EQ(uint32_t(y), s.world_map.size_y);
	size_t const stride = size_t(x) * 3;
	for(size_t row = 0; row < size_t(y); ++row)
		ASSERT_EQ(std::memcmp(decoded + row * stride, image.data() + (size_t(y) - 1 - row) * stride, stride), 0) << row;
	stbi_image_free(decoded);

	// Every pixel is the sea's colour, an owner's, the unowned grey or a black coast; the last
	// column is never a border.
	auto const& ids = s.world_map.province_id_map;
	size_t coasts = 0;
	for(size_t i = 0; i < ids.size(); ++i) {
		bool const black = image[3 * i] == 0 && image[3 * i + 1] == 0 && image[3 * i + 2] == 0;
		coasts += black ? 1 : 0;
		if(i % size_t(x) == size_t(x) - 1) {
			EXPECT_FALSE(black && ids[i] != 0) << i;
		}
	}
	EXPECT_GT(coasts, 0u);
}

TEST(fps_counter, shows_the_rate_of_one_frame_at_most_ten_times_a_second) {
	console_world w;
	ASSERT_TRUE(w && w.console);
	ASSERT_TRUE(ui::toggle_fps_counter(w.s()));
	auto& counter = *dynamic_cast<ui::fps_counter*>(ui::window_of(w.s(), ui::window_id::fps_counter));
	using std::chrono::microseconds;
	auto t = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
	counter.count_frame(w.s(), t);
	EXPECT_EQ(counter.text, "0"); // the first frame has no length
	t += microseconds(16666);
	counter.count_frame(w.s(), t);
	EXPECT_EQ(counter.text, "60");
	t += microseconds(50000);
	counter.count_frame(w.s(), t);
	EXPECT_EQ(counter.text, "60"); // replaced only after a tenth of a second
	counter.last_text_time = {};
	t += microseconds(16667);
	counter.count_frame(w.s(), t);
	EXPECT_EQ(counter.text, "59"); // the microseconds are cut
	t += std::chrono::seconds(5); // hidden meanwhile: the first frame measures the whole gap
	counter.count_frame(w.s(), t);
	EXPECT_EQ(counter.text, "0");
}

} // namespace

} // namespace console_test

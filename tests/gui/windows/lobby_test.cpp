// The lobby: the player list in each network mode, the checksum code, the host's save transfer,
// kick and ban, player names, the read-me, and the chat log.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commands/commands.hpp"
#include "commands/notice_payloads.hpp"
#include "core/network/network_state.hpp"
#include "gui/windows/frontend/frontend_window.hpp"
#include "gui/windows/frontend/lobby.hpp"
#include "gui/elements/texts.hpp"
#include "network/network.hpp"
#include "network/notices.hpp"
#include "tests/support/glyph_text.hpp"
#include "text/fonts.hpp"
#include "tests/support/window_world.hpp"
#include "tests/support/temp_dir.hpp"
#include "worldgen/worldgen.hpp"

namespace lobby_test {

namespace {

// Tests that open the lobby and chat windows on a loaded world, write game and network state
// straight into it, and check what the windows then show. State is set first and dispatch_update
// carries it into the elements, so a change needs a further update before its text is read.
// Buttons run the other way: button_action puts command records in the queues, and posted() takes
// them out to be checked. Every test but the one on a generated world uses this fixture, whose
// pointers stay null when the world or a window element is not there, so tests assert them before
// use.
struct lobby_world : test_support::window_world {
	ui::frontend_window* frontend = nullptr;
	ui::element* panel = nullptr;
	ui::lobby_player_list* players = nullptr;
	explicit lobby_world(sys::network_mode_type mode = sys::network_mode_type::single_player) {
		// Without a loaded world there is no state to write to; the pointers keep their null
		// defaults and the test's own ASSERT_TRUE(w) stops it.
		if(!*this)
			return;
		// The mode is set before the window opens, so whatever the window reads while opening
		// already sees it.
		s().network_mode = mode;
		frontend = dynamic_cast<ui::frontend_window*>(open(ui::window_id::frontend));
		panel = frontend ? frontend->find_child_by_name(s(), "multiplayer") : nullptr;
		players = panel ? dynamic_cast<ui::lobby_player_list*>(panel->find_child_by_name(s(), "multiplayer_list")) : nullptr;
	}
	// Runs before the base class is destroyed, so the world is taken down in single player mode
	// whatever the test set. The check on state covers a world that failed to load.
	~lobby_world() {
		if(state)
			s().network_mode = sys::network_mode_type::single_player;
	}
	dcon::nation_id nation(int32_t i) {
		return dcon::nation_id::from_index(i);
	}
	// Every nation's flag is cleared first, so the world's own players do not leak into the list.
	// The order of ns has no effect, since it only sets flags.
	void set_players(std::vector<dcon::nation_id> const& ns) {
		for(auto n : s().container.nation_range())
			s().container.nation.is_player_controlled.set(n, false);
		for(auto n : ns)
			s().container.nation.is_player_controlled.set(n, true);
	}
	// Gives null when the list is null, the row is past the end, the name is not found or the
	// element has another type, so one assertion on the result covers all of these.
	template<typename T>
	T* in_row(size_t row, std::string_view name) {
		return players && row < players->rows.size()
			? dynamic_cast<T*>(players->rows[row]->find_child_by_name(s(), name)) : nullptr;
	}
	// Empties both queues, so a second call returns only what was posted in between. Records from
	// command_queue come before those from outgoing_commands, so the order is the posting order
	// only within one queue.
	std::vector<command::command_record> posted() {
		std::vector<command::command_record> out;
		command::command_record r;
		while(s().command_queue.pop(r))
			out.push_back(r);
		while(s().network_data.outgoing_commands.pop(r))
			out.push_back(r);
		return out;
	}
	// The block starts zeroed, so a shorter text is ended by a zero byte. A text as long as the
	// block fills it with no end mark, and a longer one is cut.
	void name(dcon::nation_id n, std::string_view text) {
		network::name_block block{};
		std::memcpy(block.data(), text.data(), std::min(text.size(), block.size()));
		s().network_data.player_names[n] = block;
	}
};

TEST(lobby, the_checksum_code_spreads_the_byte_sum_over_sixteen_letters) {
	struct row {
		uint32_t sum;
		char const* code;
	};
	// The last sum, 16320, is 64 times 255, the most that 64 bytes can hold.
	for(auto const r : {row{0, "0000000000000000"}, row{62, "0F30000000000000"}, row{16320, "EoS71F3000000000"}}) {
		std::array<uint8_t, 64> bytes{};
		// Fills the bytes from the front, up to 255 each, until the sum is used up: 62 goes wholly
		// into the first byte, and 16320 fills all 64.
		uint32_t left = r.sum;
		for(auto& b : bytes) {
			b = uint8_t(std::min<uint32_t>(left, 255));
			left -= b;
		}
		EXPECT_EQ(ui::checksum_code(bytes), r.code) << r.sum;
	}
	// The stamp is eight characters with colons third and sixth. It is part of the expected lobby
	// text below, so its form is checked first.
	std::string const stamp = ui::build_stamp;
	ASSERT_EQ(stamp.size(), 8u);
	EXPECT_EQ(stamp[2], ':');
	EXPECT_EQ(stamp[5], ':');
	lobby_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.frontend, nullptr);
	ASSERT_NE(w.panel, nullptr);
	auto* text = dynamic_cast<ui::lobby_checksum_text*>(w.panel->find_child_by_name(w.s(), "checksum"));
	ASSERT_NE(text, nullptr);
	// One byte of 62 gives the sum from the second table row, whose code is 0F3 followed by
	// thirteen zeros.
	w.s().network_state_checksum.fill(0);
	w.s().network_state_checksum[0] = 62;
	// A single player compares it with no one: the line is empty. In a multiplayer lobby it is said
	// in words, without the letters that are always "0".
	w.frontend->dispatch_update(w.s());
	EXPECT_EQ(text->text, "");
	EXPECT_TRUE(text->text_layout.chunks.empty());
	w.s().network_mode = sys::network_mode_type::client;
	w.frontend->dispatch_update(w.s());
	EXPECT_EQ(text->text, "Build " + stamp + ", game check 0F3");
	// Laid out over the lines its box needs, none wider than the box.
	ASSERT_FALSE(text->text_layout.chunks.empty());
	for(auto const& c : text->text_layout.chunks)
		EXPECT_LE(int32_t(c.x) + c.width, int32_t(text->base_data.size_x));
	// The host shows the code it last sent a joiner, also once the join's commands have moved the
	// state on (the cache is no longer current), not a zero (it sent no save in a new game).
	w.s().network_mode = sys::network_mode_type::host;
	// A code made from this zeroed checksum would have no 0F3 in it, so the expected text rules it
	// out as the source.
	w.s().network_data.current_save_checksum.fill(0);
	w.s().network_data.cached_checksum.fill(0);
	w.s().network_data.cached_checksum[0] = 62;
	w.s().network_data.checksum_cached = 0;
	w.frontend->dispatch_update(w.s());
	EXPECT_EQ(text->text, "Build " + stamp + ", game check 0F3");
	w.s().network_mode = sys::network_mode_type::single_player;
}

TEST(lobby, single_player_lists_the_local_player_alone_and_greys_kick_and_ban) {
	lobby_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.players, nullptr);
	auto& s = w.s();
	// Two nations are marked as players but only nation 2 is local, so a list built from the flags
	// would have two rows and fail here.
	w.set_players({w.nation(0), w.nation(2)});
	s.local_player_nation = w.nation(2);
	w.frontend->dispatch_update(s);
	EXPECT_EQ(w.players->items, std::vector<dcon::nation_id>{w.nation(2)});
	auto* count = dynamic_cast<ui::simple_text*>(w.panel->find_child_by_name(s, "num_players"));
	ASSERT_NE(count, nullptr);
	EXPECT_EQ(count->text, "Players: 1");
	auto* name = w.in_row<ui::simple_text>(0, "name");
	auto* kick = w.in_row<ui::button>(0, "button_kick");
	auto* ban = w.in_row<ui::button>(0, "button_ban");
	auto* progress = w.in_row<ui::simple_text>(0, "save_progress");
	ASSERT_TRUE(name && kick && ban && progress);
	EXPECT_EQ(name->text, "Player");
	EXPECT_TRUE(kick->disabled);
	EXPECT_TRUE(ban->disabled);
	EXPECT_FALSE(progress->is_visible());
	// A row's pieces stand 10 right and 7 down of their definitions (name at 28, 0).
	EXPECT_EQ(name->base_data.position_x, 38);
	EXPECT_EQ(name->base_data.position_y, 7);
	s.local_player_nation = dcon::nation_id{};
	w.frontend->dispatch_update(s);
	EXPECT_EQ(w.players->items, std::vector<dcon::nation_id>{dcon::nation_id{}}) << "no pick yet: still one row";
}

TEST(lobby, a_host_kicks_and_bans_other_players_and_a_client_cannot) {
	// The world is built anew for each mode, so no names, flags or queued commands pass from the
	// host's run to the client's.
	for(auto const mode : {sys::network_mode_type::host, sys::network_mode_type::client}) {
		lobby_world w(mode);
		ASSERT_TRUE(w);
		ASSERT_NE(w.players, nullptr);
		auto& s = w.s();
		auto const me = w.nation(0), other = w.nation(3);
		// Given in reverse, so the expected order of me, then other, can come only from sorting by
		// id.
		w.set_players({other, me});
		s.local_player_nation = me;
		w.name(other, "Anna Smith");
		w.frontend->dispatch_update(s);
		ASSERT_EQ(w.players->items, (std::vector<dcon::nation_id>{me, other})) << "id order";
		auto* own_kick = w.in_row<ui::button>(0, "button_kick");
		auto* kick = w.in_row<ui::button>(1, "button_kick");
		auto* ban = w.in_row<ui::button>(1, "button_ban");
		auto* name = w.in_row<ui::simple_text>(1, "name");
		ASSERT_TRUE(own_kick && kick && ban && name);
		EXPECT_EQ(name->text, "Anna") << "the first word";
		bool const host = mode == sys::network_mode_type::host;
		EXPECT_TRUE(own_kick->disabled);
		EXPECT_EQ(kick->disabled, !host);
		EXPECT_EQ(ban->disabled, !host);
		(void)w.posted();
		// The queues have just been emptied, so the records read next come from these two calls
		// alone. The actions are called directly, not through a mouse click, and on a client they
		// must still post nothing.
		kick->button_action(s);
		ban->button_action(s);
		auto const records = w.posted();
		if(!host) {
			EXPECT_TRUE(records.empty());
			continue;
		}
		ASSERT_EQ(records.size(), 2u);
		EXPECT_EQ(records[0].type, uint8_t(command::command_type::notify_player_kick));
		EXPECT_EQ(records[1].type, uint8_t(command::command_type::notify_player_ban));
		// The source is the host's own nation and the target is the row's nation. Mixing them up
		// would have the host act on itself.
		for(auto const& r : records) {
			EXPECT_EQ(r.source, me);
			EXPECT_EQ(command::payload_of<command::nation_target_data>(r).target, other);
		}
	}
}

TEST(lobby, player_names_are_read_without_adding_entries) {
	lobby_world w(sys::network_mode_type::client);
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const named = w.nation(1), unnamed = w.nation(2);
	w.name(named, std::string(48, 'x'));
	EXPECT_EQ(command::player_name_text(s, named), "???") << "48 bytes without an end";
	// Counted after the named nation is stored. A lookup with operator[] would insert an empty
	// entry for each unknown nation and raise the count.
	auto const before = s.network_data.player_names.size();
	EXPECT_EQ(command::player_name_text(s, unnamed), "");
	EXPECT_EQ(command::player_name_text(s, dcon::nation_id{}), "");
	EXPECT_EQ(s.network_data.player_names.size(), before) << "the interface must not grow the game thread's map";
}

TEST(lobby, the_host_shows_each_clients_save_transfer) {
	lobby_world w(sys::network_mode_type::host);
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const client = w.nation(1);
	// The slot is not the first one, so the client must be found by its playing_as value and not
	// by position.
	auto& slot = s.network_data.published_slots[5];
	struct row {
		uint64_t sent, offset, size;
		std::string shown;
	};
	// The share is (sent - offset) / size: (8525 - 4000) / 10000 gives 45.25%. In the second row
	// sent is below offset, where the unsigned subtraction would wrap to a huge number, so it has
	// to count as nothing sent. A size of 0 must be caught before dividing.
	row const rows[] = {
		{0, 0, 0, ""},                // no save queued: ready
		{1000, 4000, 10000, "0.00%"}, // the bytes ahead of the save still going out
		{8525, 4000, 10000, "45.25%"},
		{14000, 4000, 10000, ""},     // all sent: ready
	};
	// The slot holds the nation's raw id value, with 0 kept for a slot that nobody uses.
	slot.playing_as.store(client.value);
	for(auto const& r : rows) {
		slot.total_sent_bytes.store(r.sent);
		slot.save_stream_offset.store(r.offset);
		slot.save_stream_size.store(r.size);
		EXPECT_EQ(ui::save_transfer_text(s, client), r.shown) << r.sent << " of " << r.size;
	}
	slot.playing_as.store(0); // not connected: skipped
	EXPECT_EQ(ui::save_transfer_text(s, client), "");
	// The row shows "ready" without a transfer.
	w.set_players({w.nation(0), client});
	// The host is nation 0 and so takes row 0, which puts the client in row 1. The empty transfer
	// text becomes "Ready" there.
	s.local_player_nation = w.nation(0);
	w.frontend->dispatch_update(s);
	auto* progress = w.in_row<ui::simple_text>(1, "save_progress");
	ASSERT_NE(progress, nullptr);
	EXPECT_TRUE(progress->is_visible());
	EXPECT_EQ(progress->text, "Ready");
}

TEST(lobby, the_readme_stands_in_place_of_the_chat_log) {
	lobby_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.frontend, nullptr);
	auto* readme = dynamic_cast<ui::readme_text*>(w.frontend->find_child_by_name(w.s(), "bramo_readme_text"));
	ASSERT_NE(readme, nullptr);
	EXPECT_EQ(readme->base_data.position_x, 20);
	EXPECT_EQ(readme->base_data.position_y, 598);
	ASSERT_NE(readme->text_area, nullptr);
	// Two texts and the empty line between them.
	EXPECT_GE(readme->text_area->text_layout.number_of_lines, 3);
	EXPECT_FALSE(readme->text_area->text_layout.chunks.empty());
}

// A world whose texts give no description of its own (the generated one) shows the read-me alone:
// its sentence once, not repeated by a stand-in for the description.
TEST(lobby, the_readme_says_its_sentence_once_on_a_world_without_a_description) {
	// Declared before the world that loads from it, so it is destroyed after that world and the
	// folder outlives its user.
	test_support::temp_dir folder;
	std::string error;
	ASSERT_TRUE(worldgen::generate(worldgen::options{7, 0.03}, folder.path(), error)) << error;
	test_support::window_world w(folder.path());
	ASSERT_TRUE(w);
	auto* frontend = w.open(ui::window_id::frontend);
	ASSERT_NE(frontend, nullptr);
	auto* readme = dynamic_cast<ui::readme_text*>(frontend->find_child_by_name(w.s(), "bramo_readme_text"));
	ASSERT_NE(readme, nullptr);
	ASSERT_NE(readme->text_area, nullptr);
	// The chunks hold glyphs, not letters, and turning them back into text needs the font they
	// were laid out in, so it is taken from the same box.
	auto const p = ui::box_layout_parameters(w.s(), readme->text_area->base_data, false);
	auto const font = p.font_id;
	test_support::glyph_text glyphs;
	std::string shown;
	for(auto const& c : readme->text_area->text_layout.chunks)
		shown += glyphs.of(c, w.s(), font) + " ";
	std::string_view const sentence = "Pick"; // the sentence's first word, written once
	size_t const first = shown.find(sentence);
	// Must hold before the next search: with no match, first + 1 would wrap to 0 and that search
	// would pass on a text without the sentence.
	ASSERT_NE(first, std::string::npos) << shown;
	EXPECT_EQ(shown.find(sentence, first + 1), std::string::npos) << shown;
}

// Takes the base world, so it does not depend on the lobby fixture. Returns null if the window
// does not open or has no chat log of this type.
ui::chat_log* open_chat_log(test_support::window_world& w) {
	auto* window = w.open(ui::window_id::frontend_chat);
	return window ? dynamic_cast<ui::chat_log*>(window->find_child_by_name(w.s(), "chatlog")) : nullptr;
}

TEST(lobby, the_chat_log_keeps_the_ring_oldest_first_and_follows_new_messages) {
	lobby_world w(sys::network_mode_type::client);
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* log = open_chat_log(w);
	ASSERT_NE(log, nullptr);
	log->dispatch_update(s);
	EXPECT_TRUE(log->items.empty());
	EXPECT_EQ(log->test_mouse(s, 1, 1, ui::mouse_probe::scroll), ui::message_result::unseen) << "nothing to scroll";
	auto const me = w.nation(0), other = w.nation(1);
	s.local_player_nation = me;
	w.name(other, "Bravo");
	// Sends m0 to m32, one more than the ring's 32 places, so m32 takes the place of m0. Only m32
	// is addressed to the local player; the others have an invalid target, which means everyone.
	for(int i = 0; i < 33; ++i)
		command::post_chat_message(s, ui::chat_message{other, i == 32 ? me : dcon::nation_id{}, "m" + std::to_string(i)});
	log->dispatch_update(s);
	ASSERT_EQ(log->items.size(), 32u);
	EXPECT_EQ(log->items.front().body, "m1") << "the 33rd replaced the oldest";
	EXPECT_EQ(log->items.back().body, "m32");
	// The log has caught up with the ring's index, by which it can tell whether messages have come
	// since.
	EXPECT_EQ(log->last_index, s.chat_message_index);
	ASSERT_NE(log->slider, nullptr);
	EXPECT_EQ(log->test_mouse(s, 1, 1, ui::mouse_probe::scroll), ui::message_result::consumed);
	// The newest is shown: the last visible row holds the private line, its body orange.
	ui::chat_entry_row* last = nullptr;
	// Rows past the shown messages are hidden, so the loop keeps the last visible one instead of
	// taking the end of the list.
	for(auto* r : log->rows)
		if(r->is_visible())
			last = r;
	ASSERT_NE(last, nullptr);
	EXPECT_EQ(last->content.body, "m32");
	auto* text = dynamic_cast<ui::chat_message_text*>(last->find_child_by_name(s, "text"));
	auto* shadow = dynamic_cast<ui::chat_message_shadow_text*>(last->find_child_by_name(s, "text_shadow"));
	ASSERT_TRUE(text && shadow);
	ASSERT_FALSE(text->text_layout.chunks.empty());
	// The first chunk is where the sender's name starts and the last one is in the body, so
	// checking both ends covers the two parts.
	EXPECT_EQ(text->text_layout.chunks.front().colour, text::text_colour::orange);
	EXPECT_EQ(text->text_layout.chunks.back().colour, text::text_colour::orange) << "a private line";
	for(auto const& c : shadow->text_layout.chunks)
		EXPECT_EQ(c.colour, text::text_colour::black);
	// A line to everyone has its body in white.
	command::post_chat_message(s, ui::chat_message{other, dcon::nation_id{}, "all"});
	// The new message moves the log on, so the last row and its text element are looked up again
	// and not reused from above.
	log->dispatch_update(s);
	last = nullptr;
	for(auto* r : log->rows)
		if(r->is_visible())
			last = r;
	ASSERT_NE(last, nullptr);
	EXPECT_EQ(last->content.body, "all");
	text = dynamic_cast<ui::chat_message_text*>(last->find_child_by_name(s, "text"));
	ASSERT_TRUE(text && !text->text_layout.chunks.empty());
	EXPECT_EQ(text->text_layout.chunks.back().colour, text::text_colour::white);
	// The row answers its sender as the nation.
	dcon::nation_id asked;
	// The payload starts with an invalid nation, so finding the sender in it shows that the row
	// wrote it. The answer is read from the payload, not from asked.
	ui::typed_payload query(asked);
	(void)last->on_message(s, query);
	EXPECT_EQ(*query.get<dcon::nation_id>(), other);
}

// The game going on alone after its host is lost (once the host's game had arrived) keeps only the
// player's own name; the lines shown before keep their senders' names.
TEST(lobby, chat_lines_keep_their_senders_names_when_the_game_goes_on_alone) {
	lobby_world w(sys::network_mode_type::client);
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* log = open_chat_log(w);
	ASSERT_NE(log, nullptr);
	auto const me = w.nation(0), host = w.nation(1);
	s.local_player_nation = me;
	w.name(host, "Hosty");
	w.name(me, "Me");
	// Both lines are posted while both names are known. The log is not updated before the host is
	// lost, so the names cannot be left over from rows drawn earlier.
	command::post_chat_message(s, ui::chat_message{host, dcon::nation_id{}, "Hosty joined the game."});
	command::post_chat_message(s, ui::chat_message{me, dcon::nation_id{}, "hello"});
	// Marks the host's game as arrived, the case in which play_on_alone goes over to single
	// player, as asserted after the call.
	s.network_data.state_arrived = 1;
	network::play_on_alone(s);
	ASSERT_EQ(s.network_mode, sys::network_mode_type::single_player);
	EXPECT_EQ(command::player_name_text(s, host), "") << "the host's name went with it";
	log->dispatch_update(s);
	test_support::glyph_text glyphs;
	std::vector<std::string> lines;
	// Hidden rows give no text and are skipped, so lines holds just the shown messages, from top
	// to bottom.
	for(auto* r : log->rows) {
		auto* text = r->is_visible() ? dynamic_cast<ui::chat_message_text*>(r->find_child_by_name(s, "text")) : nullptr;
		if(!text)
			continue;
		auto const font = ui::definition_font(text->base_data);
		std::string line;
		for(auto const& c : text->text_layout.chunks)
			line += glyphs.of(c, s, font);
		lines.push_back(line);
	}
	// Chunks meet at the spaces between words.
	for(auto& line : lines)
		std::erase(line, ' ');
	// The chunks were joined without separators, so where spaces fall depends on the layout. With
	// spaces removed, "Hosty joined the game." compares as "Hostyjoinedthegame." after the
	// sender's name and colon.
	EXPECT_EQ(lines, (std::vector<std::string>{"Hosty:Hostyjoinedthegame.", "Me:hello"}));
}

} // namespace

} // namespace lobby_test

// A windowed client's join that fails inside its save stream, over loopback TCP against a host
// played by hand, as its front end shows it: the start button loses the stream's progress for its
// own text, and the join's chat is not shown over the map of the single-player game started next.
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "commands/commands.hpp"
#include "gui/frame/frame.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/frontend/frontend_window.hpp"
#include "gui/windows/frontend/multiplayer_window.hpp"
#include "network/network.hpp"
#include "tests/network/loopback_peers.hpp"
#include "tests/support/chat_lines.hpp"
#include "tests/support/window_world.hpp"
#include "text/locales.hpp"

namespace failed_join_frontend_net_test {

namespace {

using net_test::copy_text;
using net_test::hand_host;

struct windowed_client {
	test_support::window_world w;
	sys::state& s() {
		return w.s();
	}
	~windowed_client() {
		if(w)
			network::finish(w.s(), false);
	}
};

void send_to(hand_host& h, void const* p, size_t n) {
	ASSERT_EQ(::send(h.peer, p, n, MSG_NOSIGNAL), ssize_t(n));
}

} // namespace

TEST(failed_join_frontend_net, a_join_cut_inside_its_save_stream_leaves_the_play_text_and_no_chat_behind) {
	windowed_client client;
	ASSERT_TRUE(client.w);
	auto& s = client.s();
	auto& nd = s.network_data;
	ui::switch_scene(s, ui::scene_id::nation_picking);
	auto* frontend = client.w.open(ui::window_id::frontend);
	ASSERT_NE(frontend, nullptr);
	auto* play = dynamic_cast<ui::start_game_button*>(frontend->find_child_by_name(s, "play_button"));
	ASSERT_NE(play, nullptr);
	play->render(s, 0, 0);
	std::string const own_text = play->text;
	ASSERT_EQ(own_text, "Play") << "the fixture's text of the button";

	hand_host h;
	ASSERT_NE(h.port, 0);
	s.network_mode = sys::network_mode_type::client;
	nd.port = h.port;
	nd.ip_address = "127.0.0.1";
	copy_text(nd.player_name.data(), 48, "Client");
	network::init(s);
	ASSERT_TRUE(h.take());
	auto const own = s.local_player_nation;
	auto const host = dcon::nation_id(uint16_t(2));
	std::array<uint8_t, network::server_handshake_size> hs{};
	std::memcpy(hs.data(), s.scenario_checksum.data(), 64);
	std::memcpy(hs.data() + 132, &own, sizeof(own));
	send_to(h, hs.data(), hs.size());
	auto pump = [&](auto&& done) {
		auto const deadline = net_test::clock_type::now() + std::chrono::seconds(3);
		while(!done() && net_test::clock_type::now() < deadline) {
			network::send_and_receive_commands(s);
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		return done();
	};
	ASSERT_TRUE(pump([&] { return nd.handshake == 0; }));

	// The host greets the lobby, then announces its save and sends a little of it.
	command::chat_data hello{};
	copy_text(reinterpret_cast<uint8_t*>(hello.body.data()), 10, "welcome");
	auto const chat = command::make_record(command::command_type::chat_message, host, hello);
	send_to(h, &chat, command::wire_size(chat.type));
	command::save_loaded_data d{};
	d.length = 6'700;
	auto const announced = command::make_record(command::command_type::notify_save_loaded, host, d);
	send_to(h, &announced, command::wire_size(announced.type));
	std::vector<uint8_t> part(1'340, 0x5a);
	send_to(h, part.data(), part.size());
	ASSERT_TRUE(pump([&] { return nd.published_save_received.load() == part.size(); }));
	auto const lobby_lines = test_support::chat_bodies(s);
	ASSERT_FALSE(lobby_lines.empty());
	EXPECT_EQ(lobby_lines.front(), "welcome");
	play->render(s, 0, 0);
	EXPECT_EQ(play->text, "20.00%") << "the stream's progress while it arrives";

	testing::internal::CaptureStderr();
	::shutdown(h.peer, SHUT_RDWR);
	bool const ended = pump([&] { return nd.finished != 0; });
	(void)testing::internal::GetCapturedStderr();
	ASSERT_TRUE(ended);
	ASSERT_EQ(s.network_mode, sys::network_mode_type::single_player);
	ASSERT_EQ(s.current_scene.id, ui::scene_id::nation_picking);

	// Back in the front end: the button is the single player's again.
	play->on_update(s);
	play->render(s, 0, 0);
	EXPECT_EQ(play->text, own_text);
	EXPECT_TRUE(test_support::chat_bodies(s).empty());

	// The game started next shows no line of the join over its map.
	ui::switch_scene(s, ui::scene_id::in_game);
	s.ui_refresh_requested.store(1);
	ui::on_frame_ui(s);
	auto* over_map = dynamic_cast<ui::ingame_chat_list*>(ui::window_of(s, ui::window_id::chat));
	ASSERT_NE(over_map, nullptr);
	over_map->on_update(s);
	EXPECT_TRUE(over_map->items.empty());
}

} // namespace failed_join_frontend_net_test

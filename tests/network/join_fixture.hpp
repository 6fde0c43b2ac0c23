// Machines for the join and notice tests: small worlds built in code (the wars' world), set up as a
// host or a client, with a home folder of their own for the dumps.
#pragma once
#include <gtest/gtest.h>
#include "core/network/network_state.hpp"
#include <memory>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "commands/commands.hpp"
#include "network/notices.hpp"
#include "network/network.hpp"
#include "network/save_stream.hpp"
#include "tests/gamerules/military/war_world.hpp"
#include "tests/support/temp_dir.hpp"

namespace join_test {

using war_test::nation;

using test_support::temp_home;

// Runs network passes on the machines until `done` holds or the time is up.
template<typename Machine, typename Done>
bool pump(std::initializer_list<Machine*> machines, Done&& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
	auto const deadline = std::chrono::steady_clock::now() + limit;
	while(std::chrono::steady_clock::now() < deadline) {
		for(auto* m : machines)
			network::send_and_receive_commands(m->s());
		if(done())
			return true;
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return false;
}

// A world built in code holds values that the refresh after a load recomputes; one reload from
// itself brings it to what every load of its stream gives, as a game that was loaded is.
inline std::unique_ptr<war_test::world> settled_world() {
	auto w = std::make_unique<war_test::world>();
	network::reload_own_state(*w->ws);
	return w;
}

inline void make_host(sys::state& s, dcon::nation_id own) {
	s.network_mode = sys::network_mode_type::host;
	s.local_player_nation = own;
	if(own)
		s.container.nation.is_player_controlled.set(own, true);
}

inline void make_client(sys::state& s, dcon::nation_id own) {
	s.network_mode = sys::network_mode_type::client;
	s.local_player_nation = own;
	if(own)
		s.container.nation.is_player_controlled.set(own, true);
}

// A slot of the host whose handshake is done, playing `n` (no socket is ever used: the tests read
// what is queued).
inline network::client_data& joined_slot(sys::state& s, size_t i, dcon::nation_id n, char const* name) {
	auto& cl = s.network_data.clients[i];
	cl.socket_fd = 100 + int(i);
	cl.handshake = 0;
	cl.playing_as = n;
	cl.hshake_buffer = {};
	std::memcpy(cl.hshake_buffer.data(), name, std::strlen(name));
	return cl;
}

inline network::name_block name_of(char const* text) {
	network::name_block b{};
	std::memcpy(b.data(), text, std::strlen(text));
	return b;
}

// A record as the wire carries it: its first wire_size bytes.
struct wire_item {
	command::command_record record;
	std::vector<uint8_t> stream; // the bytes that follow a notify_save_loaded
};

// Splits a slot's queued bytes into records (and streams), as a client reads them.
inline std::vector<wire_item> split_wire(std::vector<uint8_t> const& bytes) {
	std::vector<wire_item> out;
	size_t at = 0;
	while(at < bytes.size()) {
		wire_item it;
		it.record.type = bytes[at];
		auto const wire = command::wire_size(it.record.type);
		if(at + wire > bytes.size()) {
			ADD_FAILURE() << "a record runs past the queued bytes";
			break;
		}
		std::memcpy(&it.record.source, bytes.data() + at + 2, 2);
		std::memcpy(it.record.data.data(), bytes.data() + at + 4, wire - 4);
		at += wire;
		if(it.record.type == uint8_t(command::command_type::notify_save_loaded)) {
			uint32_t length = 0;
			std::memcpy(&length, it.record.data.data() + 64, 4);
			if(at + length > bytes.size()) {
				ADD_FAILURE() << "a stream runs past the queued bytes";
				break;
			}
			it.stream.assign(bytes.begin() + ptrdiff_t(at), bytes.begin() + ptrdiff_t(at + length));
			at += length;
		}
		out.push_back(std::move(it));
	}
	return out;
}

// Feeds queued bytes to a client as its network pass would: each record through
// client_handle_message, each stream into save_data and then client_load_received_save.
inline bool feed_client(sys::state& client, std::vector<uint8_t> const& bytes) {
	for(auto const& it : split_wire(bytes)) {
		auto& nd = client.network_data;
		nd.recv_buffer = {};
		auto const wire = command::wire_size(it.record.type);
		nd.recv_buffer[0] = it.record.type;
		std::memcpy(nd.recv_buffer.data() + 2, &it.record.source, 2);
		std::memcpy(nd.recv_buffer.data() + 4, it.record.data.data(), wire - 4);
		if(!network::client_handle_message(client))
			return false;
		if(nd.save_stream) {
			if(nd.save_data.size() != it.stream.size())
				return false;
			std::memcpy(nd.save_data.data(), it.stream.data(), it.stream.size());
			if(!network::client_load_received_save(client))
				return false;
		}
	}
	return true;
}

} // namespace join_test

// The multiplayer half of the game state: sockets, client slots, outgoing commands, lobby data.
#pragma once

#include "core/data_container_ids.hpp"
#include "core/rings.hpp"
#include "core/state_members.hpp"

#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace network {

inline constexpr size_t max_clients = 128;
inline constexpr size_t outgoing_command_capacity = 1024;

// A command as it arrives: 4-byte header and 72 bytes of payload.
using command_buffer = std::array<uint8_t, 76>;
using name_block = std::array<uint8_t, 48>;

struct client_data {
	dcon::nation_id playing_as;
	int socket_fd = -1; // -1: free slot (0 is a valid descriptor here)
	sockaddr_storage address{};
	std::array<uint8_t, 112> hshake_buffer = {};
	uint8_t receiving_header = 1; // the next bytes start a command
	command_buffer recv_buffer = {};
	uint64_t recv_count = 0;
	std::vector<uint8_t> send_buffer;
	std::vector<uint8_t> early_send_buffer;
	uint64_t total_sent_bytes = 0;
	uint64_t save_stream_offset = 0;
	uint64_t save_stream_size = 0;
	uint8_t handshake = 1; // the client's handshake is still to be read
};

struct nation_hash {
	size_t operator()(dcon::nation_id n) const noexcept {
		return size_t(n.value);
	}
};

// Members are destroyed in reverse order: the client slots from the last to the first, and the
// outgoing command ring after them.
struct network_state {
	std::array<uint8_t, 200> server_handshake = {};
	name_block player_name = {};
	std::array<uint8_t, 64> current_save_checksum = {};
	sockaddr_storage address{};
	sys::ring<command::command_record, outgoing_command_capacity> outgoing_commands;
	std::array<client_data, max_clients> clients;
	std::vector<std::array<uint8_t, 16>> v6_banlist;
	std::vector<std::array<uint8_t, 4>> v4_banlist;
	std::string ip_address = "127.0.0.1";
	std::vector<uint8_t> send_buffer;
	uint8_t receiving_header = 1; // the next bytes from the host start a command
	command_buffer recv_buffer = {};
	std::vector<uint8_t> save_data;
	std::unordered_map<dcon::nation_id, name_block, nation_hash> player_names;
	std::vector<uint8_t> current_save_buffer;
	uint32_t current_save_length = 0;
	uint64_t recv_count = 0;
	int socket_fd = -1;
	std::array<uint8_t, 16> password = {};
	uint8_t as_v6 = 0;
	uint8_t save_stream = 0;
	uint8_t is_new_game = 1;
	uint8_t out_of_sync = 0;
	uint8_t reported_oos = 0;
	uint8_t handshake = 1; // a client still has to read the host's handshake
	uint8_t finished = 0;

	network_state() {
		player_names.max_load_factor(0.8f);
	}
	network_state(network_state const&) = delete;
	network_state& operator=(network_state const&) = delete;
};

} // namespace network

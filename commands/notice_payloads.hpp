// The payloads of the network notices, the tick and chat: the command list sizes their records here,
// and the network's notices (network/notices.hpp) read and write them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/data_container_ids.hpp"

namespace command {

struct nation_target_data { // 106, 107, 108
	dcon::nation_id target;
};
static_assert(sizeof(nation_target_data) == 2);

struct player_name_data { // 109
	std::array<uint8_t, 48> name;
};
static_assert(sizeof(player_name_data) == 48);

struct player_leaves_data { // 110
	uint8_t make_ai;
};
static_assert(sizeof(player_leaves_data) == 1);

struct save_loaded_data { // 112
	std::array<uint8_t, 64> checksum;
	uint32_t length;
	dcon::nation_id target;
	uint16_t zero;
};
static_assert(sizeof(save_loaded_data) == 72);

// 116 sends only its header: the checksum is read from the record and is zero when received.
struct reload_data {
	std::array<uint8_t, 64> checksum;
};

// 117: the host's answer to a join into the running game that must wait its turn; the connection
// closes after it.
struct join_waits_data {
	uint16_t seconds;
};
static_assert(sizeof(join_waits_data) == 2);

struct advance_tick_data { // 120; the four bytes behind the speed are not sent
	std::array<uint8_t, 64> checksum;
	int32_t speed;
};
static_assert(sizeof(advance_tick_data) == 68);

inline constexpr size_t chat_body_size = 42;
struct chat_data { // 121
	std::array<char, chat_body_size> body;
	dcon::nation_id target;
};
static_assert(sizeof(chat_data) == 44);
static_assert(offsetof(chat_data, body) == 0);

} // namespace command

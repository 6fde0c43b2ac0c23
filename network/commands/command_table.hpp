// The command table: one row per command type with its payload's layout, its rule and its effect.
// The wire sizes, the well-formedness check, dispatch and the tests all read these rows.
//
// Each topic file lists its rows (movement.cpp: movement_rows(), …); command_table.cpp gathers them
// into one array indexed by type, checked once for a type given twice.
#pragma once

#include "network/commands/commands.hpp"
#include "network/commands/payload_fields.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace command {

using validate_fn = bool (*)(sys::state const&, command_record const&);
using execute_fn = void (*)(sys::state&, command_record const&);

struct command_row {
	command_type type = command_type::invalid;
	uint8_t wire_size = 76;
	command_kind kind = command_kind::never_valid;
	std::span<payload_field const> fields;
	validate_fn validate = nullptr; // none: valid once well formed
	execute_fn execute = nullptr;
};

// A row whose wire size is the header and the payload structure P.
template<typename P>
constexpr command_row make_row(command_type t, command_kind k, std::span<payload_field const> fields,
	validate_fn v, execute_fn e) noexcept {
	static_assert(sizeof(P) + 4 <= 76);
	return command_row{ t, uint8_t(sizeof(P) + 4), k, fields, v, e };
}
// A row that always sends the whole record (the cheats), whatever its payload uses.
template<typename P>
constexpr command_row make_full_row(command_type t, command_kind k, std::span<payload_field const> fields,
	validate_fn v, execute_fn e) noexcept {
	static_assert(sizeof(P) + 4 <= 76);
	return command_row{ t, 76, k, fields, v, e };
}
// A row with no payload (wire size 5: the header and one zero byte).
constexpr command_row make_empty_row(command_type t, command_kind k, validate_fn v, execute_fn e) noexcept {
	return command_row{ t, 5, k, {}, v, e };
}

// The rows of each topic.
std::span<command_row const> movement_rows();
std::span<command_row const> notice_rows();
std::span<command_row const> cheat_rows();
std::span<command_row const> province_rows();
std::span<command_row const> unit_rows();
std::span<command_row const> relations_rows();
std::span<command_row const> influence_rows();
std::span<command_row const> alliance_rows();
std::span<command_row const> war_rows();
std::span<command_row const> peace_rows();
std::span<command_row const> economy_rows();
std::span<command_row const> politics_rows();
std::span<command_row const> event_choice_rows();
std::span<command_row const> colony_rows();

// Bytes one entry of a field of this kind takes.
[[nodiscard]] size_t field_width(field_kind k) noexcept;

// The gathered table: the row of a type, or null for a number no command has.
[[nodiscard]] command_row const* find_row(uint8_t type) noexcept;
// Every row, in type order (for tests).
[[nodiscard]] std::span<command_row const* const> all_rows() noexcept;

} // namespace command

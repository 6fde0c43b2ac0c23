// The player's answer to an event waiting for a choice, and the local save command. A choice
// carries every field of the pending record it answers, so that a record answered already (here or
// on another machine first) is found by no command; the option's effect then runs with the random
// values stored when the event fired, the same on every machine.
#pragma once

#include "commands/commands.hpp"
#include "commands/payload_fields.hpp"

#include <cstdint>

namespace command {

// ---- Payloads (the pending record's fields, the option, without the receiving nation)

struct national_event_choice_data {
	uint32_t r_lo = 0;
	uint32_t r_hi = 0;
	int32_t primary_slot = 0;
	int32_t from_slot = 0;
	sys::date date;
	dcon::national_event_id e;
	uint8_t option = 0;
	event::slot_type pt = event::slot_type::none;
	event::slot_type ft = event::slot_type::none;
	uint8_t padding[3] = {};
};
static_assert(sizeof(national_event_choice_data) == 28);

struct free_national_event_choice_data {
	uint32_t r_lo = 0;
	uint32_t r_hi = 0;
	sys::date date;
	dcon::free_national_event_id e;
	uint8_t option = 0;
	uint8_t padding = 0;
};
static_assert(sizeof(free_national_event_choice_data) == 16);

struct provincial_event_choice_data {
	uint32_t r_lo = 0;
	uint32_t r_hi = 0;
	int32_t from_slot = 0;
	sys::date date;
	dcon::provincial_event_id e;
	dcon::province_id p;
	uint8_t option = 0;
	event::slot_type ft = event::slot_type::none;
	uint8_t padding[2] = {};
};
static_assert(sizeof(provincial_event_choice_data) == 24);

struct free_provincial_event_choice_data {
	uint32_t r_lo = 0;
	uint32_t r_hi = 0;
	sys::date date;
	dcon::free_provincial_event_id e;
	dcon::province_id p;
	uint8_t option = 0;
	uint8_t padding[3] = {};
};
static_assert(sizeof(free_provincial_event_choice_data) == 20);

struct save_game_data {
	uint8_t close_window = 0;
};
static_assert(sizeof(save_game_data) == 1);

// The checked fields of the payloads (flags and other bytes that any value may take are left out).
template<> inline constexpr field_list fields_of<provincial_event_choice_data>{
	COMMAND_FIELD(provincial_event_choice_data, p)
};
template<> inline constexpr field_list fields_of<free_provincial_event_choice_data>{
	COMMAND_FIELD(free_provincial_event_choice_data, p)
};

// ---- Posting: the pending record and the option chosen; the source is the event's nation, or the
// province's owner when posted.

namespace post {
void make_national_event_choice(sys::state& s, event::pending_national_event const& e, uint8_t option);
void make_free_national_event_choice(sys::state& s, event::pending_free_national_event const& e, uint8_t option);
void make_provincial_event_choice(sys::state& s, event::pending_provincial_event const& e, uint8_t option);
void make_free_provincial_event_choice(sys::state& s, event::pending_free_provincial_event const& e, uint8_t option);
} // namespace post

// ---- Executing: removes the matching pending record and runs the option, then fires the delayed
// events that are due (also when nothing matched).

void execute_make_national_event_choice(sys::state& s, dcon::nation_id source, national_event_choice_data const& c);
void execute_make_free_national_event_choice(sys::state& s, dcon::nation_id source, free_national_event_choice_data const& c);
void execute_make_provincial_event_choice(sys::state& s, dcon::nation_id source, provincial_event_choice_data const& c);
void execute_make_free_provincial_event_choice(sys::state& s, dcon::nation_id source,
	free_provincial_event_choice_data const& c);

// ---- Saving (83): runs on this machine only.

void execute_save_game(sys::state& s, dcon::nation_id source, save_game_data const& d);
namespace post {
void save_game(sys::state& s, dcon::nation_id source, bool close_window);
} // namespace post

} // namespace command

// Records of the simulated world held by the game state: commands, notifications, requests, battle
// reports, events, the scene, crises, support weights, movement plans, unit names, the console's cheats.
#pragma once

#include "core/container_types.hpp"
#include "core/data_container_ids.hpp"
#include "core/dates.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sys {
struct state;
}
namespace text {
struct layout_base;
}
namespace window {
struct window_data;
}
namespace sound {
struct sound_set;
}
namespace event {
struct pending_event;
}

namespace command {

// Type byte, a zero byte, the source nation, then 72 bytes of per-type data.
struct command_record {
	uint8_t type = 0;
	uint8_t padding = 0;
	dcon::nation_id source;
	std::array<uint8_t, 72> data = {};
};
static_assert(sizeof(command_record) == 76);

// Where a queued record came from; kept in memory only, never sent. Slots of the host are 0 to 127.
enum class command_origin : int16_t { local_interface = -2, game_thread = -1 };

// A record waiting in the game thread's own queue, with its origin.
struct queued_command {
	command_record record;
	int16_t origin = int16_t(command_origin::game_thread);
};

} // namespace command

namespace notification {

struct message {
	std::function<void(sys::state&, text::layout_base&)> body;
	char const* title = nullptr; // localisation key
	dcon::nation_id source;
	dcon::nation_id target;
	dcon::nation_id third;
	uint8_t type = 0;
};

// The texts that some bodies end with and that only the descriptions (a library above the rules) can
// write: an event's name and description, what a technology, an invention or an effect does. The
// program sets them before it shows a message; a null one writes nothing.
struct describers {
	void (*event_text)(sys::state&, text::layout_base&, event::pending_event const&) = nullptr;
	void (*technology)(sys::state&, text::layout_base&, dcon::technology_id) = nullptr;
	void (*invention)(sys::state&, text::layout_base&, dcon::invention_id, int32_t indentation) = nullptr;
	// As effect::execute takes the slots and the random pair.
	void (*effect)(sys::state&, text::layout_base&, dcon::effect_key, int32_t primary_slot, int32_t this_slot,
		int32_t from_slot, uint32_t random_first, uint32_t random_second) = nullptr;
};

} // namespace notification

namespace diplomatic_message {

// The request types; none marks a free pending slot.
enum class type : uint8_t {
	none = 0,
	access_request = 1,
	alliance_request = 2,
	call_ally_request = 3,
	be_crisis_primary_defender = 4,
	be_crisis_primary_attacker = 5,
	peace_offer = 6,
	take_crisis_side_offer = 7,
	crisis_peace_offer = 8,
	state_transfer = 9,
};

// 24 bytes, stored raw in saves.
struct message {
	std::array<uint8_t, 12> payload = {};
	sys::date when;
	dcon::nation_id from;
	dcon::nation_id to;
	type kind = type::none; // none marks a free slot
	std::array<uint8_t, 3> padding = {};
};
static_assert(sizeof(message) == 24);

inline constexpr size_t max_pending_messages = 128;

} // namespace diplomatic_message

namespace military {

struct land_battle_report {
	float war_score = 0.0f;
	float prestige_change = 0.0f;
	float attacker_infantry = 0.0f;
	float attacker_cav = 0.0f;
	float attacker_support = 0.0f;
	float attacker_infantry_lost = 0.0f;
	float attacker_cav_lost = 0.0f;
	float attacker_support_lost = 0.0f;
	float defender_infantry = 0.0f;
	float defender_cav = 0.0f;
	float defender_support = 0.0f;
	float defender_infantry_lost = 0.0f;
	float defender_cav_lost = 0.0f;
	float defender_support_lost = 0.0f;
	dcon::leader_id attacking_general;
	dcon::leader_id defending_general;
	dcon::nation_id lead_attacker;
	dcon::nation_id lead_defender;
	dcon::province_id battle_location;
	uint8_t attacker_won = 0;
	uint8_t player_won = 0;
};

struct naval_battle_report {
	float war_score = 0.0f;
	float prestige_change = 0.0f;
	uint16_t attacker_big_ships = 0;
	uint16_t attacker_small_ships = 0;
	uint16_t attacker_transport_ships = 0;
	uint16_t attacker_big_ships_lost = 0;
	uint16_t attacker_small_ships_lost = 0;
	uint16_t attacker_transport_ships_lost = 0;
	uint16_t defender_big_ships = 0;
	uint16_t defender_small_ships = 0;
	uint16_t defender_transport_ships = 0;
	uint16_t defender_big_ships_lost = 0;
	uint16_t defender_small_ships_lost = 0;
	uint16_t defender_transport_ships_lost = 0;
	dcon::leader_id attacking_admiral;
	dcon::leader_id defending_admiral;
	dcon::nation_id lead_attacker;
	dcon::nation_id lead_defender;
	dcon::province_id battle_location;
	uint8_t attacker_won = 0;
	uint8_t player_won = 0;
};

} // namespace military

namespace event {

enum class slot_type : uint8_t { none = 0, nation = 1, state = 2, province = 3, pop = 4 };

struct pending_national_event {
	uint32_t r_lo = 0;
	uint32_t r_hi = 0;
	int32_t primary_slot = 0;
	int32_t from_slot = 0;
	sys::date date;
	dcon::national_event_id e;
	dcon::nation_id n;
	slot_type pt = slot_type::none;
	slot_type ft = slot_type::none;
	uint16_t padding = 0;
};
static_assert(sizeof(pending_national_event) == 28);

struct pending_free_national_event {
	uint32_t r_lo = 0;
	uint32_t r_hi = 0;
	sys::date date;
	dcon::free_national_event_id e;
	dcon::nation_id n;
};
static_assert(sizeof(pending_free_national_event) == 16);

struct pending_provincial_event {
	uint32_t r_lo = 0;
	uint32_t r_hi = 0;
	int32_t from_slot = 0;
	sys::date date;
	dcon::provincial_event_id e;
	dcon::province_id p;
	slot_type ft = slot_type::none;
	std::array<uint8_t, 3> padding = {};
};
static_assert(sizeof(pending_provincial_event) == 24);

struct pending_free_provincial_event {
	uint32_t r_lo = 0;
	uint32_t r_hi = 0;
	sys::date date;
	dcon::free_provincial_event_id e;
	dcon::province_id p;
};
static_assert(sizeof(pending_free_provincial_event) == 16);

// Which of the four pending records a fired event is.
enum class pending_kind : uint8_t { national = 0, free_national = 1, provincial = 2, free_provincial = 3 };

// Any one of the four records, with its kind.
struct pending_event {
	pending_kind kind = pending_kind::national;
	union {
		pending_national_event national;
		pending_free_national_event free_national;
		pending_provincial_event provincial;
		pending_free_provincial_event free_provincial;
	};
	pending_event() noexcept : national{} { }
	explicit pending_event(pending_national_event const& e) noexcept : kind(pending_kind::national), national(e) { }
	explicit pending_event(pending_free_national_event const& e) noexcept : kind(pending_kind::free_national), free_national(e) { }
	explicit pending_event(pending_provincial_event const& e) noexcept : kind(pending_kind::provincial), provincial(e) { }
	explicit pending_event(pending_free_provincial_event const& e) noexcept : kind(pending_kind::free_provincial), free_provincial(e) { }
};

// Events that effects schedule for a later day; laid out as the pending records. The two random words
// are written and read by position: the word at offset 0 (field r_lo) is the first random value of
// the fired event. A scheduled provincial record is fired with (offset 0, offset 4) as the event's
// (second, first) values, so there the first value is the word at offset 4, whatever the field names.
using scheduled_national_event = pending_national_event;
using scheduled_provincial_event = pending_provincial_event;

} // namespace event

namespace ui {

enum class scene_id : uint8_t { nation_picking = 0, in_game = 1, state_selection = 2, game_over = 3 };

// Which borders the map draws around the selected (and the hovered) province: its own, its state's or
// its owner's.
enum class selection_border : uint8_t { province = 1, state = 2, nation = 3 };

class element;
struct hit_result;

// The current scene: its id (game_scene::id), which both threads read and write (always through
// std::atomic_ref), and the record the interface installed for `installed_id` (main thread only;
// ui::switch_scene).
// A null handler is a slot the interface has not installed yet; the interface fills every slot.
// Flags start as the nation-picking scene's; keys are virtual-key codes, modifiers 1 shift, 2 ctrl, 4 alt.
struct scene_handlers {
	scene_id installed_id = scene_id::nation_picking;
	bool installed = false;
	element* (*get_root)(sys::state&) = nullptr;
	uint8_t is_lobby = 1;
	uint8_t is_game_over = 0;
	uint8_t stops_clock = 1;
	uint8_t shows_map = 1;
	uint8_t nation_picking_tooltips = 1;
	uint8_t handles_game_messages = 0;
	uint8_t no_fog_of_war = 1;
	uint8_t accepts_commands = 0;
	selection_border selection_borders = selection_border::nation;
	void (*on_rbutton_selected_units)(sys::state&, dcon::nation_id, dcon::province_id, uint8_t) = nullptr;
	void (*on_rbutton_province)(sys::state&, dcon::nation_id, dcon::province_id, uint8_t) = nullptr;
	bool release_ends_press = false;
	void (*on_lbutton_down_map)(sys::state&, int32_t x, int32_t y, uint8_t) = nullptr;
	void (*on_drag_box_end)(sys::state&, int32_t right, int32_t bottom, uint8_t) = nullptr;
	void (*on_map_click)(sys::state&) = nullptr;
	uint32_t (*translate_key)(sys::state&, uint32_t key) = nullptr;
	void (*on_key_down)(sys::state&, uint32_t key, uint8_t) = nullptr;
	void (*console_print)(sys::state&, std::string_view) = nullptr;
	void (*render_map_icons)(sys::state&) = nullptr;
	void (*render_map)(sys::state&) = nullptr;
	hit_result (*probe_map_icons)(sys::state&, hit_result const& click, hit_result const& tip) = nullptr;
	hit_result (*probe_map_icon_tooltips)(sys::state&, hit_result const& click, hit_result const& tip) = nullptr;
	void (*per_frame_update)(sys::state&) = nullptr;
	void (*on_selection_update)(sys::state&) = nullptr;
	void (*on_game_state_update)(sys::state&) = nullptr;
	void (*toggle_chat)(sys::state&) = nullptr;
	// Writes the highlight value into the colour slots of the provinces the scene marks.
	void (*highlight_provinces)(sys::state&, std::vector<uint32_t>& colors, dcon::province_id selected) = nullptr;
};
// Installing a record assigns the handler part only, so the shared id is never written plainly.
struct game_scene : scene_handlers {
	scene_id id = scene_id::nation_picking;
};

struct chat_message;
inline constexpr size_t chat_ring_size = 32;

} // namespace ui

namespace demographics {

// One kind's plan: per pop row the people to move and, for promotion, the target type, for the
// migrations the target province. Owned by the caller and kept between days; a planning body grows it
// (in whole multiples of 64 rows, zero-filled) and remembers the pop count it planned for.
struct pop_move_plan {
	std::vector<float> amount;
	std::vector<dcon::pop_type_id> type;
	std::vector<dcon::province_id> province;
	uint32_t pop_count = 0;
	// How many rows of the slice planned last (planned_slice of planned_slice_count) have an amount
	// above 0, counted by the planning tasks, so that applying it need not read the amounts back. A
	// plan whose amounts are set otherwise holds `unknown_planned` (whoever changes a planned slice's
	// amounts sets it back) and is counted as it is applied.
	static constexpr uint32_t unknown_planned = ~0u;
	uint32_t planned = unknown_planned;
	uint32_t planned_slice = 0;
	uint32_t planned_slice_count = 0;

	// Grows the columns to hold `pops` rows (in whole multiples of 64, zero-filled); never shrinks them.
	// They grow by an eighth more than asked: the day makes pops, and each growth takes new memory.
	void fit(uint32_t pops) {
		if(pops <= amount.size())
			return;
		size_t const rows = (size_t(pops) + size_t(pops) / 8 + 63) / 64 * 64;
		amount.assign(rows, 0.0f);
		type.assign(rows, dcon::pop_type_id{});
		province.assign(rows, dcon::province_id{});
	}
};

// The six plans of the pops' movements: made in the day's first parallel section, applied after the
// second. Never saved; they only grow.
struct pop_movement_plans {
	pop_move_plan promotion;
	pop_move_plan assimilation;
	pop_move_plan internal_migration;
	pop_move_plan colonial_migration;
	pop_move_plan emigration;
	pop_move_plan conversion;
};

} // namespace demographics

namespace sys {

// Records stored as raw bytes in saves and scenario files spell out their padding, zeroed, so
// that no byte of a file depends on what the memory held before.
struct great_nation {
	sys::date last_greatness; // last day the nation held a great-power rank
	dcon::nation_id nation;
	uint16_t padding = 0;
};
static_assert(sizeof(great_nation) == 8);

struct value_modifier_segment {
	float factor = 0.0f;
	dcon::trigger_key condition;
	uint16_t padding = 0;
};
static_assert(sizeof(value_modifier_segment) == 8);

struct value_modifier_description {
	float factor = 0.0f;
	float base = 0.0f;
	uint16_t first_segment_offset = 0;
	uint16_t segments_count = 0;
};

// Where a key's localised text lies in the locale text buffer.
struct locale_text_position {
	uint32_t offset = 0;
	uint32_t length = 0;
};

struct crisis_join_offer {
	dcon::nation_id target;
	dcon::state_definition_id wargoal_state;
	dcon::national_identity_id wargoal_tag;
	dcon::nation_id wargoal_secondary_nation;
	dcon::cb_type_id wargoal_type;
};

struct crisis_participant {
	dcon::nation_id id;
	crisis_join_offer joined_with_offer;
	uint8_t supports_attacker = 0;
	uint8_t merely_interested = 0;
};

// The one crisis that may run: what it is over, its sides and how far it has come.
// The pops' ideology or issue weights of the support update for one slice of the pops: one run of
// rows per candidate, then each pop's total. The weights pass fills it and the blends of the same
// slice read it, possibly on other threads, so it belongs to the game rather than to a thread. Never
// saved: each day's weights pass rewrites what its blends read.
struct support_weight_table {
	std::vector<float> storage;
	float* weights = nullptr; // into storage, on a 64-byte boundary
	float* totals = nullptr;
	uint32_t row_capacity = 0;
	uint32_t candidates = 0;
	// What the weights pass last computed: the pop count and the slice.
	uint32_t pop_count = 0;
	uint32_t slice = 0;
	uint32_t slice_count = 0;
};

struct crisis_record {
	dcon::state_instance_id state; // the contested state of a liberation crisis
	dcon::national_identity_id liberation_tag;
	dcon::state_definition_id colony; // the contested state definition of a colonial crisis
	std::vector<crisis_participant> participants; // the first entry with id 0 ends the list
	float temperature = 0.0f;                     // 0 to 100
	dcon::nation_id primary_attacker;
	dcon::nation_id primary_defender;
	dcon::nation_id target; // not saved; always 0
	uint8_t type = 0;       // 0 none, 2 liberation, 3 colonial
	// 0 none, 1 finding a backer for the attacker, 2 finding one for the defender, 3 heating up.
	uint32_t phase = 0;
	uint32_t asked_index = 0; // position in the great-power list of the great power being asked
	sys::date last_crisis_end_date{1};
	dcon::war_id war; // the war the last crisis became; no new crisis while it is not 0
};

struct unit_name_table {
	std::vector<uint32_t> offsets; // a unit name id (1-based) selects an offset
	std::vector<char> text;        // zero-terminated names
};
// A table a file may carry: its text ends in a NUL (none without any text) and every offset lies
// inside the text.
[[nodiscard]] bool well_formed(unit_name_table const& t) noexcept;

struct console_cheats {
	uint8_t always_allow_reforms = 0;
	uint8_t always_allow_wargoals = 0;
	uint8_t always_accept_deals = 0;
	uint8_t show_ids_in_tooltips = 0;
	uint8_t instant_army = 0;
	uint8_t instant_industry = 0;
	uint8_t instant_navy = 0;
	uint8_t always_allow_decisions = 0;
	uint8_t always_display_decisions = 0;
	uint8_t daily_oos_check = 0;
	uint8_t daily_province_names = 0;
	uint8_t economy_dump = 0;
	std::vector<dcon::nation_id> instant_research_nations;
	// Texts of the dumps written with saves while economy_dump is set.
	std::string economy_dump_text;            // "economy_dump.txt"
	std::string prices_dump_text;             // "prices_dump.txt"
	std::string demand_dump_text;             // "demand_dump.txt"
	std::string supply_dump_text;             // "supply_dump.txt"
	std::string demand_by_category_dump_text; // "demand_by_category_dump.txt"
};

} // namespace sys

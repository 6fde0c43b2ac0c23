// The game state: the one object that holds the whole running game.
#pragma once

#include "core/container_types.hpp"
#include "core/data_container.hpp"
#include "core/dates.hpp"
#include "core/map_mode.hpp"
#include "core/defines/defines.hpp"
#include "core/definitions/game_definitions.hpp"
#include "core/owned.hpp"
#include "core/rings.hpp"
#include "core/state_members.hpp"
#include "core/text_key_set.hpp"
#include "core/world_map.hpp"
#include "platform/native_string.hpp"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The records beside the world: the interface, window, renderer, sound, network and settings. The
// state reaches each through a reference; a file that uses one includes its header.
namespace ui {
struct definitions;
struct state;
}
namespace map {
struct map_state;
}
namespace ogl {
struct renderer_data;
}
namespace text {
struct font_collection;
}
namespace fs {
class file_system;
}
namespace network {
struct network_state;
}

namespace trigger {
struct pop_condition_plan;
}

namespace sys {

class word_store_index;
struct user_settings;
struct mouse_state;
struct loop_times;
struct thread_records;
struct command_overflow;
struct window_size;
struct interface_records;

enum class network_mode_type : int32_t { single_player = 0, client = 1, host = 2 };

// The pending-load byte: nothing asked, a load the interface asked for, or the state being replaced
// by the game thread (the interface then skips its refresh).
enum class load_request : uint8_t { idle = 0, requested = 1, replacing = 2 };

inline constexpr size_t command_queue_capacity = 1024;
inline constexpr size_t event_queue_capacity = 1024;
inline constexpr size_t diplomatic_request_capacity = 256;
inline constexpr size_t notification_capacity = 2048;
inline constexpr size_t battle_report_capacity = 256;
inline constexpr size_t player_history_days = 32;
inline constexpr size_t control_group_count = 10;

} // namespace sys

#if defined(__GLIBCXX__)
// The localised-text table keeps each key's hash beside it. The library keeps none for a hash it
// takes to be cheap, and this one reads the key's bytes through the key buffer: a lookup would hash
// again every key its bucket's walk passes, and a growth every key of the table.
template<>
struct std::__is_fast_hash<sys::text_key_hash> : std::false_type { };
#endif

namespace sys {

using key_lookup_set = text_key_set;
using localised_text_map = std::unordered_map<dcon::text_key, locale_text_position, text_key_hash, text_key_equal>;

// Large (the container's fixed-capacity columns): never on the stack, never copied or moved.
struct alignas(64) state {
	dcon::data_container container;
	sys::defines defines;
	economy::economy_definitions economy_definitions;
	culture::culture_definitions culture_definitions;
	military::military_definitions military_definitions;
	nations::national_definitions national_definitions;
	province::province_definitions province_definitions;
	// The map of the world: pixels, land pixels, border, coast and river lines (drawn by mapview/).
	map::world_map world_map;

	int64_t start_date = 0; // day number of the scenario's first day
	int64_t end_date = 0;

	std::vector<uint16_t> trigger_data;
	std::vector<int32_t> trigger_data_indices;
	std::vector<uint16_t> effect_data;
	std::vector<int32_t> effect_data_indices;
	// Search indexes of the two stores for their commits: derived from the words, never saved.
	owned<word_store_index> trigger_data_search;
	owned<word_store_index> effect_data_search;
	std::vector<value_modifier_segment> value_modifier_segments;
	std::vector<value_modifier_description> value_modifiers;
	// The stored conditions split for the pops' weights (script/trigger/eval/pop_groups.hpp): derived
	// from the words and the value modifiers when first needed, never saved.
	mutable owned<trigger::pop_condition_plan> pop_condition_plans;

	std::vector<char> key_buffer;
	std::vector<char> locale_text_buffer;
	key_lookup_set key_lookup;
	localised_text_map localised_text_index;

	// Change flags of the game thread, never saved: raised by the rules, taken by the day's steps.
	uint8_t province_ownership_changed = 1;
	uint8_t province_statistics_dirty = 0;
	uint8_t relation_counts_dirty = 0;
	uint8_t military_access_changed = 0;
	uint8_t rebel_factions_dirty = 0;

	std::vector<dcon::nation_id> nations_by_rank;
	std::vector<dcon::nation_id> nations_by_industrial_score;
	std::vector<dcon::nation_id> nations_by_military_score;
	std::vector<dcon::nation_id> nations_by_prestige;
	std::vector<great_nation> great_powers;

	int64_t scenario_time_stamp = 0;
	uint32_t scenario_counter = 0;
	uint32_t autosave_slot = 0;
	// The cause of the failed autosave last told to the player (an error number, or -1 for a file that
	// could not be made); 0 while the last autosave succeeded. A cause is told once until then.
	int32_t autosave_failure_told = 0;
	std::array<uint8_t, 64> scenario_checksum = {};
	std::array<uint8_t, 64> network_state_checksum = {};
	native_string loaded_scenario_file;
	native_string loaded_save_file;

	crisis_record crisis_state;
	support_weight_table ideology_support_weights;
	demographics::pop_movement_plans pop_movement_plans;
	// While a trigger::pop_group_epoch lives: its number (0 otherwise). Never saved.
	uint64_t pop_group_epoch = 0;
	support_weight_table issue_support_weights;
	std::array<diplomatic_message::message, diplomatic_message::max_pending_messages> pending_diplomatic_messages;

	std::vector<event::pending_national_event> pending_national_events;
	std::vector<event::pending_free_national_event> pending_free_national_events;
	std::vector<event::pending_provincial_event> pending_provincial_events;
	std::vector<event::pending_free_provincial_event> pending_free_provincial_events;
	std::vector<event::scheduled_national_event> scheduled_national_events;
	std::vector<event::scheduled_provincial_event> scheduled_provincial_events;

	unit_name_table unit_names;

	// The records beside the world, allocated with the state (core/interface/interface_records.hpp).
	interface_records* const records;
	ui::definitions& ui_definitions;                          // core/interface/ui_definitions.hpp
	sys::user_settings& user_settings;                        // core/settings/user_settings.hpp
	fs::file_system& file_roots;                              // platform/file_system.hpp
	network::network_state& network_data;                     // core/network/network_state.hpp
	map::map_state& map_view;                                 // core/map_state.hpp
	ui::state& ui_data;                                       // core/interface/interface_members.hpp
	text::font_collection& font_collection;                   // the same
	ogl::renderer_data& gl_data;                              // the same
	sys::mouse_state& mouse_state;                            // the same
	sys::loop_times& loop_times;                              // the same
	std::array<ui::chat_message, ui::chat_ring_size>& chat_messages; // the same
	// The game-state lock of the game thread and the main thread, with its hand-over flag.
	sys::thread_records& threads;                             // core/threads.hpp
	sys::window_size& window_size;                            // core/interface/interface_members.hpp
	// The queue behind the command ring (single player).
	sys::command_overflow& command_overflow;                  // core/command_overflow.hpp

	network_mode_type network_mode = network_mode_type::single_player;
	dcon::nation_id local_player_nation;
	sys::date current_date{1};
	sys::date ui_date{1};
	uint32_t game_seed = 0;
	float economy_factor = 1.0f;
	// The local player's treasury and population at the end of each of the last 32 days, slot
	// (date AND 31), written by the day tick for the top bar: interface data, outside the checksum.
	// The stamp is the date of the newest sample (0 before the first); the nation is the one sampled,
	// so that a sample of another nation starts the rings anew. Neither is saved: a load refills them.
	std::array<float, player_history_days> player_stockpile_history = {};
	std::array<float, player_history_days> player_demographics_history = {};
	uint32_t player_history_stamp = 0;
	dcon::nation_id player_history_nation;

	std::vector<dcon::army_id> selected_armies;
	std::vector<dcon::navy_id> selected_navies;
	std::array<std::vector<dcon::army_id>, control_group_count> army_control_groups;
	std::array<std::vector<dcon::navy_id>, control_group_count> navy_control_groups;
	// Drops the selected units and every control group: their ids name units of the game they were
	// made in, which another game may give to other units.
	void clear_unit_selections() noexcept {
		selected_armies.clear();
		selected_navies.clear();
		for(auto& g : army_control_groups)
			g.clear();
		for(auto& g : navy_control_groups)
			g.clear();
	}
	std::vector<dcon::state_definition_id> state_selection_states;

	ui::game_scene current_scene;
	uint8_t state_selection_pending = 0;
	map::mode map_mode_before_selection = map::mode::political;
	window::window_data* window_data = nullptr;

	// Raised by the game thread, taken by the interface with an exchange to 0.
	std::atomic<uint8_t> ui_refresh_requested = 0;
	std::atomic<uint8_t> map_labels_dirty = 1;
	std::atomic<uint8_t> map_colors_dirty = 1;
	std::atomic<uint8_t> province_labels_dirty = 1;
	std::atomic<uint8_t> save_list_changed = 0;
	std::atomic<uint8_t> quit_requested = 0;
	std::atomic<int32_t> game_speed = 0;
	// Raised each time the world is replaced (a scenario or save read, a state received from the
	// host), so the interface's caches keyed on the date also see a load on the same day.
	std::atomic<uint32_t> load_generation = 0;
	// Counts the changes of the game state: raised by the game thread under its exclusive hold
	// after each day, each executed command and each load (game_state_changed), and read by the
	// interface under its shared hold, so that a window keeps what it gathered from the world while
	// the count stays. Code that changes the world any other way (a test, a tool) raises it too.
	// Never saved.
	std::atomic<uint32_t> game_state_changes = 0;
	// Raised whenever a localised text is entered or the current locale's texts are cleared, so
	// that names and orders made from localised texts and kept (the pop list's name ranks, the
	// nation lists' names) are made again.
	std::atomic<uint32_t> localisation_changes = 0;

	ring<command::command_record, command_queue_capacity> command_queue;
	// The game thread's own posts (ticks, notices, the computer players, a host's accepted client
	// commands): only the game thread pushes and drains it, before the interface's ring, so it never waits.
	std::deque<command::queued_command> game_thread_commands;
	// A load asked for by the interface, or the state being replaced by the game thread.
	// The interface writes the path and the scenario flag only while it sees idle or replacing.
	std::atomic<load_request> pending_load = load_request::idle;
	uint8_t pending_load_is_scenario = 0;
	// A multiplayer game has been started (set and cleared by commands, so the same on every machine);
	// never saved.
	uint8_t game_started = 0;
	std::atomic<uint8_t> paused_by_popup = 0;
	std::atomic<uint8_t> railroads_changed = 1;
	ring<event::pending_national_event, event_queue_capacity> new_national_event_queue;
	ring<event::pending_free_national_event, event_queue_capacity> new_free_national_event_queue;
	ring<event::pending_provincial_event, event_queue_capacity> new_provincial_event_queue;
	ring<event::pending_free_provincial_event, event_queue_capacity> new_free_provincial_event_queue;
	// Copies for the event rings that found them full, oldest first: the game thread pushes them
	// before any newer copy of the same kind, and never waits for the interface.
	std::deque<event::pending_national_event> new_national_event_overflow;
	std::deque<event::pending_free_national_event> new_free_national_event_overflow;
	std::deque<event::pending_provincial_event> new_provincial_event_overflow;
	std::deque<event::pending_free_provincial_event> new_free_provincial_event_overflow;
	ring<diplomatic_message::message, diplomatic_request_capacity> diplomatic_request_queue;
	// Copies for the request ring that found it full, oldest first: the game thread pushes them before
	// any newer copy, and never waits for the interface.
	std::deque<diplomatic_message::message> diplomatic_request_overflow;
	ring<notification::message, notification_capacity> notification_queue;
	notification::describers message_describers; // set by the program before it shows a message
	ring<military::naval_battle_report, battle_report_capacity> naval_battle_reports;
	ring<military::land_battle_report, battle_report_capacity> land_battle_reports;

	sys::console_cheats console_cheats;
	// The chat window's last lines (chat_messages); each new line overwrites the oldest.
	uint8_t chat_message_index = 0;
	native_string pending_load_path;

	// Text keys: find-or-add of a key string in key_buffer, compared as key_lookup compares (ASCII
	// case ignored). The empty text is key 0 and adds nothing. Game text is Windows-1252, taken to
	// UTF-8 through the single-byte table of the code pages.
	dcon::text_key add_key_utf8(std::string_view text);
	dcon::text_key add_key_win1252(std::string_view text);
	dcon::text_key add_key_win1252_string(std::string const& text) {
		return add_key_win1252(text);
	}
	// Unit names: a Windows-1252 name appended as UTF-8 to unit_names; ids count up from 1 in call
	// order. The empty name is 0 and adds nothing.
	dcon::unit_name_id add_unit_name(std::string_view text);
	dcon::unit_name_id add_unit_name_utf8(std::string_view utf8);
	std::string_view to_string_view(dcon::text_key key) const noexcept {
		return key_string(key_buffer, key);
	}
	// The registered key with the same characters (ASCII case ignored), or 0.
	dcon::text_key find_key(std::string_view text) const noexcept;
	// Localised texts of the current locale, appended to locale_text_buffer (which starts with one 0
	// byte, the empty text) with a 0 byte after each; each answers the text's offset. An empty UTF-8
	// text adds nothing and answers 0; the game's single-byte text goes through the game-text table
	// with the section sign as "?". A text ends at its first 0 byte, and one that would take the buffer
	// to 4 GiB is not added (the empty text instead).
	uint32_t add_locale_data_utf8(std::string_view text);
	uint32_t add_locale_data_win1252(std::string_view text);
	// Enters the text at offset as the key's localised text, replacing an earlier one; key 0 is never
	// entered.
	void set_localised_text(dcon::text_key key, uint32_t offset);
	void game_state_changed() noexcept {
		game_state_changes.fetch_add(1, std::memory_order_relaxed);
	}
	// The key's localised text; its own characters when the current locale has none; empty for 0.
	std::string_view key_to_localised_text_view(dcon::text_key key) const noexcept;
	// The text of a unit name, read no further than the table: empty for no name or an id past the
	// table, and a name without its NUL ends at the table's end.
	std::string_view to_string_view(dcon::unit_name_id name) const noexcept;

	state();
	~state();
	state(state const&) = delete;
	state(state&&) = delete;
	state& operator=(state const&) = delete;
	state& operator=(state&&) = delete;
};


// The process's one game state, built by a static initialiser before main.
extern state game_state;

} // namespace sys

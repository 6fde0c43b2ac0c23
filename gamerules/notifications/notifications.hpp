// Notifications: the record every rule fills to tell the player of an event, its message types, the
// player's message-setting keys and how the interface judges a record against those settings.
//
// The record (`notification::message`, held by the state's ring) carries no text: a body callable
// that writes the text later on the interface thread, a title key, up to three nations and a type.
// The type names up to three setting keys, one per nation role; the interface ORs the player's
// setting bytes of the judged roles and logs, shows, pauses or plays a sound accordingly.
#pragma once

#include "core/state.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace notification {

// The 75 message types, numbered as stored in `message::type`.
enum class message_type : uint8_t {
	revolt = 0,
	war = 1,
	wargoal_added = 2,
	siegeover = 3,
	colony_finished = 4,
	reform_gained = 5,
	reform_lost = 6,
	ruling_party_change = 7,
	upperhouse = 8,
	electionstart = 9,
	electiondone = 10,
	breakcountry = 11,
	peace_accepted = 12,
	peace_rejected = 13,
	mobilization_start = 14,
	mobilization_end = 15,
	factory_complete = 16,
	rr_complete = 17,
	fort_complete = 18,
	naval_base_complete = 19,
	province_event = 20,
	national_event = 21,
	major_event = 22,
	invention = 23,
	tech = 24,
	leader_dies = 25,
	land_combat_starts = 26,
	naval_combat_starts = 27,
	movement_finishes = 28,
	decision = 29,
	lose_great_power = 30,
	become_great_power = 31,
	war_subsidies_start = 32,
	war_subsidies_end = 33,
	reparations_start = 34,
	reparations_end = 35,
	mil_access_start = 36,
	mil_access_end = 37,
	mil_access_declined = 38,
	alliance_starts = 39,
	alliance_ends = 40,
	alliance_declined = 41,
	ally_called_accepted = 42,
	ally_called_declined = 43,
	discredit = 44,
	ban = 45,
	expell = 46,
	increase_opinion = 47,
	decrease_opinion = 48,
	rem_sphere = 49,
	add_sphere = 50,
	increase_relation = 51,
	decrease_relation = 52,
	join_war = 53,
	gw_unlocked = 54,
	war_becomes_great = 55,
	cb_detected = 56,
	crisis_join_offer_accepted = 57,
	crisis_join_offer_declined = 58,
	crisis_resolution_accepted = 59,
	crisis_becomes_war = 60,
	crisis_resolution_declined = 61,
	crisis_starts = 62,
	crisis_attacker_backer = 63,
	crisis_defender_backer = 64,
	crisis_fizzle = 65,
	cb_fab_finished = 66,
	cb_fab_cancelled = 67,
	crisis_voluntary_join = 68,
	army_built = 69,
	navy_built = 70,
	bankruptcy = 71,
	chat_message = 72,
	game_saved = 73,
	autosave_failed = 74,
};
inline constexpr uint32_t message_type_count = 75;

// The message-setting keys in the order of the settings arrays (index 0 to 103); also the keys the
// settings window shows.
inline constexpr uint32_t setting_key_count = 104;
extern std::array<std::string_view, setting_key_count> const setting_keys;

// A role that the type does not judge.
inline constexpr uint8_t no_setting = 0xFF;

// The setting key judged for each nation role of a type: source, target, third.
struct setting_roles {
	uint8_t source = no_setting;
	uint8_t target = no_setting;
	uint8_t third = no_setting;
};
extern std::array<setting_roles, message_type_count> const message_setting_roles;

// The sound the interface plays for a type; empty for a type without one.
[[nodiscard]] std::string_view message_sound(message_type t) noexcept;

// The type of a record, for posting sites: `m.type = notification::type_byte(message_type::war)`.
constexpr uint8_t type_byte(message_type t) noexcept {
	return uint8_t(t);
}

// Hands a record to the interface through the state's notification ring. A full ring drops the record
// (the caller goes on), and a game without a local player (run headless) posts nothing: nobody would
// ever drain the ring. Never blocks, takes no lock.
void post(sys::state& s, message&& m);
// Writes a record's body into the layout when the interface shows it. It captures by value what it
// needs (ids, numbers worked out at posting), never a reference into the state: the record may be
// shown after what it tells of has changed or gone. A nation is best captured as its identity
// (`identity_at_posting`): its text substitution is the holder's name while the identity has one,
// else the identity's own name.
using body_writer = std::function<void(sys::state&, text::layout_base&)>;
// Posts a record of the type with the title key, the body and up to three nations (null where the
// type has no such role).
void post(sys::state& s, message_type type, char const* title, body_writer body, dcon::nation_id source,
	dcon::nation_id target = {}, dcon::nation_id third = {});
// Whether a post would reach the interface: a game without a local player posts nothing, so a site
// can skip the work of building a body nobody would show.
[[nodiscard]] inline bool wanted(sys::state const& s) noexcept {
	return bool(s.local_player_nation);
}
// The identity a nation holds now (null for none), for a body to name the nation by.
[[nodiscard]] dcon::national_identity_id identity_at_posting(sys::state const& s, dcon::nation_id n) noexcept;
// A body of one line: the key's text with the nations x and y (and val, when given) as they are at
// posting. `key` must name a text that outlives the record (a literal).
[[nodiscard]] body_writer nations_line(sys::state const& s, char const* key, dcon::nation_id x, dcon::nation_id y,
	dcon::nation_id val = {});

// The player's message settings OR-ed over the judged roles of a record: for each role with a
// setting key, the local player's byte when the nation is the local player's, else the interesting
// nations' byte when the nation is marked interesting, else the other nations' byte. A null nation
// counts as another nation. The interface's reference for what to do with a record.
[[nodiscard]] uint8_t settings_handling(sys::state const& s, message const& m) noexcept;

// What the interface does with a drained record.
struct judgement {
	bool log = false;
	bool popup = false;
	bool pause = false; // raises the pause-by-popup flag (single player only)
	bool sound = false; // plays `message_sound` of the type
};
// Log with the log bit. A popup with the popup bit, except for the event types whose source is the
// local player's nation (their own windows open). A pause with a popup, the pause bit and a single
// player game. A sound when any bit is set, the type has a sound and the local player's nation is
// the source or the target.
[[nodiscard]] judgement judge(sys::state const& s, message const& m) noexcept;

} // namespace notification

// Notifications: posting records into the interface's ring, the setting keys and roles of each
// message type, and how a record is judged against the player's message settings.
#include "gamerules/notifications/notifications.hpp"
#include "core/settings/user_settings.hpp"
#include "text/lines.hpp"

#include <utility>

namespace notification {

namespace {

// The position of a key is its identity: the settings arrays are indexed by the same number, so
// inserting, removing or swapping an entry shifts which stored byte a message reads. Counting from
// 0, "bmsg_revolt" is 0, "bmsg_war_on_nation" is 1 and "bmsg_war_by_nation" is 2. An entry left
// out at the end would leave an empty view there, so the list and setting_key_count have to change
// together.
constexpr std::array<std::string_view, setting_key_count> keys = {
	"bmsg_revolt", "bmsg_war_on_nation", "bmsg_war_by_nation", "bmsg_wargoal_added",
	"bmsg_siegeover_by_nation", "bmsg_siegeover_on_nation", "bmsg_colony_finished", "bmsg_reform_gained",
	"bmsg_reform_lost", "bmsg_ruling_party_change", "bmsg_upperhouse", "bmsg_electionstart",
	"bmsg_electiondone", "bmsg_breakcountry", "bmsg_peace_accepted_from_nation",
	"bmsg_peace_rejected_from_nation", "bmsg_peace_accepted_by_nation", "bmsg_peace_rejected_by_nation",
	"bmsg_mobilization_start", "bmsg_mobilization_end", "bmsg_factory_complete", "bmsg_rr_complete",
	"bmsg_fort_complete", "bmsg_naval_base_complete", "bmsg_province_event", "bmsg_national_event",
	"bmsg_major_event", "bmsg_invention", "bmsg_tech", "bmsg_leader_dies",
	"bmsg_land_combat_starts_on_nation", "bmsg_naval_combat_starts_on_nation",
	"bmsg_land_combat_starts_by_nation", "bmsg_naval_combat_starts_by_nation", "bmsg_movement_finishes",
	"bmsg_decision", "bmsg_lose_great_power", "bmsg_become_great_power",
	"bmsg_war_subsidies_start_by_nation", "bmsg_war_subsidies_start_on_nation",
	"bmsg_war_subsidies_end_by_nation", "bmsg_war_subsidies_end_on_nation",
	"bmsg_reparations_start_by_nation", "bmsg_reparations_start_on_nation",
	"bmsg_reparations_end_by_nation", "bmsg_reparations_end_on_nation", "bmsg_mil_access_start_by_nation",
	"bmsg_mil_access_start_on_nation", "bmsg_mil_access_end_by_nation", "bmsg_mil_access_end_on_nation",
	"bmsg_mil_access_declined_by_nation", "bmsg_mil_access_declined_on_nation", "bmsg_alliance_starts",
	"bmsg_alliance_ends", "bmsg_alliance_declined_by_nation", "bmsg_alliance_declined_on_nation",
	"bmsg_ally_called_accepted_by_nation", "bmsg_ally_called_declined_by_nation",
	"bmsg_discredit_by_nation", "bmsg_ban_by_nation", "bmsg_expell_by_nation", "bmsg_discredit_on_nation",
	"bmsg_ban_on_nation", "bmsg_expell_on_nation", "bmsg_increase_opinion",
	"bmsg_decrease_opinion_by_nation", "bmsg_decrease_opinion_on_nation", "bmsg_rem_sphere_by_nation",
	"bmsg_rem_sphere_on_nation", "bmsg_removed_from_sphere", "bmsg_add_sphere", "bmsg_added_to_sphere",
	"bmsg_increase_relation_by_nation", "bmsg_increase_relation_on_nation",
	"bmsg_decrease_relation_by_nation", "bmsg_decrease_relation_on_nation", "bmsg_join_war_by_nation",
	"bmsg_join_war_on_nation", "bmsg_gw_unlocked", "bmsg_war_becomes_great", "bmsg_cb_detected_on_nation",
	"bmsg_cb_detected_by_nation", "bmsg_crisis_join_offer_accepted_by_nation",
	"bmsg_crisis_join_offer_declined_by_nation", "bmsg_crisis_join_offer_accepted_from_nation",
	"bmsg_crisis_join_offer_declined_from_nation", "bmsg_crisis_resolution_accepted",
	"bmsg_crisis_becomes_war", "bmsg_crisis_resolution_declined_from_nation", "bmsg_crisis_starts",
	"bmsg_crisis_attacker_backer", "bmsg_crisis_defender_backer", "bmsg_crisis_fizzle", "bmsg_war_join_by",
	"bmsg_war_join_on", "bmsg_cb_fab_finished", "bmsg_cb_fab_cancelled", "bmsg_crisis_voluntary_join",
	"bmsg_army_built", "bmsg_navy_built", "bmsg_bankruptcy", "bmsg_chat_message", "bmsg_game_saved",
	"bmsg_autosave_failed",
};

// The index of a setting key named without its "bmsg_" prefix; a misspelt name does not compile.
consteval uint8_t k(std::string_view name) {
	// The scan runs during compilation, so the role table below holds plain numbers and costs
	// nothing at run time. An index is at most 103, which fits a byte and cannot collide with the
	// 0xFF of no_setting.
	for(uint32_t i = 0; i < setting_key_count; ++i) {
		// Dropping five characters removes the "bmsg_" prefix, so every entry of the table has to
		// begin with a prefix of that length.
		if(keys[i].substr(5) == name)
			return uint8_t(i);
	}
	// Reaching a throw while a consteval function is evaluated is a compile error, which is how a
	// wrong name is caught.
	throw "unknown message setting key";
}
constexpr uint8_t none = no_setting;

// Rows are found by position, so row number and message_type value must agree; the trailing
// numbers are there to check this by eye. Within a row the order is source, target, third. Row 1
// resolves to {2, 1, none}: the nation declaring war is judged by key 2 and the nation attacked by
// key 1. Rows 26, 27 and 61 have no source key, so there the source nation adds nothing to the
// judgement.
constexpr std::array<setting_roles, message_type_count> roles = {{
	{k("revolt"), none, none}, // 0
	{k("war_by_nation"), k("war_on_nation"), none}, // 1
	{k("wargoal_added"), none, none}, // 2
	{k("siegeover_by_nation"), k("siegeover_on_nation"), none}, // 3
	{k("colony_finished"), none, none}, // 4
	{k("reform_gained"), none, none}, // 5
	{k("reform_lost"), none, none}, // 6
	{k("ruling_party_change"), none, none}, // 7
	{k("upperhouse"), none, none}, // 8
	{k("electionstart"), none, none}, // 9
	{k("electiondone"), none, none}, // 10
	{k("breakcountry"), none, none}, // 11
	{k("peace_accepted_from_nation"), k("peace_accepted_by_nation"), none}, // 12
	{k("peace_rejected_from_nation"), k("peace_rejected_by_nation"), none}, // 13
	{k("mobilization_start"), none, none}, // 14
	{k("mobilization_end"), none, none}, // 15
	{k("factory_complete"), none, none}, // 16
	{k("rr_complete"), none, none}, // 17
	{k("fort_complete"), none, none}, // 18
	{k("naval_base_complete"), none, none}, // 19
	{k("province_event"), none, none}, // 20
	{k("national_event"), none, none}, // 21
	{k("major_event"), none, none}, // 22
	{k("invention"), none, none}, // 23
	{k("tech"), none, none}, // 24
	{k("leader_dies"), none, none}, // 25
	{none, k("land_combat_starts_on_nation"), none}, // 26
	{none, k("naval_combat_starts_on_nation"), none}, // 27
	{k("movement_finishes"), none, none}, // 28
	{k("decision"), none, none}, // 29
	{k("lose_great_power"), none, none}, // 30
	{k("become_great_power"), none, none}, // 31
	{k("war_subsidies_start_by_nation"), k("war_subsidies_start_on_nation"), none}, // 32
	{k("war_subsidies_end_by_nation"), k("war_subsidies_end_on_nation"), none}, // 33
	{k("reparations_start_by_nation"), k("reparations_start_on_nation"), none}, // 34
	{k("reparations_end_by_nation"), k("reparations_end_on_nation"), none}, // 35
	{k("mil_access_start_by_nation"), k("mil_access_start_on_nation"), none}, // 36
	{k("mil_access_end_by_nation"), k("mil_access_end_on_nation"), none}, // 37
	{k("mil_access_declined_by_nation"), k("mil_access_declined_on_nation"), none}, // 38
	{k("alliance_starts"), none, none}, // 39
	{k("alliance_ends"), none, none}, // 40
	{k("alliance_declined_by_nation"), k("alliance_declined_on_nation"), none}, // 41
	{k("ally_called_accepted_by_nation"), none, none}, // 42
	{k("ally_called_declined_by_nation"), none, none}, // 43
	{k("discredit_by_nation"), k("discredit_on_nation"), none}, // 44
	{k("ban_by_nation"), k("ban_on_nation"), none}, // 45
	{k("expell_by_nation"), k("expell_on_nation"), none}, // 46
	{k("increase_opinion"), none, none}, // 47
	{k("decrease_opinion_by_nation"), k("decrease_opinion_on_nation"), none}, // 48
	{k("rem_sphere_by_nation"), k("rem_sphere_on_nation"), k("removed_from_sphere")}, // 49
	{k("add_sphere"), k("added_to_sphere"), none}, // 50
	{k("increase_relation_by_nation"), k("increase_relation_on_nation"), none}, // 51
	{k("decrease_relation_by_nation"), k("decrease_relation_on_nation"), none}, // 52
	{k("join_war_by_nation"), k("join_war_on_nation"), none}, // 53
	{k("gw_unlocked"), none, none}, // 54
	{k("war_becomes_great"), none, none}, // 55
	{k("cb_detected_by_nation"), k("cb_detected_on_nation"), none}, // 56
	{k("crisis_join_offer_accepted_by_nation"), k("crisis_join_offer_accepted_from_nation"), none}, // 57
	{k("crisis_join_offer_declined_by_nation"), k("crisis_join_offer_declined_from_nation"), none}, // 58
	{k("crisis_resolution_accepted"), none, none}, // 59
	{k("crisis_becomes_war"), none, none}, // 60
	{none, k("crisis_resolution_declined_from_nation"), none}, // 61
	{k("crisis_starts"), none, none}, // 62
	{k("crisis_attacker_backer"), none, none}, // 63
	{k("crisis_defender_backer"), none, none}, // 64
	{k("crisis_fizzle"), none, none}, // 65
	{k("cb_fab_finished"), none, none}, // 66
	{k("cb_fab_cancelled"), none, none}, // 67
	{k("crisis_voluntary_join"), none, none}, // 68
	{k("army_built"), none, none}, // 69
	{k("navy_built"), none, none}, // 70
	{k("bankruptcy"), none, none}, // 71
	{k("chat_message"), none, none}, // 72
	{k("game_saved"), none, none}, // 73
	{k("autosave_failed"), none, none}, // 74
}};

} // namespace

// These two definitions give other files a linked object, while the constexpr originals stay
// private to this file for the compile-time lookup. The header's extern declarations matter: a
// const object at namespace scope would otherwise have internal linkage.
std::array<std::string_view, setting_key_count> const setting_keys = keys;
std::array<setting_roles, message_type_count> const message_setting_roles = roles;

// Returns views of string literals, which live as long as the program, so a caller may keep the
// result. Several types share one sound.
std::string_view message_sound(message_type t) noexcept {
	switch(t) {
	case message_type::revolt:
		return "Misc_revolt.wav";
	case message_type::war:
		return "DeclarationofWar.wav";
	case message_type::electionstart:
		return "Misc_ElectionHeld.wav";
	case message_type::electiondone:
		return "Misc_ElectionHeld.wav";
	case message_type::peace_accepted:
		return "Misc_Peace.wav";
	case message_type::peace_rejected:
		return "GI_FailureBlip.wav";
	case message_type::factory_complete:
		return "Misc_NewFactory.wav";
	case message_type::rr_complete:
		return "Misc_Infrastructure.wav";
	case message_type::fort_complete:
		return "Misc_Fortification.wav";
	case message_type::naval_base_complete:
		return "Misc_CoalingStation.wav";
	case message_type::tech:
		return "UI_TechnologyFinished.wav";
	case message_type::mil_access_start:
		return "GI_SuccessBlip.wav";
	case message_type::mil_access_declined:
		return "GI_FailureBlip.wav";
	case message_type::alliance_starts:
		return "GI_SuccessBlip.wav";
	case message_type::alliance_declined:
		return "GI_FailureBlip.wav";
	case message_type::ally_called_accepted:
		return "GI_SuccessBlip.wav";
	case message_type::ally_called_declined:
		return "GI_FailureBlip.wav";
	case message_type::crisis_join_offer_accepted:
		return "GI_SuccessBlip.wav";
	case message_type::crisis_join_offer_declined:
		return "GI_FailureBlip.wav";
	case message_type::crisis_resolution_accepted:
		return "GI_SuccessBlip.wav";
	case message_type::crisis_resolution_declined:
		return "GI_FailureBlip.wav";
	case message_type::army_built:
		return "UI_LandUnitFinished.wav";
	case message_type::navy_built:
		return "UI_NavalUnitFinished.wav";
	case message_type::chat_message:
		return "GI_ChatMessage.wav";
	// The empty view is a signal as well as a default: judge tests for it to decide that a type is
	// silent, so a new type stays mute until it gets a case here.
	default:
		return {};
	}
}

// The overload below ends here too. The test for a local player is repeated because a site may
// call this one directly with a record it filled itself.
void post(sys::state& s, message&& m) {
	// Nobody drains the ring of a game without a local player.
	if(!s.local_player_nation)
		return;
	// A full ring drops the record without a report; the caller's record is destroyed as usual.
	(void)s.notification_queue.push(m);
}

void post(sys::state& s, message_type type, char const* title, body_writer body, dcon::nation_id source,
	dcon::nation_id target, dcon::nation_id third) {
	// The body has already been built by the caller when this returns early, so a site whose body
	// is costly to prepare should ask wanted before it builds one.
	if(!wanted(s))
		return;
	message m;
	m.body = std::move(body);
	m.title = title;
	m.source = source;
	m.target = target;
	m.third = third;
	m.type = type_byte(type);
	// Moving the record picks the overload that takes message&&, the one that pushes to the ring.
	post(s, std::move(m));
}

// Looked up at posting because a nation may have lost its identity, or be gone, by the time the
// text is written. A null nation gives a null identity without touching the container.
dcon::national_identity_id identity_at_posting(sys::state const& s, dcon::nation_id n) noexcept {
	return n ? s.container.identity_holder_of_nation(n) : dcon::national_identity_id{};
}

// The identities are resolved here, outside the lambdas, and captured by value; resolving them
// inside would read the state at display time instead. Only the pointer in key is captured, not
// the characters, hence the need for a literal.
body_writer nations_line(sys::state const& s, char const* key, dcon::nation_id x, dcon::nation_id y, dcon::nation_id val) {
	auto const ix = identity_at_posting(s, x);
	auto const iy = identity_at_posting(s, y);
	// A null val selects the form with two variables. The two lambdas have different types, which
	// the body_writer return type accepts since it wraps any matching callable.
	if(!val)
		return [key, ix, iy](sys::state& st, text::layout_base& w) {
			text::add_line_with_two_variables(st, w, key, text::variable::x, ix, text::variable::y, iy);
		};
	return [key, ix, iy, ival = identity_at_posting(s, val)](sys::state& st, text::layout_base& w) {
		text::add_line_with_three_variables(
			st, w, key, text::variable::x, ix, text::variable::y, iy, text::variable::val, ival);
	};
}

uint8_t settings_handling(sys::state const& s, message const& m) noexcept {
	// The type is a raw byte, so it is checked before it indexes the 75 rows of the role table.
	// The result 0 sets no bit, and judge then asks for nothing.
	if(m.type >= message_type_count)
		return 0;
	auto const& settings = s.user_settings;
	// Picks one byte for one role. The key must be tested first, because no_setting is 255 and
	// would index far past the 104 entries of the settings arrays.
	auto const byte_for = [&](uint8_t key, dcon::nation_id n) -> uint8_t {
		if(key == no_setting)
			return 0;
		// The player's own nation is tested before the interesting mark, so a player who marked
		// their own nation still gets the self settings. The null test also keeps a null nation
		// from matching a null local player.
		if(n && n == s.local_player_nation)
			return settings.self_message_settings[key];
		if(n && s.container.nation.is_interesting.get(n))
			return settings.interesting_message_settings[key];
		return settings.other_message_settings[key];
	};
	auto const& r = message_setting_roles[m.type];
	// Bits from different roles add up. If the player declares war on an unmarked nation, the
	// result is self byte 2 OR other byte 1; with only the log bit in the first and only the popup
	// bit in the second, the record is both logged and shown.
	return uint8_t(byte_for(r.source, m.source) | byte_for(r.target, m.target) | byte_for(r.third, m.third));
}

// The parts depend on one another in order: popup is settled first, then pause builds on it. Log
// and sound do not depend on the popup, so a record without a window can still be logged or heard.
judgement judge(sys::state const& s, message const& m) noexcept {
	uint8_t const bits = settings_handling(s, m);
	judgement j;
	j.log = (bits & sys::message_handling::log) != 0;
	auto const type = message_type(m.type);
	// Only the popup is held back for such an event; its log bit still counts. The same event in
	// another nation is shown as the settings ask.
	bool const own_event = s.local_player_nation && m.source == s.local_player_nation &&
		(type == message_type::province_event || type == message_type::national_event ||
			type == message_type::major_event);
	j.popup = (bits & sys::message_handling::popup) != 0 && !own_event;
	// Building on j.popup rather than on the raw bit means that a suppressed popup cannot pause
	// the game, as there would be no window to close.
	j.pause = j.popup && (bits & sys::message_handling::pause) != 0 &&
		s.network_mode == sys::network_mode_type::single_player;
	// The third nation is left out: a player named only in that role can get a log line or popup,
	// but no sound.
	bool const involves_player =
		s.local_player_nation && (m.source == s.local_player_nation || m.target == s.local_player_nation);
	// Any set bit is enough, even without log or popup. The range test mirrors the one in
	// settings_handling, and the cast of a larger byte is valid because the enum has a fixed
	// underlying type.
	j.sound = bits != 0 && involves_player && m.type < message_type_count && !message_sound(type).empty();
	return j;
}

} // namespace notification

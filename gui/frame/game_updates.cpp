// The game thread's announcements taken into the interface: refresh flags, rings and notifications.
#include "gui/frame/game_updates.hpp"

#include <atomic>

#include "commands/economy.hpp"
#include "commands/event_choices.hpp"
#include "descriptions/events/event_substitutions.hpp"
#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "graphics/sound.hpp"
#include "graphics/window_loop.hpp"
#include "gui/framework/element.hpp"
#include "gui/framework/interface_state.hpp"
#include "gui/frame/element_kinds.hpp"
#include "gui/frame/frame.hpp"
#include "gui/frame/ingame_root.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "core/network/network_state.hpp"
#include "mapview/fog_of_war.hpp"
#include "mapview/map_uploads.hpp"
#include "mapview/map_view.hpp"

namespace ui {

namespace {

using ns = notification_sound;
using mt = notification::message_type;

// The sound of each message type, one row per type in type order (checked below); the settings a
// type consults are the notifications' own roles.
struct sound_row {
	// Read only by the compile-time order check; at run time the row is found by its index alone.
	mt type;
	notification_sound sound;
};
// routing_of reads this table by index, so a new message type needs its row at the position of its
// enum value, even when it is silent. A row in the wrong place would give two types each other's
// sound, which the assertion below turns into a build error.
constexpr sound_row sound_rows[] = {
	{mt::revolt, ns::revolt},
	{mt::war, ns::declaration_of_war},
	{mt::wargoal_added, ns::none},
	{mt::siegeover, ns::none},
	{mt::colony_finished, ns::none},
	{mt::reform_gained, ns::none},
	{mt::reform_lost, ns::none},
	{mt::ruling_party_change, ns::none},
	{mt::upperhouse, ns::none},
	{mt::electionstart, ns::election},
	{mt::electiondone, ns::election},
	{mt::breakcountry, ns::none},
	{mt::peace_accepted, ns::peace},
	{mt::peace_rejected, ns::failure_blip},
	{mt::mobilization_start, ns::none},
	{mt::mobilization_end, ns::none},
	{mt::factory_complete, ns::new_factory},
	{mt::rr_complete, ns::infrastructure},
	{mt::fort_complete, ns::fortification},
	{mt::naval_base_complete, ns::coaling_station},
	{mt::province_event, ns::none},
	{mt::national_event, ns::none},
	{mt::major_event, ns::none},
	{mt::invention, ns::none},
	{mt::tech, ns::technology_finished},
	{mt::leader_dies, ns::none},
	{mt::land_combat_starts, ns::none},
	{mt::naval_combat_starts, ns::none},
	{mt::movement_finishes, ns::none},
	{mt::decision, ns::none},
	{mt::lose_great_power, ns::none},
	{mt::become_great_power, ns::none},
	{mt::war_subsidies_start, ns::none},
	{mt::war_subsidies_end, ns::none},
	{mt::reparations_start, ns::none},
	{mt::reparations_end, ns::none},
	{mt::mil_access_start, ns::success_blip},
	{mt::mil_access_end, ns::none},
	{mt::mil_access_declined, ns::failure_blip},
	{mt::alliance_starts, ns::success_blip},
	{mt::alliance_ends, ns::none},
	{mt::alliance_declined, ns::failure_blip},
	{mt::ally_called_accepted, ns::success_blip},
	{mt::ally_called_declined, ns::failure_blip},
	{mt::discredit, ns::none},
	{mt::ban, ns::none},
	{mt::expell, ns::none},
	{mt::increase_opinion, ns::none},
	{mt::decrease_opinion, ns::none},
	{mt::rem_sphere, ns::none},
	{mt::add_sphere, ns::none},
	{mt::increase_relation, ns::none},
	{mt::decrease_relation, ns::none},
	{mt::join_war, ns::none},
	{mt::gw_unlocked, ns::none},
	{mt::war_becomes_great, ns::none},
	{mt::cb_detected, ns::none},
	{mt::crisis_join_offer_accepted, ns::success_blip},
	{mt::crisis_join_offer_declined, ns::failure_blip},
	{mt::crisis_resolution_accepted, ns::success_blip},
	{mt::crisis_becomes_war, ns::none},
	{mt::crisis_resolution_declined, ns::failure_blip},
	{mt::crisis_starts, ns::none},
	{mt::crisis_attacker_backer, ns::none},
	{mt::crisis_defender_backer, ns::none},
	{mt::crisis_fizzle, ns::none},
	{mt::cb_fab_finished, ns::none},
	{mt::cb_fab_cancelled, ns::none},
	{mt::crisis_voluntary_join, ns::none},
	{mt::army_built, ns::land_unit_finished},
	{mt::navy_built, ns::naval_unit_finished},
	{mt::bankruptcy, ns::none},
	{mt::chat_message, ns::chat_message},
	{mt::game_saved, ns::none},
	{mt::autosave_failed, ns::none},
};

constexpr bool rows_in_type_order() {
	// The length is compared first because the loop checks only the rows that exist: a table
	// lacking its last row would pass the loop with every remaining row in place.
	if(std::size(sound_rows) != notification_type_count)
		return false;
	for(size_t i = 0; i < std::size(sound_rows); ++i)
		if(size_t(sound_rows[i].type) != i)
			return false;
	return true;
}
static_assert(rows_in_type_order(), "a sound row for each message type, in type order");
// The header states the count and the no_setting marker as constants of its own, so both must
// equal the notifications' values: routing_of indexes message_setting_roles up to this count, and
// notification_handling compares the roles copied from there with the marker.
static_assert(notification_type_count == notification::message_type_count);
static_assert(no_setting == notification::no_setting);


// Returns a pointer into the given set, or null for none and for any value without a case. A sound
// added to the enum but not here is therefore silent, without an error.
sound::sound_file* sound_of(sound::sound_set& set, notification_sound n) {
	switch(n) {
	case ns::revolt: return &set.revolt_sound;
	case ns::declaration_of_war: return &set.declaration_of_war_sound;
	case ns::election: return &set.election_held_sound;
	case ns::peace: return &set.peace_sound;
	case ns::failure_blip: return &set.failure_blip_sound;
	case ns::success_blip: return &set.success_blip_sound;
	case ns::new_factory: return &set.new_factory_sound;
	case ns::infrastructure: return &set.infrastructure_sound;
	case ns::fortification: return &set.fortification_sound;
	case ns::coaling_station: return &set.coaling_station_sound;
	case ns::technology_finished: return &set.technology_finished_sound;
	case ns::land_unit_finished: return &set.land_unit_finished_sound;
	case ns::naval_unit_finished: return &set.naval_unit_finished_sound;
	case ns::chat_message: return &set.chat_message_sound;
	default: return nullptr;
	}
}

// Takes a picker function instead of a sound because the sound set can be absent: the picker runs
// only once a set is there, and without one nothing plays. The two functions below are such
// pickers, used for events.
void play(sys::state& s, sound::sound_file& (*pick)(sound::sound_set&)) {
	if(auto* set = sound::get_sound_set(s))
		sound::play_effect_sound(s, pick(*set), sound::effect_volume(s));
}
sound::sound_file& attention(sound::sound_set& set) {
	return set.attention_sound;
}
sound::sound_file& minor_blip(sound::sound_set& set) {
	return set.minor_blip_sound;
}

// At most one technology leaves the queue per update. A start posted earlier holds the queue until
// the game has run it (the research is current or known) or the day has passed (it was refused).
void advance_research_queue(sys::state& s) {
	auto& ui = window_records_of(s);
	auto& queue = ui.research_queue;
	auto const n = s.local_player_nation;
	// Posting a start does not change current_research at once; the game does that when it runs
	// the command. Without this hold the next update would still see no research running and post
	// a second technology.
	if(ui.research_posted) {
		auto const posted = ui.research_posted;
		auto const& known = s.container.nation.active_technologies;
		// The start counts as run when the technology is being researched or already known. The
		// comparison with key_count comes first so that get is not called for an id beyond the
		// table.
		bool const ran = n && (s.container.nation.current_research[n] == posted ||
			(posted.value <= known.key_count() && known.get(n, posted)));
		// For example, a start posted on day 100 and not yet run keeps the queue waiting through
		// every update of day 100. On day 101 the hold is dropped either way and the queue is
		// looked at again.
		if(!ran && s.current_date.value == ui.research_posted_date)
			return;
		ui.research_posted = dcon::technology_id{};
	}
	// Nothing is started while a research is running, so the queue moves on only at the first
	// update after the current one has ended.
	if(queue.empty() || !n || s.container.nation.current_research[n])
		return;
	// Entries are tried in queue order, and one that cannot start yet is passed over but keeps its
	// place. With A blocked and B startable, B is posted and A stays at the front for a later
	// update.
	for(size_t i = 0; i < queue.size(); ++i) {
		auto const tech = queue[i];
		auto const& known = s.container.nation.active_technologies;
		bool const has = tech && tech.value <= known.key_count() && known.get(n, tech);
		// A technology already known is only dropped, and the update ends there, since the erase
		// has shifted the entries behind it. The next entry is tried at the next update.
		if(has) {
			queue.erase(queue.begin() + int64_t(i));
			return;
		}
		if(command::can_start_research(s, n, command::start_research_data{ tech })) {
			command::post::start_research(s, n, tech);
			ui.research_posted = tech;
			// The date is kept with the technology because the hold above ends when the current
			// date differs from it.
			ui.research_posted_date = s.current_date.value;
			queue.erase(queue.begin() + int64_t(i));
			return;
		}
	}
}


// False when no window could show the event.
bool show_in_event_window(sys::state& s, event::pending_event const& e) {
	// The payload carries a pointer to the caller's event and is used up within this call. The
	// answer comes back in its opened field, so the message result is ignored; with no receiver,
	// opened keeps its initial false.
	typed_payload payload(event_arrived{ &e });
	(void)offer_to_window(s, window_id::event_windows, payload);
	return payload.get<event_arrived>()->opened;
}

// Empties each ring in turn, so one update handles everything that has arrived. Events with an
// automatic choice are answered by command, the others are shown. A sound is played for an event
// only when a window opened for it.
void drain_rings(sys::state& s) {
	auto& c = s.container;
	{
		event::pending_national_event e;
		while(s.new_national_event_queue.pop(e)) {
			// The stored automatic choice is one higher than the option's index, with 0 meaning
			// none: a stored 1 posts option 0, a stored 3 posts option 2. A null event id counts
			// as 0, so the table is not read with it.
			if(auto const choice = e.e ? c.national_event.auto_choice[e.e] : uint8_t(0))
				command::post::make_national_event_choice(s, e, uint8_t(choice - 1));
			else if(show_in_event_window(s, event::pending_event(e)))
				play(s, &attention);
		}
	}
	{
		event::pending_free_national_event e;
		while(s.new_free_national_event_queue.pop(e)) {
			if(auto const choice = e.e ? c.free_national_event.auto_choice[e.e] : uint8_t(0))
				command::post::make_free_national_event_choice(s, e, uint8_t(choice - 1));
			else if(show_in_event_window(s, event::pending_event(e)))
				play(s, &attention);
		}
	}
	{
		event::pending_provincial_event e;
		while(s.new_provincial_event_queue.pop(e)) {
			// Provincial events follow the same rule as national ones, but announce themselves
			// with the minor blip instead of the attention sound.
			if(auto const choice = e.e ? c.provincial_event.auto_choice[e.e] : uint8_t(0))
				command::post::make_provincial_event_choice(s, e, uint8_t(choice - 1));
			else if(show_in_event_window(s, event::pending_event(e)))
				play(s, &minor_blip);
		}
	}
	{
		event::pending_free_provincial_event e;
		while(s.new_free_provincial_event_queue.pop(e)) {
			if(auto const choice = e.e ? c.free_provincial_event.auto_choice[e.e] : uint8_t(0))
				command::post::make_free_provincial_event_choice(s, e, uint8_t(choice - 1));
			else if(show_in_event_window(s, event::pending_event(e)))
				play(s, &minor_blip);
		}
	}
	{
		// The reports are not popped here. The receiver is only told to look, at every drain,
		// whether or not a report has come in.
		typed_payload payload(battle_reports_waiting{});
		(void)offer_to_window(s, window_id::battle_reports, payload);
	}
	{
		diplomatic_message::message m;
		// Remembers that at least one request came, so a batch of five requests plays the message
		// window sound once, not five times.
		bool any = false;
		while(s.diplomatic_request_queue.pop(m)) {
			typed_payload payload(diplomatic_request_arrived{ &m });
			if(offer_to_window(s, window_id::request_popup, payload) != message_result::consumed)
				(void)offer_to_window(s, window_id::request_icons, payload);
			any = true;
		}
		if(any) {
			if(auto* set = sound::get_sound_set(s))
				sound::play_effect_sound(s, set->message_window_sound, sound::interface_volume(s));
		}
		// Sent after the loop, when all requests of this update have been handed over, and also
		// when there were none.
		typed_payload payload(diplomatic_requests_waiting{});
		(void)offer_to_window(s, window_id::request_popup, payload);
	}
	{
		notification::message m;
		while(s.notification_queue.pop(m)) {
			(void)route_notification(s, m);
			// The same message object is reused for the next pop, so its body is let go as soon as
			// the message is routed. The log and the popup keep copies of their own.
			m.body = nullptr;
		}
	}
}

} // namespace

// Joins the notifications' setting roles with the sound rows into one table, built at the first
// call and constant afterwards. A type of 75 or more gets the empty routing, which consults no
// setting and has no sound.
notification_routing const& routing_of(uint8_t type) noexcept {
	static constexpr notification_routing none{};
	static auto const table = [] {
		std::array<notification_routing, notification_type_count> t{};
		for(size_t i = 0; i < t.size(); ++i) {
			auto const& roles = notification::message_setting_roles[i];
			t[i] = notification_routing{ { roles.source, roles.target, roles.third }, sound_rows[i].sound };
		}
		return t;
	}();
	return type < notification_type_count ? table[type] : none;
}

// Combines the bits of all consulted nations with OR, so the most talkative setting wins: 1 from
// the source and 6 from the target give 7, which is log, popup and pause. The result is 0 when no
// role has a setting.
uint8_t notification_handling(sys::state const& s, notification::message const& m) noexcept {
	auto const& routing = routing_of(m.type);
	dcon::nation_id const nations[3] = { m.source, m.target, m.third };
	auto const& settings = s.user_settings;
	auto const player = s.local_player_nation;
	uint8_t h = 0;
	for(size_t i = 0; i < 3; ++i) {
		auto const index = routing.setting[i];
		if(index == no_setting)
			continue;
		auto const n = nations[i];
		// The null test comes before the comparison because without a player nation both ids would
		// be null and equal. The player's own setting goes before the interesting one, and a null
		// nation falls to the others' array.
		if(n && n == player)
			h |= settings.self_message_settings[index];
		else if(n && s.container.nation.is_interesting.get(n))
			h |= settings.interesting_message_settings[index];
		else
			h |= settings.other_message_settings[index];
	}
	return h;
}

// The handling bits decide on log, popup and pause. The outcome tells what was asked for here, not
// whether a window accepted the message.
notification_outcome route_notification(sys::state& s, notification::message const& m) {
	notification_outcome out;
	uint8_t const h = notification_handling(s, m);
	auto const player = s.local_player_nation;
	// Only the first two nations count for the sound; a message that has the player just as its
	// third nation stays silent.
	bool const about_player = player && (m.source == player || m.target == player);
	auto const to_log = [&] {
		out.logged = true;
		// Into the message log once the log window exists, shown or not.
		typed_payload payload(message_log_append{&m});
		(void)offer_to_window(s, window_id::message_log, payload);
	};
	if(h & 1)
		to_log();
	auto const type = mt(m.type);
	bool const event_message = type == mt::province_event || type == mt::national_event || type == mt::major_event;
	// An event message whose source is the player gets no popup, and so no pause or fallback to
	// the log either. Its log bit, handled above, still applies.
	if((h & 2) && !(event_message && player && m.source == player)) {
		if(auto* popup = window_of(s, window_id::message_popup)) {
			out.popped_up = true;
			// The popup keeps it, is shown and comes to the front.
			typed_payload payload(message_popup_append{&m});
			(void)popup->on_message(s, payload);
			// The message is handed over before the popup is shown and updated, so that the update
			// already finds it in the popup's list.
			popup->set_visible(s, true);
			if(popup->parent)
				popup->parent->move_child_to_front(popup);
			popup->dispatch_update(s);
			// The pause hangs on a popup being there and on single player: a setting of 4 without
			// 2 does not pause, and neither does any setting in a network game.
			if((h & 4) && s.network_mode == sys::network_mode_type::single_player) {
				s.paused_by_popup.store(1);
				out.paused = true;
			}
		} else if(!out.logged) {
			// Without a popup nothing could release a hold: the message goes to the log and the game runs on.
			to_log();
		}
	}
	auto const sound = routing_of(m.type).sound;
	if(h != 0 && about_player && sound != notification_sound::none) {
		// Set before the sound set is looked up, so it is true even when no set is loaded and
		// nothing is heard.
		out.sound = true;
		if(auto* set = sound::get_sound_set(s)) {
			if(auto* file = sound_of(*set, sound)) {
				if(type == mt::chat_message)
					sound::play_ui_sound(s, *file, sound::effect_volume(s));
				else
					sound::play_effect_sound(s, *file, sound::effect_volume(s));
			}
		}
	}
	return out;
}

// Gives the payload to the window and returns its answer, or unseen when there is no such window.
// The payload is passed by reference, so a receiver can write its answer into it.
message_result offer_to_window(sys::state& s, window_id id, typed_payload& payload) {
	auto* w = window_of(s, id);
	// A receiver of the root's own is made once its root is there, also when the root was built
	// without its windows.
	constexpr uint16_t receiver = window_in_root | window_without_definition;
	// Both flags must be set for a window to be made on demand: a row with just one of them fails
	// the comparison and stays unmade. The lookup is repeated afterwards because attaching may
	// still leave no window.
	if(!w && (row_of(id).flags & receiver) == receiver) {
		attach_root_windows(s, {&row_of(id), 1});
		w = window_of(s, id);
	}
	return w ? w->on_message(s, payload) : message_result::unseen;
}

void broadcast_game_replaced(sys::state& s) {
	auto& ui = s.ui_data;
	// Roots are built at different times, so each may still be null and is then skipped.
	element* const roots[] = { ui.units_root.get(), ui.rgo_icons_root.get(), ui.province_values_root.get(), ui.root.get(),
		ui.nation_picker_root.get(), ui.end_screen_root.get(), ui.select_states_root.get() };
	for(auto* root : roots) {
		if(!root)
			continue;
		typed_payload payload(game_replaced{});
		(void)root->dispatch_broadcast(s, payload);
	}
	// Must follow the loop, as it tells the receiver that the roots have already dropped their
	// references.
	typed_payload answered(game_replaced_answered{});
	(void)offer_to_window(s, window_id::battle_reports, answered);
	// The selected units and the control groups were the game's that went: the unit windows close
	// at the next update, and a group key selects nothing until a group is made anew.
	s.clear_unit_selections();
}

void note_current_game(sys::state& s) {
	s.ui_data.game_noted = true;
	s.ui_data.noted_load_generation = s.load_generation.load(std::memory_order_relaxed);
}

void answer_game_replacement(sys::state& s) {
	auto& ui = s.ui_data;
	// Compared before note_current_game overwrites the stored generation; in the other order the
	// two would be equal and no replacement would be noticed. The first call finds game_noted
	// false and so reports none.
	bool const replaced = ui.game_noted && ui.noted_load_generation != s.load_generation.load(std::memory_order_relaxed);
	note_current_game(s);
	// A game loaded over the one shown opens on the player's nation, as the first one did.
	if(replaced)
		map::show_nation_first_view(s, s.local_player_nation);
	if(replaced)
		broadcast_game_replaced(s);
}

void update_ui_from_game(sys::state& s) {
	// Reads and clears the flags in one step, so a request arriving during this update is kept for
	// the next one. Several requests made before it are served together by a single update.
	uint8_t const refresh = s.ui_refresh_requested.exchange(0);
	// The label flags are the map labels' own to take when they rebuild.
	if(!refresh)
		return;
	// A client that lost its host plays on alone: the multiplayer windows and their player lists go
	// (Tab still shows the in-game one, as in any single-player game).
	if(s.network_data.went_alone.exchange(0) != 0) {
		// Either window may not have been made, in which case there is nothing to hide.
		for(auto const id : { window_id::ingame_lobby, window_id::frontend_chat })
			if(auto* w = window_of(s, id))
				w->set_visible(s, false);
	}
	// The in-game interface is built on the first refresh after a game has been chosen.
	if(!s.ui_data.ingame_ui_built && current_scene_id(s) != scene_id::nation_picking) {
		::window::set_cursor(s, ::window::cursor_type::busy);
		// Built before the rings are drained further down, so that events and messages of this
		// same update find their windows.
		build_ingame_ui(s);
		::window::set_cursor(s, ::window::cursor_type::normal);
		map::show_nation_first_view(s, s.local_player_nation);
	}
	map::refresh_fog_of_war_before_drawing(s.map_view.map_data, s);
	advance_research_queue(s);
	auto const& scene = s.current_scene;
	scene.on_selection_update(s);
	// In other scenes the rings are left alone, and what they hold waits for a scene that handles
	// game messages.
	if(scene.handles_game_messages)
		drain_rings(s);
	// The root is fetched only after the interface may have been built above, and can still be
	// null. The tree is updated after the rings are drained, so windows opened by an event are
	// included.
	auto* root = scene_root(s);
	auto const probes = probe_under_mouse(s, root);
	if(root)
		root->dispatch_update(s);
	scene.on_game_state_update(s);
	auto& ui = s.ui_data;
	auto* tip = ui.tooltip_window.get();
	// A hidden tooltip is left alone; a visible one is laid out again only if its element's kind
	// asks for it, so that its text follows the new game state.
	if(auto* e = ui.last_tooltip_element; e && tip && tip->is_visible()) {
		auto const kind = e->tooltip_kind(s);
		// The height limit is the root's height less 20: a root 1080 high gives 1060. Without a
		// root the height counts as 0.
		if(kind == tooltip_behavior::rebuilt_after_updates || kind == tooltip_behavior::rebuilt_every_frame)
			build_element_tooltip(s, *e, probes.tip.relative_location.x, probes.tip.relative_location.y,
				(root ? root->base_data.size_y : 0) - 20, 10);
	}
}

} // namespace ui

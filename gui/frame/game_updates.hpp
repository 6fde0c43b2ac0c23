// The interface's side of the game thread's announcements: the refresh flags, the rings of events,
// battle reports, diplomatic requests and notifications, routed by the player's message settings.
// Main thread only, from the frame.
#pragma once

#include <array>
#include <cstdint>

#include "core/data_container_ids.hpp"
#include "gui/framework/window_registry.hpp"

namespace sys {
struct state;
}
namespace notification {
struct message;
}
namespace diplomatic_message {
struct message;
}
namespace event {
struct pending_event;
}

namespace ui {

class typed_payload;

inline constexpr uint8_t notification_type_count = 75;
inline constexpr uint8_t no_setting = 0xFF;

// Which named sound a notification type plays.
enum class notification_sound : uint8_t {
	none, revolt, declaration_of_war, election, peace, failure_blip, success_blip, new_factory, infrastructure,
	fortification, coaling_station, technology_finished, land_unit_finished, naval_unit_finished, chat_message,
};
// Per notification type: the message setting consulted for its first, second and third nation
// (no_setting: that nation is not consulted) and its sound.
struct notification_routing {
	std::array<uint8_t, 3> setting = { no_setting, no_setting, no_setting };
	notification_sound sound = notification_sound::none;
};
[[nodiscard]] notification_routing const& routing_of(uint8_t type) noexcept;

// The handling bits (1 log, 2 popup, 4 pause, 8 sound) of the message: the settings of its nations,
// each read from the player's, the interesting or the others' array. Nation 0 is never the player.
[[nodiscard]] uint8_t notification_handling(sys::state const& s, notification::message const& m) noexcept;

// Offered to the message log window (when it exists): it appends a copy of the message.
struct message_log_append {
	notification::message const* message = nullptr;
};
// Sent to the notification popup: it keeps a copy of the message.
struct message_popup_append {
	notification::message const* message = nullptr;
};

// Offered to the request popup, then to the request icons unless the popup takes it: a diplomatic
// request arrived for the player.
struct diplomatic_request_arrived {
	diplomatic_message::message const* message = nullptr;
};
// Offered to the request popup once an update's requests are in.
struct diplomatic_requests_waiting { };

// Offered to the event windows' receiver (window_id::event_windows): an event without an automatic
// choice arrived (`opened` is set when a window shows it), and the event windows whose event expired
// are due to close.
struct event_arrived {
	event::pending_event const* event = nullptr;
	bool opened = false;
};
struct expired_event_windows_due { };
// Offered to the battle reports' receiver (window_id::battle_reports): the battle reports' rings hold
// reports; and, once every root has answered game_replaced, the game was replaced: it closes what
// the walk could not (the end-of-combat popups, children of the in-game root).
struct battle_reports_waiting { };
struct game_replaced_answered { };
// Offers the payload to the window of that row when it is made.
message_result offer_to_window(sys::state& s, window_id id, typed_payload& payload);

// Sent down every root once the game state was replaced (a load, a state received from the host, a
// reload): each element holding records, ids or requests of the game that went drops them itself.
struct game_replaced { };
// Sends game_replaced down every root of the interface.
void broadcast_game_replaced(sys::state& s);
// Takes the current game as the one the interface's elements hold references into.
void note_current_game(sys::state& s);
// Broadcasts game_replaced when the state was replaced since the game last noted (the world's load
// generation moved); the first call without a noted game only notes it. Called before the
// interface reads the game: at the start of the frame and before the input handlers.
void answer_game_replacement(sys::state& s);

// What the notifications of one update did: counted for the windows that list them.
struct notification_outcome {
	bool logged = false;
	bool popped_up = false;
	bool paused = false;
	bool sound = false;
};
// Routes one message (the windows' lists take it when they exist).
notification_outcome route_notification(sys::state& s, notification::message const& m);

// Takes the refresh flags and, when a refresh was asked for, updates the map data, the research
// queue, the rankings, drains the rings (only in a scene that handles game messages) and updates
// the scene's tree and the tooltip.
void update_ui_from_game(sys::state& s);

} // namespace ui

// Event windows: the player's pending events, one window each, with the event's texts and the
// buttons that answer it. Closed windows are kept in a pool per kind and reused by the next event of
// that kind.
#pragma once

#include <cstdint>
#include <string_view>

#include "descriptions/events/event_substitutions.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/scrollbar.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/templates/listbox.hpp"

namespace ui {

// The kind of window an event is shown in; not the kind of its pending record.
enum class event_window_kind : uint8_t { national = 0, election = 1, major = 2, provincial = 3 };
inline constexpr size_t event_window_kind_count = 4;

// Sent up by an option button after its choice: the window holding it closes.
struct event_window_close {
	uint32_t value = 0;
};
// An option row's option, as its buttons ask for it.
struct event_option_index {
	uint32_t value = 0;
	friend bool operator==(event_option_index, event_option_index) = default;
};

// The window an event is shown in: major national events in the major window, fixed national
// events of an election with an issue in the election window, provincial events in the provincial.
[[nodiscard]] event_window_kind window_kind_of(sys::state const& state, event::pending_event const& e) noexcept;

// Chooses the option; posts the choice only when the event's nation (or the province's owner) is
// the local player's, so a window left open after a change of nation or owner only closes.
void answer_event(sys::state& state, event::pending_event const& e, uint8_t option);

class event_option_button : public button {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
	void button_action(sys::state& state) override;
	ui::click_sound click_sound(sys::state& state, int32_t x, int32_t y) override;
};
// Chooses the option now and for every later firing of the same event.
class event_auto_button : public button {
public:
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
	void button_action(sys::state& state) override;
};

class event_option_row : public listbox_row<event_option_index> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
// The event's options up to the first with neither a name nor an effect.
class event_option_list : public listbox<event_option_row, event_option_index> {
public:
	std::string_view row_name;
	explicit event_option_list(std::string_view row) noexcept : row_name(row) { }
	std::string_view row_definition_name() override;
	void on_update(sys::state& state) override;
};

// Always in the dark variant of its font; its lines stand `leading` apart closer than the font's line
// height, and its box is two such line advances high.
class event_title_text : public multiline_text {
public:
	static constexpr int16_t leading = -15;

	void on_create(sys::state& state) override;
	void on_reset_text(sys::state& state) override;
	void on_update(sys::state& state) override;
};
// The description, then what the event's immediate effect does.
class event_description_box : public scrollable_text {
public:
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
};
class event_picture : public image {
public:
	void on_update(sys::state& state) override;
};
class event_date_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
// The event's nation, or the current owner of its province.
class event_nation_name_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class event_population_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class election_issue_name_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
// The province of a provincial event; other events keep the definition's text.
// A press on a land province selects it and brings the map there.
class event_province_link : public simple_text {
public:
	void on_update(sys::state& state) override;
	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	message_result on_lbutton_down(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
};

// When the event can happen: a free event's trigger, described for its nation or province.
class event_requirements_icon : public image {
public:
	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// How likely the event is.
class event_odds_icon : public image {
public:
	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

class event_window : public window {
public:
	event::pending_event event;
	element* issues = nullptr;
	element* picture = nullptr;

	message_result on_message(sys::state& state, typed_payload& payload) override;
	// A replaced game hides an open window, forgets its event and queues it to close.
	message_result on_broadcast(sys::state& state, typed_payload& payload) override;
	void on_update(sys::state& state) override;
	void on_create(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	// The definition that places the option list.
	virtual std::string_view option_start_name() const noexcept = 0;
	virtual event_window_kind window_kind() const noexcept = 0;

	// Hides the window, takes it out of the root and parks it in its pool; false (nothing changed)
	// when it was not open.
	bool close(sys::state& state);
};

class national_event_window : public event_window {
public:
	std::string_view option_start_name() const noexcept override;
	event_window_kind window_kind() const noexcept override;
};
class election_event_window : public event_window {
public:
	std::string_view option_start_name() const noexcept override;
	event_window_kind window_kind() const noexcept override;
};
class major_event_window : public event_window {
public:
	std::string_view option_start_name() const noexcept override;
	event_window_kind window_kind() const noexcept override;
};
class provincial_event_window : public event_window {
public:
	std::string_view option_start_name() const noexcept override;
	event_window_kind window_kind() const noexcept override;
};

// The GUI definition of a kind's window.
[[nodiscard]] std::string_view event_window_definition_name(event_window_kind kind) noexcept;

// Shows the event in a window of the kind, reusing the last parked one; false when the GUI files
// lack the kind's window (nothing is shown and nothing counted).
[[nodiscard]] bool open_event_window(sys::state& state, event::pending_event const& e, event_window_kind kind);
// Shows a new event in the window of its kind and counts it open; false when no window could be
// made, so that a missing window never holds the clock.
bool open_pending_event_windows(sys::state& state, event::pending_event const& e);
// Closes the windows whose event expired, then empties the list.
void close_queued_event_windows(sys::state& state);
// Open national, major or provincial windows hold the clock when the player's handling of their
// message setting has the pause bit. Election windows never do.
[[nodiscard]] bool events_pause_game(sys::state const& state) noexcept;

} // namespace ui

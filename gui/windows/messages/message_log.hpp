// The message log: the newest messages the player's settings send to the log, one line each with
// the flags of the nations concerned and the title, the full text as the line's tooltip.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/state_members.hpp"
#include "gui/frame/game_updates.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/framework/container.hpp"
#include "gui/templates/listbox.hpp"

namespace ui {

// A row's entry: its index among the log's entries.
struct message_log_index {
	uint32_t value = 0;
	friend bool operator==(message_log_index, message_log_index) = default;
};
// The log's category switches, numbered from 1 (none is no switch).
enum class message_category : uint8_t { none = 0, combat, diplomacy, units, provinces, events, others };
inline constexpr size_t message_category_count = size_t(message_category::others) + 1;

struct message_category_toggle {
	message_category category = message_category::none;
};
struct message_category_query {
	message_category category = message_category::none;
	bool on = false;
};

class message_log_entry : public multiline_button {
public:
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class message_log_row : public listbox_row<message_log_index> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
class message_log_listbox : public listbox<message_log_row, message_log_index> {
public:
	std::string_view row_definition_name() override;
};
class message_log_category_checkbox : public checkbox {
public:
	message_category category = message_category::none;
	std::string_view tooltip_key;
	bool is_active(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

class message_log_window : public window {
public:
	static constexpr size_t entry_limit = 100;
	std::array<bool, message_category_count> categories{}; // by category
	message_log_listbox* list = nullptr;
	std::vector<notification::message> entries; // oldest first

	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_update(sys::state& state) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	// A replaced game empties the log.
	message_result on_broadcast(sys::state& state, typed_payload& payload) override;

	// Appends a copy; the oldest beyond the limit go at once, shown or not.
	void append(sys::state& state, notification::message const& m);
};

owned_element make_message_log_window(sys::state& state, element_definition_id definition);

} // namespace ui

// The technology window: the five folder tabs, the groups and entries of the shown category, the
// current research, the selected technology's panel and the list of inventions within reach.
#pragma once

#include <cstdint>
#include <string_view>

#include "gui/elements/buttons.hpp"
#include "gui/elements/scrollbar.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/values/shared.hpp"

namespace ui {

// The invention list's orders.
enum class invention_order : int32_t { by_name = 0, by_type = 1, by_chance = 2 };
// The invention list's order, answered by the window as a query.
struct technology_sort_order {
	invention_order value = invention_order::by_type;
};
// A sort button's new order, sent up to the window.
struct technology_sort_order_change {
	invention_order value = invention_order::by_type;
};
// A technology entry's click, broadcast down the window: the panel shows the technology.
struct technology_selection {
	dcon::technology_id technology;
};

class selected_technology_window;

class technology_window : public window {
public:
	culture::tech_category shown_category = culture::tech_category::army;
	dcon::technology_id selected;
	invention_order sort_order = invention_order::by_type;
	selected_technology_window* panel = nullptr;

	// Answers every probe: nothing under the window gets clicks, tooltips or the wheel.
	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	message_result on_broadcast(sys::state& state, typed_payload& payload) override;
	// The children, then the tabs, groups and entries laid out once; made hidden.
	void on_create(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

// ---- folder tabs and groups ----

class technology_folder_tab_button : public technology_folder_button {
public:
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class technology_folder_progress : public progress_bar {
public:
	culture::tech_category category = culture::tech_category::army;
	void on_update(sys::state& state) override;
};
class technology_folder_discovered_text : public simple_text {
public:
	culture::tech_category category = culture::tech_category::army;
	void on_update(sys::state& state) override;
};
class technology_folder_window : public window {
public:
	culture::tech_category category = culture::tech_category::army;
	technology_folder_tab_button* button = nullptr;
	image* icon = nullptr;
	simple_text* category_text = nullptr;
	technology_folder_progress* progress = nullptr;
	technology_folder_discovered_text* discovered = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	// Gives every part the category.
	void set_category(sys::state& state, culture::tech_category c);
};

// A folder's heading over its column: shown while its category is.
class technology_group_window : public window {
public:
	culture::tech_category category = culture::tech_category::army;
	simple_text* group_name = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_broadcast(sys::state& state, typed_payload& payload) override;
};

// ---- entries and the research queue ----

// The frame of an entry's button: 1 researched, 0 being researched, 2 can be started, 3 cannot.
int32_t technology_entry_frame(sys::state const& state, dcon::nation_id n, dcon::technology_id t);
// Where the technology stands in the research queue, counted from 1; 0 when it is not queued.
int32_t research_queue_position(sys::state const& state, dcon::technology_id t) noexcept;

class technology_entry_button : public button {
public:
	// Selects the technology for the panel.
	void button_action(sys::state& state) override;
	// Takes it out of the queue.
	void button_right_action(sys::state& state) override;
	// Queues it at the back (a queued one moves there).
	void button_shift_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class technology_entry_name_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class technology_entry_window : public technology_item_window {
public:
	technology_entry_button* button = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	void on_update(sys::state& state) override;
};

// ---- the header ----

// The current research's folder and category.
class current_research_category_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class technology_sort_button : public button {
public:
	invention_order order = invention_order::by_type;
	std::string_view tooltip_key;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

// ---- the selected technology ----

class technology_picture : public image {
public:
	void on_update(sys::state& state) override;
};
class technology_name_label : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class technology_year_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
// What the nation pays for the technology now, in whole points.
class technology_cost_text : public simple_text {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// The effective cost cut to a whole number; 0 for a cost that is no number or out of range.
int32_t whole_technology_cost(float cost) noexcept;

// What the selected technology does, with the inventions it makes possible.
class technology_effect_text : public scrollable_text {
public:
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
};

class invention_bulb_icon : public image {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class invention_name_text : public simple_text {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class technology_possible_invention_row : public listbox_row<dcon::invention_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
// The inventions whose condition tests the selected technology anywhere in it.
class technology_possible_inventions : public listbox<technology_possible_invention_row, dcon::invention_id> {
public:
	std::string_view row_definition_name() override {
		return "invention_icon_window";
	}
	void on_update(sys::state& state) override;
};

class selected_technology_window : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

// ---- the invention list ----

// The nation's chance this month, in percent.
float invention_chance(sys::state const& state, dcon::nation_id n, dcon::invention_id i);
// Whether the nation may discover the invention now: not yet discovered and its condition holds
// (an invention without a condition counts as allowed, as the monthly rolls treat it).
bool invention_within_reach(sys::state const& state, dcon::nation_id n, dcon::invention_id i);
// The inventions within the nation's reach in the order asked: by name (byte order), by category or
// by chance (largest first, a chance that is no number last); ties by id. Another order leaves them.
void sort_inventions(sys::state const& state, dcon::nation_id n, std::vector<dcon::invention_id>& items, invention_order order);

class invention_category_icon : public image {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class invention_chance_text : public simple_text {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class invention_row : public listbox_row<dcon::invention_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
class invention_list : public listbox<invention_row, dcon::invention_id> {
public:
	std::string_view row_definition_name() override {
		return "invention_window";
	}
	void on_update(sys::state& state) override;
};

owned_element make_technology_window(sys::state& state, element_definition_id definition);

} // namespace ui

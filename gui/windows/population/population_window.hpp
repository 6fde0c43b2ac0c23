// The population window: the pops of the player's nation, of one of its states or of one province,
// filtered by pop type and sorted by one of seventeen keys, with the list of locations on the left.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/data_container_ids.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/templates/sort_orders.hpp"
#include "gui/windows/population/population_messages.hpp"

namespace ui {

// ---- the pop list ----

// A row of the pop list: answers its pop, the pop's type and its religion.
class pop_list_row : public listbox_row<dcon::pop_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};

class pop_listbox : public listbox<pop_list_row, dcon::pop_id> {
public:
	std::string_view row_definition_name() override {
		return "popinfomember_popview";
	}
};

// The fields of a pop row, each reading the pop its ancestors answer.
class pop_size_text : public simple_text {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class pop_savings_text : public simple_text {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// Its tooltip explains the pop's growth.
class pop_growth_indicator : public image {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// A bar of a pop's value; `kind` picks it: unemployment, life, everyday or luxury needs.
class pop_value_bar : public progress_bar {
public:
	enum class value_kind : uint8_t { unemployment, life_needs, everyday_needs, luxury_needs };
	value_kind kind = value_kind::unemployment;
	pop_value_bar() = default;
	explicit pop_value_bar(value_kind k) noexcept : kind(k) { }
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// The rebel type's icon of the pop's faction, shown only while it has one.
class pop_rebel_faction_icon : public image {
public:
	bool shown = false;
	void on_update(sys::state& state) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// The icon of the issue the pop's movement stands for, social (issue type 2) or political (1).
class pop_movement_icon : public image {
public:
	uint8_t issue_type = 1;
	bool shown = false;
	pop_movement_icon() = default;
	explicit pop_movement_icon(uint8_t type) noexcept : issue_type(type) { }
	void on_update(sys::state& state) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

// The texts of a pop's fields, for the pop the element's ancestors answer (empty for none).
std::string pop_culture_name(sys::state& state, element& self);
std::string pop_location_name(sys::state& state, element& self);
std::string pop_militancy(sys::state& state, element& self);
std::string pop_consciousness(sys::state& state, element& self);
std::string pop_literacy(sys::state& state, element& self);
// The pop its ancestors answer, or none when that pop is not in use.
dcon::pop_id pop_of(sys::state& state, element& self);
// A value truncated toward zero; NaN gives 0 and values past the range saturate.
int64_t truncated(float v) noexcept;

// A field of a pop (its ancestors answer which) whose tooltip, rebuilt after each update, is one of
// the pop's change explanations.
using pop_explanation = void (*)(sys::state&, text::layout_base&, dcon::pop_id);
template<typename Base, pop_explanation Explain>
class pop_explained : public Base {
public:
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		if(auto const p = pop_of(state, *this))
			Explain(state, contents, p);
	}
};

// The flag of the identity the pop's movement would free; shown only while there is one. No click.
class pop_movement_flag : public flag_button {
public:
	bool shown = false;
	dcon::national_identity_id get_current_nation(sys::state& state) override;
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
};

// The pop's estimated change of size in a month, line by line (growth, then the outflows
// negated), each truncated toward zero; the first line is the sum of the other seven.
struct pop_size_breakdown {
	int64_t lines[8] = {};
};
pop_size_breakdown pop_size_change(sys::state const& state, dcon::pop_id p) noexcept;
// People of the pop expected to take their owner's religion in a month.
float pop_conversion_estimate(sys::state const& state, dcon::pop_id p) noexcept;
// The frame of a growth indicator: 0 growing, 1 steady, 2 shrinking.
inline int32_t growth_frame(int64_t growth) noexcept {
	return growth > 0 ? 0 : (growth == 0 ? 1 : 2);
}

// ---- the pop details panel ----

// A promotion target with the pop's chance of it.
class pop_promotion_percentage : public button {
public:
	float share = 0.0f;
	dcon::value_modifier_key modifier;
	dcon::pop_id pop;
	void on_update(sys::state& state) override;
	// How the promotion chance is made up, evaluated for the pop.
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// One pop type the shown pop may promote into: answers the type to its icon.
class pop_promotion_item : public window {
public:
	dcon::pop_type_id type;
	pop_promotion_percentage* percentage = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};

// A good the pop needs and how much of it.
struct pop_need_entry {
	dcon::commodity_id commodity;
	float amount = 0.0f;
	friend bool operator==(pop_need_entry const& a, pop_need_entry const& b) noexcept {
		return a.commodity == b.commodity && a.amount == b.amount;
	}
};
class pop_needs_entry_row : public listbox_row<pop_need_entry> {
public:
	simple_text* value = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_update(sys::state& state) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};
class pop_needs_list : public listbox<pop_needs_entry_row, pop_need_entry> {
public:
	std::string_view row_definition_name() override {
		return "popdetail_needs_entry";
	}
};

// The name of the pop's movement or rebel faction.
class pop_movement_name_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};

class pop_details_window : public window {
public:
	static constexpr int32_t promotion_item_count = 7;
	pop_details_request request{0, 0};
	simple_text* expenses = nullptr;
	simple_text* bank = nullptr;
	std::vector<pop_promotion_item*> promotion_items;
	std::vector<element*> distribution_windows; // ideology, then issues
	pop_needs_list* life_needs = nullptr;
	pop_needs_list* everyday_needs = nullptr;
	pop_needs_list* luxury_needs = nullptr;

	// The shown pop; none before the first request and once that pop is gone.
	dcon::pop_id shown_pop(sys::state const& state) const noexcept;

	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	message_result on_broadcast(sys::state& state, typed_payload& payload) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};

// The pop type's needs of its goods the owner can have, per list, in good order.
void fill_pop_needs(sys::state const& state, dcon::pop_id p, std::vector<pop_need_entry>& life,
	std::vector<pop_need_entry>& everyday, std::vector<pop_need_entry>& luxury);
// The cost of one unit of each of the pop type's needs at the owner's prices.
float pop_needs_cost(sys::state const& state, dcon::pop_id p) noexcept;
// The pop types the pop may promote into with a chance above 0, in type order, with their shares.
struct pop_promotion_target {
	dcon::pop_type_id type;
	dcon::value_modifier_key modifier;
	float share = 0.0f;
};
void pop_promotion_targets(sys::state const& state, dcon::pop_id p, std::vector<pop_promotion_target>& out);

// ---- the national focus window ----

// Whether a focus's promotion share is past its limit in the state (the share is written red).
using focus_over_limit_rule = bool (*)(sys::state const&, dcon::state_instance_id, dcon::national_focus_id);
// The state focus tooltip: the state, its focus with the promotion share (red past the limit by
// `over_limit`, the population rule's by default), the focus's modifier and the controls' line.
// Nothing for no state.
void state_focus_tooltip(sys::state& state, text::layout_base& contents, dcon::state_instance_id s,
	focus_over_limit_rule over_limit = nullptr);

class national_focus_button : public button {
public:
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// One focus of a category row; answers it to its button.
class national_focus_item : public window {
public:
	dcon::national_focus_id focus;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};
class national_focus_icon_box : public overlapping_box<dcon::national_focus_id, national_focus_item> {
public:
	std::string_view subelement_name(sys::state&) override {
		return "focus_item";
	}
	void update_subelement(sys::state& state, national_focus_item& sub, dcon::national_focus_id const& item) override;
};
class national_focus_category_window : public window {
public:
	simple_text* name = nullptr;
	national_focus_icon_box* icons = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_broadcast(sys::state& state, typed_payload& payload) override;
};
// The focuses of the game by category, for the state its host answers.
class national_focus_window : public window {
public:
	std::vector<national_focus_category_window*> rows;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_create(sys::state& state) override;
	void on_hide(sys::state& state) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};

// The states of the player that hold a focus, then its flashpoint state; a pick moves the focus.
class nf_overwrite_entry : public listbox_row<dcon::state_instance_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
class nf_overwrite_listbox : public listbox<nf_overwrite_entry, dcon::state_instance_id> {
public:
	std::string_view row_definition_name() override {
		return "nf_overwrite_entry";
	}
	void on_update(sys::state& state) override;
};
class nf_overwrite_window : public window {
public:
	nf_overwrite_request request;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};
nf_overwrite_window* nf_overwrite_window_of(sys::state& state) noexcept;
owned_element make_nf_overwrite_window(sys::state& state, element_definition_id definition);
// The focus a state of the overwrite list holds for the player: its own or the flashpoint focus.
dcon::national_focus_id overwrite_entry_focus(sys::state const& state, dcon::state_instance_id s) noexcept;
// The share of the focus's promotion type in the state's people; 0 without people or type.
float focus_promotion_share(sys::state const& state, dcon::state_instance_id s, dcon::national_focus_id f) noexcept;

// ---- the location list ----

class pop_left_side_item : public listbox_row<pop_left_side_data> {
public:
	element* country = nullptr;
	element* state_window = nullptr;
	element* province = nullptr;
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};

class pop_left_side_listbox : public listbox<pop_left_side_item, pop_left_side_data> {
public:
	std::string_view row_definition_name() override {
		return "pop_left_side_list_base_window";
	}
};

// ---- the window ----

// Sorts by its key.
class pop_sort_button : public button {
public:
	pop_sort_key key = pop_sort_key::size;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// Shows or hides one pop type; drawn grey while it is hidden.
class pop_type_filter_button : public button {
public:
	dcon::pop_type_id type;
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
	message_result on_broadcast(sys::state& state, typed_payload& payload) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

class population_window : public window {
public:
	struct expanded_entry {
		uint16_t key = 0;
		bool expanded = false;
	};

	pop_listbox* pop_list = nullptr;
	pop_left_side_listbox* location_list = nullptr;
	pop_left_side_data selection;
	pop_details_window* details_panel = nullptr;
	national_focus_window* focus_window = nullptr;
	std::vector<element*> distribution_windows;
	std::unordered_map<uint16_t, expanded_entry> expanded_states;
	std::vector<bool> type_filter; // bit i: pop type i + 1 is shown
	dcon::state_instance_id focus_target;
	pop_sort_key sort_key = pop_sort_key::size;
	uint8_t sort_direction = 1; // 1 the key's own order, 0 reversed
	// The gather kept between updates, and what it was gathered for: it is gathered again when the
	// game state, the listed nation, the selection or the filter changed.
	struct gather_stamp {
		uint32_t game_state_changes = 0;
		uint32_t texts = 0;
		uint32_t pops = 0;
		dcon::nation_id nation;
		pop_left_side_data selection;
		bool operator==(gather_stamp const&) const = default;
	};
	std::vector<dcon::pop_id> gathered_pops;
	std::vector<bool> gathered_filter;
	gather_stamp gathered_for;
	bool gathered = false;
	pop_sort_key sorted_key = pop_sort_key::size;
	uint8_t sorted_direction = 0;
	pop_list_order pop_order;

	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
	void on_hide(sys::state& state) override;
	message_result on_broadcast(sys::state& state, typed_payload& payload) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;

	// The nation whose pops are listed: the selected one, else the local player's.
	dcon::nation_id listed_nation(sys::state const& state) const noexcept;
	// Whether a state's provinces are listed (a state never asked about is inserted collapsed).
	bool is_expanded(dcon::state_instance_id s);
	bool type_shown(dcon::pop_type_id t) const noexcept;

	// The pops of the selection that pass the filter, in state, province and pop order.
	void gather_pop_list(sys::state const& state, std::vector<dcon::pop_id>& out) const;
	// The pop list the window shows: gathered and sorted again only when the game state, the texts,
	// the selection, the filter or the sort changed since the last call; otherwise `out` is kept.
	void update_pop_list(sys::state const& state, std::vector<dcon::pop_id>& out);
	// The nation, its states (non-colonial first, then by population, largest first) and the
	// provinces of each expanded state (largest first).
	void build_location_list(sys::state const& state, std::vector<pop_left_side_data>& out);
};

// The pops the window lists (empty until it is made), and the pop its details panel shows.
std::vector<dcon::pop_id> const& population_window_pop_list(sys::state& state);
dcon::pop_id population_window_details_pop(sys::state& state);
population_window* population_window_of(sys::state& state) noexcept;

owned_element make_population_window(sys::state& state, element_definition_id definition);

} // namespace ui

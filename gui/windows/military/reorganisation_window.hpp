// The reorganisation window: the subunits of one army or navy in two lists, those that stay and
// those marked to leave; closing it posts the plan as marks and a split. Its rows, and the helper
// that posts a split plan.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/data_container_ids.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/windows/military/subunit_list.hpp"
#include "gui/windows/military/unit_details_window.hpp"

namespace ui {

// A row's transfer button asks the window to move the subunit to the other list.
template<typename U>
struct reorganisation_toggle {
	U subunit;
};
// The lists ask the window which subunits are marked.
template<typename U>
struct reorganisation_marked_list {
	std::vector<U> marked;
};
// Opens the window of the unit's kind (open_window_with on reorganisation_window_of<T>, its place
// kept) on the unit, or closes it when it shows that unit already; another unit's plan is dropped
// when it switches.
template<typename T>
struct reorganisation_opening {
	T unit;
};
template<typename T>
inline constexpr window_id reorganisation_window_of = std::is_same_v<T, dcon::army_id> ? window_id::army_reorg
																						 : window_id::navy_reorg;

// Where a reorganisation row stands from its definition's place.
inline constexpr int16_t reorganisation_row_shift_x = 256;
inline constexpr int16_t reorganisation_row_shift_y = 128;
// How much wider the two lists are than their definitions.
inline constexpr int16_t reorganisation_list_widening = 256;

template<typename U>
class reorganisation_row : public listbox_row<U> {
public:
	void on_create(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
using regiment_reorg_row = reorganisation_row<dcon::regiment_id>;
using ship_reorg_row = reorganisation_row<dcon::ship_id>;

template<typename U>
class reorganisation_transfer_button : public button {
public:
	void button_action(sys::state& state) override;
	void button_shift_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
};

template<typename U>
class reorganisation_list : public listbox<reorganisation_row<U>, U> {
public:
	bool right = false; // the marked ones
	explicit reorganisation_list(bool right_form) : right(right_form) { }
	std::string_view row_definition_name() override {
		return right ? "reorg_entry_right" : "reorg_entry";
	}
	void on_update(sys::state& state) override;
};

template<typename T>
class reorganisation_window : public window {
public:
	using subunit = typename subunit_of<T>::type;
	std::vector<subunit> marked; // in the order they were marked
	simple_text* name_text = nullptr;
	T unit{};

	message_result on_message(sys::state& state, typed_payload& payload) override;
	void on_update(sys::state& state) override;
	void on_create(sys::state& state) override;
	void on_show(sys::state& state) override;
	void on_hide(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;

	// Every second subunit by type (larger type ids first): each type shared between the halves.
	void balance(sys::state& state);
	// Posts the plan (when the unit may split now), then empties it and hides the window.
	void commit(sys::state& state);

private:
	// Opened on the unit (a reorganisation_opening), before it is shown.
	void open_on(sys::state& state, T opened);
};
using army_reorganisation_window = reorganisation_window<dcon::army_id>;
using navy_reorganisation_window = reorganisation_window<dcon::navy_id>;

// Posts a split of the unit into the marked subunits that still belong to it, from the local player:
// the marks as the change from the subunits flagged now (ten a record), then the split. Nothing, and
// false, when the unit may not split now or nothing of it is marked.
[[nodiscard]] bool post_split_plan(sys::state& state, dcon::army_id unit, std::vector<dcon::regiment_id> const& marked);
[[nodiscard]] bool post_split_plan(sys::state& state, dcon::navy_id unit, std::vector<dcon::ship_id> const& marked);

owned_element make_army_reorg_window(sys::state& state, element_definition_id definition);
owned_element make_navy_reorg_window(sys::state& state, element_definition_id definition);

} // namespace ui

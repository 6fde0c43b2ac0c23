// The messages of the population window: between the window, its sort and filter buttons, its
// location list and its pop rows, the details panel's request, and the national focus window's.
#pragma once

#include <cstdint>

#include "core/data_container_ids.hpp"
#include "gui/templates/sort_orders.hpp"

namespace ui {

// A sort button's key (one of `ui::sort_pop_list`'s).
struct pop_list_sort {
	pop_sort_key key = pop_sort_key::size;
};
// Shows (true) or hides (false) every pop type.
struct pop_filter_select_all {
	bool value = false;
};
// Kind 1: a pop type, a toggle request or the question whether it is shown; kind 2: the answer.
struct pop_type_filter_action {
	static constexpr uint8_t type_kind = 1;
	static constexpr uint8_t answer_kind = 2;
	uint8_t value = 0;
	uint8_t kind = 0;
};
// What a location of the list, or the window's selection, is.
enum class pop_selection_kind : uint8_t { nothing = 0, nation = 1, state = 2, province = 3 };
// A location of the list and the window's selection: the kind and the id of that kind.
struct pop_left_side_data {
	using enum pop_selection_kind;
	uint16_t id = 0;
	pop_selection_kind kind = nothing;
	friend bool operator==(pop_left_side_data const& a, pop_left_side_data const& b) noexcept {
		return a.kind == b.kind && a.id == b.id;
	}
};
// Kind 1: a state, a toggle request or the question whether it is expanded; kind 2: the answer.
struct pop_left_side_expand_action {
	static constexpr uint8_t state_kind = 1;
	static constexpr uint8_t answer_kind = 2;
	uint16_t state = 0;
	bool expanded = false;
	uint8_t kind = 0;
};
// Opens the pop details panel on a pop.
struct pop_details_request {
	uint32_t pop = 0;
	uint8_t show = 1;
};

// ---- the national focus window ----

struct national_focus_category {
	uint8_t category = 0;
};
struct close_national_focus_window { };
struct close_nf_overwrite_window { };
// The state the player wanted to focus and the focus chosen, while the nation is at its limit.
struct nf_overwrite_request {
	dcon::state_instance_id state;
	dcon::national_focus_id focus;
};

} // namespace ui

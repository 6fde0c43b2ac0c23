// The messages of the population window: between the window, its sort and filter buttons, its
// location list and its pop rows, the details panel's request, and the national focus window's.
#pragma once

#include <cstdint>

#include "core/data_container_ids.hpp"
#include "gui/templates/pop_sort_keys.hpp"

namespace ui {

// A sort button's key (one of `ui::sort_pop_list`'s).
struct pop_list_sort {
	pop_sort_key key = pop_sort_key::size;
};
// Shows (true) or hides (false) every pop type.
struct pop_filter_select_all {
	bool value = false;
};
// Whether a filter or expand message carries a request (a toggle, or the question what is shown) or
// the answer to it.
enum class pop_action_kind : uint8_t { none = 0, request = 1, answer = 2 };
// A request: a pop type, to toggle or the question whether it is shown; the answer: 1 when shown.
struct pop_type_filter_action {
	using enum pop_action_kind;
	uint8_t value = 0;
	pop_action_kind kind = none;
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
// A request: a state, to toggle or the question whether it is expanded; the answer: `expanded`.
struct pop_left_side_expand_action {
	using enum pop_action_kind;
	uint16_t state = 0;
	bool expanded = false;
	pop_action_kind kind = none;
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

// The war goal that the declare-war and the crisis offer dialogs build: a casus belli type, then a
// country and a state where the type needs them. Each choice answers which step the dialog shows next.
#pragma once

#include <cstdint>

#include "core/data_container_ids.hpp"

namespace sys {
struct state;
}

namespace ui {

class typed_payload;

struct war_goal_choice {
	dcon::cb_type_id goal_cb_type;
	dcon::state_definition_id goal_state;
	dcon::national_identity_id goal_tag;
	bool call_allies = false;
	bool ready = false;

	// The step after a choice: the goal withdrawn, the goal list, the country list, or the map's state
	// selection.
	enum class next_step : uint8_t { withdrawn, goals, countries, state_selection };

	// Nothing chosen.
	void clear_goal() noexcept;
	// A cb type chosen; none withdraws the goal.
	[[nodiscard]] next_step cb_chosen(sys::state const& state, dcon::cb_type_id cb);
	// A country chosen; none withdraws the cb type.
	[[nodiscard]] next_step country_chosen(sys::state const& state, dcon::national_identity_id identity);
	// The map's state selection chose a state (the goal is complete) or was cancelled.
	void state_chosen(dcon::state_definition_id d) noexcept;
	[[nodiscard]] next_step state_cancelled(sys::state const& state);
	// Answers the goal's questions: whether it is complete, whether allies are called, its cb type,
	// state and country.
	[[nodiscard]] bool answer_goal(typed_payload& payload) const;
};

} // namespace ui

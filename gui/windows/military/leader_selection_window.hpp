// The leader selection panel: the unit's current leader, and the player's free generals (for an
// army) or admirals (for a navy) sorted by a trait total; a click assigns one, another removes the
// current one. The leader portrait and trait texts here serve the other military windows too.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/data_container_ids.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/elements/turned_bars.hpp"
#include "gui/templates/listbox.hpp"

namespace ui {

// The leader's name as a white line of a tooltip; nothing for no leader or one that is gone.
void add_leader_name_line(sys::state& state, text::multi_column_layout& contents, dcon::leader_id l);

// The sort keys; each names one property of a leader trait.
enum class leader_selection_sort : int32_t {
	attack = 0,
	defense = 1,
	reconnaissance = 2,
	morale = 3,
	reliability = 4,
	organisation = 5,
	speed = 6,
	experience = 7,
};

// The leader's personality plus background value of the property (a missing trait counts 0).
float leader_trait_total(sys::state const& state, dcon::leader_id leader, leader_selection_sort property) noexcept;
// True when a comes first in the list sorted by the property: larger totals first, then smaller ids.
bool leader_sorts_before(sys::state const& state, dcon::leader_id a, dcon::leader_id b, leader_selection_sort property) noexcept;

// The leader's portrait among the pictures of the player's primary culture group: the same one on
// every call. `keep` when the set has no picture of the leader's kind, `fallback` without a set or leader.
struct leader_picture {
	enum class kind : uint8_t { fallback, keep, sprite } shown = kind::fallback;
	uint16_t sprite = 0;
};
leader_picture leader_portrait(sys::state const& state, dcon::leader_id leader);
// The same from the pictures of the culture group of the leader's own nation, of generals or of
// admirals: the battle windows and popups show a leader of any nation.
leader_picture leader_portrait_of_own_culture(sys::state const& state, dcon::leader_id leader, bool admirals);

class leader_photo : public image {
public:
	uint16_t default_picture = 0;
	bool first_update_done = false;
	void on_update(sys::state& state) override;
};
class leader_name_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class leader_trait_total_text : public single_color_text {
public:
	leader_selection_sort property = leader_selection_sort::attack;
	explicit leader_trait_total_text(leader_selection_sort p) : property(p) { }
	void on_update(sys::state& state) override;
};
// The prestige of the leader its context shows (0 without one).
class leader_prestige_bar : public turned_progress_bar {
public:
	void on_update(sys::state& state) override;
};
class leader_sort_button : public button {
public:
	leader_selection_sort key = leader_selection_sort::attack;
	explicit leader_sort_button(leader_selection_sort k) : key(k) { }
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
	void button_action(sys::state& state) override;
};

class leader_selection_entry : public listbox_row<dcon::leader_id> {
public:
	void on_create(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

class leader_selection_listbox : public listbox<leader_selection_entry, dcon::leader_id> {
public:
	leader_selection_sort sort = leader_selection_sort::attack;
	std::string_view row_definition_name() override {
		return "bramo_leader_entry";
	}
	void on_update(sys::state& state) override;
};

class leader_selection_window : public window {
public:
	dcon::army_id army;
	dcon::navy_id navy;
	leader_selection_listbox* list = nullptr;

	message_result on_message(sys::state& state, typed_payload& payload) override;
	// A replaced game closes the panel and forgets its unit.
	message_result on_broadcast(sys::state& state, typed_payload& payload) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;

private:
	void place(sys::state& state, int16_t x, int32_t y);
};

// Opens the panel (open_window_with) on the army (navy 0) or the navy (army 0), placed at (x, y)
// kept inside the root (to the left of the point when it would reach the right edge); closes it
// when it is shown.
struct leader_selection_target {
	dcon::army_id army;
	dcon::navy_id navy;
	int16_t x = 0;
	int32_t y = 0;
};

// The panel, hidden, for the registry.
owned_element make_leader_selection_window(sys::state& state, element_definition_id definition);

} // namespace ui

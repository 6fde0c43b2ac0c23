// The military window of the top bar: mobilisation, the nation's military values, its generals and
// admirals, and its army and navy lists with their build buttons. It always shows the local player.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/data_container_ids.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/windows/military/unit_entry_rows.hpp"

namespace ui {

// ---- mobilisation figures of a nation (0 for no nation)

// The share raised of a running mobilisation: 0 when the nation is not mobilised, 1 when nothing is
// raised or pending.
float mobilisation_progress(sys::state const& state, dcon::nation_id nation) noexcept;
// The regiments a mobilisation would raise: what the non-colonial provinces give, capped.
int32_t mobilisation_size(sys::state const& state, dcon::nation_id nation) noexcept;
// The share of the economy a mobilisation takes, 0 to 1.
float mobilisation_impact(sys::state const& state, dcon::nation_id nation) noexcept;

// ---- the leader list

// The leader list's orders, carried by the sort buttons' message.
enum class leader_sort : uint8_t { name = 0, prestige = 1, type = 2, army = 3 };
// True when a comes before b in the ascending order (ties by the lower id).
bool military_leader_before(sys::state const& state, dcon::leader_id a, dcon::leader_id b, leader_sort order) noexcept;

class military_leader_entry : public listbox_row<dcon::leader_id> {
public:
	void on_create(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

class military_leader_listbox : public listbox<military_leader_entry, dcon::leader_id> {
public:
	bool reversed = false;
	leader_sort order = leader_sort::army;
	std::string_view row_definition_name() override {
		return "milview_leader_entry";
	}
	void on_update(sys::state& state) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};

class military_leaders_window : public window {
public:
	military_leader_listbox* list = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};

// How many leaders a press of a recruit button pays for: the whole part of the points over the cost,
// at most 65535 (0 for a cost that is no positive number).
int32_t affordable_leaders(sys::state const& state, dcon::nation_id nation) noexcept;

// ---- the unit lists

template<typename Entry>
class military_unit_listbox : public listbox<unit_entry_row<Entry>, Entry> {
public:
	std::string_view row_definition_name() override {
		return "unit_entry";
	}
	void on_update(sys::state& state) override;
};

// Why the build button is disabled, when it is.
enum class build_refusal : uint8_t { none, disarmed, no_unit };
// Whether the nation may start a unit of the list's kind now (army: or has one in the making).
build_refusal army_build_refusal(sys::state const& state, dcon::nation_id nation);
build_refusal navy_build_refusal(sys::state const& state, dcon::nation_id nation);

template<typename Entry>
class military_unit_list_window : public window {
public:
	element* cut_down_to_size = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
using military_army_list_window = military_unit_list_window<army_list_entry>;
using military_navy_list_window = military_unit_list_window<navy_list_entry>;

// ---- the window

class military_window : public window {
public:
	element* army_list = nullptr;
	element* navy_list = nullptr;
	void on_create(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};

owned_element make_military_window(sys::state& state, element_definition_id definition);

} // namespace ui

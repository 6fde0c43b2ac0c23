// The diplomacy window's eighteen action buttons: each labels itself, is off while its action is
// impossible, lists the action's requirements in its tooltip and, pressed, posts its command, asks the
// window for the dialog that completes it, or starts a state selection.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/data_container_ids.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"

namespace ui {

// In the order of the action area: the first nine fill the first column, the rest the second.
enum class diplomacy_command : uint8_t {
	alliance,
	call_ally,
	military_access,
	give_military_access,
	increase_relations,
	decrease_relations,
	war_subsidies,
	war_or_peace,
	release_subject,
	discredit_advisors,
	expel_advisors,
	ban_embassy,
	increase_opinion,
	decrease_opinion,
	add_to_sphere,
	remove_from_sphere,
	make_cb,
	state_transfer,
};
inline constexpr uint8_t diplomacy_command_count = 18;

// Acts for the local player against the nation its ancestors answer (the window's selected one).
class diplomacy_command_button : public button {
public:
	diplomacy_command action = diplomacy_command::increase_opinion;
	// Shows the text of its action (the fixed labels once; the switching ones follow the state).
	void take_action_text(sys::state& state);
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
	// Whether the local player may take the action against the nation now.
	bool allowed(sys::state const& state, dcon::nation_id target) const;
};

// One slot of the action area: its "action_option" child is the button of its action.
template<diplomacy_command Action>
class diplomacy_option_window : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override {
		if(name != "action_option")
			return nullptr;
		auto made = make_element<diplomacy_command_button>(state, id);
		made->action = Action;
		made->take_action_text(state);
		return made;
	}
};

// Some casus belli type may be fabricated by the source against the target (every type is tried).
[[nodiscard]] bool can_fabricate_any_cb(sys::state const& state, dcon::nation_id source, dcon::nation_id target);

// The state definitions of the source's states that it may offer the target, in its ownership order.
void transferable_states(sys::state const& state, dcon::nation_id source, dcon::nation_id target,
	std::vector<dcon::state_definition_id>& out);

} // namespace ui

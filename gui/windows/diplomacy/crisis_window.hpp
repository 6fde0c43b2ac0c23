// The crisis page of the diplomacy window: what the crisis is over, its stage and temperature, each
// side's leader, sponsor, goals and backers, the buttons to support a side or back down, and the
// fence sitters panel where a leader makes offers to the undecided great powers and a great power
// declares its interest. Everything is read from the crisis on each update.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/data_container_ids.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/values/shared.hpp"

namespace ui {

// A fence sitter's make-offer button asks the diplomacy window for the war-goal offer to that nation.
struct crisis_offer_target {
	dcon::nation_id nation;
};

// The n-th listed participant (from 0) that has not taken a side; none when there are fewer.
dcon::nation_id crisis_fence_sitter(sys::state const& state, int32_t n);
// The player's entry among the listed participants; null when it is not listed.
sys::crisis_participant const* crisis_entry_of(sys::state const& state, dcon::nation_id n);

class crisis_title_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class crisis_subtitle_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class crisis_status_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class crisis_temperature_bar : public progress_bar {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

// The side windows' children know their side.
class crisis_leader_flag : public flag_button {
public:
	bool attacker = true;
	dcon::national_identity_id get_current_nation(sys::state& state) override;
	void on_update(sys::state& state) override;
};
class crisis_leader_name : public simple_text {
public:
	bool attacker = true;
	void on_update(sys::state& state) override;
};
// The nation a side's leader stands for, shown only when that is another nation.
class crisis_sponsor_flag : public flag_button {
public:
	bool attacker = true;
	uint8_t shown = 0;
	dcon::national_identity_id get_current_nation(sys::state& state) override;
	void on_update(sys::state& state) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
};
// One war goal of a side's box: its icon with the goal's tooltip.
class crisis_wargoal_item : public wargoal_row {
public:
	wargoal_info goal;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};
class crisis_wargoal_box : public overlapping_box<wargoal_info, crisis_wargoal_item> {
public:
	bool attacker = true;
	std::string_view subelement_name(sys::state&) override {
		return "wargoal";
	}
	void update_subelement(sys::state& state, crisis_wargoal_item& sub, wargoal_info const& item) override;
	void on_update(sys::state& state) override;
};
class crisis_backers_box : public overlapping_flags_box {
public:
	bool attacker = true;
	void on_update(sys::state& state) override;
	void populate(sys::state& state) override;
};
// Posts the player's choice of this side while it sits on the fence.
class crisis_support_button : public button {
public:
	bool attacker = true;
	uint8_t shown = 1;
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// Shown to the other side's leader: asks for the crisis peace offer.
class crisis_back_down_button : public button {
public:
	bool attacker = true;
	uint8_t shown = 1;
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
};
class crisis_side_window : public window {
public:
	bool attacker = true;
	crisis_side_window() = default;
	explicit crisis_side_window(bool attacker) : attacker(attacker) { }
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

// ---- the fence sitters panel ----

class crisis_fence_sitter_flag : public flag_button {
public:
	dcon::national_identity_id get_current_nation(sys::state& state) override;
	void on_update(sys::state& state) override;
};
// An element drawn and hit only while its `shown` holds; it keeps taking updates meanwhile.
class crisis_panel_entry : public window {
public:
	uint8_t shown = 1;
	void dispatch_render(sys::state& state, int32_t x, int32_t y) override;
	hit_result hit_test(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
};
// Fence sitter `index`: answers the nation query with it.
class crisis_fence_sitter_entry : public crisis_panel_entry {
public:
	int32_t index = 0;
	void on_update(sys::state& state) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
class crisis_join_entry : public crisis_panel_entry {
public:
	void on_update(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
// Six fence-sitter entries in two rows of three and the join entry, made when it is.
class crisis_fence_sitters_window : public window {
public:
	crisis_fence_sitter_entry* entries[6] = {};
	crisis_join_entry* join = nullptr;
	void on_create(sys::state& state) override;
};

class crisis_window : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

owned_element make_crisis_window(sys::state& state, element_definition_id definition);

} // namespace ui

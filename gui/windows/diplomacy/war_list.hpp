// The diplomacy window's list of the world's wars: a row per war with both sides' flags, goals and
// strength, the war score bar with the peace-cost markers, and the buttons to join either side.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/elements/buttons.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/texts.hpp"
#include "gui/templates/listbox.hpp"

namespace ui {

// Where a row's war score bar lies: its x, the y of its bottom edge, its width.
struct war_score_bar_position {
	int16_t x = 0;
	int16_t bottom = 0;
	int16_t width = 0;
};

// The nation leads a side of the current crisis or stands in it.
[[nodiscard]] bool takes_part_in_crisis(sys::state const& state, dcon::nation_id n) noexcept;
// Wars the local player fights, crisis wars and great wars first, then older before newer (ties by id).
[[nodiscard]] bool compare_wars(sys::state const& state, dcon::war_id a, dcon::war_id b);
// Every war, in that order.
void list_wars(sys::state const& state, std::vector<dcon::war_id>& out);
// The war's name as shown: its (special) name key filled with the sides' names.
[[nodiscard]] std::string war_name(sys::state const& state, dcon::war_id w);
// The x of a peace-cost marker of width w on the bar: the attackers' at cost / 200 right of the
// middle, the defenders' as far left; the cost counts up to 100.
[[nodiscard]] int16_t war_marker_x(war_score_bar_position bar, int32_t cost, bool attacker, int32_t w) noexcept;

class war_entry_background : public image {
public:
	void on_update(sys::state& state) override;
};
class war_name_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
// The summed military score of one side; the tooltip lists each participant's.
class war_side_strength_button : public button {
public:
	bool attackers = true;
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// The primary attacker's war score, -100 empty to +100 full.
class war_score_bar : public progress_bar {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class war_score_marker : public image {
public:
	bool attacker = true;
	void on_update(sys::state& state) override;
};
class war_score_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
// The flags of one side, its primary first.
class war_side_flags : public overlapping_flags_box {
public:
	bool attackers = true;
	void on_update(sys::state& state) override;
	void populate(sys::state& state) override;
};
// The icon of a goal of a listed war; the tooltip tells the goal in full with its ticking score.
class war_goal_icon : public image {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// One goal's window, answering its goal.
class war_goal_window : public window {
public:
	dcon::wargoal_id goal;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};
// The goals added by one side (the defenders' box also takes those whose adder has left the war).
class war_side_wargoals : public overlapping_box<dcon::wargoal_id, war_goal_window> {
public:
	bool attackers = true;
	std::string_view subelement_name(sys::state&) override {
		return "wargoal";
	}
	void update_subelement(sys::state& state, war_goal_window& sub, dcon::wargoal_id const& item) override;
	void on_update(sys::state& state) override;
};
// Joins the row's war on its side for the local player; off unless the player may.
class war_intervene_button : public button {
public:
	bool attackers = true;
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

class diplomacy_war_row : public listbox_row<dcon::war_id> {
public:
	war_score_bar_position bar;
	void on_create(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};
class diplomacy_war_listbox : public listbox<diplomacy_war_row, dcon::war_id> {
public:
	std::string_view row_definition_name() override {
		return "diplomacy_war_info";
	}
	void on_update(sys::state& state) override;
};

} // namespace ui

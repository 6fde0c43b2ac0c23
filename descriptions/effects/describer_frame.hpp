// What the effect describer files share inside the library: the describer definition macro, the
// list of describer functions with the codes they serve, and small readers of payload words.
#pragma once
#include <cstdint>
#include <string_view>

#include "descriptions/effects/effect_describers.hpp"
#include "gamerules/effects/frame.hpp"

namespace ui::effect_text {

#define EFFECT_DESCRIBER(fn)                                                                                          \
	uint32_t fn([[maybe_unused]] sys::state& state, [[maybe_unused]] uint16_t const* node,                              \
		[[maybe_unused]] text::layout_base& layout, [[maybe_unused]] int32_t p, [[maybe_unused]] int32_t t,             \
		[[maybe_unused]] int32_t f, [[maybe_unused]] uint32_t r_lo, [[maybe_unused]] uint32_t r_hi,                     \
		[[maybe_unused]] int32_t indentation, [[maybe_unused]] uint8_t& chain)

// Members stand this much deeper than their scope's heading.
inline constexpr int32_t indentation_step = 15;

// The describer functions, each serving the codes the table in frame.cpp gives it.
EFFECT_DESCRIBER(describe_if);
EFFECT_DESCRIBER(describe_else_if);
EFFECT_DESCRIBER(describe_from_bounce);
EFFECT_DESCRIBER(describe_this_bounce);
EFFECT_DESCRIBER(describe_iterating_scope);
EFFECT_DESCRIBER(describe_random_list);
EFFECT_DESCRIBER(describe_chance_scope);
EFFECT_DESCRIBER(describe_modified_chance_scope);
EFFECT_DESCRIBER(describe_slot_change);
EFFECT_DESCRIBER(describe_named_scope);
EFFECT_DESCRIBER(describe_remove_random_reforms);
EFFECT_DESCRIBER(describe_no_effect);
EFFECT_DESCRIBER(describe_key_and_province);
EFFECT_DESCRIBER(describe_tag_core);
EFFECT_DESCRIBER(describe_slot_core);
EFFECT_DESCRIBER(describe_new_name);
EFFECT_DESCRIBER(describe_nation_target);
EFFECT_DESCRIBER(describe_amount);
EFFECT_DESCRIBER(describe_national_amount);
EFFECT_DESCRIBER(describe_whole_amount);
EFFECT_DESCRIBER(describe_slavery);
EFFECT_DESCRIBER(describe_national_flag);
EFFECT_DESCRIBER(describe_event);
EFFECT_DESCRIBER(describe_national_variable);
EFFECT_DESCRIBER(describe_switch_by_name);
EFFECT_DESCRIBER(describe_flag_from_province);
EFFECT_DESCRIBER(describe_owner_modifier);
EFFECT_DESCRIBER(describe_owner_relation);
EFFECT_DESCRIBER(describe_owner_treasury);
EFFECT_DESCRIBER(describe_kill_leader);
EFFECT_DESCRIBER(describe_capital_building);
EFFECT_DESCRIBER(describe_building_level);
EFFECT_DESCRIBER(describe_annex_to_nobody);
EFFECT_DESCRIBER(describe_global_flag_removals);
EFFECT_DESCRIBER(describe_province_renamed_by_number);
EFFECT_DESCRIBER(describe_terrain_change);
EFFECT_DESCRIBER(describe_masquerade);
EFFECT_DESCRIBER(describe_culture_change);
EFFECT_DESCRIBER(describe_government_or_tag);
EFFECT_DESCRIBER(describe_relative_income);
EFFECT_DESCRIBER(describe_years_of_research);
EFFECT_DESCRIBER(describe_factor);
EFFECT_DESCRIBER(describe_pop_move_or_type);
EFFECT_DESCRIBER(describe_assimilation);
EFFECT_DESCRIBER(describe_attitude_amount);
EFFECT_DESCRIBER(describe_crisis_interest);
EFFECT_DESCRIBER(describe_revolt);
EFFECT_DESCRIBER(describe_political_line);
EFFECT_DESCRIBER(describe_plurality);
EFFECT_DESCRIBER(describe_vassal_release);
EFFECT_DESCRIBER(describe_national_status);
EFFECT_DESCRIBER(describe_support);
EFFECT_DESCRIBER(describe_scaled_attitude);
EFFECT_DESCRIBER(describe_new_leader_or_capital_building);
EFFECT_DESCRIBER(describe_war_goal);
EFFECT_DESCRIBER(describe_issue_move);
EFFECT_DESCRIBER(describe_rebel_relation);
EFFECT_DESCRIBER(describe_stockpile);
EFFECT_DESCRIBER(describe_cb_grant);
EFFECT_DESCRIBER(describe_cb_removal);
EFFECT_DESCRIBER(describe_truce);
EFFECT_DESCRIBER(describe_call_allies);
EFFECT_DESCRIBER(describe_ruling_party_follows);
EFFECT_DESCRIBER(describe_war_declaration);

// The node after the member at m: its payload words (plain codes) or its size word's count.
inline uint16_t const* next_member(uint16_t const* m) noexcept {
	uint16_t const c = m[0] & effect::code_mask;
	return m + (c < effect::first_scope_code ? effect::data_sizes[c] + 1 : m[1] + 1);
}

// Describes one node through the table; a code past the table writes nothing and consumes nothing.
uint32_t describe_node(sys::state& state, uint16_t const* node, text::layout_base& layout, int32_t p, int32_t t,
	int32_t f, uint32_t r_lo, uint32_t r_hi, int32_t indentation, uint8_t& chain);

// Describes the members as written only: lines for members that execution will not run change
// neither the count nor the chain flag.
void describe_children_unrun(sys::state& state, uint16_t const* node, text::layout_base& layout, int32_t p, int32_t t,
	int32_t f, uint32_t r_lo, uint32_t r_hi, int32_t indentation, uint8_t& chain);

// Adds an object's link (a nation, state or province slot read through the bounds-checked
// accessors) or, when the slot holds none, the plain text of `empty_key`.
void add_nation_or_word(sys::state& state, text::layout_base& layout, text::layout_box& box, dcon::nation_id n,
	std::string_view empty_key);

// One line of the key with its substitutions, at the indentation.
void key_line(sys::state& state, text::layout_base& layout, std::string_view key, text::substitution_map const& map,
	int32_t indentation);

// A nation's name (its government form when localised) as plain text.
[[nodiscard]] std::string nation_name(sys::state const& state, dcon::nation_id n);

} // namespace ui::effect_text

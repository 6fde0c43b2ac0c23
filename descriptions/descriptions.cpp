// The rules tooltip: the voting system and the economic permissions an option's rule bits set.
#include "descriptions/descriptions.hpp"

#include <string_view>

#include "core/state.hpp"
#include "text/lines.hpp"

namespace ui {

namespace {

// Pairs one rule bit with the key of its text. The order of the rows in the tables below is the
// order of the lines in the tooltip.
struct rule_line {
	uint32_t bit;
	std::string_view key;
};

// Bits 20 to 29, the same ten that voting_rules lists. A voting row added outside this range would
// not bring up the section by itself.
constexpr uint32_t voting_mask = 0x3FF00000u;
// Bits 0 to 9, 18, 19, 30 and 31; one of them is enough to bring up the special section.
constexpr uint32_t special_mask = 0xC00C03FFu;

constexpr rule_line voting_rules[] = {
	{0x100000u, "rule_primary_culture_voting"},
	{0x200000u, "rule_culture_voting"},
	{0x400000u, "rule_all_voting"},
	{0x800000u, "rule_largest_share"},
	{0x1000000u, "rule_dhont"},
	{0x2000000u, "rule_sainte_laque"},
	{0x4000000u, "rule_same_as_ruling_party"},
	{0x8000000u, "rule_rich_only"},
	{0x10000000u, "rule_state_vote"},
	{0x20000000u, "rule_population_vote"},
};
// In the order shown; railways, banks and universities follow.
constexpr rule_line special_rules[] = {
	{0x1u, "rule_build_factory"},
	{0x2u, "rule_expand_factory"},
	{0x4u, "remove_rule_open_factory"},
	{0x8u, "rule_destroy_factory"},
	{0x10u, "rule_factory_priority"},
	{0x20u, "rule_can_subsidise"},
	{0x40u, "rule_pop_build_factory"},
	{0x80u, "rule_pop_expand_factory"},
	{0x100u, "rule_pop_open_factory"},
	{0x200u, "rule_delete_factory_if_no_input"},
	{0x40000u, "rule_allow_foreign_investment"},
	{0x400u, "rule_build_factory_invest"},
	{0x2000u, "rule_build_railway_invest"},
	{0x80000u, "rule_slavery_allowed"},
};
constexpr uint32_t railway_and_bank = 0x40000000u;
constexpr uint32_t university = 0x80000000u;

// The enum value serves directly as the index into the building definitions.
bool building_defined(sys::state const& state, economy::province_building_type t) {
	return state.economy_definitions.building_definitions[size_t(t)].defined != 0;
}

} // namespace

// The two sections work differently: voting lists only the bits that are set, special lists each
// rule with a mark for set or not. For 0x200001 it writes "voting_rules" and
// "rule_culture_voting", then "special_rules" with "rule_build_factory" marked as met and the
// others as not met. Rules of 0 write nothing.
void issue_rules_description(sys::state& state, text::layout_base& writer, uint32_t rules) {
	if((rules & voting_mask) != 0) {
		text::add_key_name_line(state, writer, "voting_rules", 0);
		for(auto const& r : voting_rules)
			if((rules & r.bit) != 0)
				text::add_key_name_line(state, writer, r.key, 0);
	}
	// Without this return, an option with voting bits alone would be followed by a full list of
	// unmet special rules.
	if((rules & special_mask) == 0)
		return;
	text::add_key_name_line(state, writer, "special_rules", 0);
	for(auto const& r : special_rules)
		text::add_condition_line(state, writer, r.key, (rules & r.bit) != 0, 0);
	// One bit grants railways and banks.
	text::add_condition_line(state, writer, "rule_build_railway", (rules & railway_and_bank) != 0, 0);
	// A building the scenario does not define gets no line at all, even when its bit is set.
	if(building_defined(state, economy::province_building_type::bank))
		text::add_condition_line(state, writer, "rule_build_bank", (rules & railway_and_bank) != 0, 0);
	if(building_defined(state, economy::province_building_type::university))
		text::add_condition_line(state, writer, "rule_build_university", (rules & university) != 0, 0);
}

} // namespace ui

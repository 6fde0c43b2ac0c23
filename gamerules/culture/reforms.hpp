// The rules of a nation's laws: the combined rule bits of its issue and reform options, what losing
// slavery or subsidies does, westernisation and its reverse, enacting an option, and the starting
// options and pop opinions of a new scenario.
#pragma once
#include <cstdint>

#include "core/data_container_ids.hpp"

namespace sys {
struct state;
}
namespace demographics {
enum class pop_weighing : uint8_t;
}

namespace culture {

// The kind of an issue (`issue.issue_type`) or reform (`reform.reform_type`).
enum class issue_category : uint8_t { party = 0, political = 1, social = 2, military = 3, economic = 4 };

// The bits of `issue_option.rules`, `reform_option.rules` and `nation.combined_issue_rules`.
// "build_bank" shares the railway bit.
namespace issue_rule {
inline constexpr uint32_t build_factory = 0x00000001;
inline constexpr uint32_t expand_factory = 0x00000002;
inline constexpr uint32_t open_factory = 0x00000004;
inline constexpr uint32_t destroy_factory = 0x00000008;
inline constexpr uint32_t factory_priority = 0x00000010;
inline constexpr uint32_t can_subsidise = 0x00000020;
inline constexpr uint32_t pop_build_factory = 0x00000040;
inline constexpr uint32_t pop_expand_factory = 0x00000080;
inline constexpr uint32_t pop_open_factory = 0x00000100;
inline constexpr uint32_t delete_factory_if_no_input = 0x00000200;
inline constexpr uint32_t build_factory_invest = 0x00000400;
inline constexpr uint32_t expand_factory_invest = 0x00000800;
inline constexpr uint32_t open_factory_invest = 0x00001000;
inline constexpr uint32_t build_railway_invest = 0x00002000;
inline constexpr uint32_t can_invest_in_pop_projects = 0x00004000;
inline constexpr uint32_t pop_build_factory_invest = 0x00008000;
inline constexpr uint32_t pop_expand_factory_invest = 0x00010000;
inline constexpr uint32_t pop_open_factory_invest = 0x00020000;
inline constexpr uint32_t allow_foreign_investment = 0x00040000;
inline constexpr uint32_t slavery_allowed = 0x00080000;
inline constexpr uint32_t primary_culture_voting = 0x00100000;
inline constexpr uint32_t culture_voting = 0x00200000;
inline constexpr uint32_t all_voting = 0x00400000;
inline constexpr uint32_t largest_share = 0x00800000;
inline constexpr uint32_t dhont = 0x01000000;
inline constexpr uint32_t sainte_laque = 0x02000000;
inline constexpr uint32_t same_as_ruling_party = 0x04000000;
inline constexpr uint32_t rich_only = 0x08000000;
inline constexpr uint32_t state_vote = 0x10000000;
inline constexpr uint32_t population_vote = 0x20000000;
inline constexpr uint32_t build_railway = 0x40000000;
inline constexpr uint32_t build_bank = build_railway;
inline constexpr uint32_t build_university = 0x80000000;
} // namespace issue_rule

// ---- Rule bits and their side effects

// Recombines n's rule bits from its current options. Losing slavery frees every slave of n's provinces
// (mine workers where the province's good is mined, farm workers elsewhere) and clears their slave
// flags; losing subsidies ends every subsidy of n's factories.
void update_nation_issue_rules(sys::state& s, dcon::nation_id n);
// Brings province p under owner o (0: none) in line with o's slavery rule: with slavery, a province
// holding a slave pop makes the owner's part of its state a slave state; without, p is freed.
void fix_slaves_in_province(sys::state& s, dcon::nation_id owner, dcon::province_id p);

// ---- Civilisation

// Westernises n: technologies learnt from its teacher by its reform progress, political and social
// issues at their first option, reforms cleared, modifiers and rules recomputed ("on_civilize" fires
// once the fixed events exist). Nothing for a civilised nation.
void make_civilized(sys::state& s, dcon::nation_id n);
// The reverse: reforms at their first option, political and social issues cleared. Nothing for an
// uncivilised nation.
void make_uncivilized(sys::state& s, dcon::nation_id n);

// ---- Enacting options (the caller has checked that the nation may)

// Runs the option's effect, shifts the upper house and sets the option (the research cost is charged
// once the political reform multipliers exist).
// The random values an option's effect draws with when n enacts it today (the tooltips describe
// the outcome with the same values).
struct option_random_values {
	uint32_t first = 0;
	uint32_t second = 0;
};
[[nodiscard]] option_random_values option_effect_random_values(sys::state const& s, dcon::nation_id n) noexcept;
void enact_reform_option(sys::state& s, dcon::nation_id n, dcon::reform_option_id o);
// Runs the option's effect, settles the movements, pop militancy and consciousness, shifts the upper
// house, sets the option and records today as the last change.
void enact_issue_option(sys::state& s, dcon::nation_id n, dcon::issue_option_id o);

// ---- A new scenario's starting point

// Sizes the nations' issue and reform tables and puts every nation slot on the first option of every
// issue and every reform.
void set_default_issue_and_reform_options(sys::state& s);
// Gives every pop of positive size its ideology and issue-option support from its pop type's value
// modifiers, each group normalised to 1 where its sum allows; the conditions grouped, as the day
// weighs them, or evaluated for each pop (the reference: the same shares bit for bit).
void init_pop_ideology_and_issue_support(sys::state& s);
void init_pop_ideology_and_issue_support(sys::state& s, demographics::pop_weighing how);

// A nation run by the computer whose civilisation progress reached 1 becomes civilised.
void civilize_computer_nations(sys::state& s);

} // namespace culture
